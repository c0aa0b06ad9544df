#pragma once

#include "platform/Result.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>

// Files that are read whole into memory. Each kind has a size limit that fits what the
// programs themselves write, checked before anything is read, so that a damaged or
// hostile file (a huge one, /dev/zero through a symbolic link, a named pipe) ends the
// action with a Czech message instead of exhausting memory or hanging.
namespace cteni {

// A kind of file read whole: its largest accepted size and its name in messages
// ("datový soubor okrsku smí mít nejvýše … bajtů").
struct DruhSouboru
{
    qint64 limit;
    const char *nazev; // in the first case, UTF-8
};

// The precinct data file on disk: 45 lists of 70 candidates and 99 remarks give a line
// of 36 129 characters, under 50 kB as a container even when it does not compress.
inline constexpr DruhSouboru DatovySoubor{256 * 1024, "datový soubor okrsku"};
// The data file's line once unpacked.
inline constexpr DruhSouboru RadekDat{64 * 1024, "obsah datového souboru okrsku"};
// The data file as JSON (the largest is about 60 kB with its indentation).
inline constexpr DruhSouboru JsonDat{1024 * 1024, "datový soubor okrsku ve formátu JSON"};
// The access list of a receiving point, as a container and unpacked: 83 characters
// a user.
inline constexpr DruhSouboru SeznamPristupu{4 * 1024 * 1024, "seznam přístupů"};
// Any other container or pack (the encrypted registers of an installation medium, which
// hold the national registers), and what it unpacks to.
inline constexpr DruhSouboru Kontejner{512 * 1024 * 1024, "kontejner"};
inline constexpr DruhSouboru ObsahKontejneru{512 * 1024 * 1024, "obsah kontejneru"};
// Small text files of name=value lines.
inline constexpr DruhSouboru Nastaveni{1024 * 1024, "soubor nastavení"};
inline constexpr DruhSouboru Coco{64 * 1024, "soubor coco.txt"};

// Reads a regular file whole. Refuses, naming the file: a path that is missing or
// cannot be opened (the system's reason), a directory, anything that is not a regular
// file (a pipe or a device is never opened for blocking reads), and a file larger than
// the kind's limit (also one that grows past it while it is read).
Result<QByteArray> CtiCelySoubor(const QString &cesta, const DruhSouboru &druh);

// The same for an open sequential device (standard input): at most the limit.
Result<QByteArray> CtiCeleZarizeni(QIODevice &zarizeni, const QString &nazev, const DruhSouboru &druh);

// Succeeds when `cesta` is a regular file (after symbolic links); otherwise the Czech
// reason: missing, a directory, or not a regular file.
[[nodiscard]] Status OverObycejnySoubor(const QString &cesta);

// The message for a file larger than its kind allows.
QString TextPrilisVelky(const QString &cesta, qint64 velikost, const DruhSouboru &druh);
// The message for a path that exists but is neither a regular file nor a directory.
QString TextNeniSoubor(const QString &cesta);

} // namespace cteni
