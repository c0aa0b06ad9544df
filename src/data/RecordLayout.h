#pragma once

#include "data/RecordBuffer.h"
#include "platform/Result.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <span>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

// The byte layout of one kind of binary record, declared once: every field's name,
// offset and kind. Reading, writing and the JSON view of the record all walk this one
// list, so that a reader and a writer cannot drift apart.
//
// Kinds follow from the member's type: QString is a short string (length byte plus
// capacity, code page 1250), qint32/qint16/quint16 are little-endian integers.
//
// The kinds a record's fields may have. Every kind listed is compiled into the record's
// reader and writer, so a record that holds no text lists only its number kinds:
// otherwise, with the reader inlined, the optimiser sees a QString stored through a
// member pointer into an object smaller than a QString (the 20-byte TInfoK83) and reports
// that store as out of bounds, although no field of the record could take that path.
template <typename R> struct RecordMembers
{
    using type = std::variant<QString R::*, qint32 R::*, qint16 R::*, quint16 R::*>;
};

template <typename R> struct RecordField
{
    using Member = typename RecordMembers<R>::type;

    const char *name;
    int offset;
    Member member;
    // Short strings: bytes of capacity after the length byte.
    int capacity = 0;
    // Short strings: how many capacity bytes are set to blanks before the text is stored
    // (the rest keep what the record held before).
    int blanks = 0;

    // Bytes the field occupies, its length byte included.
    int size() const
    {
        return std::visit(
            [this](auto m) {
                using T = std::remove_cvref_t<decltype(std::declval<R &>().*m)>;
                if constexpr (std::is_same_v<T, QString>)
                    return 1 + capacity;
                else
                    return int(sizeof(T));
            },
            member);
    }
};

namespace field {

template <typename R> RecordField<R> str(const char *name, int offset, QString R::*m, int capacity)
{
    return {name, offset, m, capacity, 0};
}
// A short string whose capacity is blanked first; `blanks` < 0 blanks the whole capacity.
template <typename R>
RecordField<R> strBlanked(const char *name, int offset, QString R::*m, int capacity, int blanks = -1)
{
    return {name, offset, m, capacity, blanks < 0 ? capacity : blanks};
}
template <typename R> RecordField<R> i32(const char *name, int offset, qint32 R::*m)
{
    return {name, offset, m};
}
template <typename R> RecordField<R> i16(const char *name, int offset, qint16 R::*m)
{
    return {name, offset, m};
}
template <typename R> RecordField<R> u16(const char *name, int offset, quint16 R::*m)
{
    return {name, offset, m};
}

} // namespace field

template <typename R> class RecordLayout
{
public:
    RecordLayout(int size, std::span<const RecordField<R>> fields)
        : m_size(size), m_fields(fields.begin(), fields.end())
    {
    }

    int size() const { return m_size; }
    const std::vector<RecordField<R>> &fields() const { return m_fields; }

    // The field of a member; the layout must declare it.
    template <typename T> const RecordField<R> &of(T R::*m) const
    {
        for (const RecordField<R> &f : m_fields) {
            if (const auto *p = std::get_if<T R::*>(&f.member); p && *p == m)
                return f;
        }
        Q_ASSERT_X(false, "RecordLayout::of", "member not in the layout");
        return m_fields.front();
    }
    template <typename T> int offsetOf(T R::*m) const { return of(m).offset; }

    // Fills every declared field of `r` from a record's bytes.
    void read(const QByteArray &bytes, R &r) const
    {
        const RecordBuffer b(bytes);
        for (const RecordField<R> &f : m_fields) {
            std::visit(
                [&](auto m) {
                    using T = std::remove_cvref_t<decltype(r.*m)>;
                    if constexpr (std::is_same_v<T, QString>)
                        r.*m = b.str(f.offset);
                    else if constexpr (std::is_same_v<T, qint32>)
                        r.*m = b.i32(f.offset);
                    else if constexpr (std::is_same_v<T, qint16>)
                        r.*m = b.i16(f.offset);
                    else
                        r.*m = b.u16(f.offset);
                },
                f.member);
        }
    }

    // The record's bytes: every declared field stored over `base` (when it has the
    // record's size; zeros otherwise), so that what no field covers and what lies after a
    // text's length stays as it was. Fails when a text cannot be encoded in code page 1250.
    Result<QByteArray> write(const R &r, const QByteArray &base = QByteArray()) const
    {
        RecordBuffer b(base.size() == m_size ? RecordBuffer(base) : RecordBuffer(m_size));
        for (const RecordField<R> &f : m_fields) {
            std::visit(
                [&](auto m) {
                    using T = std::remove_cvref_t<decltype(r.*m)>;
                    if constexpr (std::is_same_v<T, QString>) {
                        if (f.blanks > 0)
                            b.fill(f.offset + 1, f.blanks, ' ');
                        b.setStr(f.offset, f.capacity, r.*m);
                    } else if constexpr (std::is_same_v<T, qint32>) {
                        b.setI32(f.offset, r.*m);
                    } else if constexpr (std::is_same_v<T, qint16>) {
                        b.setI16(f.offset, r.*m);
                    } else {
                        b.setU16(f.offset, r.*m);
                    }
                },
                f.member);
        }
        if (!b.ok())
            return Result<QByteArray>::failure(b.error());
        return b.bytes();
    }

    // Every declared field under its name: texts as strings, integers as numbers.
    QJsonObject toJson(const R &r) const
    {
        QJsonObject o;
        for (const RecordField<R> &f : m_fields)
            std::visit([&](auto m) { o.insert(QLatin1String(f.name), r.*m); }, f.member);
        return o;
    }

    // Fields that overlap, reach beyond the record or blank more than their capacity;
    // empty when the layout is sound. For tests of every declared layout.
    QString problems() const
    {
        QString out;
        for (size_t i = 0; i < m_fields.size(); ++i) {
            const RecordField<R> &f = m_fields[i];
            if (f.offset < 0 || f.offset + f.size() > m_size)
                out += QStringLiteral("%1 reaches beyond the record; ").arg(QLatin1String(f.name));
            if (f.blanks > f.capacity)
                out += QStringLiteral("%1 blanks more than its capacity; ").arg(QLatin1String(f.name));
            for (size_t j = i + 1; j < m_fields.size(); ++j) {
                const RecordField<R> &g = m_fields[j];
                if (f.offset < g.offset + g.size() && g.offset < f.offset + f.size())
                    out += QStringLiteral("%1 overlaps %2; ").arg(QLatin1String(f.name), QLatin1String(g.name));
            }
        }
        return out;
    }

private:
    int m_size;
    std::vector<RecordField<R>> m_fields;
};
