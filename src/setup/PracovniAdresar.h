#pragma once

#include "platform/Result.h"

#include <QString>
#include <QStringList>

// The installation's work folders: each installation makes a fresh one below the
// installation folder, under a unique name that no existing path holds, and removes it
// at its end whatever happened. No folder of any other name is ever emptied or removed.
namespace pracovni {

// The name's beginning; the rest is six random letters and digits.
inline constexpr const char *Predpona = "temp-";

// Creates a new work folder (with the installation's marker) in `instalace`; returns its
// path ending in "/".
Result<QString> Vytvor(const QString &instalace);

// The names of the work folders in `instalace` that an installation made (the name's
// form and the marker), for the uninstaller.
QStringList Nalezene(const QString &instalace);

} // namespace pracovni
