#pragma once

#include "platform/Result.h"
#include "print/DokumentTisku.h"

#include <QFont>
#include <QString>
#include <QStringList>

// Fonts of the printouts. Documents name the fonts of the original forms ("Arial",
// "Courier New", possibly with a " CE" suffix); on this platform these resolve to their
// metric-compatible families, so that text widths and line breaks come out as the
// layout expects.
namespace pisma {

// Loads the fonts that lie in the program's own folder (the runtime's fonts, where the
// program was installed from the medium), so that a document measures and prints the
// same on a desktop that lacks them. Called once at start, after the application
// object is made. `adresar` overrides the folder (tests). Returns the number of fonts
// loaded; a failure names every font file that could not be loaded, one a line (the
// others are loaded all the same, and printing goes on with substitutes).
Result<int> NactiPismaProgramu(const QString &adresar = QString());

// Size of a font in document units (tenths of a millimetre) as a printout at 96 dots
// per inch understands its point size: the em height is velikost * 96 / 72, rounded.
int VelikostVJednotkach(int velikost);

// The installed family that stands for `jmeno`: the name itself when installed, else
// its metric-compatible substitute ("Arial" -> "Liberation Sans"); empty when neither
// is installed.
QString NainstalovanaRodina(const QString &jmeno);

// True when the font `jmeno` can be used as itself: installed under that name or
// through its metric-compatible substitute. "Arial CE" is not, when no such font exists.
bool JeDostupne(const QString &jmeno);

// The family used to draw `jmeno`: as NainstalovanaRodina, and a name with a " CE"
// suffix that is not installed falls back to the name without it. Unknown names are
// left to the font system's own fallback.
QString RodinaProKresleni(const QString &jmeno);

// The font for drawing and measuring in document units (pixel size = units), usable on
// any device whose painter is scaled to tenths of a millimetre.
QFont QtPismo(const PismoTisku &pismo);

// Width of `text` in document units, measured at 96 dots per inch.
qreal Sirka(const QString &text, const PismoTisku &pismo);
// Distance from the top of the line cell to the baseline.
qreal Uvodni(const PismoTisku &pismo);

} // namespace pisma
