// The ballot copy after the record: party blocks, candidates, sheet breaks and the
// closing block, through the recorded drawing operations.
#include "support/ZapisFixture.h"

#include "print/Pisma.h"
#include "print/Tisk.h"
#include "print/TiskoveFunkce.h"

#include "support/TiskTestSupport.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

using namespace zapistest;
using printtest::najdiText;
using printtest::naRadku;
using printtest::zacina;

// The heading is expected on every sheet of the copy, so its first occurrence marks where the copy
// starts.
const QString Hlavicka = QStringLiteral("HLASOVACÍ LÍSTEK");
// Matched with zacina, so only the start of that text has to agree.
const QString Zaver = QStringLiteral("Hodina, den, měsíc a rok vyhotovení opisu hlasovacího lístku:  ");
const QString Clenove3 = QStringLiteral("Jména, příjmení a podpisy ostatních členů komise:");

// Builds the whole record once through SestavZapisKTisku in its constructor; d() and prvni() only
// read the recorded document of its Tisk.
struct Listek
{
    Tisk t;
    explicit Listek(const UdajeZapisu &u) { SestavZapisKTisku(t, u); }
    const DokumentTisku &d() const { return t.dokument(); }
    // Sheets of the ballot copy: from the third on, or the fourth when section III
    // took a further sheet.
    int prvni() const
    {
        // Returns the index of the first sheet carrying the heading, or -1 when no sheet does.
        for (int i = 0; i < d().pocetStran(); ++i)
            if (najdiText(d().strana(i), Hlavicka))
                return i;
        return -1;
    }
};

// Frames are found by their top edge: every rectangle whose y1 equals the given value, in recorded
// order.
QList<OperaceKresleni> obdelniky(const StranaTisku &s, int y1)
{
    QList<OperaceKresleni> v;
    for (const OperaceKresleni &op : s.operace)
        if (op.druh == OperaceKresleni::Druh::Obdelnik && op.y1 == y1)
            v.append(op);
    return v;
}

// Width of the operation's text in its own font, rounded; x1 plus this is the right edge that
// right-aligned texts are checked by.
int sirka(const OperaceKresleni &op)
{
    return qRound(pisma::Sirka(op.text, op.pismo));
}

// Right edge of the vote box: six bold digits in size 20 with 10 units of room on
// either side, after the margin.
int BoxVpravo()
{
    PismoTisku tucne{QStringLiteral("Arial"), 20};
    tucne.tucne = true;
    // 200 is the left margin and 20 the room on both sides together; right-aligned vote numbers
    // end 10 before this edge.
    return 200 + qRound(pisma::Sirka(QStringLiteral("000000"), tucne)) + 20;
}

} // namespace

TEST(HlasovaciListek, HeadingOnEverySheet)
{
    // Both values run in turn; only "A" brings the district line, which pushes the dates line from
    // 250 down to 300.
    for (const char *obvody : {"N", "A"}) {
        SCOPED_TRACE(obvody);
        UdajeZapisu u = NejvetsiZapis();
        u.AktualniOkrsek.Obvody = QString::fromLatin1(obvody);
        // The padded " 3" is expected to appear as "Volební obvod: 3".
        u.AktualniOkrsek.CObvodu = QStringLiteral(" 3");
        Listek l(u);
        const int prvni = l.prvni();
        ASSERT_EQ(prvni, 3); // after the further sheet of section III
        for (int i = prvni; i < l.d().pocetStran(); ++i) {
            const StranaTisku &s = l.d().strana(i);
            const OperaceKresleni *h = najdiText(s, Hlavicka);
            ASSERT_NE(h, nullptr) << i;
            EXPECT_TRUE(h->pismo.tucne);
            EXPECT_EQ(h->pismo.velikost, 34);
            EXPECT_EQ(h->y1, 100);
            const OperaceKresleni *obec = najdiText(s, QStringLiteral("Obec: Horní Lhota, okres: Benešov"));
            ASSERT_NE(obec, nullptr);
            EXPECT_EQ(obec->y1, 200);
            const OperaceKresleni *okrsek = najdiText(s, QStringLiteral("Výsledky za okrsek č.:      2"));
            ASSERT_NE(okrsek, nullptr);
            EXPECT_EQ(okrsek->y1, 200);
            // The precinct number is right-aligned to 1880, 20 units left of the 1900 edge that
            // the district line and member count use.
            EXPECT_NEAR(okrsek->x1 + sirka(*okrsek), 1880, 1);
            const OperaceKresleni *obvod = najdiText(s, QStringLiteral("Volební obvod: 3"));
            const OperaceKresleni *dny =
                najdiText(s, QStringLiteral("Pro volby do zastupitelstva obce ve dnech (dne) 23.09.2022 - 24.09.2022"));
            ASSERT_NE(dny, nullptr);
            if (QLatin1String(obvody) == QLatin1String("A")) {
                ASSERT_NE(obvod, nullptr);
                EXPECT_EQ(obvod->y1, 250);
                EXPECT_NEAR(obvod->x1 + sirka(*obvod), 1900, 1);
                EXPECT_EQ(dny->y1, 300);
            } else {
                EXPECT_EQ(obvod, nullptr);
                EXPECT_EQ(dny->y1, 250); // one line up
            }
            const QList<OperaceKresleni> r = naRadku(s, dny->y1);
            // The dates line holds three texts; the last, the bold member count, is right-aligned
            // to 1900.
            ASSERT_EQ(r.size(), 3);
            EXPECT_EQ(r[2].text, QStringLiteral("15 členů"));
            EXPECT_TRUE(r[2].pismo.tucne);
            EXPECT_NEAR(r[2].x1 + sirka(r[2]), 1900, 1);
            EXPECT_EQ(r[1].text, QStringLiteral("Do zastupitelstva obce se volí     "));
        }
    }
}

TEST(HlasovaciListek, PartyBlocks)
{
    // Three parties with 3, 1 and 4 candidates; candidate 2 of party 3 is withdrawn with no votes,
    // and party 3's long name needs two lines.
    UdajeZapisu u = Zapis({3, 1, 4});
    u.Kandidati.at(3, 2).Platnost = QStringLiteral("N");
    u.Data.HL[3].HlasyKand[2] = 0;
    u.Strany[2].NazevCelk =
        QStringLiteral("Sdružení nezávislých kandidátů pro obnovu a rozvoj obce Horní Lhota a jejích "
                       "místních částí Dolní Lhota a Lhotka");
    Listek l(u);
    const StranaTisku &s = l.d().strana(l.prvni());
    const int box = BoxVpravo();

    struct Strana
    {
        int n;
        bool soucet; // the party total in the vote box
        int radkuNazvu;
    };
    // Party 2 has a single candidate, so its block shows no total and its frame starts at the vote
    // box instead of the margin.
    for (const Strana &p : {Strana{1, true, 1}, Strana{2, false, 1}, Strana{3, true, 2}}) {
        SCOPED_TRACE(p.n);
        // The party number is padded to width 3, and the whole text ends at 1880.
        const OperaceKresleni *cislo = najdiText(s, QStringLiteral("pořadové číslo %1").arg(p.n, 3));
        ASSERT_NE(cislo, nullptr);
        EXPECT_NEAR(cislo->x1 + sirka(*cislo), 1880, 1);
        const int y = cislo->y1;
        const QList<OperaceKresleni> r = naRadku(s, y);
        const OperaceKresleni *nazev = zacina(s, QStringLiteral("Volební strana: "));
        ASSERT_NE(nazev, nullptr);
        const auto nazevNaRadku = std::find_if(r.begin(), r.end(), [](const OperaceKresleni &op) {
            return op.text.startsWith(QStringLiteral("Volební strana: "));
        });
        ASSERT_NE(nazevNaRadku, r.end());
        EXPECT_EQ(nazevNaRadku->x1, 400);
        EXPECT_LE(nazevNaRadku->x1 + sirka(*nazevNaRadku), cislo->x1);
        // HL is indexed by the party number itself, as in the set-up above; the total, when shown,
        // must be the first text on the line.
        const QString soucet = QString::number(u.Data.HL[size_t(p.n)].Hlasy);
        const bool jeSoucet = !r.isEmpty() && r.first().text == soucet;
        EXPECT_EQ(jeSoucet, p.soucet);
        if (jeSoucet) {
            EXPECT_TRUE(r.first().pismo.tucne);
            EXPECT_NEAR(r.first().x1 + sirka(r.first()), box - 10, 1);
        }
        // The frame around the name lines; for a single candidate it leaves the vote
        // box out.
        const QList<OperaceKresleni> ramy = obdelniky(s, y - 10);
        ASSERT_EQ(ramy.size(), 1);
        EXPECT_EQ(ramy.first().x1, p.soucet ? 200 : box);
        EXPECT_EQ(ramy.first().x2, 1900);
        EXPECT_EQ(ramy.first().y2 - ramy.first().y1, p.radkuNazvu * 50 + 10);
        EXPECT_EQ(ramy.first().pero.sirka, 3);
        if (p.radkuNazvu == 2) {
            const QList<OperaceKresleni> dalsi = naRadku(s, y + 50);
            ASSERT_EQ(dalsi.size(), 1);
            EXPECT_EQ(dalsi.first().x1, 400);
            // Joining the two lines with one space gives back the full name, so the wrap falls at
            // a space and loses nothing.
            EXPECT_EQ(nazevNaRadku->text + QLatin1Char(' ') + dalsi.first().text,
                      QStringLiteral("Volební strana: ") + u.Strany[2].NazevCelk);
        }
    }

    // Candidates: votes in the box, "     N " for the withdrawn one, name after the number.
    for (int k = 1; k <= 4; ++k) {
        // Each candidate line must hold three texts: the votes, the number with a period, and the
        // name.
        SCOPED_TRACE(k);
        const OperaceKresleni *jmeno = najdiText(s, QStringLiteral("Jana Nováková 3-%1").arg(k));
        ASSERT_NE(jmeno, nullptr);
        const QList<OperaceKresleni> r = naRadku(s, jmeno->y1);
        ASSERT_EQ(r.size(), 3);
        EXPECT_TRUE(r[0].pismo.tucne);
        if (k == 2) {
            // The withdrawn mark starts at the margin instead of being right-aligned in the box.
            EXPECT_EQ(r[0].text, QStringLiteral("     N "));
            EXPECT_EQ(r[0].x1, 200);
        } else {
            // Votes are expected as 10 + k for candidate k, so 13 for the third.
            EXPECT_EQ(r[0].text, QString::number(10 + k));
            EXPECT_NEAR(r[0].x1 + sirka(r[0]), box - 10, 1);
        }
        EXPECT_EQ(r[1].text, QStringLiteral("%1.").arg(k));
        // Each candidate has its own frame around the vote cell only: from the margin to the box's
        // right edge, starting 3 above the name and 44 high.
        const QList<OperaceKresleni> ramecek = obdelniky(s, jmeno->y1 - 3);
        ASSERT_EQ(ramecek.size(), 1);
        EXPECT_EQ(ramecek.first().x1, 200);
        EXPECT_EQ(ramecek.first().x2, box);
        EXPECT_EQ(ramecek.first().y2, jmeno->y1 - 3 + 44);
    }
    // The single candidate of party 2 shows the votes too.
    const OperaceKresleni *jediny = najdiText(s, QStringLiteral("Jana Nováková 2-1"));
    ASSERT_NE(jediny, nullptr);
    EXPECT_EQ(naRadku(s, jediny->y1).first().text, QStringLiteral("11"));
}

TEST(HlasovaciListek, PartiesByBallotNumber)
{
    // A register that lists the parties in another order: slot n is still ballot
    // number n, with its own name and candidates.
    UdajeZapisu u = Zapis({2, 3});
    // Swapping the first two register entries must not change the print order, which follows the
    // ballot number.
    std::swap(u.Strany[0], u.Strany[1]);
    Listek l(u);
    const StranaTisku &s = l.d().strana(l.prvni());
    const OperaceKresleni *prvni =
        najdiText(s, QStringLiteral("Volební strana: Sdružení nezávislých kandidátů číslo 1"));
    const OperaceKresleni *druha =
        najdiText(s, QStringLiteral("Volební strana: Sdružení nezávislých kandidátů číslo 2"));
    ASSERT_NE(prvni, nullptr);
    ASSERT_NE(druha, nullptr);
    EXPECT_LT(prvni->y1, druha->y1);
    const OperaceKresleni *k12 = najdiText(s, QStringLiteral("Jana Nováková 1-2"));
    const OperaceKresleni *k21 = najdiText(s, QStringLiteral("Jana Nováková 2-1"));
    ASSERT_NE(k12, nullptr);
    ASSERT_NE(k21, nullptr);
    // Candidate 1-2 before party 2's heading and 2-1 after it show that each party keeps its own
    // candidates after the swap.
    EXPECT_LT(k12->y1, druha->y1);
    EXPECT_GT(k21->y1, druha->y1);
    // Party 2 keeps its three candidates although its register entry moved.
    EXPECT_NE(najdiText(s, QStringLiteral("Jana Nováková 2-3")), nullptr);
}

TEST(HlasovaciListek, CandidatesGoOnOnTheNextSheet)
{
    // Party 2's 70 candidates cannot fit on the copy's first sheet, so the list must continue on
    // further sheets.
    UdajeZapisu u = Zapis({10, 70, 2});
    Listek l(u);
    const DokumentTisku &d = l.d();
    const int prvni = l.prvni();
    // Every candidate of the long party once, in order, below the heading of its sheet.
    int strana = prvni;
    // strana and y hold the sheet and line of the previous candidate, so order can be checked
    // within a sheet.
    int y = 0;
    for (int k = 1; k <= 70; ++k) {
        SCOPED_TRACE(k);
        const QString jmeno = QStringLiteral("Jana Nováková 2-%1").arg(k);
        int nalezeno = 0;
        int kde = -1;
        // All sheets of the copy are searched, so a candidate printed twice or not at all fails.
        for (int i = prvni; i < d.pocetStran(); ++i)
            if (const OperaceKresleni *op = najdiText(d.strana(i), jmeno)) {
                ++nalezeno;
                kde = i;
                if (i == strana) {
                    EXPECT_GT(op->y1, y);
                }
                y = op->y1;
                // The line's bottom, taken as 47 below its top, must stay above 2655 (2700 - 35 -
                // 10).
                EXPECT_LE(op->y1 + 47, 2700 - 35 - 10); // above the footer's first line
            }
        ASSERT_EQ(nalezeno, 1);
        // A later candidate may not go back to an earlier sheet.
        ASSERT_GE(kde, strana);
        if (kde > strana) {
            // The new sheet starts with the heading; the party's heading is not repeated.
            EXPECT_NE(najdiText(d.strana(kde), Hlavicka), nullptr);
            EXPECT_EQ(
                najdiText(d.strana(kde), QStringLiteral("Volební strana: Sdružení nezávislých kandidátů číslo 2")),
                nullptr);
            // The first candidate on a new sheet sits below 250, under the sheet's heading block.
            EXPECT_GT(y, 250);
            strana = kde;
        }
    }
    // At least one break must have happened, or the continuation checks above never ran.
    EXPECT_GT(strana, prvni);
    // Every sheet of the copy ends with its footer.
    for (int i = prvni; i < d.pocetStran(); ++i)
        EXPECT_NE(najdiText(d.strana(i), QStringLiteral(" List: %1/%2 - ZQ").arg(i + 1, 2).arg(d.pocetStran())),
                  nullptr)
            << i;
}

TEST(HlasovaciListek, ClosingBlockIsNotSplit)
{
    // Parties of growing length move the closing block down the sheet, past the
    // point where it no longer fits.
    for (int kandidatu = 20; kandidatu <= 48; kandidatu += 2) {
        SCOPED_TRACE(kandidatu);
        // Lengths from 20 to 48 candidates in steps of 2 move the closing block across the point
        // where it stops fitting.
        UdajeZapisu u = Zapis({kandidatu});
        u.Clenove = Clenove(7);
        Listek l(u);
        const DokumentTisku &d = l.d();
        const int posledni = d.pocetStran() - 1;
        // Only the last sheet is searched, so the whole closing block must be there and not split.
        const StranaTisku &s = d.strana(posledni);
        const OperaceKresleni *hodina = zacina(s, Zaver);
        ASSERT_NE(hodina, nullptr);
        ASSERT_NE(najdiText(s, Clenove3), nullptr);
        for (int i = 1; i <= 7; ++i)
            EXPECT_NE(najdiText(s, QStringLiteral("Člen komise %1").arg(i)), nullptr) << i;
        const OperaceKresleni *sedm = najdiText(s, QStringLiteral("Člen komise 7"));
        ASSERT_NE(sedm, nullptr);
        // The seventh member's line, taken as 40 high, must end above 2660 (2700 - 50 + 10).
        EXPECT_LT(sedm->y1 + 40, 2700 - 50 + 10);
        EXPECT_NE(najdiText(s, QStringLiteral("14:05 hod., 24.09.2022")), nullptr);
        EXPECT_NE(najdiText(s, QStringLiteral("Eva Zapisovatelová")), nullptr);
    }
}

TEST(HlasovaciListek, ManyMembersContinueUnderAHeading)
{
    UdajeZapisu u = Zapis({30});
    // 75 members are more than fit on one sheet after the closing text.
    u.Clenove = Clenove(75);
    Listek l(u);
    const DokumentTisku &d = l.d();
    int pokracovani = 0;
    for (int i = l.prvni(); i < d.pocetStran(); ++i)
        pokracovani +=
            najdiText(d.strana(i), QStringLiteral("Jména, příjmení a podpisy ostatních členů komise - pokračování:")) !=
            nullptr;
    // The continuation heading appears exactly once in the copy.
    EXPECT_EQ(pokracovani, 1);
    for (int i = 1; i <= 75; ++i) {
        int kolikrat = 0;
        for (int p = l.prvni(); p < d.pocetStran(); ++p)
            if (const OperaceKresleni *op = najdiText(d.strana(p), QStringLiteral("Člen komise %1").arg(i))) {
                ++kolikrat;
                // Each member must appear once and stay above 2630 (2700 - 50 + 10 - 30).
                EXPECT_LT(op->y1, 2700 - 50 + 10 - 30) << i;
            }
        EXPECT_EQ(kolikrat, 1) << i;
    }
}
