/*
 * Builds fonts sized in pixels and centres windows on a screen, for the main program's look.
 */
#include "platform/widgets/Vzhled.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <cmath>

namespace vzhled {

QFont arial(int pixelu, bool tucne)
{
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(pixelu);
    f.setBold(tucne);
    return f;
}

void naStredObrazovky(QWidget *w)
{
    // A widget not yet on a screen falls back to the primary one; with no screen at all, it stays
    // where it is.
    QScreen *screen = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect g = screen->geometry();
    // The frame geometry includes the window frame, so the whole window is centred, offset from
    // the screen's own origin.
    const QSize s = w->frameGeometry().size();
    const int top = int(std::lround(g.height() / 2.0 - s.height() / 2.0));
    const int left = int(std::lround(g.width() / 2.0 - s.width() / 2.0));
    w->move(g.x() + left, g.y() + top);
}

} // namespace vzhled
