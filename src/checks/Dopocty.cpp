/*
 * Derives the control fields of a precinct's records from the values entered in them.
 * ProcDopoctiHL rebuilds one party slot, refreshes every slot's KC and PocVSHL, then the T3
 * control numbers. ProcDopoctiTS sums the T3, slot and summary values into the summary record,
 * reading KC2, KC and KontrSoucet as stored, so it runs after those are current.
 */
#include "checks/Dopocty.h"

#include "data/RecordBuffer.h"

#include <QRandomGenerator>
#include <algorithm>

int SpoctiKC1(qint64 obec, qint64 okrsek)
{
    // Example: obec 1, okrsek 2 gives 100002 % 7 = 0; the 64-bit product keeps large municipality
    // codes from overflowing.
    return int((obec * 100000 + okrsek) % 7);
}

qint64 SpoctiKC2(const TVetaT3 &t)
{
    return qint64(t.TypZastup) + t.ZapsOsoby + t.VydObalky + t.OdevzdObalky + t.PlatneHlasy + t.PocetVS + t.PocVSHL;
}

void ProcDopoctiKC(TVetaT3 &t3)
{
    t3.KC1 = quint16(SpoctiKC1(t3.Obec, t3.Okrsek));
    t3.KC2 = qint32(SpoctiKC2(t3));
}

void ProcDopoctiHL(DataOkrsku &data, int p, const QList<TStranaRec> &strany)
{
    const int n = std::min(int(strany.size()), PocetSlotuHL);
    // A p outside 1..PocetSlotuHL rebuilds no slot; the totals below are still refreshed.
    if (p >= 1 && p <= PocetSlotuHL) {
        TVetaHL &h = data.HL[p];
        const TVetaT3 &t3 = data.T3;
        h.TypVety = 2;
        h.NumNuts = t3.NumNuts;
        h.Obec = t3.Obec;
        h.Okrsek = t3.Okrsek;
        h.TypZastup = t3.TypZastup;
        h.PorStrHL = quint16(p);
        h.KC1 = quint16(SpoctiKC1(h.Obec, h.Okrsek));

        // K is the list entry's candidate count clamped to 0..PocetKandidatuHL; a slot past the
        // list table sums no candidates.
        const int k = p <= strany.size() ? std::clamp(textToInt(strany.at(p - 1).PocetKand), 0, PocetKandidatuHL) : 0;
        qint32 hlasy = 0;
        quint16 posledni = 0;
        // The checksum wraps in 32 bits; unsigned arithmetic keeps that defined.
        quint32 vazene = 0;
        // Votes 3, 0, 5 for candidates 1..3 give Hlasy 8, PoslKand 3 (the last with a positive
        // count) and a weighted sum 1·3 + 3·5 = 18.
        for (int j = 1; j <= k; ++j) {
            hlasy += h.HlasyKand[j];
            if (h.HlasyKand[j] > 0)
                posledni = quint16(j);
            vazene += quint32(j) * h.HlasyKand[j];
        }
        h.Hlasy = hlasy;
        h.KC = h.PorStrHL + h.Hlasy;
        h.PoslKand = posledni;
        quint32 soucet = quint32(h.TypVety) + h.Oprava + h.Chyba + h.NumNuts + quint32(h.Obec) + quint32(h.Okrsek) +
                         h.KC1 + h.TypZastup + t3.CObvodu + quint32(h.KC) + h.PoslKand + vazene;
        h.KontrSoucet = qint32(soucet);
    }

    // A slot counts as a party with a vote when it has votes or a last candidate.
    int sHlasy = 0;
    for (int i = 1; i <= n; ++i) {
        TVetaHL &h = data.HL[i];
        h.KC = h.PorStrHL + h.Hlasy;
        if (h.Hlasy > 0 || h.PoslKand > 0)
            ++sHlasy;
    }
    // PocVSHL is set before ProcDopoctiKC because KC2 adds it in.
    data.T3.PocVSHL = quint16(sHlasy);
    ProcDopoctiKC(data.T3);
}

namespace {

// A text read as a whole number, 0 when it holds none.
qint64 celeCislo(const QString &text)
{
    bool ok = false;
    const qint64 v = text.trimmed().toLongLong(&ok);
    return ok ? v : 0;
}

} // namespace

void ProcDopoctiTS(DataOkrsku &data, int pocetStran, const TStanice &stanice, const QDateTime &ted, qint32 nahoda)
{
    const int n = std::clamp(pocetStran, 0, PocetSlotuHL);
    TVetaTS &ts = data.TS;
    const TVetaT3 &t3 = data.T3;
    ts.TypVety = 3;
    ts.Oprava = 0;
    ts.Chyba = 0;
    ts.NumNuts = t3.NumNuts;
    ts.Obec = t3.Obec;
    ts.Okrsek = t3.Okrsek;
    ts.TypZastup = t3.TypZastup;
    ts.KC1 = quint16(SpoctiKC1(ts.Obec, ts.Okrsek));

    // Cas and Datum are written before Kontrola reads them back as numbers, "093015" as 93015; a
    // text that is no number counts 0.
    ts.Datum = ted.toString(QStringLiteral("yyyyMMdd"));
    ts.Cas = ted.toString(QStringLiteral("HHmmss"));

    ts.RezervaStanice = double(celeCislo(stanice.Rezerva1));
    ts.VerzeWin = quint16(celeCislo(stanice.VerzeWin));
    ts.Nahoda = nahoda;
    ts.ZapisTN = 1;
    ts.vymazPoleProPM();

    // Both the T3 KC1 and this record's KC1 enter, which is why ts.KC1 is set above first.
    double soucetKC1 = double(t3.KC1) + double(ts.KC1);
    double soucetKC = t3.KC2;
    double soucetKontr = 0;
    for (int p = 1; p <= n; ++p) {
        soucetKC1 += data.HL[p].KC1;
        soucetKC += data.HL[p].KC;
        soucetKontr += data.HL[p].KontrSoucet;
    }
    ts.SoucetKC1 = soucetKC1;
    ts.SoucetKC = soucetKC;
    ts.SoucetKontr = soucetKontr;

    ts.Kontrola = double(celeCislo(ts.Cas)) + double(celeCislo(ts.Datum)) + ts.SoucetKC1 + ts.SoucetKC +
                  ts.SoucetKontr + ts.RezervaStanice + ts.Nahoda;
    ts.Rezerva3 = 0;
    ts.Rezerva4 = 0;
}

void ProcDopoctiTS(DataOkrsku &data, int pocetStran, const TStanice &stanice)
{
    // bounded(999999) yields 0..999998.
    ProcDopoctiTS(data, pocetStran, stanice, QDateTime::currentDateTime(),
                  qint32(QRandomGenerator::global()->bounded(999999)));
}
