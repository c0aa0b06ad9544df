#pragma once

#include "platform/Result.h"

#include <QString>
#include <QStringList>

#include <functional>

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
// The folder is opened once (no component of its path may be a symbolic link), its
// marker is checked in the open folder, and everything below is deleted relative to
// that open folder: a folder swapped for a link meanwhile cannot redirect the deletion.
[[nodiscard]] Status SmazStrom(const QString &adresar);

// Deletes the tree `instalace` + `soucasti` (names below the installation folder, each
// looked up without regard to case), opened and checked as SmazStrom does; the first
// folder below the installation and the deleted folder itself must carry the marker.
// A missing tree is no error.
[[nodiscard]] Status SmazVInstalaci(const QString &instalace, const QStringList &soucasti);

// Removes the folder `instalace` + `soucasti` when it is empty (apart from a marker).
// `odebran` tells whether it went; a folder that is not empty is no failure.
[[nodiscard]] Status OdeberPrazdnyVInstalaci(const QString &instalace, const QStringList &soucasti, bool *odebran);

// For tests: called after a tree was opened and checked, right before its deletion.
void NastavHakPredSmazanim(std::function<void()> hak);

} // namespace platform
