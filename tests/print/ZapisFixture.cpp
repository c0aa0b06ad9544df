/*
 * Builds in-memory election data for the print tests. Zapis fills a precinct's identification, the
 * summary counts, the party lists with their candidates, the votes per list and the section III
 * texts. NejvetsiZapis enlarges that to 45 lists of 70 candidates with long names, and Arch copies
 * the lists of a Zapis into counting-sheet data. The helpers Strany and Hlasy both work from the
 * same candidate counts, so vote totals and control numbers agree with the lists. CasTisku is the
 * fixed moment that the tests install as the print clock.
 */
#include "ZapisFixture.h"

#include "print/TiskoveFunkce.h"

namespace zapistest {

namespace {

void Strany(const QList<int> &kandidatu, QList<TStranaRec> &strany, TabulkaKandidatu &tabulka)
{
    tabulka.reset();
    // Lists are numbered from 1, and list p gets kandidatu[p − 1] candidates. Every candidate gets
    // Platnost "A" and a surname made unique by list and position, for example "Nováková 2-3".
    for (int p = 1; p <= kandidatu.size(); ++p) {
        TStranaRec s;
        s.KodZastup = QStringLiteral("123456");
        s.CObvodu = QStringLiteral(" 1");
        s.PorStrHL = QString::number(p);
        s.Zkratka = QStringLiteral("Strana %1").arg(p);
        s.NazevCelk = QStringLiteral("Sdružení nezávislých kandidátů číslo %1").arg(p);
        s.PocetKand = QString::number(kandidatu.at(p - 1));
        strany.append(s);
        for (int k = 1; k <= kandidatu.at(p - 1); ++k) {
            TKandidatRec &c = tabulka.at(p, k);
            c.PorStrHL = s.PorStrHL;
            c.PorCislo = QString::number(k);
            c.Jmeno = QStringLiteral("Jana");
            c.Prijmeni = QStringLiteral("Nováková %1-%2").arg(p).arg(k);
            c.Platnost = QStringLiteral("A");
        }
    }
}

void Hlasy(UdajeZapisu &u, const QList<int> &kandidatu)
{
    // With the default {5, 3, 1}, candidate k gets 10 + k votes. List 1 then has 11+…+15 = 65
    // votes, list 2 has 36 and list 3 has 11. Each list's KC is its votes plus its number: 66, 38
    // and 14, with 112 valid votes in all.
    TVetaT3 &t = u.Data.T3;
    qint32 platne = 0;
    int sHlasy = 0;
    for (int p = 1; p <= kandidatu.size(); ++p) {
        TVetaHL &hl = u.Data.HL[size_t(p)];
        hl.PorStrHL = quint16(p);
        hl.Hlasy = 0;
        for (int k = 1; k <= kandidatu.at(p - 1); ++k) {
            // Vote slots are indexed by the candidate's number from 1, as the list slots in HL are
            // indexed by the list number.
            hl.HlasyKand[size_t(k)] = quint16(10 + k);
            hl.Hlasy += 10 + k;
            // PoslKand ends as the number of the last candidate; it is set only when the list has
            // at least one candidate.
            hl.PoslKand = quint16(k);
        }
        hl.KC = hl.Hlasy + p;
        platne += hl.Hlasy;
        // Only lists with at least one vote count towards PocVSHL. Every list with a candidate
        // qualifies, since each candidate gets at least 11 votes.
        if (hl.Hlasy > 0)
            ++sHlasy;
    }
    t.PocetVS = quint16(kandidatu.size());
    t.PocVSHL = quint16(sHlasy);
    t.PlatneHlasy = platne;
    // KC2 is the valid votes plus the number of lists: 112 + 3 = 115 for the default lists.
    t.KC2 = platne + t.PocetVS;
    // This value is printed in bold in the footer of every sheet (FooterOfEverySheet expects
    // "987654").
    u.Data.TS.Kontrola = 987654;
}

} // namespace

QDateTime CasTisku()
{
    // The moment is fixed to the millisecond; ZapisTest expects the footer stamp "24.09.2022
    // 14:05:09,321" from it.
    return QDateTime(QDate(2022, 9, 24), QTime(14, 5, 9, 321));
}

QStringList Clenove(int n)
{
    QStringList v;
    for (int i = 1; i <= n; ++i)
        v.append(QStringLiteral("Člen komise %1").arg(i));
    return v;
}

UdajeZapisu Zapis(const QList<int> &kandidatu)
{
    UdajeZapisu u;
    TOkrsekRec &o = u.AktualniOkrsek;
    o.Obec = QStringLiteral("123456");
    o.Okrsek = 2;
    o.TypZastup = QStringLiteral("1");
    o.NazevObce = QStringLiteral("Horní Lhota");
    o.NazevNuts = QStringLiteral("Benešov");
    o.NazevZast = QStringLiteral("Zastupitelstvo obce Horní Lhota");
    o.KodZastup = QStringLiteral("123456");
    o.CObvodu = QStringLiteral(" 1");
    o.Mandaty = QStringLiteral("15");
    o.Obvody = QStringLiteral("N");
    u.DatumVoleb = QStringLiteral("23.09.2022 - 24.09.2022");

    TVetaT3 &t = u.Data.T3;
    t.TypVety = 1;
    t.Obec = 123456;
    t.Okrsek = 2;
    // KC1 = (123456 · 100000 + 2) mod 7 = 12,345,600,002 mod 7 = 1;
    // HeadingAndSectionTwoCarryTheData recomputes the same expression.
    t.KC1 = quint16((123456LL * 100000 + 2) % 7);
    t.TypZastup = 1;
    t.CObvodu = 1;
    t.ZapsOsoby = 1234;
    t.VydObalky = 800;
    t.OdevzdObalky = 799;
    Strany(kandidatu, u.Strany, u.Kandidati);
    Hlasy(u, kandidatu);

    THlaso &h = u.Hlaso;
    h.DatumVoleb = u.DatumVoleb;
    h.Zahajeno1 = QStringLiteral("14:00");
    h.Ukonceno1 = QStringLiteral("22:00");
    h.Zahajeno2 = QStringLiteral("08:00");
    h.Ukonceno2 = QStringLiteral("14:00");
    h.Odroceno = QStringLiteral("N");
    h.Prodlouzeno = QStringLiteral("N");
    h.Preruseno = QStringLiteral("N");
    h.Stiznosti = QStringLiteral("N");
    h.Schranka = QStringLiteral("B");
    h.ClenuOVKC = QStringLiteral("9");
    h.ClenuOVKP = QStringLiteral("8");
    h.Ostatni = QStringLiteral("Petr Pozorovatel");
    h.PoverPred = QStringLiteral("Marie Pověřená");
    h.Zapisovatel = QStringLiteral("Eva Zapisovatelová");
    u.AdresaInformaci = QStringLiteral("https://www.volby.example/okrsky");
    return u;
}

UdajeZapisu NejvetsiZapis()
{
    QList<int> kandidatu;
    for (int p = 0; p < 45; ++p)
        kandidatu.append(70);
    UdajeZapisu u = Zapis(kandidatu);
    // Each full name is lengthened and then cut to its first 120 characters.
    for (TStranaRec &s : u.Strany)
        s.NazevCelk = (s.NazevCelk + QStringLiteral(" pro rozvoj, bezpečnost, zdraví a spokojenost všech "
                                                    "obyvatel obce a jejích místních částí"))
                          .left(120);
    // The first names and surnames are replaced for all 45 × 70 candidates; the surname keeps the
    // candidate's number.
    for (int p = 1; p <= 45; ++p)
        for (int k = 1; k <= 70; ++k) {
            TKandidatRec &c = u.Kandidati.at(p, k);
            c.Jmeno = QStringLiteral("Maximiliána Kristýna");
            c.Prijmeni = QStringLiteral("Procházková-Dvořáková %1").arg(k);
        }
    u.Clenove = Clenove(30);
    u.Data.T3.ZapsOsoby = 99999;
    u.Data.T3.VydObalky = 9000;
    u.Data.T3.OdevzdObalky = 9000;
    return u;
}

UdajeArchu Arch(const QList<int> &kandidatu)
{
    // The counting sheet takes its lists from a complete Zapis, so both documents show the same
    // parties and candidates.
    const UdajeZapisu z = Zapis(kandidatu);
    UdajeArchu a;
    a.Obec = QStringLiteral("123456");
    a.NazevObce = QStringLiteral("Horní Lhota");
    a.Okrsek = 2;
    a.AktualniOkrsek = z.AktualniOkrsek;
    a.Strany = z.Strany;
    a.Kandidati = z.Kandidati;
    a.AdresaInformaci = z.AdresaInformaci;
    return a;
}

} // namespace zapistest
