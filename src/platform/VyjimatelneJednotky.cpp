/*
 * Tells removable block devices from fixed ones by reading sysfs, and lists the mounted removable
 * volumes. jeVyjimatelne maps a device name to its entry under class/block, follows that link to
 * the real device path, and checks the removable flag of the device, then of its parent disk, then
 * looks for "/usb" in the path. NactiZarizeni applies it to every mounted /dev volume and adds the
 * test directories that exist. Both the sysfs root and the test list come from the constructor or
 * from zProstredi, so tests can supply a fake tree.
 */
#include "platform/VyjimatelneJednotky.h"

#include "platform/PathResolver.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
#include <algorithm>

namespace platform {

VyjimatelneJednotky::VyjimatelneJednotky(QString sysfs, QStringList testovaci)
    : m_sysfs(std::move(sysfs)), m_testovaci(std::move(testovaci))
{
}

VyjimatelneJednotky VyjimatelneJednotky::zProstredi()
{
    QString sysfs = qEnvironmentVariable("VELO_SYSFS");
    if (sysfs.isEmpty())
        sysfs = QStringLiteral("/sys");
    const QStringList testovaci =
        qEnvironmentVariable("VELO_VYJIMATELNE_JEDNOTKY").split(QLatin1Char(':'), Qt::SkipEmptyParts);
    return VyjimatelneJednotky(sysfs, testovaci);
}

static bool flagSet(const QString &path)
{
    // An unreadable flag counts as not set; only content that trims to exactly "1" is set.
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    return f.readAll().trimmed() == "1";
}

bool VyjimatelneJednotky::jeVyjimatelne(const QString &sysfs, const QString &zarizeni)
{
    const QString name = QFileInfo(zarizeni).fileName();
    // Loop and RAM-backed devices are treated as fixed without a sysfs lookup.
    if (name.isEmpty() || name.startsWith(QLatin1String("loop")) || name.startsWith(QLatin1String("zram")) ||
        name.startsWith(QLatin1String("ram")))
        return false;
    const QString link = sysfs + QStringLiteral("/class/block/") + name;
    // A device without a class/block entry counts as fixed.
    if (!QFileInfo::exists(link))
        return false;
    // The link leads into the device tree, where a partition's directory lies inside its disk's
    // directory.
    const QString real = QFileInfo(link).canonicalFilePath();
    if (flagSet(link + QStringLiteral("/removable")))
        return true;
    // A partition: its parent directory is the disk.
    if (!real.isEmpty() && flagSet(QFileInfo(real).absolutePath() + QStringLiteral("/removable")))
        return true;
    // Catches devices on a USB bus whose removable flag is 0.
    return real.contains(QLatin1String("/usb"));
}

QList<TZarExp> VyjimatelneJednotky::NactiZarizeni() const
{
    QList<TZarExp> list;
    for (const QStorageInfo &v : QStorageInfo::mountedVolumes()) {
        const QString dev = QString::fromLocal8Bit(v.device());
        if (!dev.startsWith(QLatin1String("/dev/")) || !v.isValid())
            continue;
        if (!jeVyjimatelne(m_sysfs, dev))
            continue;
        TZarExp z;
        z.Pozice = withSlash(v.rootPath());
        z.Zarizeni = dev;
        // Unlike PevneDisky, a volume that is not ready is still listed, with -1 sizes.
        z.Size = v.isReady() ? v.bytesTotal() : -1;
        z.Free = v.isReady() ? v.bytesAvailable() : -1;
        list.append(z);
    }
    // A test directory stands for a plugged-in volume while it exists; removing the
    // directory unplugs it.
    for (const QString &dir : m_testovaci) {
        if (!QFileInfo(dir).isDir())
            continue;
        TZarExp z;
        z.Pozice = withSlash(QDir(dir).absolutePath());
        const QStorageInfo v(dir);
        z.Size = v.isValid() && v.isReady() ? v.bytesTotal() : -1;
        z.Free = v.isValid() && v.isReady() ? v.bytesAvailable() : -1;
        list.append(z);
    }
    // Test directories are sorted together with real volumes by the mount-point string.
    std::sort(list.begin(), list.end(), [](const TZarExp &a, const TZarExp &b) { return a.Pozice < b.Pozice; });
    return list;
}

QStringList VyjimatelneJednotky::Pozice() const
{
    QStringList p;
    // Each call reads the mounted volumes again.
    for (const TZarExp &z : NactiZarizeni())
        p.append(z.Pozice);
    return p;
}

} // namespace platform
