/*
 * Implements the layout engine shared by the printouts. InicializaceTisku resets margins, font
 * sizes, counters and the print date. The measuring helpers size texts in the canvas font, and the
 * drawing calls advance the cursor PoziceY through Posun before writing on the canvas, which is
 * bound to the document at construction. A page end is never acted on here: Posun only records it
 * through ZalomStranu, and the caller sees it with JeZalomeno and asks VratCanvas for the next
 * page. A size set by JednorazovaVelikost is undone by PoOperaci after the next text call.
 */
#include "print/Tisk.h"

#include "print/Pisma.h"
#include "print/TiskoveFunkce.h"
#include "print/VystupTisku.h"

#include <cmath>

namespace {

// PocetTecek searches dot counts below this cap; reaching the cap makes it return 0.
constexpr int MaxTecek = 500;
const QString CourierNew = QStringLiteral("Courier New");
const QString Arial = QStringLiteral("Arial");

} // namespace

// m_dokument is declared before m_platno, so it is already constructed when its address is handed
// to the canvas.
Tisk::Tisk() : m_platno(&m_dokument)
{
    InicializaceTisku();
}

QDateTime Tisk::ted() const
{
    // A set hodiny replaces the system clock, so DatumTisku and CasTisku can be fixed.
    return hodiny ? hodiny() : QDateTime::currentDateTime();
}

void Tisk::InicializaceTisku(double kontrola)
{
    PoziceY = 0;
    Radek = 50;
    RadekPaty = 50;
    PravyOkraj = 1900;
    LevyOkraj = 200;
    HorniOkraj = 0;
    DolniHranice = 2700;
    DolniOdsazeni = 35;
    PosunX = 0;
    OdsazeniX = 0;
    PismoZaklad = 24;
    PismoNormal = 26;
    PismoMale = 16;
    PismoVelke = 32;
    PuvodniVelikost = 0;
    ObnovitVelikost = false;
    BezDiakritiky = false;
    HlidatKonec = false;
    CisloStrany = 1;
    ZalomenoNa = 1;
    ListCislo = 1;
    ListuCelkem = 0;
    KopieCislo = 1;
    PocetVytisku = 1;
    // Read once so that the date and the time come from the same instant.
    const QDateTime t = ted();
    DatumTisku = t.toString(QStringLiteral("dd.MM.yyyy"));
    CasTisku = t.toString(QStringLiteral("hh:mm"));
    PrefixTisku = QStringLiteral("ZQ");
    VerzeTisku = QStringLiteral("5.1507.22");
    // The control value is rounded to an integer and padded to 12 characters; 1234.6, for example,
    // becomes 1235.
    KontrolniCislo = ZarovnejCislo(std::llround(kontrola), 12);
    papir = Papir::A4;
    orientace = Orientace::NaVysku;
    PrimyTisk = false;
    // PismoSuffix is not reset here, so callers set it before this call to get the suffixed font.
    m_platno.font = PismoTisku{Arial + PismoSuffix, PismoNormal};
    m_platno.pen = PeroTisku{};
}

int Tisk::SirkaTextu(const QString &text) const
{
    return m_platno.textWidth(text);
}

int Tisk::SirkaTextu(const QString &text, const PismoTisku &pismo) const
{
    // Rounds the fractional width from pisma::Sirka to whole units.
    return qRound(pisma::Sirka(text, pismo));
}

int Tisk::PocetTecek(int x1, int x2) const
{
    if (x2 < x1)
        return 0;
    const int mezera = x2 - x1;
    const int jedna = SirkaTextu(QStringLiteral("."));
    // Start near the answer and step to the exact smallest count; widths of a run of
    // dots grow with the count.
    int i = jedna > 0 ? qBound(1, mezera / jedna, MaxTecek - 1) : 1;
    // With mezera 100 and a dot 7 wide, the search starts at 14; if 14 dots measure 98 and 15
    // measure 105, the second loop stops at 15.
    while (i > 1 && SirkaTextu(Opakuj(QStringLiteral("."), i - 1)) > mezera)
        --i;
    while (i < MaxTecek && SirkaTextu(Opakuj(QStringLiteral("."), i)) <= mezera)
        ++i;
    // Reaching MaxTecek means no count under the cap is wider than the gap, and that is reported
    // as 0.
    return i < MaxTecek ? i : 0;
}

QString Tisk::Tecky(int x1, int x2) const
{
    return Opakuj(QStringLiteral("."), PocetTecek(x1, x2));
}

QString Tisk::TextKTisku(const QString &text) const
{
    return BezDiakritiky ? BezHacku(text) : text;
}

int Tisk::MistoZlomu(const QString &text, int x1, int x2) const
{
    if (x2 < x1)
        return 0;
    const QString t = OrizniVpravo(text);
    const int misto = x2 - x1;
    if (SirkaTextu(t) <= misto)
        return 0;
    // r, the width of a sample long word, is the tolerance: a break character counts once the
    // prefix is past misto - r, and a prefix past misto + r is cut wherever it stands.
    const int r = SirkaTextu(QStringLiteral("DlouhéSlovo"));
    static const QString zlomy = QStringLiteral(" -.:;");
    for (int i = 1; i <= t.size(); ++i) {
        const int w = SirkaTextu(t.left(i));
        // The break falls after the break character, which stays with the first part.
        if (w > misto - r && zlomy.contains(t.at(i - 1)))
            return i;
        if (w > misto + r)
            return i;
    }
    // Also 0 when the text ends within misto + r without a break character past misto - r;
    // ZlomDoSirky covers that case.
    return 0;
}

int Tisk::ZlomDoSirky(const QString &text, int x1, int x2) const
{
    if (x2 < x1)
        return 0;
    const QString t = OrizniVpravo(text);
    const int misto = x2 - x1;
    if (SirkaTextu(t) <= misto)
        return 0;
    const int k = MistoZlomu(t, x1, x2);
    if (k > 0 && SirkaTextu(OrizniVpravo(t.left(k))) <= misto)
        return k;
    // MistoZlomu lets a line run past x2 by up to the width of a long word; here the
    // line must stay inside: the last break character near the end that still fits,
    // else the last character that fits.
    const int r = SirkaTextu(QStringLiteral("DlouhéSlovo"));
    static const QString zlomy = QStringLiteral(" -.:;");
    // vejde starts at 1, so at least one character is returned even when none fits.
    int vejde = 1;
    int zlom = 0;
    for (int i = 1; i <= t.size(); ++i) {
        // Trailing blanks do not count against the width, so a break after a space fits whenever
        // the text before it does.
        const int w = SirkaTextu(OrizniVpravo(t.left(i)));
        if (w > misto)
            break;
        vejde = i;
        if (SirkaTextu(t.left(i)) > misto - r && zlomy.contains(t.at(i - 1)))
            zlom = i;
    }
    return zlom > 0 ? zlom : vejde;
}

void Tisk::ZalomStranu()
{
    // ZalomenoNa now differs from CisloStrany until the caller starts the page and copies
    // CisloStrany back; clearing HlidatKonec keeps further advances from breaking again.
    ZalomenoNa = CisloStrany;
    ++CisloStrany;
    HlidatKonec = false;
}

void Tisk::Posun(int radky, bool testText)
{
    if (radky <= 0)
        return;
    PoziceY += radky * Radek;
    if (!HlidatKonec)
        return;
    // Text lines may run lower: with the defaults a text line breaks past 2665, and any other line
    // past 2630 (2700 - 2 * 35).
    const bool konec =
        testText ? PoziceY > HorniOkraj + DolniHranice - DolniOdsazeni : PoziceY > DolniHranice - 2 * DolniOdsazeni;
    if (konec)
        ZalomStranu();
}

void Tisk::PoOperaci()
{
    if (ObnovitVelikost) {
        m_platno.font.velikost = PuvodniVelikost;
        ObnovitVelikost = false;
    }
}

void Tisk::NastavStyl(QChar styl)
{
    PismoTisku &f = m_platno.font;
    f.tucne = styl == QLatin1Char('B');
    f.kurziva = styl == QLatin1Char('I');
    f.podtrzene = styl == QLatin1Char('U');
    f.preskrtnute = styl == QLatin1Char('-');
}

void Tisk::NastavVelikost(int velikost)
{
    m_platno.font.velikost = velikost;
}

void Tisk::NastavVelikostBodu(double body)
{
    // Converts points to tenths of a millimetre (25.4 mm per 72 pt), so 12 pt gives 42; it sets
    // jednotky, not velikost.
    m_platno.font.jednotky = qRound(body * 254.0 / 72.0);
}

void Tisk::JednorazovaVelikost(int velikost)
{
    PuvodniVelikost = m_platno.font.velikost;
    m_platno.font.velikost = velikost;
    ObnovitVelikost = true;
}

void Tisk::TiskniText(int radky, int x, int y, const QString &text, QChar styl)
{
    Posun(radky, true);
    // Here any nonzero y is relative to the cursor, unlike in TiskniRadek.
    const int yy = y != 0 ? PoziceY + y : PoziceY;
    NastavStyl(styl);
    m_platno.textOut(x + PosunX, yy, TextKTisku(text));
    NastavStyl(QLatin1Char(' '));
    PoOperaci();
}

void Tisk::TiskniNaStred(int radky, int x1, int x2, const QString &text, QChar styl, int y)
{
    Posun(radky, false);
    int yy = PoziceY;
    // An offset that would put the text above y 1 is ignored, and the cursor line is used instead.
    if (y != 0 && PoziceY + y >= 1)
        yy = PoziceY + y;
    NastavStyl(styl);
    // Measured in the style it is drawn in, before diacritics are removed.
    const int x = x1 + (x2 - x1) / 2 - SirkaTextu(text) / 2;
    // For example, x1 200, x2 1900 and a text 300 wide start at 200 + 850 - 150 = 900.
    m_platno.textOut(x + PosunX, yy, TextKTisku(text));
    NastavStyl(QLatin1Char(' '));
    PoOperaci();
}

void Tisk::TiskniRadek(int radky, int x, int y, const QString &text)
{
    Posun(radky, false);
    int yy = PoziceY;
    if (y < 0)
        yy = PoziceY + y;
    else if (y > 0)
        yy = y;
    m_platno.textOut(x + PosunX, yy, TextKTisku(text));
    PoOperaci();
}

void Tisk::Hvezdicky(int x, int y, int n)
{
    // y is absolute, not the cursor; the size afterwards is PismoZaklad, whatever it was before.
    m_platno.font.velikost = 15;
    m_platno.textOut(x + PosunX, y, Opakuj(QStringLiteral("*"), n) + QLatin1Char(')'));
    m_platno.font.velikost = PismoZaklad;
}

void Tisk::NastavPismo(const QString &jmeno)
{
    // Any name other than Courier New selects Arial.
    m_platno.font.jmeno = (jmeno == CourierNew ? CourierNew : Arial) + PismoSuffix;
}

void Tisk::ZacatekTisku()
{
    m_pocetStran = 0;
}

Platno &Tisk::VratCanvas()
{
    if (m_pocetStran == 0) {
        // The first page clears whatever an earlier document left, keeping its recording flag and
        // job title across the clear.
        const bool zaznam = m_dokument.zaznamenavat();
        const QString nazev = m_dokument.nazevUlohy;
        m_dokument.vymaz();
        m_dokument.setZaznamenavat(zaznam);
        m_dokument.nazevUlohy = nazev;
    }
    m_dokument.pridejStranu(papir, orientace);
    ++m_pocetStran;
    // The print range always covers every page made so far.
    m_dokument.odStrany = 1;
    m_dokument.doStrany = m_pocetStran;
    return m_platno;
}

Status Tisk::KonecTisku()
{
    // Without direct printing or an output, a default Status is returned and the document stays
    // with the caller.
    if (PrimyTisk && vystup)
        return vystup->tiskni(m_dokument);
    return Status();
}
