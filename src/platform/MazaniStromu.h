#pragma once

#include "platform/Result.h"

#include <QString>

namespace platform {

// The file that marks a directory tree as made by the installation; only such trees are
// ever deleted as a whole.
inline constexpr const char *ZnackaInstalace = ".velo-instalace";

// Puts the marker into an existing directory.
[[nodiscard]] Status OznacStrom(const QString &adresar);
bool JeOznacenyStrom(const QString &adresar);

// Why a tree may not be deleted (empty when it may): a symbolic link, an empty or
// relative path, "/", the home directory, a standard folder or a parent of one, or a
// directory without the marker.
QString DuvodOchranyStromu(const QString &adresar);

// Deletes the tree silently after the guard above. A missing directory is no error.
[[nodiscard]] Status SmazStrom(const QString &adresar);

} // namespace platform
