/*
 * Builds the export information dialog: the caller sets the window title and two texts, and the
 * dialog sizes itself to them and centres on each show. A tool button stays hidden until
 * nastavOdebrani stores a volume name and a removal callback. Pressing the button runs the
 * callback with that name under a wait cursor and reports success or failure in a message box with
 * the dialog's title. skryjOdebrani hides the button and drops the callback, and infoTitulek and
 * infoText read the two texts back as the labels show them.
 */
#include "shell/TZ_infoE_F.h"

#include "platform/widgets/Hlaseni.h"
#include "platform/widgets/Klavesnice.h"
#include "platform/widgets/Vzhled.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

TZ_infoE_F::TZ_infoE_F(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Z_infoE_F"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
    m_titulek2 = new QLabel(this);
    m_titulek2->setObjectName(QStringLiteral("titulek2"));
    m_titulek2->setFont(vzhled::arial(15));
    m_titulek2->setAlignment(Qt::AlignHCenter);
    m_titulek3 = new QLabel(this);
    m_titulek3->setObjectName(QStringLiteral("titulek3"));
    m_titulek3->setFont(vzhled::arial(14, true));
    m_titulek3->setAlignment(Qt::AlignHCenter);

    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("OK_Btn"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    m_odebrat = new QToolButton(this);
    m_odebrat->setObjectName(QStringLiteral("Odebrat_Btn"));
    m_odebrat->setIcon(style()->standardIcon(QStyle::SP_DriveFDIcon));
    m_odebrat->setToolTip(QStringLiteral("Bezpečně odebrat USB disk"));
    m_odebrat->setAccessibleName(m_odebrat->toolTip());
    // Hidden until nastavOdebrani supplies both a volume name and a callback.
    m_odebrat->setVisible(false);
    connect(m_odebrat, &QToolButton::clicked, this, &TZ_infoE_F::odebrat);

    auto *tlacitka = new QHBoxLayout;
    tlacitka->addStretch(1);
    tlacitka->addWidget(ok);
    tlacitka->addStretch(1);
    tlacitka->addWidget(m_odebrat, 0, Qt::AlignBottom);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_titulek2);
    layout->addSpacing(8);
    layout->addWidget(m_titulek3);
    layout->addSpacing(8);
    layout->addLayout(tlacitka);
    klavesnice::enterStiskneTlacitko(this);
}

void TZ_infoE_F::nastavTexty(const QString &titulek, const QString &infoTitulek, const QString &infoText)
{
    setWindowTitle(titulek);
    m_titulek2->setText(hlaseni::upravZalomeni(infoTitulek));
    m_titulek3->setText(hlaseni::upravZalomeni(infoText));
}

void TZ_infoE_F::nastavOdebrani(const QString &jednotka, std::function<bool(const QString &)> odeber)
{
    m_jednotka = jednotka;
    m_odeber = std::move(odeber);
    m_odebrat->setVisible(true);
}

void TZ_infoE_F::skryjOdebrani()
{
    m_odebrat->setVisible(false);
    // Dropping the callback as well as hiding the button makes any later call of odebrat return at
    // once.
    m_odeber = nullptr;
}

QString TZ_infoE_F::infoTitulek() const
{
    // Returns the label's text, that is the string after upravZalomeni, not the one passed to
    // nastavTexty.
    return m_titulek2->text();
}

QString TZ_infoE_F::infoText() const
{
    return m_titulek3->text();
}

void TZ_infoE_F::showEvent(QShowEvent *event)
{
    adjustSize();
    vzhled::naStredObrazovky(this);
    QDialog::showEvent(event);
}

void TZ_infoE_F::odebrat()
{
    // Guards against a press with no callback, such as after skryjOdebrani.
    if (!m_odeber)
        return;
    // The callback runs synchronously, so the wait cursor covers all of it and is gone before a
    // message box appears.
    setCursor(Qt::WaitCursor);
    const bool ok = m_odeber(m_jednotka);
    unsetCursor();
    // The dialog stays open either way; a second press tries again.
    if (ok)
        hlaseni::informace(this, QStringLiteral("Odebrán vyjímatelný disk ") + m_jednotka + QStringLiteral("."),
                           windowTitle());
    else
        hlaseni::informace(this, QStringLiteral("Odebrání se nepovedlo."), windowTitle());
}
