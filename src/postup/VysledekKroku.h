#pragma once

#include "postup/Hlaska.h"

#include <QList>
#include <QStringList>

// How a step of a workflow ended.
enum class Prubeh {
    Hotovo,    // ran to its end
    Odmitnuto, // refused: a field's value, no data, blocking errors, an "E" file, ...
    Zruseno,   // the user said no, or left a dialog, at one of the decision points
    Selhalo,   // a file or a register could not be read or written; the message names
               // it and why, and the step stopped
    Rozepsano, // the record is being typed (its journal holds values not stored yet) and
               // the user chose to open the entry form of the type first
    Konec,     // the program ends once the messages are shown
};

// What a step of a workflow did: how it ended and the messages to show afterwards.
struct VysledekKroku
{
    Prubeh prubeh = Prubeh::Hotovo;
    // The messages the caller shows after the step, in order (empty when none).
    QList<Hlaska> hlaseni;

    bool hotovo() const { return prubeh == Prubeh::Hotovo; }
    // The messages' texts, in order.
    QStringList texty() const;
};
