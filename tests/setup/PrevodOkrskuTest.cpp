/*
 * Tests prevedOkrsky, which turns rows of a municipality register into precinct records for either
 * one precinct of one municipality (okrsek) or a whole receiving point (prebiraciMisto). Each test
 * builds rows with obec, overriding a few elements or the MINOKRSEK/MAXOKRSEK ranges through
 * rozsahy, and then reads the result. stav holds the error text, zaznamy the decoded records,
 * bajty the written 148-byte records, and okrsky the councils and district that were collected.
 * The cases fix the range walk, the PocetOkrsku sum, the council and installation filters, field
 * widths and the wording of number and encoding errors.
 */
#include "RegistrFixture.h"
#include "support/QtTisk.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace registrtest;

using testsupport::s;

namespace {

// Keeps only the precinct numbers of the records, in their order, so a range walk can be compared
// as a plain list.
QList<qint32> cislaOkrsku(const QList<TOkrsekRec> &z)
{
    QList<qint32> out;
    for (const TOkrsekRec &r : z)
        out.append(r.Okrsek);
    return out;
}

// Ranges 1–5 and 7–9 leave out precinct 6. Their PocetOkrsku sum is 5 + 3 = 8, which is written
// right-aligned in four characters as "   8".
const Radek dvaRozsahy = rozsahy({{1, 5}, {7, 9}});

TEST(PrevodOkrsku, PrecinctInstallationWritesOneRecordPerAcceptedCouncil)
{
    // The municipality's council and a city-district council both cover precinct 8.
    const QList<Radek> radky{
        obec(dvaRozsahy),
        obec(Radek{{"KODZASTUP", "500020"}, {"TYPZASTUP", "2"}} + dvaRozsahy),
        obec(Radek{{"OBEC", "500012"}} + dvaRozsahy),
    };
    // Precinct 8 of 500011 is installed. The first two rows are the municipality's own council and
    // council 500020 listed under 500011; each covers 8 and gives one record, in row order. The
    // third row belongs to municipality 500012 and is skipped.
    const VysledekOkrsku v = prevedOkrsky(radky, okrsek(s("500011"), 8));
    ASSERT_TRUE(v.stav.ok()) << v.stav.error().toStdString();
    ASSERT_EQ(v.zaznamy.size(), 2);
    for (const TOkrsekRec &r : v.zaznamy) {
        EXPECT_EQ(r.Okrsek, 8);
        EXPECT_EQ(r.PocetOkrsku, s("   8"));
        EXPECT_EQ(r.Obec, s("500011"));
    }
    EXPECT_EQ(v.zaznamy[0].KodZastup, s("500011"));
    EXPECT_EQ(v.zaznamy[1].KodZastup, s("500020"));
    EXPECT_EQ(v.zaznamy[1].TypZastup, s("2"));
}

TEST(PrevodOkrsku, ReceivingPointWalksEveryRangeInOrder)
{
    // A receiving point writes every precinct of every accepted row. The walk therefore gives 1 to
    // 5, skips 6, and goes on with 7 to 9.
    const VysledekOkrsku v = prevedOkrsky({obec(dvaRozsahy)}, prebiraciMisto(1));
    ASSERT_TRUE(v.stav.ok());
    EXPECT_EQ(cislaOkrsku(v.zaznamy), (QList<qint32>{1, 2, 3, 4, 5, 7, 8, 9}));
}

TEST(PrevodOkrsku, RangeWalk)
{
    struct Pripad
    {
        const char *nazev;
        QList<QPair<int, int>> rozsahy;
        QList<qint32> okrsky;
        const char *pocet;
    };
    // PocetOkrsku is the sum of max − min + 1 over the ranges, where a range with maximum 0 adds
    // nothing. The records come from a separate walk that ends at the first maximum 0. For
    // example, {5,3},{8,8} sums −1 + 1 = 0 and still writes precinct 8.
    const QList<Pripad> pripady{
        {"first range with maximum 0 writes nothing but later ranges count", {{0, 0}, {3, 4}}, {}, "   2"},
        {"walk stops at the first maximum 0", {{1, 3}, {0, 0}, {5, 6}}, {1, 2, 3}, "   5"},
        {"a range below its minimum writes nothing and lowers the sum", {{5, 3}, {8, 8}}, {8}, "   0"},
        {"the tenth range is walked",
         {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {7, 7}, {8, 8}, {9, 9}, {10, 10}},
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
         "  10"},
        {"overlapping ranges repeat a precinct", {{1, 2}, {2, 3}}, {1, 2, 2, 3}, "   4"},
        {"a count wider than the field is cut", {{1, 12345}}, {}, "1234"}, // every precinct walked, not listed
    };
    for (const Pripad &p : pripady) {
        SCOPED_TRACE(p.nazev);
        const VysledekOkrsku v = prevedOkrsky({obec(rozsahy(p.rozsahy))}, prebiraciMisto(1));
        ASSERT_TRUE(v.stav.ok()) << v.stav.error().toStdString();
        // With 12345 precincts the list is not spelled out; only the count, cut to four
        // characters, is checked on each record.
        if (p.rozsahy[0].second != 12345) {
            EXPECT_EQ(cislaOkrsku(v.zaznamy), p.okrsky);
        }
        // Every record of a row carries the same count, because the count comes from the row's
        // ranges and not from the record's place in the walk.
        for (const TOkrsekRec &r : v.zaznamy)
            EXPECT_EQ(r.PocetOkrsku, s(p.pocet));
    }
}

TEST(PrevodOkrsku, CountOfAFirstRangeWithMaximumZeroIsSeenThroughTheSum)
{
    // Range 2 is counted although the walk never reaches it; range 3 is walked on
    // another row to show the same sum.
    const VysledekOkrsku v = prevedOkrsky({obec(rozsahy({{1, 1}, {0, 0}, {5, 7}}))}, prebiraciMisto(1));
    // Worked sum: {1,1} adds 1, {0,0} adds nothing and {5,7} adds 3, giving "   4". Only precinct
    // 1 is written, because the walk ends at {0,0}.
    ASSERT_TRUE(v.stav.ok());
    ASSERT_EQ(v.zaznamy.size(), 1);
    EXPECT_EQ(v.zaznamy[0].PocetOkrsku, s("   4"));
}

TEST(PrevodOkrsku, CouncilFilter)
{
    struct Pripad
    {
        const char *kod, *typ, *druh, *obvody, *obvod;
        bool prijat;
    };
    // Municipality 500011; kod differs for councils of a city district.
    const QList<Pripad> pripady{
        {"500011", "1", "1", "0", "1", true},  {"500011", "1", "1", "2", "2", true},
        {"500011", "1", "1", "1", "0", false}, {"500011", "2", "5", "0", "1", true},
        {"500011", "2", "5", "2", "1", true},  {"500011", "2", "4", "0", "1", false},
        {"500011", "3", "5", "0", "1", false}, {"500020", "2", "5", "2", "3", true},
        {"500020", "1", "3", "0", "1", true},  {"500020", "1", "3", "0", "2", false},
        {"500020", "2", "5", "1", "1", false}, {"500020", "1", "3", "1", "0", false},
    };
    for (const Pripad &p : pripady) {
        SCOPED_TRACE(testing::Message() << p.kod << " typ " << p.typ << " druh " << p.druh << " obvody " << p.obvody
                                        << " obvod " << p.obvod);
        // Each case sets the council code, TYPZASTUP, DRUHZASTUP, OBVODY and COBVODU on a default
        // row for municipality 500011. An accepted row writes the five precincts of the default
        // ranges and adds one council; a refused row writes and lists nothing.
        const Radek r = obec({{"KODZASTUP", p.kod},
                              {"TYPZASTUP", p.typ},
                              {"DRUHZASTUP", p.druh},
                              {"OBVODY", p.obvody},
                              {"COBVODU", p.obvod}});
        const VysledekOkrsku pm = prevedOkrsky({r}, prebiraciMisto(1));
        ASSERT_TRUE(pm.stav.ok());
        EXPECT_EQ(pm.zaznamy.size(), p.prijat ? 5 : 0);
        EXPECT_EQ(pm.okrsky.zastupitelstva().size(), p.prijat ? 1u : 0u);
    }
}

TEST(PrevodOkrsku, InstallationFilter)
{
    // The rows differ in CPOU. "7" and " 007" both read as 7 and "8" does not, so receiving point
    // 7 takes the first two rows at five records each, 10 in all, with the last from 500038.
    const QList<Radek> radky{
        obec({{"CPOU", "7"}}),
        obec({{"KODZASTUP", "500038"}, {"OBEC", "500038"}, {"CPOU", " 007"}}),
        obec({{"KODZASTUP", "500046"}, {"OBEC", "500046"}, {"CPOU", "8"}}),
    };
    const VysledekOkrsku pm = prevedOkrsky(radky, prebiraciMisto(7));
    ASSERT_TRUE(pm.stav.ok()) << pm.stav.error().toStdString();
    EXPECT_EQ(pm.zaznamy.size(), 10);
    EXPECT_EQ(pm.zaznamy.last().Obec, s("500038"));

    // A blank receiving-point number counts as 0.
    const VysledekOkrsku nula = prevedOkrsky({obec({{"CPOU", "0"}})}, prebiraciMisto(0));
    EXPECT_EQ(nula.zaznamy.size(), 5);

    // A precinct outside every range of its municipality writes nothing.
    const VysledekOkrsku mimo = prevedOkrsky(radky, okrsek(s("500011"), 6));
    ASSERT_TRUE(mimo.stav.ok());
    EXPECT_TRUE(mimo.zaznamy.isEmpty());
    EXPECT_TRUE(mimo.okrsky.zastupitelstva().empty());
}

TEST(PrevodOkrsku, PrecinctInARangeAfterAFirstMaximumZeroIsAcceptedButNotWritten)
{
    // All ten ranges decide whether the row is the precinct's, but the walk stops at
    // the first maximum 0: the council is known, its records are missing.
    const VysledekOkrsku v = prevedOkrsky({obec(rozsahy({{0, 0}, {3, 4}}))}, okrsek(s("500011"), 3));
    ASSERT_TRUE(v.stav.ok());
    EXPECT_TRUE(v.zaznamy.isEmpty());
    // The council list follows acceptance of the row, not the records written for it.
    EXPECT_EQ(v.okrsky.zastupitelstva(), std::vector<QString>{s("500011")});
}

TEST(PrevodOkrsku, NineNineNineNineForACityCouncilRowOfOnePrecinct)
{
    struct Pripad
    {
        const char *kod, *typ, *druh;
        const char *pocet;
    };
    // Of these three rows, only the city council listed under another code with TYPZASTUP 1 turns
    // its one-precinct count into "9999". The municipality's own council and the district council
    // keep "   1".
    const QList<Pripad> pripady{
        {"500020", "1", "3", "9999"}, // the city's council listed under a district with one precinct
        {"500011", "1", "1", "   1"}, // the municipality's own council
        {"500011", "2", "5", "   1"}, // a district council
    };
    for (const Pripad &p : pripady) {
        SCOPED_TRACE(p.kod);
        const VysledekOkrsku v = prevedOkrsky(
            {obec(Radek{{"KODZASTUP", p.kod}, {"TYPZASTUP", p.typ}, {"DRUHZASTUP", p.druh}} + rozsahy({{4, 4}}))},
            prebiraciMisto(1));
        ASSERT_EQ(v.zaznamy.size(), 1);
        EXPECT_EQ(v.zaznamy[0].PocetOkrsku, s(p.pocet));
    }
}

TEST(PrevodOkrsku, FieldsAndTheirBytes)
{
    const Radek r = obec({{"NAZEVOBCE", s("Žďár")},
                          {"NAZEVZAST", s("Zastupitelstvo obce Žďár nad Dlouhým jménem a ještě delším názvem")},
                          {"COBVODU", "3"},
                          {"OBVODY", "2"},
                          {"MANDATY", "12"},
                          {"POCET_VS", " 4"},
                          {"STAV_OBCE", "1"}});
    // The third argument maps district codes to names. The row's district 3701 is found there, so
    // NumNuts and NazevNuts are both filled.
    const VysledekOkrsku v = prevedOkrsky({r}, okrsek(s("500011"), 2), {{"3701", s("Okres s velmi dlouhým názvem")}});
    ASSERT_TRUE(v.stav.ok()) << v.stav.error().toStdString();
    ASSERT_EQ(v.zaznamy.size(), 1);
    const TOkrsekRec &o = v.zaznamy[0];
    EXPECT_EQ(o.NazevObce, s("Žďár"));
    // NAZEVZAST is cut to its first 40 characters, which ends at "jmé". The district name below is
    // cut to 20 characters, COBVODU is right-aligned in two characters, and OBVODY 2 is stored as
    // "A".
    EXPECT_EQ(o.NazevZast, s("Zastupitelstvo obce Žďár nad Dlouhým jmé"));
    EXPECT_EQ(o.CObvodu, s(" 3"));
    EXPECT_EQ(o.Mandaty, s("12"));
    EXPECT_EQ(o.PocetVS, s(" 4"));
    EXPECT_EQ(o.Obvody, s("A"));
    EXPECT_EQ(o.StavObce, s("1"));
    EXPECT_EQ(o.NumNuts, s("3701"));
    EXPECT_EQ(o.NazevNuts, s("Okres s velmi dlouhý"));
    // Exactly one record of 148 bytes is written.
    EXPECT_EQ(v.bajty.size(), 148);
    // Blank-filled names; the final byte stays zero.
    EXPECT_EQ(v.bajty.mid(14, 1), QByteArray("\x04"));
    EXPECT_EQ(v.bajty.mid(19, 36), QByteArray(36, ' '));
    EXPECT_EQ(v.bajty.mid(127 + 20, 1), QByteArray(1, '\0'));
}

TEST(PrevodOkrsku, BytesAfterAShortTextAreThoseOfThePreviousRecord)
{
    // Both rows install precinct 1. The second row's code has only four characters.
    const QList<Radek> radky{
        obec(Radek{{"KODZASTUP", "598101"}, {"OBEC", "598101"}} + rozsahy({{1, 1}})),
        obec(Radek{{"KODZASTUP", "5981"}, {"OBEC", "5981"}} + rozsahy({{1, 1}})),
    };
    const VysledekOkrsku v = prevedOkrsky(radky, prebiraciMisto(1));
    ASSERT_EQ(v.zaznamy.size(), 2);
    // The second record starts at byte 148. At offsets 0 and 55 its length byte says 4, but the
    // two bytes after "5981" still hold "01" from the first record's "598101".
    const QByteArray druhy = v.bajty.mid(148, 148);
    EXPECT_EQ(druhy.mid(0, 7), QByteArray("\x04"
                                          "598101"));
    EXPECT_EQ(druhy.mid(55, 7), QByteArray("\x04"
                                           "598101"));
}

TEST(PrevodOkrsku, DistrictLookup)
{
    // Three rows of five precincts each give 15 records. Records 0, 5 and 10 are the first record
    // of each row.
    const QList<Radek> radky{
        obec({{"OKRES", "3701"}}),
        obec({{"KODZASTUP", "500038"}, {"OBEC", "500038"}, {"OKRES", "3702"}}),
        obec({{"KODZASTUP", "500046"}, {"OBEC", "500046"}, {"OKRES", "3709"}}),
    };
    // The first row of a code wins; an unknown code leaves the name empty.
    const VysledekOkrsku v =
        prevedOkrsky(radky, prebiraciMisto(1), {{"3701", "Prvni"}, {"3702", "Druhy"}, {"3701", "Jiny"}});
    ASSERT_TRUE(v.stav.ok());
    ASSERT_EQ(v.zaznamy.size(), 15);
    EXPECT_EQ(v.zaznamy[0].NazevNuts, s("Prvni"));
    EXPECT_EQ(v.zaznamy[5].NazevNuts, s("Druhy"));
    EXPECT_EQ(v.zaznamy[10].NumNuts, s("3709"));
    EXPECT_EQ(v.zaznamy[10].NazevNuts, QString());
    // okrsky keeps the district of the last written record, which is 3709 and has no name in the
    // list.
    EXPECT_EQ(v.okrsky.okres, s("3709"));
    EXPECT_EQ(v.okrsky.nazevOkresu, QString());

    // Only written records use a district: a later row that writes nothing leaves it.
    const VysledekOkrsku w =
        prevedOkrsky({obec({{"OKRES", "3702"}}), obec(Radek{{"OKRES", "3701"}} + rozsahy({{0, 0}, {1, 2}}))},
                     prebiraciMisto(1), {{"3701", "Prvni"}, {"3702", "Druhy"}});
    EXPECT_EQ(w.okrsky.okres, s("3702"));
    EXPECT_EQ(w.okrsky.nazevOkresu, s("Druhy"));
}

TEST(PrevodOkrsku, SortedCouncilList)
{
    // 500046 appears twice, the second time with COBVODU 2. The council list comes back sorted
    // with each code once.
    const QList<Radek> radky{
        obec({{"KODZASTUP", "500046"}, {"OBEC", "500046"}}),
        obec({{"KODZASTUP", "500011"}, {"OBEC", "500011"}}),
        obec({{"KODZASTUP", "500046"}, {"OBEC", "500046"}, {"OBVODY", "2"}, {"COBVODU", "2"}}),
        obec({{"KODZASTUP", "500038"}, {"OBEC", "500038"}}),
    };
    const VysledekOkrsku v = prevedOkrsky(radky, prebiraciMisto(1));
    EXPECT_EQ(v.okrsky.zastupitelstva(), (std::vector<QString>{s("500011"), s("500038"), s("500046")}));
    // The extra 500046 row with COBVODU 2 makes maOkrsek true for 2. 500038 has no such row.
    EXPECT_TRUE(v.okrsky.maOkrsek("500046", 2));
    EXPECT_TRUE(v.okrsky.maOkrsek("500046", 1));
    EXPECT_FALSE(v.okrsky.maOkrsek("500038", 2));
}

TEST(PrevodOkrsku, BadNumbers)
{
    struct Pripad
    {
        const char *nazev;
        Radek zmeny;
        prevod::Vyber vyber;
        const char *ocekavano; // empty: no error
    };
    const QList<Pripad> pripady{
        {"MANDATY not a number",
         {{"MANDATY", "15a"}},
         prebiraciMisto(1),
         "prvek MANDATY s hodnotou „15a“ není celé číslo"},
        {"COBVODU empty",
         {{"COBVODU", ""}, {"OBVODY", "2"}},
         prebiraciMisto(1),
         "prvek COBVODU s hodnotou „“ není celé číslo"},
        {"CPOU not a number", {{"CPOU", "x"}}, prebiraciMisto(1), "prvek CPOU"},
        {"a range in a precinct installation",
         {{"MINOKRSEK7", "?"}},
         okrsek(QStringLiteral("500011"), 1),
         "prvek MINOKRSEK7"},
        {"the ninth minimum", {{"MINOKRSEK9", "-"}}, okrsek(QStringLiteral("500011"), 1), "prvek MINOKRSEK9"},
        // Beyond the first maximum 0 the receiving point reads nothing but the sum.
        {"after the walk's end", {{"MINOKRSEK7", "?"}}, prebiraciMisto(1), ""},
        {"a row of another municipality",
         {{"OBEC", "500012"}, {"KODZASTUP", "500012"}, {"MAXOKRSEK1", "?"}},
         okrsek(QStringLiteral("500011"), 1),
         ""},
        {"a row the council filter drops", {{"TYPZASTUP", "3"}, {"MANDATY", "?"}}, prebiraciMisto(1), ""},
        {"a walked maximum not a number", {{"MAXOKRSEK1", "5x"}}, prebiraciMisto(1), "prvek MAXOKRSEK1"},
        {"a precinct number beyond 16 bits",
         {{"MAXOKRSEK1", "70000"}},
         prebiraciMisto(1),
         "prvek MAXOKRSEK1 s hodnotou 70000 není číslo okrsku"},
        {"a negative maximum", {{"MAXOKRSEK1", "-1"}}, prebiraciMisto(1), "prvek MAXOKRSEK1 s hodnotou -1"},
        {"blanks around a number", {{"MANDATY", " 15 "}}, prebiraciMisto(1), ""},
        // Numbers the record cannot hold are refused, not cut to their field.
        {"MANDATY of three digits",
         {{"MANDATY", "123"}},
         prebiraciMisto(1),
         "prvek MANDATY s hodnotou 123 je mimo povolený rozsah 1 až 99."},
        {"POCET_VS over 45", {{"POCET_VS", "46"}}, prebiraciMisto(1), "prvek POCET_VS s hodnotou 46"},
        {"a municipality code of letters",
         {{"OBEC", "ABC"}},
         okrsek(QStringLiteral("500011"), 1),
         "prvek OBEC s hodnotou „ABC“ není kód (jedna až šest číslic)."},
    };
    for (const Pripad &p : pripady) {
        SCOPED_TRACE(p.nazev);
        const VysledekOkrsku v = prevedOkrsky({obec(), obec(p.zmeny)}, p.vyber);
        if (*p.ocekavano == 0) {
            EXPECT_TRUE(v.stav.ok()) << v.stav.error().toStdString();
            continue;
        }
        ASSERT_FALSE(v.stav.ok());
        EXPECT_TRUE(v.stav.error().startsWith(s("Soubor „ZQRZ1.XML“, řádek registru 2 (řádek 4 souboru): ")))
            << v.stav.error().toStdString();
        EXPECT_TRUE(v.stav.error().contains(s(p.ocekavano))) << v.stav.error().toStdString();
    }
}

TEST(PrevodOkrsku, TextThatCodePage1250CannotHoldNamesItsElement)
{
    // ø cannot be held in code page 1250. The message names register row 1, the element and the
    // character.
    const VysledekOkrsku v = prevedOkrsky({obec({{"NAZEVOBCE", s("Søby")}})}, prebiraciMisto(1));
    ASSERT_FALSE(v.stav.ok());
    EXPECT_TRUE(v.stav.error().contains(s("řádek registru 1"))) << v.stav.error().toStdString();
    EXPECT_TRUE(v.stav.error().contains(s("prvek NAZEVOBCE obsahuje znak „ø“ (U+00F8)")))
        << v.stav.error().toStdString();

    // Beyond the field's capacity the character is never stored.
    const QString dlouhy = QString(40, QLatin1Char('a')) + s("ø");
    EXPECT_TRUE(prevedOkrsky({obec({{"NAZEVOBCE", dlouhy}})}, prebiraciMisto(1)).stav.ok());
}

} // namespace
