#pragma once

#include "platform/Result.h"

#include <QByteArray>
#include <QIODevice>
#include <QList>
#include <QString>

#include <functional>

namespace platform {

struct AtomicWriteOptions
{
    // Permission bits of the new file; negative: those of the file being replaced when
    // `keepPermissions` is set, otherwise (and for a new file) 0666 less the umask.
    int permissions = -1;
    bool keepPermissions = true;
};

// Replaces the file `path` as a whole: the new content goes into a temporary file
// beside it (so that the rename cannot cross file systems), which is synced to the
// device and renamed over `path`; then the folder is synced so that the rename itself
// survives a power cut. A failure, reported with a Czech text naming `path` and the
// reason, leaves `path` as it was and removes the temporary file. A symbolic link
// named `path` is replaced, never written through.
//
// QSaveFile does most of this, but it follows a symbolic link to its target, does not
// sync the folder and reports its failures without the system's error number, so the
// user could not be told why a write failed.
[[nodiscard]] Status writeFileAtomically(const QString &path, const QByteArray &content,
                                         const AtomicWriteOptions &options = {});

// The same with the content written by `write` into the temporary file's device. A
// failed write on the device is reported as the input/output error it was; otherwise a
// failure that `write` returns is returned unchanged.
[[nodiscard]] Status writeFileAtomically(const QString &path, const std::function<Status(QIODevice &)> &write,
                                         const AtomicWriteOptions &options = {});

// One file of a set replaced together.
struct AtomicFile
{
    QString path;
    QByteArray content;
    AtomicWriteOptions options = {};
};

// Replaces the files as one set: every new content is written and synced beside its
// file first (".NAME.PID-N.sada"); only when all of them are written does a commit
// record naming them appear in `commitFolder` (by default the first file's folder), and
// then they are renamed into place and the record removed (FileSet.h). A failure
// while writing leaves every file as it was; a process killed after the record leaves a
// set that finishFileSet finishes, which this function also does first.
[[nodiscard]] Status writeFilesAtomically(const QList<AtomicFile> &files, const QString &commitFolder = QString());

// Removes what a write killed half-way left in `folder`: hidden temporary files of our
// own pattern (".NAME.PID-N.tmp") that no running write holds. A write holds a lock on
// its temporary file from its creation until it is renamed, so a leftover is known by
// the missing lock, whatever process id its name carries (process ids are reused). Only
// regular files are removed, never through a link; every other file stays. Returns how
// many were removed. Each write runs it for its folder, and the precinct program at its
// start. `suffix` chooses another kind of temporary file of the same pattern.
int removeStaleTemporaries(const QString &folder, const QString &suffix = QStringLiteral(".tmp"));

} // namespace platform
