/*
 * Small file helpers for tests: a temporary folder under the system temp path that is removed with
 * its owner, whole-file reads and writes, hex dumps for messages, keys from the settings file the
 * programs ship with, and zlib compression.
 */
#include "support/TestSupport.h"

#include "TestPaths.h"
#include "data/Nastaveni.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <zlib.h>

namespace testsupport {

// QTemporaryDir replaces the XXXXXX with random characters and removes the folder with everything
// in it when the TempDir is destroyed.
TempDir::TempDir() : m_dir(QDir::tempPath() + QStringLiteral("/velo-test-XXXXXX")) {}

QString TempDir::path() const
{
    return m_dir.path() + QLatin1Char('/');
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    // Creates the missing parent folders first, so a path deep inside a fresh TempDir can be
    // written directly.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    // A short write counts as failure, not only a failed open.
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

QString hex(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toHex(' '));
}

QString klic(const char *jmeno)
{
    return Nastaveni::nacti(QStringLiteral(VELO_RESOURCES_DIR "/velo.ini"))
        .value()
        .klic(QString::fromLatin1(jmeno))
        .value();
}

QByteArray zlibStream(const QByteArray &data)
{
    // compressBound is the worst-case size, so one compress2 call always has room; the buffer is
    // then cut down to the length compress2 reports in n. EXPECT_EQ marks the test failed but
    // still returns the buffer.
    uLongf n = compressBound(uLong(data.size()));
    QByteArray out(qsizetype(n), 0);
    EXPECT_EQ(compress2(reinterpret_cast<Bytef *>(out.data()), &n, reinterpret_cast<const Bytef *>(data.constData()),
                        uLong(data.size()), Z_DEFAULT_COMPRESSION),
              Z_OK);
    out.resize(qsizetype(n));
    return out;
}

} // namespace testsupport
