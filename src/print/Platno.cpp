/*
 * Records drawing calls as operations on the document's last page, each taking a copy of the
 * current font or pen. It also tracks a current position for moveTo and lineTo.
 */
#include "print/Platno.h"

#include "print/Pisma.h"

#include <QtMath>

void Platno::zaznamenej(const OperaceKresleni &op)
{
    // The operation is dropped silently when there is no document, before its first page, or
    // during a dry run.
    if (!m_dokument || m_dokument->jePrazdny() || !m_dokument->zaznamenavat())
        return;
    m_dokument->posledniStrana().operace.append(op);
}

void Platno::textOut(int x, int y, const QString &text)
{
    // Empty texts record nothing.
    if (text.isEmpty())
        return;
    OperaceKresleni op;
    op.druh = OperaceKresleni::Druh::Text;
    op.x1 = x;
    op.y1 = y;
    op.text = text;
    op.pismo = font;
    zaznamenej(op);
}

void Platno::moveTo(int x, int y)
{
    m_x = x;
    m_y = y;
}

void Platno::lineTo(int x, int y)
{
    line(m_x, m_y, x, y);
}

void Platno::line(int x1, int y1, int x2, int y2)
{
    OperaceKresleni op;
    op.druh = OperaceKresleni::Druh::Cara;
    op.x1 = x1;
    op.y1 = y1;
    op.x2 = x2;
    op.y2 = y2;
    op.pero = pen;
    zaznamenej(op);
    // The end point becomes the current position even when nothing was recorded; rectangles leave
    // the position alone.
    m_x = x2;
    m_y = y2;
}

void Platno::rectangle(int x1, int y1, int x2, int y2)
{
    OperaceKresleni op;
    op.druh = OperaceKresleni::Druh::Obdelnik;
    op.x1 = x1;
    op.y1 = y1;
    op.x2 = x2;
    op.y2 = y2;
    op.pero = pen;
    zaznamenej(op);
}

int Platno::textWidth(const QString &text) const
{
    return qRound(pisma::Sirka(text, font));
}
