#pragma once

#include <QString>

class QCoreApplication;
class QTextStream;

namespace platform {

// Qt's own texts (standard buttons, file and print dialogs, the edit fields' context
// menu) in Czech, and Czech as the default locale, for the programs' windows. Called
// once at start, right after the application object is made.
//
// Without the translation file the program still starts (with Qt's texts in English);
// one line naming the missing file goes to `chyby`. `adresarPrekladu` overrides the
// folder of Qt's translations (tests). False when the translation was not loaded.
bool nastavCeskeProstredi(QCoreApplication &app, QTextStream &chyby, const QString &adresarPrekladu = QString());

// The translation file loaded from `adresarPrekladu` (empty: Qt's translations folder).
QString souborPrekladuQt(const QString &adresarPrekladu = QString());

} // namespace platform
