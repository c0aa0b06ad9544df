/*
 * Builds a dialog that shows a date and a time taken from a replaceable clock function, with a
 * three-line warning to compare them and an OK button that accepts. obnov reads the clock once and
 * fills the date label as dd.MM.yyyy and the time label as HH:mm. The constructor connects a
 * one-second timer to obnov. showEvent fills the labels, sizes and centres the dialog and starts
 * the timer, and hideEvent stops it, so the timer only runs while the dialog is shown.
 */
#include "shell/TZ_Info_F.h"

#include "platform/widgets/Klavesnice.h"
#include "platform/widgets/Vzhled.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

// The default clock is the system's local time; setHodiny swaps it, and the next obnov call uses
// the new function.
TZ_Info_F::TZ_Info_F(QWidget *parent) : QDialog(parent), m_hodiny([] { return QDateTime::currentDateTime(); })
{
    setObjectName(QStringLiteral("Z_Info_F"));
    setWindowTitle(QStringLiteral("Informace"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    QFont velke = vzhled::arial(16, true);
    auto *datumText = new QLabel(QStringLiteral("Datum:"), this);
    auto *casText = new QLabel(QStringLiteral("Čas:"), this);
    datumText->setFont(vzhled::arial(16));
    casText->setFont(vzhled::arial(16));
    m_datum = new QLabel(this);
    m_datum->setObjectName(QStringLiteral("Z_Datum_Lbl"));
    m_datum->setFont(velke);
    m_cas = new QLabel(this);
    m_cas->setObjectName(QStringLiteral("Z_Cas_Lbl"));
    m_cas->setFont(velke);

    auto *grid = new QGridLayout;
    grid->addWidget(datumText, 0, 0, Qt::AlignRight);
    grid->addWidget(m_datum, 0, 1);
    grid->addWidget(casText, 1, 0, Qt::AlignRight);
    grid->addWidget(m_cas, 1, 1);
    grid->setColumnStretch(2, 1);

    auto *radek1 = new QLabel(QStringLiteral("Zkontrolujte zobrazený datum a čas s aktuálním,"), this);
    radek1->setStyleSheet(QStringLiteral("color: red"));
    auto *radek2 =
        new QLabel(QStringLiteral("v případě zjištění rozdílu si datum a čas před zpracováním upravte,"), this);
    QFont tucne = radek2->font();
    tucne.setBold(true);
    radek2->setFont(tucne);
    auto *radek3 = new QLabel(QStringLiteral("tyto údaje jsou součástí zápisu."), this);
    radek3->setStyleSheet(QStringLiteral("color: red"));

    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("Z_InfoOK_Btn"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addSpacing(12);
    layout->addWidget(radek1, 0, Qt::AlignHCenter);
    layout->addWidget(radek2, 0, Qt::AlignHCenter);
    layout->addWidget(radek3, 0, Qt::AlignHCenter);
    layout->addSpacing(12);
    layout->addWidget(ok, 0, Qt::AlignHCenter);

    // A 1000 ms tick keeps the minute-resolution time label at most about a second behind; the
    // timer is only started and stopped by the show and hide events.
    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("Z_Obnova_Timer"));
    m_timer->setInterval(1000);
    connect(m_timer, &QTimer::timeout, this, &TZ_Info_F::obnov);
    klavesnice::enterStiskneTlacitko(this);
}

void TZ_Info_F::obnov()
{
    // One reading feeds both labels, so the date and the time always come from the same instant,
    // even around midnight.
    const QDateTime now = m_hodiny();
    m_datum->setText(now.toString(QStringLiteral("dd.MM.yyyy")));
    m_cas->setText(now.toString(QStringLiteral("HH:mm")));
}

void TZ_Info_F::showEvent(QShowEvent *event)
{
    // Filling the labels before adjustSize sizes the dialog to the real text rather than to empty
    // labels; centring then uses that final size.
    obnov();
    adjustSize();
    vzhled::naStredObrazovky(this);
    m_timer->start();
    QDialog::showEvent(event);
}

void TZ_Info_F::hideEvent(QHideEvent *event)
{
    // Without this stop, a hidden dialog would keep calling the clock function once a second.
    m_timer->stop();
    QDialog::hideEvent(event);
}
