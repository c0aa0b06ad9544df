/*
 * Shows the differences found by the comparison object between the two vote entries, and passes
 * each decision back to it. Row i of the table is entry i of Rozdily(). The first or second value
 * (buttons, or keys 1 and 2) goes through Vyber, and a typed value goes through Zadej. After each
 * decision obnov redraws every row from the comparison, and the keyboard moves on to the next
 * undecided row. Saving is enabled only when Zbyva() is zero and accepts only when Shoda() holds;
 * going back rejects. A static queue of test actions gives one action to each showing.
 */
#include "entry/TR_Rozdily_Form.h"

#include "entry/core/KontrolniPorizeni.h"
#include "platform/widgets/Hlaseni.h"
#include "platform/widgets/Klavesnice.h"
#include "platform/widgets/Vzhled.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

const QString kTitulek = QStringLiteral("Kontrolní pořízení hlasů");

// Shared by every instance. Each showing takes the first action off the front, so actions queued
// for several showings run in order.
QList<std::function<void(TR_Rozdily_Form &)>> s_priZobrazeni;

// Column order of the table. PocetSloupcu is both the column count and the size of the text array
// that obnov fills.
enum Sloupec { Strana, Pole, Prvni, Druhe, HlasyStrany, Plati, PocetSloupcu };

// Text of the Platí column: "?" while the row is undecided, otherwise the valid value tagged with
// its source. For example, value 37 taken from the second entry shows "37 (2.)", and a typed 37
// shows "37 (zadáno)".
QString platiText(const RozdilPorizeni &r)
{
    switch (r.zdroj) {
    case ZdrojHodnoty::Nerozhodnuto:
        return QStringLiteral("?");
    case ZdrojHodnoty::Prvni:
        return QStringLiteral("%1 (1.)").arg(r.plati);
    case ZdrojHodnoty::Druhe:
        return QStringLiteral("%1 (2.)").arg(r.plati);
    case ZdrojHodnoty::Treti:
        return QStringLiteral("%1 (zadáno)").arg(r.plati);
    }
    return QString();
}

} // namespace

TR_Rozdily_Form::TR_Rozdily_Form(KontrolniPorizeni &porovnani, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_porovnani(porovnani)
{
    setObjectName(QStringLiteral("R_Rozdily_Form"));
    setWindowTitle(kTitulek + QStringLiteral(" - rozdíly"));

    // Both counts are read once, when the dialog is built, so the heading does not change as
    // differences are decided.
    auto *nadpis = new QLabel(
        QStringLiteral("Obě pořízení hlasů se liší v %1 z %2 porovnaných polí.\nU každého rozdílu zvolte platnou "
                       "hodnotu, nebo ji zadejte potřetí podle zápisu na papíře. Rozhodnutí platí i po návratu k "
                       "pořízení (Esc), dokud se obě hodnoty nezmění.")
            .arg(m_porovnani.Rozdily().size())
            .arg(m_porovnani.PorovnanychPoli()),
        this);
    nadpis->setObjectName(QStringLiteral("R_Nadpis_Lbl"));
    nadpis->setFont(vzhled::arial(14, true));
    nadpis->setWordWrap(true);

    // One row per difference, as counted at construction. obnov and dalsiOtevreny address the rows
    // by the same index into Rozdily().
    R_Rozdily_SG = new QTableWidget(int(m_porovnani.Rozdily().size()), PocetSloupcu, this);
    R_Rozdily_SG->setObjectName(QStringLiteral("R_Rozdily_SG"));
    R_Rozdily_SG->setAccessibleName(QStringLiteral("Rozdíly mezi pořízeními"));
    R_Rozdily_SG->setHorizontalHeaderLabels({QStringLiteral("Strana"), QStringLiteral("Kandidát / údaj"),
                                             QStringLiteral("1. pořízení"), QStringLiteral("2. pořízení"),
                                             QStringLiteral("Hlasy strany 1. / 2."), QStringLiteral("Platí")});
    // Cells are never edited in place. A third value is typed into R_Treti_Ed and goes through
    // Zadej.
    R_Rozdily_SG->setEditTriggers(QAbstractItemView::NoEditTriggers);
    R_Rozdily_SG->setSelectionBehavior(QAbstractItemView::SelectRows);
    R_Rozdily_SG->setSelectionMode(QAbstractItemView::SingleSelection);
    // Tab leaves the table for the buttons instead of moving from cell to cell.
    R_Rozdily_SG->setTabKeyNavigation(false);
    R_Rozdily_SG->verticalHeader()->setVisible(false);
    R_Rozdily_SG->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    R_Rozdily_SG->horizontalHeader()->setSectionResizeMode(Pole, QHeaderView::Stretch);
    // The event filter turns 1, 2 and Enter in the table into decisions, so the table never sees
    // these keys.
    R_Rozdily_SG->installEventFilter(this);
    const qreal dpi = logicalDpiX() / 96.0;
    R_Rozdily_SG->setMinimumSize(qRound(740 * dpi), qRound(240 * dpi));
    // The third-value field takes at most as many characters as Kapacita gives for the current
    // row's field. The limit follows the cursor from row to row.
    connect(R_Rozdily_SG, &QTableWidget::currentCellChanged, this, [this](int radek) {
        if (radek >= 0 && radek < m_porovnani.Rozdily().size())
            R_Treti_Ed->setMaxLength(KontrolniPorizeni::Kapacita(m_porovnani.Rozdily().at(radek).pole));
    });

    R_Prvni_Btn = new QPushButton(QStringLiteral("Platí &1. pořízení"), this);
    R_Prvni_Btn->setObjectName(QStringLiteral("R_Prvni_Btn"));
    R_Druhe_Btn = new QPushButton(QStringLiteral("Platí &2. pořízení"), this);
    R_Druhe_Btn->setObjectName(QStringLiteral("R_Druhe_Btn"));
    auto *tretiLbl = new QLabel(QStringLiteral("&Jiná hodnota:"), this);
    R_Treti_Ed = new QLineEdit(this);
    R_Treti_Ed->setObjectName(QStringLiteral("R_Treti_Ed"));
    R_Treti_Ed->setAccessibleName(QStringLiteral("Jiná hodnota"));
    // Only digits pass. An empty text also passes, and Zadej decides whether it is accepted.
    R_Treti_Ed->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this));
    R_Treti_Ed->setAlignment(Qt::AlignRight);
    // Wide enough for eight digits plus a 12-pixel margin.
    R_Treti_Ed->setFixedWidth(fontMetrics().horizontalAdvance(QLatin1Char('0')) * 8 + 12);
    tretiLbl->setBuddy(R_Treti_Ed);
    R_Treti_Btn = new QPushButton(QStringLiteral("&Zadat"), this);
    R_Treti_Btn->setObjectName(QStringLiteral("R_Treti_Btn"));
    m_zbyva = new QLabel(this);
    m_zbyva->setObjectName(QStringLiteral("R_Zbyva_Lbl"));
    R_Ulozit_Btn = new QPushButton(QStringLiteral("&Uložit shodné hlasy"), this);
    R_Ulozit_Btn->setObjectName(QStringLiteral("R_Ulozit_Btn"));
    R_Zpet_Btn = new QPushButton(QStringLiteral("Zpět k pořízení"), this);
    R_Zpet_Btn->setObjectName(QStringLiteral("R_Zpet_Btn"));
    // Enter presses the focused button (klavesnice::enterStiskneTlacitko below); no button
    // is pressed by an Enter meant for the list or the third value.
    for (QPushButton *b : {R_Prvni_Btn, R_Druhe_Btn, R_Treti_Btn, R_Ulozit_Btn, R_Zpet_Btn})
        b->setAutoDefault(false);

    connect(R_Prvni_Btn, &QPushButton::clicked, this, [this] { vyber(int(ZdrojHodnoty::Prvni)); });
    connect(R_Druhe_Btn, &QPushButton::clicked, this, [this] { vyber(int(ZdrojHodnoty::Druhe)); });
    connect(R_Treti_Btn, &QPushButton::clicked, this, &TR_Rozdily_Form::zadejTreti);
    R_Treti_Ed->installEventFilter(this);
    // The button is enabled only when nothing is left to decide, and the click checks Shoda()
    // again before it accepts.
    connect(R_Ulozit_Btn, &QPushButton::clicked, this, [this] {
        if (m_porovnani.Shoda())
            accept();
    });
    // Going back only rejects. Decisions already passed to the comparison stay there, because this
    // form keeps none of its own.
    connect(R_Zpet_Btn, &QPushButton::clicked, this, &QDialog::reject);

    auto *volba = new QHBoxLayout;
    volba->addWidget(R_Prvni_Btn);
    volba->addWidget(R_Druhe_Btn);
    volba->addSpacing(20);
    volba->addWidget(tretiLbl);
    volba->addWidget(R_Treti_Ed);
    volba->addWidget(R_Treti_Btn);
    volba->addStretch(1);
    auto *konec = new QHBoxLayout;
    konec->addWidget(m_zbyva, 1);
    konec->addWidget(R_Ulozit_Btn);
    konec->addWidget(R_Zpet_Btn);
    auto *l = new QVBoxLayout(this);
    l->addWidget(nadpis);
    l->addWidget(R_Rozdily_SG, 1);
    l->addLayout(volba);
    l->addLayout(konec);
    setTabOrder(R_Rozdily_SG, R_Prvni_Btn);
    setTabOrder(R_Prvni_Btn, R_Druhe_Btn);
    setTabOrder(R_Druhe_Btn, R_Treti_Ed);
    setTabOrder(R_Treti_Ed, R_Treti_Btn);
    setTabOrder(R_Treti_Btn, R_Ulozit_Btn);
    setTabOrder(R_Ulozit_Btn, R_Zpet_Btn);

    // Filled before the first showing, so the remaining count and the state of the save button are
    // right from the start.
    obnov();
    klavesnice::enterStiskneTlacitko(this);
    klavesnice::pevnyDialog(this);
}

void TR_Rozdily_Form::nastavPriZobrazeni(std::function<void(TR_Rozdily_Form &)> akce)
{
    // Actions are appended. showEvent removes the first one, so each action runs at exactly one
    // showing.
    s_priZobrazeni << std::move(akce);
}

void TR_Rozdily_Form::zrusPriZobrazeni()
{
    s_priZobrazeni.clear();
}

void TR_Rozdily_Form::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    vzhled::naStredObrazovky(this);
    // dalsiOtevreny(-1) starts its search at row 0, so the cursor goes to the first undecided row,
    // or to row 0 when every row is decided.
    naRadek(dalsiOtevreny(-1) >= 0 ? dalsiOtevreny(-1) : 0);
    // Every difference settled already (kept from the last comparison): saving is next.
    if (m_porovnani.Shoda())
        R_Ulozit_Btn->setFocus(Qt::OtherFocusReason);
    else
        R_Rozdily_SG->setFocus(Qt::OtherFocusReason);
    // The action is posted, not called, so it runs inside exec's event loop after the dialog is on
    // the screen and can send it keys.
    if (!s_priZobrazeni.isEmpty())
        QMetaObject::invokeMethod(
            this, [this, akce = s_priZobrazeni.takeFirst()] { akce(*this); }, Qt::QueuedConnection);
}

bool TR_Rozdily_Form::eventFilter(QObject *o, QEvent *e)
{
    // Enter in the third value enters it; taken here, so that it cannot go on to press
    // the button the focus has moved to meanwhile.
    if (o == R_Treti_Ed && e->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(e);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            zadejTreti();
            return true;
        }
    }
    // In the list the keys 1 and 2 choose an entry's value and Enter goes to the third
    // value, so the whole list is settled from the keyboard.
    if (o == R_Rozdily_SG && e->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(e);
        // Keys with Ctrl or Alt go on to the dialog's own handling, so mnemonics such as Alt+1
        // still reach the buttons.
        if (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
            return QDialog::eventFilter(o, e);
        // On the Czech layout the keys 1 and 2 type "+" and "ě" without Shift.
        if (k->text() == QLatin1String("1") || k->text() == QLatin1String("+")) {
            vyber(int(ZdrojHodnoty::Prvni));
            return true;
        }
        if (k->text() == QLatin1String("2") || k->text() == QStringLiteral("ě")) {
            vyber(int(ZdrojHodnoty::Druhe));
            return true;
        }
        // Enter in the table moves to the third-value field and selects its text, so the next
        // digits replace whatever was typed before.
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            R_Treti_Ed->setFocus(Qt::OtherFocusReason);
            R_Treti_Ed->selectAll();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

void TR_Rozdily_Form::obnov()
{
    // Every row is rewritten from the comparison, so a decision in one row never leaves another
    // row showing stale values.
    const QList<RozdilPorizeni> &rozdily = m_porovnani.Rozdily();
    for (int i = 0; i < rozdily.size(); ++i) {
        const RozdilPorizeni &r = rozdily.at(i);
        // The party-votes column stays empty for summary fields, because they belong to no party.
        const QString hlasy =
            r.pole.souhrn() ? QString() : QStringLiteral("%1 / %2").arg(r.hlasyStranyPrvni).arg(r.hlasyStranyDruhe);
        const QString texty[PocetSloupcu] = {r.strana, r.kandidat,  QString::number(r.prvni), QString::number(r.druhe),
                                             hlasy,    platiText(r)};
        for (int s = 0; s < PocetSloupcu; ++s) {
            QTableWidgetItem *it = R_Rozdily_SG->item(i, s);
            // Items are made on the first fill and reused afterwards.
            if (!it) {
                it = new QTableWidgetItem;
                R_Rozdily_SG->setItem(i, s, it);
            }
            it->setText(texty[s]);
            // The four number columns are right-aligned; the party and name columns keep the
            // default alignment.
            if (s >= Prvni)
                it->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            QFont f = it->font();
            // Undecided rows are bold red, and decided ones are plain dark green, in every column.
            f.setBold(!r.rozhodnuto());
            it->setFont(f);
            it->setForeground(r.rozhodnuto() ? QBrush(Qt::darkGreen) : QBrush(Qt::red));
        }
    }
    // The remaining count comes from the comparison and is not counted from the rows here.
    const int zbyva = m_porovnani.Zbyva();
    m_zbyva->setText(zbyva > 0 ? QStringLiteral("Zbývá rozhodnout: %1 z %2").arg(zbyva).arg(rozdily.size())
                               : QStringLiteral("Všechny rozdíly jsou rozhodnuty."));
    // Saving becomes possible only when no difference is left, which matches the Shoda() check in
    // the button's click handler.
    R_Ulozit_Btn->setEnabled(zbyva == 0);
}

int TR_Rozdily_Form::dalsiOtevreny(int radek) const
{
    const QList<RozdilPorizeni> &rozdily = m_porovnani.Rozdily();
    const int n = int(rozdily.size());
    for (int k = 1; k <= n; ++k) {
        // The double modulo keeps the index in range even when radek is -1. With 4 rows and radek
        // 2, rows 3, 0, 1 and 2 are tried in that order, so the row just decided is checked last.
        // With no rows the loop does not run and -1 comes back.
        const int i = ((radek + k) % n + n) % n;
        if (!rozdily.at(i).rozhodnuto())
            return i;
    }
    return -1;
}

void TR_Rozdily_Form::naRadek(int radek)
{
    // Out-of-range rows, including the -1 that dalsiOtevreny gives when nothing is open, are
    // ignored.
    if (radek < 0 || radek >= R_Rozdily_SG->rowCount())
        return;
    // Making the name column current selects the whole row, and the currentCellChanged handler
    // sets the third field's length for it.
    R_Rozdily_SG->setCurrentCell(radek, Pole);
    R_Rozdily_SG->scrollToItem(R_Rozdily_SG->item(radek, Pole));
}

// A difference is settled: the list shows it, and the next open one (or saving, when
// none is left) is where the keyboard goes on.
void TR_Rozdily_Form::poVyreseni(int radek)
{
    obnov();
    const int dalsi = dalsiOtevreny(radek);
    if (dalsi >= 0) {
        naRadek(dalsi);
        R_Rozdily_SG->setFocus(Qt::OtherFocusReason);
    } else {
        R_Ulozit_Btn->setFocus(Qt::OtherFocusReason);
    }
}

void TR_Rozdily_Form::vyber(int zdroj)
{
    // Nothing is decided while no row is current.
    const int radek = R_Rozdily_SG->currentRow();
    if (radek < 0)
        return;
    // The comparison records the choice; the form reads it back only through obnov in poVyreseni.
    m_porovnani.Vyber(radek, ZdrojHodnoty(zdroj));
    poVyreseni(radek);
}

void TR_Rozdily_Form::zadejTreti()
{
    const int radek = R_Rozdily_SG->currentRow();
    if (radek < 0)
        return;
    // A refused value is reported in a box. The focus goes back to the field with its text
    // selected, so it can be typed again at once.
    if (Status s = m_porovnani.Zadej(radek, R_Treti_Ed->text()); !s.ok()) {
        hlaseni::varovani(this, s.error(), kTitulek);
        R_Treti_Ed->setFocus(Qt::OtherFocusReason);
        R_Treti_Ed->selectAll();
        return;
    }
    // The field is emptied only after Zadej has accepted the value, so the next row starts blank.
    R_Treti_Ed->clear();
    poVyreseni(radek);
}
