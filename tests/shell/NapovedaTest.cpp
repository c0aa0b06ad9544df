// The help shipped with the program: a section for every error of the catalogue the
// installation medium carries, a table of contents that reaches every section, links
// that lead somewhere, and the help window's search and layout.

#include "TestPaths.h"

#include "checks/ZQkontr.h"
#include "shell/NapovedaOkno.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QSet>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

namespace {

const QString SouborNapovedy = QStringLiteral(VELO_RESOURCES_DIR "/napoveda/index.html");

QString Napoveda()
{
    QFile f(SouborNapovedy);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << qPrintable(SouborNapovedy);
    return QString::fromUtf8(f.readAll());
}

struct PolozkaKatalogu
{
    int cislo = 0;
    QString text;
};

// The demonstration catalogue of errors, as the installation medium delivers it.
QList<PolozkaKatalogu> Katalog()
{
    QFile f(QStringLiteral(VELO_RESOURCES_DIR "/registry/CISCHYBY.XML"));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&f);
    QList<PolozkaKatalogu> out;
    PolozkaKatalogu p;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("CHYBA"))
            p.cislo = xml.readElementText().toInt();
        else if (xml.name() == QLatin1String("ZKRTEXT")) {
            p.text = xml.readElementText().trimmed();
            out << p;
        }
    }
    EXPECT_FALSE(xml.hasError()) << qPrintable(xml.errorString());
    return out;
}

// The ids of the page and the links it makes.
QStringList Shody(const QString &html, const QString &vzor)
{
    QStringList out;
    QRegularExpressionMatchIterator it = QRegularExpression(vzor).globalMatch(html);
    while (it.hasNext())
        out << it.next().captured(1);
    return out;
}

// The part of the page from the heading with `id` to the next heading of a section.
QString Oddil(const QString &html, const QString &id)
{
    const qsizetype zacatek = html.indexOf(QStringLiteral("id=\"%1\"").arg(id));
    if (zacatek < 0)
        return QString();
    static const QRegularExpression dalsi(QStringLiteral("<h[123][ >]"));
    const qsizetype konec = html.indexOf(dalsi, zacatek);
    return html.mid(zacatek, konec < 0 ? -1 : konec - zacatek);
}

QString BezZnacek(QString html)
{
    html.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
    return html.replace(QStringLiteral("&gt;"), QStringLiteral(">")).simplified();
}

TEST(Napoveda, EveryErrorOfTheCatalogueHasItsSection)
{
    const QString html = Napoveda();
    const QString obsah = Oddil(html, QStringLiteral("obsah"));
    const QList<PolozkaKatalogu> katalog = Katalog();
    ASSERT_GE(katalog.size(), 45);
    for (const PolozkaKatalogu &p : katalog) {
        SCOPED_TRACE(p.cislo);
        const QString kotva = NapovedaOkno::kotvaChyby(p.cislo);
        EXPECT_EQ(html.count(QStringLiteral("id=\"%1\"").arg(kotva)), 1);
        const QString oddil = BezZnacek(Oddil(html, kotva));
        // Number and text as the program shows them, the class by the number.
        const bool upozorneni = ZQkontr::JeUpozorneni(p.cislo);
        const QString nadpis =
            (upozorneni ? QStringLiteral("Upozornění č. %1 – ") : QStringLiteral("Chyba č. %1 – ")).arg(p.cislo) +
            p.text;
        EXPECT_TRUE(oddil.contains(nadpis)) << qPrintable(oddil.left(120));
        const QString druh = upozorneni                          ? QStringLiteral("Upozornění (Potvrdit)")
                             : ZQkontr::JePropustitelna(p.cislo) ? QStringLiteral("Chyba s možností pokračovat")
                                                                 : QStringLiteral("Blokující chyba");
        EXPECT_TRUE(oddil.contains(druh)) << qPrintable(oddil.left(200));
        for (const char *cast : {"Co se porovnává:", "Obvyklé příčiny:", "Co dělat:"})
            EXPECT_TRUE(oddil.contains(QString::fromUtf8(cast))) << cast;
        EXPECT_TRUE(obsah.contains(QStringLiteral("href=\"#%1\"").arg(kotva))) << "not in the table of contents";
    }
}

TEST(Napoveda, ContentsReachEverySectionAndEveryLinkResolves)
{
    const QString html = Napoveda();
    const QStringList idy = Shody(html, QStringLiteral("id=\"([^\"]+)\""));
    EXPECT_EQ(QSet<QString>(idy.begin(), idy.end()).size(), idy.size()) << "an id used twice";

    const QString obsah = Oddil(html, QStringLiteral("obsah"));
    for (const QString &id : Shody(html, QStringLiteral("<h[23] id=\"([^\"]+)\""))) {
        if (id != QLatin1String("obsah")) {
            EXPECT_TRUE(obsah.contains(QStringLiteral("href=\"#%1\"").arg(id))) << qPrintable(id);
        }
    }

    // Every link leads to a section of this page, as the help window resolves it.
    QTextBrowser b;
    b.setSource(QUrl::fromLocalFile(SouborNapovedy));
    QSet<QString> kotvy;
    for (QTextBlock blok = b.document()->begin(); blok.isValid(); blok = blok.next())
        for (auto it = blok.begin(); !it.atEnd(); ++it)
            for (const QString &n : it.fragment().charFormat().anchorNames())
                kotvy.insert(n);
    for (QTextBlock blok = b.document()->begin(); blok.isValid(); blok = blok.next())
        for (const QString &n : blok.charFormat().anchorNames())
            kotvy.insert(n);
    const QStringList odkazy = Shody(html, QStringLiteral("href=\"([^\"]*)\""));
    ASSERT_GT(odkazy.size(), 60);
    for (const QString &odkaz : odkazy) {
        ASSERT_TRUE(odkaz.startsWith(QLatin1Char('#'))) << "the help links only within itself: " << qPrintable(odkaz);
        EXPECT_TRUE(idy.contains(odkaz.mid(1))) << qPrintable(odkaz);
        EXPECT_TRUE(kotvy.contains(odkaz.mid(1))) << "the help window cannot find " << qPrintable(odkaz);
    }
}

TEST(Napoveda, WindowOpensAtTheErrorsSectionAndFindsWords)
{
    NapovedaOkno okno;
    ASSERT_TRUE(okno.otevri(SouborNapovedy, NapovedaOkno::kotvaChyby(22)).ok());
    okno.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&okno));
    QTextBrowser *b = okno.prohlizec();
    EXPECT_EQ(b->source().fragment(), "chyba-22");
    // The section's heading is at the top of the view.
    const QTextCursor nahore = b->cursorForPosition(QPoint(4, 4));
    EXPECT_TRUE(nahore.block().text().startsWith(QStringLiteral("Chyba č. 22 – ")))
        << qPrintable(nahore.block().text());
    // Not modal: the window it was opened from stays usable.
    EXPECT_FALSE(okno.isModal());

    // Ctrl+F goes to "Hledat"; Enter finds the word, again Enter the next one; a word
    // the help does not contain is said to be missing.
    auto *hledat = okno.findChild<QLineEdit *>(QStringLiteral("Hledat_Ed"));
    ASSERT_TRUE(hledat);
    b->setFocus();
    QTest::keyClick(b, Qt::Key_F, Qt::ControlModifier);
    EXPECT_TRUE(hledat->hasFocus());
    for (QChar z : QStringLiteral("žurnál"))
        QTest::sendKeyEvent(QTest::Click, hledat, Qt::Key_unknown, QString(z), Qt::NoModifier);
    QTest::keyClick(hledat, Qt::Key_Return);
    EXPECT_EQ(b->textCursor().selectedText().toLower(), QStringLiteral("žurnál"));
    const int prvni = b->textCursor().position();
    QTest::keyClick(hledat, Qt::Key_Return);
    EXPECT_NE(b->textCursor().position(), prvni);
    QTest::keyClick(hledat, Qt::Key_F3, Qt::ShiftModifier);
    EXPECT_EQ(b->textCursor().position(), prvni);
    EXPECT_TRUE(okno.isVisible()) << "Enter in the field closes nothing";
    auto *vysledek = okno.findChild<QLabel *>(QStringLiteral("Vysledek_L"));
    EXPECT_TRUE(vysledek->text().isEmpty());
    hledat->clear();
    QTest::keyClicks(hledat, QStringLiteral("xyzzy"));
    QTest::keyClick(hledat, Qt::Key_Return);
    EXPECT_EQ(vysledek->text(), QStringLiteral("„xyzzy“ v nápovědě není."));

    // "Obsah" leads back to the contents; Esc closes the window.
    okno.findChild<QPushButton *>(QStringLiteral("Obsah_Btn"))->click();
    EXPECT_TRUE(b->cursorForPosition(QPoint(4, 4)).block().text().startsWith(QStringLiteral("Obsah")));
    QTest::keyClick(hledat, Qt::Key_Escape);
    EXPECT_FALSE(okno.isVisible());
}

// The window at the font sizes of 96, 120 and 144 dpi: every text whole, the window
// within the screen and centred on it.
TEST(Napoveda, WindowAtNinetySixToOneHundredFortyFourDpi)
{
    const QFont puvodni = QApplication::font();
    for (const qreal dpi : {96.0, 120.0, 144.0}) {
        SCOPED_TRACE(dpi);
        QFont f = puvodni;
        f.setPixelSize(qRound(13 * dpi / 96));
        QApplication::setFont(f);
        NapovedaOkno okno;
        ASSERT_TRUE(okno.otevri(SouborNapovedy).ok());
        okno.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&okno));
        for (QPushButton *p : okno.findChildren<QPushButton *>())
            EXPECT_GE(p->width(), p->sizeHint().width()) << qPrintable(p->text());
        for (QLabel *l : okno.findChildren<QLabel *>())
            EXPECT_GE(l->width(), l->fontMetrics().horizontalAdvance(QString(l->text()).remove(QLatin1Char('&'))))
                << qPrintable(l->text());
        const QRect obrazovka = okno.screen()->geometry();
        EXPECT_TRUE(okno.screen()->availableGeometry().contains(okno.geometry()));
        EXPECT_LE(qAbs(okno.frameGeometry().center().x() - obrazovka.center().x()), 1);
        EXPECT_LE(qAbs(okno.frameGeometry().center().y() - obrazovka.center().y()), 1);
        // The text is set at the window's font size and readable without scrolling sideways.
        EXPECT_FALSE(okno.prohlizec()->horizontalScrollBar()->isVisible());
    }
    QApplication::setFont(puvodni);
}

} // namespace
