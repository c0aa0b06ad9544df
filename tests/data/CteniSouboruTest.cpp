// Files read whole and record files: what is refused before it is read.
#include "data/CteniSouboru.h"
#include "data/Nastaveni.h"
#include "data/RecordFile.h"
#include "data/TStanice.h"
#include "data/VysledkoveSoubory.h"
#include "support/TestSupport.h"

#include <QFile>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using testsupport::s;
using testsupport::TempDir;
using testsupport::writeFile;

namespace {

// The limit is 100 bytes, and the description is quoted in the refusal messages below.
constexpr cteni::DruhSouboru Maly{100, "zkušební soubor"};

} // namespace

TEST(CteniSouboru, OnlyRegularFilesWithinTheLimitAreRead)
{
    TempDir d;
    ASSERT_TRUE(writeFile(d.file("maly"), QByteArray(100, 'x')));
    ASSERT_TRUE(writeFile(d.file("velky"), QByteArray(101, 'x')));
    ASSERT_TRUE(writeFile(d.file("prazdny"), QByteArray()));
    // A huge sparse file costs nothing to make and must cost nothing to refuse.
    {
        QFile f(d.file("obrovsky"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Resizing an empty file to 4 GiB (4294967296 bytes) makes a sparse file, so the size
        // check must refuse it without reading it.
        ASSERT_TRUE(f.resize(qint64(4) * 1024 * 1024 * 1024));
    }
    // The link leads to a character device, which is refused by kind rather than by its size.
    ASSERT_EQ(::symlink("/dev/zero", QFile::encodeName(d.file("nuly")).constData()), 0);
    // A link to a regular file is followed, so "odkaz" reads as the 100 bytes of "maly".
    ASSERT_EQ(::symlink(QFile::encodeName(d.file("maly")).constData(), QFile::encodeName(d.file("odkaz")).constData()),
              0);
    ASSERT_EQ(::mkfifo(QFile::encodeName(d.file("roura")).constData(), 0600), 0);
    ASSERT_EQ(::mkdir(QFile::encodeName(d.file("adresar")).constData(), 0700), 0);

    struct Pripad
    {
        const char *soubor;
        // Each error fragment begins with the closing quotation mark that follows the quoted path
        // in the message.
        const char *chyba; // null: read
    };
    const Pripad pripady[] = {
        {"maly", nullptr},
        {"prazdny", nullptr},
        {"odkaz", nullptr},
        {"velky", "“ nelze načíst: má 101 bajtů, zkušební soubor smí mít nejvýše 100 bajtů."},
        {"obrovsky", "“ nelze načíst: má 4294967296 bajtů, zkušební soubor smí mít nejvýše 100 bajtů."},
        {"nuly", "“ nelze načíst: nejde o obyčejný soubor (je to zařízení, pojmenovaná roura nebo soket)."},
        // Without a writer: refused at once, never waited for.
        {"roura", "“ nelze načíst: nejde o obyčejný soubor (je to zařízení, pojmenovaná roura nebo soket)."},
        {"adresar", "“: cesta vede na adresář."},
        {"chybi", "“: soubor nebo adresář neexistuje."},
    };
    for (const Pripad &p : pripady) {
        SCOPED_TRACE(p.soubor);
        Result<QByteArray> r = cteni::CtiCelySoubor(d.file(s(p.soubor)), Maly);
        if (!p.chyba) {
            ASSERT_TRUE(r.ok()) << r.error().toStdString();
            // The only file read that is not 100 bytes long is the empty one.
            EXPECT_EQ(r->size(), QString(s(p.soubor)) == s("prazdny") ? 0 : 100);
            continue;
        }
        ASSERT_FALSE(r.ok());
        // The message must hold the full path directly followed by the expected fragment.
        EXPECT_TRUE(r.error().contains(d.file(s(p.soubor)) + s(p.chyba))) << r.error().toStdString();
        // OverObycejnySoubor checks only the kind of file, not its size. Among the refused files
        // it passes just the two regular ones that are too large, "velky" and "obrovsky".
        Status o = cteni::OverObycejnySoubor(d.file(s(p.soubor)));
        EXPECT_EQ(o.ok(), QString(s(p.soubor)).startsWith(s("velky")) || QString(s(p.soubor)) == s("obrovsky"));
    }
}

TEST(CteniSouboru, SettingsFileIsBounded)
{
    TempDir d;
    QByteArray obsah("[Instalace]\n");
    // The "[Instalace]\n" header is 12 bytes, so the file exceeds the settings limit by exactly 12
    // bytes.
    obsah.append(QByteArray(cteni::Nastaveni.limit, '#'));
    ASSERT_TRUE(writeFile(d.file("velo.ini"), obsah));
    Result<Nastaveni> n = Nastaveni::nacti(d.file("velo.ini"));
    ASSERT_FALSE(n.ok());
    EXPECT_TRUE(n.error().endsWith(s("soubor nastavení smí mít nejvýše 1048576 bajtů."))) << n.error().toStdString();
}

// A record file that is no whole number of records is damaged, whoever reads it.
TEST(CteniSouboru, RecordFilesOfNoWholeNumberOfRecordsAreRefused)
{
    TempDir d;
    struct Pripad
    {
        const char *nazev;
        int velikost;
        // A negative value makes a file shorter than one record. That is refused with an
        // input/output message, not the damage message.
        int pridat; // bytes beyond whole records (negative: fewer)
    };
    // The cases are one byte over, one byte under, two records plus one byte, 50 bytes over and 7
    // bytes over.
    const Pripad pripady[] = {
        {"STANICE.RCD", TStanice::Velikost, 1}, {"HLASO.RCD", THlaso::Velikost, 1},
        {"HLASO.RCD", THlaso::Velikost, -1},    {"HLASO.RCD", THlaso::Velikost, THlaso::Velikost + 1},
        {"KOMISE.RCD", TKomise::Velikost, 50},  {"INFOK83.RCD", TInfoK83::Velikost, 7},
    };
    for (const Pripad &p : pripady) {
        SCOPED_TRACE(std::string(p.nazev) + " " + std::to_string(p.pridat));
        const int delka = p.velikost + p.pridat;
        ASSERT_TRUE(writeFile(d.file(s(p.nazev)), QByteArray(delka, '\0')));
        RecordFile f(d.file(s(p.nazev)), p.velikost);
        Status st = f.openRead();
        ASSERT_FALSE(st.ok());
        // Only the HLASO.RCD case with -1 is shorter than one record.
        if (delka < p.velikost)
            EXPECT_EQ(st.error(),
                      s("Chyba vstupu/výstupu při čtení souboru „%1“: soubor je kratší, než je délka záznamu.")
                          .arg(d.file(s(p.nazev))));
        else
            EXPECT_EQ(st.error(), s("Soubor „%1“ je poškozen: má %2 bajtů, což není násobek délky záznamu (%3 bajtů).")
                                      .arg(d.file(s(p.nazev)))
                                      .arg(delka)
                                      .arg(p.velikost));
    }
    // The readers of the programs refuse them alike.
    ASSERT_TRUE(writeFile(d.file("STANICE.RCD"), QByteArray(TStanice::Velikost + 1, '\0')));
    EXPECT_FALSE(NactiStanici(d.file("STANICE.RCD")).ok());
    ASSERT_TRUE(writeFile(d.file("HLASO.RCD"), QByteArray(THlaso::Velikost + 1, '\0')));
    // The same VysledkoveSoubory object fails on the damaged file and then succeeds once the file
    // is rewritten at an exact record size. It therefore reads the file on each call.
    VysledkoveSoubory v(d.path());
    EXPECT_FALSE(v.NactiHlaso().ok());
    ASSERT_TRUE(writeFile(d.file("HLASO.RCD"), QByteArray(THlaso::Velikost, '\0')));
    EXPECT_TRUE(v.NactiHlaso().ok());

    // A named pipe is no record file either, and is not waited on.
    ASSERT_EQ(::mkfifo(QFile::encodeName(d.file("KOMISE.RCD.roura")).constData(), 0600), 0);
    // The pipe has no writer, so openRead must fail on its kind and must not block.
    RecordFile roura(d.file("KOMISE.RCD.roura"), TKomise::Velikost);
    Status st = roura.openRead();
    ASSERT_FALSE(st.ok());
    EXPECT_TRUE(st.error().contains(s("nejde o obyčejný soubor"))) << st.error().toStdString();
}
