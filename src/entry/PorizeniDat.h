#pragma once

class TZQ_menu;
class TR_Vstupni_Form;
class ModelVstupu;

// Connects the main window's "Pořízení a oprava dat" (F2) and its per-type items to the
// entry form, which is created here once and lives as long as the window.
TR_Vstupni_Form *PripojPorizeniDat(TZQ_menu &okno);

// The final save after the form has stored the record as unchecked: the main window's
// check run with its protocol, the stored kind ("O" without a blocking error, else "E"),
// INFOK83.RCD, and on request the export and printing without a second check run.
// False when a file could not be read or written (the user has been told).
bool KoncoveUlozeni(TZQ_menu &okno, ModelVstupu &model);
