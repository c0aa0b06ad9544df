// Integrity of containers and precinct data files, and the bounds of what is read:
// damaged, oversized and non-regular files are refused with a Czech message, never
// taken for data and never allowed to exhaust memory or hang.
#include "data/CteniSouboru.h"
#include "export/DataOkrskuJson.h"
#include "export/DatovySouborOkrsku.h"
#include "export/Unlib.h"
#include "support/TestSupport.h"
#include "support/VzorovaData.h"

#include <QFile>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

using namespace unlib;
using testsupport::readFile;
using testsupport::s;
using testsupport::TempDir;
using testsupport::writeFile;
using testsupport::zlibStream;

namespace {

const QString kKlic = testsupport::klic("KlicDat");
// Municipality 123456, precinct 2, council type 1: the 'E' file of this precinct is named
// EO123456.00002, as the tests below expect.
const IdentifikaceOkrsku kOkrsek{QStringLiteral("123456"), 2, 1};

// Builds the unencrypted container that Rozbal takes apart by hand, so a test can announce any
// length whatever the stream holds. It writes the value 1, the name length 8, the name "data.dmp",
// the announced length of the unpacked data and then the raw zlib stream, each number as four
// little-endian bytes.
QByteArray pack(qint32 delka, const QByteArray &proud)
{
    QByteArray p;
    // Appends v lowest byte first, so 4000 (0x0FA0) becomes A0 0F 00 00. The cast to quint32 makes
    // a negative value shift without sign extension.
    auto i32 = [&p](qint32 v) {
        for (int i = 0; i < 4; ++i)
            p.append(char((quint32(v) >> (8 * i)) & 0xFF));
    };
    i32(1);
    i32(8);
    p.append("data.dmp");
    i32(delka);
    p.append(proud);
    return p;
}

// Fills every remark number from 1 to Poznamky::Pocet with a text padded with 'x' to
// Poznamky::Delka, so each remark takes its full width and the line reaches its largest size.
Poznamky vsechnyPoznamky()
{
    Poznamky p;
    for (int i = 1; i <= Poznamky::Pocet; ++i)
        p[i] = QStringLiteral("Poznámka %1 – ").arg(i).leftJustified(Poznamky::Delka, QLatin1Char('x'));
    return p;
}

} // namespace

TEST(CelistvostKontejneru, TheStreamMustEndWithItsChecksumAndYieldTheStoredLength)
{
    // 20 characters repeated 200 times give the 4000 bytes counted in the error messages below;
    // the repetition makes the stream much shorter than the data.
    const QByteArray data = QByteArray("Okrsek 2, poznamka: ").repeated(200);
    const QByteArray proud = zlibStream(data);
    QByteArray jinySoucet = proud;
    // A zlib stream ends with its four-byte Adler-32 checksum, so flipping the lowest bit of the
    // last byte changes only the checksum while the inflated data stay the same.
    jinySoucet[jinySoucet.size() - 1] = char(jinySoucet.back() ^ 0x01);
    struct Pripad
    {
        const char *nazev;
        QByteArray pack;
        const char *chyba; // null: the data come back
    };
    // Seven trailing bytes after a complete stream are accepted. Dropping the last four bytes
    // removes exactly the checksum, so all 4000 bytes inflate but the stream is reported as ending
    // early. A header off by one either way, or zero, is refused although the stream itself is
    // intact.
    const Pripad pripady[] = {
        {"whole", pack(qint32(data.size()), proud), nullptr},
        {"the fill of the last cipher chunk after the stream", pack(qint32(data.size()), proud + "1234567"), nullptr},
        {"checksum changed", pack(qint32(data.size()), jinySoucet), "(kontrolní součet dat nesouhlasí)."},
        {"checksum missing", pack(qint32(data.size()), proud.left(proud.size() - 4)),
         "(datový proud končí předčasně, po 4000 z 4000 bajtů)."},
        {"header announces less", pack(qint32(data.size() - 1), proud),
         "(datový proud obsahuje 4000 bajtů, hlavička uvádí 3999)."},
        {"header announces more", pack(qint32(data.size() + 1), proud),
         "(datový proud obsahuje 4000 bajtů, hlavička uvádí 4001)."},
        {"header announces nothing", pack(0, proud), "(datový proud obsahuje víc než 0 bajtů uvedených v hlavičce)."},
    };
    for (const Pripad &p : pripady) {
        SCOPED_TRACE(p.nazev);
        Result<QByteArray> r = Rozbal(p.pack);
        if (!p.chyba) {
            ASSERT_TRUE(r.ok()) << r.error().toStdString();
            EXPECT_EQ(r.value(), data);
            continue;
        }
        // The refusals here share the prefix about damage or a wrong key and end with the specific
        // reason in parentheses.
        ASSERT_FALSE(r.ok());
        EXPECT_TRUE(r.error().startsWith(s("Obsah kontejneru je poškozen nebo byl použit nesprávný klíč ")))
            << r.error().toStdString();
        EXPECT_TRUE(r.error().endsWith(s(p.chyba))) << r.error().toStdString();
    }
}

TEST(CelistvostKontejneru, UnpackingStopsAtTheLimitOfItsKind)
{
    // 64 MiB of zeros in 64 kB of stream, announced as 100 bytes or as all of it.
    const QByteArray bomba = zlibStream(QByteArray(64 * 1024 * 1024, '\0'));
    // The 64 MiB of zeros must compress to under 100 kB, so a small input would expand several
    // hundredfold if inflated without a bound.
    ASSERT_LT(bomba.size(), 100 * 1024);
    // With 100 announced, inflation must stop once the output passes 100 bytes instead of
    // producing all 64 MiB, and the error says more came out than announced.
    Result<QByteArray> malo = Rozbal(pack(100, bomba), cteni::RadekDat);
    ASSERT_FALSE(malo.ok());
    EXPECT_TRUE(malo.error().contains(s("víc než 100 bajtů"))) << malo.error().toStdString();
    // Announcing the true 67108864 bytes (64 × 1024 × 1024) is refused from the header alone,
    // because RadekDat allows at most 65536 bytes of unpacked line.
    Result<QByteArray> vse = Rozbal(pack(64 * 1024 * 1024, bomba), cteni::RadekDat);
    ASSERT_FALSE(vse.ok());
    EXPECT_EQ(vse.error(), s("Obsah kontejneru je poškozen nebo byl použit nesprávný klíč (hlavička uvádí 67108864 "
                             "bajtů dat, obsah datového souboru okrsku smí mít nejvýše 65536 bajtů)."));
}

// Every change of one character of a stored "E" file with remarks: the file is either
// refused as damaged, or it yields exactly the records and remarks that were stored.
TEST(CelistvostDatovehoSouboru, NoOneCharacterChangeIsReadAsOtherData)
{
    const DataOkrsku data = vzorovaData(3);
    Poznamky poznamky;
    for (int i : {1, 7, 42, 99})
        poznamky[i] = QStringLiteral("Komise přerušila hlasování č. %1 na 20 minut.").arg(i);
    // The plain line with four remarks and its encrypted container; the container text is Base64
    // broken into lines, hence the alphabet below and the skipped line breaks.
    const QByteArray radek = SestavRadekDat(QLatin1Char('E'), data, poznamky).value();
    const QByteArray kontejner = VytvorKontejner(radek, kKlic).value();
    const QByteArray abeceda("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/");

    // zmen counts the changes tried, odmitnuto those refused by the container or by the line
    // parser.
    int zmen = 0, odmitnuto = 0;
    for (qsizetype i = 0; i < kontejner.size(); ++i) {
        const char c = kontejner.at(i);
        if (c == '\r' || c == '\n')
            continue;
        QByteArray zmeneny = kontejner;
        // Shifts the character 1 to 5 places along the alphabet (1 + i % 5), so a Base64 character
        // always becomes a different Base64 character; at i = 7 an 'A' becomes 'D'.
        zmeneny[i] = abeceda.at((abeceda.indexOf(c) + 1 + int(i % 5)) % abeceda.size());
        ++zmen;
        DataOkrsku d;
        Poznamky p;
        // A change passes only if both the container reader and the line parser accept it.
        Result<QByteArray> r = OtevriKontejner(zmeneny, kKlic, cteni::RadekDat);
        if (!r.ok()) {
            ++odmitnuto;
            continue;
        }
        Status st = RozeberRadekDat(r.value(), QLatin1Char('E'), d, p);
        if (!st.ok()) {
            ++odmitnuto;
            continue;
        }
        // Accepted: then it is what was stored (the change fell into the ignored fill).
        ASSERT_EQ(r.value(), radek) << "position " << i;
    }
    // More than 500 positions are tried and at most 31 may be accepted, each of them giving
    // exactly the stored line.
    EXPECT_GT(zmen, 500);
    EXPECT_GT(odmitnuto, zmen - 32);

    // Through the file, the refusal names it.
    TempDir d;
    ASSERT_TRUE(UlozDataOkrsku(d.path(), QLatin1Char('E'), kOkrsek, data, poznamky, kKlic).ok());
    QByteArray ulozeny = readFile(d.file("EO123456.00002"));
    // Sets the middle character of the saved file to 'A', or to 'B' if it already was 'A', so the
    // byte surely differs.
    ulozeny[ulozeny.size() / 2] = ulozeny.at(ulozeny.size() / 2) == 'A' ? 'B' : 'A';
    ASSERT_TRUE(writeFile(d.file("EO123456.00002"), ulozeny));
    // zpet starts as full data, so the last check shows the failed load cleared it rather than
    // leaving it untouched.
    DataOkrsku zpet = data;
    Poznamky pz = poznamky;
    Status st = NactiDataOkrsku(d.path(), QLatin1Char('E'), kOkrsek, zpet, pz, kKlic).status();
    ASSERT_FALSE(st.ok());
    // The path stands in Czech quotation marks before the container message.
    EXPECT_TRUE(st.error().startsWith(s("Soubor „") + d.file("EO123456.00002") + s("“: Obsah kontejneru je poškozen")))
        << st.error().toStdString();
    EXPECT_EQ(zpet, DataOkrsku());
}

TEST(CelistvostDatovehoSouboru, WhatIsNoDataFileIsRefusedBeforeItIsRead)
{
    TempDir d;
    // Each case places a different kind of object at the path where the 'E' file of kOkrsek
    // belongs.
    const QString cesta = d.file("EO123456.00002");
    struct Pripad
    {
        const char *nazev;
        std::function<bool()> priprav;
        const char *chyba; // after the path
    };
    // The 4 GiB file is made sparse by resize, so it costs no disk space yet is far above the
    // 262144-byte file limit. /dev/zero and a FIFO with no writer would give endless data or
    // block, so they must be refused by their type. The last two cases are valid encrypted
    // containers whose header announces more than 65536 bytes: one is built by hand around a
    // one-byte stream, the other is made by VytvorKontejner from a 70000-byte line.
    const Pripad pripady[] = {
        {"a 4 GiB file",
         [&] {
             QFile f(cesta);
             return f.open(QIODevice::WriteOnly) && f.resize(qint64(4) * 1024 * 1024 * 1024);
         },
         "“ nelze načíst: má 4294967296 bajtů, datový soubor okrsku smí mít nejvýše 262144 bajtů."},
        {"/dev/zero through a symbolic link",
         [&] { return ::symlink("/dev/zero", QFile::encodeName(cesta).constData()) == 0; },
         "“ nelze načíst: nejde o obyčejný soubor (je to zařízení, pojmenovaná roura nebo soket)."},
        {"a named pipe without a writer", [&] { return ::mkfifo(QFile::encodeName(cesta).constData(), 0600) == 0; },
         "“ nelze načíst: nejde o obyčejný soubor (je to zařízení, pojmenovaná roura nebo soket)."},
        {"a directory", [&] { return ::mkdir(QFile::encodeName(cesta).constData(), 0700) == 0; },
         "“: cesta vede na adresář."},
        {"a container announcing 1 GiB",
         [&] { return writeFile(cesta, Zasifruj(pack(1 << 30, zlibStream("1")), kKlic).value()); },
         "“: Obsah kontejneru je poškozen nebo byl použit nesprávný klíč (hlavička uvádí 1073741824 bajtů dat, obsah "
         "datového souboru okrsku smí mít nejvýše 65536 bajtů)."},
        {"a container of a line longer than any data file",
         [&] { return writeFile(cesta, VytvorKontejner(QByteArray(70000, '1'), kKlic).value()); },
         "“: Obsah kontejneru je poškozen nebo byl použit nesprávný klíč (hlavička uvádí 70000 bajtů dat, obsah "
         "datového souboru okrsku smí mít nejvýše 65536 bajtů)."},
    };
    for (const Pripad &p : pripady) {
        SCOPED_TRACE(p.nazev);
        ::unlink(QFile::encodeName(cesta).constData());
        ::rmdir(QFile::encodeName(cesta).constData());
        ASSERT_TRUE(p.priprav());
        // Starts from sample data so the last check proves the refusal cleared the records.
        DataOkrsku data = vzorovaData(2);
        Poznamky poznamky;
        Status st = NactiDataOkrsku(d.path(), QLatin1Char('E'), kOkrsek, data, poznamky, kKlic).status();
        ASSERT_FALSE(st.ok());
        EXPECT_TRUE(st.error().contains(cesta + s(p.chyba))) << st.error().toStdString();
        EXPECT_EQ(data, DataOkrsku());
    }
}

// The limits never refuse what the programs write: the largest data file (45 lists of
// 70 candidates and all 99 remarks) and its JSON stay well inside them.
TEST(CelistvostDatovehoSouboru, LimitsFitTheLargestDataFile)
{
    const DataOkrsku data = vzorovaData(45);
    const Poznamky poznamky = vsechnyPoznamky();
    const QByteArray radek = SestavRadekDat(QLatin1Char('E'), data, poznamky).value();
    // T3 59 + 45 HL of 323 + TS 250 + 99 remarks of 215 = 36129 characters; half as much again,
    // 54193, is still below the 65536 line limit.
    EXPECT_EQ(radek.size(), 59 + 45 * 323 + 250 + 99 * 215);
    EXPECT_LT(radek.size() * 3 / 2, cteni::RadekDat.limit);
    // Even a line that does not compress at all.
    QByteArray nahodny(radek.size(), 0);
    quint32 x = 1;
    // Bits 16 to 23 of a linear congruential generator's state give bytes that do not compress, so
    // the container holds the line at about full size plus its encoding.
    for (char &c : nahodny)
        c = char((x = x * 1103515245u + 12345u) >> 16);
    // Four times this container must fit below the file limit, and four times the JSON below the
    // JSON limit.
    EXPECT_LT(VytvorKontejner(nahodny, kKlic).value().size() * 4, cteni::DatovySoubor.limit);
    EXPECT_LT(DataOkrskuDoJson(QLatin1Char('E'), data, poznamky).size() * 4, cteni::JsonDat.limit);

    TempDir d;
    ASSERT_TRUE(UlozDataOkrsku(d.path(), QLatin1Char('E'), kOkrsek, data, poznamky, kKlic).ok());
    DataOkrsku zpet;
    Poznamky pz;
    // The largest file saves and loads through every limit and rebuilds the identical line.
    ASSERT_TRUE(NactiDataOkrsku(d.path(), QLatin1Char('E'), kOkrsek, zpet, pz, kKlic).ok());
    EXPECT_EQ(SestavRadekDat(QLatin1Char('E'), zpet, pz).value(), radek);
}
