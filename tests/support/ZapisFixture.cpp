/*
 * Builds the in-memory election data that the print tests compose: a small record of three lists
 * by default, a largest record of 45 lists of 70 candidates, and a longest record whose every text
 * is at its capacity. Zapis fills the precinct register, the opening record, the lists with their
 * candidates and the votes, and derives the totals from those votes. The larger builders start
 * from it and overwrite fields, and the counting-sheet builders copy its lists. Delka pads texts
 * to exact lengths, and SestavZapisKTisku fixes the print clock before preparing and composing.
 */
#include "support/ZapisFixture.h"

#include "print/Tisk.h"
#include "print/TiskoveFunkce.h"

#include "checks/TCisChyb.h"

namespace zapistest {

namespace {

void Strany(const QList<int> &kandidatu, QList<TStranaRec> &strany, TabulkaKandidatu &tabulka)
{
    // The table is cleared first so candidates from an earlier fill do not remain. List and
    // candidate numbers start at 1, hence the p - 1 index into kandidatu.
    tabulka.reset();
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

// Candidate k of every list gets 10 + k votes, and the totals are derived from them. For {5, 3,
// 1}: list 1 gets 11..15, so Hlasy is 65 and KC 66; list 2 gets 36 and KC 38; list 3 gets 11 and
// KC 14; PlatneHlasy is 112 and KC2 is 112 + 3 = 115.
void Hlasy(UdajeZapisu &u, const QList<int> &kandidatu)
{
    TVetaT3 &t = u.Data.T3;
    qint32 platne = 0;
    int sHlasy = 0;
    for (int p = 1; p <= kandidatu.size(); ++p) {
        TVetaHL &hl = u.Data.HL[size_t(p)];
        hl.PorStrHL = quint16(p);
        hl.Hlasy = 0;
        for (int k = 1; k <= kandidatu.at(p - 1); ++k) {
            hl.HlasyKand[size_t(k)] = quint16(10 + k);
            hl.Hlasy += 10 + k;
            // PoslKand ends at the last candidate's number. A list with zero candidates keeps
            // Hlasy 0, leaves PoslKand untouched and is not counted in PocVSHL.
            hl.PoslKand = quint16(k);
        }
        hl.KC = hl.Hlasy + p;
        platne += hl.Hlasy;
        if (hl.Hlasy > 0)
            ++sHlasy;
    }
    t.PocetVS = quint16(kandidatu.size());
    t.PocVSHL = quint16(sHlasy);
    t.PlatneHlasy = platne;
    t.KC2 = platne + t.PocetVS;
    u.Data.TS.Kontrola = 987654;
}

} // namespace

QDateTime CasTisku()
{
    return QDateTime(QDate(2022, 9, 24), QTime(14, 5, 9, 321));
}

void SestavZapisKTisku(Tisk &t, const UdajeZapisu &u, int dnyVoleb, bool demo)
{
    // The clock is set before PripravZapis runs, so preparation and composition both see the same
    // fixed moment. The prepared result goes straight into SestavZapis.
    t.hodiny = &CasTisku;
    SestavZapis(t, u, PripravZapis(t, u, dnyVoleb, demo));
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

    // The register's texts above and the record's numbers here describe the same precinct. The
    // voter and envelope counts are set by hand, while the vote totals come from Hlasy.
    TVetaT3 &t = u.Data.T3;
    t.TypVety = 1;
    t.Obec = 123456;
    t.Okrsek = 2;
    // KC1 is the remainder of obec * 100000 + okrsek divided by 7: 12345600002 % 7 = 1. The 64-bit
    // literal keeps the product from overflowing int.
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
    // The appended phrase lengthens every full name, and left(120) cuts the result to at most 120
    // characters.
    for (TStranaRec &s : u.Strany)
        s.NazevCelk = (s.NazevCelk + QStringLiteral(" pro rozvoj, bezpečnost, zdraví a spokojenost všech "
                                                    "obyvatel obce a jejích místních částí"))
                          .left(120);
    for (int p = 1; p <= 45; ++p)
        for (int k = 1; k <= 70; ++k) {
            TKandidatRec &c = u.Kandidati.at(p, k);
            c.Jmeno = QStringLiteral("Maximiliána Kristýna");
            c.Prijmeni = QStringLiteral("Procházková-Dvořáková %1").arg(k);
        }
    u.Clenove = Clenove(30);
    // These are five- and four-digit counts; the vote totals from Zapis are left unchanged.
    u.Data.T3.ZapsOsoby = 99999;
    u.Data.T3.VydObalky = 9000;
    u.Data.T3.OdevzdObalky = 9000;
    return u;
}

UdajeArchu Arch(const QList<int> &kandidatu)
{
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

// `vzor` repeated to exactly `delka` characters, without a blank at either end.
QString Delka(const QString &vzor, int delka)
{
    // Whole copies are appended until the length is reached, then the text is cut to exactly
    // delka, and a trailing blank left by the cut becomes 'x'. For example, Delka("ab ", 3) gives
    // "abx".
    QString s;
    while (s.size() < delka)
        s += vzor;
    s = s.left(delka);
    if (s.endsWith(QLatin1Char(' ')))
        s[s.size() - 1] = QLatin1Char('x');
    return s;
}

const QString &Obec40()
{
    // The string is built once, on the first call, and the returned reference stays valid for the
    // rest of the program.
    static const QString s = Delka(QStringLiteral("Nové Město nad Metují-Nejdelší Vesnička Východočeská "), 40);
    return s;
}

const QString &Zast40()
{
    static const QString s = Delka(QStringLiteral("Zastupitelstvo městské části Praha-Řeporyje Vršovice "), 40);
    return s;
}

// A register and record filled to the brim: 45 lists of 70 candidates with names at
// their capacities, five-digit counts, 80 further members, every text of sections I and
// III at its length.
UdajeZapisu NejdelsiZapis(int typZastup, bool obvody)
{
    // Starts from the largest record and overwrites every identification, count and text with its
    // longest form.
    UdajeZapisu u = NejvetsiZapis();
    TOkrsekRec &o = u.AktualniOkrsek;
    o.Obec = QStringLiteral("999999");
    o.Okrsek = 99999;
    o.TypZastup = QString::number(typZastup);
    o.NazevObce = Obec40();
    o.NazevNuts = Delka(QStringLiteral("Frýdek-Místek Ústí "), 20);
    o.NazevZast = Zast40();
    o.CObvodu = QStringLiteral("99");
    o.Mandaty = QStringLiteral("99");
    o.Obvody = obvody ? QStringLiteral("A") : QStringLiteral("N");
    u.DatumVoleb = QStringLiteral("23.09.2022 - 24.09.2022");

    TVetaT3 &t = u.Data.T3;
    t.Obec = 999999;
    t.Okrsek = 99999;
    t.KC1 = 6;
    t.TypZastup = quint16(typZastup);
    t.CObvodu = 99;
    t.ZapsOsoby = 99999;
    t.VydObalky = 9999;
    t.OdevzdObalky = 9999;
    t.PlatneHlasy = 999999;
    t.PocetVS = 45;
    t.PocVSHL = 45;
    t.KC2 = 999999;
    // Every candidate gets 9999 votes and every list a total of 999999. These values are assigned
    // directly, not summed as Hlasy does.
    for (int p = 1; p <= 45; ++p) {
        TVetaHL &hl = u.Data.HL[size_t(p)];
        for (int k = 1; k <= 70; ++k)
            hl.HlasyKand[size_t(k)] = 9999;
        hl.Hlasy = 999999;
        hl.PoslKand = 70;
    }
    for (TStranaRec &s : u.Strany) {
        // Pads the list number to three places, so "1" becomes "  1".
        s.PorStrHL = s.PorStrHL.rightJustified(3, QLatin1Char(' '));
        s.Zkratka = Delka(QStringLiteral("ODS-KDU-ČSL-TOP 09-STAN-Piráti "), 30);
        s.NazevCelk = Delka(QStringLiteral("Sdružení nezávislých kandidátů a politického hnutí Občané pro "
                                           "rozvoj, bezpečnost a zdraví všech obyvatel "),
                            120);
    }
    for (int p = 1; p <= 45; ++p)
        for (int k = 1; k <= 70; ++k) {
            TKandidatRec &c = u.Kandidati.at(p, k);
            c.Jmeno = Delka(QStringLiteral("Maximiliána Kristýna Bohumila Ludmila "), 40);
            c.Prijmeni = Delka(QStringLiteral("Procházková-Dvořáková-Šťastná "), 30);
        }

    THlaso &h = u.Hlaso;
    h.DatumVoleb = QStringLiteral("23.09.2022");
    // Loops over member pointers to give several fields of section III the same value.
    for (QString *cas : {&h.Zahajeno1, &h.Ukonceno1, &h.Zahajeno2, &h.Ukonceno2, &h.PrerusOd, &h.PrerusDo})
        *cas = QStringLiteral("22:00");
    h.Odroceno = h.Prodlouzeno = h.Preruseno = h.Stiznosti = h.Schranka = QStringLiteral("B");
    for (QString *den : {&h.OdrocenoD, &h.ProdlouzD, &h.PrerusD})
        *den = Delka(QStringLiteral("sobota 24. září 2022 ráno "), 23);
    h.OdrocenoH = h.ProdlouzH = QStringLiteral("23");
    h.OdrocenoM = h.ProdlouzM = QStringLiteral("59");
    const QString duvod = QStringLiteral("Porucha elektrického vedení v budově školy, kde je volební místnost; "
                                         "oprava trvala déle, než komise čekala, a hlasování bylo zahájeno později. ");
    for (QString *d : {&h.DuvodOdroc, &h.DuvodProdl, &h.DuvodPrer, &h.Ostatni, &h.PoverPred})
        *d = Delka(duvod, 200);
    h.StizListu = QStringLiteral("99");
    h.ClenuOVKC = QStringLiteral("99");
    h.ClenuOVKP = QStringLiteral("99");
    h.Zapisovatel = Delka(QStringLiteral("Marie Terezie Procházková-Dvořák "), 35);

    u.Clenove.clear();
    // Replaces the 30 members from NejvetsiZapis with 80, each led by its number and cut to 50
    // characters.
    for (int i = 1; i <= 80; ++i)
        u.Clenove << Delka(QStringLiteral("%1 Marie Terezie Kristýna Procházková-Dvořáková ").arg(i), 50);
    u.CislaChyb = {6, 7, 8, 9, 10, 11, 12, 91, 92, 93, 94, 95, 96, 97, 99};
    u.AdresaInformaci = QStringLiteral("https://www.volby.example/okrsky");
    // The data file's name is OO for council type 1 and OC for any other type, followed by
    // 999999.99999.
    u.SouborDat = (typZastup == 1 ? QStringLiteral("OO") : QStringLiteral("OC")) + QStringLiteral("999999.99999");
    u.OtiskDat = OtiskVzor();
    return u;
}

const QString &OtiskVzor()
{
    static const QString o =
        QStringLiteral("BA78 16BF 8F01 CFEA 4141 40DE 5DAE 2223 B003 61A3 9617 7A9C B410 FF61 F200 15AD");
    return o;
}

UdajeArchu NejdelsiArch(int typZastup, bool obvody)
{
    const UdajeZapisu z = NejdelsiZapis(typZastup, obvody);
    UdajeArchu a;
    a.Obec = QStringLiteral("999999");
    a.NazevObce = Obec40();
    a.Okrsek = 99999;
    a.AktualniOkrsek = z.AktualniOkrsek;
    // The sheet's district is "99" when the municipality has districts and " 0" otherwise, while
    // the record keeps "99" in both cases.
    a.AktualniOkrsek.CObvodu = obvody ? QStringLiteral("99") : QStringLiteral(" 0");
    a.Strany = z.Strany;
    a.Kandidati = z.Kandidati;
    a.AdresaInformaci = z.AdresaInformaci;
    return a;
}

TCisChyb NejdelsiKatalog()
{
    TCisChyb k;
    // Adds 99 entries, numbered 1 to 99, each with the same 62-character text.
    for (int c = 1; c <= 99; ++c) {
        TChybaInfo i;
        i.Chyba = c;
        i.ZkrText = Delka(QStringLiteral("Počet hlasů kandidáta je větší než počet odevzdaných úředních obálek "), 62);
        k.Pridej(i);
    }
    return k;
}

UdajeProtokolu NejdelsiProtokol()
{
    UdajeProtokolu u;
    u.Obec = QStringLiteral("999999");
    u.Okrsek = 99999;
    u.TypZastup = 2;
    u.KC1 = 6;
    u.NazevObce = Obec40();
    u.NazevZast = Zast40();
    return u;
}

} // namespace zapistest
