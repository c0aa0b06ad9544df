#include "platform/widgets/Klavesnice.h"

#include <QAbstractButton>
#include <QDialog>
#include <QKeyEvent>
#include <QLayout>

namespace klavesnice {

namespace {

class EnterNaTlacitku : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto *k = static_cast<QKeyEvent *>(event);
        if ((k->key() != Qt::Key_Return && k->key() != Qt::Key_Enter) ||
            (k->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        auto *b = qobject_cast<QAbstractButton *>(watched);
        if (!b || !b->isEnabled() || !b->isVisible())
            return false;
        if (!k->isAutoRepeat())
            b->click();
        return true;
    }
};

} // namespace

void enterStiskneTlacitko(QWidget *okno)
{
    // One filter per window, also when called again for buttons added later.
    EnterNaTlacitku *filtr = nullptr;
    for (QObject *o : okno->children())
        if ((filtr = dynamic_cast<EnterNaTlacitku *>(o)))
            break;
    if (!filtr)
        filtr = new EnterNaTlacitku(okno);
    for (QAbstractButton *b : okno->findChildren<QAbstractButton *>()) {
        b->removeEventFilter(filtr);
        b->installEventFilter(filtr);
    }
}

void pevnyDialog(QDialog *dialog)
{
    dialog->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                           Qt::MSWindowsFixedSizeDialogHint);
    if (QLayout *l = dialog->layout())
        l->setSizeConstraint(QLayout::SetFixedSize);
}

} // namespace klavesnice
