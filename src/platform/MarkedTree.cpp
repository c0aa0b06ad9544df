/*
 * Creates, renames, swaps and deletes folders that carry the installation marker file, using POSIX
 * calls where a race between check and action matters. A new folder is built under a hidden random
 * name beside its place. It gets the marker and is synced, then renamed into place without
 * replacing anything. Temporary folders and folder swaps reuse the same no-replace rename.
 * Deletion first passes the path guard in whyTreeIsProtected, then reopens the target through
 * directory descriptors without following links, checks the marker in the open folder and deletes
 * everything relative to those descriptors. The only shared state is the process-wide hook that
 * runs just before a deletion.
 */
#include "platform/MarkedTree.h"

#include "platform/AtomicWrite.h"
#include "platform/IoError.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStandardPaths>

#include "platform/PathResolver.h"

#include <QList>

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace platform {

namespace {

// Removes redundant separators and resolves "." and ".." components, so later prefix comparisons
// see one spelling of each path.
QString cista(const QString &p)
{
    return QDir::cleanPath(p);
}

// True when `cesta` is `rodic` itself or lies below it. The separator is appended before the
// prefix test, so "/home/a" is not taken as a parent of "/home/ab". For "/" the root already ends
// in a separator. An empty path never matches.
bool jeRodicNeboStejny(const QString &rodic, const QString &cesta)
{
    if (rodic.isEmpty() || cesta.isEmpty())
        return false;
    return cesta == rodic || cesta.startsWith(rodic == QLatin1String("/") ? rodic : rodic + QLatin1Char('/'));
}

// Writable standard locations of the user plus the home directory, all cleaned. Locations Qt
// reports as empty are skipped, so the list may hold duplicates but never an empty entry.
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

// Text of every marker written here; elsewhere only the marker's existence and file type are
// checked, never this text.
const QByteArray kTextZnacky = QByteArrayLiteral("Adresář vytvořila instalace volebních programů.\n");
// A folder being made and marked before it gets its name.
const QString kPredponaPripravy = QStringLiteral(".velo-novy-");
// Leftovers of a creation killed half-way are removed once older than this: a younger
// one may belong to an installation that is making it right now.
constexpr qint64 kStariZbytku = 60;

// Syncs the entries of `adresar` so that a creation or rename in it reaches the disk; failure to
// open or sync is ignored.
void synchronizujAdresar(const QString &adresar)
{
    const int dfd = ::open(QFile::encodeName(adresar).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        (void)::fsync(dfd);
        ::close(dfd);
    }
}

// Six characters from 62 letters and digits. sizeof counts the terminating zero, hence the minus
// one: bounded(62) returns 0..61 and never picks the terminator.
QString nahodneJmeno()
{
    static const char znaky[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString out;
    for (int i = 0; i < 6; ++i)
        out += QLatin1Char(znaky[QRandomGenerator::global()->bounded(int(sizeof znaky) - 1)]);
    return out;
}

// Renames without ever replacing what has the new name (a folder renamed over an empty
// folder would otherwise replace it). EEXIST when the name is taken.
int prejmenujBezNahrady(const QByteArray &z, const QByteArray &na)
{
    if (::renameat2(AT_FDCWD, z.constData(), AT_FDCWD, na.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    // EINVAL or ENOSYS mean the flag or the call is unsupported; any other errno is the real
    // outcome and is returned as it is.
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    // A file system without the flag: the name is checked first.
    struct stat st;
    // lstat, so a dangling link at `na` also counts as a taken name.
    if (::lstat(na.constData(), &st) == 0)
        return EEXIST;
    return ::rename(z.constData(), na.constData()) == 0 ? 0 : errno;
}

// Removes the hidden folders of creations killed half-way in `rodic`: only folders of
// that name that hold nothing but the marker, and only old ones.
void odstranZbytkyPriprav(const QString &rodic)
{
    const QDir d(rodic);
    const qint64 ted = QDateTime::currentSecsSinceEpoch();
    // The pattern is the prefix plus exactly six characters, as nahodneJmeno produces; links are
    // excluded by the filter and again by lstat below.
    for (const QString &n : d.entryList({kPredponaPripravy + QStringLiteral("??????")},
                                        QDir::Dirs | QDir::Hidden | QDir::NoSymLinks | QDir::NoDotAndDotDot)) {
        const QByteArray cesta = QFile::encodeName(d.filePath(n));
        struct stat st;
        // Skips non-directories and anything modified less than kStariZbytku seconds ago. With ted
        // 1000 and mtime 950, the age is 50, which is below 60, so the folder stays.
        if (::lstat(cesta.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || ted - qint64(st.st_mtime) < kStariZbytku)
            continue;
        const QStringList obsah =
            QDir(d.filePath(n)).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        // Only an empty folder, or one whose sole entry is the marker, is touched; any other entry
        // leaves it alone. rmdir removes only an empty directory, so a folder that gained entries
        // meanwhile stays.
        if (!obsah.isEmpty() && obsah != QStringList{QString::fromLatin1(InstallationMarker)})
            continue;
        if (!obsah.isEmpty())
            ::unlink((cesta + '/' + InstallationMarker).constData());
        ::rmdir(cesta.constData());
    }
}

} // namespace

// Any existing entry of the marker's name counts as already marked. Otherwise the text goes
// through writeFileAtomically, whose Status is passed on.
Status markTree(const QString &adresar)
{
    const QString znacka = QDir(adresar).filePath(QString::fromLatin1(InstallationMarker));
    if (QFileInfo::exists(znacka))
        return Status();
    return writeFileAtomically(znacka, kTextZnacky);
}

namespace {

// True when the folder was made here, false when it stood already.
Result<bool> vytvorOznaceny(const QString &adresar, bool soukromy)
{
    const QString c = cista(adresar);
    const QByteArray cil = QFile::encodeName(c);
    struct stat st;
    // lstat, not stat. An existing directory is accepted unchanged (false), a symbolic link is
    // reported as ELOOP and any other file as EEXIST, so nothing is created through or over a
    // link.
    if (::lstat(cil.constData(), &st) == 0) {
        if (S_ISDIR(st.st_mode))
            return false;
        return Status::failure(
            ioerror::fromErrno(ioerror::Operation::MakeDir, c, S_ISLNK(st.st_mode) ? ELOOP : EEXIST));
    }
    const QString rodic = QFileInfo(c).absolutePath();
    // errno is cleared first so that, if mkpath fails without setting it, EACCES is reported
    // instead of a stale value.
    errno = 0;
    if (!QDir().mkpath(rodic))
        return Status::failure(ioerror::fromErrno(ioerror::Operation::MakeDir, rodic, errno ? errno : EACCES));
    // Leftovers are cleaned in the parent before another hidden folder is added there.
    odstranZbytkyPriprav(rodic);

    // mkdir under a new name: the permissions a folder of the user gets (a private one
    // for the owner only), never an existing folder, never through a link.
    QByteArray priprava;
    // Starting at EEXIST makes the loop run at least once. It draws a fresh name only while mkdir
    // says the name is taken, at most 100 times, and stops on success or on any other error.
    int chybaVytvoreni = EEXIST;
    for (int pokus = 0; pokus < 100 && chybaVytvoreni == EEXIST; ++pokus) {
        priprava = QFile::encodeName(rodic + QLatin1Char('/') + kPredponaPripravy + nahodneJmeno());
        // The process umask further reduces both modes.
        chybaVytvoreni = ::mkdir(priprava.constData(), soukromy ? 0700 : 0777) == 0 ? 0 : errno;
    }
    if (chybaVytvoreni != 0)
        return Status::failure(ioerror::fromErrno(ioerror::Operation::MakeDir, c, chybaVytvoreni));
    const QByteArray znacka = priprava + '/' + InstallationMarker;
    // Undoes the hidden folder on each failure path below; unlinking a marker not yet made just
    // fails.
    auto zahod = [&] {
        ::unlink(znacka.constData());
        ::rmdir(priprava.constData());
    };
    // The marker is written straight into the folder nobody else knows yet: it is whole
    // before the folder gets its name.
    const int fd = ::open(znacka.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        const int chyba = errno;
        zahod();
        return Status::failure(ioerror::fromErrno(ioerror::Operation::Create, c, chyba));
    }
    // A short write counts as a failure just like an error.
    const bool zapsano =
        ::write(fd, kTextZnacky.constData(), size_t(kTextZnacky.size())) == kTextZnacky.size() && ::fsync(fd) == 0;
    // errno is saved before close can overwrite it.
    const int chybaZapisu = errno;
    // If only close failed, no write errno applies and EIO is reported; if the write failed, its
    // saved errno is used.
    if (::close(fd) != 0 || !zapsano) {
        zahod();
        return Status::failure(ioerror::fromErrno(ioerror::Operation::Write, c, zapsano ? EIO : chybaZapisu));
    }
    // The marker entry is synced inside the hidden folder before the rename, so it is on disk
    // before the folder can appear under its real name.
    synchronizujAdresar(QFile::decodeName(priprava));
    // If the real name was taken meanwhile, the hidden folder is discarded. A directory there is
    // accepted as already existing (false); anything else is an error.
    if (const int chyba = prejmenujBezNahrady(priprava, cil); chyba != 0) {
        zahod();
        // Made by someone else meanwhile: it stands as it is.
        if (chyba == EEXIST && ::lstat(cil.constData(), &st) == 0 && S_ISDIR(st.st_mode))
            return false;
        return Status::failure(ioerror::fromErrno(ioerror::Operation::MakeDir, c, chyba));
    }
    // Syncs the parent so that the new name itself reaches the disk.
    synchronizujAdresar(rodic);
    return true;
}

} // namespace

Status makeMarkedFolder(const QString &adresar)
{
    // Whether the folder was made here or stood already, both count as success.
    return vytvorOznaceny(adresar, false).status();
}

// Each attempt takes a random name in `rodic`, and a name that lstat finds taken is skipped.
// vytvorOznaceny returns false when a directory of that name appeared in between, and the loop
// then tries again. Only a folder made here is returned. After 100 attempts, EEXIST is reported
// for the prefix.
Result<QString> makeMarkedTemporaryFolder(const QString &rodic, const QString &predpona)
{
    for (int pokus = 0; pokus < 100; ++pokus) {
        const QString cesta = withSlash(rodic) + predpona + nahodneJmeno();
        struct stat st;
        if (::lstat(QFile::encodeName(cesta).constData(), &st) == 0)
            continue;
        Result<bool> vytvoren = vytvorOznaceny(cesta, true);
        if (!vytvoren.ok())
            return vytvoren.status();
        if (vytvoren.value())
            return withSlash(cesta);
    }
    return Result<QString>::failure(
        ioerror::fromErrno(ioerror::Operation::MakeDir, withSlash(rodic) + predpona, EEXIST));
}

// Moves the source without replacing to a random name in `rodic`. EEXIST and ENOTEMPTY both mean
// the name is taken (rename reports either for a non-empty directory target), so another name is
// tried, up to 100 times. Any other error ends the loop at once. Only `rodic` is synced
// afterwards.
Result<QString> renameToTemporary(const QString &z, const QString &rodic, const QString &predpona)
{
    const QByteArray zdroj = QFile::encodeName(cista(z));
    for (int pokus = 0; pokus < 100; ++pokus) {
        const QString cesta = withSlash(rodic) + predpona + nahodneJmeno();
        const int chyba = prejmenujBezNahrady(zdroj, QFile::encodeName(cesta));
        if (chyba == 0) {
            synchronizujAdresar(rodic);
            return cesta;
        }
        if (chyba != EEXIST && chyba != ENOTEMPTY)
            return Result<QString>::failure(ioerror::fromErrno(ioerror::Operation::Rename, cista(z), chyba));
    }
    return Result<QString>::failure(ioerror::fromErrno(ioerror::Operation::Rename, cista(z), EEXIST));
}

Result<QString> swapFolder(const QString &novy, const QString &cil, const QString &predponaStareho)
{
    const QString c = cista(cil);
    const QString rodic = QFileInfo(c).absolutePath();
    const QByteArray zdroj = QFile::encodeName(cista(novy));
    const QByteArray misto = QFile::encodeName(c);
    struct stat st;
    // Only a missing target (ENOENT) takes this path: `novy` is moved in without replacing, and an
    // empty string says there is no old folder. Other lstat errors go on to the exchange.
    if (::lstat(misto.constData(), &st) != 0 && errno == ENOENT) {
        if (const int chyba = prejmenujBezNahrady(zdroj, misto); chyba != 0)
            return Result<QString>::failure(ioerror::fromErrno(ioerror::Operation::Rename, c, chyba));
        synchronizujAdresar(rodic);
        return QString();
    }
    // RENAME_EXCHANGE swaps both names in one step, so the old folder now lies at the path of
    // `novy`, which is returned for deletion.
    if (::renameat2(AT_FDCWD, zdroj.constData(), AT_FDCWD, misto.constData(), RENAME_EXCHANGE) == 0) {
        synchronizujAdresar(rodic);
        return cista(novy);
    }
    if (errno != EINVAL && errno != ENOSYS)
        return Result<QString>::failure(ioerror::fromErrno(ioerror::Operation::Rename, c, errno));
    // No exchange here: for a moment the place is empty, never half-filled.
    Result<QString> bokem = renameToTemporary(c, rodic, predponaStareho);
    if (!bokem.ok())
        return bokem;
    // If the new folder cannot take the place, the old one is moved back from its aside name
    // before the failure is reported.
    if (const int chyba = prejmenujBezNahrady(zdroj, misto); chyba != 0) {
        (void)prejmenujBezNahrady(QFile::encodeName(bokem.value()), misto);
        return Result<QString>::failure(ioerror::fromErrno(ioerror::Operation::Rename, c, chyba));
    }
    synchronizujAdresar(rodic);
    // The aside path of the old folder, for the caller to delete.
    return bokem;
}

bool isMarkedTree(const QString &adresar)
{
    const QFileInfo fi(QDir(adresar).filePath(QString::fromLatin1(InstallationMarker)));
    // QFileInfo::isFile follows links, so the isSymLink test is what rejects a marker that is a
    // link to a file.
    return fi.isFile() && !fi.isSymLink();
}

QString whyTreeIsProtected(const QString &adresar)
{
    // Tested before cleaning, so an empty or relative input is reported exactly as given.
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
        // Blocks the target when it equals or contains a protected folder. /home/u/Documents fails
        // when it is the documents location, and /home fails because the home folder lies below
        // it. /tmp/x under the temp location passes this test.
        if (jeRodicNeboStejny(c, chranena) || jeRodicNeboStejny(skutecna, chranenaSkutecna))
            return QStringLiteral("„%1“ je standardní složka uživatele nebo ji obsahuje").arg(c);
    }
    // A path that does not exist passes the type and marker tests, so only the name tests above
    // apply to it.
    if (fi.exists() && !fi.isDir())
        return QStringLiteral("„%1“ není adresář").arg(c);
    if (fi.exists() && !isMarkedTree(c))
        return QStringLiteral("adresář „%1“ nevytvořila instalace").arg(c);
    return QString();
}

namespace {

// A function-local static, shared by every deletion in the process; it stays empty until
// setBeforeRemovalHook sets it.
std::function<void()> &hakPredSmazanim()
{
    static std::function<void()> hak;
    return hak;
}

// An open directory that closes itself.
class Fd
{
public:
    Fd() = default;
    explicit Fd(int fd) : m_fd(fd) {}
    // Moving leaves the source at -1, so only one object ever closes the descriptor.
    Fd(Fd &&o) noexcept : m_fd(std::exchange(o.m_fd, -1)) {}
    Fd &operator=(Fd &&o) noexcept
    {
        if (this != &o) {
            // The descriptor held so far is closed before taking over the other one.
            reset();
            m_fd = std::exchange(o.m_fd, -1);
        }
        return *this;
    }
    Fd(const Fd &) = delete;
    Fd &operator=(const Fd &) = delete;
    ~Fd() { reset(); }
    int get() const { return m_fd; }
    bool ok() const { return m_fd >= 0; }

private:
    void reset()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }
    // -1 means no descriptor; ok() accepts any non-negative value.
    int m_fd = -1;
};

// O_NOFOLLOW makes a final component that is a symbolic link fail with ELOOP, and O_DIRECTORY
// makes a non-directory fail with ENOTDIR. Callers use these errno values to tell links from
// files.
constexpr int kAdresar = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

Status selhaniOdkazu(const QString &cesta)
{
    return Status::failure(
        QStringLiteral("Adresář nebyl odstraněn: „%1“ je symbolický odkaz nebo vede přes symbolický odkaz.")
            .arg(cesta));
}

// Opens an absolute directory component by component, following no symbolic link.
Result<Fd> otevriBezOdkazu(const QString &adresar)
{
    const QString c = cista(adresar);
    if (c.isEmpty() || !c.startsWith(QLatin1Char('/')))
        return Result<Fd>::failure(QStringLiteral("Adresář nebyl odstraněn: cesta „%1“ není úplná.").arg(adresar));
    // Only the root is opened without O_NOFOLLOW. Each later component is opened relative to the
    // previous descriptor.
    Fd fd(::open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd.ok())
        return Result<Fd>::failure(ioerror::fromErrno(ioerror::Operation::Open, QStringLiteral("/"), errno));
    QString dosud;
    // The path is already cleaned, so each part is a plain name. `dosud` grows for messages, for
    // example /a, then /a/b.
    for (const QString &cast : c.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        dosud += QLatin1Char('/') + cast;
        Fd dalsi(::openat(fd.get(), QFile::encodeName(cast).constData(), kAdresar));
        if (!dalsi.ok()) {
            const int chyba = errno;
            struct stat st;
            // ELOOP, or a component that a no-follow stat shows to be a link, gives the link
            // message for the path up to that component. Other errors are reported with their
            // errno.
            if (chyba == ELOOP ||
                (::fstatat(fd.get(), QFile::encodeName(cast).constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
                 S_ISLNK(st.st_mode)))
                return Result<Fd>::failure(selhaniOdkazu(dosud).error());
            return Result<Fd>::failure(ioerror::fromErrno(ioerror::Operation::Open, dosud, chyba));
        }
        // The move assignment closes the parent's descriptor, so only the current one stays open.
        fd = std::move(dalsi);
    }
    return fd;
}

QList<QByteArray> jmenaVAdresari(int dfd)
{
    QList<QByteArray> out;
    // Reading goes through a copy, so closedir closes the copy and leaves `dfd` open. The copy
    // shares its file offset with `dfd`, which is why rewinddir is needed. Any error yields an
    // empty list.
    const int kopie = ::dup(dfd);
    if (kopie < 0)
        return out;
    DIR *d = ::fdopendir(kopie);
    if (!d) {
        ::close(kopie);
        return out;
    }
    ::rewinddir(d);
    while (const dirent *e = ::readdir(d)) {
        const QByteArray n(e->d_name);
        if (n != "." && n != "..")
            out << n;
    }
    ::closedir(d);
    return out;
}

// The entry of `dfd` named `nazev`: exactly, or else without regard to case. Empty when
// there is none.
QByteArray najdiJmeno(int dfd, const QString &nazev)
{
    // The exact name is tried first with a no-follow stat. Only if that is absent is the folder
    // scanned, and the first case-insensitive match in readdir order wins: "data" finds "Data".
    const QByteArray presne = QFile::encodeName(nazev);
    struct stat st;
    if (::fstatat(dfd, presne.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0)
        return presne;
    for (const QByteArray &n : jmenaVAdresari(dfd))
        if (QFile::decodeName(n).compare(nazev, Qt::CaseInsensitive) == 0)
            return n;
    return QByteArray();
}

bool maZnacku(int dfd)
{
    struct stat st;
    // The stat does not follow links, so a link named like the marker does not count; only a
    // regular file does.
    return ::fstatat(dfd, InstallationMarker, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode);
}

// Deletes everything inside the open directory `dfd`, never leaving it: every folder
// below is opened relative to its parent without following links, and nothing on
// another file system is entered.
Status smazObsah(int dfd, dev_t zarizeni, const QString &cesta)
{
    // Names are listed once up front. An entry gone before its stat or unlink (ENOENT) is skipped.
    for (const QByteArray &n : jmenaVAdresari(dfd)) {
        const QString popis = cesta + QLatin1Char('/') + QFile::decodeName(n);
        struct stat st;
        if (::fstatat(dfd, n.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno == ENOENT)
                continue;
            return Status::failure(ioerror::fromErrno(ioerror::Operation::Delete, popis, errno));
        }
        if (S_ISDIR(st.st_mode)) {
            // A subfolder on another device stops the whole deletion with an error rather than
            // being skipped.
            if (st.st_dev != zarizeni)
                return Status::failure(
                    QStringLiteral("Adresář „%1“ leží na jiném svazku; mazání jej nepřekročí.").arg(popis));
            // Recursion goes as deep as the tree, holding one open descriptor per level.
            Fd pod(::openat(dfd, n.constData(), kAdresar));
            if (pod.ok()) {
                if (Status s = smazObsah(pod.get(), zarizeni, popis); !s.ok())
                    return s;
                if (::unlinkat(dfd, n.constData(), AT_REMOVEDIR) != 0 && errno != ENOENT)
                    return Status::failure(ioerror::fromErrno(ioerror::Operation::Delete, popis, errno));
                continue;
            }
            // ELOOP or ENOTDIR means the entry was a directory at the stat but is now a link or a
            // file; control falls through to the plain unlink.
            if (errno != ELOOP && errno != ENOTDIR)
                return Status::failure(ioerror::fromErrno(ioerror::Operation::Delete, popis, errno));
            // Swapped for something else meanwhile: that is removed as a file, never followed.
        }
        if (::unlinkat(dfd, n.constData(), 0) != 0 && errno != ENOENT)
            return Status::failure(ioerror::fromErrno(ioerror::Operation::Delete, popis, errno));
    }
    return Status();
}

// The open, checked directory `fd` (entry `nazev` of `rodic`) with everything in it.
Status smazOtevreny(int rodic, const QByteArray &nazev, int fd, const QString &cesta)
{
    struct stat st;
    // The device and inode of the open folder are its identity, compared later with what its name
    // then points to.
    if (::fstat(fd, &st) != 0)
        return Status::failure(ioerror::fromErrno(ioerror::Operation::Open, cesta, errno));
    // The test hook runs after every check and before anything is removed.
    if (hakPredSmazanim())
        hakPredSmazanim()();
    if (Status s = smazObsah(fd, st.st_dev, cesta); !s.ok())
        return s;
    // The folder itself only when its name still means the folder that was emptied.
    struct stat nyni;
    // A name already gone counts as done.
    if (::fstatat(rodic, nazev.constData(), &nyni, AT_SYMLINK_NOFOLLOW) != 0)
        return Status();
    if (nyni.st_dev != st.st_dev || nyni.st_ino != st.st_ino)
        return Status::failure(
            QStringLiteral("Adresář „%1“ byl během mazání nahrazen jiným; nahrazený adresář nebyl odstraněn.")
                .arg(cesta));
    if (::unlinkat(rodic, nazev.constData(), AT_REMOVEDIR) != 0 && errno != ENOENT)
        return Status::failure(ioerror::fromErrno(ioerror::Operation::Delete, cesta, errno));
    return Status();
}

bool jeJmeno(const QString &n)
{
    // Accepts a single component only. Empty, ".", "..", a slash or a NUL character could step
    // outside the installation path or cut it short.
    return !n.isEmpty() && n != QLatin1String(".") && n != QLatin1String("..") && !n.contains(QLatin1Char('/')) &&
           !n.contains(QChar(0));
}

// The folders from the installation down to `soucasti`: the open parent of the last
// one and the last one. `chybi` is set when some folder on the way does not exist.
struct OtevrenaCesta
{
    // Stays without a descriptor when the walk ends at the first part because the name is missing.
    Fd rodic;
    Fd cil;
    // Name of `cil` inside `rodic` as found on disk; it may differ in case from the requested
    // part.
    QByteArray nazev;
    // Installation path plus the parts walked so far, for messages. A missing part is appended as
    // requested.
    QString cesta;
    bool chybi = false;
};

Result<OtevrenaCesta> otevriVInstalaci(const QString &instalace, const QStringList &soucasti, bool znackaPrvni)
{
    // An empty list would mean the installation folder itself, which is refused.
    if (soucasti.isEmpty())
        return Result<OtevrenaCesta>::failure(
            QStringLiteral("Adresář nebyl odstraněn: instalace „%1“ se nemaže jako celek.").arg(instalace));
    for (const QString &n : soucasti)
        if (!jeJmeno(n))
            return Result<OtevrenaCesta>::failure(
                QStringLiteral("Adresář nebyl odstraněn: „%1“ není jméno adresáře.").arg(n));
    Result<Fd> koren = otevriBezOdkazu(instalace);
    if (!koren.ok())
        return koren.status();
    OtevrenaCesta o;
    o.cil = std::move(koren.value());
    o.cesta = cista(instalace);
    for (int i = 0; i < soucasti.size(); ++i) {
        const QByteArray jmeno = najdiJmeno(o.cil.get(), soucasti.at(i));
        // With no match, the walk stops with `chybi` set; `rodic` and `cil` are then the last
        // folders reached.
        o.cesta += QLatin1Char('/') + (jmeno.isEmpty() ? soucasti.at(i) : QFile::decodeName(jmeno));
        if (jmeno.isEmpty()) {
            o.chybi = true;
            return o;
        }
        Fd dalsi(::openat(o.cil.get(), jmeno.constData(), kAdresar));
        if (!dalsi.ok()) {
            // A no-follow stat splits ELOOP and ENOTDIR: an existing non-link is reported as not a
            // directory, and anything else as a link.
            if (errno == ELOOP || errno == ENOTDIR) {
                struct stat st;
                if (::fstatat(o.cil.get(), jmeno.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISLNK(st.st_mode))
                    return Result<OtevrenaCesta>::failure(
                        QStringLiteral("Adresář nebyl odstraněn: „%1“ není adresář.").arg(o.cesta));
                return Result<OtevrenaCesta>::failure(selhaniOdkazu(o.cesta).error());
            }
            return Result<OtevrenaCesta>::failure(ioerror::fromErrno(ioerror::Operation::Open, o.cesta, errno));
        }
        // With znackaPrvni, the first folder below the installation must carry the marker; deeper
        // folders are not checked here.
        if (i == 0 && znackaPrvni && !maZnacku(dalsi.get()))
            return Result<OtevrenaCesta>::failure(
                QStringLiteral("Adresář nebyl odstraněn: adresář „%1“ nevytvořila instalace.").arg(o.cesta));
        // Shifts down one level, so that after the loop `rodic` plus `nazev` name `cil`.
        o.rodic = std::move(o.cil);
        o.cil = std::move(dalsi);
        o.nazev = jmeno;
    }
    return o;
}

} // namespace

void setBeforeRemovalHook(std::function<void()> hak)
{
    // An empty function turns the hook off.
    hakPredSmazanim() = std::move(hak);
}

Status removeTree(const QString &adresar)
{
    const QString c = cista(adresar);
    struct stat st;
    // Only ENOENT from lstat counts as missing. A dangling link exists for lstat and goes on to
    // the guard.
    if (::lstat(QFile::encodeName(c).constData(), &st) != 0 && errno == ENOENT)
        return Status();
    const QString duvod = whyTreeIsProtected(adresar);
    if (!duvod.isEmpty())
        return Status::failure(QStringLiteral("Adresář nebyl odstraněn: %1.").arg(duvod));
    const QFileInfo fi(c);
    // The parent is opened without links. The folder is then opened relative to it with kAdresar,
    // so a link at its own name gives ELOOP.
    Result<Fd> rodic = otevriBezOdkazu(fi.absolutePath());
    if (!rodic.ok())
        return rodic.status();
    const QByteArray nazev = QFile::encodeName(fi.fileName());
    Fd fd(::openat(rodic->get(), nazev.constData(), kAdresar));
    if (!fd.ok()) {
        // The folder vanished after the guard; this is treated as missing.
        if (errno == ENOENT)
            return Status();
        if (errno == ELOOP)
            return selhaniOdkazu(c);
        return Status::failure(ioerror::fromErrno(ioerror::Operation::Open, c, errno));
    }
    // The marker once more, now in the folder that is really going to be emptied.
    if (!maZnacku(fd.get()))
        return Status::failure(QStringLiteral("Adresář nebyl odstraněn: adresář „%1“ nevytvořila instalace.").arg(c));
    return smazOtevreny(rodic->get(), nazev, fd.get(), c);
}

Status removeTreeInInstallation(const QString &instalace, const QStringList &soucasti)
{
    // The marker is required on the first folder during the walk and again on the target; with one
    // part these are the same folder.
    Result<OtevrenaCesta> o = otevriVInstalaci(instalace, soucasti, true);
    if (!o.ok())
        return o.status();
    if (o->chybi)
        return Status();
    if (!maZnacku(o->cil.get()))
        return Status::failure(
            QStringLiteral("Adresář nebyl odstraněn: adresář „%1“ nevytvořila instalace.").arg(o->cesta));
    return smazOtevreny(o->rodic.get(), o->nazev, o->cil.get(), o->cesta);
}

Result<bool> removeEmptyFolderInInstallation(const QString &instalace, const QStringList &soucasti)
{
    Result<OtevrenaCesta> o = otevriVInstalaci(instalace, soucasti, false);
    if (!o.ok())
        return o.status();
    // A missing folder gives false, not an error.
    if (o->chybi)
        return false;
    // Any entry other than the marker means the folder is not empty, and nothing is deleted.
    for (const QByteArray &n : jmenaVAdresari(o->cil.get()))
        if (n != InstallationMarker)
            return false;
    // The marker goes first because rmdir needs an empty folder. If an entry appears in between,
    // rmdir fails with ENOTEMPTY or EEXIST and false is returned, with the marker already gone.
    if (::unlinkat(o->cil.get(), InstallationMarker, 0) != 0 && errno != ENOENT)
        return Status::failure(ioerror::fromErrno(ioerror::Operation::Delete, o->cesta, errno));
    if (::unlinkat(o->rodic.get(), o->nazev.constData(), AT_REMOVEDIR) != 0) {
        if (errno == ENOTEMPTY || errno == EEXIST)
            return false;
        return Status::failure(ioerror::fromErrno(ioerror::Operation::Delete, o->cesta, errno));
    }
    return true;
}

} // namespace platform
