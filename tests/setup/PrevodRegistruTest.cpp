/*
 * Runs PrevodRegistru end to end: the XML registers in a program folder become the binary .RCD
 * files of a precinct or receiving-point installation. Each test builds an Instalace, damages,
 * renames or removes input files as needed, and converts through Instalace::okrsek or
 * Instalace::pm. It then checks the result flags, the message text and the files left in both
 * folders. Output is compared byte by byte with golden files, which are rewritten when
 * VELO_UPDATE_GOLDEN is set. Files are sliced by record size: 148 bytes per TOkrsekRec, 169 per
 * TStranaRec and 95 per TKandidatRec.
 */
#include "setup/PrevodRegistru.h"
#include "TestPaths.h"
#include "data/RegistrZaznamy.h"
#include "platform/PathResolver.h"
#include "support/QtTisk.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

using testsupport::readFile;
using testsupport::s;
using testsupport::TempDir;
using testsupport::writeFile;

namespace {

// Each path ends in a slash because file names are appended to it directly.
const QString Registry = s(VELO_RESOURCES_DIR "/registry/");
const QString Golden = s(VELO_SOURCE_DIR "/tests/setup/golden/");
const QString Chybne = s(VELO_SOURCE_DIR "/tests/setup/fixtures/chybne/");

// A program folder holding a copy of the demonstration registers, and a precinct
// directory below it.
struct Instalace
{
    // prog() and cil() append names straight onto path(), so they rely on it ending in a
    // separator.
    TempDir dir;
    QString prog() const { return dir.path(); }
    // The precinct folder lies inside the program folder, so a precinct conversion writes into
    // both.
    QString cil() const { return dir.path() + s("data/00999/"); }

    Instalace()
    {
        for (const QString &f : QDir(Registry).entryList(QDir::Files))
            QFile::copy(Registry + f, prog() + f);
        QDir().mkpath(cil());
    }

    // Renames the three registers to another key.
    void prejmenuj(const QString &klic)
    {
        // Only the municipality, list and candidate registers get the new key. The voter counts
        // and the catalogues keep their names.
        for (const char *p : {"ZQRZ", "ZQRS", "ZQRK"}) {
            const QString pred = QString::fromLatin1(p);
            // NazevRegistru joins prefix and key and cuts the result to twelve characters; for
            // example, ZQRZ with key 12345 gives ZQRZ12345.XM.
            QFile::rename(prog() + pred + s("9999.XML"), prog() + NazevRegistru(pred, klic));
        }
    }

    // Installs precinct cislo of municipality obec into cil(). Station "00" and receiving point
    // "000" are fixed, and the key defaults to that of the demonstration registers.
    VysledekPrevodu okrsek(const QString &obec, int cislo, const QString &klic = s("9999")) const
    {
        ParametryPrevodu p;
        p.druh = DruhInstalace::Okrsek;
        p.adresarProgramu = prog();
        p.cilovyAdresar = cil();
        p.stanice.Stanice = s("00");
        p.stanice.CisloPM = s("000");
        p.stanice.Obec = obec;
        p.stanice.Okrsek = cislo;
        p.klicRegistru = klic;
        return PrevodRegistru(p);
    }

    // A receiving point writes into the program folder itself and uses its own number as register
    // key. Callers therefore rename the registers first with prejmenuj.
    VysledekPrevodu pm(const QString &cislo) const
    {
        ParametryPrevodu p;
        p.druh = DruhInstalace::PrebiraciMisto;
        p.adresarProgramu = prog();
        p.cilovyAdresar = prog();
        p.stanice.CisloPM = cislo;
        p.klicRegistru = cislo;
        return PrevodRegistru(p);
    }
};

bool aktualizovatGolden()
{
    return qEnvironmentVariableIsSet("VELO_UPDATE_GOLDEN");
}

// Reports a size difference and the first differing byte, with up to 16 bytes from that point on
// each side in hex. Only the first difference is reported.
void porovnejSGolden(const QString &soubor, const QString &golden)
{
    const QByteArray mame = readFile(soubor);
    ASSERT_TRUE(QFileInfo::exists(soubor)) << soubor.toStdString();
    // With VELO_UPDATE_GOLDEN set, the produced bytes become the golden file, so the comparison
    // that follows passes by construction.
    if (aktualizovatGolden()) {
        ASSERT_TRUE(writeFile(golden, mame));
    }
    const QByteArray cekame = readFile(golden);
    // An empty or absent golden file counts as a failure rather than as a match.
    ASSERT_FALSE(cekame.isEmpty()) << "golden file missing: " << golden.toStdString();
    EXPECT_EQ(mame.size(), cekame.size()) << soubor.toStdString();
    for (qsizetype i = 0; i < qMin(mame.size(), cekame.size()); ++i) {
        if (mame.at(i) != cekame.at(i)) {
            ADD_FAILURE() << soubor.toStdString() << ": first difference at byte " << i << ": "
                          << testsupport::hex(mame.mid(i, 16)).toStdString() << " instead of "
                          << testsupport::hex(cekame.mid(i, 16)).toStdString();
            break;
        }
    }
}

TEST(PrevodRegistru, DemonstrationRegistersGiveTheGoldenFiles)
{
    struct Pripad
    {
        const char *golden;
        const char *obec;
        int okrsek;
        const char *pm; // receiving point when set
        const char *okres, *nazevOkresu;
    };
    const QList<Pripad> pripady{
        {"okrsek-999999-00999", "999999", 999, nullptr, "9901", "Demonstrační okres"},
        {"okrsek-598101-01002", "598101", 1002, nullptr, "9902", "Velkov – statutární "},
        {"okrsek-597001-00005", "597001", 5, nullptr, "9903", "Lesnov"},
        {"pm-998", nullptr, 0, "998", "9902", "Velkov – statutární "},
        {"pm-999", nullptr, 0, "999", "9901", "Demonstrační okres"},
    };
    for (const Pripad &p : pripady) {
        SCOPED_TRACE(p.golden);
        // Each case gets a fresh folder, so files written by one case cannot be read by the next.
        Instalace inst;
        VysledekPrevodu v;
        QStringList cilove{s("OKRSKY.RCD"), s("STRANY.RCD"), s("KANDIDAT.RCD")};
        QStringList programove{s("ZQRVOK.RCD"), s("CISCHYB.RCD"), s("CISAKCE.RCD")};
        QString cil = inst.cil();
        // Receiving points write their target files into the program folder, so cil is switched to
        // it. The registers are renamed to the receiving-point key first.
        if (p.pm) {
            inst.prejmenuj(s(p.pm));
            v = inst.pm(s(p.pm));
            cil = inst.prog();
        } else {
            v = inst.okrsek(s(p.obec), p.okrsek);
        }
        ASSERT_TRUE(v.ok()) << v.stav.error().toStdString();
        EXPECT_EQ(v.kod, 11);
        EXPECT_EQ(v.Okres, s(p.okres));
        EXPECT_EQ(v.NazevOkresu, s(p.nazevOkresu));
        const QString g = Golden + s(p.golden) + QLatin1Char('/');
        for (const QString &f : cilove)
            porovnejSGolden(cil + f, g + f);
        for (const QString &f : programove)
            porovnejSGolden(inst.prog() + f, g + f);
        // The first precinct installed leaves its precinct register in the program folder.
        if (!p.pm) {
            EXPECT_EQ(readFile(inst.prog() + s("OKRSKY.RCD")), readFile(cil + s("OKRSKY.RCD")));
        }
    }
}

TEST(PrevodRegistru, DemonstrationPrecinct)
{
    Instalace inst;
    ASSERT_TRUE(inst.okrsek(s("999999"), 999).ok());
    // The file holds one precinct record, six TStranaRec records, and 71 candidates in total
    // across the six lists (37 + 8 + 5 + 12 + 6 + 3).
    const QByteArray okrsky = readFile(inst.cil() + s("OKRSKY.RCD"));
    ASSERT_EQ(okrsky.size(), 148);
    const TOkrsekRec o = TOkrsekRec::fromBytes(okrsky);
    EXPECT_EQ(o.Okrsek, 999);
    EXPECT_EQ(o.TypZastup, s("1"));
    EXPECT_EQ(o.NazevObce, s("Věžná Lhota"));
    EXPECT_EQ(o.PocetVS, s(" 6"));

    const QByteArray strany = readFile(inst.cil() + s("STRANY.RCD"));
    ASSERT_EQ(strany.size(), 6 * 169);
    EXPECT_EQ(TStranaRec::fromBytes(strany.left(169)).PocetKand, s("37"));
    // The fourth list's NazevCelk decodes to 120 characters.
    EXPECT_EQ(TStranaRec::fromBytes(strany.mid(3 * 169, 169)).NazevCelk.size(), 120);

    const QByteArray kandidati = readFile(inst.cil() + s("KANDIDAT.RCD"));
    ASSERT_EQ(kandidati.size() % 95, 0);
    int neplatnych = 0, bezVeku = 0;
    for (qsizetype i = 0; i < kandidati.size(); i += 95) {
        const TKandidatRec k = TKandidatRec::fromBytes(kandidati.mid(i, 95));
        // Across all candidates, one record is not valid ("A") and one has age "  0".
        neplatnych += k.Platnost != s("A");
        bezVeku += k.Vek == s("  0");
    }
    EXPECT_EQ(kandidati.size() / 95, 37 + 8 + 5 + 12 + 6 + 3);
    EXPECT_EQ(neplatnych, 1);
    EXPECT_EQ(bezVeku, 1);
}

TEST(PrevodRegistru, CityDistrictPrecinctElectsBothCouncilTypes)
{
    Instalace inst;
    // Precinct 3001 of 598103 gives two records: first the district council with a count of one,
    // then city council 598100 with "9999".
    ASSERT_TRUE(inst.okrsek(s("598103"), 3001).ok());
    const QByteArray okrsky = readFile(inst.cil() + s("OKRSKY.RCD"));
    ASSERT_EQ(okrsky.size(), 2 * 148);
    const TOkrsekRec obvod = TOkrsekRec::fromBytes(okrsky.left(148));
    const TOkrsekRec mesto = TOkrsekRec::fromBytes(okrsky.mid(148));
    EXPECT_EQ(obvod.TypZastup, s("2"));
    EXPECT_EQ(obvod.PocetOkrsku, s("   1"));
    EXPECT_EQ(mesto.TypZastup, s("1"));
    EXPECT_EQ(mesto.KodZastup, s("598100"));
    EXPECT_EQ(mesto.PocetOkrsku, s("9999"));
}

TEST(PrevodRegistru, FileNamesAnyCaseAndCutToTwelveCharacters)
{
    Instalace inst;
    // Every file name is lowercased, yet the registers are still found and KANDIDAT.RCD matches
    // its golden file. CISCHYB.RCD may then be written in either case.
    for (const QString &f : QDir(inst.prog()).entryList(QDir::Files))
        QFile::rename(inst.prog() + f, inst.prog() + f.toLower());
    const VysledekPrevodu v = inst.okrsek(s("999999"), 999);
    ASSERT_TRUE(v.ok()) << v.stav.error().toStdString();
    EXPECT_EQ(readFile(inst.cil() + s("KANDIDAT.RCD")), readFile(Golden + s("okrsek-999999-00999/KANDIDAT.RCD")));
    EXPECT_TRUE(QFileInfo::exists(inst.prog() + s("cischyb.rcd")) || QFileInfo::exists(inst.prog() + s("CISCHYB.RCD")));

    Instalace dlouhy;
    // Key 12345 makes register names longer than twelve characters. The conversion still finds the
    // registers under the cut names.
    dlouhy.prejmenuj(s("12345"));
    EXPECT_EQ(NazevRegistru(s("ZQRZ"), s("12345")), s("ZQRZ12345.XM"));
    const VysledekPrevodu w = dlouhy.okrsek(s("999999"), 999, s("12345"));
    ASSERT_TRUE(w.ok()) << w.stav.error().toStdString();
    EXPECT_EQ(w.kod, 11);
}

TEST(PrevodRegistru, MissingListsOrMunicipalityRegister)
{
    {
        Instalace inst;
        QFile::remove(inst.prog() + s("ZQRK9999.XML"));
        const VysledekPrevodu v = inst.okrsek(s("999999"), 999);
        ASSERT_TRUE(v.ok()) << v.stav.error().toStdString();
        // Without the candidate register the conversion still succeeds with kod 1. It gives one
        // warning, sets bezKandidatnichListin and writes only OKRSKY.RCD.
        EXPECT_EQ(v.kod, 1);
        EXPECT_TRUE(v.bezKandidatnichListin);
        ASSERT_EQ(v.upozorneni.size(), 1);
        EXPECT_TRUE(v.upozorneni[0].startsWith(s("Registr kandidátů „"))) << v.upozorneni[0].toStdString();
        EXPECT_TRUE(v.upozorneni[0].endsWith(
            s("ZQRK9999.XML“ nebyl nalezen: soubory STRANY.RCD a KANDIDAT.RCD nebyly vytvořeny.")));
        EXPECT_EQ(readFile(inst.cil() + s("OKRSKY.RCD")).size(), 148);
        EXPECT_FALSE(QFileInfo::exists(inst.cil() + s("STRANY.RCD")));
        EXPECT_FALSE(QFileInfo::exists(inst.cil() + s("KANDIDAT.RCD")));
        // Without the merge nothing is copied into the program folder.
        EXPECT_FALSE(QFileInfo::exists(inst.prog() + s("OKRSKY.RCD")));
        // The catalogues are still converted into the program folder.
        EXPECT_TRUE(QFileInfo::exists(inst.prog() + s("CISCHYB.RCD")));
    }
    {
        Instalace inst;
        QFile::remove(inst.prog() + s("ZQRZ9999.XML"));
        const VysledekPrevodu v = inst.okrsek(s("999999"), 999);
        ASSERT_FALSE(v.ok());
        EXPECT_TRUE(v.chybaKontrolyRegistru);
        EXPECT_EQ(v.stav.error(), s("Chyba při kontrole registrů\nInstalace bude ukončena"));
        // A failed conversion puts none of its files in place: no empty register is
        // left for the precinct program to read.
        EXPECT_FALSE(QFileInfo::exists(inst.cil() + s("OKRSKY.RCD")));
        EXPECT_FALSE(QFileInfo::exists(inst.cil() + s("STRANY.RCD")));
        EXPECT_FALSE(QFileInfo::exists(inst.prog() + s("ZQRVOK.RCD")));
    }
    {
        // Nothing under the register key at all: no precinct record is a failed check,
        // not an empty installation.
        Instalace inst;
        // No register carries key 1234, so no precinct record is found and kod stays 0.
        const VysledekPrevodu v = inst.okrsek(s("999999"), 999, s("1234"));
        ASSERT_FALSE(v.ok());
        EXPECT_TRUE(v.chybaKontrolyRegistru);
        EXPECT_EQ(v.kod, 0);
        EXPECT_FALSE(QFileInfo::exists(inst.prog() + s("ZQRVOK.RCD")));
    }
    {
        // A precinct that no row covers.
        Instalace inst;
        // Precinct 500 lies in no range of 999999, which also counts as a failed register check.
        const VysledekPrevodu v = inst.okrsek(s("999999"), 500);
        EXPECT_TRUE(v.chybaKontrolyRegistru);
    }
}

TEST(PrevodRegistru, PrecinctRegisterCopiedIntoTheProgramFolderOnlyOnce)
{
    Instalace inst;
    // A precinct register is already present under a lower-case name. It stays byte for byte and
    // no upper-case twin appears, so the check before the copy ignores case.
    ASSERT_TRUE(writeFile(inst.prog() + s("okrsky.rcd"), QByteArray(148, 'x')));
    ASSERT_TRUE(inst.okrsek(s("999999"), 999).ok());
    EXPECT_EQ(readFile(inst.prog() + s("okrsky.rcd")), QByteArray(148, 'x'));
    EXPECT_FALSE(QFileInfo::exists(inst.prog() + s("OKRSKY.RCD")));
}

TEST(PrevodRegistru, CataloguesAndVoterCounts)
{
    Instalace inst;
    // Without CISAKCE.XML no CISAKCE.RCD is written, and the conversion still succeeds.
    QFile::remove(inst.prog() + s("CISAKCE.XML"));
    // The first voter-count register by name counts.
    ASSERT_TRUE(writeFile(inst.prog() + s("zqRVOK0.xml"),
                          "<R><V><OBEC>999999</OBEC><OKRSEK>999</OKRSEK><VOL_SEZNAM>12</VOL_SEZNAM></V></R>"));
    ASSERT_TRUE(inst.okrsek(s("999999"), 999).ok());
    EXPECT_FALSE(QFileInfo::exists(inst.prog() + s("CISAKCE.RCD")));
    // The extra voter register's single row of 12 voters is what ZQRVOK.RCD holds: one 16-byte
    // record.
    const QByteArray rvok = readFile(inst.prog() + s("ZQRVOK.RCD"));
    ASSERT_EQ(rvok.size(), 16);
    EXPECT_EQ(TRvokRec::fromBytes(rvok).VolSeznam, 12);
}

TEST(PrevodRegistru, BrokenInputStopsWithItsMessage)
{
    struct Pripad
    {
        const char *nazev;
        const char *fixture; // replaces the register `cil`; null: `cil` is removed
        const char *cil;
        const char *zprava;
    };
    const QList<Pripad> pripady{
        {"municipality register lacks an element", "zqrz-chybi-prvek.xml", "ZQRZ9999.XML",
         "Soubor „ZQRZ9999.XML“, řádek registru 2 (řádek 4 souboru): chybí prvek MANDATY."},
        {"municipality register with a bad number", "zqrz-spatne-cislo.xml", "ZQRZ9999.XML",
         "Soubor „ZQRZ9999.XML“, řádek registru 1 (řádek 3 souboru): prvek POCET_VS s hodnotou „šest“ není celé "
         "číslo."},
        {"municipality register does not parse", "nedokonceny.xml", "ZQRZ9999.XML",
         "Soubor „ZQRZ9999.XML“ není platný dokument XML: dokument předčasně končí (řádek 5, sloupec 0)."},
        {"district list lacks an element", "cnumnuts-chybi-prvek.xml", "cnumnuts.xml",
         "Soubor „cnumnuts.xml“, řádek registru 2 (řádek 4 souboru): chybí prvek NAZEVNUTS."},
        {"district list missing", nullptr, "cnumnuts.xml", "Chyba vstupu/výstupu při otevírání souboru „"},
        {"list register lacks an element", "zqrs-chybi-prvek.xml", "ZQRS9999.XML",
         "Soubor „ZQRS9999.XML“, řádek registru 1 (řádek 3 souboru): chybí prvek ZKRATKAO30."},
        {"list register does not parse", "spatne-znacky.xml", "ZQRS9999.XML",
         "Soubor „ZQRS9999.XML“ není platný dokument XML: dokument není správně utvořený (řádek 3,"},
        {"candidate with a bad age", "zqrk-spatny-vek.xml", "ZQRK9999.XML",
         "Soubor „ZQRK9999.XML“, řádek registru 2 (řádek 4 souboru): prvek VEK s hodnotou „4O“ není celé číslo."},
        {"candidate name outside code page 1250", "zqrk-znak.xml", "ZQRK9999.XML",
         "Soubor „ZQRK9999.XML“, řádek registru 1 (řádek 3 souboru): prvek PRIJMENI obsahuje znak „ø“ (U+00F8), "
         "který nelze uložit v kódování Windows-1250."},
        {"voter counts with a bad number", "zqrvok-spatne-cislo.xml", "ZQRVOK9999.XML",
         "Soubor „ZQRVOK9999.XML“, řádek registru 3 (řádek 5 souboru): prvek VOL_SEZNAM s hodnotou „-“ není celé "
         "číslo."},
        {"voter counts missing", nullptr, "ZQRVOK9999.XML", "chybí registr počtu voličů (soubor ZQrvok*.XML)."},
        {"error catalogue missing", nullptr, "CISCHYBY.XML", "CISCHYBY.XML“: soubor nebo adresář neexistuje."},
        {"error catalogue without rows", "prazdny.xml", "CISCHYBY.XML",
         "Soubor „CISCHYBY.XML“ neobsahuje žádný řádek katalogu chyb."},
        {"error catalogue with a bad number", "cischyby-spatne-cislo.xml", "CISCHYBY.XML",
         "Soubor „CISCHYBY.XML“, řádek registru 2 (řádek 4 souboru): prvek CHYBA s hodnotou „A1“ není celé číslo."},
        {"event catalogue lacks an element", "cisakce-chybi-prvek.xml", "CISAKCE.XML",
         "Soubor „CISAKCE.XML“, řádek registru 1 (řádek 3 souboru): chybí prvek NAZEVAKCE."},
        {"no row for the precinct", "zqrz-jina-obec.xml", "ZQRZ9999.XML",
         "Chyba při kontrole registrů\nInstalace bude ukončena"},
        {"municipality register missing", nullptr, "ZQRZ9999.XML",
         "Chyba při kontrole registrů\nInstalace bude ukončena"},
    };
    for (const Pripad &p : pripady) {
        SCOPED_TRACE(p.nazev);
        Instalace inst;
        // Each case removes one input file and may put a fixture under its name, then installs
        // precinct 999 of 999999. The expected text is either the start or the end of the message.
        QFile::remove(inst.prog() + s(p.cil));
        if (p.fixture) {
            ASSERT_TRUE(QFile::copy(Chybne + s(p.fixture), inst.prog() + s(p.cil))) << p.fixture;
        }
        const VysledekPrevodu v = inst.okrsek(s("999999"), 999);
        ASSERT_FALSE(v.ok());
        EXPECT_TRUE(v.stav.error().startsWith(s(p.zprava)) || v.stav.error().endsWith(s(p.zprava)))
            << v.stav.error().toStdString();
        // chybaKontrolyRegistru must be set exactly when the message is the generic register-check
        // text, and clear for every specific error.
        EXPECT_EQ(v.chybaKontrolyRegistru, v.stav.error() == TextChybyKontrolyRegistru());
    }
}

TEST(PrevodRegistru, RegisterKey)
{
    TempDir d;
    TStanice st;
    st.CisloPM = s("007");
    // For a receiving point the key is CisloPM as given. For a precinct it is the KRAJ value from
    // coco.txt in the given folder, and a missing file is named in the error.
    Result<QString> pm = KlicRegistru(DruhInstalace::PrebiraciMisto, d.path(), st);
    ASSERT_TRUE(pm.ok());
    EXPECT_EQ(*pm, s("007"));

    Result<QString> chybi = KlicRegistru(DruhInstalace::Okrsek, d.path(), st);
    ASSERT_FALSE(chybi.ok());
    EXPECT_TRUE(chybi.error().contains(s("coco.txt"))) << chybi.error().toStdString();

    struct Pripad
    {
        QByteArray obsah;
        const char *kraj; // null: no value
    };
    // The cases show that the key name matches in any case and CRLF endings are accepted. Code
    // page 1250 bytes elsewhere in the file are accepted too, KRAJE does not count as KRAJ, and
    // blanks around the value are trimmed.
    const QList<Pripad> pripady{
        {"OBEC=999999\nKRAJ=9999\n", "9999"},
        {"obec=1\r\nKraj=3100\r\n", "3100"},
        {"NAZEVOBCE=V\xec\x9en\xe1\nkraj=12\n", "12"}, // code page 1250 text
        {"KRAJE=1\nOBEC=2\n", nullptr},
        {"kraj= 31 \n", "31"},
    };
    for (const Pripad &p : pripady) {
        // The same Coco.TXT is overwritten for each case. It is found although its name differs in
        // case from coco.txt.
        ASSERT_TRUE(writeFile(d.file(s("Coco.TXT")), p.obsah));
        Result<QString> k = KlicRegistru(DruhInstalace::Okrsek, d.path(), st);
        if (!p.kraj) {
            EXPECT_FALSE(k.ok());
            EXPECT_TRUE(k.error().contains(s("neobsahuje hodnotu „kraj“")));
        } else {
            ASSERT_TRUE(k.ok()) << k.error().toStdString();
            EXPECT_EQ(*k, s(p.kraj));
        }
    }
}

// The demonstration register `soubor` with the value of element `prvek` replaced in
// the first row holding `radek`.
bool zmenPrvek(const Instalace &inst, const char *soubor, const char *radek, const char *prvek, const char *hodnota)
{
    const QString cesta = inst.prog() + s(soubor);
    // Works on the file as UTF-8 text. It finds the row marker, then the element's opening tag
    // after it, then the closing tag after that, and returns false when any of the three is
    // absent.
    QString text = QString::fromUtf8(readFile(cesta));
    const qsizetype r = text.indexOf(s(radek));
    const qsizetype od = text.indexOf(s("<%1>").arg(s(prvek)), r);
    const qsizetype po = text.indexOf(s("</%1>").arg(s(prvek)), od);
    if (r < 0 || od < 0 || po < 0)
        return false;
    // Skips the element name plus '<' and '>'; for example, with prvek VEK the value starts 5
    // characters after the start of <VEK>.
    const qsizetype zacatek = od + qsizetype(std::strlen(prvek)) + 2;
    text.replace(zacatek, po - zacatek, s(hodnota));
    return writeFile(cesta, text.toUtf8());
}

TEST(PrevodRegistru, ValuesTheRecordsCannotHoldAreRefusedNamingFileRowAndElement)
{
    struct Pripad
    {
        const char *soubor, *radek, *prvek, *hodnota;
        const char *zacatek; // the message starts so
        const char *prvekAHodnota;
    };
    const QList<Pripad> pripady{
        {"ZQRZ9999.XML", "<KODZASTUP>999999", "POCET_VS", "46", "Soubor „ZQRZ9999.XML“, řádek registru 10 (",
         "prvek POCET_VS s hodnotou 46 je mimo povolený rozsah 0 až 45."},
        {"ZQRZ9999.XML", "<KODZASTUP>999999", "MANDATY", "-5", "Soubor „ZQRZ9999.XML“, řádek registru 10 (",
         "prvek MANDATY s hodnotou -5 je mimo povolený rozsah 1 až 99."},
        {"ZQRZ9999.XML", "<KODZASTUP>999999", "MANDATY", "100", "Soubor „ZQRZ9999.XML“, řádek registru 10 (",
         "prvek MANDATY s hodnotou 100 je mimo povolený rozsah 1 až 99."},
        {"ZQRZ9999.XML", "<KODZASTUP>999999", "COBVODU", "123", "Soubor „ZQRZ9999.XML“, řádek registru 10 (",
         "prvek COBVODU s hodnotou 123 je mimo povolený rozsah 0 až 99."},
        {"ZQRZ9999.XML", "<KODZASTUP>999999", "KODZASTUP", "99999X", "Soubor „ZQRZ9999.XML“, řádek registru 10 (",
         "prvek KODZASTUP s hodnotou „99999X“ není kód (jedna až šest číslic)."},
        // Any council row of the register, not only the installed precinct's.
        {"ZQRZ9999.XML", "<OBVODY>2", "OBEC", "5970A1", "Soubor „ZQRZ9999.XML“, řádek registru 3 (",
         "prvek OBEC s hodnotou „5970A1“ není kód (jedna až šest číslic)."},
        {"ZQRS9999.XML", "<KODZASTUP>999999", "POR_STR_HL", "100", "Soubor „ZQRS9999.XML“, řádek registru ",
         "prvek POR_STR_HL s hodnotou 100 je mimo povolený rozsah 1 až 45."},
        {"ZQRK9999.XML", "<KODZASTUP>999999", "POR_STR_HL", "0", "Soubor „ZQRK9999.XML“, řádek registru ",
         "prvek POR_STR_HL s hodnotou 0 je mimo povolený rozsah 1 až 45."},
        {"ZQRK9999.XML", "<KODZASTUP>999999", "PORCISLO", "71", "Soubor „ZQRK9999.XML“, řádek registru ",
         "prvek PORCISLO s hodnotou 71 je mimo povolený rozsah 1 až 70."},
        {"ZQRK9999.XML", "<KODZASTUP>999999", "VEK", "-1", "Soubor „ZQRK9999.XML“, řádek registru ",
         "prvek VEK s hodnotou -1 je mimo povolený rozsah 0 až 999."},
        {"ZQRVOK9999.XML", "<OBEC>999999", "VOL_SEZNAM", "100000", "Soubor „ZQRVOK9999.XML“, řádek registru ",
         "prvek VOL_SEZNAM s hodnotou 100000 je mimo povolený rozsah 0 až 99999."},
        {"ZQRVOK9999.XML", "<OBEC>999999", "OKRSEK", "-999", "Soubor „ZQRVOK9999.XML“, řádek registru ",
         "prvek OKRSEK s hodnotou -999 je mimo povolený rozsah 0 až 99999."},
    };
    for (const Pripad &p : pripady) {
        SCOPED_TRACE(std::string(p.soubor) + " " + p.prvek + " " + p.hodnota);
        Instalace inst;
        // Each case writes a value that its record field cannot hold. The conversion must fail
        // with a specific message, never the generic register-check text, that starts with file
        // and row and ends with element, value and allowed range.
        ASSERT_TRUE(zmenPrvek(inst, p.soubor, p.radek, p.prvek, p.hodnota));
        const VysledekPrevodu v = inst.okrsek(s("999999"), 999);
        ASSERT_FALSE(v.ok());
        EXPECT_FALSE(v.chybaKontrolyRegistru);
        EXPECT_TRUE(v.stav.error().startsWith(s(p.zacatek))) << v.stav.error().toStdString();
        EXPECT_TRUE(v.stav.error().endsWith(s(p.prvekAHodnota))) << v.stav.error().toStdString();
    }
}

TEST(PrevodRegistru, AFailedConversionLeavesTheEarlierFilesByteIdentical)
{
    Instalace inst;
    // A good conversion first leaves seven files: three in the precinct folder and four in the
    // program folder, counting the copied OKRSKY.RCD.
    ASSERT_TRUE(inst.okrsek(s("999999"), 999).ok());
    // What a good conversion left, in both folders.
    auto soubory = [&inst]() {
        QMap<QString, QByteArray> m;
        // Collects the .RCD files plus hidden dot files, so a temporary file left behind shows up
        // as an extra key.
        for (const QString &adr : {inst.prog(), inst.cil()})
            for (const QString &f : QDir(adr).entryList({s("*.RCD"), s(".*")}, QDir::Files | QDir::Hidden))
                m.insert(adr + f, readFile(adr + f));
        return m;
    };
    const QMap<QString, QByteArray> predtim = soubory();
    for (const char *f : {"OKRSKY.RCD", "STRANY.RCD", "KANDIDAT.RCD"})
        ASSERT_FALSE(predtim.value(inst.cil() + s(f)).isEmpty()) << f;
    for (const char *f : {"ZQRVOK.RCD", "CISCHYB.RCD", "CISAKCE.RCD", "OKRSKY.RCD"})
        ASSERT_FALSE(predtim.value(inst.prog() + s(f)).isEmpty()) << f;
    ASSERT_EQ(predtim.size(), 7);

    struct Pripad
    {
        const char *nazev;
        std::function<void(const Instalace &)> poskod;
    };
    const QList<Pripad> pripady{
        {"candidate register cut short",
         [](const Instalace &i) {
             const QByteArray k = readFile(i.prog() + s("ZQRK9999.XML"));
             // Keeps two thirds of the candidate register, so its XML ends mid-document.
             writeFile(i.prog() + s("ZQRK9999.XML"), k.left(k.size() * 2 / 3));
         }},
        {"no row for the precinct (the register check)",
         [](const Instalace &i) {
             // Copying under a new name, removing the original and renaming puts the fixture in
             // place under the register's own name.
             QFile::copy(Chybne + s("zqrz-jina-obec.xml"), i.prog() + s("ZQRZ9999.XML.novy"));
             QFile::remove(i.prog() + s("ZQRZ9999.XML"));
             QFile::rename(i.prog() + s("ZQRZ9999.XML.novy"), i.prog() + s("ZQRZ9999.XML"));
         }},
        {"voter counts broken", [](const Instalace &i) { zmenPrvek(i, "ZQRVOK9999.XML", "<OBEC>", "OKRSEK", "x"); }},
        {"error catalogue broken after everything else",
         [](const Instalace &i) {
             QFile::copy(Chybne + s("prazdny.xml"), i.prog() + s("CISCHYBY.XML.novy"));
             QFile::remove(i.prog() + s("CISCHYBY.XML"));
             QFile::rename(i.prog() + s("CISCHYBY.XML.novy"), i.prog() + s("CISCHYBY.XML"));
         }},
    };
    for (const Pripad &p : pripady) {
        SCOPED_TRACE(p.nazev);
        Instalace znovu;
        for (auto it = predtim.cbegin(); it != predtim.cend(); ++it) {
            QString cesta = it.key();
            // Moves the snapshot onto the fresh folder. The precinct folder lies under the program
            // folder, so one replacement maps paths in both.
            cesta.replace(inst.prog(), znovu.prog());
            ASSERT_TRUE(writeFile(cesta, it.value()));
        }
        // Breaks one input, then converts again over the restored files of the good conversion.
        p.poskod(znovu);
        const VysledekPrevodu v = znovu.okrsek(s("999999"), 999);
        ASSERT_FALSE(v.ok());
        QMap<QString, QByteArray> potom;
        for (const QString &adr : {znovu.prog(), znovu.cil()})
            for (const QString &f : QDir(adr).entryList({s("*.RCD"), s(".*")}, QDir::Files | QDir::Hidden))
                potom.insert(QString(adr + f).replace(znovu.prog(), inst.prog()), readFile(adr + f));
        // Byte-identical, and no temporary file left beside them.
        EXPECT_EQ(potom.keys(), predtim.keys());
        EXPECT_TRUE(potom == predtim);
    }
}

TEST(PrevodRegistru, OnlyRegularFilesAreRead)
{
    {
        // A named pipe without a writer would hang the import.
        Instalace inst;
        QFile::remove(inst.prog() + s("ZQRS9999.XML"));
        // A named pipe takes the place of the list register. The conversion must refuse it as not
        // a regular file rather than open it.
        ASSERT_EQ(::mkfifo(QFile::encodeName(inst.prog() + s("ZQRS9999.XML")).constData(), 0600), 0);
        const VysledekPrevodu v = inst.okrsek(s("999999"), 999);
        ASSERT_FALSE(v.ok());
        EXPECT_TRUE(v.stav.error().contains(s("ZQRS9999.XML“ nelze načíst: nejde o obyčejný soubor")))
            << v.stav.error().toStdString();
    }
    {
        Instalace inst;
        QFile::remove(inst.prog() + s("cnumnuts.xml"));
        // A directory under the district list's name is refused with its own message.
        ASSERT_TRUE(QDir().mkpath(inst.prog() + s("cnumnuts.xml")));
        const VysledekPrevodu v = inst.okrsek(s("999999"), 999);
        ASSERT_FALSE(v.ok());
        EXPECT_TRUE(v.stav.error().endsWith(s("cnumnuts.xml“: cesta vede na adresář.")))
            << v.stav.error().toStdString();
    }
}

TEST(PrevodRegistru, ASingleValueIsBounded)
{
    {
        Instalace inst;
        // 5000 characters exceed the 4096-character limit on one element. The error names the
        // file, the row and the element.
        ASSERT_TRUE(
            zmenPrvek(inst, "ZQRS9999.XML", "<KODZASTUP>999999", "NAZEVCELK", QByteArray(5000, 'a').constData()));
        const VysledekPrevodu v = inst.okrsek(s("999999"), 999);
        ASSERT_FALSE(v.ok());
        EXPECT_TRUE(v.stav.error().startsWith(s("Soubor „ZQRS9999.XML“, řádek registru ")))
            << v.stav.error().toStdString();
        EXPECT_TRUE(v.stav.error().endsWith(s("prvek NAZEVCELK je delší než 4096 znaků.")))
            << v.stav.error().toStdString();
    }
    {
        // Far longer: refused before the reader holds the text.
        Instalace inst;
        // 3 MiB in one element exceeds the reader's 65536-byte text limit. That error gives the
        // line of the file, not a register row.
        ASSERT_TRUE(zmenPrvek(inst, "ZQRZ9999.XML", "<KODZASTUP>597001", "NAZEVOBCE",
                              QByteArray(3 * 1024 * 1024, 'a').constData()));
        const VysledekPrevodu v = inst.okrsek(s("999999"), 999);
        ASSERT_FALSE(v.ok());
        EXPECT_TRUE(
            v.stav.error().startsWith(s("Soubor „ZQRZ9999.XML“ (u řádku 6 souboru): text delší než 65536 bajtů")))
            << v.stav.error().toStdString();
    }
}

} // namespace
