// Every dialog of the precinct program from the keyboard and for a screen reader: Enter
// presses the focused button, every control has a name, the small dialogs are fixed.

#include "platform/widgets/Hlaseni.h"
#include "print/Tisk.h"
#include "print/preview/TZ_PocetKopii_F.h"
#include "print/preview/TpreviewF.h"
#include "shell/TZ_ExportDat_F.h"
#include "shell/TZ_Info_F.h"
#include "shell/TZ_OProgramu_F.h"
#include "shell/TZ_info83_F.h"
#include "shell/TZ_infoE_F.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

// A name, used for the trace and for picking entries by name, and a factory that returns a new
// dialog that is not yet shown; every caller takes ownership of the result in a unique_ptr.
struct Dialog
{
    const char *nazev;
    std::function<QDialog *()> vytvor;
};

// Each factory sets its dialog up so that all its buttons can be pressed with no further setup.
// The fixed-size test picks entries by comparing names with qstrcmp, so its names must match these
// exactly.
const Dialog kDialogy[] = {
    {"TZ_ExportDat_F", [] { return new TZ_ExportDat_F(new TZ_infoE_F); }},
    {"TZ_infoE_F",
     [] {
         auto *d = new TZ_infoE_F;
         // The removal callback always returns false, so pressing the removal button in these
         // tests never removes anything.
         d->nastavOdebrani(QStringLiteral("/media/usb"), [](const QString &) { return false; });
         return d;
     }},
    {"TZ_info83_F", [] { return new TZ_info83_F; }},
    {"TZ_PocetKopii_F", [] { return new TZ_PocetKopii_F; }},
    {"TZ_Info_F",
     [] {
         auto *d = new TZ_Info_F;
         // A fixed clock makes the dialog show the same date and time on every run.
         d->setHodiny([] { return QDateTime(QDate(2026, 9, 23), QTime(14, 0)); });
         return d;
     }},
    {"TZ_OProgramu_F", [] { return new TZ_OProgramu_F; }},
    {"TpreviewF",
     [] {
         // Three pages on the second: every page button has somewhere to go.
         static DokumentTisku dokument = [] {
             // Being static, the document is built on the first call only and shared by every
             // later preview; the preview keeps only its address, so it has to outlive each
             // dialog.
             Tisk t;
             t.ZacatekTisku();
             // Three passes, each printing one text labelled with the pass number, from "strana 1"
             // to "strana 3".
             for (int i = 1; i <= 3; ++i) {
                 t.VratCanvas();
                 t.PoziceY = 300;
                 t.TiskniText(0, 200, 0, QStringLiteral("strana %1").arg(i));
             }
             return t.dokument();
         }();
         auto *d = new TpreviewF;
         d->setDokument(&dokument);
         d->jdiNaStranu(2);
         return d;
     }},
};

} // namespace

TEST(Dialogy, EnterPressesTheFocusedButtonOfEveryDialog)
{
    // The test mode is switched on before any dialog is built and switched off again after the
    // last one.
    hlaseni::nastavTestovaciRezim(true);
    for (const Dialog &d : kDialogy) {
        SCOPED_TRACE(d.nazev);
        // Owned per iteration, so each dialog is destroyed before the next entry is built.
        std::unique_ptr<QDialog> dlg(d.vytvor());
        // The removal button of the information dialog is shown by the export only.
        if (auto *odebrat = dlg->findChild<QToolButton *>(QStringLiteral("Odebrat_Btn")))
            odebrat->setVisible(true);
        // Counts the buttons actually pressed; the check at the end fails any dialog with no
        // button Enter can reach.
        int tlacitek = 0;
        // A dialog a button opens itself (the printer setup) is closed as soon as it shows.
        QTimer zavirac;
        // Every 10 ms, any modal widget other than the dialog under test is closed, so a nested
        // modal loop opened by a button returns and the loop can go on.
        QObject::connect(&zavirac, &QTimer::timeout, [&] {
            QWidget *m = QApplication::activeModalWidget();
            if (m && m != dlg.get())
                m->close();
        });
        zavirac.start(10);
        for (QAbstractButton *b : dlg->findChildren<QAbstractButton *>()) {
            // Hidden buttons and buttons that never take focus cannot be reached by Enter, so they
            // are not counted.
            if (b->isHidden() || b->focusPolicy() == Qt::NoFocus)
                continue;
            SCOPED_TRACE(b->objectName().toStdString() + " " + b->text().toStdString());
            // A page button moves the preview; going back to page 2 of 3 before every button keeps
            // both the forward and the backward buttons able to act.
            if (auto *nahled = qobject_cast<TpreviewF *>(dlg.get()))
                nahled->jdiNaStranu(2);
            // A previous button may have closed the dialog (OK, Cancel), so it is shown again
            // before the next one.
            if (!dlg->isVisible())
                dlg->show();
            dlg->activateWindow();
            // Focus is only given to a widget in the active window, hence the wait before
            // setFocus.
            ASSERT_TRUE(QTest::qWaitForWindowActive(dlg.get()));
            b->setFocus(Qt::TabFocusReason);
            ASSERT_TRUE(QTest::qWaitFor([&] { return b->hasFocus(); }, 2000));
            QSignalSpy stisknuto(b, &QAbstractButton::clicked);
            QTest::keyClick(b, Qt::Key_Return);
            // Exactly one clicked signal per Return: none means Enter was ignored, two means it
            // also reached another button.
            EXPECT_EQ(stisknuto.count(), 1);
            ++tlacitek;
        }
        EXPECT_GT(tlacitek, 0);
    }
    hlaseni::nastavTestovaciRezim(false);
    hlaseni::vymazZobrazene();
}

TEST(Dialogy, EveryControlHasAnAccessibleName)
{
    for (const Dialog &d : kDialogy) {
        SCOPED_TRACE(d.nazev);
        std::unique_ptr<QDialog> dlg(d.vytvor());
        dlg->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dlg.get()));
        for (QWidget *w : dlg->findChildren<QWidget *>()) {
            // The line edit inside an editable combo box is skipped, because the combo box itself
            // carries the name.
            const bool ovladaci = qobject_cast<QAbstractButton *>(w) || qobject_cast<QComboBox *>(w) ||
                                  (qobject_cast<QLineEdit *>(w) && !qobject_cast<QComboBox *>(w->parentWidget()));
            if (!ovladaci)
                continue;
            QAccessibleInterface *a = QAccessible::queryAccessibleInterface(w);
            ASSERT_NE(a, nullptr);
            // Trimming makes a name of spaces only count as empty.
            EXPECT_FALSE(a->text(QAccessible::Name).trimmed().isEmpty())
                << w->metaObject()->className() << " " << w->objectName().toStdString();
        }
        dlg->hide();
    }
}

TEST(Dialogy, ExportAndCopiesDialogsAreFixedWithACloseButtonOnly)
{
    // The inner loop finds the entry with that name; a name with no entry would run no checks at
    // all.
    for (const char *nazev : {"TZ_ExportDat_F", "TZ_PocetKopii_F"}) {
        SCOPED_TRACE(nazev);
        for (const Dialog &d : kDialogy) {
            if (qstrcmp(d.nazev, nazev) != 0)
                continue;
            std::unique_ptr<QDialog> dlg(d.vytvor());
            dlg->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(dlg.get()));
            const Qt::WindowFlags f = dlg->windowFlags();
            EXPECT_TRUE(f & Qt::WindowCloseButtonHint);
            EXPECT_FALSE(f & Qt::WindowMinimizeButtonHint);
            EXPECT_FALSE(f & Qt::WindowMaximizeButtonHint);
            // Equal minimum and maximum sizes mean the dialog cannot be resized.
            EXPECT_EQ(dlg->minimumSize(), dlg->maximumSize());
            // A window manager that minimises or maximises it anyway gets it back as it was.
            for (Qt::WindowState stav : {Qt::WindowMinimized, Qt::WindowMaximized}) {
                dlg->setWindowState(stav);
                // Each requested state must give way to WindowNoState within two seconds.
                EXPECT_TRUE(QTest::qWaitFor([&] { return dlg->windowState() == Qt::WindowNoState; }, 2000)) << stav;
            }
            dlg->hide();
        }
    }
}

TEST(Dialogy, PreviewOpensWithinTheScreenAtPageWidth)
{
    TpreviewF nahled;
    nahled.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&nahled));
    // availableGeometry leaves out the screen areas the desktop reserves, such as panels.
    const QRect k = nahled.screen()->availableGeometry();
    EXPECT_TRUE(k.contains(nahled.geometry()))
        << nahled.geometry().width() << "x" << nahled.geometry().height() << " in " << k.width() << "x" << k.height();
    EXPECT_EQ(nahled.lupa(), TpreviewF::Lupa::CelaSirka);
}
