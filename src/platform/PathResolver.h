#pragma once

#include <QString>

namespace platform {

// File names of an installation were chosen on a case-insensitive file system
// ("stanice.rcd" and "STANICE.RCD" are one file). We create files with one fixed
// spelling and look every name up through here.
//
// Returns dir + name with every component of `name` matched case-insensitively
// against what exists; components that do not exist keep the given spelling, so the
// result is also the path to create. `dir` is taken as it is.
QString resolvePath(const QString &dir, const QString &name);

// True when resolvePath(dir, name) names an existing file or directory.
bool pathExists(const QString &dir, const QString &name);

// Ensures the directory string ends in "/".
QString withSlash(const QString &dir);

// A directory as the user reads it: without its trailing "/" ("/media/usb"); the root
// stays "/".
QString withoutSlash(const QString &dir);

} // namespace platform
