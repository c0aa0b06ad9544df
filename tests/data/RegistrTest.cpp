/*
 * Tests the register lookups over fixed-size record files. The helpers build precinct, list and
 * candidate records, serialise each with toBytes and write them with RecordFile::writeAll at the
 * type's Velikost. The fixture writes a three-record OKRSKY.RCD into a fresh TempDir before each
 * test. The tests then check both the Result each lookup returns and what it leaves in the
 * caller's buffer: after a hit, after a miss, on an empty or missing file, and when several
 * records match.
 */
#include "data/Registr.h"
#include "data/RecordFile.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using testsupport::TempDir;

namespace {

// NazevObce and NazevZast are both set from nazev, so a test can check either one, and PocetVS and
// NumNuts get fixed values the lookups never key on.
TOkrsekRec okrsek(const char *obec, int cislo, const char *typ, const char *kod, const char *obvod, const char *nazev)
{
    TOkrsekRec o;
    o.Obec = QString::fromLatin1(obec);
    o.Okrsek = cislo;
    o.TypZastup = QString::fromLatin1(typ);
    o.NazevObce = QString::fromUtf8(nazev);
    o.KodZastup = QString::fromLatin1(kod);
    o.NazevZast = QString::fromUtf8(nazev);
    o.CObvodu = QString::fromLatin1(obvod);
    o.PocetVS = QStringLiteral(" 3");
    o.NumNuts = QStringLiteral("9999");
    return o;
}

// A failed ASSERT_TRUE only returns from this void helper, so the calling test keeps running after
// a failed write.
template <typename Rec> void writeRecords(const QString &path, const QList<Rec> &recs)
{
    QList<RecordBuffer> buffers;
    for (const Rec &r : recs)
        buffers.append(RecordBuffer(r.toBytes().value()));
    ASSERT_TRUE(RecordFile::writeAll(path, Rec::Velikost, buffers).ok());
}

TStranaRec strana(const char *kod, const char *obvod, const char *por, const char *zkratka)
{
    TStranaRec s;
    s.KodZastup = QString::fromLatin1(kod);
    s.CObvodu = QString::fromLatin1(obvod);
    s.PorStrHL = QString::fromLatin1(por);
    s.Zkratka = QString::fromUtf8(zkratka);
    s.PocetKand = QStringLiteral(" 3");
    return s;
}

// PorStrHL and PorCislo are right-justified to widths 3 and 2, for example party 2 gives "  2" and
// candidate 12 gives "12". Jmeno becomes "Jan<cislo>", so each candidate's cell can be told apart.
TKandidatRec kandidat(const char *kod, const char *obvod, int strana, int cislo, const char *platnost)
{
    TKandidatRec k;
    k.KodZastup = QString::fromLatin1(kod);
    k.CObvodu = QString::fromLatin1(obvod);
    k.PorStrHL = QString::number(strana).rightJustified(3);
    k.PorCislo = QString::number(cislo).rightJustified(2);
    k.Jmeno = QStringLiteral("Jan%1").arg(cislo);
    k.Prijmeni = QStringLiteral("Novák");
    k.Vek = QStringLiteral(" 40");
    k.Platnost = QString::fromLatin1(platnost);
    return k;
}

} // namespace

// The first two records share municipality 500011 and precinct 12 and differ only in TypZastup, so
// a lookup must compare the type too. The third record is the last one in the file, which is what
// a miss leaves behind.
class RegistrTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        writeRecords<TOkrsekRec>(dir.file("OKRSKY.RCD"),
                                 {
                                     okrsek("500011", 12, "1", "500011", " 0", "Město"),
                                     okrsek("500011", 12, "2", "500100", " 1", "Městská část Sever"),
                                     okrsek("500012", 1, "1", "500012", " 0", "Ves"),
                                 });
    }
    TempDir dir;
};

// The key is Obec, Okrsek and TypZastup. On a hit, the other fields of the matching record (type
// "2", code 500100) are copied into the caller's record.
TEST_F(RegistrTest, NajdiOkrsekFindsByMunicipalityPrecinctAndTypeAndCopiesTheRest)
{
    TOkrsekRec hledany;
    hledany.Obec = QStringLiteral("500011");
    hledany.Okrsek = 12;
    hledany.TypZastup = QStringLiteral("2");
    Result<bool> r = NajdiOkrsek(dir.file("OKRSKY.RCD"), hledany);
    ASSERT_TRUE(r.ok());
    EXPECT_TRUE(r.value());
    EXPECT_EQ(hledany.KodZastup, QStringLiteral("500100"));
    EXPECT_EQ(hledany.NazevZast, QStringLiteral("Městská část Sever"));
    EXPECT_EQ(hledany.Obec, QStringLiteral("500011"));

    // Not found: the buffer holds the file's last record from offset 14 on, the key stays.
    TOkrsekRec chybi;
    chybi.Obec = QStringLiteral("500011");
    // No record has precinct 13, so the scan reads through to the end of the file.
    chybi.Okrsek = 13;
    chybi.TypZastup = QStringLiteral("1");
    r = NajdiOkrsek(dir.file("OKRSKY.RCD"), chybi);
    ASSERT_TRUE(r.ok());
    EXPECT_FALSE(r.value());
    EXPECT_EQ(chybi.NazevObce, QStringLiteral("Ves"));
    EXPECT_EQ(chybi.KodZastup, QStringLiteral("500012"));
    EXPECT_EQ(chybi.Okrsek, 13);
}

// A municipality code must match whole. "50001" is a prefix of both codes yet finds nothing, and "
// 500011" fails because the leading space is kept.
TEST_F(RegistrTest, MunicipalityCodesCompareExactly)
{
    TOkrsekRec buf;
    EXPECT_TRUE(NajdiObec(dir.file("OKRSKY.RCD"), QStringLiteral("500012"), buf).value());
    EXPECT_EQ(buf.NazevObce, QStringLiteral("Ves"));
    EXPECT_FALSE(NajdiObec(dir.file("OKRSKY.RCD"), QStringLiteral("50001"), buf).value());
    EXPECT_EQ(buf.Obec, QStringLiteral("500012")); // the last record
    EXPECT_TRUE(ExistujeObec(dir.file("OKRSKY.RCD"), QStringLiteral("500011")).value());
    EXPECT_FALSE(ExistujeObec(dir.file("OKRSKY.RCD"), QStringLiteral(" 500011")).value());
}

// An empty file is an error, not a plain false. For a missing file, the error text names the file.
TEST_F(RegistrTest, EmptyOrMissingOkrskyIsAnInputOutputError)
{
    ASSERT_TRUE(testsupport::writeFile(dir.file("EMPTY.RCD"), QByteArray()));
    TOkrsekRec o;
    EXPECT_FALSE(NajdiOkrsek(dir.file("EMPTY.RCD"), o).ok());
    EXPECT_FALSE(NajdiObec(dir.file("EMPTY.RCD"), QStringLiteral("1"), o).ok());
    Result<bool> missing = NajdiOkrsek(dir.file("NONE.RCD"), o);
    ASSERT_FALSE(missing.ok());
    EXPECT_TRUE(missing.error().contains(QStringLiteral("NONE.RCD")));
}

TEST_F(RegistrTest, ListsAndCandidatesMatchCouncilAndDistrictByValue)
{
    // Only lists with council 500100 and district 1 match. The district " 2" row and the council
    // 500101 row are dropped, so two lists come back in file order.
    writeRecords<TStranaRec>(dir.file("STRANY.RCD"),
                             {
                                 strana("500100", " 1", "  1", "První"), strana("500100", " 2", "  1", "Jiný obvod"),
                                 strana("500101", " 1", "  1", "Jiná rada"),
                                 strana("500100", "01", "  2", "Druhá"), // "01" equals " 1" by value
                             });
    writeRecords<TKandidatRec>(dir.file("KANDIDAT.RCD"),
                               {
                                   kandidat("500100", " 1", 2, 1, "A"), kandidat("500100", " 1", 2, 2, "N"),
                                   kandidat("500100", " 1", 2, 3, "A"), kandidat("500100", " 2", 2, 4, "A"),
                                   kandidat("500100", " 1", 46, 1, "A"), // beyond the table: ignored
                               });
    TOkrsekRec o = okrsek("500011", 12, "2", "500100", " 1", "x");
    Result<QList<TStranaRec>> strany = NactiStrany(dir.file("STRANY.RCD"), o);
    ASSERT_TRUE(strany.ok());
    ASSERT_EQ(strany->size(), 2);
    EXPECT_EQ(strany->at(0).Zkratka, QStringLiteral("První"));
    EXPECT_EQ(strany->at(1).Zkratka, QStringLiteral("Druhá"));

    // The stale name in cell (5, 5) shows that cells no matching candidate fills are reset too.
    TabulkaKandidatu tab;
    tab.at(5, 5).Jmeno = QStringLiteral("stale");
    // Party 2, district 1 has candidates 1 and 3 with Platnost "A" and candidate 2 with "N".
    // Candidate 4 is in district 2 and party 46 is outside the table, so the count of valid
    // candidates is 2.
    Result<int> platnych = NactiKandidaty(dir.file("KANDIDAT.RCD"), o, tab);
    ASSERT_TRUE(platnych.ok());
    EXPECT_EQ(platnych.value(), 2);
    EXPECT_EQ(tab.at(2, 1).Jmeno, QStringLiteral("Jan1"));
    EXPECT_EQ(tab.at(2, 2).Platnost, QStringLiteral("N"));
    // An unfilled cell holds dashes at each field's width: 15 for the first name, 20 for the
    // surname, 3 for the age and 1 for the validity.
    EXPECT_EQ(tab.at(2, 4).Jmeno, QString(15, QLatin1Char('-')));
    EXPECT_EQ(tab.at(2, 4).Prijmeni, QString(20, QLatin1Char('-')));
    EXPECT_EQ(tab.at(2, 4).Vek, QStringLiteral("---"));
    EXPECT_EQ(tab.at(2, 4).Platnost, QStringLiteral("-"));
    EXPECT_EQ(tab.at(5, 5).Jmeno, QString(15, QLatin1Char('-')));
}

// Every record is read and the last match wins, so precinct 12 gives 850 rather than 800. A
// precinct with no record gives 0, not an error.
TEST_F(RegistrTest, PocetVoliciTakesTheLastMatch)
{
    auto rvok = [](const char *obec, int okrsek, int pocet) {
        TRvokRec r;
        r.Obec = QString::fromLatin1(obec);
        r.Okrsek = okrsek;
        r.VolSeznam = pocet;
        return r;
    };
    writeRecords<TRvokRec>(dir.file("ZQRVOK.RCD"),
                           {rvok("500011", 12, 800), rvok("500011", 13, 900), rvok("500011", 12, 850)});
    EXPECT_EQ(PocetVolicu(dir.file("ZQRVOK.RCD"), QStringLiteral("500011"), 12).value(), 850);
    EXPECT_EQ(PocetVolicu(dir.file("ZQRVOK.RCD"), QStringLiteral("500011"), 14).value(), 0);
}
