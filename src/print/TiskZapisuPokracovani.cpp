// The continuation sheet of the record: the votes of every party in three groups of
// fifteen, and section III with the commission's names and signatures.

#include "print/Pisma.h"
#include "print/SestavaZapisu.h"
#include "print/Tisk.h"
#include "print/TiskoveFunkce.h"

namespace {

// The proportional face used for every heading and figure; the fingerprint switches to the
// monospaced face and then back to this one.
const QString Arial = QStringLiteral("Arial");
const QString Courier = QStringLiteral("Courier New");
// The fingerprint's distance from the edges of its box.
constexpr int OdsazeniOtisku = 20;
// The style mark passed to the printing calls for the headings and for the figures the receiving
// point checks.
const QChar B = QLatin1Char('B');

// Three groups of fifteen rows give the 45 party slots. The 19 table rows are the four caption
// rows plus the fifteen data rows.
constexpr int Skupin = 3;
constexpr int RadkuSkupiny = 15;
constexpr int RadkuTabulky = 19;

} // namespace

// Starts the continuation sheet at the same top offset as the first sheet. The party table and
// section III follow, and section III may add sheets of its own through novyListOddiluIII.
void SestavaZapisu::pokracovani()
{
    nastavVelikost(t.PismoZaklad);
    t.NastavPismo(Arial);
    t.PoziceY = t.HorniOkraj + 100;
    nastavVelikost(t.PismoNormal);
    t.TiskniNaStred(0, t.LevyOkraj, t.PravyOkraj, QStringLiteral("II. - pokračování"), B);
    t.PoziceY += t.Radek;
    tabulkaStran();
    oddilIII();
}

// Works in two passes. First the captions and figures go down row by row, moving PoziceY. Then the
// frame and rules are measured back from the saved top edge, so the grid matches the rows already
// printed.
void SestavaZapisu::tabulkaStran()
{
    const int L = t.LevyOkraj;
    const int P = t.PravyOkraj;
    const int R = t.Radek;
    // One group is 18 units of j wide and the three groups fill 54. With a width of 1890, j is 35
    // and each group is 630 wide. The lambda below gives the remainder of the division to the last
    // column.
    const int j = (P - L) / 54;
    // Column edges of one group, relative to its start: party, votes, control number,
    // last candidate.
    const int sloupce[5] = {0, 3 * j, 8 * j, 15 * j, 18 * j};
    const auto x = [&](int skupina, int hrana) {
        // The last edge of the last group is the right margin.
        if (skupina == Skupin - 1 && hrana == 4)
            return P;
        return L + skupina * 18 * j + sloupce[hrana];
    };

    // The top edge sits 10 above the first caption line; every rule below is a whole number of
    // lines from it.
    const int horni = t.PoziceY - 10;
    nastavVelikost(t.PismoNormal);
    const QString zahlavi[3][4] = {
        {QStringLiteral("Poř."), QStringLiteral("Počet"), QString(), QStringLiteral("Číslo")},
        {QStringLiteral("stra-"), QStringLiteral("hlasů pro"), QStringLiteral("Kontrolní číslo"),
         QStringLiteral("posl.")},
        {QStringLiteral("ny"), QStringLiteral("stranu"), QString(), QStringLiteral("kand.")},
    };
    // Row 3 numbers the columns sl.1 to sl.12: 1 to 4 in the first group, 5 to 8 in the second and
    // 9 to 12 in the third. Only the three title rows advance PoziceY; the first data row advances
    // past row 3.
    for (int r = 0; r < 4; ++r) {
        for (int g = 0; g < Skupin; ++g) {
            for (int s = 0; s < 4; ++s) {
                QString popis;
                if (r < 3)
                    popis = zahlavi[r][s];
                // The third title line of the control column names the two columns it adds up, for
                // example sl.5+sl.6 in the second group.
                if (r == 2 && s == 2)
                    popis = QStringLiteral("sl.%1+sl.%2").arg(4 * g + 1).arg(4 * g + 2);
                if (r == 3)
                    popis = QStringLiteral("sl.%1").arg(4 * g + s + 1);
                if (!popis.isEmpty())
                    t.TiskniNaStred(0, x(g, s), x(g, s + 1), popis);
            }
        }
        if (r < 3)
            t.PoziceY += R;
    }

    nastavVelikost(t.PismoZaklad);
    t.NastavPismo(Arial);
    const int pocetVS = u.Data.T3.PocetVS;
    // Party n = k + 15g fills the groups column by column: row 1 holds parties 1, 16 and 31, and
    // row 15 holds parties 15, 30 and 45.
    for (int k = 1; k <= RadkuSkupiny; ++k) {
        t.PoziceY += R;
        for (int g = 0; g < Skupin; ++g) {
            const int n = k + RadkuSkupiny * g;
            // Figures in the second and third groups are nudged 5 units right. Every figure ends
            // 20 units left of its column's right edge.
            const int posun = g > 0 ? 5 : 0;
            vpravo(x(g, 1) - 20 + posun, -2, QString::number(n) + QLatin1Char('.'));
            // A slot past the council's number of parties keeps its number but gets an underline
            // instead of figures. The underline is one character longer in the last group.
            if (n > pocetVS) {
                text(0, x(g, 1) + 10 + posun, -16, Opakuj(QStringLiteral("_"), g == Skupin - 1 ? 25 : 24));
                continue;
            }
            // HL is indexed by the party's own number, not by n - 1.
            const TVetaHL &hl = u.Data.HL[size_t(n)];
            vpravo(x(g, 2) - 20 + posun, -2, QString::number(hl.Hlasy));
            // Widened to 64 bits before the addition: party 7 with 120 votes prints 127.
            vpravo(x(g, 3) - 20 + posun, -2, QString::number(qint64(hl.Hlasy) + n), B);
            vpravo(x(g, 4) - 20 + posun, -2, QString::number(hl.PoslKand), B);
        }
    }

    const int dolni = horni + RadkuTabulky * R;
    obdelnik(L, horni, P, dolni, 3);
    // The rules start at row 3, so the three title lines share one cell; row 3 separates them from
    // the column numbers.
    for (int r = 3; r < RadkuTabulky; ++r)
        cara(L, horni + r * R, P, horni + r * R, 3);
    // The frame already draws the outer left and right edges, so they are skipped here. An edge
    // shared by two groups is drawn as the end of one group and as the start of the next.
    for (int g = 0; g < Skupin; ++g)
        for (int s = 0; s <= 4; ++s)
            if (!(g == 0 && s == 0) && !(g == Skupin - 1 && s == 4))
                cara(x(g, s), horni, x(g, s), dolni, 3);
    // The control number and the last candidate are what the receiving point checks.
    const int horniCisel = horni + 4 * R;
    // From the first data row down, the last two columns of each group get a heavier frame and
    // divider than the rest of the grid.
    for (int g = 0; g < Skupin; ++g) {
        obdelnik(x(g, 2), horniCisel, x(g, 4), dolni, 5);
        cara(x(g, 3), horniCisel, x(g, 3), dolni, 5);
    }
    // Resets the pen so the heavy rules do not carry over into section III.
    t.platno().pen = PeroTisku{};
}

// Prints section III line by line from the current position. If the member names move to a new
// sheet, the refusal, the fingerprint and the footnote continue on that sheet.
void SestavaZapisu::oddilIII()
{
    const int L = t.LevyOkraj;
    const int P = t.PravyOkraj;
    const int tecka = sirka(QStringLiteral("."));
    t.NastavPismo(Arial);
    t.TiskniNaStred(2, L, P, QStringLiteral("III."), B);

    const QString z1 = QStringLiteral("Z celkového počtu ");
    const QString z2 = QStringLiteral("..................  členů  okrskové  volební komise  je  v  ");
    const QString z3 = QStringLiteral("době  vyhotovení  zápisu  přítomno ");
    const QString z4 = QStringLiteral(".................. ,");
    text(1, L, 0, z1 + z2 + z3 + z4);
    // Each count starts two or four dots into its blank. Its right bound is the end of the text
    // segment that holds the blank.
    udaj(L + sirka(z1) + 2 * tecka, u.Hlaso.ClenuOVKC, 12, B, L + sirka(z1 + z2));
    udaj(L + sirka(z1 + z2 + z3) + 4 * tecka, u.Hlaso.ClenuOVKP, 12, B, L + sirka(z1 + z2 + z3 + z4));
    text(1, L, 0, QStringLiteral("tj. nadpoloviční většina."));

    const QString dale = QStringLiteral("Dále byli přítomni: ....");
    text(1, L, 0, sTeckami(L, dale));
    // The other persons present follow the dots on the same line and may break onto further lines.
    udajSeZlomem(L + sirka(dale), u.Hlaso.Ostatni, 1);

    text(2, L, 0,
         QStringLiteral("Zápis byl přečten za účasti nadpoloviční většiny členů okrskové volební komise ") +
             QStringLiteral(" a schválen nadpoloviční většinou pří-"));
    text(1, L, 0, QStringLiteral("tomných členů komise."));

    text(2, L, 0,
         QStringLiteral("Člen okrskové volební komise pověřený předáním zápisu  Tabulonu  na") +
             QStringLiteral(" územně příslušném praco-"));
    const QString misto = QStringLiteral("višti a k opravám případných chyb v zápisu na místě ......");
    text(1, L, 0, sTeckami(L, misto));
    // The name is trimmed on the right before it is measured, so trailing spaces cannot force a
    // break.
    const QString pover = OrizniVpravo(u.Hlaso.PoverPred);
    const int xPover = L + sirka(misto);
    const int puvodni = velikost();
    // A name that does not fit between the dots and the margin takes the breaking form, and its
    // caption goes on a line of its own, pushed right by spaces. Otherwise the name stays on the
    // dotted line and the caption is centred under that space. Both captions are small and raised
    // by 15, and the size is restored afterwards.
    if (!pover.isEmpty() && t.ZlomDoSirky(pover, xPover, P) > 0) {
        udajSeZlomem(xPover, pover, 2);
        nastavVelikost(t.PismoMale);
        text(1, L, -15 + 0, Opakuj(QStringLiteral(" "), 100) + QStringLiteral("jméno a příjmení"));
    } else {
        udaj(xPover, pover, 12, QLatin1Char(' ')); // like the broken form and the other long text
        nastavVelikost(t.PismoMale);
        t.TiskniNaStred(1, xPover, P, QStringLiteral("jméno a příjmení"), QLatin1Char(' '), -15);
    }
    nastavVelikost(puvodni);

    const QString hodina = QStringLiteral("Hodina, den, měsíc a rok vyhotovení zápisu:  ");
    text(2, L, 0, sTeckami(L, hodina));
    // The time and date come from the print run in tisk, not from anything typed into the record.
    udaj(L + sirka(hodina), t.CasTisku + QStringLiteral(" hod., ") + t.DatumTisku);

    const QString zapisovatel = QStringLiteral("Jméno, příjmení a podpis zapisovatele:  ");
    text(2, L, 0, sTeckami(L, zapisovatel));
    udaj(L + sirka(zapisovatel) + 20, u.Hlaso.Zapisovatel);

    text(2, L, 0, QStringLiteral("Jména, příjmení a podpisy ostatních členů komise:"));
    // What follows the names (the refusal, the fingerprint, the footnote) ends above the
    // footer's first line, also after a last row of one or two names.
    const int poJmenech = 4 * t.Radek + vyskaOtisku() + pisma::VelikostVJednotkach(velikost());
    // A full row of three names may run down to the fingerprint's room above the bottom margin. A
    // last row of one or two names must also leave the room in poJmenech above the footer.
    jmenaClenu(t.DolniHranice - 10 * t.DolniOdsazeni - vyskaOtisku(), &SestavaZapisu::novyListOddiluIII,
               t.DolniHranice - t.RadekPaty + 10 - poJmenech);

    text(2, L, 0, sTeckami(L, QStringLiteral("Zápis odmítl podepsat (jméno, příjmení a podpis): ..")));
    text(1, L, 0, QStringLiteral("Důvody odmítnutí jsou uvedeny v samostatné příloze k zápisu."));
    // Prints nothing unless both the data file's name and its fingerprint are set.
    otiskDat();
    const QString pred = QStringLiteral("    nehodící se škrtněte,");
    const QString mezera = QStringLiteral("    ");
    text(1, L, 0, pred + mezera + QStringLiteral("KČ1 ... kontrolní číslo 1"));
    // The marks stand in the blanks left for them.
    const int xDve = L + sirka(pred) + (sirka(mezera) - sirka(QStringLiteral("**)"), QLatin1Char(' '), 15)) / 2;
    // The single mark goes into the line's leading spaces, and the double mark is centred in the
    // four-space gap before KČ1.
    t.Hvezdicky(L, t.PoziceY, 1);
    t.Hvezdicky(xDve, t.PoziceY, 2);
    // Returns to the size section III started with.
    nastavVelikost(puvodni);
}

QStringList SestavaZapisu::radkyOtisku() const
{
    // Measured in the font it is printed in. One line when the whole fingerprint fits
    // the box, else two of 8 groups.
    PismoTisku pismo;
    pismo.jmeno = Courier + t.PismoSuffix;
    pismo.velikost = t.PismoZaklad;
    const QString otisk = u.OtiskDat.trimmed();
    if (t.SirkaTextu(otisk, pismo) <= t.PravyOkraj - t.LevyOkraj - 2 * OdsazeniOtisku)
        return {otisk};
    const QStringList skupiny = otisk.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // pul rounds up, so an odd count puts the extra group on the first line: 15 groups give 8 and
    // 7. A fingerprint with no spaces that is too wide gives itself and an empty second line.
    const qsizetype pul = (skupiny.size() + 1) / 2;
    return {skupiny.mid(0, pul).join(QLatin1Char(' ')), skupiny.mid(pul).join(QLatin1Char(' '))};
}

// The height otiskDat takes: its caption advances two lines and each fingerprint line one more. It
// is 0 under the same condition on which otiskDat prints nothing, so the two must change together.
int SestavaZapisu::vyskaOtisku() const
{
    if (u.SouborDat.isEmpty() || u.OtiskDat.isEmpty())
        return 0;
    return (2 + int(radkyOtisku().size())) * t.Radek;
}

void SestavaZapisu::otiskDat()
{
    if (u.SouborDat.isEmpty() || u.OtiskDat.isEmpty())
        return;
    const int L = t.LevyOkraj;
    const int P = t.PravyOkraj;
    const int puvodni = velikost();
    nastavVelikost(t.PismoZaklad);
    text(2, L, 0, QStringLiteral("Otisk datového souboru ") + u.SouborDat + QStringLiteral(" (SHA-256):"));

    // The digits the receiving point compares stand in a box of their own, in a font
    // whose every digit has the same width.
    t.NastavPismo(Courier);
    const QStringList radky = radkyOtisku();
    // The box's top is one line below the caption less 10, and its bottom is found the same way
    // after the last line, so the box encloses exactly the fingerprint lines.
    const int horni = t.PoziceY + t.Radek - 10;
    for (const QString &r : radky)
        text(1, L + OdsazeniOtisku, 0, r);
    obdelnik(L, horni, P, t.PoziceY + t.Radek - 10, 3);
    t.platno().pen = PeroTisku{};
    t.NastavPismo(Arial);
    nastavVelikost(puvodni);
}

// Sets the members three to a row in equal columns, each on a 60-dot line, with the name bounded
// 10 units before the next column. A sheet break is checked only after a third column, and once
// after the loop for a short last row. novyList is called on this object.
void SestavaZapisu::jmenaClenu(int limit, void (SestavaZapisu::*novyList)(), int limitPosledni)
{
    const int L = t.LevyOkraj;
    const int sloupec = (t.PravyOkraj - L) / 3;
    const QString cara = Opakuj(QStringLiteral("."), 60);
    const auto jmeno = [&](int s, const QString &text) {
        const int x = L + s * sloupec;
        this->text(0, x, 0, cara);
        udaj(x, text, 12, B, x + sloupec - 10);
    };

    // The first name stands in the third column of the heading's line.
    int s = 2;
    const qsizetype pocet = u.Clenove.size();
    // With no members, one empty dotted line is still printed in the third column, and no sheet
    // break is checked.
    if (pocet == 0) {
        jmeno(2, QString());
        return;
    }
    for (qsizetype i = 0; i < pocet; ++i) {
        // A new row starts two lines lower. With five members, the first fills the heading line's
        // third column and the next three fill a full row, checked against limit. The fifth starts
        // a row alone and is checked against limitPosledni after the loop.
        if (s == 3) {
            s = 0;
            t.PoziceY += 2 * t.Radek;
        }
        jmeno(s, u.Clenove.at(i));
        if (s == 2 && t.PoziceY > limit)
            (this->*novyList)();
        ++s;
    }
    if (s < 3 && t.PoziceY > limitPosledni)
        (this->*novyList)();
}

// The footer closes the current sheet before VratCanvas. The new sheet starts at the continuation
// sheet's top offset, in base size and the proportional face, with its heading two lines down.
void SestavaZapisu::novyListOddiluIII()
{
    pata();
    t.VratCanvas();
    nastavVelikost(t.PismoZaklad);
    t.NastavPismo(Arial);
    t.PoziceY = t.HorniOkraj + 100;
    t.TiskniNaStred(2, t.LevyOkraj, t.PravyOkraj, QStringLiteral("III. - pokračování"), B);
}
