/*
 * Tests that platform::nastavCeskeProstredi switches the running application to Czech. The tests
 * cover the locale, the context menus of edit fields, the standard buttons, the folder type name,
 * the file dialog and the print dialog. The helpers gather the visible texts of a menu or of a
 * whole widget tree, with accelerator marks and shortcuts stripped. Each check then looks for
 * expected Czech texts and rejects any text found in kAnglicky. The fixture runs the setup once
 * per suite and keeps its success and message in static fields, which each test asserts first. A
 * separate test points the setup at an empty directory and checks that the failure is reported as
 * one Czech line while the rest of the start still happens.
 */
#include "platform/CeskeProstredi.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTreeView>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Visible texts without accelerator marks and shortcuts ("&Copy\tCtrl+C" -> "Copy").
QString bezZnacek(QString t)
{
    // Only the part before the first tab is kept, which drops the shortcut; a text without a tab
    // comes back whole.
    t = t.section(QLatin1Char('\t'), 0, 0);
    t.remove(QLatin1Char('&'));
    return t.trimmed();
}

// Separators are skipped because they carry no text to compare.
QStringList textyMenu(const QMenu &menu)
{
    QStringList texty;
    for (const QAction *a : menu.actions())
        if (!a->isSeparator())
            texty << bezZnacek(a->text());
    return texty;
}

QStringList textyOkna(const QWidget &okno)
{
    QStringList texty;
    // findChildren searches recursively, so widgets nested in frames and stacked pages of a dialog
    // are included as well.
    for (const QWidget *w : okno.findChildren<QWidget *>()) {
        // Tool tips are read from every widget, not only labels and buttons, so texts shown only
        // on hover are checked too.
        texty << bezZnacek(w->toolTip());
        if (const auto *l = qobject_cast<const QLabel *>(w))
            texty << bezZnacek(l->text());
        if (const auto *b = qobject_cast<const QAbstractButton *>(w))
            texty << bezZnacek(b->text());
        if (const auto *g = qobject_cast<const QGroupBox *>(w))
            texty << bezZnacek(g->title());
        if (const auto *t = qobject_cast<const QTabWidget *>(w))
            for (int i = 0; i < t->count(); ++i)
                texty << bezZnacek(t->tabText(i));
        // The columns of the file list.
        if (const auto *v = qobject_cast<const QTreeView *>(w))
            for (int i = 0; v->model() && i < v->model()->columnCount(v->rootIndex()); ++i)
                texty << v->model()->headerData(i, Qt::Horizontal).toString();
    }
    // Widgets with no tool tip or text add empty strings; removing them keeps failure messages
    // limited to real texts.
    texty.removeAll(QString());
    return texty;
}

// The English texts Qt shows when its translation is not loaded.
const QStringList kAnglicky = {
    // The edit fields' context menu and standard buttons.
    "Undo", "Redo", "Cut", "Copy", "Paste", "Delete", "Select All", "Copy Link Location", "Cancel", "Save", "Open",
    "Yes", "No", "Close", "Apply",
    // The file dialog.
    "Look in:", "File name:", "Directory:", "Files of type:", "Save as:", "Choose", "Back", "Forward",
    "Parent Directory", "Create New Folder", "List View", "Detail View", "Name", "Size", "Type", "Date Modified",
    // The print dialog.
    "Print", "Printer", "Name:", "Properties", "Options >>", "Copies", "Print range", "Print all", "Pages from",
    "Pages", "Collate", "Reverse", "Options", "Double Sided Printing", "Off", "Long side binding",
    "Short side binding"};

class CeskeProstredi : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // The setup runs once for all tests of the fixture. qApp is dereferenced, so an
        // application object must already exist when the suite starts.
        const Status s = platform::nastavCeskeProstredi(*qApp);
        nacteno = s.ok();
        hlaseni = s.error();
    }
    static bool nacteno;
    static QString hlaseni;
};
bool CeskeProstredi::nacteno = false;
QString CeskeProstredi::hlaseni;

TEST_F(CeskeProstredi, QtTextsAreCzechAfterStart)
{
    // The test stops here when the setup failed, so its message is shown instead of a long list of
    // English texts.
    ASSERT_TRUE(nacteno) << hlaseni.toStdString();
    // A successful status could still carry a message, and this check expects none.
    EXPECT_TRUE(hlaseni.isEmpty()) << hlaseni.toStdString();
    EXPECT_EQ(QLocale().language(), QLocale::Czech);
    // The Czech locale writes decimals with a comma, as in 1,5.
    EXPECT_EQ(QLocale().decimalPoint(), QStringLiteral(","));

    // The edit fields' context menu.
    QLineEdit edit;
    edit.setText(QStringLiteral("abc"));
    std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
    const QStringList polozky = textyMenu(*menu);
    for (const QString &t : QStringList{"Zpět", "Vyjmout", "Kopírovat", "Vložit", "Smazat", "Vybrat vše"})
        EXPECT_TRUE(polozky.contains(t)) << t.toStdString() << " in " << polozky.join(" | ").toStdString();

    // The read-only text fields' context menu (the setup's log, the help window).
    QPlainTextEdit zaznam(QStringLiteral("Instaluji..."));
    zaznam.setReadOnly(true);
    zaznam.selectAll();
    // The point is the position in the viewport where Qt looks for a link under the cursor.
    std::unique_ptr<QMenu> menuZaznamu(zaznam.createStandardContextMenu(QPoint(1, 1)));
    const QStringList polozkyZaznamu = textyMenu(*menuZaznamu);
    // Every item of this menu is checked against the English list, because a read-only field
    // offers a different set of items than an editable one.
    for (const QString &t : polozkyZaznamu)
        EXPECT_FALSE(kAnglicky.contains(t)) << t.toStdString() << " in " << polozkyZaznamu.join(" | ").toStdString();
    EXPECT_TRUE(polozkyZaznamu.contains(QStringLiteral("Kopírovat"))) << polozkyZaznamu.join(" | ").toStdString();

    // Standard buttons our code leaves to Qt.
    QDialogButtonBox tlacitka(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Save |
                              QDialogButtonBox::Yes | QDialogButtonBox::No | QDialogButtonBox::Close);
    EXPECT_EQ(bezZnacek(tlacitka.button(QDialogButtonBox::Cancel)->text()), QStringLiteral("Zrušit"));
    EXPECT_EQ(bezZnacek(tlacitka.button(QDialogButtonBox::Save)->text()), QStringLiteral("Uložit"));
    EXPECT_EQ(bezZnacek(tlacitka.button(QDialogButtonBox::Yes)->text()), QStringLiteral("Ano"));
    EXPECT_EQ(bezZnacek(tlacitka.button(QDialogButtonBox::No)->text()), QStringLiteral("Ne"));
    EXPECT_EQ(bezZnacek(tlacitka.button(QDialogButtonBox::Close)->text()), QStringLiteral("Zavřít"));

    // The file list's type column (Qt's own translation lacks it).
    QTemporaryDir slozka;
    // QTemporaryDir creates a real directory, so the provider reports the type name of a folder.
    EXPECT_EQ(QFileIconProvider().type(QFileInfo(slozka.path())), QStringLiteral("Složka"));

    // The file dialog Qt draws itself (no platform dialog offscreen or on a bare X server),
    // as for saving a document to a PDF file, and as for choosing a folder.
    for (QFileDialog::FileMode rezim : {QFileDialog::AnyFile, QFileDialog::Directory}) {
        QFileDialog dialog(nullptr, QStringLiteral("Uložit"), QDir::tempPath(), QStringLiteral("Dokument PDF (*.pdf)"));
        // This forces the dialog Qt builds from widgets, whose children textyOkna can inspect.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setFileMode(rezim);
        // Save mode and Directory mode show different labels and buttons, so each mode's English
        // texts are checked.
        if (rezim == QFileDialog::AnyFile)
            dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.show();
        const QStringList texty = textyOkna(dialog);
        EXPECT_TRUE(texty.contains(QStringLiteral("Zrušit"))) << texty.join(" | ").toStdString();
        for (const QString &t : texty)
            EXPECT_FALSE(kAnglicky.contains(t)) << t.toStdString() << " in " << texty.join(" | ").toStdString();
        dialog.hide();
    }
}

TEST_F(CeskeProstredi, PrintDialogIsCzech)
{
    ASSERT_TRUE(nacteno) << hlaseni.toStdString();
    QPrinter tiskarna;
    QPrintDialog dialog(&tiskarna);
    dialog.show();
    const QStringList texty = textyOkna(dialog);
    // Requiring these texts ensures that the dialog actually showed its page range and duplex
    // options, and not an empty window.
    for (const QString &t : {QStringLiteral("Oboustranný tisk"), QStringLiteral("Strany"), QStringLiteral("Zrušit")})
        EXPECT_TRUE(texty.contains(t)) << t.toStdString() << " in " << texty.join(" | ").toStdString();
    for (const QString &t : texty)
        EXPECT_FALSE(kAnglicky.contains(t)) << t.toStdString() << " in " << texty.join(" | ").toStdString();
    dialog.hide();
}

TEST(CeskeProstrediBezPrekladu, MissingTranslationIsReportedAndStartGoesOn)
{
    QTemporaryDir prazdny;
    ASSERT_TRUE(prazdny.isValid());
    // The second argument makes the setup look for translations in the empty directory, where
    // qtbase_cs.qm cannot be found.
    const Status s = platform::nastavCeskeProstredi(*qApp, prazdny.path());
    EXPECT_FALSE(s.ok());
    const QString chyby = s.error();

    // One Czech line naming the missing file.
    const QString soubor = QDir(prazdny.path()).filePath(QStringLiteral("qtbase_cs.qm"));
    EXPECT_FALSE(chyby.isEmpty());
    // The report must fit on one line.
    EXPECT_FALSE(chyby.contains(QLatin1Char('\n'))) << chyby.toStdString();
    EXPECT_TRUE(chyby.contains(soubor)) << chyby.toStdString();
    EXPECT_TRUE(chyby.contains(QStringLiteral("překlad"))) << chyby.toStdString();

    // The rest of the start still happened and windows work.
    EXPECT_EQ(QLocale().language(), QLocale::Czech);
    QDialogButtonBox tlacitka(QDialogButtonBox::Cancel);
    EXPECT_NE(tlacitka.button(QDialogButtonBox::Cancel), nullptr);
}

} // namespace
