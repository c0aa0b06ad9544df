// The main window at work on stored data: the check run, cancelling, driven by the
// menu's shortcuts and by the answers given to its message boxes.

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

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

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

class PracovniPostup : public ::testing::Test
{
protected:
    void SetUp() override
    {
        hlaseni::vymazZobrazene();
        hlaseni::nastavTestovaciRezim(true);
    }
    void TearDown() override
    {
        okno.reset();
        spusteni.reset();
        hlaseni::nastavTestovaciRezim(false);
        hlaseni::vymazZobrazene();
    }

    // A precinct installation of municipality 500011, precinct 3, whose record passes
    // every check; `kc2` spoils control number 2 (a blocking error).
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
    }

    QString klic()
    {
        return Nastaveni::nacti(QStringLiteral(VELO_RESOURCES_DIR "/velo.ini")).value().klic("KlicDat").value();
    }

    void uloz(QChar druh)
    {
        ASSERT_TRUE(UlozDataOkrsku(o.adresare.AdresarDat, druh, IdentifikaceOkrsku{"500011", 3, 1}, o.data, Poznamky(),
                                   klic())
                        .ok());
    }

    QStringList datoveSoubory() const
    {
        return QDir(o.adresare.AdresarDat).entryList({"EO*", "OO*", "EC*", "OC*"}, QDir::Files, QDir::Name);
    }

    TStanice stanice() const { return NactiStanici(o.adresare.AdresarStanice + "STANICE.RCD").value(); }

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
    std::unique_ptr<TZQ_menu> okno;
};

} // namespace

TEST_F(PracovniPostup, CheckRunWithoutBlockingErrorLeavesOneOFileAndShowsTheProtocol)
{
    instaluj();
    uloz('E');
    TZQ_menu *w = spust();
    ASSERT_NE(w, nullptr);
    QTest::keyClick(w, Qt::Key_F3);
    EXPECT_EQ(texty(), QStringList());
    EXPECT_EQ(datoveSoubory(), QStringList({"OO500011.00003"}));
    EXPECT_EQ(stanice().Export1, QStringLiteral("N"));
    EXPECT_TRUE(w->stav().KontrolyOK);
    EXPECT_TRUE(w->stav().ExportOK);
    EXPECT_EQ(tisk.nahledy, QStringList({"PROTOKOL"}));
    EXPECT_EQ(w->stav().vybrano, Vybrano::Necinny);
}

TEST_F(PracovniPostup, CheckRunWithABlockingErrorLeavesOneEFile)
{
    instaluj({1}, {}, true);
    uloz('O');
    TZQ_menu *w = spust();
    ASSERT_NE(w, nullptr);
    QTest::keyClick(w, Qt::Key_F3);
    EXPECT_EQ(datoveSoubory(), QStringList({"EO500011.00003"}));
    EXPECT_FALSE(w->stav().KontrolyOK);
    EXPECT_EQ(stanice().Export1, QStringLiteral("N"));
    EXPECT_EQ(tisk.nahledy, QStringList({"PROTOKOL"}));
    ASSERT_GT(w->chybProt().Count(), 0);
    EXPECT_EQ(w->chybProt().VratChybu(0).Chyba, 18);
}

TEST_F(PracovniPostup, DecliningToRecheckExportedDataChangesNothing)
{
    instaluj({1}, QStringLiteral("A"));
    uloz('O');
    const QByteArray pred = testsupport::readFile(o.adresare.AdresarDat + "OO500011.00003");
    TZQ_menu *w = spust();
    ASSERT_NE(w, nullptr);
    hlaseni::nastavDalsiOdpoved(hlaseni::Odpoved::Ne);
    QTest::keyClick(w, Qt::Key_F3);
    ASSERT_EQ(hlaseni::zobrazene().size(), 1);
    EXPECT_EQ(hlaseni::zobrazene()[0].titulek, QStringLiteral("Vstup dat za okrsek"));
    EXPECT_TRUE(hlaseni::zobrazene()[0].text.startsWith(QStringLiteral("Data okrsku byla již vyexportována.\nV případě "
                                                                       "opakovaných kontrol")));
    EXPECT_EQ(stanice().Export1, QStringLiteral("A"));
    EXPECT_EQ(testsupport::readFile(o.adresare.AdresarDat + "OO500011.00003"), pred);
    EXPECT_TRUE(tisk.nahledy.isEmpty());
}

TEST_F(PracovniPostup, NoStoredDataIsReported)
{
    instaluj();
    TZQ_menu *w = spust();
    ASSERT_NE(w, nullptr);
    QTest::keyClick(w, Qt::Key_F3);
    EXPECT_EQ(texty(), QStringList({"Data nejsou pořízena!!!"}));
    EXPECT_EQ(hlaseni::zobrazene()[0].titulek, QStringLiteral("Kontrola dat"));
    EXPECT_FALSE(w->stav().DataOK);
    EXPECT_TRUE(tisk.nahledy.isEmpty());
}

TEST_F(PracovniPostup, CancellingExportedDataDeletesOnlyTheFile)
{
    instaluj({1}, QStringLiteral("A"));
    uloz('O');
    const QByteArray hlaso = testsupport::readFile(o.adresare.AdresarDat + "HLASO.RCD");
    TZQ_menu *w = spust();
    ASSERT_NE(w, nullptr);

    hlaseni::nastavDalsiOdpoved(hlaseni::Odpoved::Ne);
    w->findChild<QAction *>(QStringLiteral("ZrusitData_MI"))->trigger();
    EXPECT_EQ(datoveSoubory(), QStringList({"OO500011.00003"}));

    hlaseni::nastavDalsiOdpoved(hlaseni::Odpoved::Ano);
    w->findChild<QAction *>(QStringLiteral("ZrusitData_MI"))->trigger();
    EXPECT_EQ(datoveSoubory(), QStringList());
    EXPECT_EQ(texty(), QStringList({"Opravdu chcete zrušit pořízená data?", "Opravdu chcete zrušit pořízená data?",
                                    "Data jsou zrušena."}));
    for (const hlaseni::Zaznam &z : hlaseni::zobrazene())
        EXPECT_EQ(z.titulek, QStringLiteral("Rušení dat"));
    EXPECT_EQ(stanice().Export1, QStringLiteral("A"));
    EXPECT_EQ(testsupport::readFile(o.adresare.AdresarDat + "HLASO.RCD"), hlaso);

    hlaseni::vymazZobrazene();
    w->findChild<QAction *>(QStringLiteral("ZrusitData_MI"))->trigger();
    EXPECT_EQ(texty(), QStringList({"Data nejsou pořízena!"}));
}

TEST_F(PracovniPostup, TestPageGoesToThePreview)
{
    instaluj();
    TZQ_menu *w = spust();
    ASSERT_NE(w, nullptr);
    w->findChild<QAction *>(QStringLiteral("ZkusebniTisk_MI"))->trigger();
    EXPECT_EQ(texty(), QStringList());
    EXPECT_EQ(tisk.nahledy.size(), 1);
}
