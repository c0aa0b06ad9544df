#include "setup/PracovniAdresar.h"

#include "data/IoError.h"
#include "platform/MazaniStromu.h"
#include "platform/PathResolver.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <cerrno>
#include <cstdlib>

namespace pracovni {

Result<QString> Vytvor(const QString &instalace)
{
    // mkdtemp makes a new folder under a name nobody holds (never an existing folder,
    // never through a link of that name).
    QByteArray vzor = QFile::encodeName(platform::withSlash(instalace) + QString::fromLatin1(Predpona)) + "XXXXXX";
    if (!::mkdtemp(vzor.data()))
        return Result<QString>::failure(ioerror::fromErrno(ioerror::Operation::MakeDir, instalace, errno));
    const QString cesta = QFile::decodeName(vzor);
    if (Status s = platform::OznacStrom(cesta); !s.ok()) {
        QDir().rmdir(cesta);
        return s;
    }
    return platform::withSlash(cesta);
}

QStringList Nalezene(const QString &instalace)
{
    static const QRegularExpression jmeno(QStringLiteral("^") +
                                          QRegularExpression::escape(QString::fromLatin1(Predpona)) +
                                          QStringLiteral("[A-Za-z0-9]{6}$"));
    QStringList out;
    const QDir d(instalace);
    for (const QString &n : d.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::NoSymLinks)) {
        if (jmeno.match(n).hasMatch() && platform::JeOznacenyStrom(d.filePath(n)))
            out << n;
    }
    return out;
}

} // namespace pracovni
