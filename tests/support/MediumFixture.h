#pragma once

#include <QString>
#include <QStringList>

namespace testsupport {

// Installation password of the test media.
inline const QString HesloMedia = QStringLiteral("TAJNEHESLO");

// Builds an installation medium into `adresar` + "medium/" from `registry` (default: the
// demonstration registers), with small stand-in files for the programs. Returns the
// medium's folder (ending in "/"), or an empty text with `chyba` set.
QString vyrobMedium(const QString &adresar, QString *chyba, const QString &registry = QString(),
                    const QString &heslo = HesloMedia);

// Builds a medium and installs precincts of municipality 999999 with `zqtool instalace`
// below `adresar` + "Volby/" (menu entries below `adresar`). Returns the program folder
// ("…/Volby/Velomir/"), or an empty text with `chyba` set.
QString instalujDemo(const QString &adresar, QString *chyba, const QStringList &okrsky = {QStringLiteral("999")});

} // namespace testsupport
