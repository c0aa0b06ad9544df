/*
 * Composes the auxiliary counting sheets for one precinct into the document of a Tisk and shows
 * them in the preview. NactiUdajeArchu reads the precinct, its council's lists and their
 * candidates from the register into UdajeArchu. TiskArchu passes that data and the ParametryArchu
 * to the file-local Arch, whose sestav first sets the page geometry and then walks the lists. For
 * each list it prints a header with a column ruler and one row per candidate. A list that runs
 * past the bottom limit goes on to a new sheet with both headers repeated. Each sheet is closed by
 * pata, which also advances the sheet number that the next footer shows.
 */
#include "print/TiskScitacihoArchu.h"

#include "checks/RegistrOkrsku.h"
#include "data/RecordBuffer.h"
#include "data/TStanice.h"
#include "print/Tisk.h"
#include "print/TiskoveFunkce.h"
#include "print/VystupTisku.h"

namespace {

const QString Arial = QStringLiteral("Arial");
// The tally placeholder drawn in every cell; the column numbers in the ruler are right-aligned to
// its width.
const QString Zastupce = QStringLiteral(". . . .  . . . .");
// Style codes passed to Tisk: 'B' is bold, a blank is the normal style.
const QChar B = QLatin1Char('B');
const QChar Normal = QLatin1Char(' ');

// One composition run. The x positions L, P, c and sirkaSloupce and the column count are only
// valid after sestav has set them from the canvas and the paper; the initializers below are
// overwritten there.
class Arch
{
public:
    Arch(Tisk &t, const UdajeArchu &u, bool demo, bool stranaNaList, bool sDiakritikou, int papir,
         const QString &velikost)
        : t(t), u(u), demo(demo), stranaNaList(stranaNaList), sDiakritikou(sDiakritikou), papir(papir),
          velikostPapiru(velikost)
    {
    }

    void sestav()
    {
        t.PismoSuffix = u.PismoSuffix;
        t.InicializaceTisku();
        t.BezDiakritiky = !sDiakritikou;
        t.PismoNormal = 20;
        t.PismoVelke = 34;
        t.PismoMale = 16;

        // papir 1 is portrait. A3 is only used in portrait, so landscape always prints on A4
        // whatever velikost says.
        const bool naVysku = papir == 1;
        t.orientace = naVysku ? Orientace::NaVysku : Orientace::NaSirku;
        t.papir = naVysku && velikostPapiru == QLatin1String("A3") ? Papir::A3 : Papir::A4;
        const bool a4NaVysku = naVysku && t.papir == Papir::A4;
        // The right margin is 1900 on A4 portrait and 2800 otherwise. The bottom limit is 45 units
        // times 42 lines in landscape, 64 on A4 portrait and 90 on A3 portrait, e.g. 45 * 64 =
        // 2880.
        t.PravyOkraj = a4NaVysku ? 1900 : 2800;
        t.Radek = t.RadekPaty = 45;
        t.DolniHranice = 45 * (!naVysku ? 42 : a4NaVysku ? 64 : 90);
        t.OdsazeniX = 105;

        nazevObce = OrizniVpravo(u.NazevObce);
        // Must agree with the paper chosen above: 8 columns on A4 portrait, 15 otherwise.
        sloupcu = PocetSloupcuArchu(papir, velikostPapiru);
        t.CisloStrany = 1;
        t.ListCislo = 1;
        t.dokument().nazevUlohy = QStringLiteral("ARCH");
        t.ZacatekTisku();
        t.VratCanvas();
        t.NastavVelikost(t.PismoNormal);
        t.NastavPismo(Arial);
        L = t.LevyOkraj;
        P = t.PravyOkraj;
        // The Celkem-and-name column spans six indents from the left margin. The tally columns
        // start at c, each OdsazeniX + 30 wide.
        c = L + 6 * t.OdsazeniX;
        sirkaSloupce = t.OdsazeniX + 30;
        hlavickaStranky();

        const qsizetype pocet = u.Strany.size();
        for (qsizetype i = 0; i < pocet; ++i) {
            t.HlidatKonec = true;
            // A list starts on a new sheet unless five more lines still fit above the bottom
            // limit.
            bool nova = t.PoziceY + 5 * t.Radek >= t.HorniOkraj + t.DolniHranice;
            if (nova) {
                pata();
                t.VratCanvas();
                hlavickaStranky();
                t.HlidatKonec = true;
            }
            strana(int(i));
            // With stranaNaList, every list but the last is followed by a footer and a fresh
            // sheet. The last sheet is closed by the final pata below.
            if (stranaNaList && i + 1 < pocet) {
                pata();
                t.VratCanvas();
                hlavickaStranky();
            }
        }
        pata();
    }

private:
    int sirka(const QString &s) const { return t.SirkaTextu(s); }
    // Measures in a copy of the current canvas font at the given size, bold only for 'B', so the
    // canvas font is left unchanged.
    int sirka(const QString &s, QChar styl, int velikost) const
    {
        PismoTisku f = t.platno().font;
        f.velikost = velikost;
        f.tucne = styl == B;
        return t.SirkaTextu(s, f);
    }
    // The right end of the last tally column, where the table's horizontal rules end.
    int xKonce() const { return c + sloupcu * sirkaSloupce; }

    void pero(int sirka, StylCary styl = StylCary::Plna) { t.platno().pen = PeroTisku{sirka, styl}; }
    // Only x is shifted by PosunX; y is used as given.
    void cara(int x1, int y1, int x2, int y2) { t.platno().line(x1 + t.PosunX, y1, x2 + t.PosunX, y2); }

    // Starts a sheet: the write position goes 100 below the top margin, then the large centred
    // title and the empty sheet-number field near the right margin are printed.
    void hlavickaStranky()
    {
        t.PoziceY = t.HorniOkraj + 100;
        t.NastavVelikost(t.PismoVelke);
        t.TiskniNaStred(0, L, P, QStringLiteral("Pomocný sčítací arch pro sčítání hlasů kandidátů"), B);
        t.NastavVelikost(t.PismoNormal);
        t.TiskniText(0, P - 150, 0, QStringLiteral("arch č. ..... "));
    }

    // Prints a list's header: number, municipality, council heading, abbreviation, precinct and
    // the column ruler. Only the first header of a list (prvni) draws the box for its total; the
    // repeats on continuation sheets leave it out.
    void hlavickaStrany(int i, bool prvni)
    {
        const TStranaRec &s = u.Strany.at(i);
        pero(1);
        t.NastavVelikost(t.PismoNormal);
        const QString cislo = QStringLiteral("Strana č. ") + ZarovnejCislo(textToInt(s.PorStrHL), 3);
        t.TiskniText(1, L + t.OdsazeniX, 0, cislo);
        const QString obec = QStringLiteral("Obec: ") + nazevObce;
        const int xObec = P - sirka(obec);
        t.TiskniText(0, xObec, 0, obec);

        // The council heading is centred between the margins while it keeps clear of
        // the texts beside it; else it is centred in the room between them, in a
        // smaller size where that room is too narrow.
        const QString zastupitelstvo =
            QStringLiteral("Zastupitelstvo: ") + OrizniVpravo(u.AktualniOkrsek.NazevZast).trimmed() +
            QStringLiteral(", obvod: ") + QString::number(textToInt(u.AktualniOkrsek.CObvodu));
        const int mezera = 20;
        const int x1 = L + t.OdsazeniX + sirka(cislo) + mezera;
        const int x2 = xObec - mezera;
        int velikost = t.PismoNormal + 6;
        const int sirkaZ = sirka(zastupitelstvo, B, velikost);
        const int xStred = L + (P - L) / 2 - sirkaZ / 2;
        // Example: with x1 = 600 and x2 = 1500, a heading 1000 wide fails this test. It then
        // shrinks one point at a time until it is at most 900 wide, or until size 10.
        if (xStred < x1 || xStred + sirkaZ > x2) {
            while (velikost > 10 && sirka(zastupitelstvo, B, velikost) > x2 - x1)
                --velikost;
            t.NastavVelikost(velikost);
            t.TiskniNaStred(0, x1, x2, zastupitelstvo, B);
        } else {
            t.NastavVelikost(velikost);
            t.TiskniNaStred(0, L, P, zastupitelstvo, B);
        }
        t.NastavVelikost(t.PismoNormal);

        // The cap of 46 characters counts the label too.
        t.TiskniText(1, L + t.OdsazeniX, -12, (QStringLiteral("Volební strana: ") + OrizniVpravo(s.Zkratka)).left(46));
        const QString okrsek = QStringLiteral("Okrsek: ") + ZarovnejCislo(u.Okrsek, 5);
        t.TiskniText(0, P - sirka(okrsek), -12, okrsek);

        const int R = t.Radek;
        const int y = t.PoziceY + R;
        if (prvni) {
            // The party's total is written in this box.
            pero(1);
            t.platno().rectangle(L + t.PosunX, y - 2 * R, L + t.OdsazeniX - 10 + t.PosunX, y - R / 2);
        }

        t.PoziceY = y;
        pero(1);
        cara(L, y - 15, L, y + R - 6);
        cara(c, y - 15, c, y + R - 6);
        t.TiskniText(0, L + 10, 0, QStringLiteral("Celkem Pořadové číslo, jméno a příjmení"));
        const int wZastupce = sirka(Zastupce);
        // Column k is headed 10 * k, e.g. 80 over the eighth of eight columns. Its right rule is
        // dotted, except after the last column, where it is solid.
        for (int k = 1; k <= sloupcu; ++k) {
            const int x = c + (k - 1) * sirkaSloupce;
            const QString cislo = QString::number(10 * k);
            t.TiskniText(0, x + wZastupce - sirka(cislo + QLatin1Char(' ')), 0, cislo);
            pero(1, k == sloupcu ? StylCary::Plna : StylCary::Teckovana);
            cara(x + sirkaSloupce, y - 15, x + sirkaSloupce, y + R - 6);
        }
        pero(1);
        cara(L, y + R - 10, xKonce(), y + R - 10);
        cara(L, y - 15, xKonce(), y - 15);
    }

    // Prints list i: its header, then for each candidate a row with the number and name over
    // leader dots, a placeholder in each tally cell and a heavy box in the Celkem column.
    void strana(int i)
    {
        hlavickaStrany(i, true);
        // The candidate table is indexed by the ballot number.
        const int porStrHL = textToInt(u.Strany.at(i).PorStrHL);
        // A ballot number outside 1..PocetSlotuHL falls back to the list's position plus one.
        const int strana = porStrHL >= 1 && porStrHL <= PocetSlotuHL ? porStrHL : i + 1;
        // The count is clamped to 0..PocetKandidatuHL. Zero prints only the header and the closing
        // rule.
        const int pocetKand = qBound(0, textToInt(u.Strany.at(i).PocetKand), PocetKandidatuHL);
        const int R = t.Radek;
        const QString vodici = Opakuj(QStringLiteral("."), 65);
        for (int k = 1; k <= pocetKand; ++k) {
            // A row that would come within two lines of the bottom limit, less DolniOdsazeni,
            // starts a new sheet. Both headers are repeated there, the list's without the total
            // box.
            if (t.PoziceY + 2 * R >= t.HorniOkraj + t.DolniHranice - t.DolniOdsazeni) {
                pata();
                t.VratCanvas();
                hlavickaStranky();
                hlavickaStrany(i, false);
            }
            const TKandidatRec &kand = u.Kandidati.at(strana, k);
            // Advances one line; the row is drawn at that new position.
            t.TiskniText(1, L, 0, QString());
            const int y = t.PoziceY;
            // A candidate whose Platnost is "N" gets a bold N in the Celkem column.
            if (kand.Platnost == QLatin1String("N"))
                t.TiskniText(0, L, 0, QStringLiteral("      N"), B);
            // Rows 5, 10, 15 and so on get bold leaders and placeholders.
            const QChar styl = k % 5 == 0 ? B : Normal;
            t.TiskniText(0, L + t.OdsazeniX, 10, vodici, styl);
            // A long name is printed smaller rather than into the tally cells.
            const QString jmeno = (ZarovnejCislo(k, 2) + QStringLiteral(". ") + OrizniVpravo(kand.Jmeno) +
                                   QLatin1Char(' ') + OrizniVpravo(kand.Prijmeni))
                                      .left(50);
            int velikost = t.PismoNormal;
            // Shrinks the name one point at a time until it ends 10 before c, but not below size
            // 10.
            while (velikost > 10 && L + t.OdsazeniX + sirka(jmeno, Normal, velikost) > c - 10)
                --velikost;
            t.NastavVelikost(velikost);
            t.TiskniText(0, L + t.OdsazeniX, 0, jmeno);
            t.NastavVelikost(t.PismoNormal);

            // Rows meet without overlapping; the last one reaches the closing line.
            const int y1 = y - 10;
            const int y2 = k == pocetKand ? y + R + 10 : y + R - 10;
            pero(1);
            cara(c, y1, c, y2);
            for (int s = 1; s <= sloupcu; ++s) {
                const int x = c + (s - 1) * sirkaSloupce;
                t.TiskniText(0, x + 5, 10, Zastupce, styl);
                pero(1, s == sloupcu ? StylCary::Plna : StylCary::CerchovanaTecka);
                cara(x + sirkaSloupce, y1, x + sirkaSloupce, y2);
            }
            pero(1);
            cara(L, y1, L, y2);
            pero(3);
            // The heavy box runs from L + 15 to the width of six digits, one line high less 6.
            t.platno().rectangle(L + 15 + t.PosunX, y - 3, L + sirka(QStringLiteral("000000")) + t.PosunX,
                                 y - 3 + R - 6);
        }
        pero(1);
        // The closing rule lies DolniOdsazeni + 20 below the last row's line.
        cara(L, t.PoziceY + t.DolniOdsazeni + 20, xKonce(), t.PoziceY + t.DolniOdsazeni + 20);
    }

    // The footer is printed relative to the bottom limit D. It holds the sheet identification
    // right-aligned, the optional demonstration lines and the VZOR mark with its strokes. Its last
    // step increments the sheet number the next footer uses.
    void pata()
    {
        const int D = t.DolniHranice;
        t.NastavVelikost(t.PismoNormal);
        const QString list = u.Obec + QLatin1Char('-') + QString::number(u.Okrsek) + QStringLiteral(" List: ") +
                             ZarovnejCislo(t.ListCislo, 2) + QStringLiteral(" - ") + t.PrefixTisku;
        t.TiskniRadek(0, P - sirka(list), D, list);
        // The sample stands in the middle between the margins, on the line of the
        // information address: an address that would reach it is printed smaller, and
        // only one too long for any size pushes the sample to the right.
        int m = L + (P - L) / 2;
        if (demo) {
            t.NastavStyl(B);
            t.TiskniRadek(0, L, D - t.RadekPaty,
                          QStringLiteral("DEMO VERZE - nepoužívejte pro zpracování oficiálních výsledků hlasování"));
            t.NastavStyl(Normal);
            const QString info =
                t.TextKTisku(QStringLiteral("Další informace o okrskovém programu najdete na ") + u.AdresaInformaci);
            int velikost = t.PismoNormal;
            // The address shrinks until it ends 20 before the middle, but not below size 10.
            while (velikost > 10 && L + sirka(info, Normal, velikost) > m - 20)
                --velikost;
            t.NastavVelikost(velikost);
            t.TiskniRadek(0, L, D, info);
            // m only moves right when even size 10 leaves the address past m - 20.
            m = qMax(m, L + sirka(info) + 20);
            t.NastavVelikost(t.PismoNormal);
        }
        t.NastavStyl(B);
        t.TiskniRadek(0, m, D - t.DolniOdsazeni / 2, QStringLiteral("VZOR"));
        t.NastavStyl(Normal);
        pero(3);
        // Four heavy strokes 10 apart, starting 115 right of m, then a horizontal line from m +
        // 100 to m + 150 on D.
        for (int i = 1; i <= 4; ++i)
            cara(m + 10 * i + 105, D - 15, m + 10 * i + 100, D + 15);
        cara(m + 100, D, m + 150, D);
        pero(1);
        ++t.ListCislo;
    }

    Tisk &t;
    const UdajeArchu &u;
    const bool demo;
    const bool stranaNaList;
    const bool sDiakritikou;
    const int papir;
    const QString velikostPapiru;

    QString nazevObce;
    int sloupcu = 15;
    int L = 200;
    int P = 1900;
    int c = 830;
    int sirkaSloupce = 135;
};

} // namespace

// Copies the station's municipality, name, precinct and font suffix, and the register's precinct
// record, lists and candidates.
UdajeArchu UdajeArchu::zRegistru(const RegistrOkrsku &registr, const TStanice &stanice, const QString &adresaInformaci)
{
    UdajeArchu u;
    u.Obec = stanice.Obec;
    u.NazevObce = stanice.Nazev;
    u.Okrsek = stanice.Okrsek;
    u.AktualniOkrsek = registr.AktualniOkrsek;
    u.Strany = registr.Strany;
    u.Kandidati = registr.Kandidati;
    u.PismoSuffix = stanice.PismoCE;
    u.AdresaInformaci = adresaInformaci;
    return u;
}

// The steps run in order: key, precinct lookup, lists, candidates. A failed read returns its
// status unchanged. A precinct missing from the register gives a failure naming the precinct,
// municipality and council type.
Result<UdajeArchu> NactiUdajeArchu(const Adresare &adresare, const TStanice &stanice, int typZastup,
                                   const QString &adresaInformaci)
{
    RegistrOkrsku r;
    r.NastavKlic(stanice.Obec, stanice.Okrsek, typZastup);
    Result<bool> nalezen = r.NajdiOkrsek(adresare);
    if (!nalezen.ok())
        return nalezen.status();
    if (!nalezen.value())
        return Result<UdajeArchu>::failure(
            QStringLiteral("Okrsek %1 obce %2 není v registru okrsků pro typ zastupitelstva %3.")
                .arg(stanice.Okrsek)
                .arg(stanice.Obec)
                .arg(typZastup));
    if (Status s = r.NactiStrany(adresare); !s.ok())
        return s;
    if (Status s = r.NactiKandidaty(adresare); !s.ok())
        return s;
    return UdajeArchu::zRegistru(r, stanice, adresaInformaci);
}

QString TitulekArchu()
{
    return QStringLiteral("Sčítací arch");
}

QString InfoTitulekArchu(int pocetStran)
{
    return QStringLiteral("Tisk pomocného sčítacího archu obsahuje %1 volebních stran.").arg(pocetStran);
}

QString InfoTextArchu()
{
    return QStringLiteral("Pokud chcete tisknout jen vybrané stránky,\rjejich výběr provedete zadáním jejich "
                          "rozsahu\r(číslo stránky většinou neodpovídá číslu volební strany)\rv Nastavení tiskárny "
                          "(ikonka s tiskárnou)\rv preview tisku a potvrdíte tlačítkem OK.\rVlastní tisk provedete "
                          "stisknutím tlačítka Tisk.");
}

// Examples: (1, "A4") gives 8, (1, "A3") gives 15, and papir 0 gives 15 for any velikost.
int PocetSloupcuArchu(int papir, const QString &velikost)
{
    return papir == 1 && velikost != QLatin1String("A3") ? 8 : 15;
}

void SestavArch(Tisk &tisk, const UdajeArchu &udaje, const ParametryArchu &p)
{
    // Arch lives only for this call; everything it produces is in the document of tisk.
    Arch(tisk, udaje, p.demo, p.stranaNaList, p.sDiakritikou, p.papir, p.velikost).sestav();
}

Status TiskArchu(Tisk &tisk, const UdajeArchu &udaje, const ParametryArchu &parametry, VystupTisku &vystup)
{
    SestavArch(tisk, udaje, parametry);
    // The result is the preview's status; nothing is printed here.
    return vystup.nahled(tisk.dokument());
}
