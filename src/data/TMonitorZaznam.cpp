/*
 * Builds 55-byte MONITOR.RCD entries and appends them: ZapisDoMonitoru fills the five texts,
 * encodes the record through the static layout and only then opens the file for appending, so
 * nothing is written when a text fails to encode.
 */
#include "data/TMonitorZaznam.h"

#include "data/RecordBuffer.h"
#include "data/RecordFile.h"

const RecordLayout<TMonitorZaznam> &TMonitorZaznam::layout()
{
    using R = TMonitorZaznam;
    static const RecordField<R> pole[] = {
        field::str("Akce", 0, &R::Akce, 2),   field::str("Datum", 3, &R::Datum, 8),
        field::str("Cas", 12, &R::Cas, 8),    field::str("UzivJmeno", 21, &R::UzivJmeno, 15),
        field::str("Text", 37, &R::Text, 17),
    };
    static const RecordLayout<R> l(Velikost, pole);
    return l;
}

TMonitorZaznam TMonitorZaznam::fromBytes(const QByteArray &bytes)
{
    TMonitorZaznam m;
    layout().read(bytes, m);
    return m;
}

Result<QByteArray> TMonitorZaznam::toBytes() const
{
    return layout().write(*this);
}

Status ZapisDoMonitoru(const QString &path, const QString &akce, const QString &uzivatel, const QString &text,
                       const QDateTime &kdy)
{
    const QDateTime t = kdy.isValid() ? kdy : QDateTime::currentDateTime();
    TMonitorZaznam m;
    m.Akce = akce;
    // Both formats give 8 characters, the capacities of Datum and Cas; the time comes out as
    // 14:05:09, for example.
    m.Datum = t.toString(QStringLiteral("yyyyMMdd"));
    m.Cas = t.toString(QStringLiteral("HH:mm:ss"));
    m.UzivJmeno = uzivatel;
    m.Text = text;
    Result<QByteArray> bytes = m.toBytes();
    if (!bytes.ok())
        return bytes.status();
    RecordFile f(path, TMonitorZaznam::Velikost);
    if (Status s = f.openAppend(); !s.ok())
        return s;
    if (Status s = f.write(RecordBuffer(bytes.value())); !s.ok())
        return s;
    // Returns the close status, so a failure while closing is reported like a failed write.
    return f.close();
}
