#pragma once

class QDialog;
class QWidget;

namespace klavesnice {

// Enter or Return on a focused button of `okno` presses it, as users of this kind of
// program expect; Qt alone presses only a dialog's default push button on Enter and
// leaves tool buttons and push buttons that are not "auto default" to the space bar.
// Covers the buttons that exist when it is called; call it at the end of a form's
// constructor.
void enterStiskneTlacitko(QWidget *okno);

// A dialog of fixed size with a title and a close button only (no minimise or
// maximise, whatever the window manager would offer a resizable one). Where a window
// manager still minimises or maximises it, it returns to its normal state at once.
void pevnyDialog(QDialog *dialog);

// Only the guard of pevnyDialog: a dialog that keeps its own window flags and size still
// returns to its normal state at once when a window manager minimises or maximises it.
void drzVNormalnimStavu(QDialog *dialog);

} // namespace klavesnice
