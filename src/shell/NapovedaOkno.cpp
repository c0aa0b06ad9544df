/*
 * A non-modal help viewer: the constructor builds a search row, a text browser, a result line and
 * a close button, and wires Enter, the buttons, the platform's Find key and F3/Shift+F3 to
 * hledej(). otevri() loads a local HTML file into the browser and jumps to an optional anchor.
 * hledej() searches from the current selection, or from the top of the visible part on a first
 * search, and wraps once to the other end of the page before it reports a miss. The window is
 * re-centred every time it is shown.
 */
#include "shell/NapovedaOkno.h"

#include "platform/widgets/Klavesnice.h"
#include "platform/widgets/Vzhled.h"

#include <QAction>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

NapovedaOkno::NapovedaOkno(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("NapovedaOkno"));
    setWindowTitle(QStringLiteral("Nápověda"));
    setModal(false);
    setSizeGripEnabled(true);

    auto *hledatL = new QLabel(QStringLiteral("&Hledat:"), this);
    m_hledat = new QLineEdit(this);
    m_hledat->setObjectName(QStringLiteral("Hledat_Ed"));
    m_hledat->setAccessibleName(QStringLiteral("Hledat v nápovědě"));
    m_hledat->setClearButtonEnabled(true);
    hledatL->setBuddy(m_hledat);
    m_dalsi = new QPushButton(QStringLiteral("&Další"), this);
    m_dalsi->setObjectName(QStringLiteral("Dalsi_Btn"));
    m_dalsi->setToolTip(QStringLiteral("Najít další výskyt (Enter, F3)"));
    m_predchozi = new QPushButton(QStringLiteral("&Předchozí"), this);
    m_predchozi->setObjectName(QStringLiteral("Predchozi_Btn"));
    m_predchozi->setToolTip(QStringLiteral("Najít předchozí výskyt (Shift+F3)"));
    auto *obsah = new QPushButton(QStringLiteral("&Obsah"), this);
    obsah->setObjectName(QStringLiteral("Obsah_Btn"));
    m_vysledek = new QLabel(this);
    m_vysledek->setObjectName(QStringLiteral("Vysledek_L"));

    m_browser = new QTextBrowser(this);
    m_browser->setObjectName(QStringLiteral("Napoveda_TB"));
    m_browser->setAccessibleName(QStringLiteral("Text nápovědy"));
    // Links inside the help are followed by the browser itself; with external opening off, no link
    // is handed to the desktop's default program.
    m_browser->setOpenExternalLinks(false);
    m_browser->setOpenLinks(true);
    auto *zavrit = new QPushButton(QStringLiteral("Zavřít"), this);
    zavrit->setObjectName(QStringLiteral("Zavrit_Btn"));
    // Enter in the search field searches; no button of this window is pressed by it.
    for (QPushButton *b : {m_dalsi, m_predchozi, obsah, zavrit})
        b->setAutoDefault(false);

    auto *hledani = new QHBoxLayout;
    hledani->addWidget(hledatL);
    hledani->addWidget(m_hledat, 1);
    hledani->addWidget(m_dalsi);
    hledani->addWidget(m_predchozi);
    hledani->addWidget(obsah);
    auto *dole = new QHBoxLayout;
    dole->addWidget(m_vysledek, 1);
    dole->addWidget(zavrit);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(hledani);
    layout->addWidget(m_browser, 1);
    layout->addLayout(dole);

    connect(m_hledat, &QLineEdit::returnPressed, this, [this] { hledej(); });
    // Editing the search text removes an earlier "not found" line, so it never stands beside text
    // it was not about.
    connect(m_hledat, &QLineEdit::textEdited, m_vysledek, &QLabel::clear);
    connect(m_dalsi, &QPushButton::clicked, this, [this] { hledej(); });
    connect(m_predchozi, &QPushButton::clicked, this, [this] { hledej(true); });
    // If the page has no anchor named "obsah", scrollToAnchor leaves the view where it is.
    connect(obsah, &QPushButton::clicked, this, [this] { m_browser->scrollToAnchor(QStringLiteral("obsah")); });
    connect(zavrit, &QPushButton::clicked, this, &QDialog::accept);

    // The actions are added to the dialog itself, so their shortcuts work whichever child has
    // focus.
    auto *najit = new QAction(this);
    najit->setShortcut(QKeySequence::Find);
    connect(najit, &QAction::triggered, this, [this] {
        m_hledat->setFocus(Qt::ShortcutFocusReason);
        m_hledat->selectAll();
    });
    auto *dalsi = new QAction(this);
    dalsi->setShortcut(QKeySequence(Qt::Key_F3));
    connect(dalsi, &QAction::triggered, this, [this] { hledej(); });
    auto *predchozi = new QAction(this);
    predchozi->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F3));
    connect(predchozi, &QAction::triggered, this, [this] { hledej(true); });
    addActions({najit, dalsi, predchozi});

    // About a hundred characters wide and forty lines high in the font of the screen
    // (which grows with its dots per inch), within the screen's available area.
    const QFontMetrics fm(font());
    // Worked example: an average character width of 7 and a line spacing of 16 give 700×640. On an
    // 800×600 available area the bound is 784×552, and boundedTo takes the smaller value of each
    // dimension, giving 700×552.
    QSize velikost(fm.averageCharWidth() * 100, fm.lineSpacing() * 40);
    // screen() can be null before the window has a screen, hence the fallback to the primary
    // screen.
    if (QScreen *s = screen() ? screen() : QGuiApplication::primaryScreen())
        velikost = velikost.boundedTo(s->availableGeometry().size() - QSize(16, 48));
    resize(velikost);
    klavesnice::enterStiskneTlacitko(this);
}

QString NapovedaOkno::kotvaChyby(int chyba)
{
    // For example, 12 gives "chyba-12"; the number is not checked.
    return QStringLiteral("chyba-%1").arg(chyba);
}

Status NapovedaOkno::otevri(const QString &soubor, const QString &kotva)
{
    // Checked before setSource, so a missing file yields a failure naming the path, and the
    // browser keeps whatever page it had.
    if (!QFileInfo(soubor).isFile())
        return Status::failure(
            QStringLiteral("Soubor nápovědy „%1“ nebyl nalezen.\rProveďte novou instalaci programu.").arg(soubor));
    // fromLocalFile turns a path with spaces or diacritics into a valid file URL.
    QUrl adresa = QUrl::fromLocalFile(soubor);
    if (!kotva.isEmpty())
        adresa.setFragment(kotva);
    m_browser->setSource(adresa);
    // The same page opened at another section only scrolls; the section's heading goes
    // to the top either way.
    if (!kotva.isEmpty())
        m_browser->scrollToAnchor(kotva);
    return Status();
}

bool NapovedaOkno::hledej(bool dozadu)
{
    // Surrounding spaces are ignored, so a field holding only spaces counts as empty and nothing
    // is searched.
    const QString text = m_hledat->text().trimmed();
    m_vysledek->clear();
    if (text.isEmpty())
        return false;
    // Empty flags mean forward and case-insensitive, with no whole-word restriction.
    const QTextDocument::FindFlags smer = dozadu ? QTextDocument::FindBackward : QTextDocument::FindFlags();
    // A first search goes from the part of the page shown (the section F1 opened), not
    // from wherever the cursor was left.
    if (!m_browser->textCursor().hasSelection())
        m_browser->setTextCursor(m_browser->cursorForPosition(QPoint(0, 0)));
    // A successful find selects the match, so the next call starts after it (before it when
    // backwards).
    if (m_browser->find(text, smer))
        return true;
    // On from the other end of the page, as a reader of a long page expects.
    QTextCursor c = m_browser->textCursor();
    // Example: searching forward past the last match moves to Start and finds the first one. If
    // the only match is already selected, it is found and selected again, and the search still
    // reports success.
    c.movePosition(dozadu ? QTextCursor::End : QTextCursor::Start);
    m_browser->setTextCursor(c);
    if (m_browser->find(text, smer))
        return true;
    // Reached only after both the pass from the cursor and the pass from the other end fail.
    m_vysledek->setText(QStringLiteral("„%1“ v nápovědě není.").arg(text));
    return false;
}

void NapovedaOkno::showEvent(QShowEvent *event)
{
    // Centring runs before the base showEvent, on every show, not only the first.
    vzhled::naStredObrazovky(this);
    QDialog::showEvent(event);
}
