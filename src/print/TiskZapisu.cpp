/*
 * Composes the voting record from a precinct's state, then prints it directly, in copies, or shows
 * it in the preview. UdajeZapisu::zeStavu gathers the data. PripravZapis fixes the timestamp and
 * runs one composition that records nothing, only to learn the sheet total shown in the footers.
 * TiskZapisu then composes again, once per copy or for the preview. SestavaZapisu::sestav lays out
 * the first sheet, the continuation sheet and the ballot sheets, each closed by pata, which prints
 * the footer and advances ListCislo; its helpers measure and shrink text so values stay within
 * their lines.
 */
#include "print/TiskZapisu.h"

#include "checks/Kontroly.h"
#include "checks/TChybProt.h"
#include "data/TStanice.h"
#include "print/Pisma.h"
#include "print/SestavaZapisu.h"
#include "print/Tisk.h"
#include "print/TiskoveFunkce.h"
#include "print/VystupTisku.h"

namespace {

const QString Arial = QStringLiteral("Arial");

// The error numbers listed in the first footer: 6 to 12, 91 to 97, and 99.
bool JeVypsana(int cislo)
{
    return (cislo >= 6 && cislo <= 12) || (cislo >= 91 && cislo <= 97) || cislo == 99;
}

} // namespace

UdajeZapisu UdajeZapisu::zeStavu(const StavOkrsku &stav, const TStanice &stanice, const TChybProt &prot,
                                 const QString &adresaInformaci)
{
    UdajeZapisu u;
    u.AktualniOkrsek = stav.Registr.AktualniOkrsek;
    u.DatumVoleb = stanice.DatumVoleb;
    u.PismoSuffix = stanice.PismoCE;
    u.Data = stav.Data;
    u.Hlaso = stav.Vysledky.Hlaso;
    // One member per TKomise, in the commission's order.
    for (const TKomise &k : stav.Vysledky.Komise)
        u.Clenove.append(k.clen);
    u.Strany = stav.Registr.Strany;
    u.Kandidati = stav.Registr.Kandidati;
    u.CislaChyb = CislaChybProtokolu(prot);
    u.AdresaInformaci = adresaInformaci;
    return u;
}

// The protocol's error numbers in its order, duplicates included.
QList<int> CislaChybProtokolu(const TChybProt &prot)
{
    QList<int> v;
    v.reserve(prot.Count());
    for (const TChyba &c : prot.Chyby())
        v.append(c.Chyba);
    return v;
}

// Example: [5, 7, 92, 99, 100] gives "7, 92, 99". Duplicates stay, and a list without any listed
// number gives an empty string.
QString SeznamChybTisku(const QList<int> &cislaChyb)
{
    QString s;
    for (int c : cislaChyb)
        if (JeVypsana(c))
            s += QString::number(c) + QStringLiteral(", ");
    // Drops the trailing ", " that follows the last number.
    s.chop(s.isEmpty() ? 0 : 2);
    return s;
}

// The record counts as filled once any of these fields is non-blank after right trimming; all
// blank gives false.
bool JeVyplnenZapis(const THlaso &h)
{
    const QString *pole[] = {&h.DatumVoleb, &h.Zahajeno1,  &h.Ukonceno1, &h.Zahajeno2, &h.Ukonceno2,  &h.OdrocenoH,
                             &h.OdrocenoM,  &h.DuvodOdroc, &h.ProdlouzH, &h.ProdlouzM, &h.DuvodProdl, &h.Preruseno,
                             &h.PrerusOd,   &h.PrerusDo,   &h.DuvodPrer, &h.Stiznosti, &h.StizListu,  &h.Schranka,
                             &h.ClenuOVKC,  &h.ClenuOVKP,  &h.Ostatni,   &h.PoverPred, &h.Zapisovatel};
    for (const QString *p : pole)
        if (!OrizniVpravo(*p).isEmpty())
            return true;
    return false;
}

void SestavZapis(Tisk &tisk, const UdajeZapisu &udaje, const ParametryZapisu &parametry)
{
    SestavaZapisu(tisk, udaje, parametry).sestav();
}

ParametryZapisu PripravZapis(Tisk &tisk, const UdajeZapisu &udaje, int dnyVoleb, bool demo)
{
    tisk.PismoSuffix = udaje.PismoSuffix;
    tisk.InicializaceTisku(udaje.Data.TS.Kontrola);
    ParametryZapisu p;
    p.dnyVoleb = dnyVoleb;
    p.demo = demo;
    // The timestamp, with milliseconds, is fixed once here, so every later composition of this
    // record shows the same one.
    p.CasovaZnacka = tisk.ted().toString(QStringLiteral("dd.MM.yyyy hh:mm:ss,zzz"));

    // The footer of the first sheet already shows the sheet count: a composition that
    // records nothing counts the sheets before anything goes out.
    DokumentTisku &d = tisk.dokument();
    d.setZaznamenavat(false);
    SestavZapis(tisk, udaje, p);
    d.setZaznamenavat(true);
    // pata increments ListCislo after each sheet, starting from 1. Four sheets leave it at 5,
    // giving a total of 4.
    tisk.ListuCelkem = tisk.ListCislo - 1;
    return p;
}

Status TiskZapisu(Tisk &tisk, const UdajeZapisu &udaje, const ParametryTiskuZapisu &parametry, VystupTisku &vystup)
{
    const bool nahledPred = parametry.nahledPred;
    const bool nahledPo = parametry.nahledPo;
    const int kopie = parametry.kopie;
    const ParametryZapisu p = PripravZapis(tisk, udaje, parametry.dnyVoleb, parametry.demo);
    DokumentTisku &d = tisk.dokument();

    // At least one copy, even when kopie is zero or negative.
    tisk.PocetVytisku = qMax(1, kopie);
    d.nazevUlohy = QStringLiteral("ZQT3.pdf");

    // A preview before printing replaces the printing altogether.
    if (nahledPred) {
        SestavZapis(tisk, udaje, p);
        return vystup.nahled(d);
    }
    // The given output serves the copies. The previous one is restored on both ways out of the
    // loop.
    VystupTisku *puvodni = tisk.vystup;
    tisk.vystup = &vystup;
    for (tisk.KopieCislo = 1; tisk.KopieCislo <= tisk.PocetVytisku; ++tisk.KopieCislo) {
        tisk.PrimyTisk = true;
        SestavZapis(tisk, udaje, p);
        // The first failing copy stops the rest, and its status is returned.
        const Status s = tisk.KonecTisku();
        tisk.PrimyTisk = false;
        if (!s.ok()) {
            tisk.vystup = puvodni;
            return s;
        }
    }
    tisk.vystup = puvodni;
    // A separate composition for the preview after printing.
    if (nahledPo) {
        SestavZapis(tisk, udaje, p);
        return vystup.nahled(d);
    }
    return Status();
}

// --- the page sequence -------------------------------------------------------------

SestavaZapisu::SestavaZapisu(Tisk &tisk, const UdajeZapisu &udaje, const ParametryZapisu &parametry)
    : t(tisk), u(udaje), p(parametry)
{
}

// The order is fixed: first sheet, continuation sheet, then ballot sheets, each ended by pata.
// Each call resets ListCislo and m_prvniPata, so repeated compositions number their sheets alike.
void SestavaZapisu::sestav()
{
    t.DolniOdsazeni = 35;
    t.Radek = 50;
    t.PismoNormal = 20;
    t.PismoVelke = 34;
    t.PismoMale = 16;
    t.PismoZaklad = 24;
    t.CisloStrany = 1;
    t.ZalomenoNa = 1;
    t.HlidatKonec = false;
    t.platno().pen = PeroTisku{};

    t.ZacatekTisku();
    t.VratCanvas();
    m_vyplnen = JeVyplnenZapis(u.Hlaso);

    m_prvniPata = true;
    t.ListCislo = 1;

    prvniList();
    pata();

    t.VratCanvas();
    // Twelve further names do not fit below section III of the continuation sheet.
    t.ZalomenoNa = u.Clenove.size() >= 12 ? 3 : 2;
    pokracovani();
    pata();

    t.Radek = 50;
    t.VratCanvas();
    hlavickaListku();
    t.ZalomenoNa = t.CisloStrany = 3;
    // At most PocetSlotuHL lists. Each moves the break mark on when five more lines no longer fit.
    for (int n = 1; n <= qMin<int>(u.Data.T3.PocetVS, PocetSlotuHL); ++n) {
        t.HlidatKonec = true;
        if (t.PoziceY + 5 * t.Radek >= t.HorniOkraj + t.DolniHranice)
            ++t.ZalomenoNa;
        novyListJeLiTreba();
        stranaListku(n);
    }
    zaverListku();
    pata();
    // The document ends in TiskZapisu, which sends it to the printer where asked.
}

// --- helpers -------------------------------------------------------------------------

int SestavaZapisu::sirka(const QString &text) const
{
    return t.SirkaTextu(text);
}

int SestavaZapisu::sirka(const QString &text, QChar styl) const
{
    return sirka(text, styl, velikost());
}

// Measures in a copy of the canvas font: 'B' is bold, 'I' italic, 'U' underlined, '-' struck
// through, anything else plain.
int SestavaZapisu::sirka(const QString &text, QChar styl, int vel) const
{
    PismoTisku f = t.platno().font;
    f.velikost = vel;
    f.tucne = styl == QLatin1Char('B');
    f.kurziva = styl == QLatin1Char('I');
    f.podtrzene = styl == QLatin1Char('U');
    f.preskrtnute = styl == QLatin1Char('-');
    return t.SirkaTextu(text, f);
}

int SestavaZapisu::velikost() const
{
    return t.platno().font.velikost;
}

void SestavaZapisu::nastavVelikost(int vel)
{
    t.NastavVelikost(vel);
}

void SestavaZapisu::text(int radky, int x, int y, const QString &s, QChar styl)
{
    t.TiskniText(radky, x, y, s, styl);
}

void SestavaZapisu::vpravo(int xKonec, int y, const QString &s, QChar styl)
{
    t.TiskniText(0, xKonec - sirka(s, styl), y, s, styl);
}

// A blank value prints nothing. A negative xMax means the right margin. The value goes nad units
// above the line, and the font size is restored afterwards.
void SestavaZapisu::udaj(int x, const QString &s, int nad, QChar styl, int xMax)
{
    const QString hodnota = OrizniVpravo(s);
    if (hodnota.isEmpty())
        return;
    if (xMax < 0)
        xMax = t.PravyOkraj;
    const int puvodni = velikost();
    int vel = puvodni;
    // A value longer than its leader stays on the sheet in a smaller size rather than
    // running into the margin or the next column.
    while (vel > 10 && x + sirka(hodnota, styl, vel) > xMax)
        --vel;
    nastavVelikost(vel);
    t.TiskniText(0, x, -nad, hodnota, styl);
    nastavVelikost(puvodni);
}

QStringList SestavaZapisu::rozdel(int x, const QString &s) const
{
    // Long texts are drawn in the normal style: measured so.
    t.NastavStyl(QLatin1Char(' '));
    QStringList casti;
    QString zbytek = OrizniVpravo(s);
    int x1 = x;
    while (!zbytek.isEmpty()) {
        // Only the first piece starts at x; the ones after it start at the left margin.
        const int k = t.ZlomDoSirky(zbytek, x1, t.PravyOkraj);
        // A break point of 0 takes the rest whole, which also ends the loop.
        if (k == 0) {
            casti << zbytek;
            break;
        }
        casti << OrizniVpravo(zbytek.left(k));
        zbytek = zbytek.mid(k).trimmed();
        x1 = t.LevyOkraj;
    }
    t.NastavStyl(QLatin1Char(' '));
    return casti;
}

// Example: radkuTecek = 1 allows two lines. If three pieces remain even at size 10, the second
// line prints pieces two and three joined.
void SestavaZapisu::udajSeZlomem(int x, const QString &s, int radkuTecek)
{
    const int puvodni = velikost();
    // A text longer than its lines is printed smaller rather than past the margin.
    int vel = puvodni;
    QStringList casti = rozdel(x, s);
    while (casti.size() > radkuTecek + 1 && vel > 10) {
        nastavVelikost(--vel);
        casti = rozdel(x, s);
    }
    nastavVelikost(puvodni);
    for (int i = 0; i <= radkuTecek; ++i) {
        if (i > 0) {
            nastavVelikost(t.PismoZaklad);
            // Each further line starts as a dotted line from the left margin in PismoZaklad; the
            // value is written over it.
            text(1, t.LevyOkraj, 0, sTeckami(t.LevyOkraj, QString()));
        }
        if (i < casti.size()) {
            nastavVelikost(vel);
            // The last line takes whatever is left.
            const QString cast = i == radkuTecek ? casti.mid(i).join(QLatin1Char(' ')) : casti.at(i);
            udaj(i == 0 ? x : t.LevyOkraj, cast, i == 0 ? 12 : 10, QLatin1Char(' '));
        }
        nastavVelikost(puvodni);
    }
}

void SestavaZapisu::cara(int x1, int y1, int x2, int y2, int pero)
{
    t.platno().pen = PeroTisku{pero, StylCary::Plna};
    t.platno().line(x1 + t.PosunX, y1, x2 + t.PosunX, y2);
}

void SestavaZapisu::obdelnik(int x1, int y1, int x2, int y2, int pero)
{
    t.platno().pen = PeroTisku{pero, StylCary::Plna};
    t.platno().rectangle(x1 + t.PosunX, y1, x2 + t.PosunX, y2);
}

// The dots run from the end of s, measured from x, to the right margin.
QString SestavaZapisu::sTeckami(int x, const QString &s) const
{
    return s + t.Tecky(x + sirka(s), t.PravyOkraj);
}

// --- the footer ----------------------------------------------------------------------

void SestavaZapisu::pata()
{
    // The font name and size are saved here and restored at the end, so the footer leaves the
    // sheet's text settings as it found them.
    const QString puvodniPismo = t.platno().font.jmeno;
    const int puvodniVelikost = velikost();
    nastavVelikost(t.PismoNormal + 6);
    t.NastavPismo(Arial);

    const TVetaT3 &h = u.Data.T3;
    const QString identifikace = QString::number(h.Obec) + QLatin1Char('-') + QString::number(h.Okrsek) +
                                 QLatin1Char('-') + QString::number(h.TypZastup) + QLatin1Char('-');
    const QString kontrolni = t.KontrolniCislo.trimmed();
    const QString list = QStringLiteral(" List: ") + ZarovnejCislo(t.ListCislo, 2) + QLatin1Char('/') +
                         QString::number(t.ListuCelkem) + QStringLiteral(" - ") + t.PrefixTisku;
    const int yA = t.DolniHranice - t.DolniOdsazeni;
    // The footer parts are laid out right to left: the sheet text ends at the margin, the bold
    // check number sits 20 before it, and the identification 10 before that.
    const int x3 = t.PravyOkraj - sirka(list);
    const int x2 = x3 - 20 - sirka(kontrolni, QLatin1Char('B'));
    const int x1 = x2 - 10 - sirka(identifikace);
    t.TiskniRadek(0, x1, yA, identifikace);
    t.NastavStyl(QLatin1Char('B'));
    t.TiskniRadek(0, x2, yA, kontrolni);
    t.NastavStyl(QLatin1Char(' '));
    t.TiskniRadek(0, x3, yA, list);
    t.TiskniRadek(0, t.PravyOkraj - sirka(p.CasovaZnacka), t.DolniHranice, p.CasovaZnacka);

    nastavVelikost(t.PismoNormal);
    // Only the first sheet's footer lists the errors.
    if (m_prvniPata) {
        m_prvniPata = false;
        const QString chyby = SeznamChybTisku(u.CislaChyb);
        if (!chyby.isEmpty())
            t.TiskniRadek(0, t.LevyOkraj, t.DolniHranice + t.DolniOdsazeni, QStringLiteral("Chyby č.: ") + chyby);
    }
    if (p.demo) {
        t.NastavStyl(QLatin1Char('B'));
        t.TiskniRadek(0, t.LevyOkraj, t.DolniHranice - t.RadekPaty + 10,
                      QStringLiteral("DEMO VERZE - nelze použít pro zpracování oficiálního zápisu"));
        t.NastavStyl(QLatin1Char(' '));
        t.TiskniRadek(0, t.LevyOkraj, t.DolniHranice,
                      QStringLiteral("Další informace o okrskovém programu najdete na ") + u.AdresaInformaci);
    }
    // The next footer, and the sheet total in PripravZapis, depend on this increment.
    ++t.ListCislo;
    t.platno().font.jmeno = puvodniPismo;
    nastavVelikost(puvodniVelikost);
}
