// The record "T/3": first sheet, continuation sheet, footer and the print run, through
// the recorded drawing operations.
#include "support/ZapisFixture.h"

#include "print/Pisma.h"
#include "print/Prehravani.h"
#include "print/Tisk.h"
#include "print/TiskoveFunkce.h"
#include "print/VystupTisku.h"

#include "support/TestSupport.h"
#include "support/TiskTestSupport.h"

#include <QRegularExpression>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

using namespace zapistest;
using printtest::najdiText;
using printtest::naRadku;
using printtest::textyObsahujici;

// The fixed clock's moment as the footer prints it: the date, the time to the second, and the
// milliseconds after a comma.
const QString Razitko = QStringLiteral("24.09.2022 14:05:09,321");

// Composes the record as the print run does (sheet count first), without output.
struct Sestava
{
    Tisk t;
    // The defaults are two election days and the demo marking. SecondDayLines passes one day, and
    // FooterOfEverySheet passes demo false.
    explicit Sestava(const UdajeZapisu &u, int dnyVoleb = 2, bool demo = true)
    {
        SestavZapisKTisku(t, u, dnyVoleb, demo);
    }
    const StranaTisku &strana(int i) const { return t.dokument().strana(i); }
    int stran() const { return t.dokument().pocetStran(); }
};

// The text operations whose text is `text`, on every page: (page index, operation).
QList<std::pair<int, OperaceKresleni>> vsude(const DokumentTisku &d, const QString &text)
{
    // Matches whole texts only, so an operation that merely contains text is not counted.
    QList<std::pair<int, OperaceKresleni>> v;
    for (int i = 0; i < d.pocetStran(); ++i)
        for (const OperaceKresleni &op : d.strana(i).operace)
            if (op.druh == OperaceKresleni::Druh::Text && op.text == text)
                v.append({i, op});
    return v;
}

int sirka(const OperaceKresleni &op)
{
    // Rounded text width in page units, taken from the font metrics; the tests compare right edges
    // built from it within ±1.
    return qRound(pisma::Sirka(op.text, op.pismo));
}

// Czech prose of `delka` characters, without a blank at either end; `uzka` is made
// of narrower letters.
QString Opakovane(int delka, bool uzka = false)
{
    // The two sentences differ in letter width: 160 narrow characters still fit at size 20, while
    // 161 need size 18 (see ReasonSizeAndBreak).
    const QString veta =
        uzka ? QStringLiteral("Jistič vypadl, bylo ticho; lidi tiše stáli i tak, jistí si, že vše zjistí. ")
             : QStringLiteral("Porucha elektrického vedení v budově školy, kde je volební místnost; oprava trvala "
                              "déle, než komise čekala, a hlasování bylo zahájeno později. ");
    QString s;
    // Repeating and then cutting yields exactly delka characters.
    while (s.size() < delka)
        s += veta;
    s = s.left(delka);
    // The tests compare the printed pieces, joined by single blanks, with this text, so it must
    // not begin or end with a blank; a blank at either end becomes 'x'.
    for (qsizetype i : {qsizetype(0), s.size() - 1})
        if (s.at(i) == QLatin1Char(' '))
            s[i] = QLatin1Char('x');
    return s;
}

} // namespace

// --- first sheet -----------------------------------------------------------------------

TEST(Zapis, AlternativesStrikeTheWordThatDoesNotApply)
{
    // One choice block of the first sheet. It holds the label, the two words of which one gets
    // struck through, and pointers to the THlaso fields for the choice, the day, two time parts
    // and the reason.
    struct Blok
    {
        const char *popisek;
        const char *slovo1;
        const char *slovo2;
        QString THlaso::*pole;
        QString THlaso::*den;
        QString THlaso::*h2;
        QString THlaso::*h3;
        QString THlaso::*duvod;
    };
    const Blok bloky[] = {
        {"Zahájení hlasování   ", "nebylo", "bylo", &THlaso::Odroceno, &THlaso::OdrocenoD, &THlaso::OdrocenoH,
         &THlaso::OdrocenoM, &THlaso::DuvodOdroc},
        {"Doba hlasování    ", "nebyla", "byla", &THlaso::Prodlouzeno, &THlaso::ProdlouzD, &THlaso::ProdlouzH,
         &THlaso::ProdlouzM, &THlaso::DuvodProdl},
        {"Hlasování   ", "nebylo", "bylo", &THlaso::Preruseno, &THlaso::PrerusD, &THlaso::PrerusOd, &THlaso::PrerusDo,
         &THlaso::DuvodPrer},
    };
    for (const Blok &b : bloky) {
        // Each block is tried with "B", "N" and an empty value. Only "B" strikes the first word,
        // so both "N" and an empty value strike the second.
        for (const char *hodnota : {"B", "N", ""}) {
            SCOPED_TRACE(std::string(b.popisek) + " = '" + hodnota + "'");
            UdajeZapisu u = Zapis();
            // Pointers to members let one loop fill the differently named fields of all three
            // blocks.
            u.Hlaso.*b.pole = QString::fromLatin1(hodnota);
            u.Hlaso.*b.den = QStringLiteral("25.09.2022");
            u.Hlaso.*b.h2 = QStringLiteral("07");
            u.Hlaso.*b.h3 = QStringLiteral("45");
            u.Hlaso.*b.duvod = QStringLiteral("Výpadek proudu");
            Sestava s(u);
            const StranaTisku &st = s.strana(0);
            const OperaceKresleni *popisek = najdiText(st, QString::fromUtf8(b.popisek));
            ASSERT_NE(popisek, nullptr);
            // The label's y1 identifies the line; the values and the reason line are checked at
            // fixed offsets from it.
            const int y = popisek->y1;
            const OperaceKresleni *s1 = naRadku(st, y, QString::fromLatin1(b.slovo1));
            const OperaceKresleni *s2 = naRadku(st, y, QString::fromLatin1(b.slovo2));
            ASSERT_NE(s1, nullptr);
            ASSERT_NE(s2, nullptr);
            const bool jeB = QLatin1String(hodnota) == QLatin1String("B");
            EXPECT_EQ(s1->pismo.preskrtnute, jeB);
            EXPECT_EQ(s2->pismo.preskrtnute, !jeB);
            // The label, the first word and the second word follow each other from left to right
            // on that line.
            EXPECT_LT(popisek->x1, s1->x1);
            EXPECT_LT(s1->x1, s2->x1);

            for (const char *udaj : {"25.09.2022", "07", "45", "Výpadek proudu"}) {
                const QList<OperaceKresleni> v = textyObsahujici(st, QString::fromUtf8(udaj));
                const bool nadRadkem = std::any_of(v.begin(), v.end(), [&](const OperaceKresleni &op) {
                    // Typed values stand 12 units above the label's line, over its leaders, and
                    // only when the choice is "B". With "N" or an empty choice they are absent
                    // there, even though their fields are set.
                    return op.y1 == y - 12 && op.text == QString::fromUtf8(udaj);
                });
                EXPECT_EQ(nadRadkem, jeB) << udaj;
            }
            // The next line is a dot line for the reason, nothing over it but the reason.
            const QList<OperaceKresleni> dalsi = naRadku(st, y + 50);
            ASSERT_FALSE(dalsi.isEmpty());
            EXPECT_TRUE(dalsi.first().text.startsWith(QStringLiteral("....."))) << dalsi.first().text.toStdString();
        }
    }
}

TEST(Zapis, ReasonSizeAndBreak)
{
    struct Pripad
    {
        int delka;
        bool uzka;
        int velikost;
        bool presne; // else: at most this size, for a text too wide for its two lines
    };
    // Ten characters fit at size 20, and so do 160 narrow ones, but 161 narrow characters need 18.
    // For 200 wide characters the size is only required to be at most 18.
    const Pripad pripady[] = {
        {10, false, 20, true}, {160, true, 20, true}, {161, true, 18, true}, {200, false, 18, false}};
    for (const Pripad &p : pripady) {
        SCOPED_TRACE(p.delka);
        UdajeZapisu u = Zapis();
        u.Hlaso.Odroceno = QStringLiteral("B");
        const QString duvod = Opakovane(p.delka, p.uzka);
        // The stored reason gets trailing blanks, but the printed pieces must join to duvod
        // without them.
        u.Hlaso.DuvodOdroc = duvod + QStringLiteral("   ");
        Sestava s(u);
        const StranaTisku &st = s.strana(0);
        const OperaceKresleni *zahajeni = najdiText(st, QStringLiteral("Zahájení hlasování   "));
        ASSERT_NE(zahajeni, nullptr);
        const int y = zahajeni->y1;
        QList<OperaceKresleni> casti;
        // The reason's pieces are searched on its two possible lines: 12 above the label's line
        // and 40 below it. Texts of three characters or fewer are skipped, because short strings
        // of the form could occur inside the reason by chance.
        for (const OperaceKresleni &op : st.operace)
            if (op.druh == OperaceKresleni::Druh::Text && (op.y1 == y - 12 || op.y1 == y + 40) && op.text.size() > 3 &&
                duvod.contains(op.text))
                casti.append(op);
        ASSERT_FALSE(casti.isEmpty());
        QStringList text;
        for (const OperaceKresleni &op : casti) {
            if (p.presne)
                EXPECT_EQ(op.pismo.velikost, p.velikost);
            else
                EXPECT_LE(op.pismo.velikost, p.velikost);
            // All pieces share one size, because the size is chosen for the whole reason and not
            // line by line.
            EXPECT_EQ(op.pismo.velikost, casti.first().pismo.velikost);
            // 1900 is the right edge of the text width used throughout these tests; 200 is the
            // left margin.
            EXPECT_LE(op.x1 + sirka(op), 1900);
            text << op.text;
        }
        // Equality after joining with single blanks shows that the break fell at a blank, which
        // was dropped, and that no character was lost or repeated.
        EXPECT_EQ(text.join(QLatin1Char(' ')), duvod);
        // The reason starts after "..... minut z důvodu " on the label's line.
        const QList<OperaceKresleni> radek = naRadku(st, y);
        const auto navazujici = std::find_if(radek.begin(), radek.end(), [](const OperaceKresleni &op) {
            return op.text.startsWith(QStringLiteral("odročeno dne "));
        });
        ASSERT_NE(navazujici, radek.end());
        // pred is the label line's text up to and including "z důvodu " (9 characters), so the
        // reason must start where that prefix ends.
        const QString pred = navazujici->text.left(navazujici->text.indexOf(QStringLiteral("z důvodu ")) + 9);
        EXPECT_NEAR(casti.first().x1, navazujici->x1 + qRound(pisma::Sirka(pred, navazujici->pismo)), 1);
        EXPECT_EQ(casti.first().y1, y - 12);
        if (p.delka > 20) {
            // Too long for the rest of the line: it goes on over the dot line below,
            // from the left margin.
            ASSERT_EQ(casti.size(), 2);
            EXPECT_EQ(casti[1].x1, 200);
            // y + 50 is the reason's dot line, so the second piece sits 10 above it, while the
            // first piece sits 12 above the label's line.
            EXPECT_EQ(casti[1].y1, y + 50 - 10);
        } else {
            EXPECT_EQ(casti.size(), 1);
        }
    }
}

TEST(Zapis, LongPostponementDayIsSmall)
{
    struct Pripad
    {
        const char *den;
        int velikost; // exactly, or at most for a text too wide for its leader
        bool presne;
    };
    // The short days keep size 24, and from "sobota 25.09." on the size drops to 16. The two
    // longest days only have to be at most 16, because they are wider than the leader.
    for (const Pripad &p :
         {Pripad{"25.09.2022", 24, true}, Pripad{"sobota 25.9.", 24, true}, Pripad{"sobota 25.09.", 16, true},
          Pripad{"neděle 25.09.2022", 16, true}, Pripad{"v sobotu 25. září 2022", 16, false},
          Pripad{"NEDĚLE 25. ZÁŘÍ 2022 OD", 16, false}}) {
        SCOPED_TRACE(p.den);
        UdajeZapisu u = Zapis();
        u.Hlaso.Odroceno = QStringLiteral("B");
        // The day is stored with two trailing blanks but searched for without them.
        u.Hlaso.OdrocenoD = QString::fromUtf8(p.den) + QStringLiteral("  ");
        u.Hlaso.OdrocenoH = QStringLiteral("10");
        Sestava s(u);
        const OperaceKresleni *den = najdiText(s.strana(0), QString::fromUtf8(p.den));
        ASSERT_NE(den, nullptr);
        if (p.presne)
            EXPECT_EQ(den->pismo.velikost, p.velikost);
        else
            EXPECT_LE(den->pismo.velikost, p.velikost);
        // It ends with the dots of its leader, before " o" and the hours.
        const OperaceKresleni *hodin = najdiText(s.strana(0), QStringLiteral("10"));
        ASSERT_NE(hodin, nullptr);
        EXPECT_LT(den->x1 + sirka(*den), hodin->x1);
        // The last text on the sheet containing "odročeno dne " is taken as the line with the
        // day's leader.
        const OperaceKresleni *radek = nullptr;
        for (const OperaceKresleni &op : textyObsahujici(s.strana(0), QStringLiteral("odročeno dne ")))
            radek = &op;
        ASSERT_NE(radek, nullptr);
        // doTecek runs up to " o ", the end of the day's leader; the day must end at or before
        // that point.
        const QString doTecek = radek->text.left(radek->text.indexOf(QStringLiteral(" o ")));
        EXPECT_LE(den->x1 + sirka(*den), radek->x1 + qRound(pisma::Sirka(doTecek, radek->pismo)));
    }
}

TEST(Zapis, SecondDayLines)
{
    const QString zahajil =
        QStringLiteral("Předseda komise zahájil hlasování druhý den voleb v .................... hodin.");
    const QString ukoncil =
        QStringLiteral("Předseda komise ukončil hlasování druhý den voleb v .................... hodin.");
    UdajeZapisu u = Zapis();
    u.Hlaso.Zahajeno2 = QStringLiteral("07:00");
    u.Hlaso.Ukonceno2 = QStringLiteral("13:30");

    // With two election days, the second-day sentences stay unstruck and carry the typed times.
    Sestava dva(u, 2);
    for (const QString &t : {zahajil, ukoncil}) {
        const OperaceKresleni *op = najdiText(dva.strana(0), t);
        ASSERT_NE(op, nullptr);
        EXPECT_FALSE(op->pismo.preskrtnute);
    }
    const OperaceKresleni *z = najdiText(dva.strana(0), QStringLiteral("07:00"));
    const OperaceKresleni *k = najdiText(dva.strana(0), QStringLiteral("13:30"));
    ASSERT_NE(z, nullptr);
    ASSERT_NE(k, nullptr);
    // Both times share one x, because they sit over the same place in two sentences of equal
    // layout.
    EXPECT_EQ(z->x1, k->x1);
    const OperaceKresleni *radekZahajil = najdiText(dva.strana(0), zahajil);
    ASSERT_NE(radekZahajil, nullptr);
    // The time stands 12 units above its sentence, like the other values typed over leaders.
    EXPECT_EQ(z->y1, radekZahajil->y1 - 12);

    // With one election day, both second-day sentences are struck through and their times are not
    // printed, although the fields are set.
    Sestava jeden(u, 1);
    for (const QString &t : {zahajil, ukoncil}) {
        const OperaceKresleni *op = najdiText(jeden.strana(0), t);
        ASSERT_NE(op, nullptr);
        EXPECT_TRUE(op->pismo.preskrtnute);
    }
    EXPECT_EQ(najdiText(jeden.strana(0), QStringLiteral("07:00")), nullptr);
    EXPECT_EQ(najdiText(jeden.strana(0), QStringLiteral("13:30")), nullptr);
    // The first day stays as typed.
    EXPECT_NE(najdiText(jeden.strana(0), QStringLiteral("14:00")), nullptr);
}

TEST(Zapis, ComplaintsAndBallotBox)
{
    struct Pripad
    {
        const char *stiznosti;
        bool nebylyPreskrtnuto;
        bool bylyPreskrtnuto;
        const char *nadListech; // nullptr: nothing
    };
    // With "B", "nebyly" is struck and the sheet count "3" is printed. With "N", "byly" is struck
    // and "---" is printed instead of the count. With an empty value, neither word is struck and
    // nothing is printed over the leader.
    const Pripad pripady[] = {
        {"B", true, false, "3"},
        {"N", false, true, "---"},
        {"", false, false, nullptr},
    };
    for (const Pripad &p : pripady) {
        SCOPED_TRACE(p.stiznosti);
        UdajeZapisu u = Zapis();
        u.Hlaso.Stiznosti = QString::fromLatin1(p.stiznosti);
        u.Hlaso.StizListu = QStringLiteral("3");
        Sestava s(u);
        const StranaTisku &st = s.strana(0);
        const OperaceKresleni *uvod =
            najdiText(st, QStringLiteral("Při hlasování a zjišťování výsledků hlasování      "));
        ASSERT_NE(uvod, nullptr);
        const OperaceKresleni *nebyly = naRadku(st, uvod->y1, QStringLiteral("nebyly"));
        const OperaceKresleni *byly = naRadku(st, uvod->y1, QStringLiteral("byly"));
        ASSERT_NE(nebyly, nullptr);
        ASSERT_NE(byly, nullptr);
        EXPECT_EQ(nebyly->pismo.preskrtnute, p.nebylyPreskrtnuto);
        EXPECT_EQ(byly->pismo.preskrtnute, p.bylyPreskrtnuto);
        const OperaceKresleni *listech = najdiText(st, QStringLiteral("...................   listech."));
        ASSERT_NE(listech, nullptr);
        const int yListech = listech->y1;
        const QList<OperaceKresleni> nad = naRadku(st, yListech - 12);
        if (p.nadListech) {
            ASSERT_EQ(nad.size(), 1);
            EXPECT_EQ(nad.first().text, QString::fromLatin1(p.nadListech));
            // Whatever is printed over the sheet-count leader starts at x = 250, in bold.
            EXPECT_EQ(nad.first().x1, 250);
            EXPECT_TRUE(nad.first().pismo.tucne);
        } else {
            EXPECT_TRUE(nad.isEmpty());
        }
    }

    // The ballot box follows the same rule as the choice blocks: "B" strikes the first word and
    // anything else strikes the second.
    for (const char *schranka : {"B", "N"}) {
        UdajeZapisu u = Zapis();
        u.Hlaso.Schranka = QString::fromLatin1(schranka);
        Sestava s(u);
        const OperaceKresleni *uvod = najdiText(s.strana(0), QStringLiteral("Ve volebním okrsku  "));
        ASSERT_NE(uvod, nullptr);
        const OperaceKresleni *nebyla = naRadku(s.strana(0), uvod->y1, QStringLiteral("nebyla"));
        const OperaceKresleni *byla = naRadku(s.strana(0), uvod->y1, QStringLiteral("byla"));
        ASSERT_NE(nebyla, nullptr);
        ASSERT_NE(byla, nullptr);
        const bool b = QLatin1String(schranka) == QLatin1String("B");
        EXPECT_EQ(nebyla->pismo.preskrtnute, b) << schranka;
        EXPECT_EQ(byla->pismo.preskrtnute, !b) << schranka;
    }
}

TEST(Zapis, HeadingAndSectionTwoCarryTheData)
{
    UdajeZapisu u = Zapis();
    Sestava s(u);
    const StranaTisku &st = s.strana(0);
    // P is the right edge that all right-aligned values below are measured against.
    const int P = 1900;

    // Over the heading's leaders, in bold.
    for (const QString &t :
         {QStringLiteral("2"), QStringLiteral("Horní Lhota"), QStringLiteral("Benešov"),
          QStringLiteral("23.09.2022 - 24.09.2022"), QStringLiteral("Zastupitelstvo obce Horní Lhota")}) {
        const OperaceKresleni *op = najdiText(st, t);
        ASSERT_NE(op, nullptr) << t.toStdString();
        EXPECT_TRUE(op->pismo.tucne) << t.toStdString();
        EXPECT_LE(op->x1 + sirka(*op), P) << t.toStdString();
    }

    // The identification box: values right-aligned to the captions' edges.
    const OperaceKresleni *identifikace = najdiText(st, QStringLiteral("Identifikace volebního okrsku"));
    ASSERT_NE(identifikace, nullptr);
    const int yId = identifikace->y1;
    struct Hodnota
    {
        QString text;
        int konec;
    };
    // The three identification values end 350, 120 and 20 before P. Widths include the leading
    // blanks, so KC1 = 1, padded to ten places as nine blanks and "1", still ends at P − 20.
    for (const Hodnota &h : {Hodnota{QStringLiteral("    123456"), P - 350}, Hodnota{QStringLiteral("    2"), P - 120},
                             Hodnota{ZarovnejCislo((123456LL * 100000 + 2) % 7, 10), P - 20}}) {
        const OperaceKresleni *op = naRadku(st, yId, h.text);
        ASSERT_NE(op, nullptr) << h.text.toStdString();
        EXPECT_TRUE(op->pismo.tucne);
        EXPECT_NEAR(op->x1 + sirka(*op), h.konec, 1) << h.text.toStdString();
    }

    // The boxed numbers: each digit in its cell, the last one ending at P - 20.
    struct Cislo
    {
        const char *popisek;
        QString hodnota;
    };
    const Cislo cisla[] = {
        {"Typ voleného zastupitelstva", QStringLiteral("1")},
        {"Počet osob zapsaných do výpisu ze seznamu voličů a jeho dodatku celkem", QStringLiteral("1234")},
        {"Počet voličů, kterým byly vydány úřední obálky", QStringLiteral("800")},
        {"Počet odevzdaných úředních obálek", QStringLiteral("799")},
        {"Počet platných hlasů ve volebním okrsku (celkem pro všechny volební strany)",
         QString::number(u.Data.T3.PlatneHlasy)},
        {"Počet volebních stran ve volebním okrsku (dle hlasovacího lístku)", QStringLiteral("3")},
        {"Počet volebních stran, které  ve volebním okrsku získaly alespoň jeden platný hlas", QStringLiteral("3")},
        {"Kontrolní číslo 2", QString::number(u.Data.T3.KC2)},
    };
    for (const Cislo &c : cisla) {
        const OperaceKresleni *popisek = najdiText(st, QString::fromUtf8(c.popisek));
        ASSERT_NE(popisek, nullptr) << c.popisek;
        QList<OperaceKresleni> cislice = naRadku(st, popisek->y1);
        // The caption is dropped from the line, so only the boxed digits remain.
        cislice.removeFirst();
        QString hodnota;
        for (int i = 0; i < cislice.size(); ++i) {
            const OperaceKresleni &op = cislice[i];
            hodnota += op.text;
            EXPECT_TRUE(op.pismo.tucne);
            // Cells are 50 units wide and the digits are right-aligned in them: for "1234" the
            // digits end at 1730, 1780, 1830 and 1880 = P − 20.
            EXPECT_NEAR(op.x1 + sirka(op), P - 20 - 50 * (cislice.size() - 1 - i), 1) << c.popisek;
        }
        EXPECT_EQ(hodnota, c.hodnota) << c.popisek;
    }
}

// --- continuation sheet ------------------------------------------------------------------

TEST(Zapis, PartyTableRowsAndCrossedOutRows)
{
    // Seven lists of two candidates. List 7's votes are then raised to 120, while the KC stored by
    // the fixture stays 23 + 7 = 30.
    QList<int> kandidatu(7, 2);
    UdajeZapisu u = Zapis(kandidatu);
    u.Data.HL[7].Hlasy = 120;
    u.Data.HL[7].PoslKand = 2;
    // Only three lists are declared, so rows 4 to 45 must be crossed out, including rows 4 to 7,
    // whose vote records are filled in.
    u.Data.T3.PocetVS = 3; // the table shows what the summary says
    Sestava s(u);
    const StranaTisku &st = s.strana(1);
    // The 1700-unit text width is split into 54 units of j = 31.
    const int j = 1700 / 54;

    // Rows of parties beyond PocetVS carry the number and the crossing-out only.
    int preskrtnutych = 0;
    for (int n = 1; n <= 45; ++n) {
        const OperaceKresleni *cislo = najdiText(st, QString::number(n) + QLatin1Char('.'));
        ASSERT_NE(cislo, nullptr) << n;
        // The 45 rows stand in three groups of 15 side by side, each group 18 units wide. Row 16,
        // for example, lies in group 1, whose number column ends at 200 + 558 + 93 = 851.
        const int g = (n - 1) / 15;
        const int konecSloupce = 200 + g * 18 * j + 3 * j;
        // Numbers end 20 units before their column's edge in group 0, and 15 before it in the
        // later groups.
        EXPECT_NEAR(cislo->x1 + sirka(*cislo), konecSloupce - 20 + (g > 0 ? 5 : 0), 1) << n;
        const QList<OperaceKresleni> radek = naRadku(st, cislo->y1);
        const QList<OperaceKresleni> podtrzeni = naRadku(st, cislo->y1 + 2 - 16);
        const bool preskrtnuty = std::any_of(podtrzeni.begin(), podtrzeni.end(), [&](const OperaceKresleni &op) {
            return op.text.startsWith(QStringLiteral("______")) && op.x1 > cislo->x1 && op.x1 < konecSloupce + 18 * j;
        });
        EXPECT_EQ(preskrtnuty, n > 3) << n;
        preskrtnutych += preskrtnuty;
    }
    // 45 rows minus the 3 declared lists leaves 42 crossed-out rows.
    EXPECT_EQ(preskrtnutych, 42);

    u.Data.T3.PocetVS = 7;
    Sestava s7(u);
    const StranaTisku &st7 = s7.strana(1);
    const OperaceKresleni *sedm = najdiText(st7, QStringLiteral("7."));
    ASSERT_NE(sedm, nullptr);
    const QList<OperaceKresleni> radek = naRadku(st7, sedm->y1);
    // "7.", then group 1's votes, control number and last candidate, then "22." ...
    ASSERT_GE(radek.size(), 4);
    // The votes are plain; the control number and the last candidate are bold. The expected 127 is
    // the new 120 votes plus list number 7, not the stored 30.
    EXPECT_EQ(radek[1].text, QStringLiteral("120"));
    EXPECT_FALSE(radek[1].pismo.tucne);
    EXPECT_EQ(radek[2].text, QStringLiteral("127"));
    EXPECT_TRUE(radek[2].pismo.tucne);
    EXPECT_EQ(radek[3].text, QStringLiteral("2"));
    EXPECT_TRUE(radek[3].pismo.tucne);
    const int x0 = 200;
    // The votes end at unit 8, the control number at unit 15 and the last candidate at unit 18,
    // each 20 before the edge: 428, 645 and 738.
    EXPECT_NEAR(radek[1].x1 + sirka(radek[1]), x0 + 8 * j - 20, 1);
    EXPECT_NEAR(radek[2].x1 + sirka(radek[2]), x0 + 15 * j - 20, 1);
    EXPECT_NEAR(radek[3].x1 + sirka(radek[3]), x0 + 18 * j - 20, 1);
    // Row 22 of the next group follows on the same line, because rows 7, 22 and 37 share one line.
    EXPECT_EQ(radek[4].text, QStringLiteral("22."));
}

TEST(Zapis, SectionThreeNamesInThreeColumns)
{
    UdajeZapisu u = Zapis();
    u.Clenove = Clenove(5);
    Sestava s(u);
    const StranaTisku &st = s.strana(1);
    const OperaceKresleni *nadpis = najdiText(st, QStringLiteral("Jména, příjmení a podpisy ostatních členů komise:"));
    ASSERT_NE(nadpis, nullptr);
    const int y = nadpis->y1;
    // 1700 / 3 = 566, so the name columns start at x = 200, 766 and 1332.
    const int sloupec = 1700 / 3;
    struct Misto
    {
        int clen;
        int x;
        int y;
    };
    // The first name fills the third column of the heading's row. Later names fill rows of three,
    // each row 100 below the previous one.
    for (const Misto &m : {Misto{1, 200 + 2 * sloupec, y}, Misto{2, 200, y + 100}, Misto{3, 200 + sloupec, y + 100},
                           Misto{4, 200 + 2 * sloupec, y + 100}, Misto{5, 200, y + 200}}) {
        const OperaceKresleni *op = najdiText(st, QStringLiteral("Člen komise %1").arg(m.clen));
        ASSERT_NE(op, nullptr) << m.clen;
        EXPECT_EQ(op->x1, m.x) << m.clen;
        // Each name stands 12 units above its 60-dot signature line.
        EXPECT_EQ(op->y1, m.y - 12) << m.clen;
        EXPECT_NE(naRadku(st, m.y, QString(60, QLatin1Char('.'))), nullptr) << m.clen;
    }

    // Without names only the heading row's empty line.
    u.Clenove.clear();
    Sestava bez(u);
    int car = 0;
    for (const OperaceKresleni &op : bez.strana(1).operace)
        car += op.druh == OperaceKresleni::Druh::Text && op.text == QString(60, QLatin1Char('.'));
    // Without names, only the heading row's single 60-dot line remains.
    EXPECT_EQ(car, 1);

    // Typed texts of section III over their leaders.
    for (const QString &t : {QStringLiteral("9"), QStringLiteral("8"), QStringLiteral("Petr Pozorovatel"),
                             QStringLiteral("Marie Pověřená"), QStringLiteral("Eva Zapisovatelová"),
                             QStringLiteral("14:05 hod., 24.09.2022")})
        EXPECT_NE(najdiText(s.strana(1), t), nullptr) << t.toStdString();
}

TEST(Zapis, ThirteenMembersNeedAFurtherSheet)
{
    struct Pripad
    {
        int clenu;
        int navic;
    };
    UdajeZapisu u = Zapis();
    // zaklad is the sheet count of the default record, which has no further members.
    const int zaklad = Sestava(u).stran();
    // Eleven names add no sheet, while 13 and 30 names each add exactly one.
    for (const Pripad &p : {Pripad{0, 0}, Pripad{11, 0}, Pripad{13, 1}, Pripad{30, 1}}) {
        SCOPED_TRACE(p.clenu);
        u.Clenove = Clenove(p.clenu);
        Sestava s(u);
        EXPECT_EQ(s.stran(), zaklad + p.navic);
        // ListuCelkem, the count the footer prints, must equal the number of composed pages.
        EXPECT_EQ(s.t.ListuCelkem, s.stran());
        const bool pokracovani = !vsude(s.t.dokument(), QStringLiteral("III. - pokračování")).isEmpty();
        EXPECT_EQ(pokracovani, p.navic == 1);
        if (p.navic) {
            // Everything after the names stands on the further sheet, with the rest of
            // the names.
            const auto odmitl = vsude(s.t.dokument(), QStringLiteral("Důvody odmítnutí jsou uvedeny v samostatné "
                                                                     "příloze k zápisu."));
            ASSERT_EQ(odmitl.size(), 1);
            // Index 2 is the third sheet.
            EXPECT_EQ(odmitl.first().first, 2);
        }
        for (int i = 1; i <= p.clenu; ++i)
            EXPECT_EQ(vsude(s.t.dokument(), QStringLiteral("Člen komise %1").arg(i)).size(), 2) << i;
    }
}

// The record of an export ends the commission's part with the data file's name and
// fingerprint, on whichever sheet that part ends; read back from the PDF as printed.
TEST(Zapis, FingerprintOfTheDataFileOnTheLastSheetOfTheCommission)
{
    testsupport::TempDir dir;
    struct Pripad
    {
        const char *co;
        UdajeZapisu udaje;
    };
    // A copy of the longest record without its further members, so that the commission's part ends
    // with no names.
    UdajeZapisu bezJmen = NejdelsiZapis(2, true);
    bezJmen.Clenove.clear();
    const Pripad pripady[] = {
        {"every input at its longest, 80 further members", NejdelsiZapis(2, true)},
        {"longest texts, no further members", bezJmen},
    };
    for (const Pripad &p : pripady) {
        SCOPED_TRACE(p.co);
        Sestava s(p.udaje);
        const QString pdf = dir.file(QStringLiteral("zapis.pdf"));
        ASSERT_TRUE(ZapisPdf(s.t.dokument(), pdf).ok());
        // pdfStranky reads the written PDF back as one text per page, so the check covers what was
        // actually output.
        const QStringList stranky = printtest::pdfStranky(pdf);
        ASSERT_EQ(stranky.size(), s.stran());
        // The sheet where the commission's part ends carries it once, after the refusals.
        int list = -1;
        for (int i = 0; i < stranky.size(); ++i)
            if (stranky.at(i).contains(QStringLiteral("Důvody odmítnutí jsou uvedeny v samostatné příloze k zápisu.")))
                list = i;
        ASSERT_GE(list, 1);
        const QString text = stranky.at(list);
        // The fingerprint line must follow the refusal sentence directly, after one blank, and
        // name the file OC999999.99999.
        const qsizetype popis =
            text.indexOf(QStringLiteral("Důvody odmítnutí jsou uvedeny v samostatné příloze k zápisu. Otisk datového "
                                        "souboru OC999999.99999 (SHA-256): ") +
                         OtiskVzor());
        EXPECT_GE(popis, 0) << text.toStdString();
        for (int i = 0; i < stranky.size(); ++i) {
            if (i != list) {
                EXPECT_FALSE(stranky.at(i).contains(QStringLiteral("Otisk datového souboru"))) << i;
            }
        }

        // In the monospaced font, inside its box on the sheet.
        const QList<OperaceKresleni> otisk = textyObsahujici(s.strana(list), QStringLiteral("BA78 16BF"));
        ASSERT_EQ(otisk.size(), 1);
        EXPECT_TRUE(otisk.first().pismo.jmeno.startsWith(QStringLiteral("Courier New")));
        const int x2 = otisk.first().x1 + sirka(otisk.first());
        bool vRamecku = false;
        // A rectangle counts as the box when it spans the text horizontally, starts above its y1,
        // and reaches more than 20 units below it.
        for (const OperaceKresleni &op : s.strana(list).operace)
            if (op.druh == OperaceKresleni::Druh::Obdelnik && op.x1 <= otisk.first().x1 && op.x2 >= x2 &&
                op.y1 < otisk.first().y1 && op.y2 > otisk.first().y1 + 20)
                vRamecku = true;
        EXPECT_TRUE(vRamecku);
    }
    // A record printed without a data file carries no such line.
    UdajeZapisu bez = Zapis();
    Sestava s(bez);
    for (int i = 0; i < s.stran(); ++i)
        EXPECT_TRUE(textyObsahujici(s.strana(i), QStringLiteral("Otisk datového souboru")).isEmpty());
}

// --- footer ----------------------------------------------------------------------------

TEST(Zapis, FooterOfEverySheet)
{
    UdajeZapisu u = Zapis();
    u.CislaChyb = {7, 15, 93};
    Sestava s(u);
    const int stran = s.stran();
    // The default record with its 13 members fills at least three sheets.
    ASSERT_GE(stran, 3);
    for (int i = 0; i < stran; ++i) {
        SCOPED_TRACE(i);
        const StranaTisku &st = s.strana(i);
        const QList<OperaceKresleni> a = naRadku(st, 2700 - 35);
        ASSERT_EQ(a.size(), 3);
        EXPECT_EQ(a[0].text, QStringLiteral("123456-2-1-"));
        EXPECT_EQ(a[1].text, QStringLiteral("987654"));
        EXPECT_TRUE(a[1].pismo.tucne);
        // arg(i + 1, 2) pads the sheet number to two places, as in " List:  1/4 - ZQ".
        EXPECT_EQ(a[2].text, QStringLiteral(" List: %1/%2 - ZQ").arg(i + 1, 2).arg(stran));
        EXPECT_NEAR(a[2].x1 + sirka(a[2]), 1900, 1);
        EXPECT_NEAR(a[1].x1 + sirka(a[1]) + 20, a[2].x1, 1);
        EXPECT_NEAR(a[0].x1 + sirka(a[0]) + 10, a[1].x1, 1);
        EXPECT_EQ(a[0].pismo.velikost, 26);
        const OperaceKresleni *razitko = naRadku(st, 2700, Razitko);
        ASSERT_NE(razitko, nullptr);
        EXPECT_NEAR(razitko->x1 + sirka(*razitko), 1900, 1);

        // Of {7, 15, 93} only 7 and 93 are listed, and only on the first sheet, at the left margin
        // 35 units below 2700.
        const OperaceKresleni *chyby = najdiText(st, QStringLiteral("Chyby č.: 7, 93"));
        EXPECT_EQ(chyby != nullptr, i == 0);
        if (chyby) {
            EXPECT_EQ(chyby->x1, 200);
            EXPECT_EQ(chyby->y1, 2700 + 35);
        }
        const OperaceKresleni *demo =
            najdiText(st, QStringLiteral("DEMO VERZE - nelze použít pro zpracování oficiálního zápisu"));
        ASSERT_NE(demo, nullptr);
        EXPECT_TRUE(demo->pismo.tucne);
        // The demo line sits 40 units above 2700, in bold.
        EXPECT_EQ(demo->y1, 2700 - 50 + 10);
        EXPECT_NE(naRadku(st, 2700,
                          QStringLiteral("Další informace o okrskovém programu najdete na "
                                         "https://www.volby.example/okrsky")),
                  nullptr);
    }

    // With demo off, neither the demo line nor the information address appears on any sheet.
    Sestava bezDema(u, 2, false);
    for (int i = 0; i < bezDema.stran(); ++i) {
        EXPECT_TRUE(textyObsahujici(bezDema.strana(i), QStringLiteral("DEMO")).isEmpty());
        EXPECT_TRUE(textyObsahujici(bezDema.strana(i), QStringLiteral("Další informace")).isEmpty());
    }
}

TEST(Zapis, ErrorNumbersOfTheFooter)
{
    struct Pripad
    {
        QList<int> cisla;
        const char *seznam;
    };
    // SeznamChybTisku keeps the given order and any duplicates, but leaves some numbers out. These
    // cases drop 1, 5, 13, 15, 33, 90, 98 and 100, and keep 6, 7, 8, 12, 91, 93, 97 and 99.
    const Pripad pripady[] = {
        {{}, ""},
        {{15, 1, 33}, ""},
        {{7, 15, 93}, "7, 93"},
        {{93, 7}, "93, 7"},
        {{5, 6, 12, 13, 90, 91, 97, 98, 99, 100}, "6, 12, 91, 97, 99"},
        {{8, 8}, "8, 8"},
    };
    for (const Pripad &p : pripady)
        EXPECT_EQ(SeznamChybTisku(p.cisla), QString::fromLatin1(p.seznam));

    // No line at all when the list is empty.
    UdajeZapisu u = Zapis();
    u.CislaChyb = {15};
    Sestava s(u);
    // {15} alone yields an empty list, and then no "Chyby č." line is printed at all.
    EXPECT_TRUE(textyObsahujici(s.strana(0), QStringLiteral("Chyby č.")).isEmpty());
}

TEST(Zapis, JeVyplnenZapisTellsWhetherTheRecordIsFilledIn)
{
    EXPECT_FALSE(JeVyplnenZapis(THlaso()));
    THlaso mezery;
    mezery.Zapisovatel = QStringLiteral("   ");
    // A field holding only blanks counts as empty.
    EXPECT_FALSE(JeVyplnenZapis(mezery));
    // Fields that the question does not look at.
    THlaso jine;
    jine.Odroceno = QStringLiteral("B");
    jine.OdrocenoD = QStringLiteral("25.09.");
    jine.Prodlouzeno = QStringLiteral("B");
    jine.PrerusD = QStringLiteral("25.09.");
    // The choices Odroceno and Prodlouzeno and the days OdrocenoD and PrerusD are not looked at,
    // though Preruseno is (see the list below).
    EXPECT_FALSE(JeVyplnenZapis(jine));
    // Setting any one of these fields to a non-blank text makes the record count as filled in.
    for (QString THlaso::*pole : {&THlaso::DatumVoleb, &THlaso::Zahajeno1, &THlaso::Ukonceno2, &THlaso::OdrocenoM,
                                  &THlaso::DuvodProdl, &THlaso::Preruseno, &THlaso::PrerusDo, &THlaso::StizListu,
                                  &THlaso::Schranka, &THlaso::ClenuOVKP, &THlaso::Ostatni, &THlaso::Zapisovatel}) {
        THlaso h;
        h.*pole = QStringLiteral("x");
        EXPECT_TRUE(JeVyplnenZapis(h));
    }
}

// --- the whole record --------------------------------------------------------------------

// Texts that stand over a leader or a crossing-out overlap it on purpose; all other
// texts must keep apart and stay inside the page's text width.
TEST(Zapis, NothingOverlapsAndNothingLeavesTheSheet)
{
    // Every optional block is in use, with long texts and a long municipality name; this record is
    // checked together with the largest one.
    UdajeZapisu plny = Zapis({5, 3, 1, 12, 37, 2});
    plny.Clenove = Clenove(14);
    plny.CislaChyb = {7, 93};
    plny.Hlaso.Odroceno = QStringLiteral("B");
    plny.Hlaso.OdrocenoD = QStringLiteral("sobota 25. září 2022");
    plny.Hlaso.OdrocenoH = QStringLiteral("10");
    plny.Hlaso.OdrocenoM = QStringLiteral("30");
    plny.Hlaso.DuvodOdroc = Opakovane(200);
    plny.Hlaso.Preruseno = QStringLiteral("B");
    plny.Hlaso.PrerusD = QStringLiteral("25.09.2022");
    plny.Hlaso.PrerusOd = QStringLiteral("11:00");
    plny.Hlaso.PrerusDo = QStringLiteral("11:20");
    plny.Hlaso.DuvodPrer = Opakovane(150);
    plny.Hlaso.Stiznosti = QStringLiteral("B");
    plny.Hlaso.StizListu = QStringLiteral("12");
    plny.Hlaso.Ostatni = Opakovane(200);
    plny.Hlaso.PoverPred = Opakovane(200);
    plny.AktualniOkrsek.NazevObce = QStringLiteral("Nejdelší název obce s rozšířenou působností");
    plny.AktualniOkrsek.NazevZast = QStringLiteral("Zastupitelstvo městské části Nejdelší název obce s");
    plny.AktualniOkrsek.Obvody = QStringLiteral("A");
    // The fourth further member gets an especially long name.
    plny.Clenove[3] = QStringLiteral("Marie Terezie Kristýna Anežka Procházková-Dvořáková");

    for (const UdajeZapisu &u : {plny, NejvetsiZapis()}) {
        Sestava s(u);
        for (int i = 0; i < s.stran(); ++i) {
            SCOPED_TRACE(i + 1);
            QList<OperaceKresleni> t;
            for (const OperaceKresleni &op : s.strana(i).operace) {
                if (op.druh != OperaceKresleni::Druh::Text)
                    continue;
                EXPECT_GE(op.x1, 200) << op.text.toStdString();
                // Texts may reach 1920, 20 units past the 1900 edge that right-aligned values end
                // on.
                EXPECT_LE(op.x1 + sirka(op), 1920) << op.text.toStdString();
                EXPECT_LE(op.y1, 2700 + 35) << op.text.toStdString();
                if (!op.text.contains(QStringLiteral("...")) && !op.text.contains(QStringLiteral("___")))
                    t.append(op);
            }
            // Ink of a line: from a fifth of the size below the top to the baseline.
            for (int a = 0; a < t.size(); ++a)
                for (int b = a + 1; b < t.size(); ++b) {
                    const auto &p = t[a];
                    const auto &q = t[b];
                    const double vp = pisma::VelikostVJednotkach(p.pismo.velikost);
                    const double vq = pisma::VelikostVJednotkach(q.pismo.velikost);
                    const bool x = p.x1 < q.x1 + sirka(q) && q.x1 < p.x1 + sirka(p);
                    // The comparisons are strict, so texts that only touch do not count as
                    // overlapping.
                    const bool y = p.y1 + 0.2 * vp < q.y1 + 0.9 * vq && q.y1 + 0.2 * vq < p.y1 + 0.9 * vp;
                    EXPECT_FALSE(x && y) << p.text.toStdString() << " | " << q.text.toStdString();
                }
        }
    }
}

// --- the print run ---------------------------------------------------------------------

namespace {

// Records each output instead of printing it: tiskni and nahled append the document with a print
// flag. selzeNa counts all recorded outputs, previews included, and fails the print whose number
// it equals, after recording it.
class Zaznam : public VystupTisku
{
public:
    struct Vystup
    {
        bool tisk;
        DokumentTisku dokument;
    };
    QList<Vystup> vystupy;
    int selzeNa = 0; // the n-th print fails

    Status tiskni(const DokumentTisku &d) override
    {
        vystupy.append({true, d});
        if (selzeNa > 0 && vystupy.size() == selzeNa)
            return Status::failure(QStringLiteral("Tiskárna není připravena."));
        return Status();
    }
    Status nahled(DokumentTisku &d) override
    {
        vystupy.append({false, d});
        return Status();
    }
};

} // namespace

TEST(Zapis, PrintRunCopiesThenPreview)
{
    struct Pripad
    {
        bool nahledPred;
        bool nahledPo;
        int kopie;
        QString poradi; // T print, N preview
    };
    // Without a preview first, the copies are printed and then the optional preview follows, and 0
    // copies still print once. A preview first replaces printing entirely, so the run is a single
    // "N" whatever the copy count.
    const Pripad pripady[] = {
        {false, true, 3, QStringLiteral("TTTN")}, {false, true, 0, QStringLiteral("TN")},
        {false, false, 2, QStringLiteral("TT")},  {true, true, 3, QStringLiteral("N")},
        {true, false, 1, QStringLiteral("N")},
    };
    UdajeZapisu u = Zapis({4, 4});
    u.CislaChyb = {93};
    u.Clenove = Clenove(13);
    for (const Pripad &p : pripady) {
        SCOPED_TRACE(p.poradi.toStdString());
        Tisk t;
        // A clock that moves: the footer's time stamp is still one moment.
        int tiku = 0;
        // Every clock call is one second later, yet all sheets of all outputs must carry one
        // stamp.
        t.hodiny = [&tiku] { return CasTisku().addSecs(tiku++); };
        Zaznam z;
        ASSERT_TRUE(
            TiskZapisu(t, u, ParametryTiskuZapisu{.nahledPred = p.nahledPred, .nahledPo = p.nahledPo, .kopie = p.kopie},
                       z)
                .ok());
        QString poradi;
        QString razitko;
        for (const Zaznam::Vystup &v : z.vystupy) {
            poradi += v.tisk ? QLatin1Char('T') : QLatin1Char('N');
            const DokumentTisku &d = v.dokument;
            EXPECT_EQ(d.nazevUlohy, QStringLiteral("ZQT3.pdf"));
            // The further members take a sheet of their own.
            ASSERT_EQ(d.pocetStran(), 4);
            // The first sheet of the first copy already knows the count.
            EXPECT_NE(najdiText(d.strana(0), QStringLiteral(" List:  1/4 - ZQ")), nullptr);
            EXPECT_NE(najdiText(d.strana(3), QStringLiteral(" List:  4/4 - ZQ")), nullptr);
            EXPECT_NE(najdiText(d.strana(0), QStringLiteral("Chyby č.: 93")), nullptr);
            const QList<OperaceKresleni> r = naRadku(d.strana(0), 2700);
            ASSERT_FALSE(r.isEmpty());
            if (razitko.isEmpty())
                razitko = r.last().text;
            EXPECT_EQ(r.last().text, razitko);
            for (int i = 1; i < d.pocetStran(); ++i)
                EXPECT_EQ(naRadku(d.strana(i), 2700).last().text, razitko);
        }
        EXPECT_EQ(poradi, p.poradi);
        // Only the minutes are fixed, because the seconds depend on how many clock calls came
        // before the stamp was taken.
        EXPECT_TRUE(razitko.startsWith(QStringLiteral("24.09.2022 14:05:"))) << razitko.toStdString();
    }

    // A printer failure ends the run: no further copies, no preview.
    Tisk t;
    Zaznam z;
    // The second recorded output fails. The run then returns the printer's message and records
    // nothing after it.
    z.selzeNa = 2;
    const Status s = TiskZapisu(t, u, ParametryTiskuZapisu{.kopie = 3}, z);
    EXPECT_FALSE(s.ok());
    EXPECT_EQ(s.error(), QStringLiteral("Tiskárna není připravena."));
    EXPECT_EQ(z.vystupy.size(), 2);
}

TEST(Zapis, RendersForInspection)
{
    const testsupport::TempDir docasna;
    // Writes PDFs of an ordinary record and of the largest one to look at by eye; only successful
    // writing is checked.
    const QString dir = printtest::slozkaRenderu(docasna);
    UdajeZapisu u = Zapis({5, 3, 1, 12});
    u.Clenove = Clenove(7);
    u.CislaChyb = {7, 15, 93};
    Sestava s(u);
    ASSERT_TRUE(ZapisPdf(s.t.dokument(), dir + QStringLiteral("zapis.pdf")).ok());
    Sestava n(NejvetsiZapis());
    ASSERT_TRUE(ZapisPdf(n.t.dokument(), dir + QStringLiteral("nejvetsi.pdf")).ok());
}
