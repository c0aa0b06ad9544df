#pragma once

#include <QtGlobal>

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

// Enter acting as Tab: a Tab key-down posted to `cil`, so that the handlers of the Enter
// return first and the field's exit handler runs before the next field is entered. The
// window system hands over every key that arrived meanwhile before anything posted, so
// the keys that reach `cil`'s window from now until the move (and whatever the field's
// exit handler queued, such as a page or party change) is done are held back and then
// given, in the order typed, to the control that has the focus after it. Nothing typed
// during a field change is lost or lands in the field just left.
void enterJakoTab(QWidget *cil);

// Drops the keys held for the next field: a message about the field just left interrupts
// the typing, and what was typed after it is meant for a field the user is sent back from.
void zahodPsaniPredem();

// A message box that can appear while the user types with the eyes on a paper: the keys
// already on their way when it appears are not its answer. Until the typing has paused
// (no key for a moment since the box appeared) the box takes no key at all; it needs a
// deliberate key press or a click. With `predatOknu`, a box that appears while keys typed
// into the window below are on their way (enterJakoTab) gives the keys it did not take,
// in the order typed, to that window once it is gone, after the keys held for it
// meanwhile; otherwise they are dropped.
void chranPredPsanimPredem(QDialog *box, bool predatOknu);

// The pause after which a key counts as a deliberate answer (milliseconds): a typist who
// sees the box stops for longer, keys of one stream of typing follow closer.
constexpr int PauzaPsani = 600;
// Test hook: another pause (0: every key answers at once).
void nastavPauzuPsani(int ms);
int pauzaPsani();

// Milliseconds since the last key press the program got (a large number before any).
qint64 odPosledniKlavesy();
// True while keys typed into `okno` are on their way to the next field.
bool pise(const QWidget *okno);

} // namespace klavesnice
