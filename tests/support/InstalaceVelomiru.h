#pragma once

// A precinct installation of municipality 500011, precinct 3, with a record that passes
// every check: registers, station, sections I and III, the error catalogue and the
// settings file, as Velomir finds them. No widgets, so that the workflow's own tests
// use it as well as the main window's.

#include "support/Okrsek.h"

#include "TestPaths.h"
#include "data/RecordFile.h"
#include "export/DatovySouborOkrsku.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

struct InstalaceVelomiru
{
    // The installation; `spatne` spoils control number 2 (a blocking error). Helpers
    // report instead of asserting, so that the caller's ASSERT stops the test.
    ::testing::AssertionResult instaluj(QList<int> typy = {1}, const QString &export1 = {}, bool spatne = false)
    {
        o.registr.typy = typy;
        o.stanice.Export1 = export1;
        if (::testing::AssertionResult r = o.instaluj(); !r)
            return r;
        o.dobryZapis();
        if (spatne) {
            o.data.T3.KC2 += 1;
            o.prepocitejTS();
        }
        if (Status s = o.vysledky.UlozHlaso(); !s.ok())
            return ::testing::AssertionFailure() << qPrintable(s.error());
        if (Status s = o.vysledky.UlozKomisi(); !s.ok())
            return ::testing::AssertionFailure() << qPrintable(s.error());
        if (!QFile::copy(QStringLiteral(VELO_RESOURCES_DIR "/velo.ini"), o.adresare.AdresarProgramu + "velo.ini"))
            return ::testing::AssertionFailure() << "velo.ini not copied";
        if (!QDir().mkpath(o.adresare.AdresarProgramu + "Export"))
            return ::testing::AssertionFailure() << "no Export folder";
        return ::testing::AssertionSuccess();
    }

    // The counts of council type 2 in INFOK83.RCD, as that council's own export or save
    // left them: one more registered voter than this record, the envelopes the same.
    ::testing::AssertionResult zapisPoctyDruhehoZastupitelstva(TInfoK83 &jiny)
    {
        jiny = TInfoK83();
        jiny.Obec = 500011;
        jiny.Okrsek = 3;
        jiny.TypZastup = 2;
        jiny.ZapsOsoby = o.data.T3.ZapsOsoby + 1;
        jiny.VydObalky = o.data.T3.VydObalky;
        jiny.OdevzdObalky = o.data.T3.OdevzdObalky;
        if (Status s = RecordFile::writeAll(o.adresare.AdresarDat + "INFOK83.RCD", TInfoK83::Velikost,
                                            {RecordBuffer(jiny.toBytes())});
            !s.ok())
            return ::testing::AssertionFailure() << qPrintable(s.error());
        return ::testing::AssertionSuccess();
    }

    // Stores the record (or `data`) as a data file of kind `druh` for a council type.
    ::testing::AssertionResult uloz(QChar druh, int typ = 1) { return uloz(druh, typ, o.data); }
    ::testing::AssertionResult uloz(QChar druh, int typ, DataOkrsku d)
    {
        d.T3.TypZastup = quint16(typ);
        if (Status s = UlozDataOkrsku(o.adresare.AdresarDat, druh, IdentifikaceOkrsku{"500011", 3, typ}, d, Poznamky(),
                                      testsupport::klic("KlicDat"));
            !s.ok())
            return ::testing::AssertionFailure() << qPrintable(s.error());
        return ::testing::AssertionSuccess();
    }

    QStringList datoveSoubory() const
    {
        return QDir(o.adresare.AdresarDat).entryList({"EO*", "OO*", "EC*", "OC*"}, QDir::Files, QDir::Name);
    }

    TStanice stanice() const { return NactiStanici(o.adresare.AdresarStanice + "STANICE.RCD").value(); }

    testsupport::Okrsek o;
};
