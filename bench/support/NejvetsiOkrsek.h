#pragma once

// The largest precinct the records hold, shared by the benchmarks: 45 lists of 70
// candidates in the registers, a voter register of a whole region, a commission of 12.

#include "data/Adresare.h"
#include "data/TStanice.h"
#include "data/VetyOkrsku.h"

#include <QString>
#include <optional>

namespace nejvetsi {

constexpr int Stran = 45;
constexpr int Kandidatu = 70;
inline const QString Klic = QStringLiteral("bench-KlicDat");

// Writes the station, the registers and HLASO.RCD/KOMISE.RCD of the precinct; false when
// a file could not be written.
[[nodiscard]] bool zapisInstalaci(const Adresare &a, const TStanice &stanice);

// The program folder `koren` with precinct 17 of municipality 554782 in Data/00017/,
// written by zapisInstalaci; nothing when a file could not be written.
struct Instalace
{
    Adresare a;
    TStanice stanice;
};
std::optional<Instalace> instaluj(const QString &koren);

// A record with every candidate at `hlasuKandidata` votes and its computed fields.
DataOkrsku zapis(const TStanice &stanice, int odevzdano, int hlasuKandidata);

} // namespace nejvetsi
