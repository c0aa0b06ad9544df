#pragma once

#include "platform/Result.h"

#include <QString>
#include <QStringList>

// What the installation medium is made of.
struct ZadaniMedia
{
    QString vystup;   // the medium's folder (emptied of what an earlier build left)
    QString registry; // XML registers and catalogues
    QString velomir, velinst, velosber, removedrive;
    QString zqtool; // the command-line tool beside the setup program (optional)
    // The programs' runtime (platform/Runtime.h), gathered by scripts/vydani: copied to
    // the medium with its list of digests (optional: without it the programs need the
    // system's libraries).
    QString runtime;
    QString napoveda; // help folder, packed below "napoveda/"
    QString veloIni;  // the container keys; read for the registers' keys and copied
    // The installation password of the receiving-point edition (kept only as a salted hash).
    QString heslo;
    QString cisloPM = QStringLiteral("999");
    QString datum = QStringLiteral("23.09.2022 - 24.09.2022");
    bool demo = true;
    bool protokol = true;
};

// Builds the medium: the setup program with velo.ini, the precinct archive
// ZQarchvo.compress (Velomir, removedrive, help, velo.ini, catalogues, the registers
// encrypted as ZQ*.kxml), the receiving-point archive ZQarchiv.compress (Velosber,
// velo.ini, catalogues) with that point's encrypted registers beside it, the register
// files of the "Registry" sections, and the settings VELINSTO.INI (precinct) and
// VELINST.INI (receiving point) with the archives' lengths; with a runtime, the runtime
// folder, its list and qt.conf beside the setup program, and zqtool. Without cispm.xml among the
// registers only the precinct edition is made. `zpravy` lists what was written.
[[nodiscard]] Status VyrobMedium(const ZadaniMedia &zadani, QStringList *zpravy = nullptr);

// Writes a zip archive of (name in the archive, file on disk) pairs, keeping each
// file's permission bits.
[[nodiscard]] Status ZapisZip(const QString &cesta, const QList<QPair<QString, QByteArray>> &polozky,
                              const QList<int> &prava);
