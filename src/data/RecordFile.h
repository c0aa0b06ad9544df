#pragma once

#include "data/RecordBuffer.h"
#include "platform/Result.h"

#include <QFile>
#include <QList>
#include <QString>

// A file of fixed-size records without header, read and written a record at a time.
// Every failed operation returns the system's Czech input/output error text.
class RecordFile
{
public:
    RecordFile(const QString &path, int recordSize);
    ~RecordFile();

    RecordFile(const RecordFile &) = delete;
    RecordFile &operator=(const RecordFile &) = delete;

    // Opens an existing regular file whose size is a whole number of records.
    [[nodiscard]] Status openRead();
    // Opens an existing file for reading and writing, keeping its content.
    [[nodiscard]] Status openReadWrite();
    // Opens an existing file (or creates it) and positions after its last record.
    [[nodiscard]] Status openAppend();
    // Creates the file or empties an existing one.
    [[nodiscard]] Status openRewrite();

    bool atEnd() const;
    qint64 recordCount() const;
    [[nodiscard]] Status seek(qint64 record);
    // Reads the next record; a file ending inside a record is an error.
    [[nodiscard]] Status read(RecordBuffer &record);
    [[nodiscard]] Status write(const RecordBuffer &record);
    [[nodiscard]] Status close();

    const QString &path() const { return m_path; }
    int recordSize() const { return m_size; }

    // Whole-file helpers.
    static Result<QList<RecordBuffer>> readAll(const QString &path, int recordSize);
    // Replaces the file by the records. The new content is written beside the file and
    // renamed over it, so a failure leaves the previous content intact.
    [[nodiscard]] static Status writeAll(const QString &path, int recordSize, const QList<RecordBuffer> &records);

private:
    Status openWith(QIODevice::OpenMode mode, bool mustExist);

    QString m_path;
    int m_size;
    QFile m_file;
    qint64 m_length = 0;
};
