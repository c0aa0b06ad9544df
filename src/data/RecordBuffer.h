#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

// A fixed-size binary record as stored in our record files: short strings (one length
// byte followed by the capacity, code page 1250), little-endian integers.
//
// Writing a field changes only that field's bytes, as assigning a field of an
// in-memory record does: what lies after a string's length stays as it was. A text
// that cannot be encoded is remembered as the buffer's error and written empty.
class RecordBuffer
{
public:
    explicit RecordBuffer(int size);
    explicit RecordBuffer(QByteArray bytes);

    const QByteArray &bytes() const { return m_bytes; }
    int size() const { return int(m_bytes.size()); }

    // Texts are cut to the capacity. `blankFill` first fills the capacity with blanks
    // (0x20); `blankFillCount` limits how many capacity bytes are filled.
    void setStr(int offset, int capacity, const QString &text, bool blankFill = false, int blankFillCount = -1);
    QString str(int offset) const;
    // Raw bytes of a short string (without its length byte), for exact comparisons.
    QByteArray strBytes(int offset) const;
    // n:w fields: the number right-aligned in w characters with leading blanks.
    void setNum(int offset, int width, qint64 value, bool blankFill = false);
    // Integer value of a text field, leading and trailing blanks allowed; `ok` is false
    // when the text is no integer (the value is then 0).
    int strInt(int offset, bool *ok = nullptr) const;

    void setI32(int offset, qint32 v);
    qint32 i32(int offset) const;
    void setU16(int offset, quint16 v);
    quint16 u16(int offset) const;
    void setI16(int offset, qint16 v);
    qint16 i16(int offset) const;
    void fill(int offset, int count, char byte);

    bool ok() const { return m_error.isEmpty(); }
    const QString &error() const { return m_error; }

private:
    QByteArray m_bytes;
    QString m_error;
};

// Integer value of a text as an n:w field is compared: blanks around allowed.
int textToInt(const QString &text, bool *ok = nullptr);
