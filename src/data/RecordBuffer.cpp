/*
 * Reads and writes the fields of one fixed-size record held in a byte array: short strings as a
 * length byte followed by code page 1250 bytes, numbers kept as right-aligned text, and
 * little-endian integers. String writes keep only the first encoding failure in m_error, so a
 * caller can write every field and then check ok() once.
 */
#include "data/RecordBuffer.h"

#include "data/Cp1250.h"

#include <QtEndian>
#include <cstring>

RecordBuffer::RecordBuffer(int size) : m_bytes(size, '\0') {}

RecordBuffer::RecordBuffer(QByteArray bytes) : m_bytes(std::move(bytes)) {}

void RecordBuffer::setStr(int offset, int capacity, const QString &text, bool blankFill, int blankFillCount)
{
    Q_ASSERT(offset + 1 + capacity <= m_bytes.size());
    if (blankFill)
        fill(offset + 1, blankFillCount < 0 ? capacity : blankFillCount, ' ');
    Result<QByteArray> enc = cp1250::encode(text.left(capacity));
    QByteArray b;
    if (enc.ok()) {
        b = enc.value();
    } else if (m_error.isEmpty()) {
        m_error = enc.error();
    }
    // When encoding fails, b is empty, so the length byte becomes 0 and only the blank fill, if
    // any, stays in the capacity.
    m_bytes[offset] = static_cast<char>(b.size());
    std::memcpy(m_bytes.data() + offset + 1, b.constData(), size_t(b.size()));
}

QString RecordBuffer::str(int offset) const
{
    return cp1250::decode(strBytes(offset));
}

QByteArray RecordBuffer::strBytes(int offset) const
{
    // The unsigned cast keeps lengths 128..255 positive. The length is clamped to the bytes that
    // remain: at offset 14 in a 20-byte buffer, a length byte of 9 yields 5 bytes.
    const int len = static_cast<unsigned char>(m_bytes.at(offset));
    const int avail = int(m_bytes.size()) - offset - 1;
    return m_bytes.mid(offset + 1, qMin(len, avail));
}

void RecordBuffer::setNum(int offset, int width, qint64 value, bool blankFill)
{
    // rightJustified never shortens, and setStr then cuts the text to the capacity, so a number
    // wider than the field keeps its leading characters: 12345 in width 3 becomes "123".
    setStr(offset, width, QString::number(value).rightJustified(width, QLatin1Char(' ')), blankFill);
}

int textToInt(const QString &text, bool *ok)
{
    bool good = false;
    const int v = text.trimmed().toInt(&good);
    if (ok)
        *ok = good;
    return good ? v : 0;
}

int RecordBuffer::strInt(int offset, bool *ok) const
{
    return textToInt(str(offset), ok);
}

void RecordBuffer::setI32(int offset, qint32 v)
{
    qToLittleEndian(v, m_bytes.data() + offset);
}

qint32 RecordBuffer::i32(int offset) const
{
    return qFromLittleEndian<qint32>(m_bytes.constData() + offset);
}

void RecordBuffer::setU16(int offset, quint16 v)
{
    qToLittleEndian(v, m_bytes.data() + offset);
}

quint16 RecordBuffer::u16(int offset) const
{
    return qFromLittleEndian<quint16>(m_bytes.constData() + offset);
}

void RecordBuffer::setI16(int offset, qint16 v)
{
    qToLittleEndian(v, m_bytes.data() + offset);
}

qint16 RecordBuffer::i16(int offset) const
{
    return qFromLittleEndian<qint16>(m_bytes.constData() + offset);
}

void RecordBuffer::fill(int offset, int count, char byte)
{
    std::memset(m_bytes.data() + offset, byte, size_t(count));
}
