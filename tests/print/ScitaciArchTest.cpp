// The counting sheets in their three layouts, through the recorded drawing operations.
#include "support/ZapisFixture.h"

#include "print/Pisma.h"
#include "print/Prehravani.h"
#include "print/Tisk.h"
#include "print/TiskoveFunkce.h"
#include "print/VystupTisku.h"

#include "support/TiskTestSupport.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

using namespace zapistest;
using printtest::najdiText;
using printtest::naRadku;
using printtest::zacina;

// One sheet layout and what it should produce: the paper selector and size name handed to the
// composer, the expected paper and orientation, the right margin, the footer's baseline and the
// number of tally columns.
struct Rozlozeni
{
    const char *nazev;
    // In the table below, 0 pairs with landscape and 1 with portrait; the size name then decides
    // between A4 and A3.
    int papir;
    const char *velikost;
    Papir ocekavanyPapir;
    Orientace orientace;
    int pravyOkraj;
    // The baseline of the footer line; LongPartyContinuesUnderRepeatedHeadings also uses it as the
    // limit that rows must stay above.
    int dolniHranice;
    int sloupcu;
};
// A3 portrait gets the same right margin (2800) and column count (15) as A4 landscape, but a lower
// bottom limit (4050 against 1890).
const Rozlozeni Rozlozeni3[] = {
    {"a4-na-sirku", 0, "A4", Papir::A4, Orientace::NaSirku, 2800, 1890, 15},
    {"a4-na-vysku", 1, "A4", Papir::A4, Orientace::NaVysku, 1900, 2880, 8},
    {"a3-na-vysku", 1, "A3", Papir::A3, Orientace::NaVysku, 2800, 4050, 15},
};

const QString Nadpis = QStringLiteral("Pomocný sčítací arch pro sčítání hlasů kandidátů");
// Drawn once per tally column in every candidate row, so counting it on a row gives the number of
// columns.
const QString Zastupce = QStringLiteral(". . . .  . . . .");
// The dotted leader of 65 dots drawn on each candidate row, checked for boldness together with the
// placeholders.
const QString Vodici = QString(65, QLatin1Char('.'));

// Composes the whole sheet in its constructor, so each test only reads the recorded pages; demo
// and diacritics are on unless a test turns them off.
struct Archy
{
    Tisk t;
    Archy(const UdajeArchu &u, const Rozlozeni &r, bool demo = true, bool sDiakritikou = true)
    {
        // The clock is set before SestavArch runs, so the composition reads it instead of the
        // current time.
        t.hodiny = &CasTisku;
        SestavArch(t, u,
                   ParametryArchu{.demo = demo,
                                  .sDiakritikou = sDiakritikou,
                                  .papir = r.papir,
                                  .velikost = QString::fromLatin1(r.velikost)});
    }
    const DokumentTisku &d() const { return t.dokument(); }
};

// Measures a recorded text in drawing units, rounded like the composer's positions, so tests can
// recompute centring and right alignment from it.
int sirka(const OperaceKresleni &op)
{
    return qRound(pisma::Sirka(op.text, op.pismo));
}

} // namespace

TEST(ScitaciArch, LayoutsAndTallyColumns)
{
    // Two parties, of 5 and 3 candidates, so every layout must give exactly two pages.
    const UdajeArchu u = Arch({5, 3});
    for (const Rozlozeni &r : Rozlozeni3) {
        SCOPED_TRACE(r.nazev);
        EXPECT_EQ(PocetSloupcuArchu(r.papir, QString::fromLatin1(r.velikost)), r.sloupcu);
        Archy a(u, r);
        ASSERT_EQ(a.d().pocetStran(), 2); // one party per page
        for (int i = 0; i < 2; ++i) {
            const StranaTisku &s = a.d().strana(i);
            EXPECT_EQ(s.papir, r.ocekavanyPapir);
            EXPECT_EQ(s.orientace, r.orientace);
            const OperaceKresleni *nadpis = najdiText(s, Nadpis);
            ASSERT_NE(nadpis, nullptr);
            EXPECT_TRUE(nadpis->pismo.tucne);
            EXPECT_EQ(nadpis->y1, 100);
            // Centred between the left margin 200 and the right margin, each half truncated: on
            // landscape A4 the middle is 200 + 2600 / 2 = 1500, less half the title's width.
            EXPECT_EQ(nadpis->x1, 200 + (r.pravyOkraj - 200) / 2 - sirka(*nadpis) / 2);
            const OperaceKresleni *arch = najdiText(s, QStringLiteral("arch č. ..... "));
            ASSERT_NE(arch, nullptr);
            // The sheet-number field starts a fixed 150 units left of the right margin in every
            // layout.
            EXPECT_EQ(arch->x1, r.pravyOkraj - 150);

            // Column headings 10, 20, ... over the tally cells.
            const OperaceKresleni *celkem = najdiText(s, QStringLiteral("Celkem Pořadové číslo, jméno a příjmení"));
            ASSERT_NE(celkem, nullptr);
            QStringList hlavicky;
            // Headings are the texts on the caption's baseline to its right; with 15 columns they
            // run 10, 20, up to 150.
            for (const OperaceKresleni &op : naRadku(s, celkem->y1))
                if (op.x1 > celkem->x1)
                    hlavicky << op.text;
            QStringList ocekavane;
            for (int k = 1; k <= r.sloupcu; ++k)
                ocekavane << QString::number(10 * k);
            EXPECT_EQ(hlavicky, ocekavane);

            // Each candidate row has as many placeholders.
            const OperaceKresleni *prvni = zacina(s, QStringLiteral(" 1. Jana Nováková"));
            ASSERT_NE(prvni, nullptr);
            int zastupcu = 0;
            for (const OperaceKresleni &op : naRadku(s, prvni->y1 + 10))
                zastupcu += op.text == Zastupce;
            EXPECT_EQ(zastupcu, r.sloupcu);

            // The footer at the sheet's bottom, right-aligned at its right edge.
            const OperaceKresleni *list = najdiText(s, QStringLiteral("123456-2 List: %1 - ZQ").arg(i + 1, 2));
            ASSERT_NE(list, nullptr);
            EXPECT_EQ(list->y1, r.dolniHranice);
            EXPECT_NEAR(list->x1 + sirka(*list), r.pravyOkraj, 1);
        }
    }
}

TEST(ScitaciArch, RowsAndMarks)
{
    // One party of 12 candidates, with candidate 7 marked by Platnost "N".
    UdajeArchu u = Arch({12});
    u.Kandidati.at(1, 7).Platnost = QStringLiteral("N");
    // Portrait A4 has 8 columns, so each row should hold one leader and 8 placeholders.
    Archy a(u, Rozlozeni3[1]);
    const StranaTisku &s = a.d().strana(0);
    for (int k = 1; k <= 12; ++k) {
        SCOPED_TRACE(k);
        // The row number is padded to width 2 and the suffix joins the party and row numbers, e.g.
        // row 7 ends in "1-7".
        const OperaceKresleni *jmeno = najdiText(s, QStringLiteral("%1. Jana Nováková 1-%2").arg(k, 2).arg(k));
        ASSERT_NE(jmeno, nullptr);
        // Names start 105 units right of the margin 200, leaving the strip at x 200 for the "N"
        // mark and the total box.
        EXPECT_EQ(jmeno->x1, 200 + 105);
        EXPECT_FALSE(jmeno->pismo.tucne);
        // Rows 5, 10, 15, ... are bold: their leader and tally placeholders.
        const bool tucne = k % 5 == 0;
        int radek = 0;
        for (const OperaceKresleni &op : naRadku(s, jmeno->y1 + 10)) {
            if (op.text == Vodici || op.text == Zastupce) {
                EXPECT_EQ(op.pismo.tucne, tucne) << op.text.toStdString();
                ++radek;
            }
        }
        EXPECT_EQ(radek, 1 + 8);
        const OperaceKresleni *n = najdiText(s, QStringLiteral("      N"));
        ASSERT_NE(n, nullptr);
        // Only row 7 carries the mark, so the mark shares a baseline with that row alone.
        EXPECT_EQ(n->y1 == jmeno->y1, k == 7);
    }
    // Found already inside the loop, where an ASSERT stops the test if it is missing.
    const OperaceKresleni *n = najdiText(s, QStringLiteral("      N"));
    EXPECT_TRUE(n->pismo.tucne);
    EXPECT_EQ(n->x1, 200);
}

TEST(ScitaciArch, LongPartyContinuesUnderRepeatedHeadings)
{
    // 70 candidates do not fit an A4 page in either orientation.
    const UdajeArchu u = Arch({70, 2});
    // Only the two A4 layouts; A3 portrait is tall enough for other counts and is not checked
    // here.
    for (const Rozlozeni &r : {Rozlozeni3[0], Rozlozeni3[1]}) {
        SCOPED_TRACE(r.nazev);
        Archy a(u, r);
        const DokumentTisku &d = a.d();
        ASSERT_GE(d.pocetStran(), 3);
        // Page of the last row found; rows must appear in non-decreasing page order, and after the
        // loop it is the last page of party 1.
        int posledniStrana = -1;
        for (int k = 1; k <= 70; ++k) {
            int nalezeno = 0;
            for (int i = 0; i < d.pocetStran(); ++i)
                if (const OperaceKresleni *op =
                        najdiText(d.strana(i), QStringLiteral("%1. Jana Nováková 1-%2").arg(k, 2).arg(k))) {
                    ++nalezeno;
                    EXPECT_GE(i, posledniStrana);
                    posledniStrana = i;
                    // The row and its leader stay above the footer.
                    EXPECT_LT(op->y1 + 10 + 35, r.dolniHranice - 45) << k;
                }
            // Each row appears exactly once across all pages, so a continuation page neither
            // repeats nor drops a candidate.
            EXPECT_EQ(nalezeno, 1) << k;
        }
        // Every page of party 1 has the page heading and the party heading; the box
        // for the party's total only on its first page.
        for (int i = 0; i < posledniStrana + 1; ++i) {
            const StranaTisku &s = d.strana(i);
            EXPECT_NE(najdiText(s, Nadpis), nullptr) << i;
            EXPECT_NE(najdiText(s, QStringLiteral("Strana č.   1")), nullptr) << i;
            EXPECT_NE(najdiText(s, QStringLiteral("Volební strana: Strana 1")), nullptr) << i;
            EXPECT_NE(najdiText(s, QStringLiteral("Celkem Pořadové číslo, jméno a příjmení")), nullptr) << i;
            const OperaceKresleni *strana = najdiText(s, QStringLiteral("Strana č.   1"));
            int ramecku = 0;
            for (const OperaceKresleni &op : s.operace)
                ramecku += op.druh == OperaceKresleni::Druh::Obdelnik && op.x1 == 200 && op.x2 == 200 + 105 - 10 &&
                           op.y1 < strana->y1 + 100;
            EXPECT_EQ(ramecku, i == 0 ? 1 : 0) << i;
        }
        // The next party on a page of its own.
        EXPECT_EQ(najdiText(d.strana(posledniStrana), QStringLiteral("Strana č.   2")), nullptr);
        // Party 2 starts on the page right after party 1's last one, not below its last row.
        EXPECT_NE(najdiText(d.strana(posledniStrana + 1), QStringLiteral("Strana č.   2")), nullptr);
    }
}

TEST(ScitaciArch, PartyHeading)
{
    UdajeArchu u = Arch({3});
    // The ballot number is right-aligned in a field of three, so "12" gives "Strana č.  12" as "1"
    // gives "Strana č.   1".
    u.Strany[0].PorStrHL = QStringLiteral("12");
    u.Strany[0].Zkratka = QStringLiteral("Sdružení nezávislých kandidátů Horní Lhota");
    u.AktualniOkrsek.CObvodu = QStringLiteral(" 2");
    Archy a(u, Rozlozeni3[0]);
    const StranaTisku &s = a.d().strana(0);
    const OperaceKresleni *cislo = najdiText(s, QStringLiteral("Strana č.  12"));
    ASSERT_NE(cislo, nullptr);
    // The number starts at the name column, 200 + 105, on baseline 145 shared with the council
    // line.
    EXPECT_EQ(cislo->x1, 305);
    EXPECT_EQ(cislo->y1, 145);
    const OperaceKresleni *zast =
        najdiText(s, QStringLiteral("Zastupitelstvo: Zastupitelstvo obce Horní Lhota, obvod: 2"));
    ASSERT_NE(zast, nullptr);
    EXPECT_TRUE(zast->pismo.tucne);
    EXPECT_EQ(zast->pismo.velikost, 26);
    EXPECT_EQ(zast->y1, 145);
    const OperaceKresleni *obec = najdiText(s, QStringLiteral("Obec: Horní Lhota"));
    ASSERT_NE(obec, nullptr);
    // Right-aligned against landscape A4's margin 2800.
    EXPECT_NEAR(obec->x1 + sirka(*obec), 2800, 1);
    // Cut to 46 characters with its caption.
    const OperaceKresleni *strana = zacina(s, QStringLiteral("Volební strana: "));
    ASSERT_NE(strana, nullptr);
    // The caption has 16 characters and the name's first 30 fill it to 46; the rest of the name is
    // dropped.
    EXPECT_EQ(strana->text, QStringLiteral("Volební strana: Sdružení nezávislých kandidátů"));
    // 145 + 45 - 12 = 178: one line step below the heading, raised by 12.
    EXPECT_EQ(strana->y1, 145 + 45 - 12);
    const OperaceKresleni *okrsek = najdiText(s, QStringLiteral("Okrsek:     2"));
    ASSERT_NE(okrsek, nullptr);
    EXPECT_NEAR(okrsek->x1 + sirka(*okrsek), 2800, 1);
}

TEST(ScitaciArch, RegisterOrderWithTheCandidatesOfEachBallotNumber)
{
    UdajeArchu u = Arch({2, 3});
    // After the swap party 2 comes first in the list, and the pages follow the list while each
    // party still gets its own candidates.
    std::swap(u.Strany[0], u.Strany[1]);
    Archy a(u, Rozlozeni3[1]);
    ASSERT_EQ(a.d().pocetStran(), 2);
    const StranaTisku &prvni = a.d().strana(0);
    EXPECT_NE(najdiText(prvni, QStringLiteral("Strana č.   2")), nullptr);
    EXPECT_NE(najdiText(prvni, QStringLiteral(" 3. Jana Nováková 2-3")), nullptr);
    // None of party 1's rows appear on party 2's page.
    EXPECT_EQ(zacina(prvni, QStringLiteral(" 1. Jana Nováková 1-")), nullptr);
    EXPECT_NE(najdiText(a.d().strana(1), QStringLiteral(" 2. Jana Nováková 1-2")), nullptr);
}

TEST(ScitaciArch, FooterWithSample)
{
    for (const Rozlozeni &r : Rozlozeni3) {
        for (bool demo : {true, false}) {
            SCOPED_TRACE(std::string(r.nazev) + (demo ? " demo" : ""));
            Archy a(Arch({3}), r, demo);
            const StranaTisku &s = a.d().strana(0);
            const int D = r.dolniHranice;
            const OperaceKresleni *vzor = najdiText(s, QStringLiteral("VZOR"));
            ASSERT_NE(vzor, nullptr);
            EXPECT_TRUE(vzor->pismo.tucne);
            // VZOR sits 17 units above the footer baseline and starts in the right half of the
            // sheet.
            EXPECT_EQ(vzor->y1, D - 17);
            const int m = vzor->x1;
            EXPECT_GE(m, 200 + (r.pravyOkraj - 200) / 2);
            // Four strokes crossed by a fifth, pen width 3.
            int car = 0;
            for (const OperaceKresleni &op : s.operace) {
                if (op.druh != OperaceKresleni::Druh::Cara || op.pero.sirka != 3)
                    continue;
                ++car;
                // Four slanted strokes run from D - 15 down to D + 15, each leaning 5 units left,
                // starting at m + 115, m + 125, m + 135 and m + 145; the crossing bar runs from m
                // + 100 to m + 150 at D.
                const bool sikma = op.y1 == D - 15 && op.y2 == D + 15 && op.x1 - op.x2 == 5 &&
                                   (op.x1 - m - 105) % 10 == 0 && op.x1 > m + 105 && op.x1 <= m + 145;
                const bool pricna = op.y1 == D && op.y2 == D && op.x1 == m + 100 && op.x2 == m + 150;
                EXPECT_TRUE(sikma || pricna) << op.x1 << "," << op.y1 << " " << op.x2 << "," << op.y2;
            }
            EXPECT_EQ(car, 5);

            const OperaceKresleni *d =
                najdiText(s, QStringLiteral("DEMO VERZE - nepoužívejte pro zpracování oficiálních výsledků hlasování"));
            const OperaceKresleni *info = najdiText(s, QStringLiteral("Další informace o okrskovém programu najdete na "
                                                                      "https://www.volby.example/okrsky"));
            // Both demo notices are present with demo on and absent with it off, in every layout.
            EXPECT_EQ(d != nullptr, demo);
            EXPECT_EQ(info != nullptr, demo);
            if (demo) {
                EXPECT_TRUE(d->pismo.tucne);
                EXPECT_EQ(d->y1, D - 45);
                EXPECT_EQ(info->y1, D);
                // The sample keeps clear of the address line.
                EXPECT_LT(info->x1 + sirka(*info), m);
            }
        }
    }
}

TEST(ScitaciArch, WithoutDiacritics)
{
    // No clock is set and the remaining parameters keep their defaults; only texts without time
    // are checked.
    Tisk t;
    SestavArch(t, Arch({2}), ParametryArchu{.sDiakritikou = false});
    const StranaTisku &s = t.dokument().strana(0);
    // Diacritics are stripped letter by letter, so the accented title is absent.
    EXPECT_NE(najdiText(s, QStringLiteral("Pomocny scitaci arch pro scitani hlasu kandidatu")), nullptr);
    EXPECT_NE(najdiText(s, QStringLiteral(" 1. Jana Novakova 1-1")), nullptr);
    EXPECT_EQ(najdiText(s, Nadpis), nullptr);
}

TEST(ScitaciArch, InformationTexts)
{
    EXPECT_EQ(TitulekArchu(), QStringLiteral("Sčítací arch"));
    EXPECT_EQ(InfoTitulekArchu(6), QStringLiteral("Tisk pomocného sčítacího archu obsahuje 6 volebních stran."));
    // The info text separates its lines with carriage returns.
    const QStringList radky = InfoTextArchu().split(QLatin1Char('\r'));
    EXPECT_EQ(radky, (QStringList{QStringLiteral("Pokud chcete tisknout jen vybrané stránky,"),
                                  QStringLiteral("jejich výběr provedete zadáním jejich rozsahu"),
                                  QStringLiteral("(číslo stránky většinou neodpovídá číslu volební strany)"),
                                  QStringLiteral("v Nastavení tiskárny (ikonka s tiskárnou)"),
                                  QStringLiteral("v preview tisku a potvrdíte tlačítkem OK."),
                                  QStringLiteral("Vlastní tisk provedete stisknutím tlačítka Tisk.")}));
}

TEST(ScitaciArch, GoesToThePreview)
{
    // Counts what TiskArchu hands to the output and the page count it previews.
    struct Zaznam : VystupTisku
    {
        int tisku = 0;
        int nahledu = 0;
        int stran = 0;
        Status tiskni(const DokumentTisku &) override
        {
            ++tisku;
            return Status();
        }
        Status nahled(DokumentTisku &d) override
        {
            ++nahledu;
            stran = d.pocetStran();
            return Status();
        }
    } z;
    Tisk t;
    // Three parties of 3 give three pages; with these parameters the document goes to the preview
    // once and is never printed.
    ASSERT_TRUE(TiskArchu(t, Arch({3, 3, 3}), ParametryArchu{.papir = 0}, z).ok());
    EXPECT_EQ(z.tisku, 0);
    EXPECT_EQ(z.nahledu, 1);
    EXPECT_EQ(z.stran, 3);
}

TEST(ScitaciArch, RendersForInspection)
{
    // Writes one PDF per layout into a temporary folder for viewing; the test asserts only that
    // writing succeeded.
    const testsupport::TempDir docasna;
    const QString dir = printtest::slozkaRenderu(docasna);
    // Parties of 37, 8, 1 and 70 candidates, with one marked row, cover short parties and parties
    // continuing over pages.
    UdajeArchu u = Arch({37, 8, 1, 70});
    u.Kandidati.at(2, 4).Platnost = QStringLiteral("N");
    for (const Rozlozeni &r : Rozlozeni3) {
        Tisk t;
        t.hodiny = &CasTisku;
        SestavArch(t, u, ParametryArchu{.papir = r.papir, .velikost = QString::fromLatin1(r.velikost)});
        ASSERT_TRUE(ZapisPdf(t.dokument(), dir + QStringLiteral("arch-%1.pdf").arg(r.nazev)).ok());
    }
}
