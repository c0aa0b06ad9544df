// The full check run on a small precinct: each row changes a correct record (or its
// registers) and names the exact protocol the run must produce.
#include "support/Okrsek.h"

#include "checks/Dopocty.h"
#include "checks/ZQkontr.h"

#include <QRegularExpression>
#include <functional>
#include <gtest/gtest.h>

using testsupport::Okrsek;
using testsupport::RegistrFixture;

namespace {

// Describes one run. registr edits the register fixture before the files are written, and data
// edits the record after the correct one is built. protokol lists the expected entries sorted as
// TChybProt sorts them.
struct RadekBehu
{
    const char *nazev;
    std::function<void(RegistrFixture &)> registr; // before the files are written
    std::function<void(Okrsek &)> data;            // after the correct record is built
    const char *protokol;                          // "p/NN param; ..." in protocol order
    // Only the first row for check 64 uses 3, a run that keeps the error marks; the same record
    // with the default passes.
    int vybrano = ZQkontr::VybranoUzivatelem;
};

// Leaves the register fixture as it is.
void nic(RegistrFixture &) {}

// Clears every candidate's votes in slots 1 to PocetSlotuHL, and the valid votes. Rows call
// prepocitejVse afterwards.
void vynulujHlasy(Okrsek &o)
{
    for (int p = 1; p <= PocetSlotuHL; ++p)
        o.data.HL[p].HlasyKand.fill(0);
    o.data.T3.PlatneHlasy = 0;
}

// After a T3 field changes, this keeps the control numbers and the summary consistent, so only the
// intended check fails. Row 08 gets 08, 92 and 97 but no 18, while row 14, which skips it, also
// gets 18 and 60.
void prepocitejKC(Okrsek &o)
{
    ProcDopoctiKC(o.data.T3);
    o.prepocitejTS();
}

// Each entry is "slot/number", with slot 0 for the record as a whole. Where the check gives a
// parameter, it follows after a blank.
const RadekBehu radkyBehu[] = {
    {"correct record passes every check", nic, [](Okrsek &) {}, ""},
    {"01 unknown municipality", nic, [](Okrsek &o) { o.data.T3.Obec = 123456; }, "0/01; 0/02; 0/04; 0/05"},
    {"02 precinct not in the register", nic,
     [](Okrsek &o) {
         // Precinct 4 is not in the register, so 02 fails and 05 fails with it.
         o.data.T3.Okrsek = 4;
         prepocitejKC(o);
     },
     "0/02; 0/05"},
    {"03 municipality state not 0", [](RegistrFixture &r) { r.stavObce = QStringLiteral("1"); }, [](Okrsek &) {},
     "0/03"},
    {"03 municipality state no number", [](RegistrFixture &r) { r.stavObce = QStringLiteral("X"); }, [](Okrsek &) {},
     "0/03"},
    {"04 wrong KC1", nic,
     [](Okrsek &o) {
         // Only the summary is recomputed, from the wrong KC1, so 66 stays quiet and 04 alone
         // fails.
         o.data.T3.KC1 = 0;
         o.prepocitejTS();
     },
     "0/04"},
    {"05 council type not elected here", nic,
     [](Okrsek &o) {
         o.data.T3.TypZastup = 2;
         prepocitejKC(o);
     },
     "0/05"},
    {"06 Z = 0 (08 as V > Z; 07 91 94 96 97 pass)", nic,
     [](Okrsek &o) {
         // With no voters, the envelopes issued exceed them, hence 08 as well.
         o.data.T3.ZapsOsoby = 0;
         prepocitejKC(o);
     },
     "0/06; 0/08"},
    {"07 voters but no envelopes", nic,
     [](Okrsek &o) {
         // Voters but no votes and no envelopes: 07 only.
         vynulujHlasy(o);
         o.data.T3.VydObalky = 0;
         o.data.T3.OdevzdObalky = 0;
         o.prepocitejVse();
     },
     "0/07"},
    {"08 more envelopes than voters", nic,
     [](Okrsek &o) {
         // 401 envelopes for 400 voters also gives a turnout over 90 %, hence 92 and 97.
         o.data.T3.VydObalky = 401;
         prepocitejKC(o);
     },
     "0/08; 0/92; 0/97"},
    {"09 envelopes issued, none returned", nic,
     [](Okrsek &o) {
         vynulujHlasy(o);
         o.data.T3.OdevzdObalky = 0;
         o.prepocitejVse();
     },
     "0/09"},
    {"10 more returned than issued", nic,
     [](Okrsek &o) {
         // One more envelope returned than issued.
         o.data.T3.OdevzdObalky = 101;
         prepocitejKC(o);
     },
     "0/10"},
    {"11 returned envelopes, no valid vote", nic,
     [](Okrsek &o) {
         vynulujHlasy(o);
         o.prepocitejVse();
     },
     "0/11; 0/95"},
    {"12 more votes than seats times envelopes", [](RegistrFixture &r) { r.mandaty = QStringLiteral(" 4"); },
     [](Okrsek &) {}, "0/12"},
    {"13 number of lists differs from the register", [](RegistrFixture &r) { r.pocetVS = QStringLiteral(" 4"); },
     [](Okrsek &) {}, "0/13"},
    {"14 more parties with a vote than parties", nic, [](Okrsek &o) { o.data.T3.PocVSHL = 4; }, "0/14; 0/18; 0/60"},
    {"15 valid votes but no party with a vote", nic, [](Okrsek &o) { o.data.T3.PocVSHL = 0; }, "0/15; 0/18; 0/60"},
    {"16 parties with a vote but no valid votes", nic, [](Okrsek &o) { o.data.T3.PlatneHlasy = 0; },
     "0/11; 0/16; 0/18; 0/22; 0/95; 1/21; 2/21; 3/21"},
    {"17 district differs from the register", nic, [](Okrsek &o) { o.data.T3.CObvodu = 2; }, "0/17"},
    {"18 wrong KC2", nic,
     [](Okrsek &o) {
         o.data.T3.KC2 += 1;
         o.prepocitejTS();
     },
     "0/18"},
    {"22 party votes do not add up to the valid votes", nic,
     [](Okrsek &o) {
         // 481 valid votes against party votes totalling 480.
         o.data.T3.PlatneHlasy = 481;
         prepocitejKC(o);
     },
     "0/22"},
    {"19 slot without a list of that number",
     [](RegistrFixture &r) {
         // The register numbers its lists 1, 2 and 4, so slot 3 finds no list 3. Its candidates 1
         // and 2 then fail 27 too.
         r.cislaStran = {1, 2, 4};
     },
     [](Okrsek &) {}, "3/19; 3/27 (1); 3/27 (2)"},
    {"20 party number beyond the register's lists", nic, [](Okrsek &o) { o.data.HL[3].PorStrHL = 9; }, "3/20; 3/28"},
    {"21 party with more votes than valid votes", nic,
     [](Okrsek &o) {
         // 100 valid votes are fewer than parties 1 and 2 each got, so both fail 21.
         o.data.T3.PlatneHlasy = 100;
         prepocitejKC(o);
     },
     "0/22; 0/95; 1/21; 2/21"},
    {"23 candidate with more votes than the party", nic, [](Okrsek &o) { o.data.HL[1].Hlasy = 50; },
     "0/22; 1/23 (kand. č. 1); 1/25; 1/28"},
    {"24 candidate with more votes than envelopes", nic,
     [](Okrsek &o) {
         // Candidate 1 gets 99, more than the envelopes. prepocitejVse follows so that 24 alone
         // fails.
         o.data.HL[1].HlasyKand[1] = 99;
         o.data.HL[1].HlasyKand[2] = 41;
         o.prepocitejVse();
     },
     "1/24 (kand. č. 1)"},
    {"25 26 29 a vote beyond the register's candidates", nic,
     [](Okrsek &o) {
         // Candidate 15 lies beyond the 12 the register lists for slot 2.
         o.data.HL[2].HlasyKand[15] = 5;
         o.prepocitejVse();
     },
     "2/25; 2/26 (15); 2/29"},
    {"25 26 29 only candidate 15 of 12 has votes", nic,
     [](Okrsek &o) {
         o.data.HL[2].HlasyKand.fill(0);
         o.data.HL[2].HlasyKand[15] = 5;
         // Valid votes are set to match slot 2's new total, so 22 does not fail.
         o.data.T3.PlatneHlasy = 260;
         o.prepocitejVse();
     },
     "0/95; 2/23 (kand. č. 15); 2/25; 2/26 (15); 2/29"},
    {"27 votes for a withdrawn candidate", nic,
     [](Okrsek &o) {
         o.data.HL[2].HlasyKand[7] = 3;
         // 483 is the correct 480 plus the 3 new votes, so 22 does not fail.
         o.data.T3.PlatneHlasy = 483;
         o.prepocitejVse();
     },
     "2/27 (7)"},
    {"28 wrong party control number", nic,
     [](Okrsek &o) {
         // Only the summary is recomputed after the party control number changes, so 28 fails
         // alone.
         o.data.HL[1].KC += 1;
         o.prepocitejTS();
     },
     "1/28"},
    {"29 wrong last candidate", nic, [](Okrsek &o) { o.data.HL[1].PoslKand = 2; }, "1/29"},
    {"30 last candidate beyond the list's candidates", nic,
     [](Okrsek &o) {
         // The record was computed against three candidates; the register now lists two.
         o.registr.kandidatu = {2, 12, 2};
         // The register is rewritten after the record was built. The run reads it again and sees
         // two candidates for slot 1.
         o.registr.zapis(o.adresare);
     },
     "1/26 (3); 1/30"},
    {"60 parties with a vote miscounted", nic,
     [](Okrsek &o) {
         // Three parties got votes, so a count of 2 fails 60.
         o.data.T3.PocVSHL = 2;
         prepocitejKC(o);
     },
     "0/60"},
    {"62 wrong record types", nic,
     [](Okrsek &o) {
         o.data.T3.TypVety = 0;
         o.data.HL[2].TypVety = 1;
         // Entries with the same slot and number sort by parameter, T3 before TS.
         o.data.TS.TypVety = 4;
     },
     "0/62 (T3); 0/62 (TS); 2/62"},
    {"63 correction marks neither 0 nor 1", nic,
     [](Okrsek &o) {
         o.data.T3.Oprava = 2;
         o.data.HL[1].Oprava = 3;
     },
     "0/63; 1/63"},
    {"64 error marks neither 0 nor 1, run by the export", nic,
     [](Okrsek &o) {
         // The marks fail 64 only when the run keeps them, as vybrano 3 does here. The default run
         // in the next row passes.
         o.data.TS.Chyba = 2;
         o.data.HL[3].Chyba = 5;
     },
     "0/64; 3/64", 3},
    {"64 passes when the user's run resets the marks", nic,
     [](Okrsek &o) {
         o.data.TS.Chyba = 2;
         o.data.HL[3].Chyba = 5;
     },
     ""},
    {"66 sum of KC1", nic, [](Okrsek &o) { o.data.TS.SoucetKC1 += 1; }, "0/66"},
    {"67 sum of KC", nic, [](Okrsek &o) { o.data.TS.SoucetKC += 1; }, "0/67"},
    {"68 sum of checksums", nic, [](Okrsek &o) { o.data.TS.SoucetKontr += 0.5; }, "0/68"},
    {"74 ZapisTN 2", nic, [](Okrsek &o) { o.data.TS.ZapisTN = 2; }, "0/74"},
    {"74 ZapisTN 9 (typed from paper)", nic, [](Okrsek &o) { o.data.TS.ZapisTN = 9; }, ""},
    {"74 ZapisTN 0", nic, [](Okrsek &o) { o.data.TS.ZapisTN = 0; }, ""},
    {"91 everyone voted; 97 is then not evaluated", [](RegistrFixture &r) { r.volicu = 100; },
     [](Okrsek &o) {
         // Every voter on the register's 100 voted.
         o.data.T3.ZapsOsoby = 100;
         prepocitejKC(o);
     },
     "0/91"},
    {"97 turnout 90.5 %", [](RegistrFixture &r) { r.volicu = 1000; },
     [](Okrsek &o) {
         // 905 of 1000 is 90.5 %, over the 90 % limit.
         o.data.T3.ZapsOsoby = 1000;
         o.data.T3.VydObalky = 905;
         prepocitejKC(o);
     },
     "0/92; 0/97"},
    {"96 Z = 330 against R = 400", nic,
     [](Okrsek &o) {
         // 330 of 400 is 82.5 %, which rounds to 82 and fails 96, with the register count as
         // parameter.
         o.data.T3.ZapsOsoby = 330;
         prepocitejKC(o);
     },
     "0/96 (400)"},
    {"96 then 93 for a large precinct", nic,
     [](Okrsek &o) {
         // 2500 voters trigger 93 and 94, and 2500 against 400 fails 96 as well.
         o.data.T3.ZapsOsoby = 2500;
         prepocitejKC(o);
     },
     "0/93; 0/94; 0/96 (400)"},
    {"93 when the precinct has no voter count", [](RegistrFixture &r) { r.vRvok = false; },
     [](Okrsek &o) {
         // With no register count, 96 has nothing to compare against, yet 93 still fires.
         o.data.T3.ZapsOsoby = 2500;
         prepocitejKC(o);
     },
     "0/93; 0/94"},
    {"no 93 when 96 passes against a count", [](RegistrFixture &r) { r.volicu = 2500; },
     [](Okrsek &o) {
         // A register of 2500 lets 96 pass, and then 93 does not fire; 94 still does.
         o.data.T3.ZapsOsoby = 2500;
         prepocitejKC(o);
     },
     "0/94"},
    {"95 passes when the council has no valid candidate",
     [](RegistrFixture &r) {
         // Every candidate of all three slots is invalid, so 95 passes. The zeroed votes fail 11
         // only.
         for (int p = 1; p <= 3; ++p)
             for (int c = 1; c <= 12; ++c)
                 r.neplatni.insert({p, c});
     },
     [](Okrsek &o) {
         vynulujHlasy(o);
         o.prepocitejVse();
     },
     "0/11"},
    {"39 commission incomplete", nic, [](Okrsek &o) { o.vysledky.Hlaso.Zapisovatel.clear(); },
     "0/39 Nalezené problémy: není vyplněno jméno zapisovatele komise"},
};

class ProvedKontrolyRadek : public ::testing::TestWithParam<RadekBehu>
{
};

// The numbers of a protocol string.
QSet<int> cislaProtokolu(const QString &protokol)
{
    // Takes the two digits after each slash, so "0/96 (400)" gives 96. A number that appears
    // twice, such as 3/27, counts once.
    QSet<int> cisla;
    const QRegularExpression re(QStringLiteral("\\d+/(\\d\\d)"));
    for (auto it = re.globalMatch(protokol); it.hasNext();)
        cisla.insert(it.next().captured(1).toInt());
    return cisla;
}

// Reads two characters at a time and ignores a trailing odd character. "2223252896" gives {22, 23,
// 25, 28, 96}.
QSet<int> cislaKodu(const QString &kody)
{
    QSet<int> cisla;
    for (int i = 0; i + 2 <= kody.size(); i += 2)
        cisla.insert(kody.mid(i, 2).toInt());
    return cisla;
}

} // namespace

TEST_P(ProvedKontrolyRadek, ProtocolFlagsAndCodes)
{
    const RadekBehu &r = GetParam();
    Okrsek o;
    // The register edit comes before zapisANactiRegistr so that it reaches the files. The record
    // edit comes after dobryZapis, which builds the correct record.
    r.registr(o.registr);
    o.zapisANactiRegistr();
    o.dobryZapis();
    r.data(o);

    // The run writes codes and marks into o.data, which the checks below read.
    ZQkontr k(o.data, o.reg, o.vysledky);
    k.setAdresare(o.adresare);
    k.setObecStanice(o.stanice.Obec);
    k.setProtokol(&o.prot);
    Status s = k.ProvedKontroly(r.vybrano);
    ASSERT_TRUE(s.ok()) << qPrintable(s.error());

    const QString ocekavany = QString::fromUtf8(r.protokol);
    EXPECT_EQ(o.protokol(), ocekavany);

    const QSet<int> cisla = cislaProtokolu(ocekavany);
    // TS.ChybyKody must hold exactly the numbers the protocol shows, whatever their order and
    // count.
    EXPECT_EQ(cislaKodu(o.data.TS.ChybyKody), cisla) << qPrintable(o.data.TS.ChybyKody);
    bool blokujici = false, propustitelne = false, upozorneni = false;
    // Each expected number sets one flag: passable first, then warning, otherwise blocking.
    for (int c : cisla) {
        if (ZQkontr::JePropustitelna(c))
            propustitelne = true;
        else if (ZQkontr::JeUpozorneni(c))
            upozorneni = true;
        else
            blokujici = true;
    }
    EXPECT_EQ(k.JsouChyby(), blokujici);
    EXPECT_EQ(k.JsouPropustitelne(), propustitelne);
    EXPECT_EQ(k.JsouUpozorneni(), upozorneni);
}

INSTANTIATE_TEST_SUITE_P(Rows, ProvedKontrolyRadek, ::testing::ValuesIn(radkyBehu),
                         [](const ::testing::TestParamInfo<RadekBehu> &info) {
                             // Runs of non-alphanumeric characters become underscores and the row
                             // index is prefixed, so "01 unknown municipality" at index 1 becomes
                             // r1_01_unknown_municipality.
                             QString n = QString::fromUtf8(info.param.nazev);
                             n.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), QStringLiteral("_"));
                             return QStringLiteral("r%1_%2").arg(info.index).arg(n).toStdString();
                         });

namespace {

struct Beh
{
    Okrsek o;
    // k is declared after o because it is built from o's members.
    ZQkontr k{o.data, o.reg, o.vysledky};

    Beh()
    {
        o.zapisANactiRegistr();
        o.dobryZapis();
        k.setAdresare(o.adresare);
        k.setObecStanice(o.stanice.Obec);
        k.setProtokol(&o.prot);
    }
    void spust(int vybrano = ZQkontr::VybranoUzivatelem)
    {
        Status s = k.ProvedKontroly(vybrano);
        ASSERT_TRUE(s.ok()) << qPrintable(s.error());
    }
};

} // namespace

TEST(ProvedKontroly, OnlyTheUsersRunResetsTheErrorMarks)
{
    // Only vybrano 5 resets the marks; 2 and 3 keep the 1 set on each record.
    for (int vybrano : {2, 3, 5}) {
        Beh b;
        b.o.data.T3.Chyba = 1;
        b.o.data.HL[2].Chyba = 1;
        b.o.data.TS.Chyba = 1;
        b.spust(vybrano);
        const quint16 ocekavano = vybrano == 5 ? 0 : 1;
        EXPECT_EQ(b.o.data.T3.Chyba, ocekavano) << vybrano;
        EXPECT_EQ(b.o.data.HL[2].Chyba, ocekavano) << vybrano;
        EXPECT_EQ(b.o.data.TS.Chyba, ocekavano) << vybrano;
        // The record is otherwise correct, so no run records anything.
        EXPECT_EQ(b.o.protokol(), QString());
    }
}

TEST(ProvedKontroly, StartsFromAnEmptyProtocolCodesAndFlags)
{
    Beh b;
    // These are leftovers from an earlier run: codes on the record, a protocol entry, and flags
    // raised on the checker. The run must clear all of them.
    b.o.data.TS.ChybyKody = QStringLiteral("0993");
    b.o.prot.PridejChybu(4, 23, QStringLiteral("(kand. č. 1)"));
    b.k.ZaznamenejChybu(15, 0);
    b.k.ZaznamenejChybu(7, 0);
    b.k.ZaznamenejChybu(92, 0);
    b.spust();
    EXPECT_TRUE(b.o.prot.isEmpty());
    EXPECT_TRUE(b.o.data.TS.ChybyKody.isEmpty());
    EXPECT_FALSE(b.k.JsouChyby());
    EXPECT_FALSE(b.k.JsouPropustitelne());
    EXPECT_FALSE(b.k.JsouUpozorneni());
}

TEST(ProvedKontroly, MarksTheRecordsOfBlockingAndPassableErrorsOnly)
{
    Beh b;
    // Blocking 22 on T3 and 23, 25 and 28 on party 1 mark T3 and HL[1]. The warning 96 marks
    // nothing, and TS is not marked.
    b.o.data.HL[1].Hlasy = 50;   // 22 on T3; 23, 25, 28 on party 1
    b.o.data.T3.ZapsOsoby = 330; // warning 96
    ProcDopoctiKC(b.o.data.T3);
    b.o.prepocitejTS();
    b.spust();
    EXPECT_EQ(b.o.data.T3.Chyba, 1);
    EXPECT_EQ(b.o.data.HL[1].Chyba, 1);
    EXPECT_EQ(b.o.data.HL[2].Chyba, 0);
    EXPECT_EQ(b.o.data.TS.Chyba, 0);
    // Codes in the order the run found them.
    EXPECT_EQ(b.o.data.TS.ChybyKody, QStringLiteral("2223252896"));

    // A warning alone leaves T3 unmarked and raises only the warning flag.
    Beh w;
    w.o.data.T3.ZapsOsoby = 330;
    ProcDopoctiKC(w.o.data.T3);
    w.o.prepocitejTS();
    w.spust();
    EXPECT_EQ(w.o.data.T3.Chyba, 0);
    EXPECT_TRUE(w.k.JsouUpozorneni());
    EXPECT_FALSE(w.k.JsouChyby());
}

TEST(ProvedKontroly, ReadsTheListAndCandidateTablesAgain)
{
    Beh b;
    // The caller's tables are stale; the run takes the registers' own.
    b.o.reg.Strany.clear();
    b.o.reg.Kandidati.reset();
    b.o.reg.PocetVolicu = 5;
    b.spust();
    // Check 22 runs before the tables are read again, over the caller's (empty) list
    // table; the party checks and 96 then see the registers' own tables and count.
    EXPECT_EQ(b.o.protokol(), QStringLiteral("0/22"));
    // After the run, the register's own three lists and 400 voters are back in memory.
    EXPECT_EQ(b.o.reg.PocetStran(), 3);
    EXPECT_EQ(b.o.reg.PocetVolicu, 400);
}

TEST(ProvedKontroly, ARegisterThatCannotBeReadEndsTheRun)
{
    Beh b;
    // Without KANDIDAT.RCD the run returns an error naming the file instead of a protocol.
    ASSERT_TRUE(QFile::remove(b.o.adresare.AdresarStanice + "KANDIDAT.RCD"));
    Status s = b.k.ProvedKontroly(ZQkontr::VybranoUzivatelem);
    ASSERT_FALSE(s.ok());
    EXPECT_TRUE(s.error().contains(QStringLiteral("KANDIDAT.RCD"))) << qPrintable(s.error());
}
