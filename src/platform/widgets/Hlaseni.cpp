#include "platform/widgets/Hlaseni.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>

namespace hlaseni {

namespace {

struct TestState
{
    bool rezim = false;
    QList<Odpoved> odpovedi;
    QList<Zaznam> zaznamy;
};

TestState &state()
{
    static TestState s;
    return s;
}

QMessageBox::Icon qtIcon(Ikona i)
{
    switch (i) {
    case Ikona::Informace:
        return QMessageBox::Information;
    case Ikona::Varovani:
        return QMessageBox::Warning;
    case Ikona::Chyba:
        return QMessageBox::Critical;
    case Ikona::Otazka:
        return QMessageBox::Question;
    case Ikona::Zadna:
        break;
    }
    return QMessageBox::NoIcon;
}

// A message box centred on the screen at the size it is shown in: the box lays its text out
// again when it is shown (a long line is wrapped only then), so a box placed before would
// stand off centre, a long message at the screen's left edge.
class Okno : public QMessageBox
{
public:
    using QMessageBox::QMessageBox;

protected:
    void showEvent(QShowEvent *event) override
    {
        QMessageBox::showEvent(event);
        if (QScreen *screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen()) {
            const QRect g = screen->geometry();
            move(g.center() - QPoint(width() / 2, height() / 2));
        }
    }
};

Odpoved ukaz(QWidget *parent, const QString &text, const QString &titulek, Ikona ikona, bool anoNe,
             bool vychoziNe = false)
{
    const QString t = upravZalomeni(text);
    TestState &s = state();
    if (s.rezim || !s.odpovedi.isEmpty()) {
        s.zaznamy.append(Zaznam{titulek, t, ikona, anoNe});
        if (!s.odpovedi.isEmpty())
            return s.odpovedi.takeFirst();
        return anoNe ? Odpoved::Ne : Odpoved::Ok;
    }

    Okno box(qtIcon(ikona), titulek, t, QMessageBox::NoButton, parent);
    QPushButton *ano = nullptr;
    QPushButton *ne = nullptr;
    if (anoNe) {
        ano = box.addButton(QStringLiteral("&Ano"), QMessageBox::YesRole);
        ne = box.addButton(QStringLiteral("&Ne"), QMessageBox::NoRole);
        box.setDefaultButton(vychoziNe ? ne : ano);
        box.setEscapeButton(ne);
    } else {
        box.setDefaultButton(box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole));
    }
    // The window manager writes the caption in bold beside its icon and buttons: a box
    // only as wide as its text would show the caption cut short ("Volby d…tev obcí").
    if (auto *mrizka = qobject_cast<QGridLayout *>(box.layout())) {
        QFont tucne = box.font();
        tucne.setBold(true);
        const QFontMetrics m(tucne);
        const int sirka = m.horizontalAdvance(titulek) + 6 * m.height();
        mrizka->addItem(new QSpacerItem(sirka, 0, QSizePolicy::Minimum, QSizePolicy::Minimum), mrizka->rowCount(), 0, 1,
                        mrizka->columnCount());
    }
    box.exec();
    if (!anoNe)
        return Odpoved::Ok;
    return box.clickedButton() == ano ? Odpoved::Ano : Odpoved::Ne;
}

} // namespace

QString upravZalomeni(const QString &text)
{
    QString t = text;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t;
}

void informace(QWidget *parent, const QString &text, const QString &titulek)
{
    ukaz(parent, text, titulek, Ikona::Informace, false);
}

void varovani(QWidget *parent, const QString &text, const QString &titulek)
{
    ukaz(parent, text, titulek, Ikona::Varovani, false);
}

void chyba(QWidget *parent, const QString &text, const QString &titulek)
{
    ukaz(parent, text, titulek, Ikona::Chyba, false);
}

bool otazka(QWidget *parent, const QString &text, const QString &titulek)
{
    return ukaz(parent, text, titulek, Ikona::Otazka, true) == Odpoved::Ano;
}

bool otazkaNe(QWidget *parent, const QString &text, const QString &titulek)
{
    return ukaz(parent, text, titulek, Ikona::Otazka, true, true) == Odpoved::Ano;
}

void nastavTestovaciRezim(bool zapnuto)
{
    state().rezim = zapnuto;
}

void nastavDalsiOdpoved(Odpoved odpoved)
{
    state().odpovedi.append(odpoved);
}

QList<Zaznam> zobrazene()
{
    return state().zaznamy;
}

void vymazZobrazene()
{
    state().zaznamy.clear();
    state().odpovedi.clear();
}

} // namespace hlaseni
