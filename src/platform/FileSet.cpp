#include "platform/FileSet.h"

#include "platform/AtomicWrite.h"
#include "platform/IoError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using ioerror::Operation;

namespace platform {

namespace {

QString cestaZaznamu(const QString &adresar)
{
    return QDir(adresar).filePath(QString::fromLatin1(FileSetRecord));
}

void synchronizujAdresar(const QString &adresar)
{
    const int dfd = ::open(QFile::encodeName(adresar).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        // Some file systems refuse to sync a folder; nothing better can be done there.
        (void)::fsync(dfd);
        ::close(dfd);
    }
}

// ".NAME.PID-N.sada" beside NAME.
bool jePripravenyPro(const QString &docasny, const QString &cil)
{
    const QFileInfo d(docasny), c(cil);
    if (d.absolutePath() != c.absolutePath())
        return false;
    static const QRegularExpression vzor(QStringLiteral("^\\.(.+)\\.[0-9]{1,10}-[0-9]{1,2}\\.sada$"));
    const QRegularExpressionMatch m = vzor.match(d.fileName());
    return m.hasMatch() && m.captured(1) == c.fileName();
}

bool existuje(const QString &cesta)
{
    struct stat st;
    return ::lstat(QFile::encodeName(cesta).constData(), &st) == 0;
}

Status prejmenuj(const QString &z, const QString &na)
{
    if (::rename(QFile::encodeName(z).constData(), QFile::encodeName(na).constData()) != 0)
        return Status::failure(ioerror::fromErrno(Operation::Rename, na, errno));
    return Status();
}

// The renames of a committed set, then the record goes. A staged file that is no longer
// there was renamed by an earlier run that died before removing the record.
Status dokonci(const QString &adresar, const std::vector<FileSetEntry> &entries)
{
    QStringList adresare{QFileInfo(cestaZaznamu(adresar)).absolutePath()};
    for (const FileSetEntry &p : entries) {
        // Another process finishing the same set may have renamed it just now.
        if (existuje(p.staged)) {
            if (Status s = prejmenuj(p.staged, p.target); !s.ok() && existuje(p.staged))
                return s;
        }
        const QString a = QFileInfo(p.target).absolutePath();
        if (!adresare.contains(a))
            adresare << a;
    }
    for (const QString &a : adresare)
        synchronizujAdresar(a);
    const QString zaznam = cestaZaznamu(adresar);
    if (::unlink(QFile::encodeName(zaznam).constData()) != 0 && errno != ENOENT)
        return Status::failure(ioerror::fromErrno(Operation::Delete, zaznam, errno));
    synchronizujAdresar(adresar);
    return Status();
}

} // namespace

Status replaceFileSet(const QString &recordFolder, const std::vector<FileSetEntry> &entries)
{
    if (entries.empty())
        return Status();
    if (entries.size() == 1) {
        // One rename is already all or nothing.
        if (Status s = prejmenuj(entries.front().staged, entries.front().target); !s.ok())
            return s;
        synchronizujAdresar(QFileInfo(entries.front().target).absolutePath());
        return Status();
    }
    const QDir koren(recordFolder);
    QByteArray text;
    QStringList adresare;
    for (const FileSetEntry &p : entries) {
        text += QFile::encodeName(koren.relativeFilePath(p.staged)) + '\t' +
                QFile::encodeName(koren.relativeFilePath(p.target)) + '\n';
        const QString a = QFileInfo(p.staged).absolutePath();
        if (!adresare.contains(a))
            adresare << a;
    }
    // The staged files' names must be on the disk before the record that names them.
    for (const QString &a : adresare)
        synchronizujAdresar(a);
    // The record appears by one rename: whole or not at all.
    if (Status s = writeFileAtomically(cestaZaznamu(recordFolder), text); !s.ok())
        return s;
    return dokonci(recordFolder, entries);
}

bool fileSetPending(const QString &recordFolder)
{
    return existuje(cestaZaznamu(recordFolder));
}

Status finishFileSet(const QString &recordFolder)
{
    const QString zaznam = cestaZaznamu(recordFolder);
    QFile f(zaznam);
    if (!f.exists())
        return Status();
    if (!f.open(QIODevice::ReadOnly))
        return Status::failure(ioerror::fromErrno(Operation::Open, zaznam, errno ? errno : EACCES));
    const QByteArray obsah = f.readAll();
    f.close();
    const QDir koren(recordFolder);
    std::vector<FileSetEntry> entries;
    for (const QByteArray &radek : obsah.split('\n')) {
        if (radek.isEmpty())
            continue;
        const QList<QByteArray> casti = radek.split('\t');
        // The record is written whole by one rename, so a malformed one was not ours.
        if (casti.size() != 2 || casti[0].isEmpty() || casti[1].isEmpty())
            return Status::failure(QStringLiteral("Soubor „%1“ nelze dokončit: jeho obsah je poškozen.")
                                       .arg(QDir::toNativeSeparators(zaznam)));
        FileSetEntry p{QDir::cleanPath(koren.absoluteFilePath(QFile::decodeName(casti[0]))),
                       QDir::cleanPath(koren.absoluteFilePath(QFile::decodeName(casti[1])))};
        // Only a staged file of ours goes, and only over its own name beside it: whatever
        // else a record says renames nothing.
        if (!jePripravenyPro(p.staged, p.target))
            return Status::failure(QStringLiteral("Soubor „%1“ nelze dokončit: jeho obsah je poškozen.")
                                       .arg(QDir::toNativeSeparators(zaznam)));
        entries.push_back(p);
    }
    return dokonci(recordFolder, entries);
}

} // namespace platform
