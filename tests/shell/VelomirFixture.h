#pragma once

// A precinct installation of municipality 500011, precinct 3, with a record that passes
// every check, and Velomir started on it with its printouts recorded instead of shown.

#include "OkrsekFixture.h"

#include "data/Nastaveni.h"
#include "data/RecordFile.h"
#include "export/DatovySouborOkrsku.h"
#include "platform/widgets/Hlaseni.h"
#include "print/VystupTisku.h"
#include "setup/PrevodRegistru.h"
#include "shell/SpusteniVelomiru.h"
#include "shell/TZQ_menu.h"
#include "TestPaths.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

// Keeps what the program printed or previewed instead of showing it.
struct ZaznamTisku : VystupTisku
{
    QStringList nahledy;
    QStringList tisky;
    Status tiskni(const DokumentTisku &d) override
    {
        tisky << d.nazevUlohy;
        return Status();
    }
    Status nahled(DokumentTisku &d) override
    {
        nahledy << d.nazevUlohy;
        return Status();
    }
};

class VelomirFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        hlaseni::vymazZobrazene();
        hlaseni::nastavTestovaciRezim(true);
    }
    void TearDown() override
    {
        spusteni.reset();
        hlaseni::nastavTestovaciRezim(false);
        hlaseni::vymazZobrazene();
    }

    // The installation; `spatne` spoils control number 2 (a blocking error).
    void instaluj(QList<int> typy = {1}, const QString &export1 = {}, bool spatne = false)
    {
        o.registr.typy = typy;
        o.zapisANactiRegistr();
        o.dobryZapis();
        if (spatne) {
            o.data.T3.KC2 += 1;
            o.prepocitejTS();
        }
        o.stanice.Export1 = export1;
        ASSERT_TRUE(ZapisStanici(o.adresare.AdresarStanice + "STANICE.RCD", o.stanice).ok());
        ASSERT_TRUE(o.vysledky.UlozHlaso().ok());
        ASSERT_TRUE(o.vysledky.UlozKomisi().ok());
        ASSERT_TRUE(RecordFile::writeAll(o.adresare.AdresarDat + "INFOK83.RCD", TInfoK83::Velikost, {}).ok());
        ASSERT_TRUE(PrevodKataloguChyb(QStringLiteral(VELO_RESOURCES_DIR "/registry/CISCHYBY.XML"),
                                       o.adresare.AdresarProgramu + "CISCHYB.RCD")
                        .ok());
        ASSERT_TRUE(QFile::copy(QStringLiteral(VELO_RESOURCES_DIR "/velo.ini"), o.adresare.AdresarProgramu + "velo.ini"));
        QDir().mkpath(o.adresare.AdresarProgramu + "Export");
    }

    // Stores the record as a data file of kind `druh` for a council type.
    void uloz(QChar druh, int typ = 1)
    {
        DataOkrsku d = o.data;
        d.T3.TypZastup = quint16(typ);
        ASSERT_TRUE(UlozDataOkrsku(o.adresare.AdresarDat, druh, IdentifikaceOkrsku{"500011", 3, typ}, d, Poznamky(),
                                   testsupport::klic("KlicDat"))
                        .ok());
    }

    QStringList datoveSoubory() const
    {
        return QDir(o.adresare.AdresarDat).entryList({"EO*", "OO*", "EC*", "OC*"}, QDir::Files, QDir::Name);
    }

    TStanice stanice() const { return NactiStanici(o.adresare.AdresarStanice + "STANICE.RCD").value(); }

    // Starts Velomir on the precinct; nullptr when it did not come up.
    TZQ_menu *spust()
    {
        SpusteniVelomiru::Volby v;
        v.adresarProgramu = o.adresare.AdresarProgramu;
        v.argumenty = {"00003"};
        v.adresarZamku = zamky.path();
        spusteni = std::make_unique<SpusteniVelomiru>(v);
        if (!spusteni->priprav())
            return nullptr;
        TZQ_menu *w = spusteni->hlavniOkno();
        w->setVystupTisku(&tisk);
        w->show();
        if (!QTest::qWaitForWindowExposed(w) || !QTest::qWaitFor([&] { return w->nactenaStanice(); }, 3000))
            return nullptr;
        // The date and time dialog would come a second later; these tests do not wait for it.
        w->findChild<QTimer *>(QStringLiteral("Z_Timer"))->stop();
        w->activateWindow();
        return w;
    }

    // The texts of the message boxes shown so far.
    QStringList texty() const
    {
        QStringList t;
        for (const hlaseni::Zaznam &z : hlaseni::zobrazene())
            t << z.text;
        return t;
    }

    checksfixture::Okrsek o;
    testsupport::TempDir zamky;
    ZaznamTisku tisk;
    std::unique_ptr<SpusteniVelomiru> spusteni;
};
