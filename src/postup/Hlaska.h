#pragma once

#include <QString>

// How a message is shown: a warning with OK for refusals, an information for notices,
// an error box for a failed file operation.
enum class DruhHlasky { Varovani, Informace, Chyba };

// A message for the window to show (or for zqtool to print); "\r" in the text breaks
// lines. The caption is the message box's title.
struct Hlaska
{
    QString text;
    QString titulek;
    DruhHlasky druh = DruhHlasky::Varovani;

    bool operator==(const Hlaska &) const = default;
};
