#pragma once

#include "platform/Result.h"

#include <QString>
#include <vector>

// Replacing several files as one: the new files are written beside their places first
// (staged), then a small commit record naming every staged file and its place is written
// in one folder; only then do the renames run, and the record goes last. A process that
// dies before the record is there leaves the old set; one that dies after it leaves a
// record, and whoever reads the set next finishes the renames first (`finishFileSet`).
namespace platform {

// The commit record's file name in its folder.
inline constexpr const char *FileSetRecord = ".velo-sada";
// The ending of a staged file's name (".NAME.PID-N" + this); unlike the temporary
// files of a single write these are never removed while a commit record names them.
inline constexpr const char *FileSetSuffix = ".sada";

struct FileSetEntry
{
    QString staged; // the staged file, synced and closed
    QString target; // the place it goes to
};

// Puts the staged files in place as one set; the commit record goes into `recordFolder`.
[[nodiscard]] Status replaceFileSet(const QString &recordFolder, const std::vector<FileSetEntry> &entries);

// Finishes a set whose commit record lies in `recordFolder` (roll forward). Without a
// record, nothing changes. Call before the files of a set are read or written.
[[nodiscard]] Status finishFileSet(const QString &recordFolder);

// For tests and tools: true while a commit record waits in the folder.
bool fileSetPending(const QString &recordFolder);

} // namespace platform
