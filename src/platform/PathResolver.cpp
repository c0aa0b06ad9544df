/*
 * Builds paths for installation files whose names may differ in case on disk. resolvePath walks
 * the name component by component; for each one, matchComponent keeps the given spelling if it
 * exists, else takes an existing entry that matches it case-insensitively. withSlash and
 * withoutSlash normalise trailing slashes for this and for display.
 */
#include "platform/PathResolver.h"

#include <QDir>
#include <QFileInfo>

namespace platform {

QString withoutSlash(const QString &dir)
{
    QString d = dir;
    // "/media/usb//" gives "/media/usb"; "///" gives "/".
    while (d.size() > 1 && d.endsWith(QLatin1Char('/')))
        d.chop(1);
    return d;
}

QString withSlash(const QString &dir)
{
    if (dir.isEmpty() || dir.endsWith(QLatin1Char('/')))
        return dir;
    return dir + QLatin1Char('/');
}

static QString matchComponent(const QString &base, const QString &component)
{
    const QString exact = base + component;
    // The exact spelling is preferred; otherwise the first case-insensitive entry in listing order
    // wins, hidden ones included.
    if (QFileInfo::exists(exact))
        return component;
    QDir d(base.isEmpty() ? QStringLiteral(".") : base);
    const QStringList entries = d.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QString &e : entries) {
        if (e.compare(component, Qt::CaseInsensitive) == 0)
            return e;
    }
    return component;
}

QString resolvePath(const QString &dir, const QString &name)
{
    QString result = withSlash(dir);
    // Empty components are dropped, so "a//b" gives "a/b". Example: "/inst/" with
    // "DATA/stanice.rcd", where "data/STANICE.RCD" exists, gives "/inst/data/STANICE.RCD".
    const QStringList parts = name.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (int i = 0; i < parts.size(); ++i) {
        const QString &part = parts.at(i);
        if (part == QLatin1String(".") || part == QLatin1String("..")) {
            result += part;
        } else {
            result += matchComponent(result, part);
        }
        if (i + 1 < parts.size() || name.endsWith(QLatin1Char('/')))
            result += QLatin1Char('/');
    }
    return result;
}

bool pathExists(const QString &dir, const QString &name)
{
    return QFileInfo::exists(resolvePath(dir, name));
}

} // namespace platform
