#include "setup/PracovniAdresar.h"

#include "platform/IoError.h"
#include "platform/MarkedTree.h"
#include "platform/PathResolver.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <cerrno>
#include <cstdlib>

namespace pracovni {

Result<QString> Vytvor(const QString &instalace)
{
    // A new folder under a name nobody holds (never an existing folder, never through a
    // link of that name), carrying the marker from the moment it has its name.
    return platform::makeMarkedTemporaryFolder(instalace, QString::fromLatin1(Predpona));
}

QStringList Nalezene(const QString &instalace)
{
    static const QRegularExpression jmeno(QStringLiteral("^") +
                                          QRegularExpression::escape(QString::fromLatin1(Predpona)) +
                                          QStringLiteral("[A-Za-z0-9]{6}$"));
    QStringList out;
    const QDir d(instalace);
    for (const QString &n : d.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::NoSymLinks)) {
        if (jmeno.match(n).hasMatch() && platform::isMarkedTree(d.filePath(n)))
            out << n;
    }
    return out;
}

} // namespace pracovni
