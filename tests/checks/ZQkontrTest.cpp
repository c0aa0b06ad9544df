// Single checks: the warnings' arithmetic, the commission check, recording a failure
// and the quiet forms.
#include "support/Okrsek.h"

#include "checks/ZQkontr.h"

#include <gtest/gtest.h>

#include <functional>

using testsupport::Okrsek;

namespace {

// One row sets the record and register fields the warnings read. selzou lists, in check order, the
// warnings that must fail.
struct RadekUpozorneni
{
    int z, v, o, p;     // ZapsOsoby, VydObalky, OdevzdObalky, PlatneHlasy
    int m, a, r;        // seats, valid candidates, register voters
    const char *selzou; // warnings that fail when each is evaluated on its own
};

// Check 95 with A = 4: M×O×60 = 5×98×60 = 29400, and F = 2×5/4 = 2.5. P = 118 gives 118×2.5×100 =
// 29500 and passes, while 117 gives 29250 and fails. With A = 16, F = 1, and P = 294 gives exactly
// 29400, which fails, so P×F×100 must exceed M×O×60.
const RadekUpozorneni radkyUpozorneni[] = {
    // Z = 0: only nothing; 91 94 96 97 pass.
    {0, 0, 0, 0, 5, 16, 400, ""},
    // 91: all voters got envelopes; 97 fails too when asked on its own.
    {500, 500, 498, 2400, 5, 16, 500, "91 97"},
    // 97: 90.5 % > 90; exactly 90 % passes.
    {1000, 905, 900, 4000, 5, 16, 1000, "97"},
    {1000, 900, 900, 4000, 5, 16, 1000, ""},
    // 92: 80 % and difference 20 fails; difference 10 passes; 81 % passes.
    {400, 100, 80, 380, 5, 16, 400, "92"},
    {400, 50, 40, 190, 5, 16, 400, ""},
    {400, 100, 81, 390, 5, 16, 400, ""},
    // 96 against R = 400: difference 14 passes, 104 % passes, 82.5 % rounds to 82.
    {414, 100, 98, 480, 5, 16, 400, ""},
    {415, 100, 98, 480, 5, 16, 400, ""},
    {330, 100, 98, 480, 5, 16, 400, "96"},
    {391, 100, 98, 480, 5, 16, 400, ""},
    // 120.5 % rounds half to even (120) and passes; 121 % fails; 83.5 % rounds to 84.
    {241, 100, 98, 480, 5, 16, 200, ""},
    {242, 100, 98, 480, 5, 16, 200, "96"},
    {167, 100, 98, 480, 5, 16, 200, ""},
    {166, 100, 98, 480, 5, 16, 200, "96"},
    // R = 0: 96 passes whatever Z is.
    {5000, 1000, 998, 4800, 5, 16, 0, "93"},
    // 93 from 2000 voters.
    {1999, 1000, 998, 4800, 5, 16, 1999, ""},
    {2000, 1000, 998, 4800, 5, 16, 2000, "93"},
    // 94: under 10 % with at most 150 envelopes.
    {1600, 150, 148, 700, 5, 16, 1600, "94"},
    {1600, 151, 149, 700, 5, 16, 1600, ""},
    {1000, 100, 98, 480, 5, 16, 1000, ""},
    // 95: M × O × 60 against P × F × 100 with F = max(2M / A, 1).
    {400, 100, 98, 490, 5, 16, 400, ""},
    {400, 100, 98, 294, 5, 16, 400, "95"},
    {400, 100, 98, 295, 5, 16, 400, ""},
    {400, 100, 98, 118, 5, 4, 400, ""},
    {400, 100, 98, 117, 5, 4, 400, "95"},
    // No valid candidate: 95 passes rather than divide by zero or warn falsely.
    {400, 100, 98, 0, 5, 0, 400, ""},
    {400, 0, 0, 0, 5, 16, 400, ""},
};

class Upozorneni : public ::testing::TestWithParam<RadekUpozorneni>
{
};

} // namespace

TEST_P(Upozorneni, EachWarningOnItsOwn)
{
    const RadekUpozorneni &r = GetParam();
    Okrsek o;
    o.data.T3.ZapsOsoby = r.z;
    o.data.T3.VydObalky = quint16(r.v);
    o.data.T3.OdevzdObalky = quint16(r.o);
    o.data.T3.PlatneHlasy = r.p;
    o.reg.AktualniOkrsek.Mandaty = QString::number(r.m);
    o.reg.PlatnychKandidatu = r.a;
    // The rows give these edges for 96. 166 of 200 is 83 % and fails; 167 is 83.5 %, rounds to 84
    // and passes. 241 is 120.5 %, rounds to 120 and passes; 242 is 121 % and fails.
    o.reg.PocetVolicu = r.r;
    // The warnings read only these fields in memory, so no register files are written.
    ZQkontr k(o.data, o.reg, o.vysledky);

    QStringList selhaly;
    // Each warning is called on its own through a member pointer, so one result cannot stop
    // another.
    const std::pair<int, bool (ZQkontr::*)()> kontroly[] = {
        {91, &ZQkontr::Kontrola91}, {92, &ZQkontr::Kontrola92}, {93, &ZQkontr::Kontrola93}, {94, &ZQkontr::Kontrola94},
        {95, &ZQkontr::Kontrola95}, {96, &ZQkontr::Kontrola96}, {97, &ZQkontr::Kontrola97},
    };
    for (const auto &[cislo, kontrola] : kontroly) {
        if (!(k.*kontrola)())
            selhaly.append(QString::number(cislo));
    }
    // Failures are collected in check order to match selzou.
    EXPECT_EQ(selhaly.join(QLatin1Char(' ')), QString::fromLatin1(r.selzou));
    // Warnings are recorded but mark no record.
    EXPECT_EQ(k.JsouUpozorneni(), !selhaly.isEmpty());
    EXPECT_FALSE(k.JsouChyby());
    EXPECT_FALSE(k.JsouPropustitelne());
    EXPECT_EQ(o.data.T3.Chyba, 0);
    // Each failed warning appends its two-digit number, so "91 97" gives "9197".
    EXPECT_EQ(o.data.TS.ChybyKody, selhaly.join(QString()));
}

INSTANTIATE_TEST_SUITE_P(Rows, Upozorneni, ::testing::ValuesIn(radkyUpozorneni));

TEST(Kontrola96, ParameterIsTheRegisterCount)
{
    Okrsek o;
    o.reg.PocetVolicu = 400;
    ZQkontr k(o.data, o.reg, o.vysledky);
    // The parameter is the register's voter count in brackets.
    EXPECT_EQ(k.Param96(), QStringLiteral("(400)"));
}

// --- commission ---------------------------------------------------------------------

namespace {

// Describes one commission state. problemy is the expected text after "Nalezené problémy: ".
struct RadekKomise
{
    const char *nazev;
    const char *celkem;
    const char *pritomno;
    QList<const char *> jmena;
    const char *zapisovatel;
    const char *poverena;
    const char *obecStanice;
    const char *problemy; // empty: the check passes
};

// Problems are joined with ", " in a fixed order: total, present, other members' names, majority
// or present above total, recorder, delegate. A majority means more than half: 4 of 7 passes and 3
// of 6 fails. The complete rows give one name fewer than the members present, and blank or missing
// names are reported once.
const RadekKomise radkyKomise[] = {
    {"complete", "7", "5", {"A", "B", "C", "D"}, "Eva", "Petr", "500011", ""},
    {"4 of 7 is a majority", "7", "4", {"A", "B", "C"}, "Eva", "Petr", "500011", ""},
    {"3 of 6 is not",
     "6",
     "3",
     {"A", "B"},
     "Eva",
     "Petr",
     "500011",
     "počet přítomných členů není nadpoloviční většina"},
    {"counts blank",
     " ",
     "",
     {},
     "Eva",
     "Petr",
     "500011",
     "není vyplněn počet členů komise celkem, není vyplněn počet přítomných členů komise"},
    {"one member present", "1", "1", {}, "Eva", "Petr", "500011", "není vyplněno jméno ostatního člena komise"},
    {"none present, total 5",
     "5",
     "0",
     {},
     "Eva",
     "Petr",
     "500011",
     "není vyplněno jméno ostatního člena komise, počet přítomných členů není nadpoloviční většina"},
    {"blank names reported once",
     "5",
     "4",
     {"A", "  ", ""},
     "Eva",
     "Petr",
     "500011",
     "není vyplněno jméno ostatního člena komise"},
    {"names the file lacks count as blank",
     "5",
     "4",
     {"A", "B"},
     "Eva",
     "Petr",
     "500011",
     "není vyplněno jméno ostatního člena komise"},
    {"more present than members",
     "3",
     "5",
     {"A", "B", "C", "D"},
     "Eva",
     "Petr",
     "500011",
     "počet přítomných členů > než celkový počet"},
    {"recorder blank",
     "7",
     "5",
     {"A", "B", "C", "D"},
     "   ",
     "Petr",
     "500011",
     "není vyplněno jméno zapisovatele komise"},
    {"delegate blank", "7", "5", {"A", "B", "C", "D"}, "Eva", "", "500011", "není vyplněno jméno pověřené osoby"},
    {"no delegate needed in 999997", "7", "5", {"A", "B", "C", "D"}, "Eva", "", "999997", ""},
    {"everything missing",
     "",
     "",
     {},
     "",
     "",
     "500011",
     "není vyplněn počet členů komise celkem, není vyplněn počet přítomných členů komise, "
     "není vyplněno jméno zapisovatele komise, není vyplněno jméno pověřené osoby"},
};

class Komise : public ::testing::TestWithParam<RadekKomise>
{
};

} // namespace

TEST_P(Komise, ProblemsInOrder)
{
    const RadekKomise &r = GetParam();
    Okrsek o;
    THlaso &h = o.vysledky.Hlaso;
    h.ClenuOVKC = QString::fromUtf8(r.celkem);
    h.ClenuOVKP = QString::fromUtf8(r.pritomno);
    h.Zapisovatel = QString::fromUtf8(r.zapisovatel);
    h.PoverPred = QString::fromUtf8(r.poverena);
    // Names go into the commission list as given, blanks included.
    for (const char *j : r.jmena)
        o.vysledky.Komise.append(TKomise{QString::fromUtf8(j)});
    ZQkontr k(o.data, o.reg, o.vysledky);
    // Station municipality 999997 needs no delegate; 500011 does.
    k.setObecStanice(QString::fromUtf8(r.obecStanice));

    QString param;
    const bool ok = k.Kontrola39(&param);
    const QString problemy = QString::fromUtf8(r.problemy);
    EXPECT_EQ(ok, problemy.isEmpty()) << r.nazev;
    // The prefix is written even when the check passes, so a passing row expects the prefix alone.
    EXPECT_EQ(param, QStringLiteral("Nalezené problémy: ") + problemy) << r.nazev;
    // No quiet form: a failure is always recorded and marks TVetaT3.
    EXPECT_EQ(k.JsouChyby(), !ok);
    EXPECT_EQ(o.data.T3.Chyba, ok ? 0 : 1);
    EXPECT_EQ(o.data.TS.ChybyKody, ok ? QString() : QStringLiteral("39"));
}

INSTANTIATE_TEST_SUITE_P(Rows, Komise, ::testing::ValuesIn(radkyKomise));

// --- recording ----------------------------------------------------------------------

namespace {

// kodyPred is the code string before the call, and index says which record to mark. trida is the
// expected flag, and oznacen lists the records marked afterwards.
struct RadekZaznamu
{
    const char *kodyPred;
    int cislo;
    int index;
    const char *kodyPo;
    char trida;          // 'B' blocking, 'P' passable, 'U' warning
    const char *oznacen; // "T3", "TS", "HLn" or "" for none
};

// Index 0 marks T3, -1 marks TS, and 1 to 45 mark that party slot; warnings mark nothing whatever
// the index. A code string already 50 characters long (25 codes) takes no more codes, though the
// flag and mark are still set.
const RadekZaznamu radkyZaznamu[] = {
    {"", 6, 0, "06", 'P', "T3"},
    {"06", 12, 0, "0612", 'P', "T3"},
    {"", 23, 3, "23", 'B', "HL3"},
    {"2111", 11, 0, "2111", 'P', "T3"},      // 11 is there (the second code)
    {"1211", 21, 45, "121121", 'B', "HL45"}, // "21" straddles 12 and 11: not a member
    {"", 91, 0, "91", 'U', ""},
    {"", 97, 2, "97", 'U', ""},
    {"", 74, -1, "74", 'B', "TS"},
    {"", 5, 46, "05", 'B', ""}, // outside -1..45 marks nothing
    {"", 39, -2, "39", 'B', ""},
    {"010203040506070809101112131415161718192122232425", 26, 0, "01020304050607080910111213141516171819212223242526",
     'B', "T3"},
    {"01020304050607080910111213141516171819212223242526", 27, 0, "01020304050607080910111213141516171819212223242526",
     'B', "T3"},
};

class Zaznam : public ::testing::TestWithParam<RadekZaznamu>
{
};

} // namespace

TEST_P(Zaznam, CodesFlagsAndMarks)
{
    const RadekZaznamu &r = GetParam();
    DataOkrsku data;
    RegistrOkrsku reg;
    VysledkoveSoubory vysledky;
    data.TS.ChybyKody = QString::fromLatin1(r.kodyPred);
    ZQkontr k(data, reg, vysledky);
    k.ZaznamenejChybu(r.cislo, r.index);

    EXPECT_EQ(data.TS.ChybyKody, QString::fromLatin1(r.kodyPo));
    EXPECT_EQ(k.JsouChyby(), r.trida == 'B');
    EXPECT_EQ(k.JsouPropustitelne(), r.trida == 'P');
    EXPECT_EQ(k.JsouUpozorneni(), r.trida == 'U');

    QStringList oznacene;
    // Collects the marked records in T3, HL, TS order to compare with oznacen.
    if (data.T3.Chyba)
        oznacene << QStringLiteral("T3");
    for (int p = 1; p <= PocetSlotuHL; ++p)
        if (data.HL[p].Chyba)
            oznacene << QStringLiteral("HL%1").arg(p);
    if (data.TS.Chyba)
        oznacene << QStringLiteral("TS");
    EXPECT_EQ(oznacene.join(QLatin1Char(' ')), QString::fromLatin1(r.oznacen));
}

INSTANTIATE_TEST_SUITE_P(Rows, Zaznam, ::testing::ValuesIn(radkyZaznamu));

TEST(ZaznamenejChybu, ClassesByNumber)
{
    // Numbers 6 to 12 are passable and 91 to 97 are warnings; every other number in 0..99 is
    // blocking.
    for (int c = 0; c <= 99; ++c) {
        EXPECT_EQ(ZQkontr::JePropustitelna(c), c >= 6 && c <= 12) << c;
        EXPECT_EQ(ZQkontr::JeUpozorneni(c), c >= 91 && c <= 97) << c;
    }
}

// --- quiet forms ----------------------------------------------------------------------

namespace {

// A record that breaks every check that has a quiet form, with registers to match.
void rozbityZaznam(Okrsek &o)
{
    // The correct registers go to disk first. The register fixture is changed and rewritten below,
    // once the record is broken.
    o.zapisANactiRegistr();
    TVetaT3 &t = o.data.T3;
    t.TypVety = 7;
    t.Oprava = 2;
    t.Chyba = 2;
    t.Obec = 123456;
    t.Okrsek = 3;
    // KC1 6 stands against the 2 that check 04 computes.
    t.KC1 = 6;
    t.TypZastup = 2;
    t.CObvodu = 9;
    t.ZapsOsoby = 10;
    t.VydObalky = 0;
    t.OdevzdObalky = 0;
    t.PlatneHlasy = 50;
    t.PocetVS = 1;
    t.PocVSHL = 2;
    o.data.HL[1].TypVety = 5;
    o.data.HL[1].PorStrHL = 9;
    o.data.HL[1].Hlasy = 60;
    o.data.HL[1].HlasyKand[40] = 70;
    // Party 1 gets number 9, beyond the lists; 60 votes, above the 50 valid; candidate 40 with 70,
    // above the party; and last candidate 41.
    o.data.HL[1].KC = 1;
    o.data.HL[1].PoslKand = 41;
    o.data.TS.ZapisTN = 5;
    o.data.TS.SoucetKC1 = 99;
    o.data.TS.SoucetKC = 99;
    o.data.TS.SoucetKontr = 99;
    o.registr.stavObce = QStringLiteral("2");
    o.registr.cislaStran = {2, 3, 4};
    o.registr.zapis(o.adresare);
    // The in-memory tables are reloaded from the rewritten files, and the municipality state is
    // set by hand to match them.
    ASSERT_TRUE(o.reg.NactiStrany(o.adresare).ok());
    ASSERT_TRUE(o.reg.NactiKandidaty(o.adresare).ok());
    o.reg.AktualniOkrsek.StavObce = QStringLiteral("2");
}

// The value of a check that reads the registers; a read error counts as passing, so
// that it cannot pass for a failure.
bool hodnota(const Result<bool> &r)
{
    EXPECT_TRUE(r.ok()) << r.error().toStdString();
    // A failed read is reported by the EXPECT and returns true.
    return !r.ok() || r.value();
}

struct TichyRadek
{
    int cislo;
    // What the broken record needs besides for this check to fail.
    std::function<void(TVetaT3 &)> uprava;
    // Returns the check's verdict; the tichy argument selects the quiet form.
    std::function<bool(ZQkontr &, bool tichy)> kontrola;
};

void nic(TVetaT3 &) {}

// Envelopes issued and returned as the checks from 12 on expect them.
void obalky(TVetaT3 &t)
{
    // 11 envelopes are issued against the record's 10 voters, and 1 is returned.
    t.VydObalky = 11;
    t.OdevzdObalky = 1;
}

// With one party that got votes, as the checks of the summary and of the parties expect.
void souctyII(TVetaT3 &t)
{
    obalky(t);
    // One party with votes instead of the broken record's 2.
    t.PocVSHL = 1;
}

const TichyRadek tichyRadky[] = {
    {1, nic, [](ZQkontr &k, bool t) { return hodnota(k.Kontrola01(t)); }},
    {2, nic, [](ZQkontr &k, bool t) { return hodnota(k.Kontrola02(t)); }},
    {3, nic, [](ZQkontr &k, bool t) { return k.Kontrola03(t); }},
    {4, nic,
     [](ZQkontr &k, bool t) {
         int kc1 = -1;
         const bool v = k.Kontrola04(t, &kc1);
         // The record holds KC1 6; the check reports the value it computes, 2.
         EXPECT_EQ(kc1, 2);
         return v;
     }},
    {5, nic, [](ZQkontr &k, bool t) { return hodnota(k.Kontrola05(t)); }},
    {6, [](TVetaT3 &t) { t.ZapsOsoby = 0; }, [](ZQkontr &k, bool t) { return k.Kontrola06(t); }},
    {7, nic, [](ZQkontr &k, bool t) { return k.Kontrola07(t); }},
    {8, [](TVetaT3 &t) { t.VydObalky = 11; }, [](ZQkontr &k, bool t) { return k.Kontrola08(t); }},
    {9, [](TVetaT3 &t) { t.VydObalky = 11; }, [](ZQkontr &k, bool t) { return k.Kontrola09(t); }},
    {10,
     [](TVetaT3 &t) {
         t.VydObalky = 11;
         t.OdevzdObalky = 12;
     },
     [](ZQkontr &k, bool t) { return k.Kontrola10(t); }},
    {11,
     [](TVetaT3 &t) {
         t.VydObalky = 11;
         t.OdevzdObalky = 12;
         t.PlatneHlasy = 0;
     },
     [](ZQkontr &k, bool t) { return k.Kontrola11(t); }},
    {12, obalky, [](ZQkontr &k, bool t) { return k.Kontrola12(t); }},
    {13, obalky, [](ZQkontr &k, bool t) { return k.Kontrola13(t); }},
    {14, obalky, [](ZQkontr &k, bool t) { return k.Kontrola14(t); }},
    {15,
     [](TVetaT3 &t) {
         t.VydObalky = 11;
         t.OdevzdObalky = 1;
         t.PocVSHL = 0;
     },
     [](ZQkontr &k, bool t) { return k.Kontrola15(t); }},
    {16,
     [](TVetaT3 &t) {
         souctyII(t);
         t.PlatneHlasy = 0;
     },
     [](ZQkontr &k, bool t) { return k.Kontrola16(t); }},
    {17, souctyII, [](ZQkontr &k, bool t) { return k.Kontrola17(t); }},
    {18, souctyII,
     [](ZQkontr &k, bool t) {
         qint64 kc2 = -1;
         const bool v = k.Kontrola18(t, &kc2);
         // The expected KC2 is written as the sum of its terms from the record after souctyII,
         // such as 10 voters, 11 and 1 envelopes, and 50 valid votes.
         EXPECT_EQ(kc2, 2 + 10 + 11 + 1 + 50 + 1 + 1);
         return v;
     }},
    {22, souctyII, [](ZQkontr &k, bool t) { return k.Kontrola22(t); }},
    {19, souctyII, [](ZQkontr &k, bool t) { return k.Kontrola19(1, t); }},
    {20, souctyII, [](ZQkontr &k, bool t) { return k.Kontrola20(1, t); }},
    {21, souctyII, [](ZQkontr &k, bool t) { return k.Kontrola21(1, t); }},
    {23, souctyII, [](ZQkontr &k, bool t) { return k.Kontrola23(1, 40, t); }},
    {24, souctyII, [](ZQkontr &k, bool t) { return k.Kontrola24(1, 40, t); }},
    {25, souctyII, [](ZQkontr &k, bool t) { return k.Kontrola25(1, t); }},
    {26, souctyII, [](ZQkontr &k, bool t) { return k.Kontrola26(1, 40, t); }},
    {27, souctyII, [](ZQkontr &k, bool t) { return k.Kontrola27(1, 1, t); }},
    {28, souctyII,
     [](ZQkontr &k, bool t) {
         qint64 kc = -1;
         const bool v = k.Kontrola28(1, t, &kc);
         // 69 is party number 9 plus its 60 votes.
         EXPECT_EQ(kc, 9 + 60);
         return v;
     }},
    {29, souctyII, [](ZQkontr &k, bool t) { return k.Kontrola29(1, t); }},
    {30, souctyII, [](ZQkontr &k, bool t) { return k.Kontrola30(1, t); }},
    {60, obalky, [](ZQkontr &k, bool t) { return k.Kontrola60(t); }},
    {62, obalky, [](ZQkontr &k, bool t) { return k.Kontrola62(t); }},
    {63, obalky, [](ZQkontr &k, bool t) { return k.Kontrola63(t); }},
    {64, obalky, [](ZQkontr &k, bool t) { return k.Kontrola64(t); }},
    {66, obalky, [](ZQkontr &k, bool t) { return k.Kontrola66(t); }},
    {67, obalky, [](ZQkontr &k, bool t) { return k.Kontrola67(t); }},
    {68, obalky, [](ZQkontr &k, bool t) { return k.Kontrola68(t); }},
    {74, obalky, [](ZQkontr &k, bool t) { return k.Kontrola74(t); }},
};

} // namespace

// Each check on a fresh record of its own: quiet, it fails without recording anything;
// loud, the same record makes it record its number, so the quiet form is what kept it
// silent.
TEST(TichaForma, FailsWithoutRecordingAnything)
{
    // Each check gets a fresh broken record.
    for (const TichyRadek &r : tichyRadky) {
        SCOPED_TRACE(r.cislo);
        Okrsek o;
        rozbityZaznam(o);
        r.uprava(o.data.T3);
        ZQkontr k(o.data, o.reg, o.vysledky);
        k.setAdresare(o.adresare);
        k.setProtokol(&o.prot);
        // This snapshot is compared with the marks after the quiet call.
        const DataOkrsku pred = o.data;

        // In quiet form the check fails, yet leaves codes, marks, flags and protocol untouched.
        EXPECT_FALSE(r.kontrola(k, true));
        EXPECT_TRUE(o.data.TS.ChybyKody.isEmpty());
        EXPECT_EQ(o.data.T3.Chyba, pred.T3.Chyba);
        EXPECT_EQ(o.data.HL[1].Chyba, pred.HL[1].Chyba);
        EXPECT_EQ(o.data.TS.Chyba, pred.TS.Chyba);
        EXPECT_FALSE(k.JsouChyby());
        EXPECT_FALSE(k.JsouPropustitelne());
        EXPECT_TRUE(o.prot.isEmpty());

        // In loud form, on the same checker and record, the two-digit number must now appear among
        // the codes.
        EXPECT_FALSE(r.kontrola(k, false));
        EXPECT_TRUE(o.data.TS.ChybyKody.contains(QStringLiteral("%1").arg(r.cislo, 2, 10, QLatin1Char('0'))))
            << o.data.TS.ChybyKody.toStdString();
    }
}

TEST(Kontrola0102, RegisterReadErrorsReachTheCaller)
{
    // Without register files, the three register checks return errors naming OKRSKY.RCD rather
    // than a failed check, and record no code.
    Okrsek o; // no register files written
    ZQkontr k(o.data, o.reg, o.vysledky);
    k.setAdresare(o.adresare);
    for (Result<bool> r : {k.Kontrola01(false), k.Kontrola02(false), k.Kontrola05(false)}) {
        ASSERT_FALSE(r.ok());
        EXPECT_TRUE(r.error().contains(QStringLiteral("OKRSKY.RCD"))) << qPrintable(r.error());
    }
    EXPECT_TRUE(o.data.TS.ChybyKody.isEmpty());
}

TEST(Kontrola02, EitherCouncilTypeCounts)
{
    Okrsek o;
    // The precinct is registered for type 2 only.
    o.registr.typy = {2};
    o.zapisANactiRegistr();
    o.data.T3.Obec = 500011;
    o.data.T3.Okrsek = 3;
    o.data.T3.TypZastup = 1;
    ZQkontr k(o.data, o.reg, o.vysledky);
    k.setAdresare(o.adresare);
    // 02 finds the precinct whatever the type. 05 fails for type 1 and passes once the record says
    // 2.
    EXPECT_TRUE(k.Kontrola02(false).value());
    EXPECT_FALSE(k.Kontrola05(false).value());
    o.data.T3.TypZastup = 2;
    EXPECT_TRUE(k.Kontrola05(false).value());
    // The lookups work on a key of their own: the register fields of the current
    // precinct stay those of its own lookup.
    EXPECT_EQ(o.reg.AktualniOkrsek.TypZastup, QStringLiteral("1"));
}
