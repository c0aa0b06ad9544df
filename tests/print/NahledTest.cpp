/*
 * Exercises the print preview TpreviewF, the copy-count dialog TZ_PocetKopii_F and direct printing
 * through VystupNaTiskarnu. Documents come from Dokument, which records numbered pages, or from
 * SestavProtokol for the check protocol; the preview gets them through setDokument or the modal
 * Ukaz. Widgets are reached by their object names, so these tests depend on those names. Printing
 * is redirected to PDF files through tiskarna(), and the output is read back with the printtest
 * helpers. Messages shown to the user are collected through the hlaseni test mode.
 */
#include "checks/TChybProt.h"
#include "checks/TCisChyb.h"
#include "platform/widgets/Hlaseni.h"
#include "platform/widgets/TSEdit.h"
#include "print/Tisk.h"
#include "print/TiskProtokolu.h"
#include "print/preview/TZ_PocetKopii_F.h"
#include "print/preview/TpreviewF.h"
#include "print/preview/VystupNaTiskarnu.h"

#include "support/TestSupport.h"
#include "support/TiskTestSupport.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// Builds a document of the given number of pages, each with one line naming its page; the job name
// later becomes the PDF's Title.
DokumentTisku Dokument(int stran)
{
    Tisk t;
    t.dokument().nazevUlohy = QStringLiteral("ZQT3.pdf");
    t.ZacatekTisku();
    for (int i = 1; i <= stran; ++i) {
        t.VratCanvas();
        t.PoziceY = 300;
        t.TiskniText(0, 200, 0, QStringLiteral("strana %1 – zkouška tisku").arg(i));
    }
    return t.dokument();
}

QString Popisek(TpreviewF &f)
{
    return f.findChild<QLabel *>(QStringLiteral("Strana_L"))->text();
}

// Reports a missing widget as a failure naming it, and returns what findChild found, null
// included.
template <typename T> T *Prvek(QWidget &f, const char *jmeno)
{
    T *w = f.findChild<T *>(QString::fromLatin1(jmeno));
    EXPECT_TRUE(w) << jmeno;
    return w;
}

// Expected page label and enabled state of the first, previous, next and last buttons.
struct Stav
{
    const char *popisek;
    bool prvni, predchozi, dalsi, posledni;
};

void OverStav(TpreviewF &f, const Stav &s)
{
    EXPECT_EQ(Popisek(f), QString::fromUtf8(s.popisek));
    // A screen reader hears the page number, not a fixed name.
    QAccessibleInterface *a = QAccessible::queryAccessibleInterface(f.findChild<QLabel *>(QStringLiteral("Strana_L")));
    ASSERT_TRUE(a);
    EXPECT_EQ(a->text(QAccessible::Name), QString::fromUtf8(s.popisek));
    EXPECT_EQ(Prvek<QToolButton>(f, "Prvni_Btn")->isEnabled(), s.prvni) << s.popisek;
    EXPECT_EQ(Prvek<QToolButton>(f, "Predchozi_Btn")->isEnabled(), s.predchozi) << s.popisek;
    EXPECT_EQ(Prvek<QToolButton>(f, "Dalsi_Btn")->isEnabled(), s.dalsi) << s.popisek;
    EXPECT_EQ(Prvek<QToolButton>(f, "Posledni_Btn")->isEnabled(), s.posledni) << s.popisek;
}

TEST(Nahled, EmptyDocumentSaysSo)
{
    TpreviewF f;
    DokumentTisku d;
    f.setDokument(&d);
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    // With no pages the label says so, every button is disabled and printing reports failure.
    OverStav(f, {"Prázdný dokument", false, false, false, false});
    EXPECT_FALSE(Prvek<QPushButton>(f, "Tisk_Btn")->isEnabled());
    EXPECT_FALSE(f.tiskni().ok());
}

TEST(Nahled, NavigationButtonsFollowThePage)
{
    DokumentTisku d = Dokument(3);
    TpreviewF f;
    f.setDokument(&d);
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));

    // Hints of the toolbar.
    const std::pair<const char *, const char *> napovedy[] = {
        {"Prvni_Btn", "První strana"},           {"Predchozi_Btn", "Předchozí strana"},
        {"Dalsi_Btn", "Následující strana"},     {"Posledni_Btn", "Poslední strana"},
        {"Nastaveni_Btn", "Nastavení tiskárny"},
    };
    for (const auto &[jmeno, napoveda] : napovedy)
        EXPECT_EQ(Prvek<QToolButton>(f, jmeno)->toolTip(), QString::fromUtf8(napoveda));
    EXPECT_EQ(Prvek<QPushButton>(f, "Tisk_Btn")->toolTip(), QStringLiteral("Tisk dle nastavení"));
    EXPECT_EQ(Prvek<QPushButton>(f, "Zavrit_Btn")->toolTip(), QStringLiteral("Ukončení náhledu"));
    // The window title is the English "Preview" while the hints are Czech.
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Preview"));

    struct Krok
    {
        const char *tlacitko; // nullptr: the key
        Qt::Key klavesa;
        Stav stav;
    };
    // The first step only checks the opening state; PageDown on the last page leaves it there with
    // next and last still disabled.
    const Krok kroky[] = {
        {nullptr, Qt::Key_unknown, {"Strana 1 z 3", false, false, true, true}},
        {"Dalsi_Btn", Qt::Key_unknown, {"Strana 2 z 3", true, true, true, true}},
        {"Posledni_Btn", Qt::Key_unknown, {"Strana 3 z 3", true, true, false, false}},
        {"Predchozi_Btn", Qt::Key_unknown, {"Strana 2 z 3", true, true, true, true}},
        {"Prvni_Btn", Qt::Key_unknown, {"Strana 1 z 3", false, false, true, true}},
        {nullptr, Qt::Key_PageDown, {"Strana 2 z 3", true, true, true, true}},
        {nullptr, Qt::Key_PageDown, {"Strana 3 z 3", true, true, false, false}},
        {nullptr, Qt::Key_PageDown, {"Strana 3 z 3", true, true, false, false}},
        {nullptr, Qt::Key_PageUp, {"Strana 2 z 3", true, true, true, true}},
    };
    for (const Krok &k : kroky) {
        if (k.tlacitko)
            QTest::mouseClick(Prvek<QToolButton>(f, k.tlacitko), Qt::LeftButton);
        else if (k.klavesa != Qt::Key_unknown)
            QTest::keyClick(&f, k.klavesa);
        OverStav(f, k.stav);
    }
}

TEST(Nahled, OpensFittedToTheWidthAndZooms)
{
    DokumentTisku d = Dokument(1);
    TpreviewF f;
    f.resize(800, 700);
    f.setDokument(&d);
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    auto *lupa = Prvek<QComboBox>(f, "Lupa_CB");
    QStringList polozky;
    for (int i = 0; i < lupa->count(); ++i)
        polozky << lupa->itemText(i);
    EXPECT_EQ(polozky, (QStringList{QStringLiteral("50%"), QStringLiteral("100%"), QStringLiteral("Celá šířka"),
                                    QStringLiteral("Celá strana"), QStringLiteral("1000%")}));
    EXPECT_EQ(lupa->currentText(), QStringLiteral("Celá šířka"));

    auto *plocha = Prvek<QScrollArea>(f, "Plocha");
    auto *stranka = plocha->widget();
    // Fitted to the width: the page fills the view's width without a horizontal scroll.
    EXPECT_LE(stranka->width(), plocha->viewport()->width());
    EXPECT_GT(stranka->width(), plocha->viewport()->width() * 3 / 4);

    // Pixels per tenth of a millimetre: the logical dots per inch over the 254 tenths in an inch.
    const qreal naJednotku = f.logicalDpiX() / 254.0;
    struct Pripad
    {
        int index;
        qreal nasobek;
    };
    for (const Pripad &p : {Pripad{1, 1.0}, Pripad{0, 0.5}, Pripad{4, 10.0}}) {
        lupa->setCurrentIndex(p.index);
        // setCurrentIndex does not emit activated, which Qt sends only for a user's choice, so the
        // test emits it to apply the zoom.
        emit lupa->activated(p.index);
        EXPECT_NEAR(f.meritko(), p.nasobek * naJednotku, 1e-9) << p.index;
        // The page widget is the A4 width of 2100 tenths scaled, plus 24 pixels of margin; at 96
        // dpi and 100 % that is 2100 × 96 / 254 + 24, about 818.
        EXPECT_NEAR(stranka->width(), 2100 * p.nasobek * naJednotku + 24, 2) << p.index;
    }
    lupa->setCurrentIndex(3);
    emit lupa->activated(3);
    // "Celá strana" fits the whole page height into the view.
    EXPECT_LE(stranka->height(), plocha->viewport()->height());

    // Showing again starts fitted to the width with one copy.
    f.PocetKopii = 4;
    // Hiding and showing again must reset both the zoom and the copy count set to 4 above.
    f.hide();
    f.show();
    EXPECT_EQ(lupa->currentText(), QStringLiteral("Celá šířka"));
    EXPECT_EQ(f.PocetKopii, 1);
}

TEST(Nahled, EscapeAndZavritClose)
{
    DokumentTisku d = Dokument(2);
    for (bool klavesou : {true, false}) {
        TpreviewF f;
        bool zavreno = false;
        // The timer fires inside Ukaz's own event loop, as Ukaz returns only when the window
        // closes.
        QTimer::singleShot(0, &f, [&] {
            if (klavesou) {
                QTest::keyClick(&f, Qt::Key_Escape);
            } else if (auto *zavrit = f.findChild<QPushButton *>(QStringLiteral("Zavrit_Btn"))) {
                QTest::mouseClick(zavrit, Qt::LeftButton);
            }
            // Judged while the window's own loop still runs; a window that stayed open
            // is closed here, so that the test fails instead of waiting for ever.
            zavreno = !f.isVisible();
            if (!zavreno)
                f.reject();
        });
        f.Ukaz(d);
        EXPECT_TRUE(zavreno) << (klavesou ? "Esc" : "Zavřít");
        EXPECT_FALSE(f.isVisible());
    }
}

TEST(Nahled, OpensWithItsFrameWithinTheScreen)
{
    DokumentTisku d = Dokument(1);
    TpreviewF f;
    f.setDokument(&d);
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    // Under a window manager the frame comes a moment later, and its parts one by one.
    if (QGuiApplication::platformName() != QLatin1String("offscreen"))
        QTest::qWait(1500);
    const QRect plocha = f.screen()->availableGeometry();
    const QRect ramec = f.frameGeometry();
    EXPECT_TRUE(plocha.contains(ramec)) << "frame " << ramec.x() << "," << ramec.y() << " " << ramec.width() << "x"
                                        << ramec.height() << ", window " << f.geometry().y() << " "
                                        << f.geometry().height() << ", area " << plocha.height();
}

TEST(Nahled, KeepsMinimumWidthAndRightEdgeButtons)
{
    DokumentTisku d = Dokument(1);
    TpreviewF f;
    f.setDokument(&d);
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    for (int sirka : {300, 700, 1200}) {
        f.resize(sirka, 600);
        QApplication::processEvents();
        // The window keeps at least 600 pixels of width, even when 300 is asked for.
        EXPECT_GE(f.width(), 600);
        auto *zavrit = Prvek<QPushButton>(f, "Zavrit_Btn");
        auto *tisk = Prvek<QPushButton>(f, "Tisk_Btn");
        auto *nastaveni = Prvek<QToolButton>(f, "Nastaveni_Btn");
        // QRect::right() is left + width - 1, hence the - 1 in each gap: 20 to the window edge, 30
        // between Tisk and Zavřít, 15 between the settings button and Tisk.
        EXPECT_EQ(f.width() - zavrit->geometry().right() - 1, 20) << sirka;
        EXPECT_EQ(zavrit->geometry().left() - tisk->geometry().right() - 1, 30) << sirka;
        EXPECT_EQ(tisk->geometry().left() - nastaveni->geometry().right() - 1, 15) << sirka;
    }
}

// The check protocol in the preview: its errors in the list "Chyba", the first selected;
// a click on an error's line selects it; F1 and "Nápověda k chybě" ask for the help of
// the selected error. Other documents have no such list.
TEST(Nahled, ProtocolErrorsOfferTheirHelp)
{
    TCisChyb katalog;
    // The catalogue holds the short texts that the list shows after each error number.
    for (const auto &[cislo, text] : {std::pair{22, "Součet hlasů stran se nerovná počtu platných hlasů"},
                                      std::pair{24, "Kandidát má více hlasů než je odevzdaných obálek"},
                                      std::pair{21, "Strana má více hlasů než je platných hlasů"}}) {
        TChybaInfo i;
        i.Chyba = cislo;
        i.ZkrText = QString::fromUtf8(text);
        katalog.Pridej(i);
    }
    TChybProt prot(&katalog);
    // The first argument shows as a "Strana N:" prefix in the list, 0 giving none; the 37 errors
    // 21 below make the protocol longer than one page.
    prot.PridejChybu(0, 22);
    prot.PridejChybu(3, 24, QStringLiteral("(kand. č. 5)"));
    for (int strana = 4; strana <= 40; ++strana)
        prot.PridejChybu(strana, 21);
    Tisk t;
    UdajeProtokolu u;
    u.Obec = QStringLiteral("999999");
    u.Okrsek = 999;
    // SestavProtokol records each error's lines with their pages in d.chyby, which the click and
    // the list turn below use.
    SestavProtokol(t, u, prot);
    DokumentTisku d = t.dokument();
    ASSERT_GT(d.pocetStran(), 1);

    TpreviewF f;
    f.setDokument(&d);
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    QSignalSpy napoveda(&f, &TpreviewF::napovedaKChybe);
    auto *seznam = Prvek<QComboBox>(f, "Chyba_CB");
    EXPECT_TRUE(seznam->isVisible());
    // One entry per protocol error; the first two come in the order they were added.
    ASSERT_EQ(seznam->count(), prot.Count());
    EXPECT_EQ(seznam->itemText(0), QStringLiteral("22 - Součet hlasů stran se nerovná počtu platných hlasů"));
    EXPECT_EQ(seznam->itemText(1), QStringLiteral("Strana 3: 24 - Kandidát má více hlasů než je odevzdaných obálek "
                                                  "(kand. č. 5)"));
    EXPECT_EQ(f.vybranaChyba(), 0);
    // F1 asks for help on the selected first error, so the signal carries 22.
    QTest::keyClick(&f, Qt::Key_F1);
    ASSERT_EQ(napoveda.size(), 1);
    EXPECT_EQ(napoveda.at(0).at(0).toInt(), 22);

    // A click on the second error's line on the page.
    auto *stranka = f.findChild<QWidget *>(QStringLiteral("Nahled_Stranky"));
    ASSERT_TRUE(stranka);
    const RadekNaStrane r = d.chyby.at(1).radky.first();
    ASSERT_EQ(r.strana, 0);
    // A point inside the line: 12 pixels of page margin plus 600 tenths across, and the middle of
    // the line's y1 to y2, both scaled by meritko.
    const QPoint bod(12 + qRound(600 * f.meritko()), 12 + qRound((r.y1 + r.y2) / 2.0 * f.meritko()));
    QTest::mouseClick(stranka, Qt::LeftButton, Qt::NoModifier, bod);
    EXPECT_EQ(f.vybranaChyba(), 1);
    // The button asks for the same help as F1, now for the clicked error 24.
    Prvek<QPushButton>(f, "NapovedaKChybe_Btn")->click();
    ASSERT_EQ(napoveda.size(), 2);
    EXPECT_EQ(napoveda.at(1).at(0).toInt(), 24);

    // An error chosen in the list turns to its page.
    seznam->setCurrentIndex(seznam->count() - 1);
    // Choosing the last error turns to its page; page indices in d.chyby start at 0, the label
    // counts from 1.
    const int strana = d.chyby.last().radky.first().strana + 1;
    EXPECT_EQ(Popisek(f), QStringLiteral("Strana %1 z %2").arg(strana).arg(d.pocetStran()));
    // The last error lies beyond the first page, so this shows a real turn.
    EXPECT_GT(strana, 1);

    DokumentTisku jiny = Dokument(2);
    f.setDokument(&jiny);
    // A document without protocol errors hides the panel, and F1 then emits nothing.
    EXPECT_FALSE(Prvek<QWidget>(f, "Chyby_Panel")->isVisible());
    QTest::keyClick(&f, Qt::Key_F1);
    EXPECT_EQ(napoveda.size(), 2);
}

TEST(Nahled, PrintsTheChosenRangeAndCopiesToThePrinter)
{
    testsupport::TempDir dir;
    DokumentTisku d = Dokument(3);
    TpreviewF f;
    f.setDokument(&d);
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    const QString pdf = dir.file(QStringLiteral("tisk.pdf"));
    // The printer writes a PDF file instead of going to a device.
    f.tiskarna().setOutputFormat(QPrinter::PdfFormat);
    f.tiskarna().setOutputFileName(pdf);

    // A range from 2 to 3 with 2 copies; the range is stored in the document itself.
    f.prevezmiNastaveni(true, 2, 3, 2);
    EXPECT_EQ(d.odStrany, 2);
    EXPECT_EQ(d.doStrany, 3);
    QTest::mouseClick(Prvek<QPushButton>(f, "Tisk_Btn"), Qt::LeftButton);
    const QStringList stranky = printtest::pdfText(pdf).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    QStringList nalezeno;
    // Keeps only "strana N" from each printed page's line.
    for (const QString &s : stranky)
        if (s.contains(QStringLiteral("strana")))
            nalezeno << s.trimmed().section(QLatin1Char(' '), 0, 1);
    // Copies repeat the whole range: 2, 3, 2, 3.
    EXPECT_EQ(nalezeno, (QStringList{QStringLiteral("strana 2"), QStringLiteral("strana 3"), QStringLiteral("strana 2"),
                                     QStringLiteral("strana 3")}));
    EXPECT_EQ(printtest::pdfInfo(pdf, QStringLiteral("Title")), QStringLiteral("ZQT3.pdf"));

    // No range chosen: all pages; copies at least one.
    f.prevezmiNastaveni(false, 0, 0, 0);
    // With no range the whole document is set, and 0 copies becomes 1.
    EXPECT_EQ(d.odStrany, 1);
    EXPECT_EQ(d.doStrany, 3);
    EXPECT_EQ(f.PocetKopii, 1);
    // Prints again into the same file, now with 3 pages.
    ASSERT_TRUE(f.tiskni().ok());
    EXPECT_EQ(printtest::pdfInfo(pdf, QStringLiteral("Pages")), QStringLiteral("3"));
}

TEST(Nahled, PrinterSetupOffersThePagesAndKeepsTheCopies)
{
    DokumentTisku d = Dokument(4);
    TpreviewF f;
    f.setDokument(&d);
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    f.PocetKopii = 3;
    bool videno = false;
    // The modal dialog opened by the click below is reached through a timer, as the click does not
    // return while the dialog runs.
    QTimer::singleShot(50, &f, [&] {
        auto *dlg = qobject_cast<QPrintDialog *>(QApplication::activeModalWidget());
        ASSERT_TRUE(dlg);
        videno = true;
        EXPECT_EQ(dlg->minPage(), 1);
        EXPECT_EQ(dlg->maxPage(), 4);
        // The dialog offers pages 1 to 4 with page-range printing; a range is then chosen and the
        // dialog cancelled.
        EXPECT_TRUE(dlg->testOption(QAbstractPrintDialog::PrintPageRange));
        dlg->printer()->setPrintRange(QPrinter::PageRange);
        dlg->printer()->setFromTo(2, 3);
        dlg->done(QDialog::Rejected);
    });
    QTest::mouseClick(Prvek<QToolButton>(f, "Nastaveni_Btn"), Qt::LeftButton);
    EXPECT_TRUE(videno);
    // Cancelled: nothing changes.
    EXPECT_EQ(d.odStrany, 1);
    EXPECT_EQ(d.doStrany, 4);
    EXPECT_EQ(f.PocetKopii, 3);
}

TEST(Nahled, NoPrinterIsAWarningNotASilentSuccess)
{
    // Test mode makes shown messages readable through zobrazene; the list is emptied first so only
    // this test's message counts.
    hlaseni::nastavTestovaciRezim(true);
    hlaseni::vymazZobrazene();
    DokumentTisku d = Dokument(1);
    TpreviewF f;
    f.setDokument(&d);
    f.tiskarna().setOutputFormat(QPrinter::PdfFormat);
    // A PDF printer without a file name stands for no printer being available.
    f.tiskarna().setOutputFileName(QString());
    EXPECT_FALSE(f.tiskni().ok());
    ASSERT_EQ(hlaseni::zobrazene().size(), 1);
    EXPECT_TRUE(hlaseni::zobrazene()[0].text.startsWith(QStringLiteral("Není k dispozici žádná tiskárna.")));
    // Test mode is switched off again for the tests that follow.
    hlaseni::nastavTestovaciRezim(false);

    // VystupNaTiskarnu prints through the preview's printer, still without a file, so it fails as
    // well.
    VystupNaTiskarnu v(f);
    EXPECT_FALSE(v.tiskni(d).ok());
}

TEST(Nahled, DirectPrintingGoesToTheCurrentPrinterWithItsCopies)
{
    testsupport::TempDir dir;
    TpreviewF f;
    const QString pdf = dir.file(QStringLiteral("primy.pdf"));
    f.tiskarna().setOutputFormat(QPrinter::PdfFormat);
    f.tiskarna().setOutputFileName(pdf);
    VystupNaTiskarnu v(f);
    DokumentTisku d = Dokument(2);
    // Direct printing takes the copy count from the document: 2 pages × 3 copies = 6 pages.
    d.pocetKopii = 3;
    ASSERT_TRUE(v.tiskni(d).ok());
    EXPECT_EQ(printtest::pdfInfo(pdf, QStringLiteral("Pages")), QStringLiteral("6"));
}

TEST(PocetKopii, OffersTwoAndAcceptsOneToNine)
{
    struct Pripad
    {
        const char *napsano; // typed over the selected "2"; nullptr: just Enter
        int pocet;
    };
    // The dialog opens with "2" selected, and anything outside 1 to 9, such as 0, an empty field
    // or "-", gives 1.
    const Pripad pripady[] = {
        {nullptr, 2},
        {"5", 5},
        {"9", 9},
        {"1", 1},
        {"0", 1},
        {"a", 1},
        {"", 1},
        {"-", 1},
        // Only digits can be typed: the letter is refused and the digit after it taken.
        {"a7", 7},
    };
    for (const Pripad &p : pripady) {
        TZ_PocetKopii_F f;
        // Set to 7 to show that opening the dialog replaces it with 2.
        f.PocetKopii = 7;
        QTimer::singleShot(0, &f, [&] {
            QLineEdit *e = f.Z_PocetKopii_Ed;
            EXPECT_EQ(e->text(), QStringLiteral("2"));
            EXPECT_EQ(f.PocetKopii, 2);
            // Keys are sent only once the field has the focus.
            EXPECT_TRUE(QTest::qWaitFor([e] { return e->hasFocus(); }));
            if (p.napsano) {
                // Backspace removes the selected "2" before the new text is typed.
                QTest::keyClick(e, Qt::Key_Backspace);
                if (*p.napsano)
                    QTest::keyClicks(e, QString::fromLatin1(p.napsano));
            }
            // Escape does not close it; Enter confirms.
            QTest::keyClick(e, Qt::Key_Escape);
            EXPECT_TRUE(f.isVisible());
            QTest::keyClick(e, Qt::Key_Return);
        });
        // exec runs the loop in which the timer above fires; Enter ends it with Accepted.
        EXPECT_EQ(f.exec(), QDialog::Accepted);
        EXPECT_EQ(f.PocetKopii, p.pocet) << (p.napsano ? p.napsano : "(Enter)");
    }
    TZ_PocetKopii_F f;
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Tisk zápisu"));
    // A fixed dialog with a close button only; closing it confirms the number shown.
    EXPECT_TRUE(f.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(f.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    // The count is shown centred while the field does not have the focus.
    EXPECT_EQ(f.Z_PocetKopii_Ed->maxDelkaPsani(), 1);
    EXPECT_EQ(f.Z_PocetKopii_Ed->alignment() & Qt::AlignHCenter, Qt::AlignHCenter);
    // Closing the window instead of pressing Enter still accepts, with the offered 2.
    QTimer::singleShot(0, &f, [&] { f.close(); });
    EXPECT_EQ(f.exec(), QDialog::Accepted);
    EXPECT_EQ(f.PocetKopii, 2);
}

} // namespace
