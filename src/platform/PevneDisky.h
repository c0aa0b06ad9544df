#pragma once

#include <QList>
#include <QString>

namespace platform {

// A mounted fixed volume, shown by its mount point where a drive letter would stand.
struct PevnyDisk
{
    QString Pozice; // mount point, ending in "/"
    qint64 Volne = -1;
};

// Fixed volumes: mounted /dev/* volumes that are not removable, not loop devices and
// not tmpfs, overlay or squashfs. VELO_PEVNE_DISKY (directories separated by ":") lists
// the volumes instead, so that tests and machines without such disks can choose.
QList<PevnyDisk> PevneDisky();

// The volume that holds `cesta` (the longest mount point that is a prefix of it).
QString DiskCesty(const QList<PevnyDisk> &disky, const QString &cesta);

// The default installation directory on a volume: $HOME/Volby when the volume holds the
// home directory, else its mount point + "Volby".
QString VychoziAdresarInstalace(const QString &pozice, const QList<PevnyDisk> &disky);

} // namespace platform
