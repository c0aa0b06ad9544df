#pragma once

#include "platform/Result.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace platform {

// The file that marks a directory tree as made by the installation; only such trees are
// ever deleted as a whole.
inline constexpr const char *InstallationMarker = ".velo-instalace";

// Puts the marker into an existing directory.
[[nodiscard]] Status markTree(const QString &adresar);
bool isMarkedTree(const QString &adresar);

// Makes the folder `adresar` (its parents as needed) with the marker already in it: it
// is made and marked under a hidden name beside its place and then renamed there, so a
// folder an installation made always carries the marker, however the installation ended.
// A folder that exists stays as it is; a link or a file of that name is an error.
[[nodiscard]] Status makeMarkedFolder(const QString &adresar);
// A new marked folder `predpona` + six characters in `rodic`, made as above but open to
// its owner only (it may hold decrypted registers); its path with a trailing "/".
[[nodiscard]] Result<QString> makeMarkedTemporaryFolder(const QString &rodic, const QString &predpona);
// Renames the folder `z` to a new name `predpona` + six characters in `rodic` (never over
// anything); the new path.
[[nodiscard]] Result<QString> renameToTemporary(const QString &z, const QString &rodic, const QString &predpona);
// Puts the folder `novy` in the place of the folder `cil`, or where there is none: by one
// exchange of the two where the file system can, so that the place always holds one
// whole folder, else with the old one renamed aside to `predponaStareho` + six characters
// first. Returns where the old folder lies now (empty when there was none) for the caller
// to delete.
[[nodiscard]] Result<QString> swapFolder(const QString &novy, const QString &cil, const QString &predponaStareho);

// Why a tree may not be deleted (empty when it may): a symbolic link, an empty or
// relative path, "/", the home directory, a standard folder or a parent of one, or a
// directory without the marker.
QString whyTreeIsProtected(const QString &adresar);

// Deletes the tree silently after the guard above. A missing directory is no error.
// The folder is opened once (no component of its path may be a symbolic link), its
// marker is checked in the open folder, and everything below is deleted relative to
// that open folder: a folder swapped for a link meanwhile cannot redirect the deletion.
[[nodiscard]] Status removeTree(const QString &adresar);

// Deletes the tree `instalace` + `soucasti` (names below the installation folder, each
// looked up without regard to case), opened and checked as removeTree does; the first
// folder below the installation and the deleted folder itself must carry the marker.
// A missing tree is no error.
[[nodiscard]] Status removeTreeInInstallation(const QString &instalace, const QStringList &soucasti);

// Removes the folder `instalace` + `soucasti` when it is empty (apart from a marker):
// true when it went; a folder that is not empty (or missing) is no failure.
[[nodiscard]] Result<bool> removeEmptyFolderInInstallation(const QString &instalace, const QStringList &soucasti);

// For tests: called after a tree was opened and checked, right before its deletion.
void setBeforeRemovalHook(std::function<void()> hak);

} // namespace platform
