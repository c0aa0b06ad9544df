/*
 * Tests the main window of the precinct program as SpusteniVelomiru starts it: the check of the
 * arguments, the single-instance lock, the labels and menu that show the precinct, the per-type
 * submenus, the close question, the date dialog shown after the first show, failures at the first
 * show, the about box and the help, and the removal of files left by killed saves. Each test
 * writes a precinct into a temporary program folder with InstalaceOkrsku, builds a
 * SpusteniVelomiru with spust, calls priprav, and then shows the window with ukaz. Messages are
 * not answered on screen: tests read them from hlaseni::zobrazene and set the answer to a question
 * in advance with nastavDalsiOdpoved.
 */
#include "platform/SingleInstance.h"
#include "platform/widgets/Hlaseni.h"
#include "print/preview/TpreviewF.h"
#include "shell/NapovedaOkno.h"
#include "shell/SpusteniVelomiru.h"
#include "shell/TZQ_menu.h"
#include "shell/TZ_Info_F.h"
#include "shell/TZ_OProgramu_F.h"
#include "support/InstalaceOkrsku.h"
#include "support/TestSupport.h"

#include "TestPaths.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Each test gets two fresh temporary folders, one for the program and one for the locks. Being
// members, they outlive TearDown, so dialogs are rejected before their files go.
class HlavniOkno : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The list is cleared first, so a message left over from an earlier test is never counted
        // here.
        hlaseni::vymazZobrazene();
        hlaseni::nastavTestovaciRezim(true);
    }
    void TearDown() override
    {
        // Close whatever a test left open without asking.
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (auto *d = qobject_cast<QDialog *>(w); d && d->isVisible())
                d->reject();
        }
        hlaseni::nastavTestovaciRezim(false);
        hlaseni::vymazZobrazene();
    }

    // Every call builds a new SpusteniVelomiru over the same program and lock folders. That is why
    // a second instance in one test sees the lock the first one holds. Nothing is read before
    // priprav is called.
    std::unique_ptr<SpusteniVelomiru> spust(const QStringList &args)
    {
        SpusteniVelomiru::Volby v;
        v.adresarProgramu = program.path();
        v.argumenty = args;
        v.adresarZamku = zamky.path();
        return std::make_unique<SpusteniVelomiru>(v);
    }

    // Shows the window and waits until its first show has read the station file (or
    // reported why it could not).
    static bool ukaz(TZQ_menu *w)
    {
        w->show();
        // Waits up to three seconds and also returns true once any message has been recorded, so a
        // failure at the first show still lets the test go on to check that message.
        return QTest::qWaitForWindowExposed(w) &&
               QTest::qWaitFor([&] { return w->nactenaStanice() || !hlaseni::zobrazene().isEmpty(); }, 3000);
    }

    // Returns "<missing>" when no label has that name, so the comparison fails with a readable
    // value instead of dereferencing null.
    QString label(TZQ_menu *w, const char *name)
    {
        auto *l = w->findChild<QLabel *>(QString::fromLatin1(name));
        return l ? l->text() : QStringLiteral("<missing>");
    }

    testsupport::TempDir program;
    testsupport::TempDir zamky;
};

} // namespace

TEST_F(HlavniOkno, StartsWithThePrecinctOfItsArgumentAndShowsItsIdentity)
{
    testsupport::InstalaceOkrsku inst;
    inst.zapis(program.path());
    auto s = spust({"00999"});
    // The single argument "00999" selects the precinct written by InstalaceOkrsku; the station
    // folder checked below is built from it as the program path followed by "Data/00999/".
    ASSERT_TRUE(s->priprav());
    TZQ_menu *w = s->hlavniOkno();
    ASSERT_TRUE(ukaz(w));
    EXPECT_TRUE(hlaseni::zobrazene().isEmpty());
    EXPECT_EQ(w->windowTitle(),
              QStringLiteral("Volby do zastupitelstev obcí - pořízení dat okrskovými volebními komisemi"));
    EXPECT_EQ(label(w, "Z_StatusObec_Lbl"), QStringLiteral("Obec: 999999 - Ukázkov"));
    EXPECT_EQ(label(w, "Z_StatusOkrsek_Lbl"), QStringLiteral("Okrsek: 999"));
    EXPECT_EQ(label(w, "Z_StatusOkres_lbl"), QStringLiteral("Okres: 9999 - Ukázkový okres"));
    EXPECT_EQ(label(w, "Z_Demo_Lbl"), QStringLiteral("DEMOVERZE"));
    EXPECT_EQ(w->adresare().AdresarStanice, program.path() + "Data/00999/");
    // A default installation has council type 1 only, so JeZastup2 is false and PomTypZastup is 1.
    EXPECT_TRUE(w->stav().JeZastup1);
    EXPECT_FALSE(w->stav().JeZastup2);
    EXPECT_EQ(w->cisChyb().Count(), 2);
    EXPECT_EQ(w->cisChyb().NajdiChybu(7).ZkrText, QStringLiteral("Vydaných obálek je více než voličů."));
    EXPECT_EQ(w->stav().PomTypZastup, 1);
    // The size equals both the minimum and the maximum, so the main window has a fixed size.
    EXPECT_EQ(w->size(), w->minimumSize());
    EXPECT_EQ(w->size(), w->maximumSize());

    // The menu as the commission sees it: captions, shortcuts, one item per action.
    struct Item
    {
        const char *name;
        const char *caption;
        QKeySequence key;
    };
    // An empty QKeySequence stands for an item with no shortcut.
    const Item items[] = {
        {"PorizeniDat_MI", "&Pořízení a oprava dat", QKeySequence(Qt::Key_F2)},
        {"KontrolniPorizeni_MI", "Kontro&lní pořízení hlasů", {}},
        {"Kontroly_MI", "&Kontroly", QKeySequence(Qt::Key_F3)},
        {"ExportTisk_MI", "&Export dat a tisk zápisu", QKeySequence(Qt::Key_F4)},
        {"ScitaciArch_sirkaA4_MI", "A4 na šířku", {}},
        {"ScitaciArch_vyskaA4_MI", "A4 na výšku", {}},
        {"ScitaciArch_vyskaA3_MI", "A3 na výšku", {}},
        {"ZrusitData_MI", "Zrušení pořízených dat", {}},
        {"VyberTiskarny_MI", "Výběr tiskárny", {}},
        {"Konec_MI", "K&onec", {}},
        {"Napoveda_MI", "&Nápověda", QKeySequence(Qt::Key_F1)},
        {"OProgramu_MI", "&O programu", {}},
        {"ZkusebniTisk_MI", "Zkušební tisk", {}},
    };
    for (const Item &i : items) {
        auto *a = w->findChild<QAction *>(QString::fromLatin1(i.name));
        ASSERT_NE(a, nullptr) << i.name;
        EXPECT_EQ(a->text(), QString::fromUtf8(i.caption)) << i.name;
        EXPECT_EQ(a->shortcut(), i.key) << i.name;
        // With a single council type no item has a submenu; the test with both types expects
        // submenus on the same items.
        EXPECT_EQ(a->menu(), nullptr) << i.name;
    }
    auto *okrsek = w->findChild<QAction *>(QStringLiteral("Okrsek_MI"));
    ASSERT_NE(okrsek, nullptr);
    // The caption of the top menu includes the trailing spaces exactly as listed.
    EXPECT_EQ(okrsek->text(), QStringLiteral("Okrsek     "));
    // Separators after export, counting sheets, cancel and printer choice.
    QStringList order;
    for (QAction *a : okrsek->menu()->actions())
        order << (a->isSeparator() ? QStringLiteral("-") : a->objectName());
    EXPECT_EQ(order, QStringList({"PorizeniDat_MI", "KontrolniPorizeni_MI", "Kontroly_MI", "ExportTisk_MI", "-",
                                  "ScitaciArch_MI", "-", "ZrusitData_MI", "-", "VyberTiskarny_MI", "-", "Konec_MI"}));
    // No per-type items are created when only one council type is installed.
    EXPECT_EQ(w->findChild<QAction *>(QStringLiteral("porT1MI")), nullptr);
}

TEST_F(HlavniOkno, BothCouncilTypesGetPerTypeItems)
{
    testsupport::InstalaceOkrsku inst;
    inst.typy = {1, 2};
    inst.zapis(program.path());
    auto s = spust({"00999"});
    ASSERT_TRUE(s->priprav());
    TZQ_menu *w = s->hlavniOkno();
    QList<int> typy;
    // The checks action is replaced with a recorder of the type number it gets, so the test sees
    // which type each item passes on.
    w->nastavAkci(TZQ_menu::Akce::Kontroly, [&](int typ) { typy << typ; });
    // Data entry comes from the entry layer, which the program joins; here a stand-in.
    w->nastavAkci(TZQ_menu::Akce::PorizeniDat, [](int) {});
    ASSERT_TRUE(ukaz(w));
    // With types 1 and 2 installed, PomTypZastup is 2 after the first show.
    EXPECT_EQ(w->stav().PomTypZastup, 2);

    const char *pairs[][3] = {
        {"PorizeniDat_MI", "porT1MI", "porT2MI"},
        {"Kontroly_MI", "kontrT1MI", "kontrT2MI"},
        {"ExportTisk_MI", "exptiskT1MI", "exptiskT2MI"},
        {"ZrusitData_MI", "zrusdataT1MI", "zrusdataT2MI"},
        {"ScitaciArch_vyskaA4_MI", "ScitaciArchV4T1MI", "ScitaciArchV4T2MI"},
        {"ScitaciArch_sirkaA4_MI", "ScitaciArchS4T1MI", "ScitaciArchS4T2MI"},
        {"ScitaciArch_vyskaA3_MI", "ScitaciArchV3T1MI", "ScitaciArchV3T2MI"},
        {"KontrolniPorizeni_MI", "kontrporT1MI", "kontrporT2MI"},
    };
    // Each parent has a submenu of exactly two items, in type order, whose data holds the type
    // number 1 or 2.
    for (const auto &p : pairs) {
        auto *parent = w->findChild<QAction *>(QString::fromLatin1(p[0]));
        ASSERT_NE(parent, nullptr);
        ASSERT_NE(parent->menu(), nullptr) << p[0];
        EXPECT_TRUE(parent->isEnabled());
        const QList<QAction *> children = parent->menu()->actions();
        ASSERT_EQ(children.size(), 2);
        EXPECT_EQ(children[0]->objectName(), QString::fromLatin1(p[1]));
        EXPECT_EQ(children[1]->objectName(), QString::fromLatin1(p[2]));
        EXPECT_EQ(children[0]->text(), QStringLiteral("Typ zastupitelstva=1"));
        EXPECT_EQ(children[1]->text(), QStringLiteral("Typ zastupitelstva=2"));
        EXPECT_EQ(children[0]->data().toInt(), 1);
        EXPECT_EQ(children[1]->data().toInt(), 2);
    }
    // Each per-type item works on its own type; the parent does nothing itself.
    w->findChild<QAction *>(QStringLiteral("kontrT1MI"))->trigger();
    EXPECT_EQ(w->stav().PomTypZastup, 1);
    // kontrT1MI records 1 and sets PomTypZastup to 1, and kontrT2MI records 2. The parent records
    // nothing, which leaves the list at exactly {1, 2}.
    w->findChild<QAction *>(QStringLiteral("kontrT2MI"))->trigger();
    w->findChild<QAction *>(QStringLiteral("Kontroly_MI"))->trigger();
    EXPECT_EQ(typy, QList<int>({1, 2}));
    // Data entry is offered per type as well.
    EXPECT_TRUE(w->findChild<QAction *>(QStringLiteral("porT1MI"))->isEnabled());
}

TEST_F(HlavniOkno, StartFailuresShowTheirMessageAndCreateNoWindow)
{
    testsupport::InstalaceOkrsku inst;
    inst.zapis(program.path());
    struct Case
    {
        QStringList args;
        const char *text;
    };
    // No argument and two arguments get the start-from-the-icon message. An unknown precinct and a
    // path-like argument both get the missing-configuration message, so "../Data/00999" never
    // reaches the installed precinct.
    const Case cases[] = {
        {{}, "Program je nutno pouštět ikonou na ploše nebo z nabídky Start!"},
        {{"00999", "00998"}, "Program je nutno pouštět ikonou na ploše nebo z nabídky Start!"},
        {{"00998"}, "Nenalezen konfigurační soubor!!!\n\nProgram bude ukončen - proveďte novou instalaci!!!"},
        {{"../Data/00999"}, "Nenalezen konfigurační soubor!!!\n\nProgram bude ukončen - proveďte novou instalaci!!!"},
    };
    for (const Case &c : cases) {
        // Cleared for each case, so each case must produce exactly one message of its own.
        hlaseni::vymazZobrazene();
        auto s = spust(c.args);
        EXPECT_FALSE(s->priprav()) << c.args.join(' ').toStdString();
        // A failed priprav creates no main window at all.
        EXPECT_EQ(s->hlavniOkno(), nullptr);
        ASSERT_EQ(hlaseni::zobrazene().size(), 1);
        EXPECT_EQ(hlaseni::zobrazene()[0].text, QString::fromUtf8(c.text));
        EXPECT_EQ(hlaseni::zobrazene()[0].titulek, QStringLiteral("Spuštění aplikace"));
        EXPECT_EQ(hlaseni::zobrazene()[0].ikona, hlaseni::Ikona::Varovani);
    }
}

TEST_F(HlavniOkno, ASecondInstanceIsRefusedBeforeAnythingIsRead)
{
    testsupport::InstalaceOkrsku inst;
    inst.zapis(program.path());
    auto first = spust({"00999"});
    ASSERT_TRUE(first->priprav());
    auto second = spust({"00999"});
    // While the first instance is alive and holds its lock in the shared lock folder, a second
    // priprav fails with only the already-running message.
    EXPECT_FALSE(second->priprav());
    ASSERT_EQ(hlaseni::zobrazene().size(), 1);
    EXPECT_EQ(hlaseni::zobrazene()[0].text, QStringLiteral("Aplikace již spuštěna !!!"));
    EXPECT_EQ(second->hlavniOkno(), nullptr);
    // Once the first instance is gone, the program starts again.
    first.reset();
    hlaseni::vymazZobrazene();
    auto third = spust({"00999"});
    EXPECT_TRUE(third->priprav());
}

TEST_F(HlavniOkno, CloseAsksAndNoKeepsTheProgramRunning)
{
    testsupport::InstalaceOkrsku inst;
    inst.zapis(program.path());
    auto s = spust({"00999"});
    ASSERT_TRUE(s->priprav());
    TZQ_menu *w = s->hlavniOkno();
    ASSERT_TRUE(ukaz(w));

    // The answer No is set before the item is triggered; the question is recorded, and the window
    // stays visible.
    hlaseni::nastavDalsiOdpoved(hlaseni::Odpoved::Ne);
    w->findChild<QAction *>(QStringLiteral("Konec_MI"))->trigger();
    EXPECT_TRUE(w->isVisible());
    ASSERT_EQ(hlaseni::zobrazene().size(), 1);
    EXPECT_EQ(hlaseni::zobrazene()[0].text, QStringLiteral("Opravdu ukončit program?"));
    EXPECT_EQ(hlaseni::zobrazene()[0].titulek, QStringLiteral("Ukončení programu"));
    EXPECT_TRUE(hlaseni::zobrazene()[0].otazka);

    // With Yes preset, closing the window goes ahead and the window is hidden.
    hlaseni::nastavDalsiOdpoved(hlaseni::Odpoved::Ano);
    w->close();
    EXPECT_FALSE(w->isVisible());
}

TEST_F(HlavniOkno, DateAndTimeDialogComesOnceAboutASecondAfterTheFirstShow)
{
    testsupport::InstalaceOkrsku inst;
    inst.zapis(program.path());
    auto s = spust({"00999"});
    ASSERT_TRUE(s->priprav());
    TZQ_menu *w = s->hlavniOkno();
    TZ_Info_F *info = w->infoDialog();
    // The clock starts two seconds before a full minute, so three seconds later the minute label
    // has to change from 13:59 to 14:00.
    QDateTime now(QDate(2026, 9, 23), QTime(13, 59, 58));
    info->setHodiny([&] { return now; });

    ASSERT_TRUE(ukaz(w));
    EXPECT_FALSE(info->isVisible());
    // The dialog is due a second after the first show. The test does not wait for the
    // second: it checks the timer and then lets it run out at once.
    auto *start = w->findChild<QTimer *>(QStringLiteral("Z_Timer"));
    ASSERT_NE(start, nullptr);
    EXPECT_TRUE(start->isActive());
    // Both the one-shot start timer and the dialog's refresh timer run at 1000 ms.
    EXPECT_EQ(start->interval(), 1000);
    auto *obnova = info->findChild<QTimer *>(QStringLiteral("Z_Obnova_Timer"));
    ASSERT_NE(obnova, nullptr);
    EXPECT_EQ(obnova->interval(), 1000);

    // The dialog runs modally; look at it from inside its own event loop.
    int krok = 0;
    // The dialog blocks in its own modal loop, so a zero-interval timer checks it from inside that
    // loop. Step 0 checks the first contents and moves the clock forward. Step 1 waits for the new
    // minute and closes the dialog with Return.
    QTimer pruzkum;
    pruzkum.setInterval(0);
    QObject::connect(&pruzkum, &QTimer::timeout, [&] {
        QLabel *cas = info->findChild<QLabel *>(QStringLiteral("Z_Cas_Lbl"));
        if (krok == 0 && info->isVisible()) {
            EXPECT_EQ(info->windowTitle(), QStringLiteral("Informace"));
            EXPECT_EQ(info->findChild<QLabel *>(QStringLiteral("Z_Datum_Lbl"))->text(), QStringLiteral("23.09.2026"));
            EXPECT_EQ(cas->text(), QStringLiteral("13:59"));
            EXPECT_TRUE(obnova->isActive());
            // 13:59:58 plus 3 seconds is 14:00:01. Restarting the refresh timer at zero shows the
            // new minute at once instead of after a second.
            now = now.addSecs(3); // the clock crosses a minute; the refresh is due now
            obnova->start(0);
            krok = 1;
        } else if (krok == 1 && cas->text() == QStringLiteral("14:00")) {
            QTest::keyClick(info, Qt::Key_Return); // OK is the default button
            krok = 2;
            pruzkum.stop();
        }
    });
    pruzkum.start();
    // Firing the start timer now shows the dialog without waiting the full second.
    start->start(0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return krok == 2 && !info->isVisible(); }, 5000)) << krok;
    // After the dialog closes, the start timer stays stopped, so the dialog comes only once per
    // run.
    EXPECT_FALSE(start->isActive()); // never again in this run
    EXPECT_FALSE(obnova->isActive());
}

TEST_F(HlavniOkno, UnreadableStationFileAtFirstShowIsReportedAndStopsTheRest)
{
    testsupport::InstalaceOkrsku inst;
    inst.typy = {1, 2};
    const QString dir = inst.zapis(program.path());
    auto s = spust({"00999"});
    ASSERT_TRUE(s->priprav());
    // The file goes away between the start decision and the first show.
    ASSERT_TRUE(testsupport::writeFile(dir + "STANICE.RCD", QByteArray(10, '\0')));
    TZQ_menu *w = s->hlavniOkno();
    ASSERT_TRUE(ukaz(w));
    ASSERT_EQ(hlaseni::zobrazene().size(), 1);
    // The failure is reported as an error naming the file; no per-type items are built, and the
    // date dialog's timer is never started.
    EXPECT_EQ(hlaseni::zobrazene()[0].ikona, hlaseni::Ikona::Chyba);
    EXPECT_TRUE(hlaseni::zobrazene()[0].text.contains(QStringLiteral("STANICE.RCD")));
    EXPECT_EQ(w->findChild<QAction *>(QStringLiteral("porT1MI")), nullptr);
    // The date and time dialog is not even due.
    EXPECT_FALSE(w->findChild<QTimer *>(QStringLiteral("Z_Timer"))->isActive());
}

TEST_F(HlavniOkno, MissingErrorCatalogueIsReportedAtFirstShow)
{
    testsupport::InstalaceOkrsku inst;
    inst.typy = {1, 2};
    // Installs without the error catalogue; the one message expected at the first show names
    // CISCHYB.RCD.
    inst.katalog = false;
    inst.zapis(program.path());
    auto s = spust({"00999"});
    ASSERT_TRUE(s->priprav());
    TZQ_menu *w = s->hlavniOkno();
    ASSERT_TRUE(ukaz(w));
    ASSERT_EQ(hlaseni::zobrazene().size(), 1);
    EXPECT_TRUE(hlaseni::zobrazene()[0].text.contains(QStringLiteral("CISCHYB.RCD")))
        << hlaseni::zobrazene()[0].text.toStdString();
    EXPECT_EQ(w->findChild<QAction *>(QStringLiteral("porT1MI")), nullptr);
}

TEST_F(HlavniOkno, AboutBoxAndHelp)
{
    testsupport::InstalaceOkrsku inst;
    inst.zapis(program.path());
    auto s = spust({"00999"});
    ASSERT_TRUE(s->priprav());
    TZQ_menu *w = s->hlavniOkno();
    ASSERT_TRUE(ukaz(w));

    // Triggering the item runs the about box modally and does not return until it closes. The
    // single shot looks at the box from inside its loop and closes it with Return.
    QTimer::singleShot(200, [&] {
        QDialog *about = w->oProgramuDialog();
        EXPECT_TRUE(about->isVisible());
        EXPECT_EQ(about->windowTitle(), QStringLiteral("O programu"));
        QStringList texts;
        for (QLabel *l : about->findChildren<QLabel *>())
            texts << l->text();
        EXPECT_TRUE(texts.contains(QStringLiteral("VOLBY do ZASTUPITELSTEV OBCÍ")));
        EXPECT_TRUE(texts.contains(QStringLiteral("verze 6.0")));
        QTest::keyClick(about, Qt::Key_Return);
    });
    w->findChild<QAction *>(QStringLiteral("OProgramu_MI"))->trigger();

    // Without the help file the user is told so; with it the help window shows it.
    w->findChild<QAction *>(QStringLiteral("Napoveda_MI"))->trigger();
    ASSERT_EQ(hlaseni::zobrazene().size(), 1);
    EXPECT_TRUE(hlaseni::zobrazene()[0].text.contains(QStringLiteral("napoveda/index.html")));
    ASSERT_TRUE(testsupport::writeFile(program.file("napoveda/index.html"), "<h1>Nápověda okrsku</h1>"));
    // F1 in the main window opens it too (the about box took the activation away).
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    QTest::keyClick(w, Qt::Key_F1);
    // F1 opens the help window once the file exists, and adds no further message to the one
    // recorded before.
    EXPECT_EQ(hlaseni::zobrazene().size(), 1);
    ASSERT_NE(w->napoveda(), nullptr);
    EXPECT_TRUE(w->napoveda()->isVisible());
}

// "Nápověda k chybě" (F1) in the preview of a check protocol: the help at that error,
// over the preview, which stays open.
TEST_F(HlavniOkno, ProtocolPreviewOpensTheHelpAtTheSelectedError)
{
    testsupport::InstalaceOkrsku inst;
    inst.zapis(program.path());
    ASSERT_TRUE(QDir().mkpath(program.file("napoveda")));
    ASSERT_TRUE(
        QFile::copy(QStringLiteral(VELO_RESOURCES_DIR "/napoveda/index.html"), program.file("napoveda/index.html")));
    auto s = spust({"00999"});
    ASSERT_TRUE(s->priprav());
    TZQ_menu *w = s->hlavniOkno();
    ASSERT_TRUE(ukaz(w));
    DokumentTisku d;
    // A document of one A4 portrait page carrying two errors, numbered 22 and 24.
    d.pridejStranu(Papir::A4, Orientace::NaVysku);
    d.chyby = {ChybaVDokumentu{22, QStringLiteral("22 - Součet hlasů stran"), {{0, 600, 650}}},
               ChybaVDokumentu{24, QStringLiteral("Strana 3: 24 - Kandidát"), {{0, 750, 800}}}};
    TpreviewF *nahled = w->nahled();
    bool videno = false;
    // Shown as every printout is: modal.
    QTimer::singleShot(0, nahled, [&] {
        // The offscreen platform leaves the main window active under a modal dialog
        // shown by a test; a window manager activates the dialog.
        QApplication::setActiveWindow(nahled);
        EXPECT_EQ(QApplication::activeWindow(), nahled);
        // The error chosen in the list, F1 pressed there.
        auto *seznam = nahled->findChild<QComboBox *>(QStringLiteral("Chyba_CB"));
        // Without the list the preview is rejected at once, so Ukaz returns instead of blocking
        // the test.
        if (!seznam) {
            ADD_FAILURE() << "no list of errors";
            nahled->reject();
            return;
        }
        seznam->setFocus();
        QTest::keyClick(seznam, Qt::Key_Down);
        // Down moves the selection from the first error to the second, index 1, which is error 24;
        // the help then opens at fragment "chyba-24".
        EXPECT_EQ(nahled->vybranaChyba(), 1);
        QTest::keyClick(seznam, Qt::Key_F1);
        auto *napoveda = nahled->findChild<NapovedaOkno *>();
        videno = napoveda && napoveda->isVisible();
        if (napoveda) {
            EXPECT_EQ(napoveda->prohlizec()->source().fragment(), "chyba-24");
            napoveda->close();
        }
        EXPECT_TRUE(nahled->isVisible());
        nahled->reject();
    });
    // The reject in the single shot is what ends Ukaz with Rejected.
    EXPECT_EQ(nahled->Ukaz(d), QDialog::Rejected);
    EXPECT_TRUE(videno);
    EXPECT_TRUE(hlaseni::zobrazene().isEmpty());
}

// What saves killed half-way left in the precinct folder goes when the program starts
// (once it holds its single-instance lock); a running process's file stays.
TEST_F(HlavniOkno, LeftoversOfKilledSavesGoAtTheStart)
{
    testsupport::InstalaceOkrsku inst;
    inst.zapis(program.path());
    const QString okrsek = program.path() + "Data/00999/";
    // The child exits at once and is reaped, so its process id names no running process. A file
    // carrying that id counts as a leftover, while one carrying this test's own id belongs to a
    // live process.
    const pid_t dite = ::fork();
    ASSERT_GE(dite, 0);
    if (dite == 0)
        ::_exit(0);
    ASSERT_EQ(::waitpid(dite, nullptr, 0), dite);
    // Both files follow the same name pattern and differ only in the process id before "-0.tmp".
    const QString zbytek = okrsek + QStringLiteral(".EO999999.00999.%1-0.tmp").arg(dite);
    const QString bezi = okrsek + QStringLiteral(".EO999999.00999.%1-0.tmp").arg(::getpid());
    ASSERT_TRUE(testsupport::writeFile(zbytek, "half"));
    ASSERT_TRUE(testsupport::writeFile(bezi, "running"));
    auto s = spust({"00999"});
    // priprav alone removes the leftover; the window is never shown in this test.
    ASSERT_TRUE(s->priprav());
    EXPECT_FALSE(QFileInfo::exists(zbytek));
    EXPECT_TRUE(QFileInfo::exists(bezi));
}
