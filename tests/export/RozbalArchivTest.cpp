/*
 * Tests RozbalArchiv, which extracts a zip archive into a target directory. makeZip builds the
 * archives with libzip so that entries a normal tool would not write can be fed in: parent
 * references, absolute names and symbolic links. The tests show three things. Good entries are
 * written, and existing files are replaced. Entries leading outside the target are refused with a
 * failed Status, while the rest still arrive; links already in the target are not followed. A
 * missing or broken archive gives an error that names the file.
 */
#include "export/Unlib.h"

#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zip.h>

using testsupport::readFile;
using testsupport::TempDir;
using testsupport::writeFile;

namespace {

// One archive entry. A name ending in "/" makes a directory, and for a link the content is the
// path it points to.
struct Entry
{
    QByteArray name;
    QByteArray content;
    bool symlink = false;
};

// Builds a zip archive with libzip, including entries no well-behaved tool would write.
bool makeZip(const QString &path, const QList<Entry> &entries)
{
    int err = 0;
    zip_t *z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    if (!z)
        return false;
    for (const Entry &e : entries) {
        if (e.name.endsWith('/')) {
            if (zip_dir_add(z, e.name.constData(), ZIP_FL_ENC_UTF_8) < 0)
                return false;
            continue;
        }
        // libzip takes ownership of the buffer (last argument 1) and releases it with free, so the
        // buffer comes from malloc. At least one byte is requested so that an empty entry still
        // gets a buffer.
        char *copy = static_cast<char *>(malloc(size_t(qMax<qsizetype>(1, e.content.size()))));
        memcpy(copy, e.content.constData(), size_t(e.content.size()));
        zip_source_t *src = zip_source_buffer(z, copy, zip_uint64_t(e.content.size()), 1);
        // ZIP_FL_OVERWRITE lets a later entry of the same name replace an earlier one.
        const zip_int64_t idx = zip_file_add(z, e.name.constData(), src, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
        if (idx < 0)
            return false;
        // The Unix mode goes into the upper 16 bits of the external attributes; S_IFLNK is what
        // marks the entry as a symbolic link.
        const zip_uint32_t mode = e.symlink ? (S_IFLNK | 0777) : (S_IFREG | 0644);
        zip_file_set_external_attributes(z, zip_uint64_t(idx), 0, ZIP_OPSYS_UNIX, mode << 16);
    }
    // The archive is only written out at zip_close, so its result decides whether the whole build
    // succeeded.
    return zip_close(z) == 0;
}

} // namespace

TEST(RozbalArchiv, ExtractsEveryEntryAndReplacesExistingFiles)
{
    TempDir dir;
    ASSERT_TRUE(
        makeZip(dir.file("a.zip"),
                {{"Velomir", "program"}, {"data/", {}}, {"data/ZQ001.kxml", "register"}, {"sub/deep/f.txt", "deep"}}));
    const QString target = dir.file("target");
    // The old file is longer than the new content, so equal contents afterwards show the file was
    // truncated rather than partly overwritten.
    ASSERT_TRUE(writeFile(target + "/Velomir", "old content that is longer"));
    const Status s = RozbalArchiv(dir.file("a.zip"), target);
    ASSERT_TRUE(s.ok()) << s.error().toStdString();
    EXPECT_EQ(readFile(target + "/Velomir"), QByteArray("program"));
    EXPECT_EQ(readFile(target + "/data/ZQ001.kxml"), QByteArray("register"));
    // sub/deep has no directory entry of its own, so its parent directories must be created from
    // the file's name.
    EXPECT_EQ(readFile(target + "/sub/deep/f.txt"), QByteArray("deep"));
}

TEST(RozbalArchiv, EntriesLeadingOutsideAreRefused)
{
    struct Case
    {
        const char *what;
        Entry bad;
    };
    const Case cases[] = {
        {"parent reference", {"../escaped.txt", "x"}},
        {"parent reference deeper", {"a/../../escaped.txt", "x"}},
        {"absolute name", {"/tmp/velo-absolute-escape.txt", "x"}},
        {"symbolic link", {"link", "/etc/passwd", true}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a fresh directory, so nothing left by one case can affect the next.
        TempDir dir;
        ASSERT_TRUE(makeZip(dir.file("a.zip"), {{"good.txt", "ok"}, c.bad}));
        const QString target = dir.file("t");
        const Status s = RozbalArchiv(dir.file("a.zip"), target);
        EXPECT_FALSE(s.ok());
        EXPECT_FALSE(s.error().isEmpty());
        EXPECT_EQ(readFile(target + "/good.txt"), QByteArray("ok")); // the good entries still arrive
        EXPECT_FALSE(QFileInfo::exists(dir.file("escaped.txt")));
        EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/tmp/velo-absolute-escape.txt")));
        // The link entry must not appear in the target as a symbolic link.
        EXPECT_FALSE(QFileInfo(target + "/link").isSymLink());
    }
}

TEST(RozbalArchiv, ExistingSymbolicLinksInTheTargetAreNotWrittenThrough)
{
    TempDir dir;
    const QString target = dir.file("t");
    QDir().mkpath(target);
    QDir().mkpath(dir.file("outside"));
    ASSERT_TRUE(writeFile(dir.file("outside/victim"), "precious"));
    // Before extraction, the target holds one link to a file outside it and one link to a
    // directory outside it.
    ASSERT_TRUE(QFile::link(dir.file("outside/victim"), target + "/victim"));
    ASSERT_TRUE(QFile::link(dir.file("outside"), target + "/linkdir"));
    ASSERT_TRUE(makeZip(dir.file("a.zip"), {{"victim", "replaced"}, {"linkdir/planted", "x"}}));

    // The entry under linkdir is refused, so the call fails. Even so, victim becomes a regular
    // file in place of the link, and the file outside keeps its content.
    EXPECT_FALSE(RozbalArchiv(dir.file("a.zip"), target).ok());
    EXPECT_EQ(readFile(dir.file("outside/victim")), QByteArray("precious"));
    EXPECT_EQ(readFile(target + "/victim"), QByteArray("replaced"));
    EXPECT_FALSE(QFileInfo(target + "/victim").isSymLink());
    EXPECT_FALSE(QFileInfo::exists(dir.file("outside/planted")));
}

TEST(RozbalArchiv, MissingOrBrokenArchiveIsAFailureNeverAnException)
{
    TempDir dir;
    const Status chybi = RozbalArchiv(dir.file("none.zip"), dir.file("t"));
    EXPECT_FALSE(chybi.ok());
    EXPECT_TRUE(chybi.error().contains(QStringLiteral("none.zip"))) << chybi.error().toStdString();
    // A file whose first bytes look like an archive but whose body is not one must also fail, with
    // its name in the error.
    ASSERT_TRUE(writeFile(dir.file("bad.zip"), "PK\x03\x04 this is not really a zip"));
    const Status poskozeny = RozbalArchiv(dir.file("bad.zip"), dir.file("t"));
    EXPECT_FALSE(poskozeny.ok());
    EXPECT_TRUE(poskozeny.error().contains(QStringLiteral("bad.zip"))) << poskozeny.error().toStdString();
}
