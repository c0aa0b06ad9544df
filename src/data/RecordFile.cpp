/*
 * Treats a QFile as a sequence of fixed-size records and turns each failure into a Status that
 * carries an ioerror text. An open call prepares the file and caches its length in m_length.
 * atEnd, recordCount and the append position are computed from that cache, and write raises it as
 * records are added. close flushes before closing, so a late write error is still reported.
 */
#include "data/RecordFile.h"

#include "data/CteniSouboru.h"
#include "platform/AtomicWrite.h"
#include "platform/IoError.h"

#include <QDir>
#include <QFileInfo>
#include <cerrno>

using ioerror::Operation;

namespace {

// Prefers the errno saved right after the failing call. When that is 0, it derives one from Qt's
// error kind: for example, an OpenError on a path that does not exist becomes ENOENT.
int lastErrno(int saved, const QFileDevice &f, const QString &path)
{
    if (saved != 0)
        return saved;
    switch (f.error()) {
    case QFileDevice::PermissionsError:
        return EACCES;
    case QFileDevice::OpenError:
        return QFileInfo::exists(path) ? EACCES : ENOENT;
    case QFileDevice::ResourceError:
        return ENOSPC;
    default:
        return EIO;
    }
}

} // namespace

RecordFile::RecordFile(const QString &path, int recordSize) : m_path(path), m_size(recordSize), m_file(path) {}

RecordFile::~RecordFile()
{
    if (m_file.isOpen())
        m_file.close();
}

Status RecordFile::openWith(QIODevice::OpenMode mode, bool mustExist)
{
    if (mustExist) {
        if (Status s = cteni::OverObycejnySoubor(m_path); !s.ok())
            return s;
    }
    // errno is cleared first so that a value left over from an earlier call is not reported for
    // this open.
    errno = 0;
    if (!m_file.open(mode)) {
        const int err = lastErrno(errno, m_file, m_path);
        return Status::failure(ioerror::fromErrno(mustExist ? Operation::Open : Operation::Create, m_path, err));
    }
    // Nobody else writes our record files while we hold them open: keep the length
    // instead of asking the system for it at every record.
    m_length = m_file.size();
    return Status();
}

Status RecordFile::openRead()
{
    if (Status s = openWith(QIODevice::ReadOnly, true); !s.ok())
        return s;
    // A file that is no whole number of records was not written by us whole: reading it
    // as if nothing were wrong would take damaged records (or a stray tail) for data.
    if (m_length > 0 && m_length < m_size) {
        m_file.close();
        return Status::failure(ioerror::shortRead(m_path));
    }
    if (m_length % m_size != 0) {
        m_file.close();
        return Status::failure(QStringLiteral("Soubor „%1“ je poškozen: má %2 bajtů, což není násobek délky záznamu "
                                              "(%3 bajtů).")
                                   .arg(QDir::toNativeSeparators(m_path))
                                   .arg(m_length)
                                   .arg(m_size));
    }
    return Status();
}

Status RecordFile::openReadWrite()
{
    return openWith(QIODevice::ReadWrite, true);
}

Status RecordFile::openAppend()
{
    // ReadWrite without mustExist creates a missing file. With 20-byte records and a 47-byte file,
    // the position becomes 40, so the next write covers bytes 40..59 and m_length grows to 60.
    Status s = openWith(QIODevice::ReadWrite, false);
    if (!s.ok())
        return s;
    // A torn last record (from a crash) would shift every later one; append after the
    // last whole record.
    return seek(recordCount());
}

Status RecordFile::openRewrite()
{
    return openWith(QIODevice::WriteOnly | QIODevice::Truncate, false);
}

bool RecordFile::atEnd() const
{
    // Compares against the cached length rather than the file, so records written through this
    // object count.
    return m_file.pos() >= m_length;
}

qint64 RecordFile::recordCount() const
{
    return m_length / m_size;
}

Status RecordFile::seek(qint64 record)
{
    if (!m_file.seek(record * m_size))
        return Status::failure(ioerror::fromErrno(Operation::Seek, m_path, lastErrno(errno, m_file, m_path)));
    return Status();
}

Status RecordFile::read(RecordBuffer &record)
{
    QByteArray bytes(m_size, '\0');
    errno = 0;
    const qint64 n = m_file.read(bytes.data(), m_size);
    if (n < 0)
        return Status::failure(ioerror::fromErrno(Operation::Read, m_path, lastErrno(errno, m_file, m_path)));
    // A partial record is an error. In either failure case, `record` keeps its previous content.
    if (n < m_size)
        return Status::failure(ioerror::shortRead(m_path));
    record = RecordBuffer(bytes);
    return Status();
}

Status RecordFile::write(const RecordBuffer &record)
{
    Q_ASSERT(record.size() == m_size);
    errno = 0;
    const qint64 n = m_file.write(record.bytes());
    // Flushing after each record makes a write error appear at the record that caused it.
    if (n != m_size || !m_file.flush())
        return Status::failure(ioerror::fromErrno(Operation::Write, m_path, lastErrno(errno, m_file, m_path)));
    // The length only grows, so overwriting a record before the end leaves it unchanged.
    m_length = qMax(m_length, m_file.pos());
    return Status();
}

Status RecordFile::close()
{
    if (!m_file.isOpen())
        return Status();
    errno = 0;
    const bool flushed = m_file.flush();
    // errno is captured before close, which may overwrite it. The file is closed even when the
    // flush failed, and closing a file that is not open succeeds.
    const int err = errno;
    m_file.close();
    if (!flushed)
        return Status::failure(ioerror::fromErrno(Operation::Close, m_path, lastErrno(err, m_file, m_path)));
    return Status();
}

Result<QList<RecordBuffer>> RecordFile::readAll(const QString &path, int recordSize)
{
    RecordFile f(path, recordSize);
    if (Status s = f.openRead(); !s.ok())
        return s;
    QList<RecordBuffer> out;
    out.reserve(f.recordCount());
    while (!f.atEnd()) {
        RecordBuffer r(recordSize);
        // An early return closes the file through the destructor and discards the records read so
        // far.
        if (Status s = f.read(r); !s.ok())
            return s;
        out.append(std::move(r));
    }
    if (Status s = f.close(); !s.ok())
        return s;
    return out;
}

Status RecordFile::writeAll(const QString &path, int recordSize, const QList<RecordBuffer> &records)
{
    return platform::writeFileAtomically(path, [&](QIODevice &device) {
        for (const RecordBuffer &r : records) {
            Q_ASSERT(r.size() == recordSize);
            // A failed write is reported by the device.
            if (device.write(r.bytes()) != r.size())
                break;
        }
        return Status();
    });
}
