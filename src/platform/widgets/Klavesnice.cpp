#include "platform/widgets/Klavesnice.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLayout>
#include <QPointer>
#include <QTimer>

#include <limits>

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

// Keys typed while the focus is on its way to the next field. A key the window system
// delivers then would still reach the field being left (or, during a page or party change,
// whatever the focus passes through), so it is kept and given to the new focus afterwards.
class Predstih : public QObject
{
public:
    static Predstih &instance()
    {
        static Predstih *p = [] {
            auto *n = new Predstih(qApp);
            qApp->installEventFilter(n);
            return n;
        }();
        return *p;
    }

    void zacni(QWidget *okno)
    {
        if (m_presunu++ == 0 && m_drzene.isEmpty())
            m_okno = okno;
    }

    // The Tab, posted: the handlers of the Enter return first. Keys from now on wait until
    // the Tab and everything the field's exit queued (a page or party change) have run.
    void posliTab(QWidget *cil)
    {
        zacni(cil->window());
        QPointer<QWidget> kam(cil);
        QMetaObject::invokeMethod(
            this,
            [this, kam] {
                // A field the focus has left meanwhile (a click elsewhere) moves nothing on.
                if (kam && (kam->hasFocus() || kam->isWindow() || kam->isAncestorOf(QApplication::focusWidget()))) {
                    m_doruceni = true;
                    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
                    QCoreApplication::sendEvent(kam, &tab);
                    m_doruceni = false;
                }
                skonci();
            },
            Qt::QueuedConnection);
    }

    void zahod() { m_drzene.clear(); }

    // True while keys typed into `okno` are on their way to the next field.
    bool pise(const QWidget *okno) const { return okno && m_okno == okno && (m_presunu > 0 || !m_drzene.isEmpty()); }

    // A key a message box over `okno` did not take: it waits with the held keys.
    void podrz(QWidget *okno, const QKeyEvent *k)
    {
        if (m_okno && m_okno != okno)
            return;
        m_okno = okno;
        m_drzene.append(Klavesa{k->type(), k->key(), k->modifiers(), k->text(), k->isAutoRepeat(), k->count()});
    }

    // Once a message box is gone: the held keys go on to the window's focus.
    void pokracuj()
    {
        QMetaObject::invokeMethod(
            this, [this] { dorucit(); }, Qt::QueuedConnection);
    }

    // Once everything queued so far (the move's own follow-ups included) has run.
    void skonci()
    {
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (m_presunu > 0)
                    --m_presunu;
                dorucit();
            },
            Qt::QueuedConnection);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type t = event->type();
        if (t != QEvent::KeyPress && t != QEvent::KeyRelease && t != QEvent::ShortcutOverride)
            return false;
        if (t == QEvent::KeyPress && !m_doruceni)
            m_posledniKlavesa.start();
        if (m_doruceni || (m_presunu == 0 && m_drzene.isEmpty()) || !m_okno)
            return false;
        auto *w = qobject_cast<QWidget *>(watched);
        if (!w || w->window() != m_okno)
            return false; // a message over the form takes its own keys
        auto *k = static_cast<QKeyEvent *>(event);
        if (t == QEvent::ShortcutOverride) {
            // Claimed, so that a shortcut (Page Down, F2) waits its turn like any key.
            k->accept();
            return true;
        }
        m_drzene.append(Klavesa{t, k->key(), k->modifiers(), k->text(), k->isAutoRepeat(), k->count()});
        // Keys that waited for a message box to go are handed on even where nothing
        // else would (a box that does not hand them on itself).
        if (m_presunu == 0)
            pokracuj();
        return true;
    }

private:
    using QObject::QObject;

    struct Klavesa
    {
        QEvent::Type typ;
        int key;
        Qt::KeyboardModifiers mod;
        QString text;
        bool opakovani;
        int pocet;
    };

    void dorucit()
    {
        while (m_presunu == 0 && !m_drzene.isEmpty()) {
            if (!m_okno || !m_okno->isVisible()) {
                m_drzene.clear(); // the window is gone; its keys have no field left
                break;
            }
            QWidget *cil = QApplication::focusWidget();
            // A message box over the window hands the keys on when it is gone.
            if (QWidget *modalni = QApplication::activeModalWidget(); modalni && modalni != m_okno)
                break;
            if (!cil || cil->window() != m_okno) {
                // A message about the field just left interrupts the typing: the keys typed
                // ahead were meant for fields the user is now sent back from or asked about.
                m_drzene.clear();
                break;
            }
            const Klavesa k = m_drzene.takeFirst();
            m_doruceni = true;
            if (k.typ == QEvent::KeyPress && !spustZkratku(cil, k)) {
                QKeyEvent e(QEvent::KeyPress, k.key, k.mod, k.text, k.opakovani, ushort(k.pocet));
                QCoreApplication::sendEvent(cil, &e);
            } else if (k.typ == QEvent::KeyRelease) {
                QKeyEvent e(QEvent::KeyRelease, k.key, k.mod, k.text, k.opakovani, ushort(k.pocet));
                QCoreApplication::sendEvent(cil, &e);
            }
            m_doruceni = false;
        }
        if (m_drzene.isEmpty() && m_presunu == 0)
            m_okno = nullptr;
    }

    // A held key that is a shortcut of the window's actions runs that action, as it
    // would have when typed.
    static bool spustZkratku(QWidget *cil, const Klavesa &k)
    {
        QKeyEvent prednost(QEvent::ShortcutOverride, k.key, k.mod, k.text, k.opakovani, ushort(k.pocet));
        prednost.ignore();
        QCoreApplication::sendEvent(cil, &prednost);
        if (prednost.isAccepted())
            return false; // the control wants the key itself
        const QKeySequence klavesa(QKeyCombination(k.mod & ~Qt::KeypadModifier, Qt::Key(k.key)));
        for (QAction *a : cil->window()->findChildren<QAction *>()) {
            if (a->isEnabled() && a->shortcuts().contains(klavesa)) {
                a->trigger();
                return true;
            }
        }
        return false;
    }

public:
    QElapsedTimer m_posledniKlavesa;

private:
    int m_presunu = 0;
    QList<Klavesa> m_drzene;
    QPointer<QWidget> m_okno;
    bool m_doruceni = false;
};

int s_pauzaPsani = PauzaPsani;

class StrazPredstihu : public QObject
{
public:
    StrazPredstihu(QDialog *box, bool predat) : QObject(box), m_box(box), m_predat(predat)
    {
        box->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_box) {
            if (event->type() == QEvent::Show) {
                // The window the box covers: where the keys it does not take were typed for.
                QWidget *rodic = m_box->parentWidget();
                m_okno = rodic ? rodic->window() : nullptr;
                // Only a box that interrupts the typing hands the keys on: the keys that
                // reach a box opened by anything else were not typed for the window.
                m_predatTed = m_predat && Predstih::instance().pise(m_okno);
                m_ozbrojena = false;
                m_odPosledni.start();
                qApp->installEventFilter(this);
            } else if (event->type() == QEvent::Hide) {
                qApp->removeEventFilter(this);
                if (m_predatTed)
                    Predstih::instance().pokracuj();
            }
            if (event->type() == QEvent::Show || event->type() == QEvent::Hide)
                return false;
        }
        const QEvent::Type t = event->type();
        if (m_ozbrojena || (t != QEvent::KeyPress && t != QEvent::KeyRelease && t != QEvent::ShortcutOverride))
            return false;
        auto *w = qobject_cast<QWidget *>(watched);
        if (!w || w->window() != m_box)
            return false;
        auto *k = static_cast<QKeyEvent *>(event);
        if (m_odPosledni.elapsed() >= s_pauzaPsani && t != QEvent::KeyRelease) {
            m_ozbrojena = true;
            return false;
        }
        m_odPosledni.start();
        if (t == QEvent::ShortcutOverride) {
            k->accept();
            return true;
        }
        if (m_predatTed && m_okno)
            Predstih::instance().podrz(m_okno, k);
        return true;
    }

private:
    QDialog *m_box;
    bool m_predat;
    bool m_predatTed = false;
    QPointer<QWidget> m_okno;
    bool m_ozbrojena = true;
    QElapsedTimer m_odPosledni;
};

} // namespace

void chranPredPsanimPredem(QDialog *box, bool predatOknu)
{
    new StrazPredstihu(box, predatOknu);
}

void nastavPauzuPsani(int ms)
{
    s_pauzaPsani = ms;
}

int pauzaPsani()
{
    return s_pauzaPsani;
}

qint64 odPosledniKlavesy()
{
    const QElapsedTimer &t = Predstih::instance().m_posledniKlavesa;
    return t.isValid() ? t.elapsed() : std::numeric_limits<qint64>::max();
}

bool pise(const QWidget *okno)
{
    return Predstih::instance().pise(okno);
}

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

void enterJakoTab(QWidget *cil)
{
    Predstih::instance().posliTab(cil);
}

void zahodPsaniPredem()
{
    Predstih::instance().zahod();
}

} // namespace klavesnice
