#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace platform {

// A mounted removable volume (USB disk, memory card, diskette), shown by its mount point.
struct TZarExp
{
    QString Pozice;   // mount point, ending in "/"
    QString Zarizeni; // block device ("/dev/sdb1"); empty for a test directory
    qint64 Size = -1; // total bytes, -1 when it cannot be read
    qint64 Free = -1; // free bytes, -1 when it cannot be read
};

// Lists removable volumes: mounted /dev/* volumes whose block device (or its parent
// disk) is marked removable in sysfs or sits on a USB bus.
class VyjimatelneJednotky
{
public:
    // `sysfs` is the sysfs root ("/sys"); `testovaci` are directories reported as
    // removable volumes in addition (tests, and machines without such hardware).
    explicit VyjimatelneJednotky(QString sysfs = QStringLiteral("/sys"), QStringList testovaci = {});

    // The root and directories from the environment: VELO_SYSFS (default "/sys") and
    // VELO_VYJIMATELNE_JEDNOTKY (directories separated by ":").
    static VyjimatelneJednotky zProstredi();

    // Every removable volume, in the order of its mount point.
    QList<TZarExp> NactiZarizeni() const;
    // The mount points only.
    QStringList Pozice() const;

    // True when the block device (e.g. "sdb1" or "/dev/sdb1") is removable according
    // to the sysfs tree below `sysfs`.
    static bool jeVyjimatelne(const QString &sysfs, const QString &zarizeni);

private:
    QString m_sysfs;
    QStringList m_testovaci;
};

} // namespace platform
