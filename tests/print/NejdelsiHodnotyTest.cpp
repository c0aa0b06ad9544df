// Every document composed with its inputs at the longest values the record files,
// registers and settings allow: no text leaves its box or the printable area, no two
// texts stand over each other, no text runs across a frame or table line. One table
// per document; each row names what it guards.
#include "support/ZapisFixture.h"

#include "checks/TChybProt.h"
#include "checks/TCisChyb.h"
#include "print/Pisma.h"
#include "print/Tisk.h"
#include "print/TiskProtokolu.h"
#include "print/TiskZkusebniStrany.h"
#include "print/TiskoveFunkce.h"
#include "print/VystupTisku.h"

#include "support/KontrolaRozvrzeni.h"
#include "support/TiskTestSupport.h"

#include <QRegularExpression>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

namespace {

using namespace zapistest;
using printtest::KontrolaDokumentu;

// Joins at most the first 25 findings, one per line, so a failing row stays readable. When there
// are more, it adds the total: 40 findings print 25 lines and then "... (40 in all)".
std::string Vypis(const QStringList &nalezy)
{
    return nalezy.mid(0, 25).join(QLatin1Char('\n')).toStdString() +
           (nalezy.size() > 25 ? "\n... (" + std::to_string(nalezy.size()) + " in all)" : "");
}

// --- the record with its ballot copy ----------------------------------------------------

DokumentTisku SestavZapisTabulky(const UdajeZapisu &u, int dnyVoleb)
{
    // Each call uses a fresh Tisk, so nothing from an earlier row's document carries into the
    // next. The composed document is returned as its own value, so it outlives the local Tisk.
    Tisk t;
    SestavZapisKTisku(t, u, dnyVoleb);
    return t.dokument();
}

// Section II: every digit of a boxed number inside the frame of its row (the heavy
// top edge ending at the right margin).
QStringList CisliceMimoRamecek(const DokumentTisku &d)
{
    QStringList nalezy;
    const StranaTisku &s = d.strana(0);
    // Only the first page is searched. A frame edge is taken to be a horizontal line (y1 == y2)
    // drawn with a pen of width 8 that ends at x 1900. Every other operation is skipped.
    for (const OperaceKresleni &hrana : s.operace) {
        if (hrana.druh != OperaceKresleni::Druh::Cara || hrana.pero.sirka != 8 || hrana.y1 != hrana.y2 ||
            hrana.x2 != 1900)
            continue;
        // For each such edge, the bold texts whose top lies exactly 8 below the edge are taken as
        // the digits standing in that row's frame.
        for (const OperaceKresleni &op : s.operace)
            if (op.druh == OperaceKresleni::Druh::Text && op.pismo.tucne && op.y1 == hrana.y1 + 8) {
                // The right end of a digit is its left x plus its measured width, rounded. A digit
                // is reported when it starts left of the edge's start or ends past the edge's end.
                const int x2 = op.x1 + qRound(pisma::Sirka(op.text, op.pismo));
                if (op.x1 < hrana.x1 || x2 > hrana.x2)
                    nalezy << QStringLiteral("digit „%1“ at %2..%3 outside the frame %4..%5")
                                  .arg(op.text)
                                  .arg(op.x1)
                                  .arg(x2)
                                  .arg(hrana.x1)
                                  .arg(hrana.x2);
            }
    }
    // An empty list means every digit found lies within its frame.
    return nalezy;
}

// Each row builds a record and requires at least three pages. It then checks the layout inside x
// 200..1920 and y 0..2762 (2700 + 35 + 27), together with the digit frames. Because ASSERT_GE
// returns from the whole test, a row with too few pages stops the rows after it as well.
TEST(NejdelsiHodnoty, TheRecordAndTheBallotCopy)
{
    // The data are built lazily per row by udaje. dnyVoleb defaults to 2, so only the one-day row
    // needs to give it.
    struct Radek
    {
        const char *co;
        std::function<UdajeZapisu()> udaje;
        int dnyVoleb = 2;
    };
    // Turns a change into a builder. The builder starts from Zapis({5, 3, 1, 12}) with 7 members
    // and applies the change, so the row differs from ordinary data only in what the change sets.
    // zmena is captured by copy because the std::function passed in is a temporary of the row's
    // initialiser.
    const auto obycejny = [](const std::function<void(UdajeZapisu &)> &zmena) {
        return [zmena] {
            UdajeZapisu u = Zapis({5, 3, 1, 12});
            u.Clenove = Clenove(7);
            zmena(u);
            return u;
        };
    };
    const Radek radky[] = {
        {"every input at its maximum, council type 1 with electoral districts", [] { return NejdelsiZapis(1, true); }},
        {"every input at its maximum, council type 1 without electoral districts",
         [] { return NejdelsiZapis(1, false); }},
        {"every input at its maximum, council type 2 with electoral districts", [] { return NejdelsiZapis(2, true); }},
        {"every input at its maximum, council type 2 without electoral districts",
         [] { return NejdelsiZapis(2, false); }},
        {"every input at its maximum, one day of voting", [] { return NejdelsiZapis(1, true); }, 1},
        {"five-digit number of voters in the box of \"Počet osob zapsaných…\"",
         obycejny([](UdajeZapisu &u) { u.Data.T3.ZapsOsoby = 10000; })},
        {"every boxed number at the digits its field holds", obycejny([](UdajeZapisu &u) {
             // Every boxed count is set to all nines at the width the row label names, so each box
             // holds its longest number.
             TVetaT3 &t = u.Data.T3;
             t.ZapsOsoby = 99999;
             t.VydObalky = t.OdevzdObalky = 9999;
             t.PlatneHlasy = t.KC2 = 999999;
             t.PocetVS = t.PocVSHL = 999;
         })},
        {"12-character postponement day at size 24 stays over its leader", obycejny([](UdajeZapisu &u) {
             u.Hlaso.Odroceno = QStringLiteral("B");
             // The day text has exactly 12 characters, the length the row label names.
             u.Hlaso.OdrocenoD = QStringLiteral("SOBOTA 24.9.");
             u.Hlaso.OdrocenoH = QStringLiteral("10");
             u.Hlaso.OdrocenoM = QStringLiteral("30");
         })},
        {"six-digit party total in the vote box of the ballot copy", obycejny([](UdajeZapisu &u) {
             // Party 1 gets a six-digit total and its first candidate a four-digit count.
             u.Data.HL[1].Hlasy = 999999;
             u.Data.HL[1].HlasyKand[1] = 9999;
         })},
    };
    for (const Radek &r : radky) {
        SCOPED_TRACE(r.co);
        // udaje() runs once per row, so every row composes from freshly built data.
        const DokumentTisku d = SestavZapisTabulky(r.udaje(), r.dnyVoleb);
        ASSERT_GE(d.pocetStran(), 3);
        // The findings of the general layout check and of the digit-frame check are joined. Either
        // kind fails the row.
        const QStringList nalezy =
            KontrolaDokumentu(d, QRect(QPoint(200, 0), QPoint(1920, 2700 + 35 + 27))) + CisliceMimoRamecek(d);
        EXPECT_TRUE(nalezy.isEmpty()) << Vypis(nalezy);
    }
}

// The data file's fingerprint below the names, whatever their count: the names leave
// its room on the sheet where the commission's part ends.
TEST(NejdelsiHodnoty, TheFingerprintBelowAnyNumberOfMembers)
{
    // Composes 81 documents, from 0 up to 80 members. QList::mid clamps to the list's end, so any
    // count above what NejdelsiZapis holds simply keeps all of its members.
    for (int clenu = 0; clenu <= 80; ++clenu) {
        SCOPED_TRACE(clenu);
        UdajeZapisu u = NejdelsiZapis(1, true);
        u.Clenove = u.Clenove.mid(0, clenu);
        const DokumentTisku d = SestavZapisTabulky(u, 2);
        // The same bounds as the record test, without the digit-frame check.
        const QStringList nalezy = KontrolaDokumentu(d, QRect(QPoint(200, 0), QPoint(1920, 2700 + 35 + 27)));
        EXPECT_TRUE(nalezy.isEmpty()) << Vypis(nalezy);
    }
}

// --- the counting sheets ------------------------------------------------------------------

struct Rozlozeni
{
    const char *nazev;
    // 0 marks the landscape layout and 1 the portrait ones, as the table below sets them.
    int papir;
    const char *velikost;
    // The x of the right margin. It is also used to find the middle for VZOR.
    int pravyOkraj;
    // The lowest allowed y before the 25-unit tolerance added in the test.
    int dolniHranice;
};
// Every counting-sheet row is composed and checked once in each of these three layouts.
const Rozlozeni Rozlozeni3[] = {
    {"A4 landscape", 0, "A4", 2800, 1890},
    {"A4 portrait", 1, "A4", 1900, 2880},
    {"A3 portrait", 1, "A3", 2800, 4050},
};

// The sample of tally strokes stands in the middle between the margins.
QStringList VzorMimoStred(const DokumentTisku &d, int pravyOkraj)
{
    QStringList nalezy;
    // The middle between the left margin 200 and the layout's right margin. For A4 portrait this
    // is 200 + 1700/2 = 1050, for A4 landscape and A3 200 + 2600/2 = 1500. The text's left x must
    // equal it exactly.
    const int stred = 200 + (pravyOkraj - 200) / 2;
    for (int i = 0; i < d.pocetStran(); ++i) {
        // Every page must carry VZOR. A missing one is reported with its 1-based page number.
        const OperaceKresleni *vzor = printtest::najdiText(d.strana(i), QStringLiteral("VZOR"));
        if (!vzor)
            nalezy << QStringLiteral("page %1: no VZOR").arg(i + 1);
        else if (vzor->x1 != stred)
            nalezy << QStringLiteral("page %1: VZOR at x %2, not %3").arg(i + 1).arg(vzor->x1).arg(stred);
    }
    return nalezy;
}

// 7 rows in 3 layouts give 21 composed documents.
TEST(NejdelsiHodnoty, TheCountingSheets)
{
    struct Radek
    {
        const char *co;
        std::function<UdajeArchu()> udaje;
    };
    const Radek radky[] = {
        {"every input at its maximum, council type 1 with electoral districts", [] { return NejdelsiArch(1, true); }},
        {"every input at its maximum, council type 1 without electoral districts",
         [] { return NejdelsiArch(1, false); }},
        {"every input at its maximum, council type 2 with electoral districts", [] { return NejdelsiArch(2, true); }},
        {"every input at its maximum, council type 2 without electoral districts",
         [] { return NejdelsiArch(2, false); }},
        {"40-character municipality name beside the centred council heading",
         [] {
             UdajeArchu a = Arch({5, 3});
             a.NazevObce = Obec40();
             a.AktualniOkrsek.NazevZast = Zast40();
             return a;
         }},
        {"candidate name at its 50 characters before the tally cells",
         [] {
             UdajeArchu a = Arch({12});
             // All 12 candidates of party 1 get the same long name parts, so every row of the
             // table is at its widest.
             for (int k = 1; k <= 12; ++k) {
                 a.Kandidati.at(1, k).Jmeno = Delka(QStringLiteral("Maximiliána Kristýna Bohumila "), 40);
                 a.Kandidati.at(1, k).Prijmeni = Delka(QStringLiteral("Procházková-Dvořáková "), 30);
             }
             return a;
         }},
        {"ordinary data: VZOR in the middle beside the information address",
         [] {
             return Arch({5, 3, 1});
         }},
    };
    for (const Radek &r : radky)
        for (const Rozlozeni &l : Rozlozeni3) {
            SCOPED_TRACE(std::string(r.co) + ", " + l.nazev);
            Tisk t;
            t.hodiny = &CasTisku;
            const UdajeArchu u = r.udaje();
            // The layout's paper and size reach the composition through designated initialisers.
            SestavArch(t, u, ParametryArchu{.papir = l.papir, .velikost = QString::fromLatin1(l.velikost)});
            const DokumentTisku &d = t.dokument();
            // The document must have at least one page per entry of u.Strany.
            ASSERT_GE(d.pocetStran(), u.Strany.size());
            // The tally cells of the layout reach a little past the right margin.
            const int konecTabulky = 200 + 630 + PocetSloupcuArchu(l.papir, QString::fromLatin1(l.velikost)) * 135;
            // The right bound is the larger of the margin and the end of the tally cells plus 2.
            // With n columns the cells end at 830 + 135·n. The bottom bound is the layout's lower
            // limit plus 25.
            const QStringList nalezy =
                KontrolaDokumentu(
                    d, QRect(QPoint(200, 0), QPoint(qMax(l.pravyOkraj, konecTabulky + 2), l.dolniHranice + 25))) +
                VzorMimoStred(d, l.pravyOkraj);
            EXPECT_TRUE(nalezy.isEmpty()) << Vypis(nalezy);
        }
}

// --- the check protocol ---------------------------------------------------------------------

bool JeZaznam(const QString &text)
{
    // Matches an entry line in one of two forms. The first is up to two blanks, digits and " - ":
    // precinct entries have no indent and party entries two blanks. The second is a continuation
    // line of exactly five blanks followed by a non-blank. The expression is static, so it is
    // compiled once.
    static const QRegularExpression re(QStringLiteral("^ {0,2}[0-9]+ - |^     \\S"));
    return re.match(text).hasMatch();
}

// A party heading keeps at least its first entry on its sheet; the closing block goes
// to a sheet of its own only when it does not fit above the last sheet's footer.
QStringList ZlomyProtokolu(const DokumentTisku &d)
{
    QStringList nalezy;
    int posledniRadek = -1; // y of the last line of errors on the sheet before
    for (int i = 0; i < d.pocetStran(); ++i) {
        // Texts are ordered by their top. The stable sort keeps texts of equal y in their drawn
        // order.
        QList<OperaceKresleni> t = printtest::texty(d.strana(i));
        std::stable_sort(t.begin(), t.end(), [](const auto &a, const auto &b) { return a.y1 < b.y1; });
        // Becomes true once any body line (heading, entry or the no-errors line) appears on this
        // sheet.
        bool telo = false;
        int posledni = -1;
        for (qsizetype k = 0; k < t.size(); ++k) {
            const QString &s = t.at(k).text;
            const bool nadpis = s.startsWith(QStringLiteral("Pořadové číslo strany: "));
            // A party heading must be followed directly, in y order, by an entry. A heading that
            // is the last text of its sheet is reported too.
            if (nadpis && !(k + 1 < t.size() && JeZaznam(t.at(k + 1).text)))
                nalezy << QStringLiteral("page %1: „%2“ without an entry after it").arg(i + 1).arg(s);
            if (nadpis || JeZaznam(s) || s == QStringLiteral("Nebyly zjištěny žádné chyby.")) {
                telo = true;
                // posledni ends as the y of the sheet's lowest body line. It is -1 when the sheet
                // has none.
                posledni = t.at(k).y1;
            }
            // The closing block alone on a later sheet is a fault when four 50-unit lines would
            // have fitted after the previous sheet's last body line. For example, a last line at y
            // 2450 gives 2450 + 200 = 2650 ≤ 2700, which is reported.
            if (s.startsWith(QStringLiteral("Datum: ")) && !telo && i > 0 && posledniRadek + 4 * 50 <= 2700)
                nalezy << QStringLiteral("page %1: the closing lines alone, though they fit below y %2 on the "
                                         "sheet before")
                              .arg(i + 1)
                              .arg(posledniRadek);
        }
        // Handed on, so the next sheet is judged against this sheet's last body line.
        posledniRadek = posledni;
    }
    return nalezy;
}

// Two fixed rows plus 46 × 2 generated ones. Every protocol is composed from the same longest
// identification in NejdelsiProtokol.
TEST(NejdelsiHodnoty, TheCheckProtocol)
{
    struct Radek
    {
        QString co;
        int chybOkrsku;    // precinct errors
        int stranSChybami; // parties with errors
        int chybNaStranu;
        // Appended to every error of the row. An empty value adds nothing to the messages.
        QString parametr;
    };
    QList<Radek> radky = {
        {QStringLiteral("identification with a 40-character municipality name"), 1, 0, 0, QString()},
        {QStringLiteral("every party with errors whose texts break over lines"), 10, 45, 4,
         QStringLiteral("kandidát 70 strany 45: 9999 hlasů, 9999 obálek")},
    };
    // Every count of precinct errors moves the closing block and the first party
    // heading over every line of a sheet.
    for (int n = 0; n <= 45; ++n) {
        // Only precinct errors, so the closing block moves one line lower with each n.
        radky.append({QStringLiteral("closing block after %1 precinct errors").arg(n), n, 0, 0, QString()});
        // One party with two errors after the n precinct errors. This moves the party heading over
        // every line of a sheet.
        radky.append({QStringLiteral("heading of party 1 after %1 precinct errors").arg(n), n, 1, 2, QString()});
    }
    const TCisChyb katalog = NejdelsiKatalog();
    for (const Radek &r : radky) {
        SCOPED_TRACE(r.co.toStdString());
        // The protocol holds the catalogue's address. katalog is declared outside the loop, so it
        // outlives every protocol.
        TChybProt prot(&katalog);
        for (int i = 0; i < r.chybOkrsku; ++i)
            prot.PridejChybu(0, 1 + i % 18, r.parametr);
        for (int p = 1; p <= r.stranSChybami; ++p)
            for (int i = 0; i < r.chybNaStranu; ++i)
                prot.PridejChybu(p, 19 + i, r.parametr);
        Tisk t;
        t.hodiny = &CasTisku;
        SestavProtokol(t, NejdelsiProtokol(), prot);
        const DokumentTisku &d = t.dokument();
        const QStringList nalezy =
            KontrolaDokumentu(d, QRect(QPoint(200, 0), QPoint(1900, 2800 + 32))) + ZlomyProtokolu(d);
        EXPECT_TRUE(nalezy.isEmpty()) << Vypis(nalezy);
    }
}

// --- the test page ----------------------------------------------------------------------------

struct Vystup : VystupTisku
{
    // Holds the last document handed to nahled, so the test can inspect it after printing returns.
    DokumentTisku dokument;
    // Printing is a no-op that reports success.
    Status tiskni(const DokumentTisku &) override { return Status(); }
    Status nahled(DokumentTisku &d) override
    {
        dokument = d;
        return Status();
    }
};

TEST(NejdelsiHodnoty, TheTestPage)
{
    struct Radek
    {
        const char *co;
        int delkaTiskarny;
    };
    const Radek radky[] = {
        {"printer name on one line", 20},
        {"printer name broken once", 45},
        {"printer name of about 100 characters, broken as often as needed", 100},
        {"printer name of 127 characters, the longest a print queue may have", 127},
    };
    for (const Radek &r : radky) {
        SCOPED_TRACE(r.co);
        UdajeZkusebniStrany u;
        u.DatumVoleb = QStringLiteral("23.09.2022 - 24.09.2022");
        u.Produkt = QStringLiteral("Debian GNU/Linux 12 (bookworm)");
        u.Tiskarna = Delka(QStringLiteral("HP_LaserJet_Enterprise_M507 PCL-6 v kanceláři okrskové volební komise "),
                           r.delkaTiskarny);
        u.SeznamPisem = QStringLiteral("Arial, Arial CE, Courier New, Courier New CE");
        u.EmailPodpory = QStringLiteral("podpora-okrskovych-komisi@volby.example.cz");
        Tisk t;
        t.hodiny = &CasTisku;
        Vystup v;
        // v.dokument is filled only through nahled. The page count below therefore also requires
        // the test page to have gone to the preview.
        ASSERT_TRUE(TiskZkusebniStrany(t, u, true, 1, v).ok());
        ASSERT_EQ(v.dokument.pocetStran(), 1);
        // Leaders to the margin end in the first dot past it.
        QStringList nalezy = KontrolaDokumentu(v.dokument, QRect(QPoint(200, 0), QPoint(1900 + 8, 2700 + 32)));
        // The whole name is printed, in pieces in the value column.
        QString tiskarna;
        // Pieces are taken from the value column at x 890 (200 + 10 + 680), below y 700, and only
        // when they occur in the printer name. They are joined with single blanks.
        for (const OperaceKresleni &op : printtest::texty(v.dokument.strana(0)))
            if (op.x1 == 200 + 10 + 680 && op.y1 > 700 && u.Tiskarna.contains(op.text))
                tiskarna += (tiskarna.isEmpty() ? QString() : QStringLiteral(" ")) + op.text;
        // The comparison drops every blank, so line breaks placed at blanks do not count as
        // differences.
        if (QString(tiskarna).remove(QLatin1Char(' ')) != QString(u.Tiskarna).remove(QLatin1Char(' ')))
            nalezy << QStringLiteral("printer name printed as „%1“").arg(tiskarna);
        EXPECT_TRUE(nalezy.isEmpty()) << Vypis(nalezy);
    }
}

} // namespace
