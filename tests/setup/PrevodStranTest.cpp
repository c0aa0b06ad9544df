/*
 * Tests that prevedStrany merges the list register and the candidate register into the lists and
 * candidates that one precinct or one collection point elects. Each call gets the municipality
 * rows, a selection built by okrsek or prebiraciMisto, and the two registers as rows. The tests
 * then check the result's status, the kept records through their text keys, and the raw record
 * bytes in bajtyStran and bajtyKandidatu. The fixture helpers obec, strana, kandidat and rozsahy
 * build the input rows.
 */
#include "RegistrFixture.h"
#include "support/QtTisk.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace registrtest;

using testsupport::s;

namespace {

// Builds one key per list as "council/district/list:candidate count", trimming the padded fields
// so the expectations can be written unpadded; the council code is used untrimmed.
QStringList klice(const QList<TStranaRec> &strany)
{
    QStringList out;
    for (const TStranaRec &r : strany)
        out << r.KodZastup + QLatin1Char('/') + r.CObvodu.trimmed() + QLatin1Char('/') + r.PorStrHL.trimmed() +
                   QLatin1Char(':') + r.PocetKand.trimmed();
    return out;
}

// Same key shape for candidates, with the candidate's order number in place of the count, so
// "500011/2/1/3" is the third candidate of list 1 in district 2.
QStringList klice(const QList<TKandidatRec> &kandidati)
{
    QStringList out;
    for (const TKandidatRec &r : kandidati)
        out << r.KodZastup + QLatin1Char('/') + r.CObvodu.trimmed() + QLatin1Char('/') + r.PorStrHL.trimmed() +
                   QLatin1Char('/') + r.PorCislo.trimmed();
    return out;
}

// Municipality 500011 with two electoral districts (precincts 1..3 and 4..6), and
// municipality 500038 with one council.
const QList<Radek> obce{
    obec(Radek{{"OBVODY", "2"}, {"COBVODU", "1"}} + rozsahy({{1, 3}})),
    obec(Radek{{"OBVODY", "2"}, {"COBVODU", "2"}} + rozsahy({{4, 6}})),
    obec({{"KODZASTUP", "500038"}, {"OBEC", "500038"}, {"CPOU", "2"}}),
};

TEST(PrevodStran, PrecinctKeepsOnlyItsElectoralDistrict)
{
    // The registers mix both districts of 500011 with a list of 500038, so each selection below
    // must pick its own subset.
    const QList<Radek> strany{strana("500011", "1", "1"), strana("500011", "1", "2"), strana("500011", "2", "1"),
                              strana("500038", "1", "1")};
    const QList<Radek> kandidati{kandidat("500011", "1", "1", "1"), kandidat("500011", "1", "1", "2"),
                                 kandidat("500011", "1", "2", "1"), kandidat("500011", "2", "1", "1"),
                                 kandidat("500011", "2", "1", "2"), kandidat("500011", "2", "1", "3"),
                                 kandidat("500038", "1", "1", "1")};
    // Precinct 5 lies in the range 4..6 of district 2, so only list 1 of district 2 survives, and
    // its count 3 comes from its three candidates.
    const VysledekStran okrsek5 = prevedStrany(obce, okrsek(s("500011"), 5), strany, kandidati);
    ASSERT_TRUE(okrsek5.stav.ok()) << okrsek5.stav.error().toStdString();
    EXPECT_EQ(klice(okrsek5.strany), QStringList{s("500011/2/1:3")});
    EXPECT_EQ(klice(okrsek5.kandidati), (QStringList{s("500011/2/1/1"), s("500011/2/1/2"), s("500011/2/1/3")}));

    // Precinct 2 falls in district 1 (1..3), giving lists 1 and 2 with two candidates and one
    // candidate.
    const VysledekStran okrsek2 = prevedStrany(obce, okrsek(s("500011"), 2), strany, kandidati);
    EXPECT_EQ(klice(okrsek2.strany), (QStringList{s("500011/1/1:2"), s("500011/1/2:1")}));

    // Collection point 1 takes every district of 500011 but not 500038, whose council row carries
    // CPOU 2.
    const VysledekStran pm = prevedStrany(obce, prebiraciMisto(1), strany, kandidati);
    EXPECT_EQ(klice(pm.strany), (QStringList{s("500011/1/1:2"), s("500011/1/2:1"), s("500011/2/1:3")}));
    // 2 + 1 + 3 candidates of 500011; the 500038 candidate is left out.
    EXPECT_EQ(pm.kandidati.size(), 6);
}

TEST(PrevodStran, ListsWithoutAWrittenCandidateAreDropped)
{
    // List 2 has no candidate at all; list 3's candidates belong to a district no
    // precinct record holds.
    const QList<Radek> strany{strana("500038", "1", "1"), strana("500038", "1", "2"), strana("500038", "1", "3"),
                              strana("500038", "2", "3"), strana("500038", "1", "4")};
    // Only lists 1 and 4 of district 1 have a candidate in district 1, so those two are the only
    // lists kept.
    const QList<Radek> kandidati{kandidat("500038", "1", "1", "1"), kandidat("500038", "2", "3", "1"),
                                 kandidat("500038", "1", "4", "1"), kandidat("500038", "1", "4", "2")};
    const VysledekStran v = prevedStrany(obce, prebiraciMisto(2), strany, kandidati);
    ASSERT_TRUE(v.stav.ok()) << v.stav.error().toStdString();
    // A list's count is the number of its candidates that are kept: list 4 has two, so its key
    // ends in ":2".
    EXPECT_EQ(klice(v.strany), (QStringList{s("500038/1/1:1"), s("500038/1/4:2")}));
    EXPECT_EQ(klice(v.kandidati), (QStringList{s("500038/1/1/1"), s("500038/1/4/1"), s("500038/1/4/2")}));
}

TEST(PrevodStran, CouncilsOutsideTheInstallationAreSkipped)
{
    // Councils 400001 and 600001 have no municipality row, one sorting before 500038 and one
    // after, so their rows must be passed over on both sides.
    const QList<Radek> strany{strana("400001", "1", "1"), strana("500038", "1", "1"), strana("600001", "1", "1")};
    const QList<Radek> kandidati{kandidat("400001", "1", "1", "1"), kandidat("500038", "1", "1", "1"),
                                 kandidat("500038", "1", "1", "2"), kandidat("600001", "1", "1", "1")};
    const VysledekStran v = prevedStrany(obce, prebiraciMisto(2), strany, kandidati);
    ASSERT_TRUE(v.stav.ok());
    EXPECT_EQ(klice(v.strany), QStringList{s("500038/1/1:2")});
    EXPECT_EQ(v.kandidati.size(), 2);
}

TEST(PrevodStran, CandidateFields)
{
    // One age case: the raw VEK text and the three-character field expected in the result.
    struct Pripad
    {
        const char *vek, *ocekavano;
    };
    // Ages are right-aligned in three characters. An empty age becomes "  0", and a leading blank
    // as in " 8" is still read as 8.
    const QList<Pripad> pripady{{"", "  0"}, {"7", "  7"}, {"45", " 45"}, {"999", "999"}, {" 8", "  8"}};
    for (const Pripad &p : pripady) {
        SCOPED_TRACE(p.vek);
        const VysledekStran v = prevedStrany(obce, prebiraciMisto(2), {strana("500038", "1", "1")},
                                             {kandidat("500038", "1", "1", "1", s("Jan"), s(p.vek), s("N"))});
        ASSERT_TRUE(v.stav.ok()) << v.stav.error().toStdString();
        ASSERT_EQ(v.kandidati.size(), 1);
        EXPECT_EQ(v.kandidati[0].Vek, s(p.ocekavano));
        EXPECT_EQ(v.kandidati[0].Platnost, s("N"));
        // District, list and order numbers come back padded to widths of 2, 3 and 2.
        EXPECT_EQ(v.kandidati[0].CObvodu, s(" 1"));
        EXPECT_EQ(v.kandidati[0].PorStrHL, s("  1"));
        EXPECT_EQ(v.kandidati[0].PorCislo, s(" 1"));
    }
    const VysledekStran spatne = prevedStrany(obce, prebiraciMisto(2), {strana("500038", "1", "1")},
                                              {kandidat("500038", "1", "1", "1", s("Jan"), s("x"))});
    ASSERT_FALSE(spatne.stav.ok());
    EXPECT_EQ(spatne.stav.error(),
              s("Soubor „ZQRK1.XML“, řádek registru 1 (řádek 3 souboru): prvek VEK s hodnotou „x“ není celé číslo."));
    // An age that its three characters cannot hold is refused, not cut.
    const VysledekStran dlouhy = prevedStrany(obce, prebiraciMisto(2), {strana("500038", "1", "1")},
                                              {kandidat("500038", "1", "1", "1", s("Jan"), s("1234"))});
    // The range check runs before formatting, so 1234 is refused rather than cut to three
    // characters.
    ASSERT_FALSE(dlouhy.stav.ok());
    EXPECT_EQ(dlouhy.stav.error(), s("Soubor „ZQRK1.XML“, řádek registru 1 (řádek 3 souboru): prvek VEK s hodnotou "
                                     "1234 je mimo povolený rozsah 0 až 999."));
}

TEST(PrevodStran, NamesAreBlankFilledButForTheLastByte)
{
    const VysledekStran v =
        prevedStrany(obce, prebiraciMisto(2), {strana("500038", "1", "1", s("Zkratka"))},
                     {kandidat("500038", "1", "1", "1", s("Dlouhé jméno, které se do čtyřiceti znaků nevejde"))});
    ASSERT_TRUE(v.stav.ok());
    // One candidate record is 95 bytes. The checks read the byte at offset 17, the bytes starting
    // at 58, the 24 blanks at 64 and the zero at 88, so the last byte of the name area is not
    // filled with blanks.
    const QByteArray k = v.bajtyKandidatu;
    ASSERT_EQ(k.size(), 95);
    EXPECT_EQ(static_cast<unsigned char>(k.at(17)), 40u);
    EXPECT_EQ(k.mid(58, 6), QByteArray("\x05Nov\xe1k"));
    EXPECT_EQ(k.mid(64, 24), QByteArray(24, ' '));
    EXPECT_EQ(k.at(88), '\0');
    // One list record is 169 bytes, and the 23 bytes at offset 22 are blanks.
    const QByteArray st = v.bajtyStran;
    ASSERT_EQ(st.size(), 169);
    EXPECT_EQ(st.mid(22, 23), QByteArray(23, ' '));
    EXPECT_EQ(st.mid(166, 3), QByteArray("\x02 1"));
}

TEST(PrevodStran, RecordBytesCarryOverEvenFromCandidatesNotWritten)
{
    // Precinct 1 elects the municipality's council (district 1) and a city-district
    // council. The candidate of district 2 is built and dropped between the two written
    // ones; the empty validity of the last one keeps the "N" the dropped one left.
    const QList<Radek> mesto{
        obec(Radek{{"OBVODY", "2"}, {"COBVODU", "1"}} + rozsahy({{1, 3}})),
        obec(Radek{{"OBVODY", "2"}, {"COBVODU", "2"}} + rozsahy({{4, 6}})),
        obec(Radek{{"KODZASTUP", "500020"}, {"TYPZASTUP", "2"}, {"DRUHZASTUP", "5"}} + rozsahy({{1, 3}})),
    };
    // Precinct 1 elects district 1 of 500011 and council 500020. The district-2 candidate Max is
    // built between the two written ones but is not kept.
    const VysledekStran v =
        prevedStrany(mesto, okrsek(s("500011"), 1),
                     {strana("500011", "1", "1"), strana("500011", "2", "1"), strana("500020", "1", "1")},
                     {kandidat("500011", "1", "1", "1", s("Ema"), s("30"), s("A")),
                      kandidat("500011", "2", "1", "1", s("Max"), s("30"), s("N")),
                      kandidat("500020", "1", "1", "1", s("Bo"), s("30"), QString(""))});
    ASSERT_TRUE(v.stav.ok()) << v.stav.error().toStdString();
    ASSERT_EQ(klice(v.kandidati), (QStringList{s("500011/1/1/1"), s("500020/1/1/1")}));
    // The second written record starts at byte 95. Its two bytes at offset 93 are a zero and the
    // "N" left by Max, because Bo's empty validity writes nothing there.
    EXPECT_EQ(v.bajtyKandidatu.mid(95 + 93, 2), QByteArray("\x00N", 2));

    // Council codes are not blank-filled: a short code keeps the end of the previous one.
    const QList<Radek> dva{obec({{"KODZASTUP", "500038"}, {"OBEC", "500038"}, {"CPOU", "2"}}),
                           obec({{"KODZASTUP", "50004"}, {"OBEC", "50004"}, {"CPOU", "2"}})};
    const VysledekStran w =
        prevedStrany(dva, prebiraciMisto(2), {strana("500038", "1", "1"), strana("50004", "1", "1")},
                     {kandidat("500038", "1", "1", "1"), kandidat("50004", "1", "1", "1")});
    ASSERT_TRUE(w.stav.ok()) << w.stav.error().toStdString();
    ASSERT_EQ(w.kandidati.size(), 2);
    // The second record starts with the length byte 5, then "50004" is written over "500038",
    // leaving its final "8": "500048". The list record at offset 169 shows the same thing.
    EXPECT_EQ(w.bajtyKandidatu.mid(95, 7), QByteArray("\x05"
                                                      "500048"));
    EXPECT_EQ(w.bajtyStran.mid(169, 7), QByteArray("\x05"
                                                   "500048"));
}

TEST(PrevodStran, SentinelCodesAndBrokenOrderEndTheMerge)
{
    // One merge case: a label for the trace, the collection point, the three input row sets and
    // the expected list keys.
    struct Pripad
    {
        const char *nazev;
        int pm;
        QList<Radek> obce, strany, kandidati;
        QStringList ocekavaneStrany;
    };
    // The first two cases show that council codes 999999 and 888888 still merge normally. The last
    // four show the merge ending early with an ok status and fewer lists, or none.
    const QList<Pripad> pripady{
        {"the demonstration council sorts after the candidate sentinel's code",
         1,
         {obec({{"KODZASTUP", "999999"}, {"OBEC", "999999"}})},
         {strana("999999", "1", "1"), strana("999999", "1", "2")},
         {kandidat("999999", "1", "1", "1"), kandidat("999999", "1", "2", "1")},
         {s("999999/1/1:1"), s("999999/1/2:1")}},
        {"a council coded like the list sentinel",
         1,
         {obec({{"KODZASTUP", "888888"}, {"OBEC", "888888"}})},
         {strana("888888", "1", "1")},
         {kandidat("888888", "1", "1", "1"), kandidat("888888", "1", "1", "2")},
         {s("888888/1/1:2")}},
        {"a candidate of a list the list register lacks drops the council's later lists",
         2,
         {obec({{"KODZASTUP", "500038"}, {"OBEC", "500038"}, {"CPOU", "2"}})},
         {strana("500038", "1", "1"), strana("500038", "1", "3")},
         {kandidat("500038", "1", "2", "1"), kandidat("500038", "1", "3", "1")},
         {}},
        {"registers sorted against each other",
         2,
         {obec({{"KODZASTUP", "500038"}, {"OBEC", "500038"}, {"CPOU", "2"}})},
         {strana("500038", "1", "2"), strana("500038", "1", "1")},
         {kandidat("500038", "1", "1", "1"), kandidat("500038", "1", "2", "1")},
         {s("500038/1/1:1")}},
        {"no lists at all", 2, {obec({{"CPOU", "2"}})}, {}, {kandidat("500011", "1", "1", "1")}, {}},
        {"no candidates at all", 2, {obec({{"CPOU", "2"}})}, {strana("500011", "1", "1")}, {}, {}},
    };
    // Every case must succeed; the cases differ only in which lists come back.
    for (const Pripad &p : pripady) {
        SCOPED_TRACE(p.nazev);
        const VysledekStran v = prevedStrany(p.obce, prebiraciMisto(p.pm), p.strany, p.kandidati);
        ASSERT_TRUE(v.stav.ok()) << v.stav.error().toStdString();
        EXPECT_EQ(klice(v.strany), p.ocekavaneStrany);
    }
    // A list keyed like the candidate sentinel cannot be delivered: its number is no list
    // number of the ballot.
    const VysledekStran v =
        prevedStrany({obec(Radek{{"KODZASTUP", "999999"}, {"OBEC", "999999"}, {"OBVODY", "2"}, {"COBVODU", "99"}})},
                     prebiraciMisto(1), {strana("999999", "99", "999")}, {kandidat("999999", "99", "999", "1")});
    EXPECT_EQ(v.stav.error(), s("Soubor „ZQRS1.XML“, řádek registru 1 (řádek 3 souboru): prvek POR_STR_HL s hodnotou "
                                "999 je mimo povolený rozsah 1 až 45."));
}

TEST(PrevodStran, BrokenRegisterStopsTheMerge)
{
    // Index 5 of a candidate row is the PRIJMENI element; removing it must fail the merge with a
    // missing-element error.
    QList<Radek> kandidati{kandidat("500038", "1", "1", "1")};
    kandidati[0].removeAt(5); // PRIJMENI
    const VysledekStran v = prevedStrany(obce, prebiraciMisto(2), {strana("500038", "1", "1")}, kandidati);
    ASSERT_FALSE(v.stav.ok());
    EXPECT_EQ(v.stav.error(), s("Soubor „ZQRK1.XML“, řádek registru 1 (řádek 3 souboru): chybí prvek PRIJMENI."));

    // Rows after the last council taken are not needed, but a broken one still fails.
    QList<Radek> strany{strana("500038", "1", "1"), strana("600001", "1", "1")};
    strany[1].removeAt(4); // NAZEVCELK
    const VysledekStran w = prevedStrany(obce, prebiraciMisto(2), strany,
                                         {kandidat("500038", "1", "1", "1"), kandidat("600001", "1", "1", "1")});
    ASSERT_FALSE(w.stav.ok());
    EXPECT_EQ(w.stav.error(), s("Soubor „ZQRS1.XML“, řádek registru 2 (řádek 4 souboru): chybí prvek NAZEVCELK."));
}

} // namespace
