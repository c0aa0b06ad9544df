/*
 * Marks directory trees as made by the installation, tests for that marker and deletes only trees
 * that pass the guard in DuvodOchranyStromu. Deletion works on the path string: after the guard,
 * std::filesystem::remove_all removes the tree, and its error_code becomes a Czech message.
 */
#include "platform/MazaniStromu.h"

#include "platform/AtomicWrite.h"
#include "platform/IoError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <filesystem>
#include <system_error>

namespace platform {

namespace {

QString cista(const QString &p)
{
    return QDir::cleanPath(p);
}

bool jeRodicNeboStejny(const QString &rodic, const QString &cesta)
{
    if (rodic.isEmpty() || cesta.isEmpty())
        return false;
    // The separator is appended before the prefix test, so "/home/a" is not a parent of
    // "/home/ab"; empty paths never match.
    return cesta == rodic || cesta.startsWith(rodic == QLatin1String("/") ? rodic : rodic + QLatin1Char('/'));
}

// Standard writable locations plus home, cleaned; empty locations are skipped.
QStringList chraneneSlozky()
{
    QStringList out;
    const QStandardPaths::StandardLocation druhy[] = {
        QStandardPaths::DesktopLocation,      QStandardPaths::DocumentsLocation,
        QStandardPaths::MusicLocation,        QStandardPaths::MoviesLocation,
        QStandardPaths::PicturesLocation,     QStandardPaths::DownloadLocation,
        QStandardPaths::HomeLocation,         QStandardPaths::ApplicationsLocation,
        QStandardPaths::GenericDataLocation,  QStandardPaths::GenericConfigLocation,
        QStandardPaths::GenericCacheLocation, QStandardPaths::TempLocation,
        QStandardPaths::RuntimeLocation,      QStandardPaths::FontsLocation,
    };
    for (auto d : druhy) {
        const QString p = QStandardPaths::writableLocation(d);
        if (!p.isEmpty())
            out << cista(p);
    }
    out << cista(QDir::homePath());
    return out;
}

} // namespace

Status OznacStrom(const QString &adresar)
{
    const QString znacka = QDir(adresar).filePath(QString::fromLatin1(ZnackaInstalace));
    // Any existing entry of the marker's name counts as marked; otherwise the text is written
    // through writeFileAtomically.
    if (QFileInfo::exists(znacka))
        return Status();
    return writeFileAtomically(znacka, QByteArrayLiteral("Adresář vytvořila instalace volebních programů.\n"));
}

bool JeOznacenyStrom(const QString &adresar)
{
    const QFileInfo fi(QDir(adresar).filePath(QString::fromLatin1(ZnackaInstalace)));
    // isFile follows links, so isSymLink is what rejects a linked marker.
    return fi.isFile() && !fi.isSymLink();
}

QString DuvodOchranyStromu(const QString &adresar)
{
    if (adresar.isEmpty() || QDir::isRelativePath(adresar))
        return QStringLiteral("cesta „%1“ není úplná").arg(adresar);
    const QString c = cista(adresar);
    const QFileInfo fi(c);
    if (fi.isSymLink())
        return QStringLiteral("„%1“ je symbolický odkaz").arg(c);
    if (c == QLatin1String("/"))
        return QStringLiteral("„/“ je kořen systému souborů");
    // Compare real paths too, so that a link above the tree cannot disguise a standard folder.
    const QString skutecna = fi.exists() ? fi.canonicalFilePath() : c;
    for (const QString &chranena : chraneneSlozky()) {
        const QString chranenaSkutecna =
            QFileInfo(chranena).exists() ? QFileInfo(chranena).canonicalFilePath() : chranena;
        // A target equal to or containing a protected folder is refused, by written path and by
        // real path.
        if (jeRodicNeboStejny(c, chranena) || jeRodicNeboStejny(skutecna, chranenaSkutecna))
            return QStringLiteral("„%1“ je standardní složka uživatele nebo ji obsahuje").arg(c);
    }
    if (fi.exists() && !fi.isDir())
        return QStringLiteral("„%1“ není adresář").arg(c);
    if (fi.exists() && !JeOznacenyStrom(c))
        return QStringLiteral("adresář „%1“ nevytvořila instalace").arg(c);
    return QString();
}

Status SmazStrom(const QString &adresar)
{
    const QFileInfo fi(adresar);
    // exists() follows links, so the isSymLink test keeps a dangling link from counting as
    // missing; the guard then rejects it.
    if (!fi.exists() && !fi.isSymLink())
        return Status();
    const QString duvod = DuvodOchranyStromu(adresar);
    if (!duvod.isEmpty())
        return Status::failure(QStringLiteral("Adresář nebyl odstraněn: %1.").arg(duvod));
    std::error_code ec;
    // remove_all does not follow symbolic links inside the tree; it removes the links.
    std::filesystem::remove_all(std::filesystem::path(QFile::encodeName(cista(adresar)).toStdString()), ec);
    if (ec)
        return Status::failure(
            QStringLiteral("Adresář „%1“ nelze odstranit: %2.").arg(adresar, ioerror::describeErrno(ec.value())));
    return Status();
}

} // namespace platform
