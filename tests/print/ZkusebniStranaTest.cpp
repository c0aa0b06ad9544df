/*
 * Checks the generated test page by capturing what the printing code draws instead of sending it
 * to a printer. Sestav runs TiskZkusebniStrany in preview mode against a recording output and
 * returns the single captured page. The tests then check where each drawing operation lands, which
 * font it uses and what text it carries: texts, the one rectangle and the lines. The remaining
 * tests cover the font-list helper, the direct-print path with its copy count, and the text that
 * reaches a PDF file.
 */
#include "print/Tisk.h"
#include "print/TiskZkusebniStrany.h"
#include "print/VystupDoPdf.h"

#include "support/TestSupport.h"
#include "support/TiskTestSupport.h"

#include <QRect>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

using printtest::najdiText;
using printtest::textyObsahujici;

// Fixed inputs, so the tests can find rows by their exact text. The trailing blanks in DatumVoleb
// and the trailing ", " in SeznamPisem are deliberate. The footer line the table test expects ends
// with the 96 set in ObrazovkaDpi.
UdajeZkusebniStrany Udaje()
{
    UdajeZkusebniStrany u;
    u.DatumVoleb = QStringLiteral("23.09. a 24.09.2022   ");
    u.Produkt = QStringLiteral("Debian GNU/Linux 12 (bookworm)");
    u.Tiskarna = QStringLiteral("Kancelar_HP");
    u.SeznamPisem = QStringLiteral("Arial, Courier New, ");
    u.EmailPodpory = QStringLiteral("podpora@example.cz");
    u.ObrazovkaDpi = 96;
    return u;
}

// Records documents instead of printing them. Each call appends the document to its own list, so a
// test can tell the direct path from the preview path and count the calls. tiskni receives the
// document as const and nahled as non-const, matching the overridden signatures.
struct Vystup : VystupTisku
{
    QList<DokumentTisku> vytisteno;
    QList<DokumentTisku> nahledy;
    Status tiskni(const DokumentTisku &d) override
    {
        vytisteno.append(d);
        return Status();
    }
    Status nahled(DokumentTisku &d) override
    {
        nahledy.append(d);
        return Status();
    }
};

// The clock is pinned so the "Datum tisku" row reads "02.09.2022, 08:07". Preview mode with one
// copy must yield exactly one preview and no print. value(0) returns an empty page instead of
// crashing when a preceding EXPECT has already failed.
StranaTisku Sestav(const UdajeZkusebniStrany &u)
{
    Tisk t;
    t.hodiny = [] { return QDateTime(QDate(2022, 9, 2), QTime(8, 7)); };
    Vystup v;
    EXPECT_TRUE(TiskZkusebniStrany(t, u, true, 1, v).ok());
    EXPECT_EQ(v.nahledy.size(), 1);
    EXPECT_TRUE(v.vytisteno.isEmpty());
    return v.nahledy.value(0).strany().value(0);
}

// Keeps the operations of one kind in drawing order, which the tests rely on when they index the
// result.
QList<OperaceKresleni> Tvary(const StranaTisku &s, OperaceKresleni::Druh druh)
{
    QList<OperaceKresleni> v;
    for (const OperaceKresleni &op : s.operace)
        if (op.druh == druh)
            v.append(op);
    return v;
}

// 1900 is the right edge of the frame that the table test checks. The arrows are drawn in the
// order Courier New, Arial, Courier New.
TEST(ZkusebniStrana, ThreeArrowsReachTheRightMargin)
{
    const StranaTisku s = Sestav(Udaje());
    // A separate Tisk used only to measure text widths in the font each operation carries.
    Tisk mereni;
    const QList<OperaceKresleni> sipky = textyObsahujici(s, QStringLiteral("-->"));
    ASSERT_EQ(sipky.size(), 3);
    QStringList fonty;
    for (const OperaceKresleni &op : sipky) {
        // The right end of an arrow is its left x plus its measured width.
        const int konec = op.x1 + mereni.SirkaTextu(op.text, op.pismo);
        // The two measured arrows end exactly at the margin; the one typed with
        // blanks in Courier New ends within one character of it.
        EXPECT_LE(konec, 1900) << op.text.toStdString();
        EXPECT_GE(konec, 1900 - 21) << op.text.toStdString();
        fonty << op.pismo.jmeno;
    }
    EXPECT_EQ(sipky[0].x1 + mereni.SirkaTextu(sipky[0].text, sipky[0].pismo), 1900);
    EXPECT_EQ(sipky[1].x1 + mereni.SirkaTextu(sipky[1].text, sipky[1].pismo), 1900);
    EXPECT_EQ(fonty,
              (QStringList{QStringLiteral("Courier New"), QStringLiteral("Arial"), QStringLiteral("Courier New")}));
}

TEST(ZkusebniStrana, TableHoldsTheSystemFactsInTwoColumns)
{
    const StranaTisku s = Sestav(Udaje());
    struct Radek
    {
        const char *popis;
        const char *hodnota;
    };
    const Radek radky[] = {
        {"Systém", "Debian GNU/Linux 12 (bookworm)"},
        {"Defaultní tiskárna", "Kancelar_HP"},
        {"Seznam fontů použitých pro tisk", "Arial, Courier New, "},
        {"Datum tisku", "02.09.2022, 08:07"},
        {"Test tisku k pravému okraji", "font Courier New"},
    };
    // Table rows start at y 800 and are 50 apart, so the five rows sit at 800, 850, 900, 950 and
    // 1000. Labels are at x 210 and values at x 890.
    int y = 800;
    for (const Radek &r : radky) {
        const OperaceKresleni *popis = najdiText(s, QString::fromUtf8(r.popis));
        const OperaceKresleni *hodnota = najdiText(s, QString::fromUtf8(r.hodnota));
        ASSERT_TRUE(popis && hodnota) << r.popis;
        EXPECT_EQ(popis->x1, 210) << r.popis;
        EXPECT_EQ(hodnota->x1, 890) << r.popis;
        EXPECT_EQ(popis->y1, y) << r.popis;
        EXPECT_EQ(hodnota->y1, y) << r.popis;
        EXPECT_EQ(popis->pismo.jmeno, QStringLiteral("Courier New"));
        y += 50;
    }
    // The proportionality row: Arial dots below the line, Courier New dots above it.
    QList<OperaceKresleni> tecky;
    // textyObsahujici also returns sentences that end with a period, so only the exact 48-dot
    // strings are kept.
    for (const OperaceKresleni &op : textyObsahujici(s, QStringLiteral(".")))
        if (op.text == QString(48, QLatin1Char('.')))
            tecky.append(op);
    ASSERT_EQ(tecky.size(), 2);
    EXPECT_EQ(tecky[0].pismo.jmeno, QStringLiteral("Arial"));
    // The Arial dots sit 12 below the row line at 1150 and the Courier New dots 12 above it.
    EXPECT_EQ(tecky[0].y1, 1150 + 12);
    EXPECT_EQ(tecky[1].pismo.jmeno, QStringLiteral("Courier New"));
    EXPECT_EQ(tecky[1].y1, 1150 - 12);
    const OperaceKresleni *plus = najdiText(s, QStringLiteral("+"));
    ASSERT_TRUE(plus);
    EXPECT_EQ(plus->y1, 1150 + 12); // on the line of the dots it ends, clear of the frame below

    // Frame: 7 rows.
    const QList<OperaceKresleni> ramy = Tvary(s, OperaceKresleni::Druh::Obdelnik);
    ASSERT_EQ(ramy.size(), 1);
    // The frame spans 700 + 7 rows * 50 + 150 = 1200. The long-name test reuses the same formula
    // with 8 rows.
    EXPECT_EQ(QRect(QPoint(ramy[0].x1, ramy[0].y1), QPoint(ramy[0].x2, ramy[0].y2)),
              QRect(QPoint(200, 700), QPoint(1900, 1200)));
    EXPECT_EQ(ramy[0].pero.sirka, 3);

    // Footer and contact form.
    const OperaceKresleni *pata = najdiText(s, QStringLiteral("Zde je umístěna patička"));
    ASSERT_TRUE(pata);
    EXPECT_EQ(pata->y1, 2700);
    EXPECT_EQ(pata->x1, 240);
    EXPECT_TRUE(najdiText(s, QStringLiteral("a naskenované pošlete na e-mail podpora@example.cz.")));
    EXPECT_TRUE(
        najdiText(s, QStringLiteral("Volby do zastupitelstva obce konané ve dnech (dne): 23.09. a 24.09.2022")));
    EXPECT_TRUE(najdiText(s, QStringLiteral("254 2100 2970  96")));
}

// A printer name too long for the value column wraps at a word. Its first part stays on the second
// row (y 850) and the rest continues at y 900 in the value column. Every later row moves down by
// 50.
TEST(ZkusebniStrana, LongPrinterNameContinuesAndTheFrameGrows)
{
    UdajeZkusebniStrany u = Udaje();
    u.Tiskarna = QStringLiteral("HP LaserJet Enterprise M507 PCL-6 v kanceláři okrskové volební komise č. 3");
    const StranaTisku s = Sestav(u);
    const QList<OperaceKresleni> jmeno = textyObsahujici(s, QStringLiteral("HP LaserJet"));
    ASSERT_EQ(jmeno.size(), 1);
    EXPECT_EQ(jmeno[0].y1, 850);
    const QString prvni = jmeno[0].text;
    EXPECT_TRUE(u.Tiskarna.startsWith(prvni));
    Tisk mereni;
    // The first line may run past the 1900 margin, but by no more than the width of one long word.
    EXPECT_LE(890 + mereni.SirkaTextu(prvni.trimmed(), jmeno[0].pismo),
              1900 + mereni.SirkaTextu(QStringLiteral("DlouhéSlovo"), jmeno[0].pismo));
    // The continuation is whatever follows the first part's length in the full name, with blanks
    // trimmed.
    const OperaceKresleni *zbytek = najdiText(s, u.Tiskarna.mid(prvni.size()).trimmed());
    ASSERT_TRUE(zbytek);
    EXPECT_EQ(zbytek->x1, 890);
    EXPECT_EQ(zbytek->y1, 900);
    // The rows below move one line down.
    const OperaceKresleni *fonty = najdiText(s, QStringLiteral("Seznam fontů použitých pro tisk"));
    ASSERT_TRUE(fonty);
    EXPECT_EQ(fonty->y1, 950);

    const QList<OperaceKresleni> ramy = Tvary(s, OperaceKresleni::Druh::Obdelnik);
    ASSERT_EQ(ramy.size(), 1);
    // With 8 rows: 700 + 400 + 150 = 1250.
    EXPECT_EQ(ramy[0].y2, 700 + 8 * 50 + 150);
    // No row line between the two lines of the name.
    for (const OperaceKresleni &c : Tvary(s, OperaceKresleni::Druh::Cara)) {
        // Only thick horizontal lines count as row separators. None may sit between the two lines
        // of the name.
        if (c.pero.sirka == 3 && c.y1 == c.y2) {
            EXPECT_NE(c.y1, 900);
        }
    }
}

// SeznamPisemTisku asks the predicate which fonts exist. With only the two plain fonts found, the
// list keeps a trailing ", ". When the CE variants are also found, the four names are joined
// without it. When neither plain font is found, the list is empty.
TEST(ZkusebniStrana, FontListNamesOnlyFontsFound)
{
    struct Pripad
    {
        QStringList pisma;
        const char *ocekavano;
    };
    const Pripad pripady[] = {
        {{"Arial", "Courier New"}, "Arial, Courier New, "},
        {{"Arial", "Arial CE", "Courier New", "Courier New CE"}, "Arial, Arial CE, Courier New, Courier New CE"},
        {{"Courier New"}, "Courier New, "},
        {{"Arial Narrow", "Courier"}, ""},
        {{}, ""},
    };
    for (const Pripad &p : pripady) {
        const QString s = SeznamPisemTisku([&](const QString &jmeno) { return p.pisma.contains(jmeno); });
        EXPECT_EQ(s, QString::fromUtf8(p.ocekavano)) << p.pisma.join(QLatin1Char('|')).toStdString();
    }
    // On this system the metric-compatible fonts count as the plain ones.
    UdajeZkusebniStrany u;
    u.zeSystemu();
    EXPECT_EQ(u.SeznamPisem, QStringLiteral("Arial, Courier New, "));
    EXPECT_FALSE(u.Produkt.isEmpty());
}

// A copy count of 0 becomes 1 (qMax). Direct printing makes exactly one print call with the job
// name "VYPIS" and one page, and leaves t.PrimyTisk false.
TEST(ZkusebniStrana, DirectPrintingPrintsOncewithTheCopies)
{
    for (int kopie : {0, 1, 3}) {
        Tisk t;
        Vystup v;
        ASSERT_TRUE(TiskZkusebniStrany(t, Udaje(), false, kopie, v).ok());
        ASSERT_EQ(v.vytisteno.size(), 1);
        EXPECT_TRUE(v.nahledy.isEmpty());
        EXPECT_EQ(v.vytisteno[0].nazevUlohy, QStringLiteral("VYPIS"));
        EXPECT_EQ(v.vytisteno[0].pocetKopii, qMax(1, kopie));
        EXPECT_EQ(v.vytisteno[0].pocetStran(), 1);
        EXPECT_FALSE(t.PrimyTisk);
    }
}

// Writes through the real PDF output and reads the text back with printtest::pdfText.
TEST(ZkusebniStrana, PdfCarriesTheTextOfThePage)
{
    testsupport::TempDir dir;
    const QString pdf = dir.file(QStringLiteral("zkusebni.pdf"));
    Tisk t;
    VystupDoPdf v(pdf);
    ASSERT_TRUE(TiskZkusebniStrany(t, Udaje(), true, 1, v).ok());
    const QString text = printtest::pdfText(pdf);
    // The letter-spaced headings come out of pdftotext with their letters joined.
    QString bezMezer = text;
    bezMezer.remove(QRegularExpression(QStringLiteral("\\s")));
    for (const char *ocekavano : {"TISKzkušebnístrany", "Proměnná", "Hodnota"})
        EXPECT_TRUE(bezMezer.contains(QString::fromUtf8(ocekavano))) << ocekavano;
    for (const char *ocekavano :
         {"verze 5.1507.22", "Defaultní tiskárna", "Kancelar_HP", "font Arial", "Stránku vytiskněte.",
          "se správnou diakritikou.", "Není-li test v pořádku, prosíme, dopište kontakt na Vás:", "Kontaktní osoba",
          "a naskenované pošlete na e-mail podpora@example.cz.", "Zde je umístěna patička"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(ocekavano))) << ocekavano << "\n" << text.toStdString();
    // The document title in the PDF metadata is the same "VYPIS" used as the print job name.
    EXPECT_EQ(printtest::pdfInfo(pdf, QStringLiteral("Title")), QStringLiteral("VYPIS"));
}

} // namespace
