/*
 * Builds a fixed-size yes/no dialog: a bold heading, a three-column table of captions, values and
 * the other values, a bold question, and Ano and Ne buttons. Callers fill all five texts through
 * nastavTexty before showing it; Ano accepts, Ne rejects, and pokracovat reads the answer back
 * from the dialog result. Every text passes through hlaseni::upravZalomeni before it reaches its
 * label. showEvent only centres the dialog, because its size never changes.
 */
#include "shell/TZ_info83_F.h"

#include "platform/widgets/Hlaseni.h"
#include "platform/widgets/Klavesnice.h"
#include "platform/widgets/Vzhled.h"
#include "shell/core/Titulky.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TZ_info83_F::TZ_info83_F(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Z_info83_F"));
    setWindowTitle(titulky::KontrolaDat);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
    // Fixed at 416 by 334 pixels; nothing calls adjustSize, so the texts must fit this area.
    setFixedSize(416, 334);

    m_nadpis = new QLabel(this);
    m_nadpis->setObjectName(QStringLiteral("Z_Nadpis_Lbl"));
    m_nadpis->setFont(vzhled::arial(16, true));
    m_nadpis->setAlignment(Qt::AlignHCenter);
    m_popisky = new QLabel(this);
    m_popisky->setObjectName(QStringLiteral("Z_Popisky_Lbl"));
    m_hodnoty = new QLabel(this);
    m_hodnoty->setObjectName(QStringLiteral("Z_Hodnoty_Lbl"));
    // Both value columns are right-aligned so the digits of each number line up, and top-aligned
    // like the captions so the rows of all three columns match.
    m_hodnoty->setAlignment(Qt::AlignRight | Qt::AlignTop);
    m_hodnoty->setStyleSheet(QStringLiteral("color: blue"));
    m_hodnotyJine = new QLabel(this);
    m_hodnotyJine->setObjectName(QStringLiteral("Z_HodnotyJine_Lbl"));
    m_hodnotyJine->setAlignment(Qt::AlignRight | Qt::AlignTop);
    m_otazka = new QLabel(this);
    m_otazka->setObjectName(QStringLiteral("Z_Otazka_Lbl"));
    QFont tucne = m_otazka->font();
    tucne.setBold(true);
    m_otazka->setFont(tucne);
    m_otazka->setAlignment(Qt::AlignHCenter);

    auto *ano = new QPushButton(QStringLiteral("&Ano"), this);
    ano->setObjectName(QStringLiteral("Z_Ano_Btn"));
    auto *ne = new QPushButton(QStringLiteral("&Ne"), this);
    ne->setObjectName(QStringLiteral("Z_Ne_Btn"));
    // Ne is the default button, so the dialog's default answer is to stop rather than to continue.
    ne->setDefault(true);
    connect(ano, &QPushButton::clicked, this, &QDialog::accept);
    connect(ne, &QPushButton::clicked, this, &QDialog::reject);

    auto *grid = new QGridLayout;
    grid->addWidget(m_popisky, 0, 0, Qt::AlignTop);
    grid->addWidget(m_hodnoty, 0, 1);
    grid->addWidget(m_hodnotyJine, 0, 2);
    grid->setHorizontalSpacing(24);
    auto *tlacitka = new QHBoxLayout;
    tlacitka->addStretch(1);
    tlacitka->addWidget(ano);
    tlacitka->addWidget(ne);
    tlacitka->addStretch(1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_nadpis);
    layout->addLayout(grid);
    // The stretch pushes the question and the buttons to the bottom of the fixed-size dialog,
    // whatever the height of the table.
    layout->addStretch(1);
    layout->addWidget(m_otazka);
    layout->addLayout(tlacitka);
    klavesnice::enterStiskneTlacitko(this);
}

void TZ_info83_F::nastavTexty(const QString &otazka, const QString &nadpis, const QString &popisky,
                              const QString &hodnoty, const QString &hodnotyJine)
{
    m_otazka->setText(hlaseni::upravZalomeni(otazka));
    m_nadpis->setText(hlaseni::upravZalomeni(nadpis));
    m_popisky->setText(hlaseni::upravZalomeni(popisky));
    m_hodnoty->setText(hlaseni::upravZalomeni(hodnoty));
    m_hodnotyJine->setText(hlaseni::upravZalomeni(hodnotyJine));
}

void TZ_info83_F::showEvent(QShowEvent *event)
{
    vzhled::naStredObrazovky(this);
    QDialog::showEvent(event);
}
