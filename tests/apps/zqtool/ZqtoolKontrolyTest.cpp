// zqtool kontroly on the demonstration precinct (installed with zqtool instalace
// from the delivered registers), with data files written by zqtool data --zapis.
#include "TestPaths.h"
#include "checks/Dopocty.h"
#include "data/VysledkoveSoubory.h"
#include "export/DataOkrskuJson.h"
#include "support/DemoOkrsek.h"
#include "support/QtTisk.h"
#include "support/TestSupport.h"
#include "support/Zqtool.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QMap>
#include <QProcess>
#include <gtest/gtest.h>

using testsupport::Beh;
using testsupport::TempDir;
using testsupport::zqtool;
namespace demo = testsupport::demo;

namespace {

// Every file below `dir` with its SHA-256.
QMap<QString, QByteArray> otisk(const QString &dir)
{
    // The map is keyed by path, so comparing two maps catches a file added, removed or changed.
    QMap<QString, QByteArray> m;
    // Hidden files are included, so a change to a dotfile also counts.
    for (QDirIterator it(dir, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();) {
        const QString f = it.next();
        m.insert(f, QCryptographicHash::hash(testsupport::readFile(f), QCryptographicHash::Sha256));
    }
    return m;
}

// Uses dir, okrsek and Uloz from testsupport::demo::DemoSKomisiTest.
class DemoOkrsek : public testsupport::demo::DemoSKomisiTest
{
protected:
    // A correct record: every candidate's votes, the derived fields computed.
    static DataOkrsku spravnyZapis()
    {
        // Six candidate vote counts; Prepocitej then computes the fields derived from them.
        DataOkrsku d = demo::Zapis({.hlasu = {200, 300, 400, 150, 250, 100}});
        demo::Prepocitej(d);
        return d;
    }

    Beh kontroly(const QStringList &dalsi = {})
    {
        // The folder is fingerprinted before and after, so every check run in these tests also
        // asserts that no file changed.
        const auto pred = otisk(dir.path());
        // The precinct folder `okrsek` is the command's first argument.
        Beh b = zqtool(QStringList{QStringLiteral("kontroly"), okrsek} + dalsi);
        EXPECT_EQ(otisk(dir.path()), pred) << "the check run changed a file";
        return b;
    }
};

} // namespace

TEST_F(DemoOkrsek, CorrectRecord)
{
    Uloz(QStringLiteral("OO999999.00999"), spravnyZapis());
    // A clean record exits 0 with the exact three-line summary.
    Beh b = kontroly({QStringLiteral("--typ"), QStringLiteral("1")});
    EXPECT_EQ(b.kod, 0) << b.err.toStdString();
    EXPECT_EQ(b.out, QStringLiteral("Nebyly zjištěny žádné chyby.\n"
                                    "\n"
                                    "Blokující chyby: ne, propustitelné chyby: ne, upozornění: ne\n"));
}

TEST_F(DemoOkrsek, PassableErrorsAndWarningsOnly)
{
    DataOkrsku d = spravnyZapis();
    d.T3.VydObalky = 850;    // 08: more envelopes than voters; 97: turnout over 90 %
    d.T3.OdevzdObalky = 845; // 95: few valid votes per envelope
    demo::Prepocitej(d);
    Uloz(QStringLiteral("EO999999.00999"), d);
    Beh b = kontroly({QStringLiteral("--typ"), QStringLiteral("1")});
    // Passable errors and warnings still exit 0; only blocking errors give 1.
    EXPECT_EQ(b.kod, 0) << b.err.toStdString();
    EXPECT_EQ(b.out, QStringLiteral("8 - Vydaných obálek je více než voličů v seznamu\n"
                                    "95 - Neobvykle málo platných hlasů na jednu obálku\n"
                                    "97 - Neobvykle vysoká volební účast (nad 90 %)\n"
                                    "\n"
                                    "Blokující chyby: ne, propustitelné chyby: ano, upozornění: ano\n"));
}

TEST_F(DemoOkrsek, BlockingErrorsByParty)
{
    DataOkrsku d = spravnyZapis();
    d.HL[4].HlasyKand[14] = 5;  // list 4 has 12 candidates
    d.HL[1].HlasyKand[3] = 600; // more than the 598 envelopes returned
    d.T3.PlatneHlasy += 400;
    demo::Prepocitej(d);
    // KC2 is changed after Prepocitej so it stays wrong and produces error 18.
    d.T3.KC2 += 1;
    demo::PrepocitejTS(d);
    Uloz(QStringLiteral("EO999999.00999"), d);
    Beh b = kontroly({QStringLiteral("--typ"), QStringLiteral("1")});
    // Blocking errors exit 1. The precinct's errors come first, then each party's errors under its
    // ballot number, indented.
    EXPECT_EQ(b.kod, 1) << b.err.toStdString();
    EXPECT_EQ(b.out, QStringLiteral("18 - Chybné kontrolní číslo KČ2\n"
                                    "\n"
                                    "Pořadové číslo strany: 1\n"
                                    "  24 - Kandidát má více hlasů než je odevzdaných obálek (kand. č. 3)\n"
                                    "\n"
                                    "Pořadové číslo strany: 4\n"
                                    "  25 - Hlasy strany se nerovnají součtu hlasů jejích kandidátů\n"
                                    "  26 - Hlasy u čísla kandidáta, které strana nemá (14)\n"
                                    "  29 - Chybné číslo posledního kandidáta s hlasy\n"
                                    "\n"
                                    "Blokující chyby: ano, propustitelné chyby: ne, upozornění: ne\n"));
}

TEST_F(DemoOkrsek, TheCheckedFileWinsOverTheUncheckedOne)
{
    DataOkrsku chybny = spravnyZapis();
    chybny.T3.KC2 += 1;
    // The unchecked E file carries a wrong KC2 and the checked O file is correct; exit 0 shows
    // that the O file is the one checked.
    Uloz(QStringLiteral("EO999999.00999"), chybny);
    Uloz(QStringLiteral("OO999999.00999"), spravnyZapis());
    Beh b = kontroly({QStringLiteral("--typ"), QStringLiteral("1")});
    EXPECT_EQ(b.kod, 0) << b.out.toStdString();
}

TEST_F(DemoOkrsek, CommissionReadFromItsFiles)
{
    // The commission files are read, then stored again with a single named member.
    VysledkoveSoubory v(okrsek);
    ASSERT_TRUE(v.NactiHlaso().ok());
    v.Komise = {{QStringLiteral("Jen jeden člen")}};
    ASSERT_TRUE(v.UlozKomisi().ok()); // 7 present, one name stored
    Uloz(QStringLiteral("OO999999.00999"), spravnyZapis());
    Beh b = kontroly({QStringLiteral("--typ"), QStringLiteral("1")});
    // The incomplete commission is a blocking error, so the run exits 1.
    EXPECT_EQ(b.kod, 1);
    EXPECT_TRUE(b.out.startsWith(QStringLiteral("39 - Neúplné údaje o okrskové volební komisi Nalezené problémy: "
                                                "není vyplněno jméno ostatního člena komise\n")))
        << b.out.toStdString();
}

TEST_F(DemoOkrsek, RunsThatCannotStart)
{
    // Each row gives the arguments and a text the error must contain. Every row exits 2 with
    // nothing on standard output, and the first fails because no data file is saved yet.
    struct
    {
        QStringList args;
        const char *hlaska;
    } const radky[] = {
        {{QStringLiteral("--typ"), QStringLiteral("1")}, "Data nejsou pořízena!!!"},
        {{QStringLiteral("--typ"), QStringLiteral("3")}, "--typ"},
        {{}, "--typ"},
        {{QStringLiteral("--typ"), QStringLiteral("1"), QStringLiteral("--program"), QStringLiteral("/nonexistent/x")},
         "neexistuje"},
    };
    for (const auto &r : radky) {
        Beh b = kontroly(r.args);
        EXPECT_EQ(b.kod, 2) << r.hlaska;
        EXPECT_TRUE(b.out.isEmpty());
        EXPECT_TRUE(b.err.contains(QString::fromUtf8(r.hlaska))) << b.err.toStdString();
    }

    // Council type 2 is not elected in the demonstration precinct.
    Uloz(QStringLiteral("OC999999.00999"), spravnyZapis());
    Beh b = kontroly({QStringLiteral("--typ"), QStringLiteral("2")});
    EXPECT_EQ(b.kod, 2);
    EXPECT_TRUE(b.err.contains(QStringLiteral("není v registru"))) << b.err.toStdString();

    // The demonstration install has no Data/00001 folder.
    Beh chybiAdresar =
        zqtool({QStringLiteral("kontroly"), dir.file("Data/00001"), QStringLiteral("--typ"), QStringLiteral("1")});
    EXPECT_EQ(chybiAdresar.kod, 2);
    EXPECT_TRUE(chybiAdresar.err.contains(QStringLiteral("neexistuje"))) << chybiAdresar.err.toStdString();
}

// A record file one byte longer (or shorter) than a whole number of records was not
// written whole by us: the check run refuses it, naming it, instead of checking what a
// damaged file happens to hold.
TEST_F(DemoOkrsek, RecordFilesOfNoWholeNumberOfRecordsStopTheRun)
{
    Uloz(QStringLiteral("OO999999.00999"), spravnyZapis());
    // Each row gives a file, its record length and the bytes added (positive) or cut off
    // (negative). Adding 1195 to HLASO.RCD adds one whole record plus one byte, so the size is
    // still no multiple of 1194.
    struct
    {
        const char *soubor;
        int velikost;
        int zmena;
    } const radky[] = {
        {"STANICE.RCD", 256, 1}, {"HLASO.RCD", 1194, 1}, {"HLASO.RCD", 1194, 1195},
        {"KOMISE.RCD", 51, 1},   {"OKRSKY.RCD", 148, 1}, {"STRANY.RCD", 169, -1},
    };
    for (const auto &r : radky) {
        SCOPED_TRACE(std::string(r.soubor) + " " + std::to_string(r.zmena));
        const QString cesta = okrsek + QString::fromLatin1(r.soubor);
        const QByteArray puvodni = testsupport::readFile(cesta);
        // Each file starts out whole, so the change alone makes it damaged.
        ASSERT_EQ(puvodni.size() % r.velikost, 0);
        ASSERT_TRUE(testsupport::writeFile(cesta, r.zmena > 0 ? puvodni + QByteArray(r.zmena, '\0')
                                                              : puvodni.left(puvodni.size() + r.zmena)));
        Beh b = kontroly({QStringLiteral("--typ"), QStringLiteral("1")});
        EXPECT_EQ(b.kod, 2);
        EXPECT_TRUE(b.out.isEmpty());
        EXPECT_TRUE(
            b.err.contains(QStringLiteral("Soubor „%1“ je poškozen: má %2 bajtů, což není násobek délky záznamu "
                                          "(%3 bajtů).")
                               .arg(cesta)
                               .arg(puvodni.size() + r.zmena)
                               .arg(r.velikost)))
            << b.err.toStdString();
        // The file is restored before the next row, so each row damages only one file.
        ASSERT_TRUE(testsupport::writeFile(cesta, puvodni));
    }
    // With every file restored, the run passes again.
    EXPECT_EQ(kontroly({QStringLiteral("--typ"), QStringLiteral("1")}).kod, 0);
}
