/*
 * Composes and prints a one-page printer test: corner marks for the printable area, the system
 * facts in a framed table, right-margin arrows in both faces, a dot row for proportionality, and a
 * contact form. UdajeZkusebniStrany::zeSystemu fills in the system's name, the available fonts and
 * the screen resolution. SestavZkusebniStranu lays all of it into the current canvas of a Tisk.
 * TiskZkusebniStrany sets up the Tisk and sends one composition to the printer or the preview, and
 * when previewing it shows the finished document.
 */
#include "print/TiskZkusebniStrany.h"

#include "print/Pisma.h"
#include "print/Tisk.h"
#include "print/TiskoveFunkce.h"
#include "print/VystupTisku.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSysInfo>

namespace {

const QString Arial = QStringLiteral("Arial");
const QString CourierNew = QStringLiteral("Courier New");
const QString Sipka = QStringLiteral("-->");

} // namespace

// Checks four faces in a fixed order and appends each one present with ", ", except the last face,
// which gets no separator. With only Arial and Courier New the result is "Arial, Courier New, ";
// with none it is empty.
QString SeznamPisemTisku(const std::function<bool(const QString &)> &jePismo)
{
    QString s;
    if (jePismo(Arial))
        s += QStringLiteral("Arial, ");
    if (jePismo(QStringLiteral("Arial CE")))
        s += QStringLiteral("Arial CE, ");
    if (jePismo(CourierNew))
        s += QStringLiteral("Courier New, ");
    if (jePismo(QStringLiteral("Courier New CE")))
        s += QStringLiteral("Courier New CE");
    return s;
}

QString NazevSystemu()
{
    // Falls back to the kernel type and version when the product name is empty.
    const QString n = QSysInfo::prettyProductName();
    if (!n.isEmpty())
        return n;
    return QSysInfo::kernelType() + QLatin1Char(' ') + QSysInfo::kernelVersion();
}

void UdajeZkusebniStrany::zeSystemu()
{
    Produkt = NazevSystemu();
    SeznamPisem = SeznamPisemTisku(&pisma::JeDostupne);
    // Without a primary screen, ObrazovkaDpi keeps the value it had.
    if (const QScreen *s = QGuiApplication::primaryScreen())
        ObrazovkaDpi = qRound(s->logicalDotsPerInchY());
}

void SestavZkusebniStranu(Tisk &t, const UdajeZkusebniStrany &u)
{
    Platno &c = t.platno();
    const int L = t.LevyOkraj;
    const int P = t.PravyOkraj;
    // The names column is two fifths of the width, divided by five before doubling. The values
    // start 10 units past L + V, where the frame's divider stands.
    const int V = (P - L) / 5 * 2;
    const int x1 = L + 10;
    const int x2 = L + 10 + V;

    t.NastavVelikost(t.PismoNormal);
    t.NastavPismo(Arial);
    t.PoziceY = t.HorniOkraj + 100;
    c.pen = PeroTisku{2, StylCary::Plna};

    // Corner marks of the area the printouts use.
    const auto kriz = [&c](int x, int y) {
        c.line(x - 30, y, x + 30, y);
        c.line(x, y - 30, x, y + 30);
    };
    // The two lower marks stand one line below DolniHranice.
    kriz(L, t.PoziceY);
    kriz(P, t.PoziceY);
    kriz(L, t.DolniHranice + t.Radek);
    kriz(P, t.DolniHranice + t.Radek);

    t.NastavVelikost(t.PismoVelke);
    t.TiskniNaStred(4, L, P, QStringLiteral("T I S K   z k u š e b n í    s t r a n y"), QLatin1Char('B'));
    t.TiskniNaStred(1, L, P,
                    Opakuj(QStringLiteral("-"), 30) + QStringLiteral(" verze ") + t.VerzeTisku + QLatin1Char(' ') +
                        Opakuj(QStringLiteral("-"), 30));
    t.TiskniNaStred(
        2, L, P, QStringLiteral("Volby do zastupitelstva obce konané ve dnech (dne): ") + OrizniVpravo(u.DatumVoleb));

    // The table of system facts.
    t.NastavVelikost(t.PismoNormal);
    t.NastavPismo(CourierNew);
    t.TiskniText(6, x1, -30, QStringLiteral("P r o m ě n n á "), QLatin1Char('B'));
    t.TiskniText(0, x2, -30, QStringLiteral("H o d n o t a"), QLatin1Char('B'));

    t.TiskniText(1, x1, 0, QStringLiteral("Systém"));
    t.TiskniText(0, x2, 0, u.Produkt);

    t.TiskniText(1, x1, 0, QStringLiteral("Defaultní tiskárna"));
    // A long name breaks as often as it needs, every line inside the value column.
    QString tiskarna = OrizniVpravo(u.Tiskarna);
    int radkuTiskarny = 1;
    // Each pass prints the part before the break, moves to a fresh line and counts it. The trimmed
    // rest is printed once it fits.
    for (int zlom = t.ZlomDoSirky(tiskarna, x2, P - 10); zlom > 0; zlom = t.ZlomDoSirky(tiskarna, x2, P - 10)) {
        t.TiskniText(0, x2, 0, OrizniVpravo(tiskarna.left(zlom)));
        tiskarna = tiskarna.mid(zlom).trimmed();
        t.TiskniText(1, x2, 0, QString());
        ++radkuTiskarny;
    }
    t.TiskniText(0, x2, 0, tiskarna);

    t.TiskniText(1, x1, 0, QStringLiteral("Seznam fontů použitých pro tisk"));
    t.TiskniText(0, x2, 0, u.SeznamPisem);

    t.TiskniText(1, x1, 0, QStringLiteral("Datum tisku"));
    t.TiskniText(0, x2, 0, t.DatumTisku + QStringLiteral(", ") + t.CasTisku);

    t.TiskniText(1, x1, 0, QStringLiteral("Test tisku k pravému okraji"));
    t.TiskniText(0, x2, 0, QStringLiteral("font Courier New"));
    // The first two arrows are right-aligned at P by their measured width in the current face. The
    // third is placed only by spaces in the monospaced face, so the three line up only when
    // measurement and print agree.
    t.TiskniText(0, P - t.SirkaTextu(Sipka), 0, Sipka);
    t.NastavPismo(Arial);
    t.TiskniText(1, x2, 0, QStringLiteral("font Arial"));
    t.TiskniText(0, P - t.SirkaTextu(Sipka), 0, Sipka);
    t.NastavPismo(CourierNew);
    t.TiskniText(1, x2, 0, QStringLiteral("font Courier New mezerami") + Opakuj(QStringLiteral(" "), 20) + Sipka);

    t.TiskniText(1, x1, 0, QStringLiteral("Proporcionalita"));
    const QString tecky = Opakuj(QStringLiteral("."), 48);
    t.NastavPismo(Arial);
    // Two rows of 48 dots share one line, the Arial row raised and the Courier row lowered by 12;
    // their different lengths show the proportional face.
    t.TiskniText(0, x2, 12, tecky);
    // The mark stands on the line of the dots it ends; lower, it crossed the frame.
    t.TiskniText(0, x2 + t.SirkaTextu(tecky), 12, QStringLiteral("+"));
    t.NastavPismo(CourierNew);
    t.TiskniText(0, x2, -12, tecky);

    // Frame of the table; every further line of the printer name makes it one row
    // higher.
    const int n = 6 + radkuTiskarny;
    // The top is fixed at 700, and a rule falls at every line from 2 to n + 2 below it.
    const int horni = 700;
    const int dolni = horni + 50 * n + 150;
    c.pen = PeroTisku{3, StylCary::Plna};
    c.rectangle(L, horni, P, dolni);
    for (int i = 2; i <= n + 2; ++i) {
        // With a three-line printer name, rules 4 and 5 are skipped; with a one-line name, none
        // is.
        if (i >= 4 && i < 3 + radkuTiskarny)
            continue; // between the lines of the printer name
        const int y = horni + i * t.Radek;
        c.line(L, y, P, y);
    }
    c.line(L + V, horni, L + V, dolni);

    t.NastavVelikost(t.PismoVelke);
    t.NastavPismo(Arial);
    t.TiskniNaStred(3, L, P, QStringLiteral("Stránku vytiskněte."), QLatin1Char('B'));
    t.TiskniNaStred(
        1, L, P,
        QStringLiteral("%1 %2 %3  %4").arg(u.NahledDpi).arg(u.NahledSirka).arg(u.NahledVyska).arg(u.ObrazovkaDpi));
    t.TiskniNaStred(2, L, P, QStringLiteral("Test proběhl v pořádku, pokud jsou všechny tři šipky u pravého okraje,"),
                    QLatin1Char('B'));
    t.TiskniNaStred(1, L, P, QStringLiteral("v seznamu fontů jsou zastoupeny fonty Arial (CE) a Courier New (CE)"),
                    QLatin1Char('B'));
    t.TiskniNaStred(1, L, P, QStringLiteral(" a texty jsou vytištěny se správnou diakritikou."), QLatin1Char('B'));
    t.TiskniNaStred(4, L, P, QStringLiteral("Není-li test v pořádku, prosíme, dopište kontakt na Vás:"));

    // The contact form.
    t.NastavVelikost(t.PismoNormal);
    const int xTecek = L + 500;
    const auto polozka = [&](int radky, const QString &popis, int konec) {
        t.TiskniText(radky, L, 0, popis);
        t.TiskniText(0, xTecek, 0, t.Tecky(xTecek, konec));
    };
    polozka(4, QStringLiteral("Organizace"), P);
    polozka(2, QStringLiteral("Kontaktní osoba"), P);
    polozka(2, QStringLiteral("E - mail"), P);
    // The telephone blank ends halfway between the start of the dots and the margin.
    polozka(2, QStringLiteral("Telefon"), xTecek + (P - xTecek) / 2);
    t.TiskniText(4, L, 0, QStringLiteral("a naskenované pošlete na e-mail ") + u.EmailPodpory + QLatin1Char('.'));
    t.TiskniText(2, L, 0, QStringLiteral("Vámi zaslaný podklad využijeme k opravě nebo vylepšení tohoto software."));

    // Where the documents put their footers.
    t.NastavVelikost(t.PismoNormal);
    t.TiskniRadek(0, L + 40, t.DolniHranice, QStringLiteral("Zde je umístěna patička"));
    // PrefixTisku ends 10 units before the margin, on the footer line.
    t.TiskniRadek(0, P - 10 - t.SirkaTextu(t.PrefixTisku), t.DolniHranice, t.PrefixTisku);
}

Status TiskZkusebniStrany(Tisk &t, const UdajeZkusebniStrany &u, bool nahled, int kopie, VystupTisku &vystup)
{
    // The font suffix is in place before InicializaceTisku, and at least one copy is printed.
    t.PismoSuffix = u.PismoSuffix;
    t.InicializaceTisku();
    t.ZalomenoNa = 1;
    t.PocetVytisku = qMax(1, kopie);
    t.dokument().nazevUlohy = QStringLiteral("VYPIS");

    // Without the preview, the composition goes straight to the printer; the output is attached
    // before ZacatekTisku.
    t.PrimyTisk = !nahled;
    t.vystup = &vystup;
    t.ZacatekTisku();
    t.VratCanvas();
    // The copy count is set on the document after VratCanvas.
    t.dokument().pocetKopii = t.PocetVytisku;
    t.HlidatKonec = true;
    SestavZkusebniStranu(t, u);
    Status s = t.KonecTisku();
    // PrimyTisk is cleared whatever KonecTisku returned. A failure or a direct print returns that
    // status; otherwise the composed document goes to the preview.
    t.PrimyTisk = false;
    if (!s.ok() || !nahled)
        return s;
    return vystup.nahled(t.dokument());
}
