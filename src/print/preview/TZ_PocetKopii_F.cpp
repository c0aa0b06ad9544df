/*
 * A copy-count dialog with no way to cancel. Each showing resets the field and PocetKopii to 2 and
 * centres the dialog on the screen. accept, reached through OK, Enter or the window's close, reads
 * the one-digit field and turns anything outside "1".."9" into 1. It then stores the number in
 * PocetKopii, where the caller reads it after exec returns. reject is empty, so Escape leaves the
 * dialog open.
 */
#include "print/preview/TZ_PocetKopii_F.h"

#include "platform/widgets/Klavesnice.h"
#include "platform/widgets/TSEdit.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

// CustomizeWindowHint with only WindowTitleHint gives a title bar without the usual system
// buttons.
TZ_PocetKopii_F::TZ_PocetKopii_F(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("TZ_PocetKopii_F"));
    setWindowTitle(QStringLiteral("Tisk zápisu"));

    auto *otazka = new QLabel(QStringLiteral("Zadejte počet kopií při tisku zápisu T/3 a hlas. lístku:"), this);
    Z_PocetKopii_Ed = new TSEdit(this);
    Z_PocetKopii_Ed->setText(QStringLiteral("2"));
    Z_PocetKopii_Ed->setObjectName(QStringLiteral("Z_PocetKopii_Ed"));
    Z_PocetKopii_Ed->setValueType(TSEdit::vtNumber);
    Z_PocetKopii_Ed->setMaxDelkaPsani(1);
    Z_PocetKopii_Ed->setZarovnaniMimoFokus(Qt::AlignHCenter);
    Z_PocetKopii_Ed->setAccessibleName(otazka->text());
    // The field is made wide enough for two zero digits plus 16 pixels of room for the frame.
    Z_PocetKopii_Ed->setFixedWidth(Z_PocetKopii_Ed->fontMetrics().horizontalAdvance(QStringLiteral("00")) + 16);
    otazka->setBuddy(Z_PocetKopii_Ed);
    auto *poznamka = new QLabel(QStringLiteral("(bude automaticky vytištěno min. jedenkrát)"), this);

    Z_OK_Btn = new QPushButton(QStringLiteral("OK"), this);
    Z_OK_Btn->setObjectName(QStringLiteral("Z_OK_Btn"));
    Z_OK_Btn->setDefault(true);
    connect(Z_OK_Btn, &QPushButton::clicked, this, &TZ_PocetKopii_F::accept);

    auto *radek = new QHBoxLayout;
    radek->addWidget(otazka);
    radek->addWidget(Z_PocetKopii_Ed);
    auto *tlacitka = new QHBoxLayout;
    tlacitka->addStretch(1);
    tlacitka->addWidget(Z_OK_Btn);
    tlacitka->addStretch(1);
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(20, 16, 20, 16);
    l->setSpacing(10);
    l->addLayout(radek);
    l->addWidget(poznamka, 0, Qt::AlignHCenter);
    l->addLayout(tlacitka);
    klavesnice::pevnyDialog(this);
    klavesnice::enterStiskneTlacitko(this);
}

void TZ_PocetKopii_F::showEvent(QShowEvent *event)
{
    // Each showing starts again from 2, so the previous choice is dropped.
    Z_PocetKopii_Ed->setText(QStringLiteral("2"));
    PocetKopii = 2;
    adjustSize();
    // The dialog is centred on the whole screen geometry, after adjustSize has fixed its width and
    // height.
    if (QScreen *s = screen() ? screen() : QGuiApplication::primaryScreen()) {
        const QRect g = s->geometry();
        move(g.left() + g.width() / 2 - width() / 2, g.top() + g.height() / 2 - height() / 2);
    }
    QDialog::showEvent(event);
    // This runs after the base showEvent so that focus lands on the visible field, and selectAll
    // lets the first digit typed replace the 2.
    Z_PocetKopii_Ed->setFocus();
    Z_PocetKopii_Ed->selectAll();
}

void TZ_PocetKopii_F::accept()
{
    QString t = Z_PocetKopii_Ed->text();
    // This is a string comparison. "0" and an empty field sort before "1" and become 1, while "7"
    // stays 7.
    if (t < QStringLiteral("1") || t > QStringLiteral("9"))
        t = QStringLiteral("1");
    // The number written back is the one PocetKopii receives.
    Z_PocetKopii_Ed->setText(t);
    PocetKopii = t.toInt();
    QDialog::accept();
}

void TZ_PocetKopii_F::closeEvent(QCloseEvent *event)
{
    // Only a visible dialog is accepted, so a close of a hidden one does not report a count.
    if (isVisible())
        accept();
    event->accept();
}
