// The first sheet of the record: title, heading block, section I with its alternatives
// and section II with the identification box and the boxed numbers.

#include "print/SestavaZapisu.h"
#include "print/Tisk.h"
#include "print/TiskoveFunkce.h"

namespace {

// Style marks for the printing calls: a space prints plain text and a minus strikes it through.
const QString Arial = QStringLiteral("Arial");
const QChar B = QLatin1Char('B');
const QChar Normal = QLatin1Char(' ');
const QChar Preskrtnute = QLatin1Char('-');

// Only the exact text "B" counts; an empty field, lower case or any other value is not B.
bool JeB(const QString &pole)
{
    return pole == QLatin1String("B");
}

} // namespace

// One either-or line of section I: a caption, two words of which one is struck through, and a
// continuation whose dotted blanks take the day, two values and the reason.
struct SestavaZapisu::Alternativa
{
    QString popisek;
    // The lines to advance before the caption; the postponement line uses 2, which leaves an empty
    // line above it.
    int radky = 1;
    QString slovo1;
    QString slovo2;
    // The text before the day, then three segments, each starting with the dots for the day, the
    // second value and the third value.
    QString casti[4];
    // The typed field. "B" strikes the first word and fills in the values; anything else strikes
    // the second word and leaves the blanks empty.
    QString pole;
    QString den;
    QString hodnota2;
    QString hodnota3;
    QString duvod;
};

// Each section continues from the PoziceY the previous one left, so the order of these calls is
// the order on the sheet.
void SestavaZapisu::prvniList()
{
    t.NastavPismo(Arial);
    t.PoziceY = t.HorniOkraj + 100;
    hlavickaZapisu();
    oddilI();
    stiznostiASchranka();
    oddilII();
    vysvetlivky();
}

void SestavaZapisu::hlavickaZapisu()
{
    const int L = t.LevyOkraj;
    const int P = t.PravyOkraj;
    nastavVelikost(t.PismoVelke);
    t.TiskniNaStred(1, L, P, QStringLiteral("ZÁPIS O PRŮBĚHU A VÝSLEDKU HLASOVÁNÍ VE VOLEBNÍM OKRSKU"));
    // Because the title already advanced a line, T/3 goes on the line below it, 50 units before
    // the right margin.
    text(1, P - 50, 0, QStringLiteral("T/3"), B);
    nastavVelikost(t.PismoZaklad);

    // Precinct and municipality.
    const QString a = QStringLiteral("Ve volebním okrsku č.  ...");
    const QString b = QStringLiteral(".......... v obci (městysu, městě, městské části, městském obvodu) ....");
    text(2, L, 0, sTeckami(L, a + b));
    // The precinct number, aligned to five places, fills the blank at the end of a; the
    // municipality's name starts at the end of b's dots.
    udaj(L + sirka(a), ZarovnejCislo(u.Data.T3.Okrsek, 5));
    udaj(L + sirka(a + b), u.AktualniOkrsek.NazevObce);

    // District; the dots stop where the right-hand text begins.
    const QString c = Opakuj(QStringLiteral("."), 35) + QStringLiteral("  okres  ..");
    const QString probehlo = QStringLiteral(" proběhlo ve dnech (dne)");
    const int xProbehlo = P - sirka(probehlo);
    // The dots run from after c up to where the right-hand text starts. There is one dot fewer
    // than PocetTecek reports, at most 120, and none when there is no room.
    const int tecek = qMin(120, t.PocetTecek(L + sirka(c), xProbehlo) - 1);
    text(1, L, 0, c + Opakuj(QStringLiteral("."), qMax(0, tecek)));
    text(0, xProbehlo, 0, probehlo);
    udaj(L + sirka(c), u.AktualniOkrsek.NazevNuts, 12, B, xProbehlo);

    // Election days and the council.
    const QString g1 = QStringLiteral("     hlasování ve volbách do  ");
    const QString g2 = QStringLiteral(" zastupitelstva obce ");
    const QString g3 = QStringLiteral("    (městysu, města, městské části, městského");
    // The three texts are placed right to left from the margin: g3 ends at P, g2 is measured in
    // style B as it is printed, and g1 comes before g2. The election days fill the dots to the
    // left of g1.
    const int x3 = P - sirka(g3);
    const int x2 = x3 - sirka(g2, B);
    const int x1 = x2 - sirka(g1);
    const QString ctyri = QStringLiteral("....");
    const int tecek2 = t.PocetTecek(L + sirka(ctyri), x1) - 1;
    text(1, L, 0, ctyri + Opakuj(QStringLiteral("."), qMax(0, tecek2)));
    text(0, x1, 0, g1);
    text(0, x2, 0, g2, B);
    text(0, x3, 0, g3);
    udaj(L + sirka(ctyri) + 10, u.DatumVoleb, 12, B, x1);

    const QString obvodu = QStringLiteral("obvodu)  ");
    text(1, L, 0, sTeckami(L, obvodu));
    // The council's name follows the closing words of the previous line.
    udaj(L + sirka(obvodu) + 10, u.AktualniOkrsek.NazevZast, 10);
}

void SestavaZapisu::oddilI()
{
    const int L = t.LevyOkraj;
    t.TiskniNaStred(2, L, t.PravyOkraj, QStringLiteral("I."), B);

    const QString teckyHodin = QStringLiteral("....................");
    const QString hodin = QStringLiteral(" hodin.");
    const int tecka = sirka(QStringLiteral("."));
    const QString zahajil1 = QStringLiteral("Předseda komise zahájil hlasování první den voleb v ");
    const QString ukoncil1 = QStringLiteral("Předseda komise ukončil hlasování první den voleb v ");
    // Both first-day times start eight dots into the blank, with the offset measured on the
    // opening line.
    const int x1 = L + sirka(zahajil1) + 8 * tecka;
    text(2, L, 0, zahajil1 + teckyHodin + hodin);
    udaj(x1, u.Hlaso.Zahajeno1);
    text(1, L, 0, ukoncil1 + teckyHodin + hodin);
    udaj(x1, u.Hlaso.Ukonceno1);
    // The second day's two lines come between the first day's lines and the alternatives.
    druhyDen();

    Alternativa zahajeni;
    zahajeni.popisek = QStringLiteral("Zahájení hlasování   ");
    zahajeni.radky = 2;
    zahajeni.slovo1 = QStringLiteral("nebylo");
    zahajeni.slovo2 = QStringLiteral("bylo");
    zahajeni.casti[0] = QStringLiteral("odročeno dne ");
    zahajeni.casti[1] = QStringLiteral("...................... o ");
    zahajeni.casti[2] = QStringLiteral("..... hodin ");
    zahajeni.casti[3] = QStringLiteral("..... minut z důvodu ");
    zahajeni.pole = u.Hlaso.Odroceno;
    zahajeni.den = u.Hlaso.OdrocenoD;
    zahajeni.hodnota2 = u.Hlaso.OdrocenoH;
    zahajeni.hodnota3 = u.Hlaso.OdrocenoM;
    zahajeni.duvod = u.Hlaso.DuvodOdroc;
    alternativa(zahajeni);

    Alternativa doba;
    doba.popisek = QStringLiteral("Doba hlasování    ");
    doba.slovo1 = QStringLiteral("nebyla");
    doba.slovo2 = QStringLiteral("byla");
    doba.casti[0] = QStringLiteral("prodloužena dne ");
    doba.casti[1] = QStringLiteral("...................... o ");
    doba.casti[2] = QStringLiteral("..... hodin ");
    doba.casti[3] = QStringLiteral("..... minut z důvodu ");
    doba.pole = u.Hlaso.Prodlouzeno;
    doba.den = u.Hlaso.ProdlouzD;
    doba.hodnota2 = u.Hlaso.ProdlouzH;
    doba.hodnota3 = u.Hlaso.ProdlouzM;
    doba.duvod = u.Hlaso.DuvodProdl;
    alternativa(doba);

    Alternativa preruseni;
    preruseni.popisek = QStringLiteral("Hlasování   ");
    preruseni.slovo1 = QStringLiteral("nebylo");
    preruseni.slovo2 = QStringLiteral("bylo");
    preruseni.casti[0] = QStringLiteral("přerušeno dne ");
    preruseni.casti[1] = QStringLiteral("...................... na dobu od ");
    preruseni.casti[2] = QStringLiteral(".......... do ");
    preruseni.casti[3] = QStringLiteral(".......... hodin z důvodu ");
    preruseni.pole = u.Hlaso.Preruseno;
    preruseni.den = u.Hlaso.PrerusD;
    preruseni.hodnota2 = u.Hlaso.PrerusOd;
    preruseni.hodnota3 = u.Hlaso.PrerusDo;
    preruseni.duvod = u.Hlaso.DuvodPrer;
    alternativa(preruseni);
}

void SestavaZapisu::druhyDen()
{
    const int L = t.LevyOkraj;
    const QString teckyHodin = QStringLiteral("....................");
    const QString hodin = QStringLiteral(" hodin.");
    const QString zahajil2 = QStringLiteral("Předseda komise zahájil hlasování druhý den voleb v ");
    const QString ukoncil2 = QStringLiteral("Předseda komise ukončil hlasování druhý den voleb v ");
    // With one day of voting, both lines are struck through and the typed second-day times are not
    // printed.
    if (p.dnyVoleb == 1) {
        text(1, L, 0, zahajil2 + teckyHodin + hodin, Preskrtnute);
        text(1, L, 0, ukoncil2 + teckyHodin + hodin, Preskrtnute);
        return;
    }
    const int x2 = L + sirka(zahajil2) + 8 * sirka(QStringLiteral("."));
    text(1, L, 0, zahajil2 + teckyHodin + hodin);
    udaj(x2, u.Hlaso.Zahajeno2);
    text(1, L, 0, ukoncil2 + teckyHodin + hodin);
    udaj(x2, u.Hlaso.Ukonceno2);
}

// Prints the caption, both words each followed by a small mark one dot clear of it, and the dotted
// continuation. The values are printed only when the field is B.
void SestavaZapisu::alternativa(const Alternativa &a)
{
    const int L = t.LevyOkraj;
    // For example, Odroceno "B" strikes "nebylo" and prints the postponement's day, hour, minute
    // and reason. Any other value strikes "bylo" and adds an empty dotted line instead.
    const bool b = JeB(a.pole);
    const int tecka = sirka(QStringLiteral("."));
    const QString hvezda = QStringLiteral(" *) ");

    text(a.radky, L, 0, a.popisek);
    const int xSlovo1 = L + sirka(a.popisek);
    text(0, xSlovo1, 0, a.slovo1, b ? Preskrtnute : Normal);
    t.Hvezdicky(xSlovo1 + sirka(a.slovo1) + tecka, t.PoziceY, 1);
    // The second word starts after the first word plus the width of " *) ", which leaves room for
    // the mark.
    const int xSlovo2 = xSlovo1 + sirka(a.slovo1 + hvezda);
    text(0, xSlovo2, 0, a.slovo2, b ? Normal : Preskrtnute);
    t.Hvezdicky(xSlovo2 + sirka(a.slovo2) + tecka, t.PoziceY, 1);
    const int xText = xSlovo2 + sirka(a.slovo2 + hvezda);
    const QString pokracovani = a.casti[0] + a.casti[1] + a.casti[2] + a.casti[3];
    text(0, xText, 0, sTeckami(xText, pokracovani));

    if (!b) {
        text(1, L, 0, sTeckami(L, QString()));
        return;
    }

    // The leaders are measured in the line's size, before a long day changes it. Each
    // value stays over its own dots: the words after them (" o", "hodin") stay clear.
    const auto konecTecek = [&](int cast) {
        // konecTecek(n) is the x of the last dot of segment n, measured from xText over the
        // segments before it. For segment 1 the dots end before " o ", so the day cannot run into
        // that word.
        const QString pred = a.casti[0] + (cast > 1 ? a.casti[1] : QString()) + (cast > 2 ? a.casti[2] : QString());
        return xText + sirka(pred + a.casti[cast].left(a.casti[cast].lastIndexOf(QLatin1Char('.')) + 1));
    };
    const int konecDne = konecTecek(1);
    const int konecHodnoty2 = konecTecek(2);
    const int konecHodnoty3 = konecTecek(3);
    const QString den = OrizniVpravo(a.den);
    const int xDen = xText + sirka(a.casti[0]);
    const int puvodni = velikost();
    // A day longer than 12 characters is printed small; its bounds were measured before the size
    // changed.
    if (den.size() > 12)
        nastavVelikost(t.PismoMale);
    udaj(xDen, den, 12, QLatin1Char('B'), konecDne);
    nastavVelikost(puvodni);
    udaj(xText + sirka(a.casti[0] + a.casti[1]), a.hodnota2, 12, QLatin1Char('B'), konecHodnoty2);
    udaj(xText + sirka(a.casti[0] + a.casti[1] + a.casti[2]), a.hodnota3, 12, QLatin1Char('B'), konecHodnoty3);

    const int xDuvod = xText + sirka(pokracovani);
    const QString duvod = OrizniVpravo(a.duvod);
    // A reason of 161 characters or more is printed two sizes smaller. Either way it starts after
    // the whole continuation and may break onto further lines.
    nastavVelikost(duvod.size() < 161 ? t.PismoNormal : t.PismoNormal - 2);
    udajSeZlomem(xDuvod, duvod, 1);
    // Ends in the base size, whatever size was set on entry.
    nastavVelikost(t.PismoZaklad);
}

void SestavaZapisu::stiznostiASchranka()
{
    const int L = t.LevyOkraj;
    const QString &st = u.Hlaso.Stiznosti;
    // Stiznosti "B" strikes "nebyly" and prints the number of attachment sheets. "N" strikes
    // "byly" and prints "---". Any other value strikes neither word and leaves the count blank.
    const bool b = st == QLatin1String("B");
    const bool n = st == QLatin1String("N");

    const QString c1 = QStringLiteral("Při hlasování a zjišťování výsledků hlasování      ");
    int x = L;
    text(2, x, 0, c1);
    x += sirka(c1);
    x = slovoSHvezdickou(x, QStringLiteral("nebyly"), b, QStringLiteral("  *) "));
    x = slovoSHvezdickou(x, QStringLiteral("byly"), n, QStringLiteral(" *)     "));
    text(0, x, 0, QStringLiteral("  okrskové   volební   komisi  podány  stížnosti  nebo"));
    text(1, L, 0,
         QStringLiteral("oznámení.   Jejich   stručný   obsah,   přijatá   usnesení   a   jejich   stručné  "
                        "zdůvodnění  jsou   uvedeny   v   příloze    na"));
    text(1, L, 0, QStringLiteral("...................   listech."));
    if (b)
        udaj(L + 50, u.Hlaso.StizListu, 12, B, L + sirka(QStringLiteral("...................")));
    else if (n)
        udaj(L + 50, QStringLiteral("---"));

    // The ballot box has only two cases: "B" strikes "nebyla", and every other value, empty
    // included, strikes "byla".
    const bool s = JeB(u.Hlaso.Schranka);
    const QString s1 = QStringLiteral("Ve volebním okrsku  ");
    x = L;
    text(2, x, 0, s1);
    x += sirka(s1);
    x = slovoSHvezdickou(x, QStringLiteral("nebyla"), s, QStringLiteral(" *) "));
    x = slovoSHvezdickou(x, QStringLiteral("byla"), !s, QStringLiteral(" *) "));
    text(0, x, 0, QStringLiteral("použita přenosná volební schránka."));
}

// Prints the word, plain or struck through, and draws the mark where the star stands in znacka. It
// returns the x after the whole znacka, so the caller can chain the next text.
int SestavaZapisu::slovoSHvezdickou(int x, const QString &slovo, bool preskrtnout, const QString &znacka)
{
    text(0, x, 0, slovo, preskrtnout ? Preskrtnute : Normal);
    x += sirka(slovo);
    // The mark is drawn small and raised like the marks of the other alternatives, in
    // the room its text would take.
    const qsizetype hvezda = znacka.indexOf(QLatin1Char('*'));
    t.Hvezdicky(x + sirka(znacka.left(hvezda)), t.PoziceY, 1);
    return x + sirka(znacka);
}

void SestavaZapisu::oddilII()
{
    const int L = t.LevyOkraj;
    const int P = t.PravyOkraj;
    t.TiskniNaStred(3, L, P, QStringLiteral("II."), B);
    text(1, L, 0,
         QStringLiteral("Byly zjištěny výsledky hlasování uvedené v tomto oddílu a na přiloženém označeném "
                        "hlasovacím lístku."));
    // The double mark stands at the end of the statement line, near the right margin.
    t.Hvezdicky(P - 30, t.PoziceY, 2);
    t.PoziceY += t.Radek; // an empty line

    // Identification box: captions, then the values in a heavy frame.
    t.PoziceY += t.Radek;
    const int yBox = t.PoziceY - 10;
    // The right edges of the three values. Each caption ends at the same edge as its value, one
    // line above it. The dividers at P - 340 and P - 100 fall just right of the first two edges.
    const int hrany[3] = {P - 350, P - 120, P - 20};
    const QString popisky[3] = {QStringLiteral("Obec"), QStringLiteral("Okrsek"), QStringLiteral("KČ1")};
    for (int i = 0; i < 3; ++i)
        vpravo(hrany[i], 0, popisky[i]);
    text(1, L, 0, QStringLiteral("Identifikace volebního okrsku"));
    const TVetaT3 &t3 = u.Data.T3;
    vpravo(hrany[0], 0, ZarovnejCislo(t3.Obec, 10), B);
    vpravo(hrany[1], 0, ZarovnejCislo(t3.Okrsek, 5), B);
    vpravo(hrany[2], 0, ZarovnejCislo(t3.KC1, 10), B);
    // The box is 120 high: a thin frame round the captions and values, and a heavy frame round its
    // lower part from 50 down, where the values stand.
    obdelnik(P - 700, yBox, P, yBox + 120, 3);
    obdelnik(P - 700, yBox + 50, P, yBox + 120, 8);
    cara(P - 340, yBox, P - 340, yBox + 120, 3);
    cara(P - 100, yBox, P - 100, yBox + 120, 3);

    // The boxed numbers, one row each; a free line keeps them off the box above.
    t.PoziceY += t.Radek;
    struct Cislo
    {
        QString popisek;
        qint64 hodnota;
        int bunek;
    };
    // Each row has one cell of 50 units per digit place, and the cells end at the right margin.
    const Cislo cisla[] = {
        {QStringLiteral("Typ voleného zastupitelstva"), t3.TypZastup, 1},
        // The form's box has four cells, the field holds five digits.
        {QStringLiteral("Počet osob zapsaných do výpisu ze seznamu voličů a jeho dodatku celkem"), t3.ZapsOsoby, 5},
        {QStringLiteral("Počet voličů, kterým byly vydány úřední obálky"), t3.VydObalky, 4},
        {QStringLiteral("Počet odevzdaných úředních obálek"), t3.OdevzdObalky, 4},
        {QStringLiteral("Počet platných hlasů ve volebním okrsku (celkem pro všechny volební strany)"), t3.PlatneHlasy,
         6},
        {QStringLiteral("Počet volebních stran ve volebním okrsku (dle hlasovacího lístku)"), t3.PocetVS, 2},
        {QStringLiteral("Počet volebních stran, které  ve volebním okrsku získaly alespoň jeden platný hlas"),
         t3.PocVSHL, 2},
        {QStringLiteral("Kontrolní číslo 2"), t3.KC2, 6},
    };
    int yPrvni = 0;
    for (const Cislo &c : cisla) {
        text(1, L, 0, c.popisek);
        // One digit per cell, the last one ending 20 units before the margin.
        const QString cislice = QString::number(c.hodnota);
        // Each digit ends 50 units per following digit before P - 20. For 1234, the 1 ends at P -
        // 170 and the 4 at P - 20, so the digits fill the rightmost cells.
        for (qsizetype k = 0; k < cislice.size(); ++k)
            vpravo(P - 20 - 50 * int(cislice.size() - 1 - k), 0, cislice.mid(k, 1), B);
        const int y1 = t.PoziceY - 8;
        const int y2 = y1 + t.Radek;
        // A value longer than its cells (a damaged file) widens the box: no digit
        // stands outside a frame.
        const int bunek = qMax(c.bunek, int(cislice.size()));
        const int x1 = P - 50 * bunek;
        if (yPrvni == 0)
            yPrvni = y1;
        // Thin dividers between cells, a medium bottom rule, and heavy top and left edges; the
        // right edge is drawn once for all rows after the loop.
        for (int k = 1; k < bunek; ++k)
            cara(x1 + 50 * k, y1, x1 + 50 * k, y2, 1);
        cara(x1, y2, P, y2, 3);
        cara(x1, y1, P, y1, 8);
        cara(x1, y1, x1, y2, 8);
    }
    // One heavy line from the top of the first row to the bottom of the last closes the right side
    // of every row.
    cara(P, yPrvni, P, t.PoziceY - 8 + t.Radek, 8);
}

void SestavaZapisu::vysvetlivky()
{
    const int L = t.LevyOkraj;
    // The notes use a line spacing 10 units tighter than RadekPaty. Afterwards Radek is RadekPaty,
    // whatever it was on entry.
    t.Radek = t.RadekPaty - 10;
    text(3, L, 0, QStringLiteral("Vysvětlivky k orámované části zadní strany tiskopisu:"), QLatin1Char('I'));
    // Continuation lines are indented by the width of "1. " so they line up under the note's text.
    const int odsazeni = L + sirka(QStringLiteral("1. "));
    text(1, L, 0,
         QStringLiteral("1. Kontrolní čísla k hlasům pro jednotlivé volební strany se uvádí v pořadí, v jakém jsou "
                        "tyto strany uvedeny na hlasova-"));
    text(1, odsazeni, 0,
         QStringLiteral("cím lístku. Kontrolní číslo je součtem pořadového čísla volební strany (sl. 1, sl. 5 nebo "
                        "sl. 9) a počtu hlasů pro ni (sl. 2,"));
    text(1, odsazeni, 0, QStringLiteral("sl. 6 nebo sl. 10) a zapisuje se ve sl. 3, sl. 7 nebo sl. 11."));
    text(1, L, 0,
         QStringLiteral("2. Pořadové číslo posledního kandidáta v rámci této volební strany, který ještě získal "
                        "alespoň jeden platný hlas, se uvádí"));
    text(1, odsazeni, 0, QStringLiteral("ve sl. 4, sl. 8 nebo sl. 12."));
    t.Radek = t.RadekPaty;
}
