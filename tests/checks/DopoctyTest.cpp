/*
 * Unit tests for the control-number and checksum routines. They cover SpoctiKC1 on its own,
 * ProcDopoctiKC on the summary record, ProcDopoctiHL, and ProcDopoctiTS. ProcDopoctiHL fills one
 * party record and refreshes every party's KC and the T3 totals. ProcDopoctiTS builds the TS
 * record from the party records, station data, a clock and a random number, so its tests first
 * complete the parties with ProcDopoctiHL. Each test starts from hlavicka(), whose header numbers
 * reappear in the expected sums, and strana() builds register entries.
 */
#include "checks/Dopocty.h"
#include "support/QtTisk.h"
#include "support/ZacatekZapisu.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <limits>

namespace {

TStranaRec strana(int cislo, int kandidatu)
{
    TStranaRec s;
    // Register fields are right-justified text: strana(2, 3) gives "  2" and " 3".
    s.PorStrHL = QString::number(cislo).rightJustified(3);
    s.PocetKand = QString::number(kandidatu).rightJustified(2);
    return s;
}

DataOkrsku hlavicka()
{
    return testsupport::ZacatekZapisu({.numNuts = 3701, .obec = 500011, .okrsek = 3, .cObvodu = 4},
                                      {.zapsanych = 400, .vydanych = 100, .odevzdanych = 98, .platnych = 8}, 3);
}

} // namespace

TEST(KontrolniCisla, Kc1In64BitsAndKc2)
{
    struct
    {
        qint64 obec, okrsek;
        int kc1;
    } const radky[] = {
        {999999, 999, 5}, // a 32-bit product would overflow
        {500011, 3, 1},   {500011, 4, 2}, {123456, 2, (123456LL * 100000 + 2) % 7}, {0, 0, 0},
    };
    for (const auto &r : radky)
        EXPECT_EQ(SpoctiKC1(r.obec, r.okrsek), r.kc1) << r.obec << "/" << r.okrsek;

    DataOkrsku d = hlavicka();
    d.T3.PocVSHL = 2;
    ProcDopoctiKC(d.T3);
    EXPECT_EQ(d.T3.KC1, 1);
    // KC2 sums KC1, the header numbers 400, 100, 98, 8 and 3, and PocVSHL.
    EXPECT_EQ(d.T3.KC2, 1 + 400 + 100 + 98 + 8 + 3 + 2);
}

TEST(ProcDopoctiHL, WorkedExampleParty2)
{
    DataOkrsku d = hlavicka();
    const QList<TStranaRec> strany = {strana(1, 2), strana(2, 3), strana(3, 4)};
    TVetaHL &h = d.HL[2];
    h.HlasyKand[1] = 3;
    h.HlasyKand[2] = 0;
    h.HlasyKand[3] = 5;
    h.HlasyKand[5] = 7; // beyond the list's three candidates: kept, not counted
    d.HL[1].PorStrHL = 1;
    d.HL[1].Hlasy = 0;
    d.HL[3].PorStrHL = 3;
    d.HL[3].Hlasy = 4;
    d.HL[3].KC = 999; // stale: recomputed for every slot

    // Hlasy = 3 + 0 + 5 = 8, with candidate 5 left out because the list has three. KC = 8 + 2 =
    // 10. PoslKand is 3, the highest counted candidate with votes.
    ProcDopoctiHL(d, 2, strany);

    EXPECT_EQ(h.TypVety, 2);
    EXPECT_EQ(h.NumNuts, 3701);
    EXPECT_EQ(h.Obec, 500011);
    EXPECT_EQ(h.Okrsek, 3);
    EXPECT_EQ(h.TypZastup, 1);
    EXPECT_EQ(h.PorStrHL, 2);
    EXPECT_EQ(h.KC1, 1);
    EXPECT_EQ(h.Hlasy, 8);
    EXPECT_EQ(h.KC, 10);
    EXPECT_EQ(h.PoslKand, 3);
    EXPECT_EQ(h.HlasyKand[5], 7);
    // TypVety + Oprava + Chyba + NumNuts + Obec + Okrsek + KC1 + TypZastup, the district
    // of TVetaT3, KC + PoslKand and 1*3 + 3*5; never the record's own PorStrHL.
    EXPECT_EQ(h.KontrSoucet, 2 + 0 + 0 + 3701 + 500011 + 3 + 1 + 1 + 4 + 10 + 3 + 18);

    // Slot 3's KC is recomputed as 4 + 3 = 7.
    EXPECT_EQ(d.HL[3].KC, 7);
    EXPECT_EQ(d.T3.PocVSHL, 2); // parties 2 and 3
    EXPECT_EQ(d.T3.KC1, 1);
    EXPECT_EQ(d.T3.KC2, 1 + 400 + 100 + 98 + 8 + 3 + 2);
}

TEST(ProcDopoctiHL, LastCandidateAndPartiesWithAVote)
{
    struct
    {
        QList<int> hlasy; // candidates 1..n
        int k;
        int soucet, posledni;
    } const radky[] = {
        {{0, 0, 0}, 3, 0, 0}, {{0, 0, 4}, 3, 4, 3}, {{1, 0, 0, 0}, 4, 1, 1}, {{0, 0, 0, 9}, 3, 0, 0}, {{2, 2}, 0, 0, 0},
    };
    for (const auto &r : radky) {
        DataOkrsku d = hlavicka();
        for (int c = 1; c <= r.hlasy.size(); ++c)
            d.HL[1].HlasyKand[c] = quint16(r.hlasy.at(c - 1));
        ProcDopoctiHL(d, 1, {strana(1, r.k)});
        EXPECT_EQ(d.HL[1].Hlasy, r.soucet);
        EXPECT_EQ(d.HL[1].PoslKand, r.posledni);
        // A party counts in PocVSHL exactly when it has a counted vote.
        EXPECT_EQ(d.T3.PocVSHL, r.soucet > 0 || r.posledni > 0 ? 1 : 0);
    }
}

TEST(ProcDopoctiHL, ChecksumWrapsIn32Bits)
{
    DataOkrsku d = hlavicka();
    d.T3.Obec = std::numeric_limits<qint32>::max();
    d.HL[1].HlasyKand[1] = 1;
    ProcDopoctiHL(d, 1, {strana(1, 1)});
    // The sum is done in quint32, where wrapping is defined, then cast back. The maximal Obec
    // pushes the total past 2^31, so the stored value is negative.
    const quint32 soucet = 2u + 3701u + quint32(std::numeric_limits<qint32>::max()) + 3u + d.HL[1].KC1 + 1u + 4u +
                           2u /* KC */ + 1u /* PoslKand */ + 1u /* 1*1 */;
    EXPECT_EQ(d.HL[1].KontrSoucet, qint32(soucet));
    EXPECT_LT(d.HL[1].KontrSoucet, 0);
}

TEST(ProcDopoctiTS, SummaryWithAFixedClockAndRandomNumber)
{
    DataOkrsku d = hlavicka();
    const QList<TStranaRec> strany = {strana(1, 2), strana(2, 3)};
    d.HL[1].HlasyKand[2] = 4;
    d.HL[2].HlasyKand[1] = 3;
    d.HL[2].HlasyKand[3] = 1;
    d.HL[3].KC = 5000; // beyond the two lists: not summed
    ProcDopoctiHL(d, 1, strany);
    ProcDopoctiHL(d, 2, strany);
    // These preset fields show which values ProcDopoctiTS keeps and which it resets. ChybyKody
    // stays, while the flags, the PM_ fields and the reserves go to zero.
    d.TS.ChybyKody = QStringLiteral("0691");
    d.TS.Chyba = 1;
    d.TS.Oprava = 1;
    d.TS.PM_Znak = QStringLiteral("X");
    d.TS.PM_Real2 = 3.5;
    d.TS.Rezerva1 = 8;
    d.TS.Rezerva4 = 2.5;

    TStanice st;
    st.Rezerva1 = QStringLiteral("77");
    st.VerzeWin = QStringLiteral("99");
    // The fixed clock and random number make Datum, Cas and Nahoda predictable. Two parties are
    // summed, so slot 3's KC is left out.
    ProcDopoctiTS(d, 2, st, QDateTime(QDate(2022, 9, 24), QTime(14, 5, 9)), 123456);

    const TVetaTS &ts = d.TS;
    EXPECT_EQ(ts.TypVety, 3);
    EXPECT_EQ(ts.Oprava, 0);
    EXPECT_EQ(ts.Chyba, 0);
    EXPECT_EQ(ts.NumNuts, 3701);
    EXPECT_EQ(ts.Obec, 500011);
    EXPECT_EQ(ts.Okrsek, 3);
    EXPECT_EQ(ts.TypZastup, 1);
    EXPECT_EQ(ts.KC1, 1);
    EXPECT_EQ(ts.ChybyKody, QStringLiteral("0691"));
    EXPECT_EQ(ts.Datum, QStringLiteral("20220924"));
    EXPECT_EQ(ts.Cas, QStringLiteral("140509"));
    EXPECT_EQ(ts.RezervaStanice, 77.0);
    EXPECT_EQ(ts.VerzeWin, 99);
    EXPECT_EQ(ts.Nahoda, 123456);
    EXPECT_EQ(ts.ZapisTN, 1);
    EXPECT_TRUE(ts.PM_Znak.isEmpty());
    EXPECT_EQ(ts.PM_Real2, 0.0);
    EXPECT_EQ(ts.Rezerva1, 0);
    EXPECT_EQ(ts.Rezerva4, 0.0);

    EXPECT_EQ(ts.SoucetKC1, 1.0 * 4); // T3, TS and two parties
    // The party KCs are 4 + 1 = 5 and 4 + 2 = 6.
    EXPECT_EQ(ts.SoucetKC, double(d.T3.KC2) + (1 + 4) + (2 + 4));
    EXPECT_EQ(ts.SoucetKontr, double(d.HL[1].KontrSoucet) + d.HL[2].KontrSoucet);
    // Kontrola adds the time and date read as numbers, the three sums, the station reserve and the
    // random number.
    EXPECT_EQ(ts.Kontrola, 140509.0 + 20220924.0 + ts.SoucetKC1 + ts.SoucetKC + ts.SoucetKontr + 77 + 123456);
}

TEST(ProcDopoctiTS, StationFieldsThatHoldNoNumberCountAsZero)
{
    DataOkrsku d = hlavicka();
    TStanice st;
    st.Rezerva1 = QStringLiteral("abc");
    st.VerzeWin = QString();
    // With no parties and a zero random number, only the time, the date and the KC sums remain in
    // Kontrola.
    ProcDopoctiTS(d, 0, st, QDateTime(QDate(2022, 1, 2), QTime(0, 0, 1)), 0);
    EXPECT_EQ(d.TS.RezervaStanice, 0.0);
    EXPECT_EQ(d.TS.VerzeWin, 0);
    EXPECT_EQ(d.TS.Cas, QStringLiteral("000001"));
    EXPECT_EQ(d.TS.Kontrola, 1.0 + 20220102.0 + d.TS.SoucetKC1 + d.TS.SoucetKC);
}

TEST(ProcDopoctiTS, RandomNumberStaysBelow999999)
{
    DataOkrsku d = hlavicka();
    for (int i = 0; i < 200; ++i) {
        // The overload without a clock or random number draws its own. All 200 draws must stay
        // within 0..999998, and the date and time strings keep 8 and 6 digits.
        ProcDopoctiTS(d, 0, TStanice());
        ASSERT_GE(d.TS.Nahoda, 0);
        ASSERT_LT(d.TS.Nahoda, 999999);
    }
    EXPECT_EQ(d.TS.Datum.size(), 8);
    EXPECT_EQ(d.TS.Cas.size(), 6);
}
