/*
 * Checks how a recorded print document becomes PDF output and page images. TriStrany draws three
 * pages through Tisk and returns its DokumentTisku. ZapisPdf writes such a document to a file,
 * TiskniNaZarizeni plays a page range onto a QPdfWriter a given number of times, and
 * VykresliStranu renders one page to an image. The files are read back through the printtest
 * helpers and `pdftotext` to check text with diacritics, page sizes, the title, the embedded fonts
 * and where text stands. Failing writes must return a failed Status, and for the empty document
 * and the full disk no file may remain.
 */
#include "print/Prehravani.h"
#include "print/Tisk.h"

#include "support/SouborovyLimit.h"
#include "support/TestSupport.h"
#include "support/TiskTestSupport.h"

#include <QDir>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

using printtest::pdfInfo;
using printtest::pdfText;

// Each page says which it is; page 2 is A3 landscape.
DokumentTisku TriStrany()
{
    Tisk t;
    // The job name is what pdfInfo later reads back as the PDF's Title.
    t.dokument().nazevUlohy = QStringLiteral("ZQT3.pdf");
    t.ZacatekTisku();
    for (int i = 1; i <= 3; ++i) {
        // Paper and orientation are set before each page's VratCanvas; the size checks expect 1191
        // x 842 points for page 2 and 595 x 842 for pages 1 and 3.
        t.papir = i == 2 ? Papir::A3 : Papir::A4;
        t.orientace = i == 2 ? Orientace::NaSirku : Orientace::NaVysku;
        t.VratCanvas();
        t.NastavPismo(QStringLiteral("Arial"));
        t.NastavVelikost(26);
        t.PoziceY = 1000;
        t.TiskniText(0, 200, 0, QStringLiteral("strana %1").arg(i));
        // The font check expects LiberationMono-Bold in the file, and Courier New is used only for
        // this line.
        t.NastavPismo(QStringLiteral("Courier New"));
        t.TiskniText(1, 200, 0, QStringLiteral("Příliš žluťoučký kůň úpěl ďábelské ódy"), QLatin1Char('B'));
        t.platno().pen = PeroTisku{10, StylCary::Plna};
        // In millimetres the frame runs from x 20 to 190 with its top edge at 120, which the
        // rendering test probes; it is not filled, as a pixel 10 mm lower stays white.
        t.platno().rectangle(200, 1200, 1900, 1400);
    }
    return t.dokument();
}

// x and y (points) of the first word of a page in `pdftotext -bbox` output.
QPointF PrvniSlovo(const QString &pdf, const QString &slovo)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    p.waitForFinished(30000);
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    // Matches the first word element whose text is exactly slovo and captures its xMin and yMin;
    // escape keeps any special characters of the word literal.
    const QRegularExpression re(QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\"[^>]*>%1</word>")
                                    .arg(QRegularExpression::escape(slovo)));
    const QRegularExpressionMatch m = re.match(out);
    // When pdftotext is missing, fails or prints no such word, (-1, -1) comes back and the
    // position checks fail.
    if (!m.hasMatch())
        return QPointF(-1, -1);
    return QPointF(m.captured(1).toDouble(), m.captured(2).toDouble());
}

TEST(DokumentPdf, TextStaysExtractableWithCzechDiacritics)
{
    testsupport::TempDir dir;
    const QString pdf = dir.file(QStringLiteral("t.pdf"));
    ASSERT_TRUE(ZapisPdf(TriStrany(), pdf).ok());

    const QString text = pdfText(pdf);
    EXPECT_EQ(text.count(QStringLiteral("Příliš žluťoučký kůň úpěl ďábelské ódy")), 3) << text.toStdString();
    // Pages are separated by form feeds in the extracted text; ASSERT_GE allows for an empty piece
    // after the last one.
    const QStringList stranky = text.split(QLatin1Char('\f'));
    ASSERT_GE(stranky.size(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(stranky[i].contains(QStringLiteral("strana %1").arg(i + 1))) << i;

    EXPECT_EQ(pdfInfo(pdf, QStringLiteral("Pages")), QStringLiteral("3"));
    EXPECT_EQ(pdfInfo(pdf, QStringLiteral("Title")), QStringLiteral("ZQT3.pdf"));
    EXPECT_EQ(pdfInfo(pdf, QString(), 1), QStringLiteral("595 x 842 pts (A4)"));
    EXPECT_EQ(pdfInfo(pdf, QString(), 2), QStringLiteral("1191 x 842 pts (A3)"));
    EXPECT_EQ(pdfInfo(pdf, QString(), 3), QStringLiteral("595 x 842 pts (A4)"));

    // The metric-compatible fonts are embedded with their Unicode maps.
    const QString fonty = printtest::pdfFonty(pdf);
    EXPECT_TRUE(fonty.contains(QStringLiteral("LiberationSans"))) << fonty.toStdString();
    EXPECT_TRUE(fonty.contains(QRegularExpression(QStringLiteral("LiberationMono-Bold\\S*\\s.*yes\\s+\\S+\\s+yes"))))
        << fonty.toStdString();
}

TEST(DokumentPdf, TextStandsWhereItWasPlaced)
{
    testsupport::TempDir dir;
    const QString pdf = dir.file(QStringLiteral("t.pdf"));
    ASSERT_TRUE(ZapisPdf(TriStrany(), pdf).ok());
    // (200, 1000) tenths of a millimetre is (56.69, 283.46) points; the word's box
    // starts at the top of its glyphs, a little below the top of the line cell.
    const QPointF p = PrvniSlovo(pdf, QStringLiteral("strana"));
    EXPECT_NEAR(p.x(), 200 * 72.0 / 254, 0.5);
    EXPECT_GE(p.y(), 1000 * 72.0 / 254 - 0.5);
    // pdftotext measures y from the top, as PoziceY does; up to 3 points lower allows for the
    // glyphs starting below the cell's top, half a point higher only for rounding.
    EXPECT_LE(p.y(), 1000 * 72.0 / 254 + 3.0);
}

TEST(DokumentPdf, PrintsAPageRangeTheGivenNumberOfTimes)
{
    testsupport::TempDir dir;
    const QString pdf = dir.file(QStringLiteral("rozsah.pdf"));
    const DokumentTisku d = TriStrany();
    {
        // The writer lives in its own block so that its destructor finishes the file before
        // pdfInfo reads it.
        QPdfWriter w(pdf);
        w.setPageMargins(QMarginsF());
        // Pages 2 to 3 twice gives 4 pages, printed as whole runs 2, 3, 2, 3.
        ASSERT_TRUE(TiskniNaZarizeni(d, w, 2, 3, 2).ok());
    }
    EXPECT_EQ(pdfInfo(pdf, QStringLiteral("Pages")), QStringLiteral("4"));
    const QStringList stranky = pdfText(pdf).split(QLatin1Char('\f'));
    ASSERT_GE(stranky.size(), 4);
    const char *ocekavano[] = {"strana 2", "strana 3", "strana 2", "strana 3"};
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(stranky[i].contains(QString::fromUtf8(ocekavano[i]))) << i;
    // Each page keeps its own paper.
    EXPECT_EQ(pdfInfo(pdf, QString(), 1), QStringLiteral("1191 x 842 pts (A3)"));
    EXPECT_EQ(pdfInfo(pdf, QString(), 2), QStringLiteral("595 x 842 pts (A4)"));
}

TEST(DokumentPdf, FailuresAreReportedAndLeaveNoFile)
{
    testsupport::TempDir dir;
    const QString pdf = dir.file(QStringLiteral("prazdny.pdf"));
    const Status prazdny = ZapisPdf(DokumentTisku(), pdf);
    EXPECT_FALSE(prazdny.ok());
    EXPECT_FALSE(QFile::exists(pdf));

    const Status spatnaCesta = ZapisPdf(TriStrany(), dir.file(QStringLiteral("neni/t.pdf")));
    ASSERT_FALSE(spatnaCesta.ok());
    EXPECT_TRUE(spatnaCesta.error().contains(QStringLiteral("neni/t.pdf"))) << spatnaCesta.error().toStdString();

    // A range outside the document prints nothing.
    QPdfWriter w(dir.file(QStringLiteral("r.pdf")));
    // With 3 pages, 4 to 9 selects none; the copies argument is left at its default.
    EXPECT_FALSE(TiskniNaZarizeni(TriStrany(), w, 4, 9).ok());
}

// A disk that fills up while the PDF is written: the system's reason in Czech, as for
// every other file, and nothing left behind.
TEST(DokumentPdf, AFullDiskIsReportedInCzech)
{
    testsupport::TempDir dir;
    const QString pdf = dir.file(QStringLiteral("plny.pdf"));
    Status s;
    {
        // The limit holds only inside this block, so the checks below run without it.
        SouborovyLimit limit(4000);
        ASSERT_TRUE(limit.ok());
        s = ZapisPdf(TriStrany(), pdf);
    }
    ASSERT_FALSE(s.ok());
    EXPECT_EQ(s.error(),
              QStringLiteral("Chyba vstupu/výstupu při zápisu souboru „%1“: soubor je příliš velký.").arg(pdf));
    EXPECT_FALSE(QFile::exists(pdf));
    // Not even a hidden file may remain in the directory, so partial output must be removed as
    // well.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList());

    // A file under /proc fails when it is created, not while written, so the message says "při
    // vytváření"; only this prefix is compared since the system's reason follows.
    const Status chraneny = ZapisPdf(TriStrany(), QStringLiteral("/proc/plny.pdf"));
    ASSERT_FALSE(chraneny.ok());
    EXPECT_TRUE(
        chraneny.error().startsWith(QStringLiteral("Chyba vstupu/výstupu při vytváření souboru „/proc/plny.pdf“: ")))
        << chraneny.error().toStdString();
}

TEST(DokumentPdf, RenderedPageShowsTheShapesAtTheirPlace)
{
    const DokumentTisku d = TriStrany();
    const QImage img = VykresliStranu(d.strana(0), 25.4); // one pixel per millimetre
    ASSERT_EQ(img.size(), QSize(210, 297));
    // The rectangle's top edge at y = 120 mm runs from x = 20 to 190 mm.
    EXPECT_LT(qGray(img.pixel(100, 120)), 200);
    EXPECT_EQ(img.pixel(100, 130), qRgb(255, 255, 255));
    EXPECT_EQ(img.pixel(10, 120), qRgb(255, 255, 255));
}

} // namespace
