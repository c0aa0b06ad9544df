// The entry form over its journal, typed from the keyboard: the program killed after the
// votes of a party, the form opened again where the typing stopped with its notice, the
// page change storing the values; closing without saving drops them.

#include "InstalaceVstupu.h"
#include "OkrsekFixture.h"
#include "Psani.h"
#include "TestPaths.h"

#include "entry/JmenaKomiseSG.h"
#include "entry/TR_Vstupni_Form.h"
#include "export/DatovySouborOkrsku.h"
#include "export/ZurnalOkrsku.h"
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
        ASSERT_TRUE(pripravInstalaciVstupu(o));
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

    checksfixture::Okrsek o;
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
    EXPECT_EQ(form->aktualniStranka(), stranka::HL);
    EXPECT_EQ(form->findChild<QComboBox *>("R_CBHL_1")->currentIndex(), 1);
    // The seventh candidate withdrew: the eleventh value belongs to candidate 12.
    EXPECT_EQ(psani::fokus(), "R_EdKand_12");
    EXPECT_EQ(form->findChild<QLineEdit *>("R_EdKand_12")->text(), "41");
    EXPECT_EQ(form->findChild<QLineEdit *>("R_EdKand_1")->text(), "31");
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

TEST_F(ZurnalFormulare, ADamagedJournalIsNamedAndKept)
{
    otevri();
    napisHlasyStrany2(30);
    form.reset();
    const QString cesta = CestaZurnalu(o.adresare.AdresarDat, kOkrsek);
    QByteArray obsah = testsupport::readFile(cesta);
    // The fourth line (the third vote) damaged: two votes come back.
    const qsizetype treti = obsah.indexOf('\n', obsah.indexOf('\n', obsah.indexOf('\n') + 1) + 1) + 1;
    obsah[treti + 3] = char(obsah[treti + 3] ^ 1);
    ASSERT_TRUE(testsupport::writeFile(cesta, obsah));

    hlaseni::vymazZobrazene();
    otevri();
    ASSERT_TRUE(QTest::qWaitFor([] { return hlaseni::zobrazene().size() >= 2; }));
    const QList<hlaseni::Zaznam> z = hlaseni::zobrazene();
    EXPECT_EQ(z.at(0).ikona, hlaseni::Ikona::Varovani);
    EXPECT_TRUE(z.at(0).text.contains(cesta)) << qPrintable(z.at(0).text);
    EXPECT_TRUE(z.at(0).text.contains("na řádku 4")) << qPrintable(z.at(0).text);
    EXPECT_EQ(z.at(1).text, "Obnoveno 2 údajů zadaných po posledním uložení.");
    EXPECT_EQ(psani::fokus(), "R_EdKand_2");
    EXPECT_EQ(testsupport::readFile(CestaPoskozenehoZurnalu(o.adresare.AdresarDat, kOkrsek)), obsah);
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
    EXPECT_EQ(psani::fokus(), "R_OdrocBRB");
    EXPECT_TRUE(form->findChild<QRadioButton *>("R_OdrocBRB")->isChecked());
    EXPECT_EQ(form->findChild<QLineEdit *>("R_SEdUkonceno1")->text(), "21:55");

    // The commission page: three present, the names of the other two typed into the grid.
    psani::klavesa(Qt::Key_PageUp);
    ASSERT_EQ(psani::fokus(), "R_SEdClenuOVKC");
    psani::pole("7");
    psani::pole("3");
    psani::pole("Eva Malá");
    ASSERT_EQ(psani::fokus(), "R_JmenaKomise_SG");
    psani::napis("Jan Novák");
    psani::klavesa(Qt::Key_Return);
    psani::napis("Jiří Černý");
    psani::klavesa(Qt::Key_Return);
    ASSERT_EQ(psani::fokus(), "R_SEdPoverPred");
    form.reset();

    EXPECT_EQ(otevriZnovu().text, "Obnoveno 5 údajů zadaných po posledním uložení.");
    EXPECT_EQ(form->aktualniStranka(), stranka::OddilIII);
    EXPECT_EQ(psani::fokus(), "R_JmenaKomise_SG");
    auto *grid = form->findChild<JmenaKomiseSG *>("R_JmenaKomise_SG");
    ASSERT_EQ(grid->rowCount(), 2);
    EXPECT_EQ(grid->currentRow(), 1);
    EXPECT_EQ(grid->jmena(), QStringList({"Jan Novák", "Jiří Černý"}));
    psani::klavesa(Qt::Key_PageUp);
    VysledkoveSoubory v(o.adresare.AdresarDat);
    ASSERT_TRUE(v.NactiHlaso().ok());
    EXPECT_EQ(v.Hlaso.Zapisovatel, "Eva Malá");
    ASSERT_TRUE(v.NactiKomisi().ok());
    ASSERT_EQ(v.Komise.size(), 2);
    EXPECT_EQ(v.Komise.at(1).clen, "Jiří Černý");
}
