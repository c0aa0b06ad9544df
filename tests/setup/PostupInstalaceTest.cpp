// The setup's workflow without a window: whole roads from the start to the end with the
// user's answers prepared, the messages on the way and the files left on disk.

#include "setup/PostupInstalace.h"

#include "data/RecordFile.h"
#include "data/TMonitorZaznam.h"
#include "data/TStanice.h"
#include "data/VysledkoveSoubory.h"
#include "export/Unlib.h"
#include "platform/ZipError.h"
#include "setup/VyrobaMedia.h"

#include "support/MediumFixture.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <gtest/gtest.h>
#include <zip.h>

using testsupport::readFile;
using testsupport::s;
using testsupport::TempDir;
using testsupport::writeFile;

namespace {

// Answers the decision points and records them in the order they came.
struct Odpovedi : UzivatelInstalace
{
    bool okrsek = true; // "Okrsek"
    QString adresar;    // "Změnit adresář"
    Status tisk;        // the printer's outcome
    QStringList kroky;
    // The lines of each printed protocol, one list per print.
    QList<QStringList> protokoly;

    // Each question is logged as "otazka <text>" and answered with okrsek; true answers yes.
    bool otazka(const Hlaska &h) override
    {
        kroky << s("otazka ") + h.text;
        return okrsek;
    }
    void oznameni(const Hlaska &h) override { kroky << s("oznameni ") + h.text; }
    // Logs the request and returns adresar, which is empty unless a test sets it.
    QString vyberAdresare(const QString &) override
    {
        kroky << s("adresar");
        return adresar;
    }
    // Keeps the protocol lines and reports tisk, so a test can make printing fail.
    Status tiskniProtokol(const QStringList &radky, const QString &) override
    {
        kroky << s("protokol");
        protokoly << radky;
        return tisk;
    }
};

// One action of a road and the messages it gives.
struct Akce
{
    enum Druh {
        Heslo,
        Pokracovat,
        Obec,
        Okrsek,
        ZmenaObce,
        Stanice,
        Castecna,
        Spravce,
        Opakovani,
        Instaluje,
        Instaluj
    } druh;
    // The defaults let a step be written as just {kind}: no text, no messages expected and the
    // outcome Hotovo.
    QString text = {};
    QStringList hlaseni = {};
    Prubeh prubeh = Prubeh::Hotovo;
};

class PostupInstalaceTest : public ::testing::Test
{
protected:
    // Every test needs the prepared medium. If it could not be made, the fixture stops here and
    // shows why.
    void SetUp() override { ASSERT_FALSE(medium.isEmpty()) << media.chyba().toStdString(); }

    // Points the workflow at the prepared medium and at temporary menu and desktop folders. The
    // clock is fixed, so anything the setup stamps with the time does not depend on when the test
    // runs.
    ProstrediInstalace prostredi() const
    {
        ProstrediInstalace p;
        p.programSetupu = medium + s("Velinst");
        p.slozkaNabidky = dir.file("nabidka/");
        p.slozkaPlochy = dir.file("plocha/");
        p.hodiny = [] { return QDateTime(QDate(2022, 9, 20), QTime(8, 30)); };
        return p;
    }

    // Dispatches one action to its workflow step. Pokracovat with no text confirms the directory
    // the workflow currently proposes. Castecna treats "enter" as the Enter key and any other text
    // as some other key.
    VysledekKroku proved(PostupInstalace &p, const Akce &a)
    {
        switch (a.druh) {
        case Akce::Heslo:
            return p.HesloZadano(a.text);
        case Akce::Pokracovat:
            return p.Pokracovat(a.text.isEmpty() ? p.adresar() : a.text);
        case Akce::Obec:
            return p.ObecZadana(a.text);
        case Akce::Okrsek:
            return p.OkrsekZadan(a.text);
        // A field change gives no step result, so an empty default result is returned for the
        // comparison.
        case Akce::ZmenaObce:
            p.ZmenaPole(PoleInstalace::CisloObce);
            return {};
        case Akce::Stanice:
            return p.StaniceZadana(a.text);
        case Akce::Castecna:
            return p.CastecnaKlavesa(a.text == s("enter"));
        case Akce::Spravce:
            return p.HesloSpravceZadano(a.text);
        case Akce::Opakovani:
            return p.OpakovaniZadano(a.text);
        case Akce::Instaluje:
            return p.InstalujeZadano(a.text);
        case Akce::Instaluj:
            return p.Instaluj(u);
        }
        return {};
    }

    // Runs a road from the start; every step's messages and outcome as expected.
    void cesta(const QList<Akce> &akce, const QStringList &zacatek = {}, PostupInstalace **vysledek = nullptr)
    {
        // Each road gets a new workflow that replaces the previous one, so no road continues
        // another's state. Start's messages are compared with zacatek.
        postup = std::make_unique<PostupInstalace>(prostredi());
        const VysledekKroku start = postup->Start(u);
        EXPECT_EQ(start.texty(), zacatek);
        int i = 0;
        for (const Akce &a : akce) {
            const VysledekKroku k = proved(*postup, a);
            // Both the messages and the outcome are checked for each step, with the step index
            // shown on failure.
            EXPECT_EQ(k.texty(), a.hlaseni) << "step " << i;
            EXPECT_EQ(int(k.prubeh), int(a.prubeh)) << "step " << i;
            ++i;
        }
        // The pointer stays owned by postup.
        if (vysledek)
            *vysledek = postup.get();
    }

    QString instalace() const { return dir.file("disk/Volby/"); }
    // The work directories that are still there (each installation makes its own).
    QStringList pracovniAdresare() const
    {
        // Lists folders in the installation folder whose names start with temp, hidden ones
        // included.
        return QDir(instalace()).entryList({QStringLiteral("temp*")}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    // Declaration order matters: dir must exist before media makes the medium in it, and media
    // must exist before medium reads its path.
    TempDir dir;
    testsupport::MediumSDiskem media{dir.path()};
    QString medium = media.medium();
    Odpovedi u;
    std::unique_ptr<PostupInstalace> postup;
};

const QString kKonec = QStringLiteral("Konec instalace");

TEST_F(PostupInstalaceTest, PrecinctRoadsWithTheirMessages)
{
    using A = Akce;
    const auto odm = Prubeh::Odmitnuto;
    struct Pripad
    {
        const char *nazev;
        QList<Akce> akce;
        const char *okrsek; // installed, or nullptr
    };
    // Traced: precinct 999 installs folder 00999 and precinct 1 installs 00001. Municipality
    // 123456 is refused with a message, and a precinct typed before a valid municipality is
    // refused without one. Precincts 5 and 123456 are refused for 999999, while for 597001
    // precinct 999 is refused and 2 is accepted.
    const QList<Pripad> pripady{
        {"straight",
         {{A::Pokracovat}, {A::Obec, s("999999")}, {A::Okrsek, s("999")}, {A::Instaluj, {}, {kKonec}}},
         "00999"},
        {"refusals first",
         {{A::Pokracovat},
          {A::Obec, s("123456"), {s("Chybně zadané číslo obce")}, odm},
          {A::Okrsek, s("1"), {}, odm},
          {A::Obec, s("999999")},
          {A::Okrsek, s("5"), {s("Chybně zadané číslo okrsku")}, odm},
          {A::Okrsek, s("123456"), {s("Chybně zadané číslo okrsku")}, odm},
          {A::Instaluj, {}, {}, odm},
          {A::Okrsek, s("1")},
          {A::Instaluj, {}, {kKonec}}},
         "00001"},
        {"another municipality, then its precinct",
         {{A::Pokracovat},
          {A::Obec, s("999999")},
          {A::Okrsek, s("999")},
          {A::Obec, s("597001")},
          {A::Okrsek, s("999"), {s("Chybně zadané číslo okrsku")}, odm},
          {A::Okrsek, s("2")},
          {A::Instaluj, {}, {kKonec}}},
         "00002"},
        // Typing into the municipality after the precinct was accepted forgets it.
        {"changed municipality",
         {{A::Pokracovat}, {A::Obec, s("999999")}, {A::Okrsek, s("999")}, {A::ZmenaObce}, {A::Instaluj, {}, {}, odm}},
         nullptr},
        // The precinct accepted for 999999 is not installed for 597001.
        {"another municipality left",
         {{A::Pokracovat},
          {A::Obec, s("999999")},
          {A::Okrsek, s("999")},
          {A::Obec, s("597001")},
          {A::Instaluj, {}, {}, odm}},
         nullptr},
    };
    // Each case starts from an empty installation and menu folder with fresh answers, so files
    // left by an earlier road cannot make a later one pass.
    for (const Pripad &p : pripady) {
        SCOPED_TRACE(p.nazev);
        QDir(instalace()).removeRecursively();
        QDir(dir.file("nabidka")).removeRecursively();
        u = Odpovedi();
        cesta(p.akce);
        // In every road the first decision is the Okrsek question, answered yes by default.
        EXPECT_EQ(u.kroky.value(0), s("otazka Okrsek"));
        const QString program = instalace() + s("Velomir/");
        if (!p.okrsek) {
            // Without an accepted precinct nothing is written, and installing stays unavailable.
            EXPECT_FALSE(QFileInfo::exists(program + s("Data"))) << "nothing installed";
            EXPECT_FALSE(postup->lzeInstalovat());
            continue;
        }
        const QString okrsek = program + s("Data/") + s(p.okrsek) + s("/");
        // A fresh precinct gets an all-zero HLASO.RCD of 1194 bytes.
        EXPECT_EQ(readFile(okrsek + s("HLASO.RCD")), QByteArray(1194, 0));
        Result<TStanice> st = NactiStanici(okrsek + s("STANICE.RCD"));
        ASSERT_TRUE(st.ok());
        EXPECT_EQ(st->Obec, postup->udaje().obec);
        // Only the 00002 road ends with municipality 597001; the others install for 999999.
        EXPECT_EQ(st->Obec, s(p.okrsek) == s("00002") ? s("597001") : s("999999"));
        // The station file holds the precinct as a number, 999 for folder 00999.
        EXPECT_EQ(st->Okrsek, s(p.okrsek).toInt());
        // The end is logged before the work directory (decrypted registers) goes.
        EXPECT_EQ(readFile(program + s("setup.log")), QByteArray("vw=99\nKonec instalace\n"));
        // No work directory remains after a finished installation.
        EXPECT_TRUE(pracovniAdresare().isEmpty());
        EXPECT_TRUE(postup->konec());
        ASSERT_EQ(u.protokoly.size(), 1);
        // The protocol is printed once and names the precinct in its aligned field layout.
        EXPECT_TRUE(u.protokoly.first().contains(s("          Okrsek          : ") + s(p.okrsek)));
    }
}

TEST_F(PostupInstalaceTest, ProtocolThatCannotBePrintedStillEndsTheInstallation)
{
    // A failing printer; its text becomes the end of the step's first message.
    u.tisk = Status::failure(s("tiskárna je vypnutá."));
    cesta({{Akce::Pokracovat},
           {Akce::Obec, s("999999")},
           {Akce::Okrsek, s("999")},
           {Akce::Instaluj, {}, {s("Protokol o instalaci nebyl vytištěn: tiskárna je vypnutá."), kKonec}}});
    // The user saw only the Okrsek question and one print attempt.
    EXPECT_EQ(u.kroky, (QStringList{s("otazka Okrsek"), s("protokol")}));
    EXPECT_TRUE(pracovniAdresare().isEmpty());
    // The print failure is also written to setup.log.
    EXPECT_TRUE(readFile(instalace() + s("Velomir/setup.log")).contains("nebyl vytištěn"));
}

TEST_F(PostupInstalaceTest, DemonstrationOverRealPrecinctsEndsBeforeTheWorkDirectoryIsFilled)
{
    // A coco.txt with a municipality number stands for precincts already installed.
    ASSERT_TRUE(QDir().mkpath(instalace() + s("Velomir")));
    ASSERT_TRUE(writeFile(instalace() + s("Velomir/coco.txt"), "OBEC=500011\nNAZEVOBCE=Skutečná\n"));
    // The refusal comes at the first Pokracovat and ends the program.
    cesta({{Akce::Pokracovat,
            {},
            {s("Před instalací demoverze je třeba odebrat aktuálně nainstalované okrsky")},
            Prubeh::Konec}});
    EXPECT_TRUE(postup->konec());
    EXPECT_TRUE(pracovniAdresare().isEmpty()) << "no work directory was made";
}

TEST_F(PostupInstalaceTest, MissingArchiveEndsTheProgram)
{
    // Without the archive the first Pokracovat ends the program.
    ASSERT_TRUE(QFile::remove(medium + s("ZQarchvo.compress")));
    cesta({{Akce::Pokracovat, {}, {s("Chybí archiv")}, Prubeh::Konec}});
    EXPECT_TRUE(postup->konec());
}

TEST_F(PostupInstalaceTest, AFailedReinstallationLeavesTheTypedPrecinctInPlace)
{
    // A first, successful installation of precinct 999.
    cesta({{Akce::Pokracovat}, {Akce::Obec, s("999999")}, {Akce::Okrsek, s("999")}, {Akce::Instaluj, {}, {kKonec}}});
    const QString okrsek = instalace() + s("Velomir/Data/00999/");
    // The commission typed something.
    QByteArray hlaso(1194, 0);
    // One changed byte makes the file differ from a fresh zero-filled HLASO.RCD, so any overwrite
    // would show.
    hlaso[10] = 7;
    ASSERT_TRUE(writeFile(okrsek + s("HLASO.RCD"), hlaso));
    // A directory where the program files go makes the copy fail.
    ASSERT_TRUE(QFile::remove(instalace() + s("Velomir/CISCHYBY.XML")) ||
                QFile::remove(instalace() + s("Velomir/cischyby.xml")));
    // The file may exist under either case. Once it is removed, a folder named cischyby.xml that
    // holds a file blocks the copy of that name.
    ASSERT_TRUE(QDir().mkpath(instalace() + s("Velomir/cischyby.xml/x")));
    u = Odpovedi();
    // The second run goes straight to the precinct field, and Instaluj is called by hand so its
    // result can be inspected.
    cesta({{Akce::Okrsek, s("999")}});
    const VysledekKroku k = postup->Instaluj(u);
    // Selhalo is the failed outcome, here with a single message.
    EXPECT_EQ(int(k.prubeh), int(Prubeh::Selhalo));
    ASSERT_EQ(k.hlaseni.size(), 1);
    // The new installation is built beside the precinct and never got there: the typed
    // precinct stays where the program finds it, and nothing was moved to a backup.
    EXPECT_TRUE(postup->instalace()->zaloha().isEmpty());
    // Nothing was moved aside, so the message must not mention backups (zálohy).
    EXPECT_FALSE(k.hlaseni.first().text.contains(s("zálohy"))) << k.hlaseni.first().text.toStdString();
    // The commission's byte survives, and the station file is still there.
    EXPECT_EQ(readFile(okrsek + s("HLASO.RCD")), hlaso);
    EXPECT_TRUE(QFileInfo(okrsek + s("STANICE.RCD")).isFile());
    EXPECT_FALSE(QFileInfo::exists(instalace() + s("zalohy")));
}

TEST_F(PostupInstalaceTest, ReceivingPointFullThenPartialKeepsTheChoiceOfPartial)
{
    using A = Akce;
    const auto odm = Prubeh::Odmitnuto;
    // Answering no to the Okrsek question takes the road that starts with the installation
    // password.
    u.okrsek = false;
    // Each refusal is followed by an accepted value. Station 0 is outside 1 to 99, and kratke has
    // 6 characters against 7 to 15. The repeated password must match. A name is refused while the
    // repetition is unconfirmed, and No has 2 characters against 3 to 15.
    cesta({{A::Heslo, s("spatne"), {s("Chybné instalační heslo")}, odm},
           {A::Heslo, s("tajneheslo")}, // typed in lower case, the field writes upper case
           {A::Pokracovat},
           {A::Stanice, s("0"), {s("Zadejte číslo stanice 1 až 99.")}, odm},
           {A::Stanice, s("7")},
           {A::Spravce, s("kratke"), {s("Heslo pro uživatele SPRAVCE musí mít 7 až 15 znaků.")}, odm},
           {A::Spravce, s("spravce1")},
           {A::Opakovani, s("spravce2"), {s("Opakované heslo se neshoduje s heslem pro uživatele SPRAVCE.")}, odm},
           {A::Instaluje, s("Novák"), {s("Zadejte heslo pro uživatele SPRAVCE a jeho opakování.")}, odm},
           {A::Spravce, s("spravce1")},
           {A::Opakovani, s("SPRAVCE1")},
           {A::Instaluje, s("No"), {s("Jméno instalujícího musí mít 3 až 15 znaků.")}, odm},
           {A::Instaluje, s(" Novák ")},
           {A::Instaluj, {}, {kKonec}}});
    // Station 7 is stored as two digits, 07, and the blanks around Novák are trimmed.
    EXPECT_EQ(postup->udaje().stanice, s("07"));
    EXPECT_EQ(postup->udaje().instaluje, s("Novák"));
    const QString pm = instalace() + s("Velosber/");
    Result<QList<RecordBuffer>> mon = RecordFile::readAll(pm + s("MONITOR.RCD"), TMonitorZaznam::Velikost);
    ASSERT_TRUE(mon.ok());
    // The first installation leaves two records in MONITOR.RCD.
    EXPECT_EQ(mon->size(), 2);
    // Kept for comparison after the partial installation.
    const QByteArray pristupy = readFile(pm + s("PRISTUPY.T"));

    // Again: pm.txt is there, the partial installation is offered and ticked; passing
    // through the station does not untick it.
    u = Odpovedi();
    u.okrsek = false;
    // A second run on the same disk, entering the medium's password.
    cesta({{A::Heslo, testsupport::HesloMedia}});
    EXPECT_TRUE(postup->castecnaViditelna());
    EXPECT_TRUE(postup->udaje().castecna);
    EXPECT_EQ(postup->fokus(), PoleInstalace::Castecna);
    // A key other than Enter, re-entering the station and then Enter all leave the partial
    // installation ticked, and each step is done.
    for (const Akce &a : QList<Akce>{{A::Castecna, s("x")}, {A::Stanice, s("7")}, {A::Castecna, s("enter")}}) {
        const VysledekKroku k = proved(*postup, a);
        EXPECT_TRUE(k.hotovo()) << k.texty().join(s("|")).toStdString();
        EXPECT_TRUE(postup->udaje().castecna);
    }
    // After these steps the focus reaches the name field.
    EXPECT_EQ(postup->fokus(), PoleInstalace::Instaluje);
    ASSERT_TRUE(postup->InstalujeZadano(s("Dvořák")).hotovo());
    EXPECT_EQ(postup->Instaluj(u).texty(), QStringList{kKonec});
    mon = RecordFile::readAll(pm + s("MONITOR.RCD"), TMonitorZaznam::Velikost);
    // The partial installation adds one record to MONITOR.RCD, taking it from 2 to 3.
    ASSERT_EQ(mon->size(), 3);
    EXPECT_EQ(readFile(pm + s("PRISTUPY.T")), pristupy) << "a partial installation keeps the access list";
    ASSERT_EQ(u.protokoly.size(), 1);
    // The protocol's type line says the installation was partial.
    EXPECT_TRUE(u.protokoly.first().contains(s("          Typ instalace   : Částečná")));
}

TEST_F(PostupInstalaceTest, LowerCasePasswordOfTheMediumCanBeEntered)
{
    TempDir jiny;
    QString chyba;
    // A medium whose password is in lower case, heslo-pm.
    const QString m = testsupport::vyrobMedium(jiny.path(), &chyba, QString(), s("heslo-pm"));
    ASSERT_FALSE(m.isEmpty()) << chyba.toStdString();
    ProstrediInstalace p = prostredi();
    p.programSetupu = m + s("Velinst");
    PostupInstalace postupPM(p);
    u.okrsek = false;
    ASSERT_TRUE(postupPM.Start(u).hotovo());
    // With okrsek false, the first panel after Start asks for the installation password.
    ASSERT_EQ(postupPM.panel(), PanelInstalace::InstalacniHeslo);
    // The field types upper case: HESLO-PM is what an official can enter.
    const VysledekKroku k = postupPM.HesloZadano(s("HESLO-PM"));
    EXPECT_TRUE(k.hotovo()) << k.texty().join(s("|")).toStdString();
    // An accepted password moves the workflow on to the disk and directory panel.
    EXPECT_EQ(postupPM.panel(), PanelInstalace::DiskAdresar);
}

TEST_F(PostupInstalaceTest, LogModeKeepsTheWorkDirectoryAndTheForm)
{
    QString ini = QString::fromUtf8(readFile(medium + s("VELINSTO.INI")));
    // Adds Log=A as the first key of the Instalace section, in a copy of the medium's settings
    // file.
    ini.replace(s("[Instalace]\n"), s("[Instalace]\nLog=A\n"));
    ASSERT_TRUE(writeFile(medium + s("log.ini"), ini.toUtf8()));
    ProstrediInstalace p = prostredi();
    // When the settings file is named here, Start asks no question.
    p.souborNastaveni = medium + s("log.ini");
    PostupInstalace postupLog(p);
    ASSERT_TRUE(postupLog.Start(u).hotovo());
    EXPECT_TRUE(postupLog.jeLog());
    EXPECT_TRUE(u.kroky.isEmpty()) << "the settings file is given: no question";
    ASSERT_TRUE(postupLog.Pokracovat(postupLog.adresar()).hotovo());
    ASSERT_TRUE(postupLog.ObecZadana(s("999999")).hotovo());
    ASSERT_TRUE(postupLog.OkrsekZadan(s("2")).hotovo());
    EXPECT_EQ(postupLog.Instaluj(u).texty(), QStringList{kKonec});
    // In log mode the form stays open, on no panel, after installing.
    EXPECT_FALSE(postupLog.konec()) << "the form stays open";
    EXPECT_EQ(postupLog.panel(), PanelInstalace::Zadny);
    // The work directory is kept, with coco.txt in it.
    EXPECT_TRUE(QFileInfo(postupLog.instalace()->pracovniAdresar() + s("coco.txt")).isFile());
}

// A step called at a panel that is not its own is a programming error of the caller:
// the program stops instead of reading an empty result as done.
TEST_F(PostupInstalaceTest, AStepAtAnotherPanelStopsTheProgram)
{
    // The threadsafe style runs each dying call in a newly started copy of the test program, which
    // googletest recommends when threads may exist.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    postup = std::make_unique<PostupInstalace>(prostredi());
    ASSERT_TRUE(postup->Start(u).hotovo());
    ASSERT_EQ(postup->panel(), PanelInstalace::DiskAdresar);
    // Each call must abort with a message naming the step and the panel.
    EXPECT_DEATH((void)postup->ObecZadana(s("999999")), "ObecZadana called at panel");
    EXPECT_DEATH((void)postup->Odeber({}), "Odeber called at panel");
}

// Under the uninstaller's name the same workflow lists what is installed and decides
// when the program ends.
TEST_F(PostupInstalaceTest, UninstallerRemovesAndEndsWhenNothingIsLeft)
{
    // One installed precinct gives the uninstaller something to list.
    cesta({{Akce::Pokracovat}, {Akce::Obec, s("999999")}, {Akce::Okrsek, s("999")}, {Akce::Instaluj, {}, {kKonec}}});
    ProstrediInstalace p = prostredi();
    // Starting the workflow under the installed Direrud2022 path puts it on the uninstaller panel.
    p.programSetupu = instalace() + s("Direrud2022");
    PostupInstalace odinstalace(p);
    ASSERT_TRUE(odinstalace.Start(u).hotovo());
    EXPECT_EQ(odinstalace.panel(), PanelInstalace::Odinstalace);
    EXPECT_EQ(odinstalace.titulek(), s("Volby"));
    EXPECT_EQ(odinstalace.nadpis(), s("Odebrání programu"));
    EXPECT_EQ(odinstalace.polozkyOdinstalace(), QStringList{s("Zaro-Rideziri 00999")});

    // An empty selection is a completed step that removes nothing and keeps the panel open.
    VysledekKroku k = odinstalace.Odeber({});
    EXPECT_TRUE(k.hotovo()) << k.texty().join(s("|")).toStdString();
    EXPECT_FALSE(odinstalace.konec()) << "nothing ticked: the panel stays";

    // Removing every listed precinct ends the program with one information message titled like the
    // installation.
    k = odinstalace.Odeber(odinstalace.polozkyOdinstalace());
    EXPECT_EQ(int(k.prubeh), int(Prubeh::Konec));
    EXPECT_TRUE(odinstalace.konec());
    ASSERT_EQ(k.hlaseni.size(), 1);
    EXPECT_EQ(k.hlaseni.first().druh, DruhHlasky::Informace);
    EXPECT_EQ(k.hlaseni.first().titulek, s("Volby"));
    EXPECT_FALSE(QFileInfo::exists(instalace() + s("Velomir/Data/00999")));
}

TEST(VolbaDisku, FirstWritableDiskElseTheHomeFolder)
{
    // dost is the free space the cases treat as enough; 1000 is too little.
    const qint64 dost = 31LL * 1028576 + 1028576;
    // The directory used when no disk qualifies.
    const QString home = QDir::homePath() + s("/Volby");
    struct Pripad
    {
        const char *nazev;
        QList<PevnyDiskInfo> disky;
        QString disk, adresar;
        bool upozorneni;
    };
    // Each disk is given as its root, free space, proposed directory and whether it is writable.
    // The first writable disk with enough room wins. When none qualifies, the first disk stays
    // chosen, the directory falls back to the home folder and a warning is set.
    const QList<Pripad> pripady{
        {"first writable",
         {{s("/"), dost, s("/Volby"), true}, {s("/data/"), dost, s("/data/Volby"), true}},
         s("/"),
         s("/Volby"),
         false},
        {"first not writable",
         {{s("/"), dost, s("/Volby"), false}, {s("/data/"), dost, s("/data/Volby"), true}},
         s("/data/"),
         s("/data/Volby"),
         true},
        {"a writable disk without room is not offered",
         {{s("/"), dost, s("/Volby"), false}, {s("/maly/"), 1000, s("/maly/Volby"), true}},
         s("/"),
         home,
         true},
        {"none writable", {{s("/"), dost, s("/Volby"), false}}, s("/"), home, true},
    };
    for (const Pripad &p : pripady) {
        SCOPED_TRACE(p.nazev);
        const PostupInstalace::VolbaDisku v = PostupInstalace::ZvolDisk(p.disky);
        EXPECT_EQ(v.disk, p.disk);
        EXPECT_EQ(v.adresar, p.adresar);
        // Only whether a warning exists is compared, not its text.
        EXPECT_EQ(!v.upozorneni.isEmpty(), p.upozorneni) << v.upozorneni.toStdString();
    }
    // A disk without enough room is not offered at all.
    EXPECT_TRUE(PostupInstalace::ZvolDisk({{s("/"), 1000, s("/Volby"), true}}).disky.isEmpty());
}

TEST(ChybyArchivu, CzechTextsForTheLibrarysCodes)
{
    // libzip error codes get Czech descriptions; for ZIP_ER_OPEN the system errno's description
    // follows in parentheses.
    EXPECT_EQ(ioerror::describeZipError(ZIP_ER_NOZIP, 0), s("soubor není archiv ZIP"));
    EXPECT_EQ(ioerror::describeZipError(ZIP_ER_CRC, 0), s("kontrolní součet obsahu nesouhlasí (archiv je poškozen)"));
    EXPECT_EQ(ioerror::describeZipError(ZIP_ER_OPEN, ENOENT),
              s("archiv nelze otevřít (soubor nebo adresář neexistuje)"));
    // Not a zip archive at all: the whole message is Czech.
    TempDir d;
    ASSERT_TRUE(writeFile(d.file("a.compress"), "tohle neni zip"));
    // A file that is not a ZIP archive fails to open, and the message names the archive path and
    // then the description.
    const Status st = RozbalArchiv(d.file("a.compress"), d.file("cil"));
    EXPECT_EQ(st.error(), s("Archiv „") + d.file("a.compress") + s("“ nelze otevřít: soubor není archiv ZIP."));
}

} // namespace
