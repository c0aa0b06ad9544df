#pragma once

#include <QString>

// The captions of the precinct program's messages, each naming the action it belongs to.
namespace titulky {
inline const QString SpusteniAplikace = QStringLiteral("Spuštění aplikace");
inline const QString KontrolaDat = QStringLiteral("Kontrola dat");
inline const QString ExportDat = QStringLiteral("Export dat");
inline const QString ExportTisk = QStringLiteral("Export dat a tisk zápisu");
inline const QString RuseniDat = QStringLiteral("Rušení dat");
inline const QString VstupDat = QStringLiteral("Vstup dat za okrsek");
inline const QString KontrolniPorizeni = QStringLiteral("Kontrolní pořízení hlasů");
inline const QString UkonceniProgramu = QStringLiteral("Ukončení programu");
inline const QString ZkusebniTisk = QStringLiteral("Zkušební tisk");
inline const QString Napoveda = QStringLiteral("Nápověda");
} // namespace titulky
