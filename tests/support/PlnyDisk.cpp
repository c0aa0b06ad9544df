// The 64-bit names are defined below in their own right.
#undef _FILE_OFFSET_BITS

#include "PlnyDisk.h"

#include <QDir>
#include <QFile>

#include <array>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

namespace {

// Normalni lets every call through; Plny lets writes through only up to s_volno bytes; JenProCteni
// fails every change in the watched folder with EROFS.
enum class Rezim { Normalni, Plny, JenProCteni };

// The mutex guards only the two path strings; the mode, the byte budget, the counter and the
// per-descriptor flags are atomics and are read without it.
std::mutex s_zamek;
// The folder as named and as resolved, each with a trailing slash; empty: nothing is watched.
std::string s_adresar, s_kanonicky;
// s_volno is the byte budget left in Plny mode, s_selhanych counts the injected failures, and
// s_sledovane records for each descriptor number below 4096 whether it was opened inside the
// folder. Higher descriptors are never tracked, so their writes always pass.
std::atomic<Rezim> s_rezim{Rezim::Normalni};
std::atomic<long long> s_volno{0};
std::atomic<int> s_selhanych{0};
std::array<std::atomic<bool>, 4096> s_sledovane{};

// RTLD_NEXT finds the next definition of the symbol after this object, normally the C library's,
// so each wrapper forwards to the real call.
#define NEXT(typ, jmeno) (reinterpret_cast<typ>(dlsym(RTLD_NEXT, jmeno)))

// Makes the path absolute without normalising it. A relative path is joined either to the working
// directory or to the folder that dirfd refers to, read from its /proc/self/fd link. The result is
// then compared by prefix with both forms of the watched folder. Because of the trailing slash,
// "/tmp/velo-test-Ab12/" matches "/tmp/velo-test-Ab12/HLASO.RCD" but not "/tmp/velo-test-Ab123/x".
bool vAdresari(int dirfd, const char *cesta)
{
    if (!cesta)
        return false;
    std::string plna;
    if (cesta[0] == '/') {
        plna = cesta;
    } else {
        char buf[PATH_MAX];
        if (dirfd == AT_FDCWD) {
            if (!getcwd(buf, sizeof buf))
                return false;
            plna = buf;
        } else {
            const std::string fd = "/proc/self/fd/" + std::to_string(dirfd);
            // readlink does not add a terminating NUL, so only the n bytes it returned are used; a
            // failed readlink counts as outside the folder.
            const ssize_t n = readlink(fd.c_str(), buf, sizeof buf - 1);
            if (n <= 0)
                return false;
            plna.assign(buf, size_t(n));
        }
        plna += '/';
        plna += cesta;
    }
    std::lock_guard<std::mutex> z(s_zamek);
    return (!s_adresar.empty() && plna.compare(0, s_adresar.size(), s_adresar) == 0) ||
           (!s_kanonicky.empty() && plna.compare(0, s_kanonicky.size(), s_kanonicky) == 0);
}

bool sledovany(int fd)
{
    return fd >= 0 && size_t(fd) < s_sledovane.size() && s_sledovane[size_t(fd)].load();
}

int selhani(int chyba)
{
    ++s_selhanych;
    errno = chyba;
    return -1;
}

// O_RDONLY is 0, so an open for reading only never matches and is never blocked.
bool zapisuje(int flags)
{
    return (flags & (O_WRONLY | O_RDWR | O_CREAT | O_TRUNC | O_APPEND)) != 0;
}

// Overwrites the flag even for a descriptor number reused from a watched file, so the new file is
// tracked by its own path. A failed open (-1) records nothing.
int poOtevreni(int fd, int dirfd, const char *cesta)
{
    if (fd >= 0 && size_t(fd) < s_sledovane.size())
        s_sledovane[size_t(fd)] = vAdresari(dirfd, cesta);
    return fd;
}

// Only read-only mode refuses to open; in Plny mode, files can still be opened and created, and
// only their writes are limited.
template <typename F> int otevri(F skutecna, int dirfd, const char *cesta, int flags, mode_t mode)
{
    if (s_rezim == Rezim::JenProCteni && zapisuje(flags) && vAdresari(dirfd, cesta))
        return selhani(EROFS);
    return poOtevreni(skutecna(dirfd, cesta, flags, mode), dirfd, cesta);
}

// How much of a write of `n` bytes goes through; -1 with errno set when nothing does.
ssize_t kolik(int fd, size_t n)
{
    // Untracked descriptors and zero-length writes always pass, even on a full disk.
    if (!sledovany(fd) || n == 0)
        return ssize_t(n);
    switch (s_rezim.load()) {
    case Rezim::Normalni:
        return ssize_t(n);
    case Rezim::JenProCteni:
        return selhani(EROFS);
    case Rezim::Plny:
        break;
    }
    long long volno = s_volno.load();
    while (true) {
        if (volno <= 0)
            return selhani(ENOSPC);
        const long long vezme = std::min<long long>(volno, (long long)n);
        // The compare-and-swap loop stops two concurrent writers from taking the same bytes; on
        // failure, volno is reloaded and the share is worked out again. Example: with a budget of
        // 10, a write of 25 gets 10 and leaves 0, and the next write fails with ENOSPC.
        if (s_volno.compare_exchange_weak(volno, volno - vezme))
            return ssize_t(vezme);
    }
}

bool zmenaZakazana(int dirfd, const char *cesta)
{
    return s_rezim == Rezim::JenProCteni && vAdresari(dirfd, cesta);
}

// The mode argument is read only when O_CREAT or O_TMPFILE is set, because open passes it only
// then; it travels through the varargs promoted to int.
mode_t modeZ(int flags, va_list ap)
{
    return (flags & (O_CREAT | O_TMPFILE)) ? mode_t(va_arg(ap, int)) : 0;
}

} // namespace

namespace plnydisk {

void sleduj(const QString &adresar)
{
    std::lock_guard<std::mutex> z(s_zamek);
    // Keeps both the cleaned absolute path and the canonical one with links resolved, so paths
    // reached through either form match. Also resets the failure counter, but not the mode or the
    // descriptor flags.
    s_adresar = QFile::encodeName(QDir::cleanPath(QDir(adresar).absolutePath())).toStdString() + '/';
    s_kanonicky = QFile::encodeName(QDir(adresar).canonicalPath()).toStdString() + '/';
    s_selhanych = 0;
}

void zaplnPo(long long bajtu)
{
    // The budget is stored before the mode, so a write that already sees Plny also sees the new
    // budget.
    s_volno = bajtu;
    s_rezim = Rezim::Plny;
}

void jenProCteni()
{
    s_rezim = Rezim::JenProCteni;
}

void uvolni()
{
    s_rezim = Rezim::Normalni;
}

int selhanych()
{
    return s_selhanych;
}

} // namespace plnydisk

extern "C" {

int open(const char *cesta, int flags, ...)
{
    va_list ap;
    va_start(ap, flags);
    const mode_t mode = modeZ(flags, ap);
    va_end(ap);
    // The lambda ignores dirfd; AT_FDCWD tells vAdresari to resolve a relative path against the
    // working directory.
    return otevri(
        [](int, const char *c, int f, mode_t m) { return NEXT(int (*)(const char *, int, ...), "open")(c, f, m); },
        AT_FDCWD, cesta, flags, mode);
}

int open64(const char *cesta, int flags, ...)
{
    va_list ap;
    va_start(ap, flags);
    const mode_t mode = modeZ(flags, ap);
    va_end(ap);
    return otevri(
        [](int, const char *c, int f, mode_t m) { return NEXT(int (*)(const char *, int, ...), "open64")(c, f, m); },
        AT_FDCWD, cesta, flags, mode);
}

int openat(int dirfd, const char *cesta, int flags, ...)
{
    va_list ap;
    va_start(ap, flags);
    const mode_t mode = modeZ(flags, ap);
    va_end(ap);
    return otevri([](int d, const char *c, int f,
                     mode_t m) { return NEXT(int (*)(int, const char *, int, ...), "openat")(d, c, f, m); },
                  dirfd, cesta, flags, mode);
}

int openat64(int dirfd, const char *cesta, int flags, ...)
{
    va_list ap;
    va_start(ap, flags);
    const mode_t mode = modeZ(flags, ap);
    va_end(ap);
    return otevri([](int d, const char *c, int f,
                     mode_t m) { return NEXT(int (*)(int, const char *, int, ...), "openat64")(d, c, f, m); },
                  dirfd, cesta, flags, mode);
}

int close(int fd)
{
    // Clears the flag before the real close, so a descriptor number handed out again starts out
    // untracked.
    if (fd >= 0 && size_t(fd) < s_sledovane.size())
        s_sledovane[size_t(fd)] = false;
    return NEXT(int (*)(int), "close")(fd);
}

ssize_t write(int fd, const void *buf, size_t n)
{
    const ssize_t k = kolik(fd, n);
    if (k < 0)
        return -1;
    // Passing the shortened count makes the real write store only the first k bytes, so the caller
    // sees a partial write as on a full disk.
    return NEXT(ssize_t(*)(int, const void *, size_t), "write")(fd, buf, size_t(k));
}

ssize_t pwrite(int fd, const void *buf, size_t n, off_t o)
{
    const ssize_t k = kolik(fd, n);
    if (k < 0)
        return -1;
    return NEXT(ssize_t(*)(int, const void *, size_t, off_t), "pwrite")(fd, buf, size_t(k), o);
}

ssize_t pwrite64(int fd, const void *buf, size_t n, off_t o)
{
    const ssize_t k = kolik(fd, n);
    if (k < 0)
        return -1;
    return NEXT(ssize_t(*)(int, const void *, size_t, off_t), "pwrite64")(fd, buf, size_t(k), o);
}

ssize_t writev(int fd, const struct iovec *iov, int pocet)
{
    // In Normalni mode, the call goes straight to the real writev. Otherwise each buffer goes
    // through this file's write, so it uses the same budget, and the loop stops at the first short
    // write. An error after some bytes were written reports those bytes instead of -1.
    if (sledovany(fd) && s_rezim != Rezim::Normalni) {
        // Rare here: one buffer at a time, as far as there is room.
        ssize_t celkem = 0;
        for (int i = 0; i < pocet; ++i) {
            const ssize_t n = write(fd, iov[i].iov_base, iov[i].iov_len);
            if (n < 0)
                return celkem > 0 ? celkem : -1;
            celkem += n;
            if (size_t(n) < iov[i].iov_len)
                break;
        }
        return celkem;
    }
    return NEXT(ssize_t(*)(int, const struct iovec *, int), "writev")(fd, iov, pocet);
}

int ftruncate(int fd, off_t delka) noexcept
{
    // Only read-only mode blocks truncation; in Plny mode, files can still be truncated or
    // extended.
    if (sledovany(fd) && s_rezim == Rezim::JenProCteni)
        return selhani(EROFS);
    return NEXT(int (*)(int, off_t), "ftruncate")(fd, delka);
}

int ftruncate64(int fd, off_t delka) noexcept
{
    if (sledovany(fd) && s_rezim == Rezim::JenProCteni)
        return selhani(EROFS);
    return NEXT(int (*)(int, off_t), "ftruncate64")(fd, delka);
}

int rename(const char *a, const char *b) noexcept
{
    // The rename is refused when either the source or the target lies in the folder, so files can
    // be neither moved in nor moved out.
    if (zmenaZakazana(AT_FDCWD, a) || zmenaZakazana(AT_FDCWD, b))
        return selhani(EROFS);
    return NEXT(int (*)(const char *, const char *), "rename")(a, b);
}

int renameat(int fa, const char *a, int fb, const char *b) noexcept
{
    if (zmenaZakazana(fa, a) || zmenaZakazana(fb, b))
        return selhani(EROFS);
    return NEXT(int (*)(int, const char *, int, const char *), "renameat")(fa, a, fb, b);
}

int renameat2(int fa, const char *a, int fb, const char *b, unsigned int f) noexcept
{
    if (zmenaZakazana(fa, a) || zmenaZakazana(fb, b))
        return selhani(EROFS);
    return NEXT(int (*)(int, const char *, int, const char *, unsigned int), "renameat2")(fa, a, fb, b, f);
}

int unlink(const char *a) noexcept
{
    if (zmenaZakazana(AT_FDCWD, a))
        return selhani(EROFS);
    return NEXT(int (*)(const char *), "unlink")(a);
}

int unlinkat(int fd, const char *a, int f) noexcept
{
    if (zmenaZakazana(fd, a))
        return selhani(EROFS);
    return NEXT(int (*)(int, const char *, int), "unlinkat")(fd, a, f);
}

int mkdir(const char *a, mode_t m) noexcept
{
    if (zmenaZakazana(AT_FDCWD, a))
        return selhani(EROFS);
    return NEXT(int (*)(const char *, mode_t), "mkdir")(a, m);
}

} // extern "C"
