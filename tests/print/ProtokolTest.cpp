/*
 * Tests how the check protocol is composed. A Sazba bundles a small error catalogue, a protocol
 * bound to it, and a Tisk whose clock returns one fixed moment. Each test adds errors to the
 * protocol, composes it through SestavProtokol, or through TiskProtokolu into a PDF. It then
 * checks the drawn texts' positions, fonts, indents, line breaks and page breaks, or the recorded
 * error-to-line map. Telo gives several tests the body lines of a page without header, closing
 * lines or footer.
 */
#include "checks/Kontroly.h"
#include "checks/TChybProt.h"
#include "checks/TCisChyb.h"
#include "data/TStanice.h"
#include "print/Prehravani.h"
#include "print/Tisk.h"
#include "print/TiskProtokolu.h"
#include "print/TiskoveFunkce.h"
#include "print/VystupDoPdf.h"

#include "support/TestSupport.h"
#include "support/TiskTestSupport.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

using printtest::najdiText;
using printtest::radky;
using printtest::texty;

// The catalogue keeps only the first 62 characters of this text under number 26. Tests rebuild the
// expected message with the same left(62).
const QString DlouhyText = QStringLiteral("Počet hlasů kandidáta je větší než počet odevzdaných úředních obálek");

TCisChyb Katalog()
{
    TCisChyb k;
    // Five short entries, plus entry 26 with the long text. Any other number, such as 77 below,
    // prints as "Chyba nenalezena".
    const std::pair<int, const char *> polozky[] = {
        {18, "Chybné kontrolní číslo KČ2"},   {21, "Hlasy strany jsou větší než platné hlasy"},
        {23, "Hlasy kandidáta chybí"},        {24, "Kandidát má více hlasů než je odevzdaných obálek"},
        {93, "Okrsek bez voličů v registru"},
    };
    for (const auto &[cislo, text] : polozky) {
        TChybaInfo i;
        i.Chyba = cislo;
        // fromUtf8 because the literals carry Czech letters.
        i.ZkrText = QString::fromUtf8(text);
        k.Pridej(i);
    }
    TChybaInfo dlouha;
    dlouha.Chyba = 26;
    dlouha.ZkrText = DlouhyText.left(62);
    k.Pridej(dlouha);
    return k;
}

UdajeProtokolu Udaje()
{
    UdajeProtokolu u;
    u.Obec = QStringLiteral("999999");
    u.Okrsek = 999;
    u.TypZastup = 1;
    u.KC1 = 3;
    // Both names carry trailing blanks. The header rows expected in HeaderIdentifiesThePrecinct
    // end at the last letter.
    u.NazevObce = QStringLiteral("Ukázkov                       ");
    u.NazevZast = QStringLiteral("Zastupitelstvo obce Ukázkov   ");
    return u;
}

struct Sazba
{
    // katalog must stay declared before prot: members are initialised in declaration order, and
    // prot takes katalog's address.
    TCisChyb katalog = Katalog();
    TChybProt prot{&katalog};
    Tisk t;
    Sazba()
    {
        // A fixed 24.9.2022 15:07, the moment the closing lines "Datum: 24.09.2022" and "Čas  :
        // 15:07" are expected to show.
        t.hodiny = [] { return QDateTime(QDate(2022, 9, 24), QTime(15, 7)); };
    }
    const DokumentTisku &sestav()
    {
        // Composes into the member Tisk. The returned reference stays valid while the Sazba lives.
        SestavProtokol(t, Udaje(), prot);
        return t.dokument();
    }
};

// Texts of a page between the header and the closing lines, top to bottom.
QStringList Telo(const StranaTisku &s)
{
    QList<OperaceKresleni> v = texty(s);
    QStringList r;
    // Keeps texts at the left margin with 600 ≤ y < 2700. This drops the header rows, which stand
    // no lower than 550, and the footer at 2700. The closing lines and the 80-dash rule are
    // removed by their texts.
    for (const OperaceKresleni &op : v)
        if (op.y1 >= 600 && op.y1 < 2700 && op.x1 == 200 && !op.text.startsWith(QLatin1String("Datum: ")) &&
            !op.text.startsWith(QString::fromUtf8("Čas  : ")) && op.text != QString(80, QLatin1Char('-')))
            r << op.text;
    return r;
}

TEST(Protokol, HeaderIdentifiesThePrecinct)
{
    Sazba s;
    const DokumentTisku &d = s.sestav();
    // A protocol without errors fits on one page.
    ASSERT_EQ(d.pocetStran(), 1);
    const StranaTisku &p = d.strana(0);

    struct Radek
    {
        const char *text;
        int x; // -1: centred
        int y;
        int velikost;
        bool tucne;
    };
    const Radek hlavicka[] = {
        {"List č.:  1", 1500, 200, 26, false},
        {"PROTOKOL O KONTROLÁCH ZA OKRSEK", -1, 300, 32, true},
        {"                      Obec    Okrsek  KČ1  Název obce", 200, 400, 26, false},
        {"Identifikace okrsku:  999999    999    3   Ukázkov", 200, 450, 26, false},
        {"Zastupitelstvo: Zastupitelstvo obce Ukázkov", 200, 500, 26, false},
        {"--------------------------------------------------------------------------------", 200, 550, 26, false},
        {"Nebyly zjištěny žádné chyby.", 200, 650, 26, false},
    };
    // A separate Tisk used only to measure text widths.
    Tisk mereni;
    for (const Radek &r : hlavicka) {
        const OperaceKresleni *op = najdiText(p, QString::fromUtf8(r.text));
        ASSERT_TRUE(op) << r.text;
        // A centred row starts at 1050 minus half its width. 1050 = 200 + 850, the middle of the
        // 1700-wide text area.
        const int x = r.x >= 0 ? r.x : 200 + 850 - mereni.SirkaTextu(op->text, op->pismo) / 2;
        EXPECT_EQ(op->x1, x) << r.text;
        EXPECT_EQ(op->y1, r.y) << r.text;
        EXPECT_EQ(op->pismo.jmeno, QStringLiteral("Courier New")) << r.text;
        EXPECT_EQ(op->pismo.velikost, r.velikost) << r.text;
        EXPECT_EQ(op->pismo.tucne, r.tucne) << r.text;
    }

    // Closing lines and the footer at the bottom of the text area.
    EXPECT_TRUE(najdiText(p, QStringLiteral("Datum: 24.09.2022") + QString(29, QLatin1Char(' '))));
    // The closing lines are padded to the same length of 46: 17 characters of "Datum: 24.09.2022"
    // plus 29 blanks, and 12 of "Čas  : 15:07" plus 34.
    EXPECT_TRUE(najdiText(p, QStringLiteral("Čas  : 15:07") + QString(34, QLatin1Char(' '))));
    const QString pata = QStringLiteral("      999999 - 999 - 1 -  ZQ");
    const OperaceKresleni *op = najdiText(p, pata);
    ASSERT_TRUE(op);
    EXPECT_EQ(op->y1, 2700);
    // The footer ends exactly at the right margin, x 1900.
    EXPECT_EQ(op->x1 + mereni.SirkaTextu(pata, op->pismo), 1900);
    EXPECT_EQ(d.nazevUlohy, QStringLiteral("PROTOKOL"));
}

// The identification comes from the station and the register; KČ1 is the precinct's
// own, also when the data file holds a wrong one (check 04 reports that).
TEST(Protokol, DataFromTheCheckRunsState)
{
    StavOkrsku stav;
    // KC1 = 2 in the data file, while the header is expected to show 5.
    stav.Data.T3.KC1 = 2;
    stav.Registr.AktualniOkrsek.NazevZast = QStringLiteral("Zastupitelstvo obce Ukázkov");
    TStanice stanice;
    stanice.Obec = QStringLiteral("999999");
    stanice.Okrsek = 999;
    stanice.Nazev = QStringLiteral("Ukázkov");
    // Appended to the font name, so every text is expected in "Courier New CE".
    stanice.PismoCE = QStringLiteral(" CE");

    Sazba s;
    // The third argument reaches the footer as its "- 2 -".
    SestavProtokol(s.t, UdajeProtokolu::zeStavu(stav, stanice, 2), s.prot);
    const StranaTisku &p = s.t.dokument().strana(0);
    for (const char *radek : {"Identifikace okrsku:  999999    999    5   Ukázkov",
                              "Zastupitelstvo: Zastupitelstvo obce Ukázkov", "      999999 - 999 - 2 -  ZQ"}) {
        const OperaceKresleni *op = najdiText(p, QString::fromUtf8(radek));
        ASSERT_TRUE(op) << radek;
        EXPECT_EQ(op->pismo.jmeno, QStringLiteral("Courier New CE")) << radek;
    }
}

TEST(Protokol, PrecinctErrorsFirstThenPartiesIndented)
{
    Sazba s;
    // Errors are added out of order. Precinct errors (party 0) print first. Within party 3, 21
    // prints before 23, so entries are ordered by number. Every entry ends with a blank before its
    // (possibly empty) parameter.
    s.prot.PridejChybu(3, 23);
    s.prot.PridejChybu(0, 18);
    s.prot.PridejChybu(3, 21);
    s.prot.PridejChybu(5, 24, QStringLiteral("(kand. č. 12)"));
    s.prot.PridejChybu(0, 77); // not in the catalogue
    const DokumentTisku &d = s.sestav();
    EXPECT_EQ(Telo(d.strana(0)),
              (QStringList{
                  QStringLiteral("18 - Chybné kontrolní číslo KČ2 "),
                  QStringLiteral("77 - Chyba nenalezena "),
                  QStringLiteral("Pořadové číslo strany: 3"),
                  QStringLiteral("  21 - Hlasy strany jsou větší než platné hlasy "),
                  QStringLiteral("  23 - Hlasy kandidáta chybí "),
                  QStringLiteral("Pořadové číslo strany: 5"),
                  QStringLiteral("  24 - Kandidát má více hlasů než je odevzdaných obálek (kand. č. 12)"),
              }));
    // An empty line before each party heading.
    const OperaceKresleni *strana3 = najdiText(d.strana(0), QStringLiteral("Pořadové číslo strany: 3"));
    const OperaceKresleni *pred = najdiText(d.strana(0), QStringLiteral("77 - Chyba nenalezena "));
    ASSERT_TRUE(strana3 && pred);
    // 100 is two lines of 50: one empty line stands before the heading.
    EXPECT_EQ(strana3->y1 - pred->y1, 100);
}

TEST(Protokol, LongMessagesContinueAfterFiveBlanks)
{
    struct Pripad
    {
        int strana;
        QString param;
    };
    // Error 26 with parameters for the precinct and for parties. Both kinds of entry have to
    // break.
    const Pripad pripady[] = {
        {0, QStringLiteral("(kand. č. 12) a další text, který se na řádek nevejde; pokračuje na dalším řádku")},
        {4, QStringLiteral("(kand. č. 7)")},
        // A parameter of one long word: still broken, never past the margin.
        {2, QString(150, QLatin1Char('W'))},
        {2, QStringLiteral("x") + QString(70, QLatin1Char('m'))},
    };
    for (const Pripad &p : pripady) {
        Sazba s;
        s.prot.PridejChybu(p.strana, 26, p.param);
        const DokumentTisku &d = s.sestav();
        QStringList telo = Telo(d.strana(0));
        // The heading is dropped so telo holds only the entry's lines.
        if (p.strana)
            telo.removeFirst(); // the party heading
        // The whole entry as one line: the two-blank party indent, the number, the shortened text,
        // a blank and the parameter.
        const QString cely = (p.strana ? QStringLiteral("  ") : QString()) + QStringLiteral("26 - ") +
                             DlouhyText.left(62) + QLatin1Char(' ') + p.param;
        ASSERT_GE(telo.size(), 2) << p.param.toStdString();
        Tisk mereni;
        // Measured in Courier New at 26, the protocol's font as the header test checks it.
        mereni.NastavPismo(QStringLiteral("Courier New"));
        mereni.NastavVelikost(26);
        QString spojeno = telo.first();
        for (int i = 0; i < telo.size(); ++i) {
            // Every line, without its trailing blanks, fits the 1700-wide text area.
            EXPECT_LE(mereni.SirkaTextu(OrizniVpravo(telo[i])), 1700) << telo[i].toStdString();
            if (i > 0) {
                // A continuation starts with exactly five blanks, not six.
                EXPECT_TRUE(telo[i].startsWith(QStringLiteral("     ")) &&
                            !telo[i].startsWith(QStringLiteral("      ")))
                    << telo[i].toStdString();
                // The five-blank indent is dropped before joining. The final comparison ignores
                // all blanks.
                spojeno += telo[i].mid(5);
            }
        }
        // Nothing lost but the blanks at the breaks.
        EXPECT_EQ(spojeno.remove(QLatin1Char(' ')), QString(cely).remove(QLatin1Char(' '))) << p.param.toStdString();
    }
}

TEST(Protokol, LongProtocolContinuesOnPagesWithTheirHeader)
{
    Sazba s;
    for (int strana = 1; strana <= 30; ++strana) {
        // Each party gets two errors.
        s.prot.PridejChybu(strana, 21);
        s.prot.PridejChybu(strana, 24, QStringLiteral("(kand. č. %1)").arg(strana));
    }
    const DokumentTisku &d = s.sestav();
    // 30 parties of four lines each: a heading that would end a page goes to the next
    // one with its entries, so they take four pages.
    ASSERT_EQ(d.pocetStran(), 4);
    const QString pata = QStringLiteral("      999999 - 999 - 1 -  ZQ");
    int zapsano = 0;
    for (int i = 0; i < d.pocetStran(); ++i) {
        const StranaTisku &p = d.strana(i);
        // The page number is aligned to two places, as "List č.:  1" on the first page shows.
        const OperaceKresleni *list = najdiText(p, QStringLiteral("List č.: %1").arg(ZarovnejCislo(i + 1, 2)));
        ASSERT_TRUE(list) << i;
        EXPECT_EQ(list->y1, 200);
        const QString nadpis = i == 0 ? QStringLiteral("PROTOKOL O KONTROLÁCH ZA OKRSEK")
                                      : QStringLiteral("PROTOKOL O KONTROLÁCH ZA OKRSEK - pokračování");
        EXPECT_TRUE(najdiText(p, nadpis)) << i;
        EXPECT_TRUE(najdiText(p, QStringLiteral("Identifikace okrsku:  999999    999    3   Ukázkov"))) << i;
        const OperaceKresleni *op = najdiText(p, pata);
        ASSERT_TRUE(op) << i;
        // Page footers stand lower than the protocol's last footer.
        EXPECT_EQ(op->y1, i + 1 < d.pocetStran() ? 2800 : 2700) << i;
        for (const OperaceKresleni &t : texty(p)) {
            // A party heading never ends a page: its first entry follows it.
            if (t.text.startsWith(QLatin1String("Pořadové číslo strany: "))) {
                // A heading at no lower than 2600 leaves room for its entry above the 2650 limit.
                EXPECT_LE(t.y1, 2600) << i << " " << t.text.toStdString();
            }
            if (t.text != pata) {
                // Every text except the footer stands at most at 2650.
                EXPECT_LE(t.y1, 2650) << i << " " << t.text.toStdString();
            }
            if (t.text.startsWith(QLatin1String("  21 - ")))
                ++zapsano;
        }
    }
    // Each party's error 21 must print exactly once over all pages.
    EXPECT_EQ(zapsano, 30);
}

// For the preview: every error of the protocol with the lines that print it, in order,
// also a message broken over two lines and errors on later pages.
TEST(Protokol, EveryErrorKnowsTheLinesThatPrintIt)
{
    // d.chyby must hold one record per protocol error, in the protocol's order, with the lines
    // that print it.
    Sazba s;
    s.prot.PridejChybu(0, 18);
    s.prot.PridejChybu(3, 26, QStringLiteral("(kand. č. 12) a další text, který se na řádek nevejde"));
    for (int strana = 4; strana <= 33; ++strana)
        s.prot.PridejChybu(strana, 21);
    const DokumentTisku &d = s.sestav();
    ASSERT_GT(d.pocetStran(), 1);
    ASSERT_EQ(d.chyby.size(), s.prot.Count());
    for (int i = 0; i < s.prot.Count(); ++i) {
        SCOPED_TRACE(i);
        const ChybaVDokumentu &c = d.chyby.at(i);
        const TChyba &z = s.prot.VratChybu(i);
        EXPECT_EQ(c.chyba, z.Chyba);
        const QString polozka = QString::number(z.Chyba) + QStringLiteral(" - ") + s.prot.VratHlaskuParam(i).trimmed();
        // Party errors are recorded with the prefix "Strana n: ". Precinct errors carry the entry
        // text alone.
        EXPECT_EQ(c.text, z.Por_Str_HL ? QStringLiteral("Strana %1: ").arg(z.Por_Str_HL) + polozka : polozka);
        ASSERT_FALSE(c.radky.isEmpty());
        QString vytisteno;
        for (const RadekNaStrane &r : c.radky) {
            // Each recorded line spans one 50-unit line.
            EXPECT_EQ(r.y2 - r.y1, 50);
            const QList<OperaceKresleni> naStrane = texty(d.strana(r.strana));
            const OperaceKresleni *op = nullptr;
            // Looks for the left-margin text at the recorded y on the recorded page. The last
            // match wins.
            for (const OperaceKresleni &t : naStrane)
                if (t.y1 == r.y1 && t.x1 == 200)
                    op = &t;
            ASSERT_TRUE(op) << r.strana << " " << r.y1;
            vytisteno += op->text.trimmed() + QLatin1Char(' ');
        }
        // The printed pieces, trimmed and joined, must give the entry's text up to blank runs.
        EXPECT_EQ(vytisteno.simplified(), polozka.simplified());
    }
    // Error 26 with its long parameter is the second error and must take two lines.
    EXPECT_EQ(d.chyby.at(1).radky.size(), 2);
    // The last error stands on a page after the first.
    EXPECT_GT(d.chyby.last().radky.first().strana, 0);

    Sazba prazdny;
    // Without errors no records are made.
    EXPECT_TRUE(prazdny.sestav().chyby.isEmpty());
}

TEST(Protokol, ClosingLinesStayBesideTheFooterOrMoveToANewPage)
{
    // The first entry stands at 650; each further one 50 lower. The closing lines stay
    // on the last page while their last line reaches no lower than the footer's.
    struct Pripad
    {
        int chyb;
        int stran;
    };
    // With 38 errors the last entry stands at 650 + 37·50 = 2500 and the closing block still fits.
    // The 39th entry, at 2550, sends the closing block to a second page.
    for (const Pripad &p : {Pripad{36, 1}, Pripad{38, 1}, Pripad{39, 2}, Pripad{41, 2}}) {
        Sazba s;
        for (int i = 0; i < p.chyb; ++i)
            s.prot.PridejChybu(0, 93, QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0')));
        const DokumentTisku &d = s.sestav();
        ASSERT_EQ(d.pocetStran(), p.stran) << p.chyb;
        const StranaTisku &posledni = d.strana(d.pocetStran() - 1);
        const OperaceKresleni *cas = nullptr;
        // The last "Čas" text of the last page is taken.
        for (const OperaceKresleni &op : posledni.operace)
            if (op.text.startsWith(QString::fromUtf8("Čas  : ")))
                cas = &op;
        ASSERT_TRUE(cas) << p.chyb;
        EXPECT_LE(cas->y1, 2700) << p.chyb;
        // Beside the footer, never over it.
        const OperaceKresleni *pata = najdiText(posledni, QStringLiteral("      999999 - 999 - 1 -  ZQ"));
        ASSERT_TRUE(pata) << p.chyb;
        const int konecCasu = cas->x1 + s.t.SirkaTextu(OrizniVpravo(cas->text), cas->pismo);
        // The time line must end before the footer's first visible character, which follows its
        // six leading blanks.
        EXPECT_LT(konecCasu, pata->x1 + s.t.SirkaTextu(QStringLiteral("      "), pata->pismo)) << p.chyb;
        const OperaceKresleni *carky = najdiText(posledni, QString(80, QLatin1Char('-')));
        ASSERT_TRUE(carky) << p.chyb;
        // The 80-dash rule above the closing lines stands no lower than 2600.
        EXPECT_LE(carky->y1, 2600) << p.chyb;
    }
}

TEST(Protokol, PdfShowsHeaderGroupingAndContinuation)
{
    testsupport::TempDir dir;
    const QString pdf = dir.file(QStringLiteral("protokol.pdf"));
    Sazba s;
    s.prot.PridejChybu(3, 23);
    s.prot.PridejChybu(0, 18);
    s.prot.PridejChybu(3, 21);
    s.prot.PridejChybu(0, 26, QStringLiteral("(kand. č. 12) a další text, který se na řádek nevejde"));
    for (int strana = 4; strana <= 30; ++strana)
        s.prot.PridejChybu(strana, 24, QStringLiteral("(kand. č. %1)").arg(strana));
    VystupDoPdf v(pdf);
    ASSERT_TRUE(TiskProtokolu(s.t, Udaje(), s.prot, v).ok());
    // Exactly one document must have been written to the PDF.
    ASSERT_EQ(v.zapsano(), 1);

    const QString text = printtest::pdfText(pdf);
    QStringList radky;
    for (const QString &r : text.split(QLatin1Char('\n')))
        radky << OrizniVpravo(r);
    // pdftotext does not keep runs of blanks inside a line exactly.
    const auto index = [&](const QString &hledany, int od = 0) {
        for (int i = od; i < radky.size(); ++i)
            if (radky[i].simplified().contains(hledany.simplified()))
                return i;
        return -1;
    };
    // The lines are already cut on the right, so size minus trimmed size counts only the leading
    // blanks.
    const auto odsazeni = [&](int i) { return int(radky[i].size() - QString(radky[i]).trimmed().size()); };

    const int nadpis = index(QStringLiteral("PROTOKOL O KONTROLÁCH ZA OKRSEK"));
    ASSERT_GE(nadpis, 0) << text.toStdString();
    EXPECT_GE(index(QStringLiteral("List č.:  1")), 0);
    EXPECT_GT(index(QStringLiteral("Obec    Okrsek  KČ1  Název obce")), nadpis);
    EXPECT_GT(index(QStringLiteral("Identifikace okrsku:  999999    999    3   Ukázkov")), nadpis);
    EXPECT_GT(index(QStringLiteral("Zastupitelstvo: Zastupitelstvo obce Ukázkov")), nadpis);

    const int e18 = index(QStringLiteral("18 - Chybné kontrolní číslo KČ2"));
    const int e26 = index(QStringLiteral("26 - Počet hlasů kandidáta"));
    const int s3 = index(QStringLiteral("Pořadové číslo strany: 3"));
    const int e21 = index(QStringLiteral("21 - Hlasy strany jsou větší než platné hlasy"));
    const int e23 = index(QStringLiteral("23 - Hlasy kandidáta chybí"));
    // The entries must keep the order header, 18, 26, party 3's heading, then its 21 and 23.
    ASSERT_TRUE(e18 > nadpis && e26 > e18 && s3 > e26 && e21 > s3 && e23 > e21) << text.toStdString();
    // The precinct's errors stand without indent, the party's by two blanks more.
    EXPECT_EQ(odsazeni(e18), odsazeni(s3));
    EXPECT_EQ(odsazeni(e21), odsazeni(s3) + 2);
    EXPECT_EQ(odsazeni(e23), odsazeni(s3) + 2);
    // The long message goes on after five blanks.
    EXPECT_EQ(odsazeni(e26 + 1), odsazeni(e18) + 5) << radky[e26 + 1].toStdString();
    EXPECT_TRUE(radky[e26 + 1].contains(QStringLiteral("nevejde"))) << radky[e26 + 1].toStdString();

    // The second page repeats the header with the continuation title.
    const QStringList stranky = text.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    ASSERT_GE(stranky.size(), 2);
    EXPECT_TRUE(stranky[1].contains(QStringLiteral("PROTOKOL O KONTROLÁCH ZA OKRSEK - pokračování")));
    EXPECT_TRUE(stranky[1].simplified().contains(QStringLiteral("List č.: 2")));
    EXPECT_FALSE(stranky[0].contains(QStringLiteral("pokračování")));
    EXPECT_TRUE(stranky.last().contains(QStringLiteral("Datum: ")));
    // The job name reaches the PDF's Title field.
    EXPECT_EQ(printtest::pdfInfo(pdf, QStringLiteral("Title")), QStringLiteral("PROTOKOL"));
}

} // namespace
