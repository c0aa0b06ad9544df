// The entry form over its journal, typed from the keyboard: the program killed after the
// votes of a party, the form opened again where the typing stopped with its notice, the
// page change storing the values; closing without saving drops them.

#include "Psani.h"
#include "TestPaths.h"
#include "support/Okrsek.h"

#include "entry/JmenaKomiseSG.h"
#include "entry/TR_Vstupni_Form.h"
#include "entrylog/ZurnalOkrsku.h"
#include "export/DatovySouborOkrsku.h"
#include "platform/widgets/Hlaseni.h"
#include "support/TestSupport.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {

const IdentifikaceOkrsku kOkrsek{QStringLiteral("500011"), 3, 1};

class ZurnalFormulare : public ::testing::Test
{
protected:
    void SetUp() override
    {
        hlaseni::vymazZobrazene();
        hlaseni::nastavTestovaciRezim(true);
        ASSERT_TRUE(o.instaluj());
        o.dobryZapis();
        ASSERT_TRUE(
            UlozDataOkrsku(o.adresare.AdresarDat, 'E', kOkrsek, o.data, Poznamky(), testsupport::klic("KlicDat")).ok());
        postup.setSouborNastaveni(QStringLiteral(VELO_RESOURCES_DIR "/velo.ini"));
        ASSERT_TRUE(postup.otevri().ok());
    }
    void TearDown() override
    {
        form.reset();
        hlaseni::nastavTestovaciRezim(false);
        hlaseni::vymazZobrazene();
    }

    void otevri()
    {
        form = std::make_unique<TR_Vstupni_Form>(QStringLiteral("Volby"));
        const Status s = form->Priprav(postup, 1);
        ASSERT_TRUE(s.ok()) << qPrintable(s.error());
        form->show();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        psani::dokonci();
    }

    // The program started again after it died: the form opens on what the journal gives
    // back and tells so. Returns that notice.
    hlaseni::Zaznam otevriZnovu()
    {
        hlaseni::vymazZobrazene();
        otevri();
        EXPECT_TRUE(QTest::qWaitFor([] { return !hlaseni::zobrazene().isEmpty(); }));
        psani::dokonci();
        return hlaseni::zobrazene().value(0);
    }

    DataOkrsku dataE() const
    {
        DataOkrsku d;
        Poznamky p;
        EXPECT_TRUE(NactiDataOkrsku(o.adresare.AdresarDat, 'E', kOkrsek, d, p, testsupport::klic("KlicDat")).ok());
        return d;
    }
    bool zurnal() const { return QFileInfo::exists(CestaZurnalu(o.adresare.AdresarDat, kOkrsek)); }

    // Page 3, the second party, its eleven valid candidates typed with Enter up to the last.
    void napisHlasyStrany2(int zaklad)
    {
        psani::klavesa(Qt::Key_PageDown);
        psani::klavesa(Qt::Key_PageDown);
        psani::klavesa(Qt::Key_PageDown);
        ASSERT_EQ(psani::fokus(), "R_CBHL_1");
        psani::klavesa(Qt::Key_Down);
        psani::klavesa(Qt::Key_Return);
        ASSERT_EQ(psani::fokus(), "R_EdKand_1");
        for (int c = 1; c <= 10; ++c)
            psani::pole(QString::number(zaklad + c));
        // The last one is left without Enter (which would move to the next party and save).
        psani::napis(QString::number(zaklad + 11));
        psani::klavesa(Qt::Key_Tab);
    }

    // Section III from its first field: seven members, `pritomno` present, the recorder,
    // and the names typed into the grid's rows from the first, each with Enter.
    static void napisKomisi(const char *pritomno, const QStringList &jmena)
    {
        ASSERT_EQ(psani::fokus(), "R_SEdClenuOVKC");
        psani::pole("7");
        psani::pole(QString::fromLatin1(pritomno));
        psani::pole("Eva Malá");
        ASSERT_EQ(psani::fokus(), "R_JmenaKomise_SG");
        for (const QString &jmeno : jmena) {
            psani::napis(jmeno);
            psani::klavesa(Qt::Key_Return);
        }
    }

    testsupport::Okrsek o;
    PostupOkrsku postup{o.adresare};
    std::unique_ptr<TR_Vstupni_Form> form;
};

} // namespace

TEST_F(ZurnalFormulare, KilledAfterTheVotesOpensAtTheLastCandidateAndStoresThemAtThePageChange)
{
    otevri();
    napisHlasyStrany2(30);
    EXPECT_TRUE(postup.rozepsano(1));
    // The program dies: nothing is saved, the form is simply gone.
    form.reset();
    EXPECT_EQ(dataE().HL[2].HlasyKand[1], 20);

    const hlaseni::Zaznam z = otevriZnovu();
    EXPECT_EQ(z.text, "Obnoveno 11 údajů zadaných po posledním uložení.");
    EXPECT_EQ(z.titulek, "Vstup dat za okrsek");
    EXPECT_EQ(z.ikona, hlaseni::Ikona::Informace);
    // The party's last candidate was committed: the typing goes on with the next party.
    EXPECT_EQ(form->aktualniStranka(), stranka::HL);
    EXPECT_EQ(form->findChild<QComboBox *>("R_CBHL_1")->currentIndex(), 2);
    EXPECT_EQ(psani::fokus(), "R_CBHL_1");
    EXPECT_EQ(form->findChild<QLineEdit *>("R_EdKand_1")->text(), "40") << "the third party is shown";
    EXPECT_EQ(form->model().Data.HL[2].HlasyKand[12], 41);
    EXPECT_EQ(form->model().Data.HL[2].HlasyKand[1], 31);
    EXPECT_EQ(dataE().HL[2].HlasyKand[1], 20) << "opening stores nothing";

    psani::klavesa(Qt::Key_PageDown);
    EXPECT_FALSE(zurnal());
    const DataOkrsku d = dataE();
    EXPECT_EQ(d.HL[2].HlasyKand[1], 31);
    EXPECT_EQ(d.HL[2].HlasyKand[6], 36);
    EXPECT_EQ(d.HL[2].HlasyKand[7], 0);
    EXPECT_EQ(d.HL[2].HlasyKand[8], 37);
    EXPECT_EQ(d.HL[2].HlasyKand[12], 41);
    EXPECT_EQ(d.HL[1].HlasyKand[1], 90) << "the other parties stay";

    // Opened again: nothing to give back, the first field as always.
    hlaseni::vymazZobrazene();
    otevri();
    EXPECT_EQ(psani::fokus(), "R_SEdZahajeno1");
    psani::dokonci();
    EXPECT_TRUE(hlaseni::zobrazene().isEmpty());
}

TEST_F(ZurnalFormulare, ClosingWithoutSavingDropsWhatWasTyped)
{
    otevri();
    napisHlasyStrany2(50);
    ASSERT_TRUE(zurnal());
    hlaseni::nastavDalsiOdpoved(hlaseni::Odpoved::Ano);
    psani::klavesa(Qt::Key_Escape);
    EXPECT_FALSE(form->isVisible());
    EXPECT_FALSE(zurnal());
    EXPECT_FALSE(postup.rozepsano(1));
    otevri();
    EXPECT_EQ(form->model().Obnoveno, 0);
    EXPECT_EQ(form->model().Data.HL[2].HlasyKand[1], 20);
}

TEST_F(ZurnalFormulare, ADamagedMiddleLineLosesOnlyItsOwnValueAndIsNamed)
{
    otevri();
    napisHlasyStrany2(30);
    form.reset();
    const QString cesta = CestaZurnalu(o.adresare.AdresarDat, kOkrsek);
    QByteArray obsah = testsupport::readFile(cesta);
    // The value of the fourth line (the third vote) damaged: the other ten come back.
    qsizetype konec = -1;
    for (int radek = 1; radek <= 4; ++radek)
        konec = obsah.indexOf('\n', konec + 1);
    obsah[konec - 1] = 'X';
    ASSERT_TRUE(testsupport::writeFile(cesta, obsah));

    hlaseni::vymazZobrazene();
    otevri();
    ASSERT_TRUE(QTest::qWaitFor([] { return hlaseni::zobrazene().size() >= 2; }));
    const QList<hlaseni::Zaznam> z = hlaseni::zobrazene();
    EXPECT_EQ(z.at(0).ikona, hlaseni::Ikona::Varovani);
    EXPECT_TRUE(z.at(0).text.contains(cesta)) << qPrintable(z.at(0).text);
    EXPECT_TRUE(z.at(0).text.contains("– strana 2: Strana 2, kandidát 3. J. Kandidátová 2-3 (hodnota je poškozena)"))
        << qPrintable(z.at(0).text);
    EXPECT_EQ(z.at(1).text, "Obnoveno 10 údajů zadaných po posledním uložení.");
    EXPECT_EQ(form->model().Data.HL[2].HlasyKand[3], 20) << "the damaged value is the stored one";
    EXPECT_EQ(form->model().Data.HL[2].HlasyKand[4], 34);
    EXPECT_EQ(form->model().Data.HL[2].HlasyKand[12], 41);
    EXPECT_EQ(psani::fokus(), "R_CBHL_1");
    EXPECT_EQ(testsupport::readFile(CestaPoskozenehoZurnalu(o.adresare.AdresarDat, kOkrsek)), obsah);
}

// The commission typed five votes and was in the sixth when the program died: the form
// opens in the sixth, and what is typed there goes there, not over the fifth.
TEST_F(ZurnalFormulare, TypingOnAfterARestoreInTheVotesGoesToTheNextCandidate)
{
    otevri();
    psani::klavesa(Qt::Key_PageDown);
    psani::klavesa(Qt::Key_PageDown);
    psani::klavesa(Qt::Key_PageDown);
    psani::klavesa(Qt::Key_Down);
    psani::klavesa(Qt::Key_Return);
    ASSERT_EQ(psani::fokus(), "R_EdKand_1");
    for (const char *v : {"10", "20", "30", "40", "50"})
        psani::pole(QString::fromLatin1(v));
    psani::napis("6");
    form.reset();

    EXPECT_EQ(otevriZnovu().text, "Obnoveno 5 údajů zadaných po posledním uložení.");
    EXPECT_EQ(form->aktualniStranka(), stranka::HL);
    EXPECT_EQ(form->findChild<QComboBox *>("R_CBHL_1")->currentIndex(), 1);
    EXPECT_EQ(psani::fokus(), "R_EdKand_6");
    auto *pate = form->findChild<QLineEdit *>("R_EdKand_5");
    EXPECT_EQ(pate->text(), "50");
    EXPECT_FALSE(pate->hasSelectedText());
    psani::pole("60");
    // The seventh candidate withdrew.
    EXPECT_EQ(psani::fokus(), "R_EdKand_8");
    EXPECT_EQ(pate->text(), "50");
    EXPECT_EQ(form->model().Data.HL[2].HlasyKand[5], 50);
    EXPECT_EQ(form->model().Data.HL[2].HlasyKand[6], 60);
    const ObsahZurnalu z = RozeberZurnal(testsupport::readFile(CestaZurnalu(o.adresare.AdresarDat, kOkrsek)));
    ASSERT_EQ(z.zaznamy.size(), 6);
    EXPECT_EQ(z.zaznamy.at(5).pole, "R_EdKand_6");
    EXPECT_EQ(z.zaznamy.at(5).hodnota, "60");

    // Killed once more: the sixth comes back too, and the form goes on in the eighth.
    form.reset();
    EXPECT_EQ(otevriZnovu().text, "Obnoveno 6 údajů zadaných po posledním uložení.");
    EXPECT_EQ(psani::fokus(), "R_EdKand_8");
}

// Section I: three times typed, the fourth is where the typing goes on.
TEST_F(ZurnalFormulare, TypingOnAfterARestoreInSectionIGoesToTheNextField)
{
    otevri();
    psani::pole("7:00");
    psani::pole("22:00");
    psani::pole("8:00");
    ASSERT_EQ(psani::fokus(), "R_SEdUkonceno2");
    form.reset();

    EXPECT_EQ(otevriZnovu().text, "Obnoveny 3 údaje zadané po posledním uložení.");
    EXPECT_EQ(form->aktualniStranka(), stranka::OddilI);
    EXPECT_EQ(psani::fokus(), "R_SEdUkonceno2");
    psani::pole("14:00");
    EXPECT_EQ(form->model().Vysledky.Hlaso.Zahajeno2, "8:00");
    EXPECT_EQ(form->model().Vysledky.Hlaso.Ukonceno2, "14:00");
}

// Answers of section I and names of the commission grid are committed values too.
TEST_F(ZurnalFormulare, AnswersAndGridNamesComeBackAfterAKill)
{
    otevri();
    psani::pole("7:05");
    psani::pole("21:55");
    psani::pole("");
    psani::pole("");
    ASSERT_EQ(psani::fokus(), "R_OdrocNRB");
    psani::klavesa(Qt::Key_Right);
    ASSERT_EQ(psani::fokus(), "R_OdrocBRB");
    form.reset();

    EXPECT_EQ(otevriZnovu().text, "Obnoveno 5 údajů zadaných po posledním uložení.");
    EXPECT_EQ(form->aktualniStranka(), stranka::OddilI);
    EXPECT_EQ(psani::fokus(), "R_SEdOdrocenoD");
    EXPECT_TRUE(form->findChild<QRadioButton *>("R_OdrocBRB")->isChecked());
    EXPECT_EQ(form->findChild<QLineEdit *>("R_SEdUkonceno1")->text(), "21:55");

    // The commission page: three present, the names of the other two typed into the grid.
    psani::klavesa(Qt::Key_PageUp);
    napisKomisi("3", {"Jan Novák", "Jiří Černý"});
    ASSERT_EQ(psani::fokus(), "R_SEdPoverPred");
    form.reset();

    EXPECT_EQ(otevriZnovu().text, "Obnoveno 5 údajů zadaných po posledním uložení.");
    EXPECT_EQ(form->aktualniStranka(), stranka::OddilIII);
    // Enter in the grid's last row had left it.
    EXPECT_EQ(psani::fokus(), "R_SEdPoverPred");
    auto *grid = form->findChild<JmenaKomiseSG *>("R_JmenaKomise_SG");
    ASSERT_EQ(grid->rowCount(), 2);
    EXPECT_EQ(grid->jmena(), QStringList({"Jan Novák", "Jiří Černý"}));
    psani::klavesa(Qt::Key_PageUp);
    VysledkoveSoubory v(o.adresare.AdresarDat);
    ASSERT_TRUE(v.NactiHlaso().ok());
    EXPECT_EQ(v.Hlaso.Zapisovatel, "Eva Malá");
    ASSERT_TRUE(v.NactiKomisi().ok());
    ASSERT_EQ(v.Komise.size(), 2);
    EXPECT_EQ(v.Komise.at(1).clen, "Jiří Černý");
}

// The first name typed after a restore lands in the grid's row where the typing stopped,
// and is in the journal.
TEST_F(ZurnalFormulare, TypingOnAfterARestoreInTheGridGoesToTheNextRow)
{
    otevri();
    psani::klavesa(Qt::Key_PageUp);
    napisKomisi("4", {"Jan Novák"});
    form.reset();

    EXPECT_EQ(otevriZnovu().text, "Obnoveny 4 údaje zadané po posledním uložení.");
    EXPECT_EQ(form->aktualniStranka(), stranka::OddilIII);
    auto *grid = form->findChild<JmenaKomiseSG *>("R_JmenaKomise_SG");
    ASSERT_EQ(grid->rowCount(), 3);
    EXPECT_TRUE(psani::fokus() == "R_JmenaKomise_SG" || grid->isAncestorOf(QApplication::focusWidget()))
        << qPrintable(psani::fokus());
    EXPECT_EQ(grid->currentRow(), 1);
    psani::napis("Jiří Černý");
    psani::klavesa(Qt::Key_Return);
    psani::napis("Karel Dvořák");
    psani::klavesa(Qt::Key_Return);
    EXPECT_EQ(psani::fokus(), "R_SEdPoverPred");
    EXPECT_EQ(grid->jmena(), QStringList({"Jan Novák", "Jiří Černý", "Karel Dvořák"}));
    const ObsahZurnalu z = RozeberZurnal(testsupport::readFile(CestaZurnalu(o.adresare.AdresarDat, kOkrsek)));
    ASSERT_GE(z.zaznamy.size(), 6);
    EXPECT_EQ(z.zaznamy.at(z.zaznamy.size() - 2).pole, "R_JmenaKomise_SG.2");
    EXPECT_EQ(z.zaznamy.at(z.zaznamy.size() - 2).hodnota, "Jiří Černý");
    EXPECT_EQ(z.zaznamy.constLast().pole, "R_JmenaKomise_SG.3");
}
