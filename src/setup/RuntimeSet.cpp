/*
 * Checks and installs the runtime folder of an installation medium. OverNaMediu parses the list
 * file into relative paths with SHA-256 hex digests and hashes every listed file on the medium
 * before returning the set. Umisti builds a copy in a marked temporary folder beside the target,
 * hashing each file again as it is copied or hard-linked from vzor. It then writes the list, swaps
 * the folder into place and writes the file named by rt::QtConf. Odstran removes only a marked
 * runtime folder and a config file holding exactly the written content. uklid clears marked
 * leftovers of interrupted runs in both cases.
 */
#include "setup/RuntimeSet.h"

#include "data/CteniSouboru.h"
#include "platform/AtomicWrite.h"
#include "platform/IoError.h"
#include "platform/MarkedTree.h"
#include "platform/Runtime.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rt = platform::runtime;

namespace {

constexpr cteni::DruhSouboru kSeznam{1024 * 1024, "seznam součástí programů"};
// Files are hashed and copied in 1 MiB pieces, so no file is ever held whole.
constexpr qint64 kKus = 1024 * 1024;

// The staged and the replaced folder beside the runtime's place.
const QString kNovy = QStringLiteral(".runtime.novy-");
// uklid requires both one of these prefixes and the installation's marker, so a foreign folder
// with a matching name stays.
const QString kStary = QStringLiteral(".runtime.stary-");

// Paths go through QFile::encodeName for the POSIX calls, the same mapping Qt uses for its own
// file access.
QByteArray jmeno(const QString &cesta)
{
    return QFile::encodeName(cesta);
}

// A name below the runtime folder: relative, plain components, nothing that leads out.
bool jeBezpecnaCesta(const QString &cesta)
{
    // Example: "lib/libx.so.6" passes, but "/abs", "a//b" and names with spaces fail. The pattern
    // alone still admits "." and ".." as components, which the loop below refuses.
    static const QRegularExpression znaky(QStringLiteral("^[A-Za-z0-9._+-]+(/[A-Za-z0-9._+-]+)*$"));
    if (!znaky.match(cesta).hasMatch())
        return false;
    for (const QString &c : cesta.split(QLatin1Char('/')))
        if (c == QLatin1String(".") || c == QLatin1String(".."))
            return false;
    return true;
}

Status poskozeny(const QString &cesta)
{
    return Status::failure(
        QStringLiteral("Soubor „%1“ na instalačním médiu je poškozen: jeho obsah nesouhlasí se seznamem součástí "
                       "programů.")
            .arg(cesta));
}

// Opens a file of the medium for reading: a regular file, not through a link.
Result<int> otevriZdroj(const QString &cesta)
{
    // lstat comes first, so a symbolic link is reported as not a regular file instead of being
    // followed. O_NOFOLLOW on open also refuses a link swapped in between the two calls.
    struct stat st;
    if (::lstat(jmeno(cesta).constData(), &st) != 0) {
        if (errno == ENOENT)
            return Result<int>::failure(QStringLiteral("Instalační médium není úplné, chybí soubor „%1“.").arg(cesta));
        return Result<int>::failure(ioerror::fromErrno(ioerror::Operation::Open, cesta, errno));
    }
    if (!S_ISREG(st.st_mode))
        return Result<int>::failure(QStringLiteral("„%1“ na instalačním médiu není obyčejný soubor.").arg(cesta));
    const int fd = ::open(jmeno(cesta).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return Result<int>::failure(ioerror::fromErrno(ioerror::Operation::Open, cesta, errno));
    return fd;
}

// Reads `zdroj` piece by piece, writing each piece to `cil` (when >= 0); the digest of
// what was read.
Result<QByteArray> prenes(const QString &zdroj, int cilFd, const QString &cil)
{
    // With cilFd < 0 it only hashes. The digest is returned as lower-case hex, the form the list
    // uses, so it compares directly with Soubor::sha256. The source descriptor is closed on every
    // return, but the target descriptor stays with the caller.
    Result<int> fd = otevriZdroj(zdroj);
    if (!fd.ok())
        return fd.status();
    QCryptographicHash h(QCryptographicHash::Sha256);
    QByteArray kus(kKus, Qt::Uninitialized);
    for (;;) {
        const ssize_t n = ::read(fd.value(), kus.data(), size_t(kus.size()));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            const int e = errno;
            ::close(fd.value());
            return Result<QByteArray>::failure(ioerror::fromErrno(ioerror::Operation::Read, zdroj, e));
        }
        if (n == 0)
            break;
        h.addData(QByteArrayView(kus.constData(), n));
        // write may accept fewer bytes than asked, so the inner loop repeats until the whole piece
        // is written, retrying on EINTR.
        for (ssize_t zapsano = 0; cilFd >= 0 && zapsano < n;) {
            const ssize_t w = ::write(cilFd, kus.constData() + zapsano, size_t(n - zapsano));
            if (w < 0 && errno == EINTR)
                continue;
            if (w < 0) {
                const int e = errno;
                ::close(fd.value());
                return Result<QByteArray>::failure(ioerror::fromErrno(ioerror::Operation::Write, cil, e));
            }
            zapsano += w;
        }
    }
    ::close(fd.value());
    return h.result().toHex();
}

Status vytvorAdresar(const QString &cesta)
{
    // When mkpath fails but leaves errno at 0, EACCES is reported instead.
    if (QFileInfo(cesta).isDir() || QDir().mkpath(cesta))
        return Status();
    return Status::failure(ioerror::fromErrno(ioerror::Operation::MakeDir, cesta, errno ? errno : EACCES));
}

// fsync on the directory makes the entries created or renamed in it durable. Failures are ignored.
void synchronizuj(const QString &adresar)
{
    const int dfd = ::open(jmeno(adresar).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        (void)::fsync(dfd);
        ::close(dfd);
    }
}

// A new folder of ours beside the runtime's place.
Result<QString> docasny(const QString &adresar, const QString &predpona)
{
    // mkdtemp replaces the six X characters with unique ones and creates the folder. The tree is
    // then marked, so uklid and Umisti recognise it as the installation's own. If marking fails,
    // the empty folder is removed.
    QByteArray vzor = jmeno(adresar + predpona) + "XXXXXX";
    if (!::mkdtemp(vzor.data()))
        return Result<QString>::failure(ioerror::fromErrno(ioerror::Operation::MakeDir, adresar, errno));
    const QString cesta = QFile::decodeName(vzor);
    if (Status s = platform::markTree(cesta); !s.ok()) {
        ::rmdir(vzor.constData());
        return s;
    }
    return cesta;
}

bool jeOdkaz(const QString &cesta)
{
    struct stat st;
    return ::lstat(jmeno(cesta).constData(), &st) == 0 && S_ISLNK(st.st_mode);
}

// What an installation killed half-way left beside the place.
void uklid(const QString &adresar)
{
    // Removal errors are ignored, so a leftover that cannot be removed does not stop an
    // installation.
    for (const QString &n : QDir(adresar).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot))
        if ((n.startsWith(kNovy) || n.startsWith(kStary)) && platform::isMarkedTree(adresar + n))
            (void)platform::removeTree(adresar + n);
}

} // namespace

Result<RuntimeSet> RuntimeSet::OverNaMediu(const QString &medium)
{
    RuntimeSet sada;
    sada.m_zdroj = QDir(medium).absolutePath() + QLatin1Char('/') + QLatin1String(rt::Slozka) + QLatin1Char('/');
    const QString seznam = sada.m_zdroj + QLatin1String(rt::Seznam);
    // The link check makes a dangling link count as present, so the read below reports it instead
    // of a "missing" message.
    if (!QFileInfo::exists(seznam) && !jeOdkaz(seznam))
        return Result<RuntimeSet>::failure(
            QStringLiteral("Instalační médium není úplné, chybí seznam součástí programů „%1“.").arg(seznam));
    Result<QByteArray> text = cteni::CtiCelySoubor(seznam, kSeznam);
    if (!text.ok())
        return text.status();
    sada.m_seznam = text.value();
    // A line is 64 lower-case hex digits, a space, then a space or *, then the path. Example: the
    // digest followed by " *lib/a.so" gives the path lib/a.so.
    static const QRegularExpression radek(QStringLiteral("^([0-9a-f]{64}) [ *](.+)$"));
    int cislo = 0;
    // cislo counts blank lines too, so an error names the line as it stands in the file. A
    // trailing newline yields an empty last piece, which is skipped.
    for (const QByteArray &r : text->split('\n')) {
        ++cislo;
        if (r.isEmpty())
            continue;
        const QRegularExpressionMatch m = radek.match(QString::fromUtf8(r));
        // The list may not name itself, because Umisti writes it separately after all listed
        // files.
        if (!m.hasMatch() || !jeBezpecnaCesta(m.captured(2)) || m.captured(2) == QLatin1String(rt::Seznam))
            return Result<RuntimeSet>::failure(
                QStringLiteral("Seznam součástí programů „%1“ je poškozen (řádek %2).").arg(seznam).arg(cislo));
        sada.m_soubory.append({m.captured(2), m.captured(1).toLatin1()});
    }
    if (sada.m_soubory.isEmpty())
        return Result<RuntimeSet>::failure(QStringLiteral("Seznam součástí programů „%1“ je prázdný.").arg(seznam));
    // Every file is hashed before anything is installed, so a damaged medium fails before the
    // target is touched.
    for (const Soubor &s : sada.m_soubory) {
        const QString cesta = sada.m_zdroj + s.cesta;
        Result<QByteArray> otisk = prenes(cesta, -1, QString());
        if (!otisk.ok())
            return otisk.status();
        if (otisk.value() != s.sha256)
            return poskozeny(cesta);
    }
    return sada;
}

// The checks on cil come first: a link, or a folder without the marker, is refused before anything
// is created.
Status RuntimeSet::Umisti(const QString &adresar, const QString &vzor) const
{
    const QString cil = adresar + QLatin1String(rt::Slozka);
    if (jeOdkaz(cil))
        return Status::failure(QStringLiteral("„%1“ je symbolický odkaz; instalace jej nenahradí.").arg(cil));
    const bool existuje = QFileInfo(cil).isDir();
    if (QFileInfo::exists(cil) && (!existuje || !platform::isMarkedTree(cil)))
        return Status::failure(QStringLiteral("„%1“ nevytvořila instalace; instalace jej nenahradí.").arg(cil));
    uklid(adresar);

    Result<QString> novy = docasny(adresar, kNovy);
    if (!novy.ok())
        return novy.status();
    // The guard removes its path when the function returns. Because it first holds the staging
    // folder, any early return discards the partial copy.
    struct Uklid
    {
        QString cesta;
        ~Uklid()
        {
            if (!cesta.isEmpty())
                (void)platform::removeTree(cesta);
        }
    } priprava{novy.value()};
    const QString stage = novy.value() + QLatin1Char('/');

    for (const Soubor &s : m_soubory) {
        const QString kam = stage + s.cesta;
        if (Status st = vytvorAdresar(QFileInfo(kam).absolutePath()); !st.ok())
            return st;
        // Files are never written in place once placed, so sharing them is safe.
        if (!vzor.isEmpty()) {
            // A vzor file is linked only when its current content hashes to the listed digest. Any
            // other outcome falls back to copying, including a missing or changed file or a failed
            // link, for example across disks.
            Result<QByteArray> otisk = prenes(vzor + s.cesta, -1, QString());
            if (otisk.ok() && otisk.value() == s.sha256 &&
                ::link(jmeno(vzor + s.cesta).constData(), jmeno(kam).constData()) == 0)
                continue;
        }
        // O_EXCL makes creation fail if the name already exists in the fresh staging folder, for
        // instance when the list repeats a path.
        const int fd = ::open(jmeno(kam).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0)
            return Status::failure(ioerror::fromErrno(ioerror::Operation::Create, kam, errno));
        Result<QByteArray> otisk = prenes(m_zdroj + s.cesta, fd, kam);
        const bool zapsano = otisk.ok() && ::fsync(fd) == 0;
        // errno is saved before close, which may change it.
        const int e = errno;
        ::close(fd);
        if (!otisk.ok())
            return otisk.status();
        if (!zapsano)
            return Status::failure(ioerror::fromErrno(ioerror::Operation::Sync, kam, e));
        // The medium changed since it was checked.
        if (otisk.value() != s.sha256)
            return poskozeny(m_zdroj + s.cesta);
    }
    // The list is written only after every file has been placed and verified.
    if (Status s = platform::writeFileAtomically(stage + QLatin1String(rt::Seznam), m_seznam); !s.ok())
        return s;
    synchronizuj(stage);

    if (existuje) {
        // One step where the file system allows it: the place never lacks a runtime.
        if (::renameat2(AT_FDCWD, jmeno(novy.value()).constData(), AT_FDCWD, jmeno(cil).constData(), RENAME_EXCHANGE) !=
            0) {
            // EINVAL or ENOSYS means the file system or kernel cannot exchange the two folders.
            // The fallback moves the old set aside into a marked folder and then moves the new one
            // in, so for a moment the place has no runtime.
            if (errno != EINVAL && errno != ENOSYS)
                return Status::failure(ioerror::fromErrno(ioerror::Operation::Rename, cil, errno));
            Result<QString> stary = docasny(adresar, kStary);
            if (!stary.ok())
                return stary.status();
            if (::rename(jmeno(cil).constData(), jmeno(stary.value()).constData()) != 0) {
                const int e = errno;
                (void)platform::removeTree(stary.value());
                return Status::failure(ioerror::fromErrno(ioerror::Operation::Rename, cil, e));
            }
            if (::rename(jmeno(novy.value()).constData(), jmeno(cil).constData()) != 0) {
                const int e = errno;
                // The earlier set goes back.
                (void)::rename(jmeno(stary.value()).constData(), jmeno(cil).constData());
                return Status::failure(ioerror::fromErrno(ioerror::Operation::Rename, cil, e));
            }
            // cil now holds the new set, so the guard is pointed at the moved-aside earlier set
            // and removes that instead.
            priprava.cesta = stary.value();
        }
        // priprava.cesta now names the earlier set; it goes with the guard.
    } else {
        if (::rename(jmeno(novy.value()).constData(), jmeno(cil).constData()) != 0)
            return Status::failure(ioerror::fromErrno(ioerror::Operation::Rename, cil, errno));
        // Clearing the path keeps the guard from removing the set just moved into place.
        priprava.cesta.clear();
    }
    // The directory holding cil is synced so that the rename itself becomes durable.
    synchronizuj(adresar);
    const QString conf = adresar + QLatin1String(rt::QtConf);
    if (jeOdkaz(conf))
        return Status::failure(QStringLiteral("„%1“ je symbolický odkaz; instalace jej nenahradí.").arg(conf));
    return platform::writeFileAtomically(conf, rt::obsahQtConf());
}

// A missing folder or config file is not an error. The runtime folder is removed only when it is a
// real directory carrying the marker.
Status RuntimeSet::Odstran(const QString &adresar)
{
    const QString slozka = adresar + QLatin1String(rt::Slozka);
    if (!jeOdkaz(slozka) && QFileInfo(slozka).isDir() && platform::isMarkedTree(slozka)) {
        if (Status s = platform::removeTree(slozka); !s.ok())
            return s;
    }
    uklid(adresar);
    const QString conf = adresar + QLatin1String(rt::QtConf);
    QFile f(conf);
    // The file is deleted only when it is not a link and holds exactly the content Umisti writes.
    // The 4096-byte limit keeps a large unrelated file from being read in full.
    if (!jeOdkaz(conf) && f.open(QIODevice::ReadOnly) && f.size() < 4096 && f.readAll() == rt::obsahQtConf()) {
        f.close();
        // A file that vanished meanwhile counts as removed.
        if (::unlink(jmeno(conf).constData()) != 0 && errno != ENOENT)
            return Status::failure(ioerror::fromErrno(ioerror::Operation::Delete, conf, errno));
    }
    return Status();
}
