#pragma once

// The largest precinct the records hold, shared by the benchmarks: 45 lists of 70
// candidates in the registers, a voter register of a whole region, a commission of 12.

#include "data/Adresare.h"
#include "data/TStanice.h"
#include "data/VetyOkrsku.h"

#include <QString>

namespace nejvetsi {

constexpr int Stran = 45;
constexpr int Kandidatu = 70;
inline const QString Klic = QStringLiteral("bench-KlicDat");

// Writes the station, the registers and HLASO.RCD/KOMISE.RCD of the precinct; false when
// a file could not be written.
[[nodiscard]] bool zapisInstalaci(const Adresare &a, const TStanice &stanice);

// A record with every candidate at `hlasuKandidata` votes and its computed fields.
DataOkrsku zapis(const TStanice &stanice, int odevzdano, int hlasuKandidata);

} // namespace nejvetsi
