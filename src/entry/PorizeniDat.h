#pragma once

class TZQ_menu;
class TR_Vstupni_Form;
class ModelVstupu;

// Connects the main window's "Pořízení a oprava dat" (F2) and its per-type items to the
// entry form. The form, with its whole table of candidates, is made the first time it
// opens (start-up does not need it) and then lives as long as the window.
void PripojPorizeniDat(TZQ_menu &okno);

// The final save after the form has stored the record as unchecked: the workflow's save
// step with the main window's dialogs (check run and protocol, "O" or "E", INFOK83.RCD,
// the export question and the export without a second check run). False when a file
// could not be read or written: the user has been told and the form stays open.
bool KoncoveUlozeni(TZQ_menu &okno, ModelVstupu &model);
