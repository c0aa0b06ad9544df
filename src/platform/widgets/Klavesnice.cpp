#include "platform/widgets/Klavesnice.h"

#include <QAbstractButton>
#include <QDialog>
#include <QKeyEvent>
#include <QLayout>
#include <QTimer>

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

// Some window managers draw minimise and maximise buttons on every dialog whatever the
// window asks for. A minimised modal dialog would leave its blocked parent on screen
// with nothing to answer, so the dialog comes straight back.
class NeminimalizovatelnyDialog : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::WindowStateChange) {
            auto *okno = static_cast<QWidget *>(watched);
            if (okno->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized))
                QTimer::singleShot(0, okno, [okno] {
                    okno->setWindowState(okno->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
                    okno->activateWindow();
                });
        }
        return false;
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
    drzVNormalnimStavu(dialog);
}

void drzVNormalnimStavu(QDialog *dialog)
{
    bool uzHlida = false;
    for (QObject *o : dialog->children())
        uzHlida = uzHlida || dynamic_cast<NeminimalizovatelnyDialog *>(o);
    if (!uzHlida)
        dialog->installEventFilter(new NeminimalizovatelnyDialog(dialog));
}

} // namespace klavesnice
