/*
 * A modal dialog for choosing the device an export of one council type is written to. nastav()
 * must come before exec(): each showing resets the result, rebuilds the list from the program
 * directory and the detected drives, and centres the window. ulozit() asks the workflow to export
 * to the chosen entry; on success it shows the information dialog, offering removal for a drive
 * that is not a fixed disk, then accepts, and ExportProveden() reports that. On failure, cancel or
 * an empty list, no export is reported.
 */
#include "shell/TZ_ExportDat_F.h"

#include "platform/widgets/Hlaseni.h"
#include "platform/widgets/Klavesnice.h"
#include "platform/widgets/Vzhled.h"
#include "shell/TZ_infoE_F.h"
#include "shell/core/PostupOkrsku.h"
#include "shell/core/Titulky.h"

#include <QAction>
#include <QComboBox>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

TZ_ExportDat_F::TZ_ExportDat_F(TZ_infoE_F *info, QWidget *parent) : QDialog(parent), m_info(info)
{
    setObjectName(QStringLiteral("Z_ExportDat_F"));
    setWindowTitle(titulky::ExportDat);
    // CustomizeWindowHint with only the title hint leaves a title bar without close or system
    // buttons, so the dialog ends through its own buttons.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint);

    auto *popis = new QLabel(QStringLiteral("Zvolte zařízení, na které chcete data exportovat"), this);
    popis->setFont(vzhled::arial(14, true));
    popis->setAlignment(Qt::AlignHCenter);
    m_seznam = new QComboBox(this);
    m_seznam->setObjectName(QStringLiteral("Z_SeznZar_CB"));
    m_seznam->setEditable(true);
    // Editable so the user can type, but typed text never becomes a new item.
    m_seznam->setInsertPolicy(QComboBox::NoInsert);
    m_seznam->setMinimumWidth(420);
    m_seznam->installEventFilter(this);
    popis->setBuddy(m_seznam);
    m_seznam->setAccessibleName(popis->text());
    // The line edit of an editable combo box gets the keys itself, so the filter is installed on
    // both.
    m_seznam->lineEdit()->installEventFilter(this);
    // Typed text that is no item puts the first item back.
    connect(m_seznam, &QComboBox::editTextChanged, this, [this](const QString &text) {
        // For example, with items "E:/" and "F:/", typing "X" puts back "E:/"; the blocker keeps
        // the reset from firing this handler again.
        if (m_seznam->count() > 0 && m_seznam->findText(text) < 0) {
            QSignalBlocker b(m_seznam);
            m_seznam->setCurrentIndex(0);
            m_seznam->setEditText(m_seznam->itemText(0));
        }
    });

    auto *znovu = new QPushButton(QStringLiteral("Znovu načíst zařízení"), this);
    znovu->setObjectName(QStringLiteral("Z_ZnovuNacist_Btn"));
    auto *ulozit = new QPushButton(QStringLiteral("Uložit"), this);
    ulozit->setObjectName(QStringLiteral("Z_ExportDatOK_Btn"));
    auto *zrusit = new QPushButton(QStringLiteral("Zrušit"), this);
    zrusit->setObjectName(QStringLiteral("Z_ExportDatZrus_Btn"));
    // With auto-default off, Enter does not press the focused button; the key handling is left to
    // klavesnice and the filter below.
    ulozit->setAutoDefault(false);
    zrusit->setAutoDefault(false);
    znovu->setAutoDefault(false);
    auto *napoveda = new QAction(this);
    napoveda->setShortcut(QKeySequence(Qt::Key_F1));
    addAction(napoveda);
    connect(napoveda, &QAction::triggered, this, &TZ_ExportDat_F::napovedaPozadana);
    connect(znovu, &QPushButton::clicked, this, &TZ_ExportDat_F::naplnSeznam);
    connect(ulozit, &QPushButton::clicked, this, &TZ_ExportDat_F::ulozit);
    connect(zrusit, &QPushButton::clicked, this, &TZ_ExportDat_F::zrusit);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(popis);
    layout->addWidget(m_seznam);
    layout->addWidget(znovu, 0, Qt::AlignLeft);
    auto *tlacitka = new QHBoxLayout;
    tlacitka->addStretch(1);
    tlacitka->addWidget(ulozit);
    tlacitka->addWidget(zrusit);
    layout->addLayout(tlacitka);

    setTabOrder(m_seznam, ulozit);
    setTabOrder(ulozit, zrusit);
    setTabOrder(zrusit, znovu);
    klavesnice::pevnyDialog(this);
    klavesnice::enterStiskneTlacitko(this);
}

void TZ_ExportDat_F::nastav(PostupOkrsku *postup, int typZastup)
{
    m_postup = postup;
    m_typ = typZastup;
}

void TZ_ExportDat_F::showEvent(QShowEvent *event)
{
    // Reset on every showing so an earlier success is not reported again.
    m_exportProveden = false;
    naplnSeznam();
    adjustSize();
    vzhled::naStredObrazovky(this);
    QDialog::showEvent(event);
}

void TZ_ExportDat_F::naplnSeznam()
{
    // Signals are blocked so clearing and refilling the list does not run the typed-text handler.
    QSignalBlocker b(m_seznam);
    m_seznam->clear();
    m_cile = CileExportu(m_postup ? m_postup->adresare().AdresarProgramu : QString(), m_jednotky.NactiZarizeni());
    for (const CilExportu &c : m_cile)
        m_seznam->addItem(c.text);
    // On an empty list the index stays -1, which ulozit() then refuses.
    m_seznam->setCurrentIndex(0);
    m_seznam->setFocus();
}

bool TZ_ExportDat_F::eventFilter(QObject *watched, QEvent *event)
{
    // Enter in the list moves on like Tab instead of closing the dialog.
    if (event->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(event);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TZ_ExportDat_F::zrusit()
{
    m_exportProveden = false;
    reject();
}

void TZ_ExportDat_F::ulozit()
{
    const int i = m_seznam->currentIndex();
    // Nothing happens without a workflow or a valid selection, e.g. when no device was found.
    if (!m_postup || i < 0 || i >= m_cile.size())
        return;
    const CilExportu cil = m_cile.at(i);
    const Result<InfoDialog> v = m_postup->exportujDo(cil, m_typ);
    if (!v.ok()) {
        // "Export se nepovedl." and, on its second line, why.
        hlaseni::informace(this, v.error(), windowTitle());
        // A failed export closes the dialog as rejected, so no export is reported.
        reject();
        return;
    }
    m_info->nastavTexty(v->titulek, v->infoTitulek, v->infoText);
    if (!cil.pevnyDisk) {
        QString jednotka = cil.adresar;
        // A trailing slash is dropped except on a one-character path: "E:/" becomes "E:", while
        // "/" stays.
        if (jednotka.size() > 1 && jednotka.endsWith(QLatin1Char('/')))
            jednotka.chop(1);
        // The removal callback captures copies of the drive set and program directory rather than
        // this dialog's members.
        const platform::VyjimatelneJednotky jednotky = m_jednotky;
        const QString program = m_postup->adresare().AdresarProgramu;
        m_info->nastavOdebrani(jednotka, [program, jednotky](const QString &j) {
            return OdeberJednotku(program, j, jednotky, [](int ms) {
                // Keep the window painted while the helper works; no user input meanwhile.
                QEventLoop loop;
                QTimer::singleShot(ms, &loop, &QEventLoop::quit);
                loop.exec(QEventLoop::ExcludeUserInputEvents);
            });
        });
    }
    m_info->exec();
    // Hidden again after the dialog closes so a later use of the information dialog does not offer
    // this drive's removal.
    m_info->skryjOdebrani();
    m_exportProveden = true;
    accept();
}
