#pragma once

#include <QString>

// The names of the installation's record files, in the spelling the writers create
// (readers look them up case-insensitively through platform::resolvePath).
namespace soubory {
inline const QString Stanice = QStringLiteral("STANICE.RCD");
inline const QString Okrsky = QStringLiteral("OKRSKY.RCD");
inline const QString Strany = QStringLiteral("STRANY.RCD");
inline const QString Kandidati = QStringLiteral("KANDIDAT.RCD");
inline const QString Rvok = QStringLiteral("ZQRVOK.RCD");
inline const QString CiselnikChyb = QStringLiteral("CISCHYB.RCD");
inline const QString CiselnikAkci = QStringLiteral("CISAKCE.RCD");
inline const QString Hlaso = QStringLiteral("HLASO.RCD");
inline const QString Komise = QStringLiteral("KOMISE.RCD");
inline const QString InfoK83 = QStringLiteral("INFOK83.RCD");
inline const QString Monitor = QStringLiteral("MONITOR.RCD");
} // namespace soubory
