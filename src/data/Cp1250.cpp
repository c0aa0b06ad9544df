/*
 * Converts between QString and Windows-1250 bytes through lookup tables filled once from Qt's own
 * decoder. Each UTF-16 unit maps to exactly one byte, so the output length always equals the input
 * length. encode stops at the first unit that has no byte and returns no bytes at all; decode
 * never fails.
 */
#include "data/Cp1250.h"

#include <QStringDecoder>
#include <array>
#include <unordered_map>

namespace cp1250 {

namespace {

// The tables are derived once from the system's codec (not typed by hand) so that
// the many short fields of a national register convert without a codec call each.
struct Tables
{
    std::array<char16_t, 256> toUnicode{};
    std::array<bool, 256> defined{};
    std::unordered_map<char16_t, unsigned char> fromUnicode;

    Tables()
    {
        QStringDecoder decoder("windows-1250", QStringConverter::Flag::Stateless);
        for (int b = 0; b < 256; ++b) {
            const char c = static_cast<char>(b);
            const QString s = decoder.decode(QByteArrayView(&c, 1));
            // A byte that the decoder cannot map to a single unit is recorded as U+FFFD, and
            // decode then yields U+FFFD for it.
            char16_t u = s.size() == 1 ? s.at(0).unicode() : char16_t(0xFFFD);
            toUnicode[b] = u;
            defined[b] = u != 0xFFFD;
            if (defined[b])
                fromUnicode.emplace(u, static_cast<unsigned char>(b));
        }
    }
};

const Tables &tables()
{
    // Built on the first call and shared by every later call.
    static const Tables t;
    return t;
}

} // namespace

Result<QByteArray> encode(const QString &text)
{
    const Tables &t = tables();
    QByteArray out(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text.at(i).unicode();
        // ASCII passes through without a table lookup.
        if (u < 0x80) {
            out[i] = static_cast<char>(u);
            continue;
        }
        auto it = t.fromUnicode.find(u);
        if (it == t.fromUnicode.end()) {
            QString bad(text.at(i));
            // For a character outside the basic plane, both surrogate halves go into the message
            // so that it shows the whole character. The U+ number is that of the first half.
            if (text.at(i).isHighSurrogate() && i + 1 < text.size())
                bad += text.at(i + 1);
            return Result<QByteArray>::failure(
                QStringLiteral("Znak „%1“ (U+%2) v textu „%3“ nelze uložit v kódování Windows-1250.")
                    .arg(bad, QString::number(u, 16).toUpper().rightJustified(4, QLatin1Char('0')), text));
        }
        out[i] = static_cast<char>(it->second);
    }
    return out;
}

QString decode(const char *data, int size)
{
    const Tables &t = tables();
    QString out(size, Qt::Uninitialized);
    QChar *p = out.data();
    for (int i = 0; i < size; ++i)
        p[i] = QChar(t.toUnicode[static_cast<unsigned char>(data[i])]);
    return out;
}

QString decode(const QByteArray &bytes)
{
    return decode(bytes.constData(), int(bytes.size()));
}

bool canEncode(const QString &text)
{
    return encode(text).ok();
}

} // namespace cp1250
