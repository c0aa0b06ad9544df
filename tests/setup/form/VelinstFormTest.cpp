// The setup form driven from the keyboard, offscreen: precincts, a receiving point full
// and partial, the installation password, the uninstaller.

#include "data/RecordFile.h"
#include "data/TMonitorZaznam.h"
#include "data/VysledkoveSoubory.h"
#include "platform/widgets/Hlaseni.h"
#include "platform/widgets/TSEdit.h"
#include "setup/form/TVelinst_Form.h"

#include "TestPaths.h"
#include "support/MediumFixture.h"
#include "support/QtTisk.h"
#include "support/TestSupport.h"

#include <QAccessible>
#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using testsupport::readFile;
using testsupport::s;
using testsupport::TempDir;
using testsupport::writeFile;

namespace {

// Drives the setup form offscreen from the keyboard and checks the messages, files, shortcuts and
// PDF protocol it leaves. Each test gets a fresh temp folder holding a medium. spust builds a form
// with fixed folders, no printer, the protocol written to protokol.pdf and a fixed clock, presets
// the answers to the start questions, and checks the start messages. The helpers then wait for
// focus, type into the focused widget, press Enter, collect and clear the recorded messages, and
// read the PDF back with pdftotext. SetUp turns the message test mode on, and TearDown turns it
// off.
class VelinstForm : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The member initializers have already built the medium; an empty path means the fixture
        // failed.
        ASSERT_FALSE(medium.isEmpty()) << media.chyba().toStdString();
        hlaseni::nastavTestovaciRezim(true);
        hlaseni::vymazZobrazene();
    }
    // Runs even after a failed assertion, so a later test never starts in test mode.
    void TearDown() override { hlaseni::nastavTestovaciRezim(false); }

    // okrsek chooses the answer to the "Okrsek" question: true gives the precinct program, false
    // the receiving point. Assigning the result to an existing pointer destroys the previous form.
    std::unique_ptr<TVelinst_Form> spust(const QString &program, bool okrsek)
    {
        TVelinst_Form::Prostredi p;
        p.programSetupu = program;
        p.slozkaNabidky = dir.file("nabidka/");
        p.slozkaPlochy = dir.file("plocha/");
        // With no printer, the start always shows the printer warning, which the preset Ok
        // answers.
        p.jeTiskarna = [] { return false; };
        // No printer is installed here: the protocol takes the program's PDF road.
        p.souborPdf = [this] { return dir.file("protokol.pdf"); };
        // A fixed clock makes the protocol read "20220920 v 08:30".
        p.hodiny = [] { return QDateTime(QDate(2022, 9, 20), QTime(8, 30)); };
        auto f = std::make_unique<TVelinst_Form>(p);
        f->show();
        f->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(f.get()));
        // Before any panel shows, the form already holds the panels' place: the questions
        // at start stand over the whole form.
        const QSize panel = najdi<QWidget>(*f, "PDiskAdresar")->minimumSize();
        EXPECT_GE(f->width(), panel.width());
        EXPECT_GE(f->height(), panel.height());
        // A program path ending in Direrud2022 opens the removal panel; for it no answers are
        // preset and the start messages are not checked.
        if (!program.endsWith(QLatin1String("Direrud2022"))) {
            // Preset answers are used in order: Ok to the printer warning, then the answer to the
            // "Okrsek" question.
            hlaseni::nastavDalsiOdpoved(hlaseni::Odpoved::Ok); // no printer
            hlaseni::nastavDalsiOdpoved(okrsek ? hlaseni::Odpoved::Ano : hlaseni::Odpoved::Ne);
        }
        f->Inicializace();
        if (!program.endsWith(QLatin1String("Direrud2022"))) {
            // No printer: said once; then both settings lie on the medium, so the program
            // asks which installation is meant.
            const QList<hlaseni::Zaznam> z = hlaseni::zobrazene();
            EXPECT_EQ(z.size(), 2);
            // Checking z.size() == 2 first keeps at() from reading past the end when the count is
            // wrong.
            EXPECT_TRUE(z.size() == 2 &&
                        z.at(0).text == s("Pro použití okrskového programu je potřeba mít instalovánu tiskárnu!!!"));
            EXPECT_TRUE(z.size() == 2 && z.at(1).otazka && z.at(1).text == s("Okrsek"));
            hlaseni::vymazZobrazene();
        }
        return f;
    }

    template <typename T = QWidget> T *najdi(TVelinst_Form &f, const char *jmeno)
    {
        T *w = f.findChild<T *>(QString::fromLatin1(jmeno));
        // EXPECT rather than ASSERT: a missing widget is reported under its name, but the possibly
        // null pointer still goes back to the caller.
        EXPECT_NE(w, nullptr) << jmeno;
        return w;
    }

    void pis(QWidget *w, const QString &text)
    {
        for (const QChar c : text)
            QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }

    void enter(QWidget *w)
    {
        QTest::keyClick(w, Qt::Key_Return);
        // Unlike the print test, the event loop is run twice before the caller checks.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }

    // The user's step in the field or button the form has moved to: type `text` there
    // (if any) and press Enter.
    void potvrd(QWidget *w, const QString &text = QString())
    {
        // An ASSERT in a void helper returns only from this helper; the calling test carries on.
        ASSERT_NE(w, nullptr);
        // The test waits for the form to move focus here instead of moving it itself; if focus
        // never arrives, the test fails after QTRY's timeout.
        QTRY_VERIFY(w->hasFocus());
        if (!text.isEmpty())
            pis(w, text);
        enter(w);
    }
    // Looks the widget up by object name first.
    void potvrd(TVelinst_Form &f, const char *jmeno, const QString &text = QString())
    {
        potvrd(najdi<QWidget>(f, jmeno), text);
    }

    // Returns the texts in the order shown and clears the record, so each call sees only the
    // messages since the previous call.
    QStringList zpravy()
    {
        QStringList out;
        for (const hlaseni::Zaznam &z : hlaseni::zobrazene())
            out << z.text;
        hlaseni::vymazZobrazene();
        return out;
    }

    // From the disk panel to the precinct panel.
    void pokracuj(TVelinst_Form &f)
    {
        // The disk panel must be showing the default folder disk/Volby under the temp folder, with
        // Continue already focused.
        auto *disk = najdi<QWidget>(f, "PDiskAdresar");
        ASSERT_TRUE(disk->isVisible());
        EXPECT_EQ(najdi<TSEdit>(f, "EAdresar")->text(), dir.file("disk/Volby"));
        auto *b = najdi<QPushButton>(f, "BPokracovat");
        EXPECT_TRUE(b->hasFocus());
        enter(b);
    }

    QString pdfText()
    {
        QProcess p;
        p.start(s("pdftotext"), {s("-layout"), dir.file("protokol.pdf"), s("-")});
        p.waitForFinished();
        // Only the words: the PDF's text extraction does not keep runs of blanks.
        return QString::fromUtf8(p.readAllStandardOutput()).simplified();
    }

    // Declaration order is initialization order: dir is built before media uses its path, and
    // media before medium reads from it.
    TempDir dir;
    testsupport::MediumSDiskem media{dir.path()};
    QString medium = media.medium();
};

TEST_F(VelinstForm, TwoPrecinctsOfAMunicipalityFromTheKeyboard)
{
    auto f = spust(medium + "Velinst", true);
    EXPECT_EQ(najdi<QLabel>(*f, "Panel1")->text(), s("Instalace programu pro okrskové volební komise - demoverze"));
    pokracuj(*f);
    EXPECT_TRUE(najdi<QWidget>(*f, "MDemoverze")->isVisible());
    auto *obec = najdi<TSEdit>(*f, "ECisloObce");
    auto *okrsek = najdi<TSEdit>(*f, "ECisloOkrsku");
    ASSERT_TRUE(najdi<QWidget>(*f, "POkrsek")->isVisible());
    EXPECT_TRUE(obec->hasFocus());

    // A rejected municipality number shows one message, empties the field and returns focus to it.
    pis(obec, s("123456"));
    enter(obec);
    EXPECT_EQ(zpravy(), QStringList{s("Chybně zadané číslo obce")});
    EXPECT_TRUE(obec->text().isEmpty());
    QTRY_VERIFY(obec->hasFocus());

    pis(obec, s("999999"));
    enter(obec);
    EXPECT_EQ(najdi<QLabel>(*f, "LNazevObce")->text(), s("Věžná Lhota"));
    // A screen reader hears what the labels show.
    for (const char *jmeno : {"LNazevObce", "Panel1"}) {
        QLabel *l = najdi<QLabel>(*f, jmeno);
        EXPECT_EQ(QAccessible::queryAccessibleInterface(l)->text(QAccessible::Name), l->text()) << jmeno;
    }
    // "5" lies in no precinct range and is rejected. "999" is accepted and shown padded as 00999.
    potvrd(okrsek, s("5"));
    EXPECT_EQ(zpravy(), QStringList{s("Chybně zadané číslo okrsku")});
    potvrd(okrsek, s("999"));
    auto *instalovat = najdi<QPushButton>(*f, "BInstalovaOkrsek");
    QTRY_VERIFY(instalovat->isVisible() && instalovat->hasFocus());
    EXPECT_EQ(okrsek->text(), s("00999"));
    enter(instalovat);
    EXPECT_EQ(zpravy(), QStringList{s("Konec instalace")});
    EXPECT_TRUE(f->ukonceno());
    EXPECT_FALSE(najdi<QWidget>(*f, "Prubeh")->isVisible());

    const QString program = dir.file("disk/Volby/Velomir/");
    EXPECT_EQ(readFile(program + "Data/00999/HLASO.RCD"), QByteArray(1194, 0));
    EXPECT_EQ(readFile(program + "setup.log"), QByteArray("vw=99\nKonec instalace\n"));
    // A menu shortcut is created for the precinct, named with its padded number.
    EXPECT_TRUE(QFileInfo(dir.file("nabidka/Zorud2022/Zaro-Rideziri 00999.desktop")).isFile());
    const QString protokol = pdfText();
    EXPECT_TRUE(protokol.contains(s("Protokol o instalaci programu"))) << protokol.toStdString();
    EXPECT_TRUE(protokol.contains(s("Okrsek : 00999"))) << protokol.toStdString();
    EXPECT_TRUE(protokol.contains(s("Instalováno dne : 20220920 v 08:30"))) << protokol.toStdString();

    // The second precinct: the installation is known, the municipality pre-filled.
    f = spust(medium + "Velinst", true);
    ASSERT_TRUE(najdi<QWidget>(*f, "POkrsek")->isVisible());
    obec = najdi<TSEdit>(*f, "ECisloObce");
    okrsek = najdi<TSEdit>(*f, "ECisloOkrsku");
    EXPECT_EQ(obec->text(), s("999999"));
    EXPECT_EQ(najdi<QLabel>(*f, "LNazevObce")->text(), s("Věžná Lhota"));
    potvrd(okrsek, s("2"));
    potvrd(*f, "BInstalovaOkrsek");
    EXPECT_EQ(zpravy(), QStringList{s("Konec instalace")});
    // The second installation keeps the first precinct's data.
    EXPECT_TRUE(QFileInfo(program + "Data/00002/STANICE.RCD").isFile());
    EXPECT_TRUE(QFileInfo(program + "Data/00999/STANICE.RCD").isFile());
}

TEST_F(VelinstForm, TheDemonstrationOverRealPrecinctsEnds)
{
    // An installation folder whose coco.txt names a real municipality makes the demo installation
    // stop after the disk panel.
    ASSERT_TRUE(QDir().mkpath(dir.file("disk/Volby/Velomir")));
    ASSERT_TRUE(writeFile(dir.file("disk/Volby/Velomir/coco.txt"), "OBEC=500011\nNAZEVOBCE=Skutečná\n"));
    auto f = spust(medium + "Velinst", true);
    pokracuj(*f);
    EXPECT_EQ(zpravy(), QStringList{s("Před instalací demoverze je třeba odebrat aktuálně nainstalované okrsky")});
    EXPECT_TRUE(f->ukonceno());
}

TEST_F(VelinstForm, AMissingArchiveEnds)
{
    // With the archive gone, the run stops after the disk panel with one message.
    QFile::remove(medium + "ZQarchvo.compress");
    auto f = spust(medium + "Velinst", true);
    pokracuj(*f);
    EXPECT_EQ(zpravy(), QStringList{s("Chybí archiv")});
    EXPECT_TRUE(f->ukonceno());
}

TEST_F(VelinstForm, TheReceivingPointPasswordFullAndPartial)
{
    // false chooses the receiving point, which asks for the installation password before anything
    // else.
    auto f = spust(medium + "Velinst", false);
    EXPECT_EQ(najdi<QLabel>(*f, "Panel1")->text(), s("Instalace programu pro pořízení okrskových výsledků"));
    auto *heslo = najdi<TSEdit>(*f, "EInstalacniHeslo");
    ASSERT_TRUE(heslo->hasFocus());
    pis(heslo, s("spatne"));
    enter(heslo);
    EXPECT_EQ(zpravy(), QStringList{s("Chybné instalační heslo")});
    EXPECT_TRUE(heslo->text().isEmpty());
    QTRY_VERIFY(heslo->hasFocus());
    // A wrong password does not open the disk panel.
    EXPECT_FALSE(najdi<QWidget>(*f, "PDiskAdresar")->isVisible());
    pis(heslo, s("tajneheslo"));
    // Typed in lower case, the field's text still equals HesloMedia; the second run types it in
    // capitals.
    EXPECT_EQ(heslo->text(), testsupport::HesloMedia);
    enter(heslo);
    pokracuj(*f);

    auto *stanice = najdi<TSEdit>(*f, "EStanice");
    // "7" is padded to "07", and the point number comes pre-filled as 999.
    potvrd(stanice, s("7"));
    EXPECT_EQ(stanice->text(), s("07"));
    EXPECT_EQ(najdi<TSEdit>(*f, "ECisloPM")->text(), s("999"));
    auto *spravce = najdi<TSEdit>(*f, "EHesloSpravce");
    auto *opakovani = najdi<TSEdit>(*f, "EOpakovaniHesla");
    auto *instaluje = najdi<TSEdit>(*f, "EInstaluje");
    // "kratke" has 6 characters, below the 7 to 15 rule; "spravce1" has 8 and passes.
    potvrd(spravce, s("kratke"));
    EXPECT_EQ(zpravy(), QStringList{s("Heslo pro uživatele SPRAVCE musí mít 7 až 15 znaků.")});
    EXPECT_TRUE(spravce->text().isEmpty());
    potvrd(spravce, s("spravce1"));
    // A repeat that does not match clears the first password field, so both are typed again.
    potvrd(opakovani, s("spravce2"));
    EXPECT_EQ(zpravy(), QStringList{s("Opakované heslo se neshoduje s heslem pro uživatele SPRAVCE.")});
    EXPECT_TRUE(spravce->text().isEmpty());
    potvrd(spravce, s("spravce1"));
    potvrd(opakovani, s("spravce1"));
    potvrd(instaluje, s("Novák"));
    potvrd(*f, "BInstalovatPM");
    EXPECT_EQ(zpravy(), QStringList{s("Konec instalace")});
    const QString pm = dir.file("disk/Volby/Velosber/");
    // MONITOR.RCD is read as fixed-size records of TMonitorZaznam::Velikost bytes; a full
    // installation leaves two.
    Result<QList<RecordBuffer>> mon = RecordFile::readAll(pm + "MONITOR.RCD", TMonitorZaznam::Velikost);
    ASSERT_TRUE(mon.ok());
    EXPECT_EQ(mon->size(), 2);
    EXPECT_TRUE(pdfText().contains(s("Typ instalace : Úplná")));

    // Partial: the point is known from pm.txt; Enter on the ticked box goes to the installer.
    f = spust(medium + "Velinst", false);
    heslo = najdi<TSEdit>(*f, "EInstalacniHeslo");
    pis(heslo, s("TAJNEHESLO"));
    enter(heslo);
    auto *castecna = najdi<QCheckBox>(*f, "CheckBox1");
    QTRY_VERIFY(castecna->isVisible() && castecna->isChecked() && castecna->hasFocus());
    EXPECT_EQ(najdi<TSEdit>(*f, "EStanice")->text(), s("07"));
    enter(castecna);
    potvrd(*f, "EInstaluje", s("Dvořák"));
    potvrd(*f, "BInstalovatPM");
    EXPECT_EQ(zpravy(), QStringList{s("Konec instalace")});
    mon = RecordFile::readAll(pm + "MONITOR.RCD", TMonitorZaznam::Velikost);
    // The partial run appends one record, and the new installer's name is in the third.
    ASSERT_EQ(mon->size(), 3);
    EXPECT_EQ(TMonitorZaznam::fromBytes(mon->at(2).bytes()).UzivJmeno, s("Dvořák"));
    EXPECT_TRUE(pdfText().contains(s("Typ instalace : Částečná")));
}

TEST_F(VelinstForm, RemovalOfOnePrecinctThenOfEverything)
{
    QString chyba;
    // Two precincts installed with the command-line road into the same folders.
    for (const char *okrsek : {"1", "999"}) {
        auto f = spust(medium + "Velinst", true);
        if (najdi<QWidget>(*f, "PDiskAdresar")->isVisible())
            pokracuj(*f);
        auto *obec = najdi<TSEdit>(*f, "ECisloObce");
        auto *cislo = najdi<TSEdit>(*f, "ECisloOkrsku");
        if (obec->text().isEmpty()) {
            potvrd(obec, s("999999"));
        }
        potvrd(cislo, s(okrsek));
        potvrd(*f, "BInstalovaOkrsek");
        ASSERT_EQ(zpravy(), QStringList{s("Konec instalace")});
    }
    const QString instalace = dir.file("disk/Volby/");
    auto f = spust(instalace + "Direrud2022", false);
    EXPECT_EQ(f->windowTitle(), s("Volby"));
    EXPECT_EQ(najdi<QLabel>(*f, "Panel1")->text(), s("Odebrání programu"));
    auto *seznam = najdi<QListWidget>(*f, "CheckListBox1");
    // Both precincts are listed in ascending number, 00001 first.
    ASSERT_EQ(seznam->count(), 2);
    EXPECT_TRUE(seznam->hasFocus());
    EXPECT_EQ(seznam->item(0)->text(), s("Zaro-Rideziri 00001"));
    // Space ticks the focused first item. Removing one precinct shows no message, keeps the form
    // open and deletes only that precinct's data.
    QTest::keyClick(seznam, Qt::Key_Space);
    EXPECT_EQ(seznam->item(0)->checkState(), Qt::Checked);
    auto *odebrat = najdi<QPushButton>(*f, "BOdebrat");
    odebrat->setFocus();
    enter(odebrat);
    EXPECT_TRUE(zpravy().isEmpty());
    ASSERT_EQ(seznam->count(), 1);
    EXPECT_FALSE(QFileInfo::exists(instalace + "Velomir/Data/00001"));
    EXPECT_TRUE(QFileInfo(instalace + "Velomir/Data/00999/STANICE.RCD").isFile());

    // Ticking CheckBox2 ticks every remaining item; removing them all deletes disk/Volby and the
    // menu folder and ends the form.
    auto *vse = najdi<QCheckBox>(*f, "CheckBox2");
    vse->setFocus();
    QTest::keyClick(vse, Qt::Key_Space);
    EXPECT_EQ(seznam->item(0)->checkState(), Qt::Checked);
    odebrat->setFocus();
    enter(odebrat);
    EXPECT_EQ(zpravy(), QStringList{s("Byla provedena úplná odinstalce")});
    EXPECT_TRUE(f->ukonceno());
    EXPECT_FALSE(QFileInfo::exists(instalace));
    EXPECT_FALSE(QFileInfo::exists(dir.file("nabidka/Zorud2022")));
}

// Typing another municipality after the precinct was accepted takes "Instalovat" away;
// passing through "Stanice" keeps "Částečná instalace" ticked.
TEST_F(VelinstForm, AChangedFieldForgetsWhatWasAcceptedAndPassingThroughAFieldChangesNoOther)
{
    auto f = spust(medium + "Velinst", true);
    pokracuj(*f);
    auto *obec = najdi<TSEdit>(*f, "ECisloObce");
    auto *okrsek = najdi<TSEdit>(*f, "ECisloOkrsku");
    auto *instalovat = najdi<QPushButton>(*f, "BInstalovaOkrsek");
    potvrd(obec, s("999999"));
    potvrd(okrsek, s("999"));
    QTRY_VERIFY(instalovat->isVisible() && instalovat->hasFocus());
    obec->setFocus();
    QTRY_VERIFY(obec->hasFocus());
    // Any edit of the municipality hides Install and clears the municipality name at once.
    QTest::keyClick(obec, Qt::Key_Backspace);
    EXPECT_FALSE(instalovat->isVisible());
    EXPECT_TRUE(najdi<QLabel>(*f, "LNazevObce")->text().isEmpty());
    pis(obec, s("1"));
    enter(obec);
    EXPECT_EQ(zpravy(), QStringList{s("Chybně zadané číslo obce")});
    // The edited number is rejected, Install stays hidden and the precinct was never installed.
    EXPECT_FALSE(instalovat->isVisible());
    EXPECT_FALSE(QFileInfo::exists(dir.file("disk/Volby/Velomir/Data/00999")));

    // A receiving point installed once, then again: partial, and the station passed.
    f = spust(medium + "Velinst", false);
    auto *heslo = najdi<TSEdit>(*f, "EInstalacniHeslo");
    pis(heslo, testsupport::HesloMedia);
    enter(heslo);
    pokracuj(*f);
    potvrd(*f, "EStanice", s("7"));
    for (const char *pole : {"EHesloSpravce", "EOpakovaniHesla"}) {
        auto *e = najdi<TSEdit>(*f, pole);
        potvrd(e, s("spravce1"));
    }
    potvrd(*f, "EInstaluje", s("Novák"));
    potvrd(*f, "BInstalovatPM");
    ASSERT_EQ(zpravy(), QStringList{s("Konec instalace")});

    f = spust(medium + "Velinst", false);
    heslo = najdi<TSEdit>(*f, "EInstalacniHeslo");
    pis(heslo, testsupport::HesloMedia);
    enter(heslo);
    auto *castecna = najdi<QCheckBox>(*f, "CheckBox1");
    // On a second run the point is known: the partial box comes ticked and focused.
    QTRY_VERIFY(castecna->isVisible() && castecna->isChecked() && castecna->hasFocus());
    auto *stanice = najdi<TSEdit>(*f, "EStanice");
    stanice->setFocus();
    QTRY_VERIFY(stanice->hasFocus());
    // Enter on the station field gives no message and leaves the box ticked.
    enter(stanice);
    EXPECT_TRUE(zpravy().isEmpty());
    EXPECT_TRUE(castecna->isChecked());
    castecna->setFocus();
    QTRY_VERIFY(castecna->hasFocus());
    enter(castecna);
    potvrd(*f, "EInstaluje", s("Dvořák"));
    potvrd(*f, "BInstalovatPM");
    EXPECT_EQ(zpravy(), QStringList{s("Konec instalace")});
    EXPECT_TRUE(pdfText().contains(s("Typ instalace : Částečná")));
    Result<QList<RecordBuffer>> mon =
        RecordFile::readAll(dir.file("disk/Volby/Velosber/MONITOR.RCD"), TMonitorZaznam::Velikost);
    ASSERT_TRUE(mon.ok());
    EXPECT_EQ(mon->size(), 3) << "partial: one record appended, nothing deleted";
}

// The same input gives the same messages in the form and in zqtool instalace.
TEST_F(VelinstForm, TheFormAndZqtoolGiveTheSameMessages)
{
    // One case: a name for SCOPED_TRACE, pm choosing the receiving point road, the fields to type
    // in order, and the zqtool arguments for the same input.
    struct Pripad
    {
        const char *nazev;
        bool pm;
        QList<QPair<const char *, QString>> pole; // field and typed text, in order
        QStringList argumenty;                    // the same for zqtool
    };
    const QList<Pripad> pripady{
        {"unknown municipality", false, {{"ECisloObce", s("123456")}}, {s("--okrsek"), s("123456"), s("1")}},
        {"precinct in no range",
         false,
         {{"ECisloObce", s("999999")}, {"ECisloOkrsku", s("5")}},
         {s("--okrsek"), s("999999"), s("5")}},
        {"precinct installed",
         false,
         {{"ECisloObce", s("999999")}, {"ECisloOkrsku", s("999")}, {"BInstalovaOkrsek", QString()}},
         {s("--okrsek"), s("999999"), s("999")}},
        {"wrong installation password",
         true,
         {{"EInstalacniHeslo", s("spatne")}},
         {s("--heslo"), s("spatne"), s("--pm"), s("7"), s("--heslo-spravce"), s("spravce1"), s("--instaluje"),
          s("Novák")}},
        {"short administrator password",
         true,
         {{"EInstalacniHeslo", testsupport::HesloMedia},
          {"BPokracovat", QString()},
          {"EStanice", s("7")},
          {"EHesloSpravce", s("kratke")}},
         {s("--heslo"), testsupport::HesloMedia, s("--pm"), s("7"), s("--heslo-spravce"), s("kratke"), s("--instaluje"),
          s("Novák")}},
        {"short installer name",
         true,
         {{"EInstalacniHeslo", testsupport::HesloMedia},
          {"BPokracovat", QString()},
          {"EStanice", s("7")},
          {"EHesloSpravce", s("spravce1")},
          {"EOpakovaniHesla", s("spravce1")},
          {"EInstaluje", s("No")}},
         {s("--heslo"), testsupport::HesloMedia, s("--pm"), s("7"), s("--heslo-spravce"), s("spravce1"),
          s("--instaluje"), s("No")}},
    };
    for (const Pripad &p : pripady) {
        SCOPED_TRACE(p.nazev);
        // Both install and menu folders are wiped before the form runs and again before zqtool, so
        // each side starts from the same empty disk.
        QDir(dir.file("disk/Volby")).removeRecursively();
        QDir(dir.file("nabidka")).removeRecursively();
        auto f = spust(medium + "Velinst", !p.pm);
        QStringList formular;
        for (const auto &[jmeno, text] : p.pole) {
            // Once the form has ended, there is nothing left to type into.
            if (f->ukonceno())
                break;
            // The disk panel comes between the password and the station, so the run passes through
            // it unless the next step is Continue itself.
            if (najdi<QWidget>(*f, "PDiskAdresar")->isVisible() && QByteArray(jmeno) != "BPokracovat")
                pokracuj(*f);
            QWidget *w = najdi<QWidget>(*f, jmeno);
            ASSERT_NE(w, nullptr);
            // potvrd waits for focus, so focus is put on the case's field first.
            w->setFocus();
            potvrd(w, text);
            formular << zpravy();
            // Only the messages of the first step that shows any are compared.
            if (!formular.isEmpty())
                break;
        }
        if (najdi<QWidget>(*f, "PDiskAdresar")->isVisible())
            pokracuj(*f);
        QDir(dir.file("disk/Volby")).removeRecursively();
        QDir(dir.file("nabidka")).removeRecursively();
        QProcess z;
        QStringList args{s("instalace"),      s("--medium"),           medium,
                         s("--adresar"),      dir.file("disk/Volby"),  s("--nabidka"),
                         dir.file("nabidka"), s("--plocha"),           dir.file("plocha"),
                         s("--protokol"),     dir.file("protokol.pdf")};
        // zqtool gets the same medium and folders, then the case's own arguments, with a
        // two-minute limit.
        z.start(s(VELO_BIN_DIR "/zqtool"), args + p.argumenty);
        ASSERT_TRUE(z.waitForFinished(120000));
        QStringList zqtool;
        const QString vystup =
            QString::fromUtf8(z.readAllStandardError()) + QString::fromUtf8(z.readAllStandardOutput());
        // stderr comes first, then stdout. Lines starting "Nainstalován" are dropped, and the rest
        // is compared line by line with the form's messages.
        for (const QString &r : vystup.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            if (!r.startsWith(s("Nainstalován")))
                zqtool << r;
        EXPECT_EQ(formular, zqtool);
        // A non-empty list keeps a case from passing when neither side showed anything.
        EXPECT_FALSE(formular.isEmpty());
    }
}

} // namespace
