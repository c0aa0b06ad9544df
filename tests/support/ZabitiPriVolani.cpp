/* Loaded with LD_PRELOAD into a program under test: counts the calls that change the
 * file system's names (rename, unlink, mkdir, rmdir and their *at forms) and kills the
 * process with SIGKILL right before the N-th of them, as a power cut or `kill -9` would.
 *
 *   VELO_ZABIT_PRED=N      kill before the N-th call (1-based); unset: never
 *   VELO_ZAPIS_VOLANI=F    append one line per call ("rename path") to the file F,
 *                          so that a first run tells how many kill points there are
 */
#include <cstdio>
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

long pocet;

void volani(const char *co, const char *cesta)
{
    const long n = __atomic_add_fetch(&pocet, 1, __ATOMIC_SEQ_CST);
    const char *zapis = getenv("VELO_ZAPIS_VOLANI");
    if (zapis && *zapis) {
        const int fd = int(syscall(SYS_openat, AT_FDCWD, zapis, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644));
        if (fd >= 0) {
            char radek[4200];
            const int d = snprintf(radek, sizeof radek, "%s %s\n", co, cesta ? cesta : "");
            if (d > 0)
                (void)!write(fd, radek, size_t(d < int(sizeof radek) ? d : int(sizeof radek) - 1));
            close(fd);
        }
    }
    const char *pred = getenv("VELO_ZABIT_PRED");
    if (pred && *pred && atol(pred) == n)
        kill(getpid(), SIGKILL);
}

} // namespace

#define NEXT(typ, jmeno) (reinterpret_cast<typ>(dlsym(RTLD_NEXT, jmeno)))

extern "C" {

int rename(const char *a, const char *b) noexcept
{
    volani("rename", b);
    return NEXT(int (*)(const char *, const char *), "rename")(a, b);
}

int renameat(int fa, const char *a, int fb, const char *b) noexcept
{
    volani("renameat", b);
    return NEXT(int (*)(int, const char *, int, const char *), "renameat")(fa, a, fb, b);
}

int renameat2(int fa, const char *a, int fb, const char *b, unsigned int f) noexcept
{
    volani("renameat2", b);
    return NEXT(int (*)(int, const char *, int, const char *, unsigned int), "renameat2")(fa, a, fb, b, f);
}

int unlink(const char *a) noexcept
{
    volani("unlink", a);
    return NEXT(int (*)(const char *), "unlink")(a);
}

int unlinkat(int fd, const char *a, int f) noexcept
{
    volani("unlinkat", a);
    return NEXT(int (*)(int, const char *, int), "unlinkat")(fd, a, f);
}

int mkdir(const char *a, mode_t m) noexcept
{
    volani("mkdir", a);
    return NEXT(int (*)(const char *, mode_t), "mkdir")(a, m);
}

int mkdirat(int fd, const char *a, mode_t m) noexcept
{
    volani("mkdirat", a);
    return NEXT(int (*)(int, const char *, mode_t), "mkdirat")(fd, a, m);
}

int rmdir(const char *a) noexcept
{
    volani("rmdir", a);
    return NEXT(int (*)(const char *), "rmdir")(a);
}

} // extern "C"
