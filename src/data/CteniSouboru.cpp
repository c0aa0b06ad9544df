/*
 * Reads whole files or devices into memory under a size limit for each kind, checking the file's
 * type and size on the opened descriptor before any read. A missing path or a directory is
 * reported with the system's errno message, and any other non-regular file with TextNeniSoubor.
 * Size failures use TextPrilisVelky.
 */
#include "data/CteniSouboru.h"

#include "platform/IoError.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using ioerror::Operation;

namespace cteni {

namespace {

QString nativni(const QString &cesta)
{
    return QDir::toNativeSeparators(cesta);
}

// Owns a descriptor and closes it whenever the function returns, on any path. A negative
// descriptor is left alone, and copying is forbidden so that the descriptor is closed only once.
class Popisovac
{
public:
    explicit Popisovac(int fd) : m_fd(fd) {}
    ~Popisovac()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Popisovac(const Popisovac &) = delete;
    Popisovac &operator=(const Popisovac &) = delete;
    int fd() const { return m_fd; }

private:
    int m_fd;
};

} // namespace

QString TextPrilisVelky(const QString &cesta, qint64 velikost, const DruhSouboru &druh)
{
    return QStringLiteral("Soubor „%1“ nelze načíst: má %2 bajtů, %3 smí mít nejvýše %4 bajtů.")
        .arg(nativni(cesta))
        .arg(velikost)
        .arg(QString::fromUtf8(druh.nazev))
        .arg(druh.limit);
}

QString TextNeniSoubor(const QString &cesta)
{
    return QStringLiteral("Soubor „%1“ nelze načíst: nejde o obyčejný soubor (je to zařízení, pojmenovaná roura nebo "
                          "soket).")
        .arg(nativni(cesta));
}

Status OverObycejnySoubor(const QString &cesta)
{
    struct stat st;
    // stat follows symbolic links, so a link to a device is judged by the device.
    if (::stat(QFile::encodeName(cesta).constData(), &st) != 0)
        return Status::failure(ioerror::fromErrno(Operation::Open, cesta, errno));
    // A directory gets the system's own EISDIR message rather than the not-a-regular-file text.
    if (S_ISDIR(st.st_mode))
        return Status::failure(ioerror::fromErrno(Operation::Open, cesta, EISDIR));
    if (!S_ISREG(st.st_mode))
        return Status::failure(TextNeniSoubor(cesta));
    return Status();
}

Result<QByteArray> CtiCelySoubor(const QString &cesta, const DruhSouboru &druh)
{
    // Non-blocking, so that opening a named pipe without a writer returns at once; the
    // type is then checked on what was opened, not on a name that may change meanwhile.
    const Popisovac f(::open(QFile::encodeName(cesta).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (f.fd() < 0)
        return Status::failure(ioerror::fromErrno(Operation::Open, cesta, errno));
    struct stat st;
    if (::fstat(f.fd(), &st) != 0)
        return Status::failure(ioerror::fromErrno(Operation::Open, cesta, errno));
    if (S_ISDIR(st.st_mode))
        return Status::failure(ioerror::fromErrno(Operation::Open, cesta, EISDIR));
    if (!S_ISREG(st.st_mode))
        return Status::failure(TextNeniSoubor(cesta));
    if (st.st_size > druh.limit)
        return Status::failure(TextPrilisVelky(cesta, st.st_size, druh));

    QByteArray obsah;
    // One byte more than the reported size lets a read past the expected end reveal that the file
    // grew. An unchanged file ends with a read of zero and one byte to spare.
    obsah.resize(qsizetype(st.st_size) + 1);
    qsizetype precteno = 0;
    for (;;) {
        if (precteno == obsah.size()) {
            // The file grew while it was read.
            if (obsah.size() > druh.limit)
                return Status::failure(TextPrilisVelky(cesta, obsah.size(), druh));
            // The buffer doubles but never beyond limit + 1 bytes, so a file that keeps growing
            // fills it past the limit and is refused on the next pass. With a limit of 1024 and
            // 101 bytes read into a 101-byte buffer, it grows to min(1025, 202) = 202.
            obsah.resize(qMin<qsizetype>(druh.limit + 1, obsah.size() * 2));
        }
        const ssize_t n = ::read(f.fd(), obsah.data() + precteno, size_t(obsah.size() - precteno));
        if (n < 0) {
            // A read interrupted by a signal is repeated.
            if (errno == EINTR)
                continue;
            return Status::failure(ioerror::fromErrno(Operation::Read, cesta, errno));
        }
        if (n == 0)
            break;
        precteno += n;
    }
    if (precteno > druh.limit)
        return Status::failure(TextPrilisVelky(cesta, precteno, druh));
    obsah.truncate(precteno);
    return obsah;
}

Result<QByteArray> CtiCeleZarizeni(QIODevice &zarizeni, const QString &nazev, const DruhSouboru &druh)
{
    auto prilisVelky = [&]() {
        return Status::failure(QStringLiteral("%1 nelze načíst: %2 smí mít nejvýše %3 bajtů.")
                                   .arg(nazev, QString::fromUtf8(druh.nazev))
                                   .arg(druh.limit));
    };
    // A pipe hands its data over in pieces: read until its end, never past the limit.
    QByteArray obsah;
    char kus[64 * 1024];
    for (;;) {
        const qint64 n = zarizeni.read(kus, sizeof kus);
        if (n < 0)
            return Status::failure(QStringLiteral("%1 nelze načíst.").arg(nazev));
        if (n == 0)
            break;
        // Checked before appending, so the buffer never holds more than the limit; a device one
        // byte over fails without keeping its last piece.
        if (obsah.size() + n > druh.limit)
            return prilisVelky();
        obsah.append(kus, qsizetype(n));
    }
    return obsah;
}

} // namespace cteni
