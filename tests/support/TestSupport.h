#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

namespace testsupport {

// A temporary directory whose path ends in "/".
class TempDir
{
public:
    TempDir();
    QString path() const; // with trailing "/"
    QString file(const QString &name) const { return path() + name; }
    bool isValid() const { return m_dir.isValid(); }

private:
    QTemporaryDir m_dir;
};

QByteArray readFile(const QString &path);
bool writeFile(const QString &path, const QByteArray &bytes);
// Hex dump "0a 1b ..." of a byte range, for readable assertion messages.
QString hex(const QByteArray &bytes);

// A text written in UTF-8 in the source (paths and texts with Czech letters).
inline QString s(const char *t)
{
    return QString::fromUtf8(t);
}

// `data` compressed into one zlib stream, as a container holds its file.
QByteArray zlibStream(const QByteArray &data);

// A container key ("KlicDat", "KlicSeznamu", "KlicRegistru", "KlicRegistruPM") from the
// settings file the programs ship with.
QString klic(const char *jmeno);

} // namespace testsupport
