#pragma once

#include <QString>

// The system's input/output error texts, in Czech, as shown when a file operation
// ends the user's action.
namespace ioerror {

enum class Operation { Open, Create, Read, Write, Seek, Close, Delete, Rename, Sync, MakeDir, Copy };

// Czech description of a C errno value.
QString describeErrno(int err);

// "Chyba vstupu/výstupu při <operation> souboru „path“: <reason>."
QString text(Operation op, const QString &path, const QString &reason);
QString fromErrno(Operation op, const QString &path, int err);
// A file that ended before a whole record could be read.
QString shortRead(const QString &path);

} // namespace ioerror
