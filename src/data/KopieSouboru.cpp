/*
 * Copies a regular file through platform::writeFileAtomically, streaming it in 64 KiB pieces from
 * a descriptor that is opened and checked the same way as in CtiCelySoubor. Every refusal of the
 * source happens before writeFileAtomically is called, so the target is not touched in that case.
 */
#include "data/KopieSouboru.h"

#include "platform/AtomicWrite.h"
#include "platform/IoError.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using ioerror::Operation;

namespace cteni {

QString TextPrilisVelkyKKopii(const QString &cesta, qint64 velikost, const DruhSouboru &druh)
{
    return QStringLiteral("Soubor „%1“ nelze zkopírovat: má %2 bajtů, %3 smí mít nejvýše %4 bajtů.")
        .arg(QDir::toNativeSeparators(cesta))
        .arg(velikost)
        .arg(QString::fromUtf8(druh.nazev))
        .arg(druh.limit);
}

Status KopirujSoubor(const QString &zdroj, const QString &cil, const DruhSouboru &druh, int prava)
{
    // Non-blocking open, so that a named pipe cannot hang the copy; the type is checked
    // on what was opened.
    const int fd = ::open(QFile::encodeName(zdroj).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return Status::failure(ioerror::fromErrno(Operation::Open, zdroj, errno));
    // Closes the source when KopirujSoubor returns. That happens only after writeFileAtomically
    // has finished calling the lambda that reads from fd.
    struct Zavri
    {
        int fd;
        ~Zavri() { ::close(fd); }
    } zavri{fd};
    struct stat st;
    if (::fstat(fd, &st) != 0)
        return Status::failure(ioerror::fromErrno(Operation::Open, zdroj, errno));
    if (S_ISDIR(st.st_mode))
        return Status::failure(ioerror::fromErrno(Operation::Open, zdroj, EISDIR));
    if (!S_ISREG(st.st_mode))
        return Status::failure(TextNeniSoubor(zdroj));
    if (st.st_size > druh.limit)
        return Status::failure(TextPrilisVelkyKKopii(zdroj, st.st_size, druh));

    platform::AtomicWriteOptions volby;
    // With prava negative, the source's permission bits are kept: a source of mode 0100644 gives
    // 0644.
    volby.permissions = prava >= 0 ? prava : int(st.st_mode & 0777);
    volby.keepPermissions = false;
    return platform::writeFileAtomically(
        cil,
        [&](QIODevice &vystup) -> Status {
            char kus[64 * 1024];
            qint64 celkem = 0;
            for (;;) {
                const ssize_t n = ::read(fd, kus, sizeof kus);
                if (n < 0) {
                    if (errno == EINTR)
                        continue;
                    return Status::failure(ioerror::fromErrno(Operation::Read, zdroj, errno));
                }
                // End of file completes the copy successfully.
                if (n == 0)
                    return Status();
                // The limit is counted on the bytes actually read, not on the size that fstat
                // gave, so a file that grows during the copy is still refused.
                celkem += n;
                if (celkem > druh.limit)
                    return Status::failure(TextPrilisVelkyKKopii(zdroj, celkem, druh));
                // A failed write is reported by the device.
                if (vystup.write(kus, n) != n)
                    return Status();
            }
        },
        volby);
}

} // namespace cteni
