#include "platform/AtomicWrite.h"

#include "support/SouborovyLimit.h"
#include "support/TestSupport.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using platform::writeFileAtomically;
using testsupport::readFile;
using testsupport::TempDir;
using testsupport::writeFile;

namespace {

// Every file of the directory, hidden ones (the temporary files) included.
QStringList files(const TempDir &dir)
{
    return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

QByteArray pattern(int n)
{
    QByteArray b(n, '\0');
    for (int i = 0; i < n; ++i)
        b[i] = char(i * 31 + 7);
    return b;
}

} // namespace

TEST(AtomicWrite, ReplacesTheWholeFileAndLeavesNothingElse)
{
    TempDir dir;
    const QString target = dir.file("T.RCD");
    ASSERT_TRUE(writeFileAtomically(target, pattern(5000)).ok());
    EXPECT_EQ(readFile(target), pattern(5000));
    // A shorter content leaves no tail of the longer one.
    ASSERT_TRUE(writeFileAtomically(target, "abc").ok());
    EXPECT_EQ(readFile(target), QByteArray("abc"));
    ASSERT_TRUE(writeFileAtomically(target, QByteArray()).ok());
    EXPECT_EQ(QFileInfo(target).size(), 0);
    EXPECT_EQ(files(dir), QStringList{QStringLiteral("T.RCD")});
}

TEST(AtomicWrite, AFullDeviceLeavesThePreviousFileAndNoTemporaryFile)
{
    // The file system refuses to let the new file grow beyond the limit, at the first
    // byte, in the middle of a block and just short of the end.
    for (const rlim_t limit : {rlim_t(0), rlim_t(1), rlim_t(64), rlim_t(4095), rlim_t(4999)}) {
        SCOPED_TRACE(limit);
        TempDir dir;
        const QString target = dir.file("EO123456.00002");
        ASSERT_TRUE(writeFile(target, "previous"));
        Status s;
        {
            SouborovyLimit omezeni(limit);
            ASSERT_TRUE(omezeni.ok());
            s = writeFileAtomically(target, pattern(5000));
        }
        ASSERT_FALSE(s.ok());
        // The file and the reason are named.
        EXPECT_TRUE(s.error().contains(QStringLiteral("Chyba vstupu/výstupu"))) << s.error().toStdString();
        EXPECT_TRUE(s.error().contains(QDir::toNativeSeparators(target))) << s.error().toStdString();
        EXPECT_TRUE(s.error().contains(QStringLiteral("soubor je příliš velký"))) << s.error().toStdString();
        EXPECT_EQ(readFile(target), QByteArray("previous"));
        EXPECT_EQ(files(dir), QStringList{QStringLiteral("EO123456.00002")});
    }
}

TEST(AtomicWrite, AFailingWriterLeavesThePreviousFile)
{
    TempDir dir;
    const QString target = dir.file("PDF");
    ASSERT_TRUE(writeFile(target, "previous"));

    // The writer's own failure comes back unchanged, after it had written a part.
    Status s = writeFileAtomically(target, [](QIODevice &d) {
        d.write("half of it");
        return Status::failure(QStringLiteral("Tisk se nepodařilo dokončit."));
    });
    ASSERT_FALSE(s.ok());
    EXPECT_EQ(s.error(), QStringLiteral("Tisk se nepodařilo dokončit."));

    // A failed write on the device wins over a writer that did not notice it.
    {
        SouborovyLimit omezeni(10);
        ASSERT_TRUE(omezeni.ok());
        s = writeFileAtomically(target, [](QIODevice &d) {
            d.write(pattern(100));
            d.write("more");
            return Status();
        });
    }
    ASSERT_FALSE(s.ok());
    EXPECT_TRUE(s.error().contains(QStringLiteral("soubor je příliš velký"))) << s.error().toStdString();

    EXPECT_EQ(readFile(target), QByteArray("previous"));
    EXPECT_EQ(files(dir), QStringList{QStringLiteral("PDF")});
}

TEST(AtomicWrite, AMissingFolderOrAFolderInTheWayIsReported)
{
    TempDir dir;
    Status s = writeFileAtomically(dir.file("neni/T.RCD"), "x");
    ASSERT_FALSE(s.ok());
    EXPECT_TRUE(s.error().contains(QStringLiteral("neni/T.RCD"))) << s.error().toStdString();
    EXPECT_TRUE(s.error().contains(QStringLiteral("neexistuje"))) << s.error().toStdString();

    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("adresar")));
    s = writeFileAtomically(dir.file("adresar"), "x");
    ASSERT_FALSE(s.ok());
    EXPECT_TRUE(QFileInfo(dir.file("adresar")).isDir());
    EXPECT_EQ(files(dir), QStringList());
}

TEST(AtomicWrite, ASymbolicLinkIsReplacedNeverWrittenThrough)
{
    TempDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("jinde")));
    ASSERT_TRUE(writeFile(dir.file("jinde/obet"), "untouched"));
    ASSERT_TRUE(QFile::link(dir.file("jinde/obet"), dir.file("T")));

    ASSERT_TRUE(writeFileAtomically(dir.file("T"), "new").ok());
    EXPECT_FALSE(QFileInfo(dir.file("T")).isSymLink());
    EXPECT_EQ(readFile(dir.file("T")), QByteArray("new"));
    EXPECT_EQ(readFile(dir.file("jinde/obet")), QByteArray("untouched"));
}

TEST(AtomicWrite, PermissionsAreKeptOrSetAsAsked)
{
    TempDir dir;
    const QString target = dir.file("T");
    ASSERT_TRUE(writeFile(target, "old"));
    ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), 0640), 0);
    auto mode = [&] {
        struct stat st;
        return ::stat(QFile::encodeName(target).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
    };

    ASSERT_TRUE(writeFileAtomically(target, "kept").ok());
    EXPECT_EQ(mode(), 0640);

    platform::AtomicWriteOptions volby;
    volby.permissions = 0600;
    ASSERT_TRUE(writeFileAtomically(target, "set", volby).ok());
    EXPECT_EQ(mode(), 0600);

    // Neither kept nor given: what a new file gets.
    volby.permissions = -1;
    volby.keepPermissions = false;
    const mode_t umaska = ::umask(022);
    ::umask(umaska);
    ASSERT_TRUE(writeFileAtomically(target, "default", volby).ok());
    EXPECT_EQ(mode(), int(0666 & ~umaska));
}

namespace {

// The file's modification time `sekund` seconds back.
void zestarni(const QString &soubor, int sekund)
{
    const QDateTime kdy = QDateTime::currentDateTime().addSecs(-sekund);
    QFile f(soubor);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(kdy, QFileDevice::FileModificationTime));
}

} // namespace

// A save killed during its write leaves its temporary file; the next save in that folder
// removes it, whatever process id its name carries: process ids are reused, so the name
// may well name a process that runs now (this one, the first process of the system).
// Nothing else is touched: not the file of a save still running, not a young file whose
// process runs (a save between creating and locking it), not a link, not other files.
TEST(AtomicWrite, LeftoversOfKilledSavesGoAtTheNextSave)
{
    TempDir dir;
    const QString target = dir.file("EO123456.00002");
    ASSERT_TRUE(writeFileAtomically(target, "old").ok());

    // A process killed in the middle of its write.
    const pid_t dite = ::fork();
    ASSERT_GE(dite, 0);
    if (dite == 0) {
        (void)writeFileAtomically(target, [](QIODevice &d) {
            d.write("half of the new");
            ::_exit(9);
            return Status();
        });
        ::_exit(1);
    }
    int stav = 0;
    ASSERT_EQ(::waitpid(dite, &stav, 0), dite);
    ASSERT_EQ(WEXITSTATUS(stav), 9);
    const QString zbytek = QStringLiteral(".EO123456.00002.%1-0.tmp").arg(dite);
    ASSERT_TRUE(files(dir).contains(zbytek)) << files(dir).join(' ').toStdString();
    EXPECT_EQ(readFile(target), QByteArray("old"));

    // Complete leftovers whose names carry the ids of running processes.
    const QStringList zmizi{zbytek, QStringLiteral(".EO123456.00002.%1-0.tmp").arg(::getpid()),
                            QStringLiteral(".EO123456.00002.1-3.tmp")};
    for (const QString &f : zmizi.mid(1)) {
        ASSERT_TRUE(writeFile(dir.file(f), "the whole new content"));
        zestarni(dir.file(f), 60);
    }

    // A save of another process that is still writing (its file as old as the others).
    int doZapisu[2], doKonce[2];
    ASSERT_EQ(::pipe(doZapisu), 0);
    ASSERT_EQ(::pipe(doKonce), 0);
    const pid_t pisar = ::fork();
    ASSERT_GE(pisar, 0);
    if (pisar == 0) {
        const Status s = writeFileAtomically(dir.file("KOMISE.RCD"), [&](QIODevice &d) {
            d.write("still writing");
            char c = 0;
            (void)!::write(doZapisu[1], "x", 1);
            (void)!::read(doKonce[0], &c, 1);
            return Status();
        });
        ::_exit(s.ok() ? 0 : 1);
    }
    char c = 0;
    ASSERT_EQ(::read(doZapisu[0], &c, 1), 1);
    const QString rozepsany = QStringLiteral(".KOMISE.RCD.%1-0.tmp").arg(pisar);
    zestarni(dir.file(rozepsany), 60);

    // Files that must stay: the running save's, a young one of a running process, a link
    // named as a leftover (and what it points to), files of other patterns, the data file.
    TempDir jinde;
    ASSERT_TRUE(writeFile(jinde.file("cizi"), "cizi"));
    const QString odkaz = QStringLiteral(".EO123456.00002.424242-0.tmp");
    ASSERT_EQ(
        ::symlink(QFile::encodeName(jinde.file("cizi")).constData(), QFile::encodeName(dir.file(odkaz)).constData()),
        0);
    const QStringList zustanou{rozepsany,
                               QStringLiteral(".EO123456.00002.1-4.tmp"),
                               odkaz,
                               QStringLiteral("EO123456.00002.77-0.tmp"),
                               QStringLiteral(".poznamky.tmp"),
                               QStringLiteral("EO123456.00002")};
    for (const QString &f : {zustanou.at(1), zustanou.at(3), zustanou.at(4)})
        ASSERT_TRUE(writeFile(dir.file(f), "x"));
    zestarni(dir.file(zustanou.at(3)), 60);
    zestarni(dir.file(zustanou.at(4)), 60);

    ASSERT_TRUE(writeFileAtomically(target, "new").ok());
    EXPECT_EQ(readFile(target), QByteArray("new"));
    QStringList ocekavane = zustanou;
    ocekavane.sort();
    QStringList jsou = files(dir);
    jsou.sort();
    EXPECT_EQ(jsou.join(QLatin1Char(' ')).toStdString(), ocekavane.join(QLatin1Char(' ')).toStdString());
    EXPECT_EQ(readFile(jinde.file("cizi")), QByteArray("cizi"));

    // The running save ends as it would have.
    (void)!::write(doKonce[1], "x", 1);
    ASSERT_EQ(::waitpid(pisar, &stav, 0), pisar);
    EXPECT_EQ(WEXITSTATUS(stav), 0);
    EXPECT_EQ(readFile(dir.file("KOMISE.RCD")), QByteArray("still writing"));
    for (int fd : {doZapisu[0], doZapisu[1], doKonce[0], doKonce[1]})
        ::close(fd);

    // Called on its own (as at the program's start) it reports what it removed.
    ASSERT_TRUE(writeFile(dir.file(zbytek), "x"));
    EXPECT_EQ(platform::removeStaleTemporaries(dir.path()), 1);
    EXPECT_EQ(platform::removeStaleTemporaries(dir.path()), 0);
}
