#include "platform/AtomicWrite.h"

#include "platform/FileSet.h"
#include "platform/IoError.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <limits>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

using ioerror::Operation;

namespace platform {

namespace {

// How long after its creation a temporary file may still be waiting for its lock.
constexpr qint64 kLockWindowSeconds = 10;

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
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    int removed = 0;
    for (const QString &name :
         dir.entryList({QStringLiteral(".*") + suffix}, QDir::Files | QDir::Hidden | QDir::System)) {
        const QRegularExpressionMatch m = pattern.match(name);
        if (!m.hasMatch())
            continue;
        const QByteArray file = QFile::encodeName(dir.filePath(name));
        // Never through a link: only a regular file of this name is looked at.
        const int fd = ::open(file.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat st;
        // A save that still runs holds the lock on its temporary file until it is renamed.
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            ::close(fd);
            continue;
        }
        // Unlocked, it is a leftover, whatever process id its name carries (process ids
        // are reused). Only a file created a moment ago by a process that still runs may
        // be a save between creating its file and locking it.
        bool ok = false;
        const qlonglong pid = m.captured(1).toLongLong(&ok);
        const bool processGone = !ok || pid <= 0 || pid > std::numeric_limits<pid_t>::max() ||
                                 (::kill(pid_t(pid), 0) != 0 && errno == ESRCH);
        const bool old = std::llabs(now - qint64(st.st_mtime)) > kLockWindowSeconds;
        struct stat named;
        if ((processGone || old) && ::lstat(file.constData(), &named) == 0 && named.st_dev == st.st_dev &&
            named.st_ino == st.st_ino && ::unlink(file.constData()) == 0)
            ++removed;
        ::close(fd);
    }
    return removed;
}

namespace {

// A temporary file written and synced, still open: the lock its descriptor holds tells
// every other save that it is in use, until it is renamed into place.
struct Temporary
{
    QByteArray name;
    int fd = -1;

    Temporary() = default;
    Temporary(Temporary &&o) noexcept : name(std::move(o.name)), fd(std::exchange(o.fd, -1)) {}
    Temporary(const Temporary &) = delete;
    Temporary &operator=(const Temporary &) = delete;
    ~Temporary() { release(); }
    // Closes it once it is in place (its content is on the device already).
    void release()
    {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
    // Removes it: it never went into place.
    void discard()
    {
        if (!name.isEmpty())
            ::unlink(name.constData());
        name.clear();
        release();
    }
};

// Writes the new content into a synced temporary file beside `path`, left open and
// locked in `temporary`. On failure nothing is left behind.
Status prepare(const QString &path, const std::function<Status(QIODevice &)> &write, const AtomicWriteOptions &options,
               Temporary &temporary, const char *suffix = ".tmp")
{
    const QFileInfo info(path);
    const QString folder = info.absolutePath();
    const QByteArray target = QFile::encodeName(info.absoluteFilePath());
    // A save killed earlier left its temporary file here; this one cleans up after it.
    removeStaleTemporaries(folder);

    // A unique hidden name beside the target; a crash leaves at most this stray file.
    int fd = -1;
    QByteArray name;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        name = QFile::encodeName(folder + QLatin1String("/.") + info.fileName() +
                                 QStringLiteral(".%1-%2").arg(::getpid()).arg(attempt) + QLatin1String(suffix));
        fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0)
        return Status::failure(ioerror::fromErrno(Operation::Create, path, errno));
    temporary.name = name;
    temporary.fd = fd;
    // Held until the file is renamed or removed: no other save takes it for a leftover.
    // (A file system without locks still gets its leftovers removed once they are old.)
    (void)::flock(fd, LOCK_EX | LOCK_NB);

    auto fail = [&](Operation op, int err) {
        temporary.discard();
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
            temporary.discard();
            return written;
        }
    }
    if (::fsync(fd) != 0)
        return fail(Operation::Sync, errno);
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
    Temporary temporary;
    if (Status s = prepare(path, write, options, temporary); !s.ok())
        return s;
    const QFileInfo info(path);
    if (::rename(temporary.name.constData(), QFile::encodeName(info.absoluteFilePath()).constData()) != 0) {
        const int err = errno;
        temporary.discard();
        return Status::failure(ioerror::fromErrno(Operation::Rename, path, err));
    }
    temporary.release();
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
    if (Status s = finishFileSet(recordFolder); !s.ok())
        return s;
    QStringList folders;
    for (const AtomicFile &f : files) {
        const QString folder = QFileInfo(f.path).absolutePath();
        if (!folders.contains(folder)) {
            folders << folder;
            removeStaleTemporaries(folder, QString::fromLatin1(FileSetSuffix));
        }
    }
    std::vector<FileSetEntry> staged;
    // Open and locked until the set is in place.
    std::vector<Temporary> held;
    auto discard = [&] {
        for (Temporary &t : held)
            t.discard();
    };
    for (const AtomicFile &f : files) {
        Temporary temporary;
        const Status s = prepare(
            f.path,
            [&f](QIODevice &device) {
                (void)device.write(f.content);
                return Status();
            },
            f.options, temporary, FileSetSuffix);
        if (!s.ok()) {
            discard();
            return s;
        }
        staged.push_back({QFile::decodeName(temporary.name), QFileInfo(f.path).absoluteFilePath()});
        held.push_back(std::move(temporary));
    }
    if (Status s = replaceFileSet(recordFolder, staged); !s.ok()) {
        // Before the commit record: the old set stands. After it, the next reader
        // finishes the set, so its staged files must stay.
        if (!fileSetPending(recordFolder))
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
