/*
 * Each step runs only if the ones before it succeeded, and the first failure comes back as an
 * AssertionFailure with a message, so a caller can wrap the call in ASSERT_TRUE.
 */
#pragma once

// The precinct installation that the entry form's tests open: registers, station file,
// an empty HLASO.RCD and INFOK83.RCD, and the error catalogue.

#include "OkrsekFixture.h"
#include "TestPaths.h"

#include "data/RecordFile.h"
#include "data/VysledkoveSoubory.h"
#include "setup/PrevodRegistru.h"

#include <gtest/gtest.h>

// HLASO.RCD gets one record-sized buffer and INFOK83.RCD gets no records. The error catalogue is
// converted from the resource XML into CISCHYB.RCD in the program directory.
inline ::testing::AssertionResult pripravInstalaciVstupu(checksfixture::Okrsek &o)
{
    o.zapisANactiRegistr();
    if (!ZapisStanici(o.adresare.AdresarStanice + "STANICE.RCD", o.stanice).ok())
        return ::testing::AssertionFailure() << "STANICE.RCD could not be written";
    if (!RecordFile::writeAll(o.adresare.AdresarDat + "HLASO.RCD", THlaso::Velikost, {RecordBuffer(THlaso::Velikost)})
             .ok() ||
        !RecordFile::writeAll(o.adresare.AdresarDat + "INFOK83.RCD", TInfoK83::Velikost, {}).ok())
        return ::testing::AssertionFailure() << "HLASO.RCD or INFOK83.RCD could not be written";
    const Status katalog = PrevodKataloguChyb(QStringLiteral(VELO_RESOURCES_DIR "/registry/CISCHYBY.XML"),
                                              o.adresare.AdresarProgramu + "CISCHYB.RCD");
    if (!katalog.ok())
        return ::testing::AssertionFailure() << qPrintable(katalog.error());
    return ::testing::AssertionSuccess();
}
