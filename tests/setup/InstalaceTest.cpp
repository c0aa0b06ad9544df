// The setup program's installation logic on media built from the demonstration
// registers: settings, checks, the three variants, the protocol, broken media.

#include "setup/Instalace.h"
#include "data/Cp1250.h"
#include "data/RecordFile.h"
#include "data/TMonitorZaznam.h"
#include "data/TStanice.h"
#include "data/VysledkoveSoubory.h"
#include "export/Pristupy.h"
#include "export/Unlib.h"
#include "platform/MarkedTree.h"
#include "platform/OdkazProgramu.h"
#include "setup/NastaveniInstalace.h"
#include "setup/Odinstalace.h"
#include "setup/VyrobaMedia.h"

#include "TestPaths.h"
#include "support/MediumFixture.h"
#include "support/TestSupport.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

using testsupport::readFile;
using testsupport::s;
using testsupport::TempDir;
using testsupport::writeFile;

namespace {

// Fixed moment used as the installer's clock. It reappears as the backup folder suffix
// "20220920-1405", the protocol's "20220920 v 14:05" and the monitoring record's date and time.
const QDateTime kKdy(QDate(2022, 9, 20), QTime(14, 5, 7));

// A medium, an installation directory and the user's menu and desktop, all temporary.
class InstalaceZMedia : public ::testing::Test
{
protected:
    // Each test gets a fresh medium built in the temporary directory. The installation target
    // "Volby" lives beside it.
    void SetUp() override
    {
        QString chyba;
        medium = testsupport::vyrobMedium(dir.path(), &chyba);
        ASSERT_FALSE(medium.isEmpty()) << chyba.toStdString();
        adresar = dir.path() + s("Volby");
    }

    // Picks VELINST.INI for a receiving point (pm) and VELINSTO.INI for a precinct, unless an
    // explicit ini is given, and also loads the program settings from velo.ini. Menu and desktop
    // folders are redirected into the temporary directory so shortcuts can be checked there. The
    // clock is pinned to kKdy and the target directory is chosen before the instance is returned.
    // EXPECT is used instead of ASSERT because gtest's ASSERT cannot return from a function that
    // returns a value.
    std::unique_ptr<Instalace> vytvor(bool pm, const QString &ini = QString())
    {
        const QString cesta = ini.isEmpty() ? medium + (pm ? s("VELINST.INI") : s("VELINSTO.INI")) : ini;
        Result<NastaveniInstalace> n = NastaveniInstalace::nacti(cesta);
        EXPECT_TRUE(n.ok()) << n.error().toStdString();
        Result<Nastaveni> k = Nastaveni::nacti(medium + s("velo.ini"));
        EXPECT_TRUE(k.ok());
        auto inst = std::make_unique<Instalace>(n.value(), k.value(), medium, medium + s("Velinst"));
        inst->slozkaNabidky = dir.path() + s("nabidka/");
        inst->slozkaPlochy = dir.path() + s("plocha/");
        inst->hodiny = [] { return kKdy; };
        EXPECT_TRUE(inst->ZvolAdresar(adresar).ok());
        return inst;
    }

    // The form's road for one precinct of 999999.
    UdajeInstalace instalujOkrsek(Instalace &inst, const QString &okrsek)
    {
        // Follows the same order of calls as the form. Prepare the work directory, look up the
        // previous municipality, then check municipality 999999. KontrolaOkrsku normalises the
        // number, so "1" becomes "00001". Then install, write the log and delete the work
        // directory. After a failed check the raw inputs are used so the test can go on and report
        // further failures.
        UdajeInstalace u;
        Status k = inst.PripravPracovniAdresar();
        EXPECT_TRUE(k.ok()) << k.error().toStdString();
        EXPECT_TRUE(inst.NajdiObec().ok());
        const Result<NalezenaObec> obec = inst.KontrolaObce(s("999999"));
        EXPECT_TRUE(obec.ok());
        EXPECT_TRUE(obec.ok() && obec->nalezena);
        u.nazevObce = obec.ok() ? obec->nazevObce : QString();
        u.obec = s("999999");
        const Result<std::optional<QString>> cislo = inst.KontrolaOkrsku(okrsek);
        EXPECT_TRUE(cislo.ok());
        EXPECT_TRUE(cislo.ok() && cislo->has_value()) << okrsek.toStdString();
        u.okrsek = cislo.ok() ? cislo->value_or(okrsek) : okrsek;
        k = inst.BInstalovat(u);
        EXPECT_TRUE(k.ok()) << k.error().toStdString();
        EXPECT_TRUE(inst.ZapisLog().ok());
        EXPECT_TRUE(inst.SmazPracovniAdresar().ok());
        return u;
    }

    // A partial installation reuses the data of the previous one through NactiPM. A full one
    // checks station "7", which comes back as "07", and sets the administrator's password.
    UdajeInstalace instalujPM(Instalace &inst, bool castecna)
    {
        UdajeInstalace u;
        Status k = inst.PripravPracovniAdresar();
        EXPECT_TRUE(k.ok()) << k.error().toStdString();
        if (castecna) {
            EXPECT_TRUE(inst.NactiPM(u));
            u.castecna = true;
        } else {
            QString stanice = s("7");
            EXPECT_TRUE(inst.KontrolaStanice(stanice, u).ok());
            u.hesloSpravce = s("SPRAVCE123");
        }
        u.instaluje = s("Novák");
        k = inst.BInstalovat(u);
        EXPECT_TRUE(k.ok()) << k.error().toStdString();
        EXPECT_TRUE(inst.ZapisLog().ok());
        EXPECT_TRUE(inst.SmazPracovniAdresar().ok());
        return u;
    }

    // The program folder inside the installation directory; precinct data lives under its Data/
    // subfolder.
    QString program() const { return adresar + s("/Velomir/"); }

    TempDir dir;
    QString medium;
    QString adresar;
};

// With only VELINST.INI present there is nothing to ask. With both files present, otazka is set
// and both paths are offered. A program named VelinstO takes the O-file directly. The path
// returned uses the file name as it exists on disk.
TEST(NastaveniInstalace, FileChosenByTheProgramsName)
{
    TempDir d;
    ASSERT_TRUE(writeFile(d.file("VELINST.INI"), "[Instalace]\n"));
    VolbaNastaveni bezO = ZvolSouborNastaveni(s("Velinst"), d.path());
    EXPECT_FALSE(bezO.otazka);
    EXPECT_EQ(bezO.cesta, d.file("VELINST.INI"));

    ASSERT_TRUE(writeFile(d.file("velinsto.ini"), "[Instalace]\n"));
    VolbaNastaveni sO = ZvolSouborNastaveni(s("Velinst"), d.path());
    EXPECT_TRUE(sO.otazka);
    EXPECT_EQ(sO.cesta, d.file("VELINST.INI"));
    EXPECT_EQ(sO.cestaO, d.file("velinsto.ini"));
    // The precinct edition never asks.
    VolbaNastaveni edice = ZvolSouborNastaveni(s("/media/x/VelinstO"), d.path());
    EXPECT_FALSE(edice.otazka);
    EXPECT_EQ(edice.cesta, d.file("velinsto.ini"));
}

// Accepts Direrud followed by exactly four digits, optionally with .EXE and in any letter case. A
// two-digit year or trailing characters give no value.
TEST(NastaveniInstalace, RokOdinstalatoruReadsTheYearOfTheUninstallersName)
{
    EXPECT_EQ(RokOdinstalatoru(s("/x/Direrud2022")).value_or(QString()), s("2022"));
    EXPECT_EQ(RokOdinstalatoru(s("DIRERUD2026.EXE")).value_or(QString()), s("2026"));
    for (const char *jine : {"Velinst", "odebrat2022", "Direrud22", "Direrud2022x"})
        EXPECT_FALSE(RokOdinstalatoru(s(jine)).has_value()) << jine;
}

// Keys are read from 0 upward until one is missing. Key 2 is absent, so d.xml after it is ignored.
// Misto=PrebiraciMisto makes jePrebiraciMisto true.
TEST(NastaveniInstalace, RegistersUpToTheFirstMissingKey)
{
    Result<NastaveniInstalace> n = NastaveniInstalace::zTextu(
        s("[Instalace]\nMisto=PrebiraciMisto\nDelkaArchivu=12\n[Registry]\n0=a*.xml\n1=b.xml\n3=d.xml\n"), s("x.ini"));
    ASSERT_TRUE(n.ok());
    EXPECT_TRUE(n->jePrebiraciMisto());
    EXPECT_EQ(n->Registry, (QStringList{s("a*.xml"), s("b.xml")}));
}

// The stored record never contains the password itself. A wrong or empty password gives ok with
// value false. A malformed record, including an empty string or a bare password, gives a failed
// status instead.
TEST(HesloInstalace, SaltAndDigest)
{
    const QString z = ZaznamHesla(s("HESLO2022"), QByteArray("0123456789abcdef"), 1000);
    EXPECT_FALSE(z.contains(s("HESLO2022")));
    EXPECT_TRUE(OverHeslo(z, s("HESLO2022")).value());
    EXPECT_FALSE(OverHeslo(z, s("HESLO2023")).value());
    EXPECT_FALSE(OverHeslo(z, QString()).value());
    // The same password with another salt gives another record.
    EXPECT_NE(z, ZaznamHesla(s("HESLO2022"), QByteArray("fedcba9876543210"), 1000));
    for (const char *spatny : {"", "HESLO2022", "pbkdf2-sha256$x$00$00", "md5$1$00$00"})
        EXPECT_FALSE(OverHeslo(s(spatny), s("HESLO2022")).ok()) << spatny;
}

TEST(HesloInstalace, Pbkdf2KnownValues)
{
    // RFC 7914, section 11: PBKDF2-HMAC-SHA256 of "passwd" / "salt", 1 iteration.
    EXPECT_EQ(Pbkdf2Sha256("passwd", "salt", 1, 64).toHex(),
              QByteArray("55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc"
                         "49ca9cccf179b645991664b39d77ef317c71b845b1e30bd509112041d3a19783"));
}

TEST(Disky, FreeSpace)
{
    // The threshold is inclusive: exactly that many bytes is enough and one byte less is not. A
    // negative amount is never enough.
    EXPECT_TRUE(MaDostMista(31LL * 1028576));
    EXPECT_FALSE(MaDostMista(31LL * 1028576 - 1));
    EXPECT_FALSE(MaDostMista(-1));
}

// Paths containing a space, a quote, $, % and a backslash must survive a write and read of the
// .desktop file unchanged. The file is made executable, and % is written doubled. A file without
// an Exec entry, or a missing file, fails to load.
TEST(OdkazProgramu, ExecThereAndBack)
{
    TempDir d;
    platform::OdkazProgramu o;
    o.nazev = s("Zaro-Rideziri 00012");
    o.cil = s("/home/a b/Vol\"by $HOME/100% \\x/Velomir");
    o.argument = s("00012");
    o.pracovniAdresar = s("/home/a b/Vol\"by $HOME/100% \\x/");
    ASSERT_TRUE(platform::ZapisOdkaz(d.file("z.desktop"), o).ok());
    Result<platform::OdkazProgramu> r = platform::NactiOdkaz(d.file("z.desktop"));
    ASSERT_TRUE(r.ok()) << r.error().toStdString();
    EXPECT_EQ(r->nazev, o.nazev);
    EXPECT_EQ(r->cil, o.cil);
    EXPECT_EQ(r->argument, o.argument);
    EXPECT_EQ(r->pracovniAdresar, o.pracovniAdresar);
    EXPECT_TRUE(QFileInfo(d.file("z.desktop")).isExecutable());
    const QString text = QString::fromUtf8(readFile(d.file("z.desktop")));
    EXPECT_TRUE(text.contains(s("Type=Application"))) << text.toStdString();
    EXPECT_TRUE(text.contains(s("100%% "))) << text.toStdString();

    ASSERT_TRUE(writeFile(d.file("bez.desktop"), "[Desktop Entry]\nName=x\n"));
    EXPECT_FALSE(platform::NactiOdkaz(d.file("bez.desktop")).ok());
    EXPECT_FALSE(platform::NactiOdkaz(d.file("neni.desktop")).ok());
}

// removeTree only deletes trees that markTree has marked, and refuses a symlink even when it
// points to a marked tree. Root, the home directory, an empty path and a relative path are always
// reported as protected.
TEST(MarkedTree, OnlyTheInstallationsTrees)
{
    TempDir d;
    const QString cizi = d.file("cizi");
    const QString nas = d.file("nas");
    ASSERT_TRUE(QDir().mkpath(cizi + "/pod") && QDir().mkpath(nas + "/pod"));
    ASSERT_TRUE(platform::markTree(nas).ok());
    ASSERT_TRUE(QFile::link(nas, d.file("odkaz")));

    EXPECT_FALSE(platform::removeTree(cizi).ok());
    EXPECT_TRUE(QFileInfo(cizi + "/pod").isDir());
    EXPECT_FALSE(platform::removeTree(d.file("odkaz")).ok());
    EXPECT_TRUE(QFileInfo(nas + "/pod").isDir());
    for (const QString &chranena : {s("/"), QDir::homePath(), s(""), s("relativni")})
        EXPECT_FALSE(platform::whyTreeIsProtected(chranena).isEmpty()) << chranena.toStdString();
    EXPECT_TRUE(platform::removeTree(nas).ok());
    EXPECT_FALSE(QFileInfo::exists(nas));
}

// A full precinct installation: the station file, empty result files, the copied program, the
// shortcuts and the protocol. The line added to inst->log is exactly what setup.log ends up
// holding.
TEST_F(InstalaceZMedia, APrecinctWithItsFilesCouncilsAndProtocol)
{
    auto inst = vytvor(false);
    inst->log << s("vw=99");
    const UdajeInstalace u = instalujOkrsek(*inst, s("999"));
    const QString okrsek = program() + s("Data/00999/");

    // The station file, byte by byte where the installation filled it.
    const QByteArray st = readFile(okrsek + "STANICE.RCD");
    // The station file is a fixed 256 bytes. Its string fields are length-prefixed, as the name
    // check below builds it: one byte holding the count, then the CP1250 bytes.
    ASSERT_EQ(st.size(), 256);
    EXPECT_EQ(st.mid(0, 3), QByteArray("\x02"
                                       "00"));
    EXPECT_EQ(st.mid(3, 4), QByteArray("\x03"
                                       "000"));
    const QByteArray nazev = cp1250::encode(s("Věžná Lhota")).value();
    EXPECT_EQ(st.mid(7, 1 + nazev.size()), char(nazev.size()) + nazev);
    EXPECT_EQ(st.mid(48, 7), QByteArray("\x06"
                                        "999999"));
    EXPECT_EQ(st.at(55), 0);
    EXPECT_EQ(st.mid(56, 4), QByteArray("\xe7\x03\x00\x00", 4));
    EXPECT_EQ(st.mid(60, 5), QByteArray("\x04"
                                        "9901"));
    EXPECT_EQ(st.mid(91, 1 + 23), QByteArray("\x17"
                                             "23.09.2022 - 24.09.2022"));
    // A zero length byte means an empty string field.
    EXPECT_EQ(st.at(115), 0) << "MD5Prog is empty in a precinct";
    EXPECT_EQ(st.at(148), 0) << "MD5Pristupy is empty in a precinct";
    EXPECT_EQ(st.mid(247, 3), QByteArray("\x02"
                                         "99"));
    EXPECT_EQ(st.mid(250, 6), QByteArray(6, 0));

    // The vote file is created all zeros, and a reinstallation resets it to the same content.
    EXPECT_EQ(readFile(okrsek + "HLASO.RCD"), QByteArray(1194, 0));
    EXPECT_TRUE(QFileInfo(okrsek + "INFOK83.RCD").isFile());
    EXPECT_EQ(QFileInfo(okrsek + "INFOK83.RCD").size(), 0);
    for (const char *f : {"OKRSKY.RCD", "STRANY.RCD", "KANDIDAT.RCD"})
        EXPECT_GT(QFileInfo(okrsek + f).size(), 0) << f;
    for (const char *f : {"CISCHYB.RCD", "ZQRVOK.RCD", "OKRSKY.RCD", "coco.txt", "Velomir", "removedrive",
                          "napoveda/index.html", "velo.ini", "setup.log"})
        EXPECT_TRUE(QFileInfo(program() + f).isFile()) << f;
    EXPECT_TRUE(QFileInfo(program() + "Velomir").isExecutable());
    // The help the program shows is the one the build carries.
    EXPECT_EQ(readFile(program() + "napoveda/index.html"), readFile(s(VELO_RESOURCES_DIR "/napoveda/index.html")));
    EXPECT_TRUE(QFileInfo(program() + "Export").isDir());
    EXPECT_EQ(readFile(program() + "setup.log"), QByteArray("vw=99\n"));
    // The work directory is removed by SmazPracovniAdresar, so none of the extracted files remain.
    EXPECT_FALSE(QFileInfo::exists(adresar + "/temp")) << "the work directory goes after the installation";
    EXPECT_TRUE(QFileInfo(adresar + "/Direrud2022").isFile());
    EXPECT_TRUE(QFileInfo(medium + "Direrud2022").isFile());

    // Each precinct gets a menu entry under Zorud2022 and a desktop entry named after its
    // five-digit number. Both run the program folder's Velomir with that number as the argument.
    for (const QString &odkaz :
         {dir.file("nabidka/Zorud2022/Zaro-Rideziri 00999.desktop"), dir.file("plocha/Zaro-Rideziri 00999.desktop")}) {
        Result<platform::OdkazProgramu> o = platform::NactiOdkaz(odkaz);
        ASSERT_TRUE(o.ok()) << o.error().toStdString();
        EXPECT_EQ(o->cil, program() + "Velomir");
        EXPECT_EQ(o->argument, s("00999"));
        EXPECT_EQ(o->pracovniAdresar, program());
    }
    // The uninstaller's menu entry points to its copy in the installation directory and takes no
    // argument.
    Result<platform::OdkazProgramu> od = platform::NactiOdkaz(dir.file("nabidka/Zorud2022/Direrud2022.desktop"));
    ASSERT_TRUE(od.ok());
    EXPECT_EQ(od->cil, adresar + "/Direrud2022");
    EXPECT_TRUE(od->argument.isEmpty());
    EXPECT_EQ(od->pracovniAdresar, adresar + "/");

    const QStringList p = inst->RadkyProtokolu(u, kKdy);
    ASSERT_EQ(p.size(), 12);
    EXPECT_EQ(p.mid(0, 3), (QStringList{QString(), QString(), QString()}));
    EXPECT_EQ(p.at(3), s("                    Protokol o instalaci programu"));
    EXPECT_EQ(p.at(6), s("          Program         : Volby do zastupitelstev obcí -"));
    EXPECT_EQ(p.at(7), s("                            Pořízení výsledků okrskovými volebními komisemi"));
    EXPECT_EQ(p.at(8), s("          Obec            : 999999 - Věžná Lhota"));
    EXPECT_EQ(p.at(9), s("          Okrsek          : 00999"));
    EXPECT_EQ(p.at(10), s("          Adresář         : ") + adresar + "/");
    EXPECT_EQ(p.at(11), s("          Instalováno dne : 20220920 v 14:05"));
}

// A second precinct and reinstallations of an installed precinct, checking what is kept, replaced
// or backed up.
TEST_F(InstalaceZMedia, ASecondPrecinctOfTheMunicipalityAndReinstallationWithoutLosingResults)
{
    {
        auto inst = vytvor(false);
        instalujOkrsek(*inst, s("999"));
    }
    const QByteArray okrskyPrvniho = readFile(program() + "OKRSKY.RCD");
    auto inst = vytvor(false);
    // The previous installation is found through the shortcuts written by the first run, so the
    // target directory is known without asking.
    ASSERT_TRUE(inst->NajdiPredchoziInstalaci());
    EXPECT_EQ(inst->AdresarInstalace, adresar + "/");
    ASSERT_TRUE(inst->PripravPracovniAdresar().ok());
    // NajdiObec reads the municipality from the earlier installation, so no KontrolaObce call is
    // needed here.
    const Result<NalezenaObec> nalezena = inst->NajdiObec();
    ASSERT_TRUE(nalezena.ok());
    const NalezenaObec n = nalezena.value();
    EXPECT_TRUE(n.nalezena);
    EXPECT_EQ(n.obec, s("999999"));
    EXPECT_EQ(n.nazevObce, s("Věžná Lhota"));
    UdajeInstalace u;
    u.obec = n.obec;
    u.nazevObce = n.nazevObce;
    const Result<std::optional<QString>> cislo = inst->KontrolaOkrsku(s("1"));
    ASSERT_TRUE(cislo.ok());
    ASSERT_TRUE(cislo->has_value());
    u.okrsek = **cislo;
    EXPECT_EQ(u.okrsek, s("00001"));
    ASSERT_TRUE(inst->BInstalovat(u).ok());
    EXPECT_TRUE(QFileInfo(program() + "Data/00001/STANICE.RCD").isFile());
    EXPECT_TRUE(QFileInfo(dir.file("nabidka/Zorud2022/Zaro-Rideziri 00001.desktop")).isFile());
    EXPECT_TRUE(QFileInfo(dir.file("nabidka/Zorud2022/Zaro-Rideziri 00999.desktop")).isFile());
    // The program-wide OKRSKY.RCD from the first installation is not overwritten.
    EXPECT_EQ(readFile(program() + "OKRSKY.RCD"), okrskyPrvniho) << "the first precinct's copy stays";
    ASSERT_TRUE(inst->ZapisLog().ok());
    ASSERT_TRUE(inst->SmazPracovniAdresar().ok());

    // The commission of 00999 typed something; installing 00999 again keeps it aside.
    VysledkoveSoubory v(program() + "Data/00999/");
    v.Hlaso.Zapisovatel = s("Eva Zapisovatelová");
    ASSERT_TRUE(v.UlozHlaso().ok());
    ASSERT_TRUE(writeFile(program() + "Data/00999/EO999999.00999", "data"));
    const QByteArray stanice00001 = readFile(program() + "Data/00001/STANICE.RCD");
    auto znovu = vytvor(false);
    const UdajeInstalace u2 = instalujOkrsek(*znovu, s("999"));
    // The backup folder name is the precinct number plus the date and minute of kKdy.
    const QString zaloha = adresar + s("/zalohy/00999-20220920-1405");
    EXPECT_EQ(znovu->zaloha(), zaloha);
    EXPECT_EQ(readFile(zaloha + "/EO999999.00999"), QByteArray("data"));
    EXPECT_NE(readFile(zaloha + "/HLASO.RCD"), QByteArray(1194, 0));
    // The live precinct starts clean again: the vote file is zeroed and the results file is gone,
    // with the originals now only in the backup.
    EXPECT_EQ(readFile(program() + "Data/00999/HLASO.RCD"), QByteArray(1194, 0));
    EXPECT_FALSE(QFileInfo::exists(program() + "Data/00999/EO999999.00999"));
    EXPECT_EQ(readFile(program() + "Data/00001/STANICE.RCD"), stanice00001) << "another precinct is never touched";
    // The backup path is reported as the last protocol line and is also written into setup.log.
    EXPECT_TRUE(znovu->RadkyProtokolu(u2, kKdy).last().endsWith(zaloha));
    EXPECT_TRUE(QString::fromUtf8(readFile(program() + "setup.log")).contains(zaloha));

    // An untouched precinct is simply replaced, without a backup.
    auto potreti = vytvor(false);
    instalujOkrsek(*potreti, s("1"));
    EXPECT_TRUE(potreti->zaloha().isEmpty());

    // Values typed and never saved live in the entry form's journal only: kept aside too.
    ASSERT_TRUE(writeFile(program() + "Data/00001/EO999999.00001.zurnal", "zurnal"));
    auto poctvrte = vytvor(false);
    instalujOkrsek(*poctvrte, s("1"));
    ASSERT_FALSE(poctvrte->zaloha().isEmpty());
    EXPECT_EQ(readFile(poctvrte->zaloha() + "/EO999999.00001.zurnal"), QByteArray("zurnal"));
}

// An unknown municipality is not an error: the lookup succeeds with nalezena false.
TEST_F(InstalaceZMedia, APrecinctOutsideTheRangesAndAMunicipalityOutsideTheRegister)
{
    auto inst = vytvor(false);
    ASSERT_TRUE(inst->PripravPracovniAdresar().ok());
    Result<NalezenaObec> obec = inst->KontrolaObce(s("123456"));
    ASSERT_TRUE(obec.ok());
    EXPECT_FALSE(obec->nalezena);
    obec = inst->KontrolaObce(s("999999"));
    ASSERT_TRUE(obec.ok());
    ASSERT_TRUE(obec->nalezena);
    // Ranges of 999999: 1-2 and 999-999.
    for (const auto &[okrsek, prijat] : {std::pair{"2", true}, std::pair{"00999", true}, std::pair{"3", false},
                                         std::pair{"998", false}, std::pair{"0", false}, std::pair{"1000", false}}) {
        const Result<std::optional<QString>> o = inst->KontrolaOkrsku(s(okrsek));
        ASSERT_TRUE(o.ok());
        EXPECT_EQ(o->has_value(), prijat) << okrsek;
        if (o->has_value()) {
            // Accepted numbers come back zero-padded to five characters, for example "2" becomes
            // "00002".
            EXPECT_EQ((*o)->size(), 5);
        }
    }
}

TEST_F(InstalaceZMedia, TheDemonstrationOverRealPrecinctsAndRemovalOfTheDemonstration)
{
    // A real municipality installed: the demonstration medium refuses.
    ASSERT_TRUE(QDir().mkpath(program()));
    ASSERT_TRUE(platform::markTree(program()).ok());
    ASSERT_TRUE(writeFile(program() + "coco.txt", "OBEC=500011\nNAZEVOBCE=Skutečná\n"));
    auto demo = vytvor(false);
    Result<NalezenaObec> n = demo->NajdiObec();
    EXPECT_FALSE(n.ok());
    EXPECT_EQ(n.error(), s("Před instalací demoverze je třeba odebrat aktuálně nainstalované okrsky"));

    // A normal medium over the demonstration installation removes it.
    QFile::remove(program() + "coco.txt");
    demo = vytvor(false);
    instalujOkrsek(*demo, s("999"));
    // The same medium with demo=N behaves as a normal medium.
    QString ini = QString::fromUtf8(readFile(medium + "VELINSTO.INI"));
    ini.replace(s("demo=A"), s("demo=N"));
    ASSERT_TRUE(writeFile(medium + "ostra.ini", ini.toUtf8()));
    auto ostra = vytvor(false, medium + "ostra.ini");
    ASSERT_TRUE(ostra->PripravPracovniAdresar().ok());
    // A normal medium's NajdiObec removes a demonstration installation: the program folder and its
    // shortcuts. It then reports odstranenaDemoverze with no municipality found.
    n = ostra->NajdiObec();
    ASSERT_TRUE(n.ok());
    EXPECT_TRUE(n->odstranenaDemoverze);
    EXPECT_FALSE(n->nalezena);
    EXPECT_FALSE(QFileInfo::exists(program()));
    EXPECT_FALSE(QFileInfo::exists(dir.file("plocha/Zaro-Rideziri 00999.desktop")));
    EXPECT_FALSE(QFileInfo::exists(dir.file("nabidka/Zorud2022/Zaro-Rideziri 00999.desktop")));
}

// Receiving-point installation, first full and then partial over it.
TEST_F(InstalaceZMedia, TheReceivingPointFullThenPartial)
{
    auto inst = vytvor(true);
    // Only the medium's password passes; any other gives the ChybneHeslo kind of error.
    EXPECT_TRUE(inst->KontrolaHesla(testsupport::HesloMedia).ok());
    const Status spatne = inst->KontrolaHesla(s("TAJNEHESLA"));
    EXPECT_FALSE(spatne.ok());
    EXPECT_EQ(spatne.kind<ChybaInstalace>(), ChybaInstalace::ChybneHeslo);
    const UdajeInstalace u = instalujPM(*inst, false);
    EXPECT_EQ(u.stanice, s("07"));
    EXPECT_EQ(u.cisloPM, s("999"));
    EXPECT_EQ(u.nazevPM, s("Demonstrační přebírací místo Věžná Lhota"));
    const QString pm = adresar + s("/Velosber/");
    for (const char *f : {"Velosber", "STANICE.RCD", "PRISTUPY.T", "MONITOR.RCD", "CISAKCE.RCD", "CISCHYB.RCD",
                          "OKRSKY.RCD", "STRANY.RCD", "KANDIDAT.RCD", "pm.txt"})
        EXPECT_TRUE(QFileInfo(pm + f).isFile()) << f;

    // PRISTUPY.T holds the administrator with the hash of the password; its digest is in
    // the station file.
    Result<SeznamPristupu> sp = SeznamPristupu::zNastaveni(Nastaveni::nacti(medium + "velo.ini").value());
    ASSERT_TRUE(sp.ok());
    SeznamPristupu seznam = sp.value();
    ASSERT_TRUE(seznam.NactiPristupy(pm).ok());
    // The access list is 83 bytes: a 15-character padded user name, the 64-character password hash
    // as produced by HashHesla, then a fixed 4-byte tail.
    ASSERT_EQ(seznam.text().size(), 83);
    EXPECT_EQ(seznam.text().left(15), QByteArray("SPRAVCE        "));
    EXPECT_EQ(seznam.text().mid(15, 64), seznam.HashHesla(s("SPRAVCE123")).toLatin1());
    EXPECT_EQ(seznam.text().mid(79), QByteArray("200;"));
    Result<TStanice> st = NactiStanici(pm + "STANICE.RCD");
    ASSERT_TRUE(st.ok());
    // The station file stores the hex MD5 of PRISTUPY.T, so changing the access list changes what
    // the station file must hold.
    EXPECT_EQ(
        st->MD5Pristupy,
        QString::fromLatin1(QCryptographicHash::hash(readFile(pm + "PRISTUPY.T"), QCryptographicHash::Md5).toHex()));
    EXPECT_EQ(st->Stanice, s("07"));
    EXPECT_EQ(st->CisloPM, s("999"));
    EXPECT_EQ(st->Obec, s("999999"));
    EXPECT_EQ(st->MD5Prog.size(), 32);

    // The full installation writes two monitoring records. The first carries the installer's name
    // and the kKdy date and time; the second carries the administrator's name.
    Result<QList<RecordBuffer>> mon = RecordFile::readAll(pm + "MONITOR.RCD", TMonitorZaznam::Velikost);
    ASSERT_TRUE(mon.ok());
    ASSERT_EQ(mon->size(), 2);
    const TMonitorZaznam m0 = TMonitorZaznam::fromBytes(mon->at(0).bytes());
    const TMonitorZaznam m1 = TMonitorZaznam::fromBytes(mon->at(1).bytes());
    EXPECT_EQ(m0.Akce, s("90"));
    EXPECT_EQ(m0.UzivJmeno, s("Novák"));
    EXPECT_EQ(m0.Datum, s("20220920"));
    EXPECT_EQ(m0.Cas, s("14:05:07"));
    EXPECT_EQ(m1.Akce, s("31"));
    EXPECT_EQ(m1.Text, s("SPRAVCE"));
    // A receiving point's protocol has 15 lines, and index 11 names the installation type.
    EXPECT_EQ(inst->RadkyProtokolu(u, kKdy).size(), 15);
    EXPECT_EQ(inst->RadkyProtokolu(u, kKdy).at(11), s("          Typ instalace   : Úplná"));

    // Partial: one more monitoring record, the access list untouched.
    const QByteArray pristupy = readFile(pm + "PRISTUPY.T");
    // A partial installation leaves the access list byte-identical and only appends a third
    // monitoring record.
    auto castecna = vytvor(true);
    ASSERT_TRUE(castecna->NajdiPredchoziInstalaci());
    const UdajeInstalace uc = instalujPM(*castecna, true);
    EXPECT_EQ(uc.stanice, s("07"));
    EXPECT_EQ(readFile(pm + "PRISTUPY.T"), pristupy);
    mon = RecordFile::readAll(pm + "MONITOR.RCD", TMonitorZaznam::Velikost);
    ASSERT_EQ(mon->size(), 3);
    EXPECT_EQ(TMonitorZaznam::fromBytes(mon->at(2).bytes()).Akce, s("91"));
    EXPECT_EQ(castecna->RadkyProtokolu(uc, kKdy).at(11), s("          Typ instalace   : Částečná"));
}

// Every fatal message of a broken medium, each from its own damage.
TEST_F(InstalaceZMedia, ADamagedMedium)
{
    // pm chooses which ini vytvor loads. poskod damages the freshly made medium, and zprava is a
    // substring the failure message must contain.
    struct Pripad
    {
        const char *popis;
        bool pm;
        std::function<void()> poskod;
        QString zprava;
    };
    const QString iniO = medium + "VELINSTO.INI";
    const QByteArray puvodniIni = readFile(iniO);
    const QByteArray puvodniArchiv = readFile(medium + "ZQarchvo.compress");
    // Rewrites DelkaArchivu to a new archive's size, so the length check passes and the damaged
    // case reaches extraction.
    auto nastavDelku = [&](qint64 delka) {
        QString t = QString::fromUtf8(puvodniIni);
        t.replace(QRegularExpression(s("DelkaArchivu=[0-9]+")), s("DelkaArchivu=") + QString::number(delka));
        ASSERT_TRUE(writeFile(iniO, t.toUtf8()));
    };
    // The length case appends a byte, so the archive no longer matches DelkaArchivu. The last case
    // packs an entry whose path leaves the target folder.
    const std::vector<Pripad> pripady = {
        {"chybí archiv", false, [&] { QFile::remove(medium + "ZQarchvo.compress"); }, s("Chybí archiv")},
        {"jiná délka", false, [&] { ASSERT_TRUE(writeFile(medium + "ZQarchvo.compress", puvodniArchiv + "x")); },
         s("Chybná délka archivu")},
        {"chybí registr", false, [&] { QFile::remove(medium + "cnumnuts.xml"); }, s("Chybí nebo neúplné registry")},
        {"poškozený kontejner", true,
         [&] { ASSERT_TRUE(writeFile(medium + "ZQRZ999.kxml", "QUJDREVGR0hJSktMTU5PUA==")); },
         s("Registr „ZQRZ999.kxml“ na instalačním médiu je poškozen:")},
        {"položka mimo adresář", false,
         [&] {
             ASSERT_TRUE(ZapisZip(medium + "ZQarchvo.compress", {{s("../venku.txt"), QByteArray("x")}}, {0644}).ok());
             nastavDelku(QFileInfo(medium + "ZQarchvo.compress").size());
         },
         s("nelze rozbalit")},
    };
    for (const Pripad &p : pripady) {
        SCOPED_TRACE(p.popis);
        QString chyba;
        // Each case rebuilds the medium and stores it in the member vytvor reads, so damage from
        // one case never carries into the next.
        medium = testsupport::vyrobMedium(dir.path(), &chyba);
        ASSERT_FALSE(medium.isEmpty());
        p.poskod();
        auto inst = vytvor(p.pm);
        Status k = inst->PripravPracovniAdresar();
        EXPECT_FALSE(k.ok());
        EXPECT_TRUE(k.error().contains(p.zprava)) << k.error().toStdString();
        // Neither failure mode may leave the escaping entry beside the medium or in the target.
        EXPECT_FALSE(QFileInfo::exists(dir.path() + "venku.txt"));
        EXPECT_FALSE(QFileInfo::exists(adresar + "/venku.txt"));
    }
}

// Uninstallation of one precinct and then of the last one.
TEST_F(InstalaceZMedia, RemovalOfOnePrecinctThenOfTheLast)
{
    {
        auto inst = vytvor(false);
        instalujOkrsek(*inst, s("999"));
        instalujOkrsek(*inst, s("1"));
    }
    // Odinstalace finds the installation through the 2022 uninstaller's menu folder and the
    // desktop folder. Polozky lists shortcut names in the order shown, 00001 before 00999.
    Odinstalace od(s("2022"), dir.file("nabidka"), dir.file("plocha"));
    EXPECT_EQ(od.Polozky(), (QStringList{s("Zaro-Rideziri 00001"), s("Zaro-Rideziri 00999")}));
    Result<Odinstalace::Odebrano> v = od.Odeber({s("Zaro-Rideziri 00001")});
    ASSERT_TRUE(v.ok()) << v.error().toStdString();
    EXPECT_FALSE(v.ok() && v->konec);
    // Removing one precinct deletes its data folder and shortcut, leaves the other precinct, and
    // does not end the uninstallation.
    EXPECT_FALSE(QFileInfo::exists(program() + "Data/00001"));
    EXPECT_FALSE(QFileInfo::exists(dir.file("plocha/Zaro-Rideziri 00001.desktop")));
    EXPECT_TRUE(QFileInfo(program() + "Data/00999/STANICE.RCD").isFile());
    EXPECT_EQ(od.Polozky(), QStringList{s("Zaro-Rideziri 00999")});

    // Nothing ticked: nothing changes.
    v = od.Odeber({});
    EXPECT_TRUE(v.ok());
    EXPECT_FALSE(v.ok() && v->konec);
    EXPECT_EQ(od.Polozky().size(), 1);

    // Removing the last precinct removes the installation directory and the menu folder and
    // empties the desktop, but never touches the medium.
    v = od.Odeber({s("Zaro-Rideziri 00999")});
    ASSERT_TRUE(v.ok()) << v.error().toStdString();
    EXPECT_TRUE(v->konec);
    EXPECT_EQ(v->zprava, s("Byla provedena úplná odinstalce"));
    EXPECT_FALSE(QFileInfo::exists(adresar));
    EXPECT_FALSE(QFileInfo::exists(dir.file("nabidka/Zorud2022")));
    EXPECT_TRUE(QDir(dir.file("plocha")).isEmpty());
    EXPECT_TRUE(QFileInfo(medium + "Velinst").isFile()) << "the medium stays";
}

// When a backup exists, removing every precinct still ends the uninstallation. The installation
// directory stays with its backups, and the message asks the user to remove it.
TEST_F(InstalaceZMedia, RemovalWithABackupNamesItsFolder)
{
    auto inst = vytvor(false);
    instalujOkrsek(*inst, s("999"));
    ASSERT_TRUE(writeFile(program() + "Data/00999/OO999999.00999", "data"));
    instalujOkrsek(*inst, s("999"));
    Odinstalace od(s("2022"), dir.file("nabidka"), dir.file("plocha"));
    const Result<Odinstalace::Odebrano> v = od.Odeber(od.Polozky());
    ASSERT_TRUE(v.ok()) << v.error().toStdString();
    EXPECT_TRUE(v->konec);
    EXPECT_EQ(v->zprava, s("Pro úplnou odinstalaci odeberte adresář ") + adresar + "/");
    EXPECT_TRUE(QFileInfo(adresar + "/zalohy/00999-20220920-1405/OO999999.00999").isFile());
}

// One entry is redirected to a folder the installation did not make and another reaches the
// program folder through a link. Odeber fails, nothing on either side is deleted, and both entries
// remain listed.
TEST_F(InstalaceZMedia, RemovalRefusesAForeignTreeAndALink)
{
    auto inst = vytvor(false);
    instalujOkrsek(*inst, s("999"));
    // A user pointed the entry at a folder of their own, and another at a link.
    const QString cizi = dir.file("moje");
    ASSERT_TRUE(QDir().mkpath(cizi + "/data/00999"));
    ASSERT_TRUE(writeFile(cizi + "/data/00999/dulezite.txt", "x"));
    platform::OdkazProgramu o{s("Zaro-Rideziri 00999"), cizi + "/Velomir", s("00999"), cizi + "/"};
    ASSERT_TRUE(platform::ZapisOdkaz(dir.file("nabidka/Zorud2022/Zaro-Rideziri 00999.desktop"), o).ok());
    ASSERT_TRUE(QFile::link(program(), dir.file("odkaz")));
    platform::OdkazProgramu pm{s("Zaro-Rideziri"), dir.file("odkaz/Velosber"), QString(), dir.file("odkaz/")};
    ASSERT_TRUE(platform::ZapisOdkaz(dir.file("nabidka/Zorud2022/Zaro-Rideziri.desktop"), pm).ok());

    Odinstalace od(s("2022"), dir.file("nabidka"), dir.file("plocha"));
    const Result<Odinstalace::Odebrano> v = od.Odeber(od.Polozky());
    EXPECT_FALSE(v.ok());
    EXPECT_FALSE(v.ok() && v->konec);
    EXPECT_TRUE(QFileInfo(cizi + "/data/00999/dulezite.txt").isFile());
    EXPECT_TRUE(QFileInfo(program() + "Data/00999/STANICE.RCD").isFile());
    EXPECT_EQ(od.Polozky().size(), 2) << "refused entries stay listed";
}

// A precinct folder replaced by a symlink makes BInstalovat fail with a message about the link.
// Nothing is written into the linked folder.
TEST_F(InstalaceZMedia, APrecinctFolderBehindALinkIsRefused)
{
    auto inst = vytvor(false);
    instalujOkrsek(*inst, s("999"));
    // Someone replaced the precinct directory by a link to their own folder.
    const QString cizi = dir.file("cizi");
    ASSERT_TRUE(QDir().mkpath(cizi));
    ASSERT_TRUE(writeFile(cizi + "/moje.txt", "x"));
    ASSERT_TRUE(QDir(program() + "Data/00999").removeRecursively());
    ASSERT_TRUE(QFile::link(cizi, program() + "Data/00999"));
    auto znovu = vytvor(false);
    ASSERT_TRUE(znovu->PripravPracovniAdresar().ok());
    const Result<NalezenaObec> n = znovu->NajdiObec();
    ASSERT_TRUE(n.ok());
    UdajeInstalace u;
    u.obec = n->obec;
    u.nazevObce = n->nazevObce;
    u.okrsek = s("00999");
    Status k = znovu->BInstalovat(u);
    EXPECT_FALSE(k.ok());
    EXPECT_FALSE(k.ok());
    EXPECT_TRUE(k.error().contains(s("symbolický odkaz"))) << k.error().toStdString();
    EXPECT_TRUE(QFileInfo(cizi + "/moje.txt").isFile());
    EXPECT_FALSE(QFileInfo::exists(cizi + "/STANICE.RCD"));
}

// A program folder that exists before the first installation: one the installation did
// not make keeps what is in it and is refused; an empty one (or one holding only the
// temporary file of a marker whose writing was cut short) is no one's and is taken over.
TEST_F(InstalaceZMedia, AForeignProgramFolderIsRefusedAnEmptyOneTakenOver)
{
    // soubor is created inside the program folder before installing. prevzat says whether the
    // installation should take the folder over.
    struct Pripad
    {
        const char *popis;
        const char *soubor; // what the folder holds; nullptr: nothing
        bool prevzat;
    };
    const Pripad pripady[] = {
        {"a user's folder", "moje.txt", false},
        {"an empty folder", nullptr, true},
        {"a marker cut short", ".velo-instalace.4194305-0.tmp", true},
    };
    for (const Pripad &p : pripady) {
        SCOPED_TRACE(p.popis);
        // Each case starts from an installation directory holding only the prepared program
        // folder.
        ASSERT_TRUE(QDir(adresar).removeRecursively());
        ASSERT_TRUE(QDir().mkpath(program()));
        if (p.soubor) {
            ASSERT_TRUE(writeFile(program() + s(p.soubor), "x"));
        }
        auto inst = vytvor(false);
        ASSERT_TRUE(inst->PripravPracovniAdresar().ok());
        ASSERT_TRUE(inst->NajdiObec().ok());
        UdajeInstalace u;
        u.obec = s("999999");
        const Result<NalezenaObec> obec = inst->KontrolaObce(u.obec);
        ASSERT_TRUE(obec.ok());
        u.nazevObce = obec->nazevObce;
        const Result<std::optional<QString>> cislo = inst->KontrolaOkrsku(s("999"));
        ASSERT_TRUE(cislo.ok());
        u.okrsek = cislo->value_or(s("999"));
        const Status k = inst->BInstalovat(u);
        if (p.prevzat) {
            EXPECT_TRUE(k.ok()) << k.error().toStdString();
            EXPECT_TRUE(platform::isMarkedTree(program()));
            EXPECT_TRUE(QFileInfo(program() + s("Data/00999/STANICE.RCD")).isFile());
            // A taken-over folder is marked and filled, and a leftover temporary marker file is
            // gone.
            EXPECT_FALSE(p.soubor && QFileInfo::exists(program() + s(p.soubor)));
        } else {
            EXPECT_FALSE(k.ok());
            EXPECT_TRUE(k.error().contains(s("nevytvořila instalace; instalace do něj nezapíše")))
                << k.error().toStdString();
            // A refused folder still holds only the user's file.
            EXPECT_EQ(QDir(program()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                      QStringList{s(p.soubor)});
        }
    }
}

} // namespace
