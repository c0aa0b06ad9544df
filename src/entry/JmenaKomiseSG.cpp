#include "entry/JmenaKomiseSG.h"

#include "platform/widgets/FiltrVstupu.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyledItemDelegate>
#include <QTimer>

namespace {

// A name cell is edited in a line edit of at most 50 characters of code page 1250; Enter there is the
// grid's Enter.
class EditorJmena : public QStyledItemDelegate
{
public:
    explicit EditorJmena(JmenaKomiseSG *grid) : QStyledItemDelegate(grid), m_grid(grid) {}

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        auto *e = new QLineEdit(parent);
        // What the record file can hold, typed or pasted; a longer paste is refused whole.
        new FiltrVstupu(e, &FiltrVstupu::vKodovani1250, JmenaKomiseSG::DelkaJmena);
        e->setFrame(false);
        e->setAccessibleName(QStringLiteral("Jméno a příjmení člena %1").arg(index.row() + 2));
        return e;
    }

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::KeyPress) {
            auto *k = static_cast<QKeyEvent *>(e);
            if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && !(k->modifiers() & Qt::ControlModifier)) {
                auto *editor = qobject_cast<QWidget *>(o);
                const int radek = m_grid->currentRow();
                emit commitData(editor);
                emit closeEditor(editor, QAbstractItemDelegate::NoHint);
                JmenaKomiseSG *grid = m_grid;
                QTimer::singleShot(0, grid, [grid, radek] { grid->enterVRadku(radek); });
                return true;
            }
            if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) {
                // Tab leaves the grid for the next control, keeping what was typed.
                auto *editor = qobject_cast<QWidget *>(o);
                const bool dopredu = k->key() == Qt::Key_Tab && !(k->modifiers() & Qt::ShiftModifier);
                emit commitData(editor);
                emit closeEditor(editor, QAbstractItemDelegate::NoHint);
                JmenaKomiseSG *grid = m_grid;
                QTimer::singleShot(0, grid, [grid, dopredu] { grid->odejdi(dopredu); });
                return true;
            }
        }
        return QStyledItemDelegate::eventFilter(o, e);
    }

private:
    JmenaKomiseSG *m_grid;
};

} // namespace

JmenaKomiseSG::JmenaKomiseSG(QWidget *parent) : QTableWidget(parent)
{
    setColumnCount(2);
    setHorizontalHeaderLabels({QStringLiteral("Poř."), QStringLiteral("Jméno a příjmení")});
    verticalHeader()->hide();
    horizontalHeader()->setSectionResizeMode(0, QHeaderView::Fixed);
    horizontalHeader()->setStretchLastSection(true);
    setColumnWidth(0, 40);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::CurrentChanged | QAbstractItemView::AnyKeyPressed |
                    QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    setTabKeyNavigation(false);
    setItemDelegateForColumn(1, new EditorJmena(this));
    nastavClenu(1);
    zvyrazni(false);
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget *, QWidget *now) { zvyrazni(now && (now == this || isAncestorOf(now))); });
}

void JmenaKomiseSG::zvyrazni(bool aktivni)
{
    // Out of the grid the chosen cell is shown quietly in the button colour.
    QPalette p = palette();
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(g, QPalette::Highlight,
                   aktivni ? QApplication::palette().color(QPalette::Active, QPalette::Highlight)
                           : QApplication::palette().color(QPalette::Button));
        p.setColor(g, QPalette::HighlightedText, aktivni ? QColor(Qt::white) : QColor(Qt::black));
    }
    setPalette(p);
}

void JmenaKomiseSG::nastavClenu(int ostatnich, const QStringList &jmena)
{
    const int radku = qMax(1, ostatnich);
    setRowCount(radku);
    for (int r = 0; r < radku; ++r) {
        auto *cislo = new QTableWidgetItem(ostatnich >= 1 ? QStringLiteral("%1.").arg(r + 2) : QString());
        cislo->setFlags(Qt::ItemIsEnabled);
        setItem(r, 0, cislo);
        auto *jmeno = new QTableWidgetItem(r < jmena.size() && ostatnich >= 1 ? jmena.at(r) : QString());
        jmeno->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
        setItem(r, 1, jmeno);
    }
    setCurrentCell(0, 1, QItemSelectionModel::NoUpdate);
}

QString JmenaKomiseSG::jmeno(int radek) const
{
    const QTableWidgetItem *i = item(radek, 1);
    return i ? i->text() : QString();
}

QStringList JmenaKomiseSG::jmena() const
{
    QStringList l;
    for (int r = 0; r < rowCount(); ++r)
        l << jmeno(r);
    return l;
}

void JmenaKomiseSG::enterVRadku(int radek)
{
    if (radek < rowCount() - 1) {
        setCurrentCell(radek + 1, 1);
        return;
    }
    if (radek > 0)
        setCurrentCell(0, 1);
    if (m_kamDale)
        m_kamDale->setFocus(Qt::TabFocusReason);
}

void JmenaKomiseSG::focusInEvent(QFocusEvent *event)
{
    QTableWidget::focusInEvent(event);
    if (currentColumn() != 1)
        setCurrentCell(qMax(0, currentRow()), 1);
}

void JmenaKomiseSG::keyPressEvent(QKeyEvent *event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        !(event->modifiers() & Qt::ControlModifier)) {
        enterVRadku(currentRow());
        return;
    }
    // A character typed while the current row's editor is open but the grid has the focus
    // (the focus came back to the grid after the row was chosen) belongs to that editor.
    const bool znak = !event->text().isEmpty() && event->text().at(0).isPrint() &&
                      !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    if (QWidget *editor = znak ? indexWidget(currentIndex()) : nullptr) {
        editor->setFocus(Qt::OtherFocusReason);
        QCoreApplication::sendEvent(editor, event);
        return;
    }
    QTableWidget::keyPressEvent(event);
}

void JmenaKomiseSG::keyboardSearch(const QString &)
{
    // A typed letter is the start of a name, never a search that moves to another row (and
    // then types the rest of the name over the one there).
}
