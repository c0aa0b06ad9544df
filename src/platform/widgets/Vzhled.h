#pragma once

#include <QFont>

class QWidget;

// Shared look of the main program's windows.
namespace vzhled {

// "Arial" resolves to the metric-compatible Liberation Sans; sizes are in pixels.
QFont arial(int pixelu, bool tucne = false);
// top = screen height / 2 - height / 2 (rounded), left likewise.
void naStredObrazovky(QWidget *w);

} // namespace vzhled
