/*
 * Builds a filled-in DataOkrsku in which every field has a distinct value, so that a test can see
 * where each field lands in a written line. It starts from ZacatekZapisu, then fills the T3
 * header, one HL record per party and the TS summary. Each HL record and the TS summary copy their
 * identifying fields from T3, so all records agree.
 */
#pragma once

#include "data/VetyOkrsku.h"
#include "support/ZacatekZapisu.h"

// A plausible precinct result with `strany` parties (at most 45) of `kandidatu`
// candidates, every field set to a value that shows where it lands in the line.
inline DataOkrsku vzorovaData(int strany, int kandidatu = 70)
{
    DataOkrsku d = testsupport::ZacatekZapisu(
        {.numNuts = 3703, .obec = 123456, .okrsek = 2, .cObvodu = 3},
        {.zapsanych = 45678, .vydanych = 4321, .odevzdanych = 4320, .platnych = 98765}, strany);
    TVetaT3 &t = d.T3;
    t.Chyba = 1;
    t.KC1 = 5;
    t.PocVSHL = quint16(strany);
    t.KC2 = 654321;
    t.KodZastup = 500011;
    for (int p = 1; p <= strany; ++p) {
        // Parties are indexed from 1; HL[0] is left as ZacatekZapisu made it.
        TVetaHL &h = d.HL[size_t(p)];
        h.TypVety = 2;
        h.NumNuts = t.NumNuts;
        h.Obec = t.Obec;
        h.Okrsek = t.Okrsek;
        h.KC1 = t.KC1;
        h.TypZastup = t.TypZastup;
        h.PorStrHL = quint16(p);
        qint32 soucet = 0;
        for (int k = 1; k <= kandidatu; ++k) {
            // Each vote count differs by party and candidate and stays below 1000. Example: p = 1,
            // k = 1 gives (131 + 17) % 1000 = 148.
            h.HlasyKand[size_t(k)] = quint16((p * 131 + k * 17) % 1000);
            soucet += h.HlasyKand[size_t(k)];
        }
        // Hlasy is the exact sum of the candidate votes, and KC adds the party number to that sum.
        h.Hlasy = soucet;
        h.KC = p + soucet;
        h.PoslKand = quint16(kandidatu);
        h.KontrSoucet = 1000000 + p;
    }
    TVetaTS &s = d.TS;
    s.TypVety = 3;
    s.NumNuts = t.NumNuts;
    s.Obec = t.Obec;
    s.Okrsek = t.Okrsek;
    s.KC1 = t.KC1;
    s.TypZastup = t.TypZastup;
    s.ChybyKody = QStringLiteral("0691");
    s.Datum = QStringLiteral("20221001");
    s.Cas = QStringLiteral("142530");
    s.RezervaStanice = 17;
    s.ZapisTN = 1;
    s.VerzeWin = 99;
    // Gives 5 for each party plus 2 more; for example, 3 parties give 25.
    s.SoucetKC1 = 5 * (strany + 2);
    s.SoucetKC = 1234567;
    s.SoucetKontr = 123456789;
    s.Nahoda = 424242;
    // Kontrola is the sum of the numbers written in Datum, Cas, RezervaStanice and Nahoda.
    s.Kontrola = 20221001 + 142530 + 17 + 424242;
    return d;
}
