/*
 * Builds a fixed about box: a sunken panel of centred Arial 14 lines, two of them bold and
 * coloured, then a dashed rule, with an OK button that accepts the dialog below the panel.
 * showEvent sizes the dialog to its content and centres it on screen each time it opens.
 */
#include "shell/TZ_OProgramu_F.h"

#include "platform/widgets/Klavesnice.h"
#include "platform/widgets/Vzhled.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TZ_OProgramu_F::TZ_OProgramu_F(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Z_OProgramu_F"));
    setWindowTitle(QStringLiteral("O programu"));
    // No border icons: the dialog is closed by its button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    auto *panel = new QFrame(this);
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setFrameShadow(QFrame::Sunken);
    auto *p = new QVBoxLayout(panel);
    // Creates each label inside the panel and adds it to the panel's layout; an empty colour skips
    // the style sheet, so that label keeps the default text colour.
    auto add = [&](const QString &text, const QString &barva, bool tucne) {
        auto *l = new QLabel(text, panel);
        QFont f = vzhled::arial(14, tucne);
        l->setFont(f);
        if (!barva.isEmpty())
            l->setStyleSheet(QStringLiteral("color: %1").arg(barva));
        p->addWidget(l, 0, Qt::AlignHCenter);
        return l;
    };
    add(QStringLiteral("VOLBY do ZASTUPITELSTEV OBCÍ"), QStringLiteral("blue"), true);
    add(QStringLiteral("POŘÍZENÍ VÝSLEDKŮ HLASOVÁNÍ"), QStringLiteral("red"), true);
    add(QStringLiteral("okrskovými volebními komisemi"), QString(), false);
    add(QStringLiteral("verze 6.0"), QString(), false);
    // A frame 2 pixels high whose only visible part is its dashed top border, serving as a
    // horizontal separator under the text lines.
    auto *rule = new QFrame(panel);
    rule->setFixedHeight(2);
    rule->setStyleSheet(QStringLiteral("border-top: 1px dashed gray"));
    p->addWidget(rule);

    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("Z_OProgramuOK_Btn"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(panel);
    layout->addWidget(ok, 0, Qt::AlignHCenter);
    klavesnice::enterStiskneTlacitko(this);
}

void TZ_OProgramu_F::showEvent(QShowEvent *event)
{
    // The size is recomputed before centring, so the centring uses the dialog's final size.
    adjustSize();
    vzhled::naStredObrazovky(this);
    QDialog::showEvent(event);
}
