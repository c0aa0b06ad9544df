/*
 * Paints one of two pictures with QPainter, chosen by the Druh given at construction: a blue
 * ballot box with a ticked ballot going into its slot, or a white circle with a red tick. The
 * widget is fixed to its sizeHint, 260 by 260 for the emblem and 72 by 72 for the logo. Most
 * shapes are placed as fractions of an inset drawing rectangle, so only the pixel offsets of the
 * slot and the ballot's lower edge do not scale.
 */
#include "shell/ZnakVoleb.h"

#include <QPainter>
#include <QPainterPath>

ZnakVoleb::ZnakVoleb(Druh druh, QWidget *parent) : QWidget(parent), m_druh(druh)
{
    setFixedSize(sizeHint());
}

QSize ZnakVoleb::sizeHint() const
{
    return m_druh == Druh::Znak ? QSize(260, 260) : QSize(72, 72);
}

void ZnakVoleb::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // A 4-pixel inset keeps the outline and the round tick caps inside the widget; for the 72 by
    // 72 logo the drawing area is 64 by 64.
    const QRectF r = rect().adjusted(4, 4, -4, -4);
    const QColor modra(0, 56, 147);
    const QColor cervena(215, 20, 26);

    if (m_druh == Druh::Logo) {
        p.setPen(QPen(modra, 3));
        p.setBrush(Qt::white);
        p.drawEllipse(r);
        QPainterPath fajfka;
        fajfka.moveTo(r.left() + r.width() * 0.25, r.top() + r.height() * 0.52);
        fajfka.lineTo(r.left() + r.width() * 0.43, r.top() + r.height() * 0.70);
        fajfka.lineTo(r.left() + r.width() * 0.76, r.top() + r.height() * 0.30);
        p.setPen(QPen(cervena, 6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPath(fajfka);
        return;
    }

    // Ballot box: a blue box with a slot and a white ballot with a red tick going in.
    const QRectF box(r.left() + r.width() * 0.12, r.top() + r.height() * 0.45, r.width() * 0.76, r.height() * 0.5);
    p.setPen(QPen(modra.darker(130), 3));
    p.setBrush(modra);
    p.drawRoundedRect(box, 8, 8);
    // The slot is set in pixels: 12 below the box top, 10 high, half the box width and centred on
    // it.
    const QRectF slot(box.left() + box.width() * 0.25, box.top() + 12, box.width() * 0.5, 10);
    p.setBrush(Qt::black);
    p.drawRect(slot);
    // The ballot is 70% of the slot width, centred, and its bottom at box top + 17 lies inside the
    // slot, which spans box top + 12 to + 22; painted after the slot, it looks half inserted.
    const QRectF ballot(slot.left() + slot.width() * 0.15, r.top() + r.height() * 0.05, slot.width() * 0.7,
                        box.top() + 17 - (r.top() + r.height() * 0.05));
    p.setPen(QPen(Qt::darkGray, 2));
    p.setBrush(Qt::white);
    p.drawRect(ballot);
    QPainterPath fajfka;
    fajfka.moveTo(ballot.left() + ballot.width() * 0.22, ballot.top() + ballot.height() * 0.40);
    fajfka.lineTo(ballot.left() + ballot.width() * 0.42, ballot.top() + ballot.height() * 0.60);
    fajfka.lineTo(ballot.left() + ballot.width() * 0.80, ballot.top() + ballot.height() * 0.15);
    p.setPen(QPen(cervena, 7, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(fajfka);
}
