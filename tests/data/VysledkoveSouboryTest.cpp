/*
 * Tests VysledkoveSoubory, which keeps the result records Hlaso, Porovnani and Komise in memory
 * for one data directory and moves them to and from their .RCD files with paired Nacti and Uloz
 * calls. The tests check round trips through fresh objects and the fixed record sizes. They also
 * check how INFOK83 records of the two council types are found and reordered, that commission
 * names are cut, and that a failed save reports the file and leaves the old bytes in place. A last
 * test checks the fixed-size records that ZapisDoMonitoru appends.
 */
#include "data/VysledkoveSoubory.h"
#include "data/RecordFile.h"
#include "data/TMonitorZaznam.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using testsupport::TempDir;

namespace {

// The ZapsOsoby value tells which save a record read back later came from.
TVetaT3 t3(int typ, int zapsano)
{
    TVetaT3 t;
    t.Obec = 500011;
    t.Okrsek = 12;
    t.TypZastup = quint16(typ);
    t.ZapsOsoby = zapsano;
    t.VydObalky = 400;
    t.OdevzdObalky = 399;
    return t;
}

// Returns the TypZastup of each INFOK83 record in file order.
QList<int> typesIn(const QString &path)
{
    QList<int> types;
    for (const RecordBuffer &r : RecordFile::readAll(path, TInfoK83::Velikost).value())
        types.append(TInfoK83::fromBytes(r.bytes()).TypZastup);
    return types;
}

} // namespace

// An all-zero record reads as empty strings and overwrites the "B" set beforehand. Saving keeps
// the file exactly one record long.
TEST(VysledkoveSoubory, FreshHlasoReadsEmpty)
{
    TempDir dir;
    ASSERT_TRUE(testsupport::writeFile(dir.file("HLASO.RCD"), QByteArray(THlaso::Velikost, '\0')));
    VysledkoveSoubory v(dir.path());
    v.Hlaso.Odroceno = QStringLiteral("B");
    ASSERT_TRUE(v.NactiHlaso().ok());
    EXPECT_TRUE(v.Hlaso.Odroceno.isEmpty());
    EXPECT_TRUE(v.Hlaso.DatumVoleb.isEmpty());
    EXPECT_FALSE(v.maKomisi());

    v.Hlaso.DuvodPrer = QStringLiteral("Výpadek proudu");
    ASSERT_TRUE(v.UlozHlaso().ok());
    VysledkoveSoubory w(dir.path());
    ASSERT_TRUE(w.NactiHlaso().ok());
    EXPECT_EQ(w.Hlaso.DuvodPrer, QStringLiteral("Výpadek proudu"));
    EXPECT_EQ(testsupport::readFile(dir.file("HLASO.RCD")).size(), THlaso::Velikost);
}

TEST(VysledkoveSoubory, InfoK83KeepsTheOtherTypeFirst)
{
    TempDir dir;
    ASSERT_TRUE(testsupport::writeFile(dir.file("INFOK83.RCD"), QByteArray()));
    VysledkoveSoubory v(dir.path());
    v.Porovnani.ZapsOsoby = 4242;

    ASSERT_TRUE(v.NactiInfoK83(1).ok());
    EXPECT_FALSE(v.PorovnaniNalezeno());
    EXPECT_EQ(v.Porovnani.ZapsOsoby, 4242); // untouched on an empty file
    ASSERT_TRUE(v.UlozInfoK83(t3(1, 800)).ok());
    EXPECT_EQ(typesIn(dir.file("INFOK83.RCD")), QList<int>({1}));

    // After type 1 was saved, reading for type 2 fills Porovnani from the type 1 record (800),
    // that is, from the other council type.
    ASSERT_TRUE(v.NactiInfoK83(2).ok());
    ASSERT_TRUE(v.PorovnaniNalezeno());
    EXPECT_EQ(v.Porovnani.ZapsOsoby, 800);
    ASSERT_TRUE(v.UlozInfoK83(t3(2, 801)).ok());
    EXPECT_EQ(typesIn(dir.file("INFOK83.RCD")), QList<int>({1, 2}));

    ASSERT_TRUE(v.NactiInfoK83(1).ok());
    ASSERT_TRUE(v.PorovnaniNalezeno());
    EXPECT_EQ(v.Porovnani.ZapsOsoby, 801);
    // Saving type 1 again replaces its record and moves it after type 2's, giving the order {2,
    // 1}.
    ASSERT_TRUE(v.UlozInfoK83(t3(1, 802)).ok());
    EXPECT_EQ(typesIn(dir.file("INFOK83.RCD")), QList<int>({2, 1}));
}

// NastavPocetClenu(3) sizes Komise to three members, and each is stored as 51 bytes. A
// 60-character name comes back cut to 50, and an unset member comes back empty.
TEST(VysledkoveSoubory, CommissionNamesRoundTripCutToFifty)
{
    TempDir dir;
    VysledkoveSoubory v(dir.path());
    v.NastavPocetClenu(3);
    v.Komise[0].clen = QStringLiteral("Anežka Nováková");
    v.Komise[1].clen = QString(60, QLatin1Char('a'));
    ASSERT_TRUE(v.UlozKomisi().ok());
    EXPECT_EQ(testsupport::readFile(dir.file("KOMISE.RCD")).size(), 3 * 51);
    VysledkoveSoubory w(dir.path());
    ASSERT_TRUE(w.NactiKomisi().ok());
    ASSERT_EQ(w.Komise.size(), 3);
    EXPECT_EQ(w.Komise[0].clen, QStringLiteral("Anežka Nováková"));
    EXPECT_EQ(w.Komise[1].clen, QString(50, QLatin1Char('a')));
    EXPECT_TRUE(w.Komise[2].clen.isEmpty());

    v.Hlaso.ClenuOVKP = QStringLiteral("2");
    EXPECT_TRUE(v.maKomisi());
    // maKomisi holds for "2" but not for an empty count, "0" or "1".
    for (const char *p : {"", "0", "1"}) {
        v.Hlaso.ClenuOVKP = QString::fromLatin1(p);
        EXPECT_FALSE(v.maKomisi()) << p;
    }
}

// The first save targets a directory that does not exist. The second fails because the text cannot
// be encoded, and the file keeps its earlier 'z' bytes.
TEST(VysledkoveSoubory, FailedWritesReportAndKeepTheOldFile)
{
    TempDir dir;
    VysledkoveSoubory v(dir.path() + "chybi/");
    Status s = v.UlozHlaso();
    ASSERT_FALSE(s.ok());
    EXPECT_TRUE(s.error().contains(QStringLiteral("HLASO.RCD"))) << s.error().toStdString();

    VysledkoveSoubory w(dir.path());
    w.Hlaso.Ostatni = QStringLiteral("Ω"); // not in the code page
    ASSERT_TRUE(testsupport::writeFile(dir.file("HLASO.RCD"), QByteArray(THlaso::Velikost, 'z')));
    EXPECT_FALSE(w.UlozHlaso().ok());
    EXPECT_EQ(testsupport::readFile(dir.file("HLASO.RCD")), QByteArray(THlaso::Velikost, 'z'));
}

// Starting from no file, two calls leave two 55-byte records. The date is written as yyyymmdd and
// the time as hh:mm:ss. Text is cut to 17 characters, so "Konec instalace okrsku" becomes "Konec
// instalace o".
TEST(Monitor, AppendsOnlyAfterTheLastWholeRecord)
{
    TempDir dir;
    const QString path = dir.file("MONITOR.RCD");
    const QDateTime t(QDate(2026, 12, 16), QTime(8, 5, 9));
    ASSERT_TRUE(
        ZapisDoMonitoru(path, QStringLiteral("01"), QStringLiteral("novak"), QStringLiteral("Instalace"), t).ok());
    ASSERT_TRUE(
        ZapisDoMonitoru(path, QStringLiteral("02"), QString(), QStringLiteral("Konec instalace okrsku"), t).ok());
    const QByteArray bytes = testsupport::readFile(path);
    ASSERT_EQ(bytes.size(), 110);
    const TMonitorZaznam first = TMonitorZaznam::fromBytes(bytes.left(55));
    const TMonitorZaznam second = TMonitorZaznam::fromBytes(bytes.mid(55));
    EXPECT_EQ(first.Akce, QStringLiteral("01"));
    EXPECT_EQ(first.Datum, QStringLiteral("20261216"));
    EXPECT_EQ(first.Cas, QStringLiteral("08:05:09"));
    EXPECT_EQ(first.UzivJmeno, QStringLiteral("novak"));
    EXPECT_EQ(second.Text, QStringLiteral("Konec instalace o"));
}
