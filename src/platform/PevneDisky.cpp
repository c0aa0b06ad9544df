/*
 * Finds the fixed volumes and picks the default installation folder on one. PevneDisky lists
 * mounted volumes and filters out virtual ones and those that VyjimatelneJednotky::jeVyjimatelne
 * reports as removable, or else takes the list from VELO_PEVNE_DISKY. DiskCesty maps a path to its
 * volume, and VychoziAdresarInstalace uses it to choose between the home directory and the mount
 * point.
 */
#include "platform/PevneDisky.h"

#include "platform/PathResolver.h"
#include "platform/VyjimatelneJednotky.h"

#include <QDir>
#include <QStorageInfo>

namespace platform {

QList<PevnyDisk> PevneDisky()
{
    QList<PevnyDisk> out;
    const QStringList test = qEnvironmentVariable("VELO_PEVNE_DISKY").split(QLatin1Char(':'), Qt::SkipEmptyParts);
    // With the variable set, mounted volumes are not examined at all; a directory that
    // QStorageInfo cannot read gets free space -1.
    if (!test.isEmpty()) {
        for (const QString &d : test) {
            QStorageInfo s(d);
            out.append({withSlash(QDir(d).absolutePath()), s.isValid() ? s.bytesAvailable() : -1});
        }
        return out;
    }
    QString sysfs = qEnvironmentVariable("VELO_SYSFS");
    if (sysfs.isEmpty())
        sysfs = QStringLiteral("/sys");
    for (const QStorageInfo &v : QStorageInfo::mountedVolumes()) {
        const QString dev = QString::fromLocal8Bit(v.device());
        const QByteArray typ = v.fileSystemType();
        // Volumes that are not ready are left out, not listed with -1.
        if (!dev.startsWith(QLatin1String("/dev/")) || !v.isValid() || !v.isReady())
            continue;
        if (dev.startsWith(QLatin1String("/dev/loop")) || typ == "tmpfs" || typ == "overlay" || typ == "squashfs")
            continue;
        if (VyjimatelneJednotky::jeVyjimatelne(sysfs, dev))
            continue;
        out.append({withSlash(v.rootPath()), v.bytesAvailable()});
    }
    return out;
}

QString DiskCesty(const QList<PevnyDisk> &disky, const QString &cesta)
{
    // The trailing slash stops "/homework" from matching the mount point "/home/". Example: disks
    // "/" and "/home/" with "/home/jan/x" give "/home/", the longer prefix; no match gives "".
    const QString c = withSlash(QDir::cleanPath(cesta));
    QString nejlepsi;
    for (const PevnyDisk &d : disky)
        if (c.startsWith(d.Pozice) && d.Pozice.size() > nejlepsi.size())
            nejlepsi = d.Pozice;
    return nejlepsi;
}

QString VychoziAdresarInstalace(const QString &pozice, const QList<PevnyDisk> &disky)
{
    // Example: pozice "/home" with the home directory on "/home/" gives "/home/jan/Volby"; the
    // result has no trailing slash.
    if (DiskCesty(disky, QDir::homePath()) == withSlash(pozice))
        return withSlash(QDir::homePath()) + QStringLiteral("Volby");
    return withSlash(pozice) + QStringLiteral("Volby");
}

} // namespace platform
