#pragma once

#include "platform/Result.h"

#include <QString>

class QCoreApplication;

namespace platform {

// Qt's own texts (standard buttons, file and print dialogs, the edit fields' context
// menu) in Czech, and Czech as the default locale, for the programs' windows. Called
// once at start, right after the application object is made.
//
// Without the translation file the program still starts (with Qt's texts in English):
// everything else is set, and the failure is one line naming the missing file, for the
// program to print. `adresarPrekladu` overrides the folder of Qt's translations (tests).
[[nodiscard]] Status nastavCeskeProstredi(QCoreApplication &app, const QString &adresarPrekladu = QString());

// The translation file loaded from `adresarPrekladu` (empty: Qt's translations folder).
QString souborPrekladuQt(const QString &adresarPrekladu = QString());

} // namespace platform
