#include "platform/AtomicWrite.h"

#include "platform/IoError.h"
#include "platform/SadaSouboru.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

using ioerror::Operation;

namespace platform {

namespace {

// Unbuffered writes straight to a file descriptor, remembering the system's error
// number of the first failure (also of a seek, which writers such as QPdfWriter may use).
class FdDevice : public QIODevice
{
public:
    explicit FdDevice(int fd) : m_fd(fd) { open(QIODevice::WriteOnly | QIODevice::Unbuffered); }

    int error() const { return m_errno; }
    bool seek(qint64 pos) override
    {
        if (!QIODevice::seek(pos))
            return false;
        if (::lseek(m_fd, off_t(pos), SEEK_SET) < 0) {
            m_errno = errno;
            setErrorString(ioerror::describeErrno(m_errno));
            return false;
        }
        return true;
    }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 len) override
    {
        if (m_errno != 0)
            return -1;
        qint64 done = 0;
        while (done < len) {
            const ssize_t n = ::write(m_fd, data + done, size_t(len - done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                m_errno = n < 0 ? errno : ENOSPC;
                setErrorString(ioerror::describeErrno(m_errno));
                return -1;
            }
            done += n;
        }
        return done;
    }

private:
    int m_fd;
    int m_errno = 0;
};

} // namespace

int removeStaleTemporaries(const QString &folder, const QString &suffix)
{
    const QRegularExpression pattern(QStringLiteral("^\\..+\\.([0-9]{1,10})-[0-9]{1,2}") +
                                     QRegularExpression::escape(suffix) + QLatin1Char('$'));
    const QDir dir(folder);
    int removed = 0;
    for (const QString &name :
         dir.entryList({QStringLiteral(".*") + suffix}, QDir::Files | QDir::Hidden | QDir::System)) {
        const QRegularExpressionMatch m = pattern.match(name);
        if (!m.hasMatch())
            continue;
        bool ok = false;
        const qlonglong pid = m.captured(1).toLongLong(&ok);
        if (!ok || pid <= 0 || pid > std::numeric_limits<pid_t>::max() || pid_t(pid) == ::getpid())
            continue;
        // EPERM: it runs under another user; only "no such process" makes a leftover.
        if (::kill(pid_t(pid), 0) == 0 || errno != ESRCH)
            continue;
        const QByteArray file = QFile::encodeName(dir.filePath(name));
        struct stat st;
        if (::lstat(file.constData(), &st) == 0 && S_ISREG(st.st_mode) && ::unlink(file.constData()) == 0)
            ++removed;
    }
    return removed;
}

namespace {

// Writes the new content into a synced, closed temporary file beside `path`; its name
// in `temporary`. On failure nothing is left behind.
Status prepare(const QString &path, const std::function<Status(QIODevice &)> &write, const AtomicWriteOptions &options,
               QByteArray &temporary, const char *suffix = ".tmp")
{
    const QFileInfo info(path);
    const QString folder = info.absolutePath();
    const QByteArray target = QFile::encodeName(info.absoluteFilePath());
    // A save killed earlier left its temporary file here; this one cleans up after it.
    removeStaleTemporaries(folder);

    // A unique hidden name beside the target; a crash leaves at most this stray file.
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temporary = QFile::encodeName(folder + QLatin1String("/.") + info.fileName() +
                                      QStringLiteral(".%1-%2").arg(::getpid()).arg(attempt) + QLatin1String(suffix));
        fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0) {
        temporary.clear();
        return Status::failure(ioerror::fromErrno(Operation::Create, path, errno));
    }

    auto fail = [&](Operation op, int err) {
        if (fd >= 0)
            ::close(fd);
        ::unlink(temporary.constData());
        temporary.clear();
        return Status::failure(ioerror::fromErrno(op, path, err));
    };

    if (options.permissions >= 0) {
        (void)::fchmod(fd, mode_t(options.permissions) & 07777);
    } else if (options.keepPermissions) {
        struct stat previous;
        if (::stat(target.constData(), &previous) == 0 && S_ISREG(previous.st_mode))
            (void)::fchmod(fd, previous.st_mode & 07777);
    }

    {
        FdDevice device(fd);
        const Status written = write(device);
        if (device.error() != 0)
            return fail(Operation::Write, device.error());
        if (!written.ok()) {
            ::close(fd);
            ::unlink(temporary.constData());
            temporary.clear();
            return written;
        }
    }
    if (::fsync(fd) != 0)
        return fail(Operation::Sync, errno);
    const int closing = fd;
    fd = -1;
    if (::close(closing) != 0)
        return fail(Operation::Close, errno);
    return Status();
}

void syncFolder(const QString &folder)
{
    const int dfd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        // Some file systems (network shares, FAT on a few kernels) refuse to sync a folder;
        // the file itself is on the device by now.
        (void)::fsync(dfd);
        ::close(dfd);
    }
}

} // namespace

Status writeFileAtomically(const QString &path, const std::function<Status(QIODevice &)> &write,
                           const AtomicWriteOptions &options)
{
    QByteArray temporary;
    if (Status s = prepare(path, write, options, temporary); !s.ok())
        return s;
    const QFileInfo info(path);
    if (::rename(temporary.constData(), QFile::encodeName(info.absoluteFilePath()).constData()) != 0) {
        const int err = errno;
        ::unlink(temporary.constData());
        return Status::failure(ioerror::fromErrno(Operation::Rename, path, err));
    }
    syncFolder(info.absolutePath());
    return Status();
}

Status writeFilesAtomically(const QList<AtomicFile> &files, const QString &commitFolder)
{
    if (files.isEmpty())
        return Status();
    // A set cut short after its commit record is finished before this one is begun;
    // staged files left by sets that died before their record are then leftovers.
    const QString recordFolder = commitFolder.isEmpty() ? QFileInfo(files.front().path).absolutePath() : commitFolder;
    if (Status s = DokonciSadu(recordFolder); !s.ok())
        return s;
    QStringList folders;
    for (const AtomicFile &f : files) {
        const QString folder = QFileInfo(f.path).absolutePath();
        if (!folders.contains(folder)) {
            folders << folder;
            removeStaleTemporaries(folder, QString::fromLatin1(PriponaSady));
        }
    }
    std::vector<PolozkaSady> staged;
    auto discard = [&] {
        for (const PolozkaSady &t : staged)
            ::unlink(QFile::encodeName(t.docasny).constData());
    };
    for (const AtomicFile &f : files) {
        QByteArray temporary;
        const Status s = prepare(
            f.path,
            [&f](QIODevice &device) {
                (void)device.write(f.content);
                return Status();
            },
            f.options, temporary, PriponaSady);
        if (!s.ok()) {
            discard();
            return s;
        }
        staged.push_back({QFile::decodeName(temporary), QFileInfo(f.path).absoluteFilePath()});
    }
    if (Status s = NahradSadu(recordFolder, staged); !s.ok()) {
        // Before the commit record: the old set stands. After it, the next reader
        // finishes the set, so its staged files must stay.
        if (!CekaSada(recordFolder))
            discard();
        return s;
    }
    return Status();
}

Status writeFileAtomically(const QString &path, const QByteArray &content, const AtomicWriteOptions &options)
{
    return writeFileAtomically(
        path,
        [&content](QIODevice &device) {
            // A failed write is reported by the device itself.
            (void)device.write(content);
            return Status();
        },
        options);
}

} // namespace platform
