#pragma once

#include <QString>

namespace ioerror {

// Czech description of an error of the archive library (libzip): its own code and,
// where the library reports one, the system's errno behind it (described as
// describeErrno does). The library's own texts are English.
QString describeZipError(int zipError, int systemError);

} // namespace ioerror
