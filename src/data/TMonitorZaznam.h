#pragma once

#include "data/RecordLayout.h"
#include "platform/Result.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

// One 55-byte entry of the monitoring log MONITOR.RCD.
struct TMonitorZaznam
{
    static constexpr int Velikost = 55;

    QString Akce;
    QString Datum; // "yyyymmdd"
    QString Cas;   // "hh:nn:ss"
    QString UzivJmeno;
    QString Text;

    static const RecordLayout<TMonitorZaznam> &layout();
    static TMonitorZaznam fromBytes(const QByteArray &bytes);
    Result<QByteArray> toBytes() const;
};

// Appends one entry dated `kdy` (the current time when invalid) after the last record.
[[nodiscard]] Status ZapisDoMonitoru(const QString &path, const QString &akce, const QString &uzivatel,
                                     const QString &text, const QDateTime &kdy = QDateTime());
