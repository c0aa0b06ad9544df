// The copy of the marked ballot after the record: every party with its votes and each
// candidate's votes, then the time of the copy and the signatures.

#include "print/SestavaZapisu.h"
#include "print/Tisk.h"
#include "print/TiskoveFunkce.h"

namespace {

const QString Arial = QStringLiteral("Arial");
const QChar B = QLatin1Char('B');

// The number of characters kept of a candidate line, its number and blanks included, before the
// number is cut off again.
constexpr int MaxDelkaJmena = 50;

} // namespace

// Draws the sheet header from HorniOkraj + 100 down in Arial, then restores the font name it
// found, so callers that need Arial afterwards must set it again; it leaves the size at
// PismoNormal and refreshes m_boxVpravo.
void SestavaZapisu::hlavickaListku()
{
    const int L = t.LevyOkraj;
    const int P = t.PravyOkraj;
    const QString pismo = t.platno().font.jmeno;
    t.NastavPismo(Arial);
    t.PoziceY = t.HorniOkraj + 100;
    nastavVelikost(34);
    t.TiskniNaStred(0, L, P, QStringLiteral("HLASOVACÍ LÍSTEK"), B);
    nastavVelikost(t.PismoNormal);

    const TOkrsekRec &o = u.AktualniOkrsek;
    const QString okrsek = QStringLiteral("Výsledky za okrsek č.: ") + ZarovnejCislo(u.Data.T3.Okrsek, 6);
    // The precinct text shares the municipality's line (radky 0) and ends 20 units left of the
    // right edge.
    const int xOkrsek = P - 20 - sirka(okrsek, B);
    text(2, L, 0,
         QStringLiteral("Obec: ") + OrizniVpravo(o.NazevObce) + QStringLiteral(", okres: ") +
             OrizniVpravo(o.NazevNuts));
    text(0, xOkrsek, 0, okrsek, B);
    if (o.Obvody == QLatin1String("A")) {
        // The empty text only advances one line, which then carries the constituency text.
        text(1, L, 0, QString());
        vpravo(P, 0, QStringLiteral("Volební obvod: ") + o.CObvodu.trimmed(), B);
    }
    const QString volise = QStringLiteral("Do zastupitelstva obce se volí     ");
    const QString clenu = OrizniVpravo(o.Mandaty).trimmed() + QStringLiteral(" členů");
    text(1, L, 0, QStringLiteral("Pro volby do zastupitelstva obce ve dnech (dne) ") + OrizniVpravo(u.DatumVoleb));
    // The member count is placed from the right edge, and the label ends where the count begins.
    const int xClenu = P - sirka(clenu, B);
    text(0, xClenu - sirka(volise), 0, volise);
    text(0, xClenu, 0, clenu, B);
    t.platno().font.jmeno = pismo;
    m_boxVpravo = pravyOkrajBoxu();
}

int SestavaZapisu::pravyOkrajBoxu() const
{
    // Room for six bold digits, right-aligned 10 units inside the box, and as much on
    // their left: a party total of six digits stays inside its frame.
    return t.LevyOkraj + sirka(QStringLiteral("000000"), B, t.PismoNormal) + 20;
}

void SestavaZapisu::novyListJeLiTreba()
{
    // Acts only on a break recorded by ZalomStranu or forced by raising ZalomenoNa.
    if (!t.JeZalomeno())
        return;
    // The footer goes on the old sheet before VratCanvas adds the new one.
    pata();
    t.VratCanvas();
    hlavickaListku();
    // Copying CisloStrany clears JeZalomeno, and HlidatKonec re-arms the detection that
    // ZalomStranu switched off.
    t.ZalomenoNa = t.CisloStrany;
    t.HlidatKonec = true;
}

void SestavaZapisu::stranaListku(int n)
{
    const int L = t.LevyOkraj;
    const int P = t.PravyOkraj;
    const int R = t.Radek;
    nastavVelikost(t.PismoNormal);
    m_boxVpravo = pravyOkrajBoxu();

    // Slot n holds the votes of the party with ballot number n; the register lists the
    // parties in ballot order.
    const TStranaRec *strana = nullptr;
    // A later party with the same ballot number overrides an earlier one; without a match, slot n
    // falls back to the n-th register entry, and beyond the register the party stays null with
    // zero candidates.
    for (const TStranaRec &s : u.Strany)
        if (textToInt(s.PorStrHL) == n)
            strana = &s;
    if (!strana && n <= u.Strany.size())
        strana = &u.Strany.at(n - 1);
    // The register's count is clamped to 0..PocetKandidatuHL.
    const int pocetKand = strana ? qBound(0, textToInt(strana->PocetKand), PocetKandidatuHL) : 0;
    const TVetaHL &hl = u.Data.HL[size_t(n)];
    const auto hlasy = [&](const QString &s) { text(0, m_boxVpravo - 10 - sirka(s, B), 0, s, B); };

    text(2, L, 0, QString()); // advances with the page-end test
    const int yNazev = t.PoziceY;
    // With at most one candidate no party total is drawn, and only the name area right of
    // m_boxVpravo is framed.
    if (pocetKand > 1)
        hlasy(QString::number(hl.Hlasy));
    const QString cislo = QStringLiteral("pořadové číslo ") + ZarovnejCislo(n, 3);
    const int xKonecNazvu = P - sirka(QStringLiteral("   ") + cislo);
    const int xNazev = 2 * L;
    const QString nazev = QStringLiteral("Volební strana: ") + (strana ? OrizniVpravo(strana->NazevCelk) : QString());
    vpravo(P - 20, 0, cislo);
    int radku = 1;
    // The name breaks at most once: the first part stays left of the ballot number, and the rest
    // runs to P on the next line.
    const int zlom = t.ZlomDoSirky(nazev, xNazev, xKonecNazvu);
    if (zlom > 0) {
        udaj(xNazev, nazev.left(zlom), 0, QLatin1Char(' '), xKonecNazvu);
        text(1, xNazev, 0, QString());
        udaj(xNazev, nazev.mid(zlom).trimmed(), 0, QLatin1Char(' '), P);
        radku = 2;
    } else {
        udaj(xNazev, nazev, 0, QLatin1Char(' '), xKonecNazvu);
    }
    const int y1 = yNazev - 10;
    // For example, with R 50 and a two-line name the frame runs from yNazev - 10 to yNazev + 100.
    const int y2 = y1 + radku * R + 10;
    if (pocetKand <= 1) {
        obdelnik(m_boxVpravo, y1, P, y2, 3);
    } else {
        obdelnik(L, y1, P, y2, 3);
        cara(m_boxVpravo, y1, m_boxVpravo, y2, 3);
    }

    // Advances without Posun, so no page-end test runs here; only a break already recorded is
    // acted on.
    t.PoziceY += R;
    novyListJeLiTreba();

    for (int i = 1; i <= pocetKand; ++i) {
        // When two more lines would reach the text limit (2665 with the defaults), raising
        // ZalomenoNa makes JeZalomeno true and forces a new sheet before the candidate.
        if (t.PoziceY + 2 * R >= t.HorniOkraj + t.DolniHranice - t.DolniOdsazeni)
            ++t.ZalomenoNa;
        novyListJeLiTreba();
        const TKandidatRec &k = u.Kandidati.at(n, i);
        text(1, L, 0, QString());
        if (k.Platnost == QLatin1String("N"))
            text(0, L, 0, QStringLiteral("     N "), B);
        else
            hlasy(QString::number(hl.HlasyKand[size_t(i)]));
        // The numbers are right-aligned by measure, so that the names start at one x.
        const QString cislo = ZarovnejCislo(i, 2) + QLatin1Char('.');
        // The whole line is cut to MaxDelkaJmena, then its number and three blanks are removed, so
        // the name keeps what is left of the 50.
        const QString jmeno =
            (cislo + QStringLiteral("   ") + OrizniVpravo(k.Jmeno) + QLatin1Char(' ') + OrizniVpravo(k.Prijmeni))
                .left(MaxDelkaJmena)
                .mid(cislo.size() + 3);
        vpravo(xNazev + sirka(QStringLiteral("00.")), 0, cislo.trimmed());
        text(0, xNazev + sirka(QStringLiteral("00.   ")), 0, jmeno);
        // Each candidate gets its own box from L to m_boxVpravo, R - 6 tall, starting 3 above the
        // cursor.
        obdelnik(L, t.PoziceY - 3, m_boxVpravo, t.PoziceY - 3 + R - 6, 3);
    }
}

void SestavaZapisu::zaverListku()
{
    const int L = t.LevyOkraj;
    const int R = t.Radek;
    nastavVelikost(t.PismoNormal);
    // Re-armed so that text advances in the closing part can detect the page end.
    t.HlidatKonec = true;
    // Falling ten lines short of the limit forces a new sheet; the next test checks 18 lines
    // against DolniHranice alone (2700 with the defaults) and breaks through ZalomStranu.
    if (t.PoziceY + 10 * R >= t.HorniOkraj + t.DolniHranice - t.DolniOdsazeni)
        ++t.ZalomenoNa;
    novyListJeLiTreba();
    if (t.PoziceY + 18 * R > t.DolniHranice) {
        t.ZalomStranu();
        novyListJeLiTreba();
    }

    const QString hodina = QStringLiteral("Hodina, den, měsíc a rok vyhotovení opisu hlasovacího lístku:  ");
    text(2, L, 0, sTeckami(L, hodina));
    udaj(L + sirka(hodina), t.CasTisku + QStringLiteral(" hod., ") + t.DatumTisku);

    const QString zapisovatel = QStringLiteral("Jméno, příjmení a podpis zapisovatele:  ");
    text(2, L, 0, sTeckami(L, zapisovatel));
    udaj(L + sirka(zapisovatel) + 20, u.Hlaso.Zapisovatel);

    text(2, L, 0, QStringLiteral("Jména, příjmení a podpisy ostatních členů komise:"));
    // With the defaults, the lower limit passed is 2700 - 6 * 35 = 2490.
    jmenaClenu(t.DolniHranice - 6 * t.DolniOdsazeni, &SestavaZapisu::novyListJmenListku);
    // Acts on a break recorded while the names were drawn.
    novyListJeLiTreba();
}

void SestavaZapisu::novyListJmenListku()
{
    // The size is saved because hlavickaListku leaves PismoNormal, and Arial is set again because
    // hlavickaListku restores the previous font name.
    const int vel = velikost();
    pata();
    t.VratCanvas();
    hlavickaListku();
    t.NastavPismo(Arial);
    nastavVelikost(vel);
    text(2, t.LevyOkraj, 0, QStringLiteral("Jména, příjmení a podpisy ostatních členů komise - pokračování:"));
}
