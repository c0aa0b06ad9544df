#pragma once

#include <QByteArray>
#include <QString>

// The runtime that lies beside each program of the installation medium and of an
// installation: the shared libraries, Qt plugins, Qt's translation and the fonts that a
// Debian desktop does not have. The programs find the libraries through their run path
// ($ORIGIN/runtime/lib), Qt finds its plugins and translation through qt.conf beside the
// program, and the printing loads the fonts from the folder. A program started from the
// build tree has none of it and uses the system's.
namespace platform::runtime {

// The folder beside the program.
inline constexpr const char *Slozka = "runtime";
// The list of the folder's files with their SHA-256 digests (sha256sum's format, paths
// relative to the folder), as the medium was made.
inline constexpr const char *Seznam = "SHA256SUMS";
// The fonts, below the folder.
inline constexpr const char *SlozkaPisem = "fonts";
// Qt's configuration beside the program: its plugins and translations below the folder.
inline constexpr const char *QtConf = "qt.conf";
inline QByteArray obsahQtConf()
{
    return QByteArrayLiteral("[Paths]\nPrefix=runtime\n");
}

} // namespace platform::runtime
