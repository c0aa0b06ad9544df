#include "platform/widgets/TSEdit.h"

#include "platform/TvarPoctu.h"
#include "platform/widgets/FiltrVstupu.h"
#include "platform/widgets/Klavesnice.h"

#include <QApplication>
#include <QDialog>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

namespace {

// The edit that was last entered and not yet left. A modal message box takes the window's
// focus without leaving the field; if the focus is then moved while the window is inactive,
// the field gets no focus-out of its own and is only told here to show its display again.
QPointer<TSEdit> s_aktivni;

bool jeCeskePismeno(QChar z)
{
    static const QString pismena = QStringLiteral("ÁČĎÉĚÍŇÓŘŠŤÚŮÝŽáčďéěíňóřšťúůýž");
    return pismena.contains(z);
}

} // namespace

TSEdit::TSEdit(QWidget *parent) : QLineEdit(parent)
{
    // A disabled field shows its value in grey.
    QPalette p = palette();
    p.setColor(QPalette::Disabled, QPalette::Text, QColor(128, 128, 128));
    setPalette(p);
    zobrazZarovnani();
    m_filtr = new FiltrVstupu(this, [this](QChar z) { return PrijimaZnak(z); });
    connect(this, &QLineEdit::inputRejected, this,
            [this] { emit vstupOdmitnut(TextOdmitnuti(m_filtr->odmitnutyZnak())); });
}

QString TSEdit::TextOdmitnuti(QChar znak) const
{
    const bool cislo = FValueType == vtNumber;
    if (znak.isNull())
        return cislo ? TvarPoctu(FMaxLength, QStringLiteral("Číselný údaj má nejvýše %1 číslici."),
                                 QStringLiteral("Číselný údaj má nejvýše %1 číslice."),
                                 QStringLiteral("Číselný údaj má nejvýše %1 číslic."))
                     : TvarPoctu(FMaxLength, QStringLiteral("Údaj má nejvýše %1 znak."),
                                 QStringLiteral("Údaj má nejvýše %1 znaky."),
                                 QStringLiteral("Údaj má nejvýše %1 znaků."));
    if (cislo)
        return QStringLiteral("Do číselného údaje lze psát jen číslice.");
    if (!znak.isPrint())
        return QStringLiteral("Do údaje nelze vložit konec řádku ani jiný řídicí znak.");
    return QStringLiteral("Znak „%1“ do tohoto údaje zapsat nelze.").arg(znak);
}

bool TSEdit::Prijima(TValueType typ, QChar znak)
{
    if (!znak.isPrint())
        return true;
    const char16_t k = znak.unicode();
    const bool cislice = k >= u'0' && k <= u'9';
    const bool pismeno = (k >= u'A' && k <= u'Z') || (k >= u'a' && k <= u'z');
    switch (typ) {
    case vtString:
    case vtCharNumber:
        return true;
    case vtNumber:
        return cislice;
    case vtUserName:
        return cislice || pismeno;
    case vtUserName2018:
        return cislice || pismeno || jeCeskePismeno(znak);
    }
    return true;
}

bool TSEdit::PrijimaZnak(QChar znak) const
{
    if (!Prijima(FValueType, znak))
        return false;
    return !FJenCp1250 || !znak.isPrint() || FiltrVstupu::vKodovani1250(znak);
}

void TSEdit::setZarovnaniMimoFokus(Qt::Alignment value)
{
    if (value == FAlignment)
        return;
    FAlignment = value;
    zobrazZarovnani();
}

void TSEdit::setMaxDelkaPsani(int value)
{
    const QString maska = inputMask().section(QLatin1Char(';'), 0, 0);
    if (!maska.isEmpty()) {
        // Count the mask's positions: escaped characters count once, case and group marks not at all.
        int pocet = 0;
        for (int i = 0; i < maska.size(); ++i) {
            const QChar z = maska.at(i);
            if (z == QLatin1Char('\\')) {
                ++i;
                ++pocet;
            } else if (!QStringLiteral("<>!{}[]").contains(z)) {
                ++pocet;
            }
        }
        value = pocet;
    }
    FMaxLength = qMax(0, value);
    m_filtr->setMaxDelka(FMaxLength);
}

void TSEdit::zobrazZarovnani()
{
    // Focused, the field is edited like any other; unfocused it shows its alignment.
    const Qt::Alignment vodorovne = FFocused ? Qt::AlignLeft : FAlignment;
    setAlignment(vodorovne | Qt::AlignVCenter);
}

bool TSEdit::maVychoziTlacitko() const
{
    // In a dialog with a default button, Enter presses that button, as in every dialog.
    auto *dialog = qobject_cast<QDialog *>(window());
    if (!dialog)
        return false;
    const auto tlacitka = dialog->findChildren<QPushButton *>();
    for (QPushButton *b : tlacitka)
        if (b->isDefault() && b->isVisible() && b->isEnabled())
            return true;
    return false;
}

void TSEdit::keyPressEvent(QKeyEvent *event)
{
    bool zahodit = false;
    emit klavesaStisknuta(event, &zahodit);
    if (zahodit) {
        event->accept();
        return;
    }

    // Ctrl and Alt make shortcuts (Ctrl+V pastes), not characters; AltGr's characters are tested.
    const QString text =
        event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier) ? QString() : event->text();
    for (QChar z : text) {
        if (!PrijimaZnak(z)) {
            QApplication::beep();
            emit klavesaOdmitnuta(z);
            emit vstupOdmitnut(TextOdmitnuti(z));
            event->accept();
            return;
        }
    }

    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier))) {
        if (maVychoziTlacitko()) {
            event->ignore();
            return;
        }
        // Posted, so that the form's ordinary Tab handling moves on only after the handlers of
        // this key have returned; the field's exit handler then sees its final text. Keys
        // typed before the next field has the focus are kept for it.
        klavesnice::enterJakoTab(this);
        event->accept();
        return;
    }
    if (!text.isEmpty())
        FPsanoOdVstupu = true;
    QLineEdit::keyPressEvent(event);
}

void TSEdit::focusInEvent(QFocusEvent *event)
{
    const bool jenAktivace =
        (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason) && FFocused;
    if (!jenAktivace) {
        if (s_aktivni && s_aktivni != this && s_aktivni->FFocused && !s_aktivni->hasFocus()) {
            s_aktivni->FFocused = false;
            s_aktivni->zobrazZarovnani();
        }
        FFocused = true;
        s_aktivni = this;
        zobrazZarovnani();
        FPsanoOdVstupu = false;
    }
    QLineEdit::focusInEvent(event);
    if (!jenAktivace && FAutoSelect) {
        // Selected at once, so that the first key typed replaces the old value whatever
        // moved the focus here; and once more after a click's own cursor placement, unless
        // something has been typed by then (it would be replaced by the next key).
        selectAll();
        QPointer<TSEdit> ja(this);
        QTimer::singleShot(0, this, [ja] {
            if (ja && ja->hasFocus() && !ja->FPsanoOdVstupu)
                ja->selectAll();
        });
    }
    if (!jenAktivace)
        emit vstoupeno();
}

void TSEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    // A message box or a menu taking the window's focus does not leave the field.
    if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason)
        return;
    if (!FFocused)
        return;
    if (text().isEmpty() && !FDefaultValue.isEmpty())
        setText(FDefaultValue);
    FFocused = false;
    if (s_aktivni == this)
        s_aktivni = nullptr;
    zobrazZarovnani();
    setCursorPosition(0);
    if (FExitAttached)
        emit opusteno();
}
