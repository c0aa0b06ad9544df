// The entry form driven as a commission types: keys to the focused control, Czech text
// character by character, the message form answered by keys.

#include "Psani.h"
#include "TestPaths.h"
#include "support/Okrsek.h"

#include "data/RecordFile.h"
#include "entry/JmenaKomiseSG.h"
#include "entry/THlaskaF.h"
#include "entry/TR_Vstupni_Form.h"
#include "export/DatovySouborOkrsku.h"
#include "platform/widgets/Hlaseni.h"
#include "platform/widgets/Klavesnice.h"
#include "platform/widgets/TSEdit.h"
#include "setup/PrevodRegistru.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

const IdentifikaceOkrsku kOkrsek{QStringLiteral("500011"), 3, 1};

class VstupniForm : public ::testing::Test
{
protected:
    void SetUp() override
    {
        hlaseni::vymazZobrazene();
        hlaseni::nastavTestovaciRezim(true);
        // The message form is answered at once, with the next queued answer ("Opravit" when none).
        THlaskaF::vymazZobrazene();
        THlaskaF::nastavTestovaciRezim(true);
    }
    void TearDown() override
    {
        form.reset();
        THlaskaF::nastavTestovaciRezim(false);
        THlaskaF::vymazZobrazene();
        hlaseni::nastavTestovaciRezim(false);
        hlaseni::vymazZobrazene();
    }

    ::testing::AssertionResult instaluj()
    {
        if (::testing::AssertionResult r = o.instaluj(); !r)
            return r;
        Result<TCisChyb> katalog = TCisChyb::Create(o.adresare.AdresarProgramu);
        if (!katalog.ok())
            return ::testing::AssertionFailure() << qPrintable(katalog.error());
        cisChyb = katalog.value();
        return ::testing::AssertionSuccess();
    }

    // Opens the form on the installation, shown and focused as the commission finds it.
    void otevri()
    {
        form = std::make_unique<TR_Vstupni_Form>(QStringLiteral("Volby"));
        form->setKatalog(&cisChyb);
        postup.setSouborNastaveni(QStringLiteral(VELO_RESOURCES_DIR "/velo.ini"));
        const Status p = postup.otevri();
        ASSERT_TRUE(p.ok()) << qPrintable(p.error());
        const Status s = form->Priprav(postup, 1);
        ASSERT_TRUE(s.ok()) << qPrintable(s.error());
        form->show();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        ASSERT_TRUE(QTest::qWaitFor([&] { return fokus() == "R_SEdZahajeno1"; }));
    }

    // Section II of a precinct with 400 voters, typed by keys, then Page Down to the
    // votes of the first party.
    static void oddilIIAHlasy()
    {
        klavesa(Qt::Key_PageDown);
        for (const char *hodnota : {"400", "90", "90", "87"})
            pole(QString::fromLatin1(hodnota));
        for (int i = 0; i < 2; ++i)
            klavesa(Qt::Key_PageDown);
    }

    static QString fokus() { return psani::fokus(); }
    static void klavesa(int key, Qt::KeyboardModifiers mod = Qt::NoModifier) { psani::klavesa(key, mod); }
    static void napis(const QString &text) { psani::napis(text); }
    static void pole(const QString &text) { psani::pole(text); }
    static void dokonci() { psani::dokonci(); }

    int strana() const { return form->aktualniStranka(); }
    template <typename T = QWidget> T *prvek(const char *nazev) const
    {
        T *w = form->findChild<T *>(QString::fromLatin1(nazev));
        EXPECT_TRUE(w) << nazev;
        return w;
    }

    THlaso hlaso() const
    {
        VysledkoveSoubory v(o.adresare.AdresarDat);
        EXPECT_TRUE(v.NactiHlaso().ok());
        return v.Hlaso;
    }
    DataOkrsku dataE() const
    {
        DataOkrsku d;
        Poznamky p;
        EXPECT_TRUE(NactiDataOkrsku(o.adresare.AdresarDat, 'E', kOkrsek, d, p, testsupport::klic("KlicDat")).ok());
        return d;
    }
    bool existuje(char druh) const { return ExistujeDatovySoubor(o.adresare.AdresarDat, QLatin1Char(druh), kOkrsek); }

    testsupport::Okrsek o;
    PostupOkrsku postup{o.adresare};
    TCisChyb cisChyb;
    std::unique_ptr<TR_Vstupni_Form> form;
    // The answers to the next message forms; true: "Opravit".
    static void odpovedi(std::initializer_list<bool> opravit)
    {
        for (bool o : opravit)
            THlaskaF::nastavDalsiOdpoved(o);
    }
    const QStringList &zpravy = THlaskaF::zobrazene(); // heading | text of every message form shown
};

} // namespace

TEST_F(VstupniForm, SectionOneTypedWithEnterIsStoredAtThePageChange)
{
    ASSERT_TRUE(instaluj());
    otevri();
    pole("7:00");
    pole("22:00");
    pole("8:00");
    EXPECT_EQ(fokus(), "R_SEdUkonceno2");
    pole("14:00");
    // The postponement: "nebylo" stays; Enter moves on, a letter does nothing.
    EXPECT_EQ(fokus(), "R_OdrocNRB");
    napis("x");
    EXPECT_EQ(fokus(), "R_OdrocNRB");
    klavesa(Qt::Key_Return);
    EXPECT_EQ(fokus(), "R_SEdOdrocenoD");
    pole("");
    pole("0");  // hours "0" are stored empty
    pole("00"); // minutes "00" stay
    pole("");
    klavesa(Qt::Key_Return); // extension: no
    for (int i = 0; i < 4; ++i)
        pole("");
    // The interruption: the arrow chooses "bylo přerušeno dne".
    EXPECT_EQ(fokus(), "R_PrerusNRB");
    klavesa(Qt::Key_Right);
    EXPECT_EQ(fokus(), "R_PrerusBRB");
    klavesa(Qt::Key_Return);
    pole("24.9.");
    pole("10:00");
    pole("10:30");
    pole("výpadek proudu, oprava ŘÍZENÍ");
    EXPECT_EQ(fokus(), "R_StiznNRB");
    klavesa(Qt::Key_Return);
    EXPECT_EQ(fokus(), "R_SEdStizListu");
    napis("a"); // digits only
    pole("2");
    klavesa(Qt::Key_Return);
    EXPECT_EQ(fokus(), "Dalsi_Btn");
    EXPECT_FALSE(existuje('E'));
    klavesa(Qt::Key_Return);

    EXPECT_EQ(strana(), stranka::OddilII);
    EXPECT_EQ(fokus(), "R_EdZapsOsoby");
    ASSERT_TRUE(existuje('E'));
    const THlaso h = hlaso();
    EXPECT_EQ(h.Zahajeno1, "7:00");
    EXPECT_EQ(h.Ukonceno2, "14:00");
    EXPECT_EQ(h.Odroceno, "N");
    EXPECT_EQ(h.OdrocenoH, "");
    EXPECT_EQ(h.OdrocenoM, "00");
    EXPECT_EQ(h.Preruseno, "B");
    EXPECT_EQ(h.PrerusDo, "10:30");
    EXPECT_EQ(h.DuvodPrer, "výpadek proudu, oprava ŘÍZENÍ");
    EXPECT_EQ(h.Stiznosti, "N");
    EXPECT_EQ(h.StizListu, "2");
    EXPECT_EQ(NactiStanici(o.adresare.AdresarStanice + "STANICE.RCD").value().Export1, "N");
    EXPECT_TRUE(zpravy.isEmpty());
}

TEST_F(VstupniForm, FailedCheckOnEnterAndOpravitReturnsWithoutCheckingTheNextField)
{
    ASSERT_TRUE(instaluj());
    otevri();
    klavesa(Qt::Key_PageDown);
    ASSERT_EQ(fokus(), "R_EdZapsOsoby");
    odpovedi({true});
    pole("0330");
    // 330 of 400 registered voters: warning 96 with the register's count after one blank.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !zpravy.isEmpty(); }));
    dokonci();
    EXPECT_EQ(zpravy.size(), 1) << qPrintable(zpravy.join('\n'));
    EXPECT_TRUE(zpravy.at(0).startsWith("Upozornění (č. 96) | ")) << qPrintable(zpravy.at(0));
    EXPECT_TRUE(zpravy.at(0).endsWith(" 400")) << qPrintable(zpravy.at(0));
    EXPECT_EQ(fokus(), "R_EdZapsOsoby");
    EXPECT_EQ(prvek<TSEdit>("R_EdZapsOsoby")->text(), "330");
    EXPECT_EQ(form->model().Data.T3.ZapsOsoby, 330);

    // Going on: the envelopes field's own check (07, no envelopes) comes when it is left;
    // "Potvrdit" goes on.
    pole("400");
    EXPECT_EQ(fokus(), "R_EdVydObalky");
    odpovedi({false});
    pole("0");
    ASSERT_TRUE(QTest::qWaitFor([&] { return zpravy.size() == 2; }));
    dokonci();
    EXPECT_TRUE(zpravy.at(1).startsWith("Chyba č. 7 | ")) << qPrintable(zpravy.at(1));
    EXPECT_EQ(fokus(), "R_EdOdevzdObalky");
    EXPECT_EQ(prvek<QPushButton>("IgnorovatBtn")->text(), "&Potvrdit");
}

TEST_F(VstupniForm, PressingZrusitShowsNoMessageAndNoKeepsTheForm)
{
    ASSERT_TRUE(instaluj());
    otevri();
    klavesa(Qt::Key_PageDown);
    napis("0");
    QTest::mouseClick(prvek<QPushButton>("zrusitBtn"), Qt::LeftButton);
    dokonci();
    EXPECT_TRUE(zpravy.isEmpty());
    // The close query ("Ne" in the test mode, the default button) keeps the form.
    ASSERT_EQ(hlaseni::zobrazene().size(), 1);
    EXPECT_EQ(hlaseni::zobrazene().at(0).text, "Opravdu ukončit pořizování bez uložení změn na aktuální záložce?");
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(strana(), stranka::OddilII);
}

TEST_F(VstupniForm, CloseQueryNoKeepsEverythingYesKeepsTheLastPageChange)
{
    ASSERT_TRUE(instaluj());
    otevri();
    pole("7:00");
    klavesa(Qt::Key_PageDown); // stores the "E" file
    pole("123");
    klavesa(Qt::Key_Escape); // "Ne"
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(prvek<TSEdit>("R_EdZapsOsoby")->text(), "123");
    EXPECT_EQ(form->model().Data.T3.ZapsOsoby, 123);

    hlaseni::nastavDalsiOdpoved(hlaseni::Odpoved::Ano);
    klavesa(Qt::Key_Escape);
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(form->Zaviram);
    EXPECT_EQ(strana(), stranka::OddilI);
    ASSERT_TRUE(existuje('E'));
    EXPECT_EQ(dataE().T3.ZapsOsoby, 0); // typed after the last page change, not stored
    EXPECT_EQ(hlaso().Zahajeno1, "7:00");
}

TEST_F(VstupniForm, FortyCandidatesCrossToTheSecondCandidatePage)
{
    o.registr.kandidatu = {40, 3};
    o.registr.neplatni = {};
    ASSERT_TRUE(instaluj());
    otevri();
    for (int i = 0; i < 3; ++i)
        klavesa(Qt::Key_PageUp); // page 0 wraps to page 5
    ASSERT_EQ(fokus(), "R_CBHL_1");
    klavesa(Qt::Key_Return);
    EXPECT_EQ(fokus(), "R_EdKand_1");
    EXPECT_EQ(prvek<QLabel>("R_LabJmeno_1")->text(), "J. Kandidátová 1-1");
    for (int c = 1; c <= 34; ++c)
        pole("0");
    EXPECT_EQ(strana(), stranka::HLPokracovani);
    EXPECT_EQ(fokus(), "R_EdKand_35");
    for (int c = 35; c <= 40; ++c)
        pole("0");
    // The last candidate of the party: back on page 3 with the next party.
    EXPECT_EQ(strana(), stranka::HL);
    EXPECT_EQ(fokus(), "R_CBHL_1");
    EXPECT_EQ(prvek<QComboBox>("R_CBHL_1")->currentIndex(), 1);
    EXPECT_TRUE(zpravy.isEmpty()) << qPrintable(zpravy.join('\n'));
    // The rows the shorter list leaves unused look like the rows no list ever used.
    const QString prazdny = prvek<QLabel>("R_LabJmeno_70")->text();
    EXPECT_EQ(prazdny, QString(33, QLatin1Char('-')));
    for (const char *radek : {"R_LabJmeno_4", "R_LabJmeno_40"})
        EXPECT_EQ(prvek<QLabel>(radek)->text(), prazdny) << radek;
}

TEST_F(VstupniForm, PartyWithoutValidCandidatesIsSkippedAndVotesAreComputed)
{
    o.registr.kandidatu = {2, 1, 2};
    o.registr.neplatni = {{2, 1}};
    ASSERT_TRUE(instaluj());
    otevri();
    oddilIIAHlasy();
    ASSERT_EQ(fokus(), "R_CBHL_1");
    klavesa(Qt::Key_Return);
    pole("40");
    pole("5");
    // Party 2 has no valid candidate: leaving its selector goes straight to party 3.
    EXPECT_EQ(fokus(), "R_CBHL_1");
    EXPECT_EQ(prvek<QComboBox>("R_CBHL_1")->currentIndex(), 1);
    EXPECT_EQ(prvek<TSEdit>("R_EdKand_1")->text(), "N");
    klavesa(Qt::Key_Return);
    dokonci();
    EXPECT_EQ(prvek<QComboBox>("R_CBHL_1")->currentIndex(), 2);
    EXPECT_EQ(fokus(), "R_CBHL_1");
    klavesa(Qt::Key_Return);
    pole("40");
    odpovedi({true});
    pole("2"); // 87 of 87 votes: no message
    dokonci();
    EXPECT_EQ(strana(), stranka::OddilIII);
    EXPECT_EQ(fokus(), "R_SEdClenuOVKC");
    EXPECT_TRUE(zpravy.isEmpty()) << qPrintable(zpravy.join('\n'));
    const DataOkrsku d = dataE();
    EXPECT_EQ(d.HL[1].Hlasy, 45);
    EXPECT_EQ(d.HL[3].Hlasy, 42);
    EXPECT_EQ(d.HL[3].KC, 45);
    EXPECT_EQ(d.HL[3].PoslKand, 2);
    EXPECT_EQ(d.T3.PocVSHL, 2);
    EXPECT_EQ(prvek<TSEdit>("R_EdKC_1")->text(), "46");
}

TEST_F(VstupniForm, GridCellTakesFiftyCharactersAndEnterWalksTheRows)
{
    ASSERT_TRUE(instaluj());
    otevri();
    klavesa(Qt::Key_PageUp);
    ASSERT_EQ(fokus(), "R_SEdClenuOVKC");
    pole("7");
    pole("3");
    pole("Eva Malá");
    EXPECT_EQ(fokus(), "R_JmenaKomise_SG");
    auto *grid = prvek<JmenaKomiseSG>("R_JmenaKomise_SG");
    EXPECT_EQ(grid->rowCount(), 2);
    EXPECT_EQ(grid->item(1, 0)->text(), "3.");
    napis(QString(60, QLatin1Char('x')));
    klavesa(Qt::Key_Return);
    EXPECT_EQ(grid->currentRow(), 1);
    napis("Jiří Černý");
    klavesa(Qt::Key_Return);
    EXPECT_EQ(fokus(), "R_SEdPoverPred");
    EXPECT_EQ(grid->currentRow(), 0);
    pole("Jiří Černý");
    klavesa(Qt::Key_PageUp);

    VysledkoveSoubory v(o.adresare.AdresarDat);
    ASSERT_TRUE(v.NactiKomisi().ok());
    ASSERT_EQ(v.Komise.size(), 2);
    EXPECT_EQ(v.Komise.at(0).clen, QString(50, QLatin1Char('x')));
    EXPECT_EQ(v.Komise.at(1).clen, "Jiří Černý");
    EXPECT_EQ(hlaso().PoverPred, "Jiří Černý");
    EXPECT_EQ(hlaso().ClenuOVKP, "3");
}

TEST_F(VstupniForm, ASaveThatFailsIsReportedAndTheFormKeepsWhatWasTyped)
{
    ASSERT_TRUE(instaluj());
    otevri();
    ASSERT_TRUE(QDir().mkpath(o.adresare.AdresarDat + NazevDatovehoSouboru('E', kOkrsek) + "/x"));
    pole("7:00");
    klavesa(Qt::Key_PageDown);
    // The lasting line says it at once; the box once the typing has stopped.
    EXPECT_TRUE(prvek<QLabel>("R_LabVarovaniZapisu")->isVisible());
    EXPECT_EQ(hlaseni::zobrazene().size(), 0);
    ASSERT_TRUE(QTest::qWaitFor([] { return !hlaseni::zobrazene().isEmpty(); }, 5000));
    ASSERT_EQ(hlaseni::zobrazene().size(), 1);
    // What is where, and what to do.
    EXPECT_TRUE(hlaseni::zobrazene().at(0).text.contains(QStringLiteral("ve formuláři a v žurnálu")))
        << qPrintable(hlaseni::zobrazene().at(0).text);
    EXPECT_TRUE(hlaseni::zobrazene().at(0).text.contains(QStringLiteral("změňte stránku nebo stiskněte F2")))
        << qPrintable(hlaseni::zobrazene().at(0).text);
    EXPECT_EQ(hlaseni::zobrazene().at(0).titulek, "Vstup dat za okrsek");
    EXPECT_TRUE(hlaseni::zobrazene().at(0).text.contains(NazevDatovehoSouboru('E', kOkrsek)))
        << qPrintable(hlaseni::zobrazene().at(0).text);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(prvek<TSEdit>("R_SEdZahajeno1")->text(), "7:00");
    EXPECT_EQ(form->model().Vysledky.Hlaso.Zahajeno1, "7:00");
}

TEST(HlaskaF, HeadingsButtonsAndParameters)
{
    TCisChyb katalog;
    katalog.Pridej({23, QStringLiteral("C"), QStringLiteral("Hlasy kandidáta převyšují hlasy strany")});
    katalog.Pridej({96, QStringLiteral("U"), QStringLiteral("Počet voličů se liší od registru")});
    THlaskaF f;
    f.setKatalog(&katalog);
    struct Pripad
    {
        int cislo;
        const char *param;
        bool info, propust;
        const char *nadpis, *text, *tlacitko;
    };
    const Pripad pripady[] = {
        {23, "kand. č. 5", false, false, "Chyba č. 23", "Hlasy kandidáta převyšují hlasy strany (kand. č. 5)",
         "&Ignorovat"},
        // The number as the check protocol prints it.
        {6, "", false, true, "Chyba č. 6", "", "&Potvrdit"},
        {96, "400", true, false, "Upozornění (č. 96)", "Počet voličů se liší od registru 400", "&Potvrdit"},
        {23, "", false, true, "Chyba č. 23", "Hlasy kandidáta převyšují hlasy strany", "&Potvrdit"},
    };
    for (const Pripad &p : pripady) {
        f.NastavHlasku(p.cislo, QString::fromUtf8(p.param), p.info, p.propust);
        EXPECT_EQ(f.nadpis(), QString::fromUtf8(p.nadpis));
        if (*p.text) {
            EXPECT_EQ(f.text(), QString::fromUtf8(p.text));
        }
        EXPECT_EQ(f.textPokracovani(), QString::fromUtf8(p.tlacitko));
        EXPECT_EQ(f.aktColor, p.info ? QColor(Qt::blue) : QColor(Qt::red));
    }
    // Esc corrects; the other button goes on. A key that comes with the message (typed
    // ahead, here Enter on the focused "Opravit") answers nothing: only one after a pause.
    for (bool esc : {true, false}) {
        QTimer::singleShot(0, &f, [&] { QTest::keyClick(&f, Qt::Key_Return); });
        QTimer::singleShot(klavesnice::pauzaPsani() + 300, &f, [&] {
            if (esc)
                QTest::keyClick(&f, Qt::Key_Escape);
            else
                QTest::keyClick(f.findChild<QPushButton *>(QStringLiteral("IgnorovatBtn")), Qt::Key_Space);
        });
        EXPECT_EQ(f.UkazHlasku(), esc);
    }
}

TEST(HlaskaF, AWindowManagerCannotMinimiseIt)
{
    THlaskaF f;
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    for (Qt::WindowState stav : {Qt::WindowMinimized, Qt::WindowMaximized}) {
        f.setWindowState(stav);
        EXPECT_TRUE(QTest::qWaitFor([&] { return f.windowState() == Qt::WindowNoState; })) << stav;
    }
}

TEST_F(VstupniForm, NumberFieldsTakeDigitsAloneAsACzechKeyboardTypesThem)
{
    ASSERT_TRUE(instaluj());
    otevri();
    // A candidate's votes: the unshifted top row of the Czech layout between the digits
    // typed with Shift.
    for (int i = 0; i < 3; ++i)
        klavesa(Qt::Key_PageUp);
    klavesa(Qt::Key_Return);
    ASSERT_EQ(fokus(), "R_EdKand_1");
    // Each refusal is said under the pages as well (many computers cannot beep); the next
    // key taken clears it.
    auto *odmitnuti = prvek<QLabel>("R_LabOdmitnuti");
    const QString jenCislice = QStringLiteral("Do číselného údaje lze psát jen číslice.");
    EXPECT_TRUE(odmitnuti->isVisible());
    EXPECT_EQ(odmitnuti->text(), "");
    napis("ě");
    EXPECT_EQ(odmitnuti->text(), jenCislice);
    napis("1");
    EXPECT_EQ(odmitnuti->text(), "");
    napis("š");
    EXPECT_EQ(odmitnuti->text(), jenCislice);
    napis("č2+řžýáíé");
    EXPECT_EQ(prvek<TSEdit>("R_EdKand_1")->text(), "12");
    EXPECT_EQ(odmitnuti->text(), jenCislice);
    napis("34");
    EXPECT_EQ(odmitnuti->text(), "");
    napis("5");
    EXPECT_EQ(prvek<TSEdit>("R_EdKand_1")->text(), "1234");
    EXPECT_EQ(odmitnuti->text(), "Číselný údaj má nejvýše 4 číslice.");
    klavesa(Qt::Key_Backspace);
    klavesa(Qt::Key_Backspace);
    EXPECT_EQ(odmitnuti->text(), "");
    // A paste that holds anything but digits is refused whole.
    QGuiApplication::clipboard()->setText("1 2");
    klavesa(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(prvek<TSEdit>("R_EdKand_1")->text(), "12");
    EXPECT_EQ(odmitnuti->text(), jenCislice);
    odpovedi({false}); // more votes than returned envelopes (none typed yet): go on
    klavesa(Qt::Key_Return);
    EXPECT_EQ(form->model().Data.HL[1].HlasyKand[1], 12);

    // A summary number: digits alone are taken, also from the clipboard.
    THlaskaF::vymazZobrazene();
    for (int i = 0; i < 2; ++i)
        klavesa(Qt::Key_PageUp);
    ASSERT_EQ(fokus(), "R_EdZapsOsoby");
    napis("3ěš3č+0řžýáíé");
    EXPECT_EQ(prvek<TSEdit>("R_EdZapsOsoby")->text(), "330");
    QGuiApplication::clipboard()->setText("4ř");
    klavesa(Qt::Key_A, Qt::ControlModifier);
    klavesa(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(prvek<TSEdit>("R_EdZapsOsoby")->text(), "330");
    QGuiApplication::clipboard()->setText("400");
    klavesa(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(prvek<TSEdit>("R_EdZapsOsoby")->text(), "400");
    klavesa(Qt::Key_Return);
    EXPECT_EQ(form->model().Data.T3.ZapsOsoby, 400);
    EXPECT_TRUE(zpravy.isEmpty()) << qPrintable(zpravy.join('\n'));
}

TEST_F(VstupniForm, TextFieldsTakeWhatTheRecordFilesCanHold)
{
    ASSERT_TRUE(instaluj());
    otevri();
    napis("7:0Ω");
    EXPECT_EQ(prvek<QLabel>("R_LabOdmitnuti")->text(), "Znak „Ω“ do tohoto údaje zapsat nelze.");
    napis("0");
    EXPECT_EQ(prvek<QLabel>("R_LabOdmitnuti")->text(), "");
    EXPECT_EQ(prvek<TSEdit>("R_SEdZahajeno1")->text(), "7:00");
    klavesa(Qt::Key_PageUp);
    ASSERT_EQ(fokus(), "R_SEdClenuOVKC");
    pole("7");
    pole("3");
    ASSERT_EQ(fokus(), "R_SEdZapisovat");
    QGuiApplication::clipboard()->setText("Søren Kierkegaard");
    klavesa(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(prvek<TSEdit>("R_SEdZapisovat")->text(), "");
    QGuiApplication::clipboard()->setText("Řehoř Šťastný");
    klavesa(Qt::Key_V, Qt::ControlModifier);
    klavesa(Qt::Key_Return);
    // A grid cell: typed and pasted alike.
    ASSERT_EQ(fokus(), "R_JmenaKomise_SG");
    napis("Jan");
    QGuiApplication::clipboard()->setText(" Ωmega");
    klavesa(Qt::Key_V, Qt::ControlModifier);
    napis(" Nový€");
    klavesa(Qt::Key_Return);
    klavesa(Qt::Key_PageDown);
    EXPECT_TRUE(hlaseni::zobrazene().isEmpty()) << qPrintable(hlaseni::zobrazene().value(0).text);
    EXPECT_EQ(hlaso().Zapisovatel, "Řehoř Šťastný");
    VysledkoveSoubory v(o.adresare.AdresarDat);
    ASSERT_TRUE(v.NactiKomisi().ok());
    ASSERT_EQ(v.Komise.size(), 2);
    EXPECT_EQ(v.Komise.at(0).clen, "Jan Nový€");
}

TEST_F(VstupniForm, TheTwoDaysOfTheElectionAreShownWhole)
{
    o.stanice.DatumVoleb = QStringLiteral("23.09.2022 - 24.09.2022");
    ASSERT_TRUE(instaluj());
    otevri();
    auto *datum = prvek<TSEdit>("R_SEdDatumVoleb");
    EXPECT_EQ(datum->text(), o.stanice.DatumVoleb);
    EXPECT_LE(datum->fontMetrics().horizontalAdvance(datum->text()), datum->contentsRect().width() - 4);
}

TEST_F(VstupniForm, OpravitBringsTheFailedFieldBackWithoutAPageChange)
{
    ASSERT_TRUE(instaluj());
    otevri();
    klavesa(Qt::Key_PageDown);
    odpovedi({false});
    pole("330"); // warning 96 (400 registered voters), confirmed
    ASSERT_EQ(zpravy.size(), 1);
    ASSERT_EQ(fokus(), "R_EdVydObalky");
    // Typed at full speed: the envelopes field with Enter and at once the next page, before
    // anything the keys posted is processed.
    napis("0");
    QWidget *pole = QApplication::focusWidget();
    QTest::keyClick(pole, Qt::Key_Return);
    QTest::keyClick(pole, Qt::Key_PageDown);
    // While the message is shown, every further save would fail and be reported.
    THlaskaF::nastavDalsiOdpoved(true, [this] {
        const QString e = o.adresare.AdresarDat + NazevDatovehoSouboru('E', kOkrsek);
        QFile::remove(e);
        QDir().mkpath(e + "/x");
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return zpravy.size() == 2; }));
    dokonci();
    EXPECT_EQ(zpravy.size(), 2) << qPrintable(zpravy.join('\n'));
    EXPECT_TRUE(zpravy.at(1).startsWith("Chyba č. 7 | ")) << qPrintable(zpravy.at(1));
    // Back in the failed field on its page: no save, no page-entry focus, and the field of
    // warning 96 (the page-entry field) was not checked again.
    EXPECT_EQ(strana(), stranka::OddilII);
    EXPECT_EQ(fokus(), "R_EdVydObalky");
    EXPECT_TRUE(hlaseni::zobrazene().isEmpty()) << qPrintable(hlaseni::zobrazene().value(0).text);
}

TEST_F(VstupniForm, F2ChecksTheFocusedFieldFirstAndOpravitEndsTheSave)
{
    ASSERT_TRUE(instaluj());
    int ulozeni = 0;
    otevri();
    form->setKoncoveUlozeni([&](ModelVstupu &) {
        ++ulozeni;
        return true;
    });
    klavesa(Qt::Key_PageDown);
    pole("400");
    ASSERT_EQ(fokus(), "R_EdVydObalky");
    napis("0");
    odpovedi({true});
    klavesa(Qt::Key_F2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return zpravy.size() == 1; }));
    dokonci();
    EXPECT_TRUE(zpravy.at(0).startsWith("Chyba č. 7 | ")) << qPrintable(zpravy.at(0));
    EXPECT_EQ(ulozeni, 0);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(strana(), stranka::OddilII);
    EXPECT_EQ(fokus(), "R_EdVydObalky");

    // "Potvrdit" goes on with the save.
    odpovedi({false});
    klavesa(Qt::Key_F2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return zpravy.size() == 2; }));
    ASSERT_TRUE(QTest::qWaitFor([&] { return ulozeni == 1; }));
    dokonci();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(zpravy.size(), 2);
}

TEST_F(VstupniForm, CandidateMessageAfterTheLastCandidateReturnsToItsParty)
{
    ASSERT_TRUE(instaluj());
    otevri();
    oddilIIAHlasy();
    klavesa(Qt::Key_Return);
    pole("1");
    pole("1");
    // 95 votes for the party's last candidate: more than the 90 returned envelopes (24);
    // Enter has moved the selector on to party 2 before the message shows.
    odpovedi({true});
    pole("95");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !zpravy.isEmpty(); }));
    dokonci();
    EXPECT_TRUE(zpravy.at(0).startsWith("Chyba č. 24 | ")) << qPrintable(zpravy.at(0));
    EXPECT_EQ(prvek<QComboBox>("R_CBHL_1")->currentIndex(), 0);
    EXPECT_EQ(fokus(), "R_EdKand_3");
    EXPECT_EQ(prvek<TSEdit>("R_EdKand_3")->text(), "95");
    EXPECT_EQ(strana(), stranka::HL);
}

TEST_F(VstupniForm, F1AsksForTheHelpOfTheForm)
{
    ASSERT_TRUE(instaluj());
    otevri();
    QSignalSpy napoveda(form.get(), &TR_Vstupni_Form::napovedaPozadana);
    klavesa(Qt::Key_F1);
    ASSERT_EQ(napoveda.size(), 1);
    EXPECT_EQ(napoveda.at(0).at(0).toInt(), 40);
}
