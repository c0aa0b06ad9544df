#pragma once

#include "data/RecordLayout.h"
#include "platform/Result.h"

#include <QString>

// The one 256-byte record of STANICE.RCD that ties a program folder or a precinct
// directory to its municipality, precinct or receiving point.
struct TStanice
{
    static constexpr int Velikost = 256;

    QString Stanice;
    QString CisloPM;
    QString Nazev;
    QString Obec;
    qint32 Okrsek = 0;
    QString Okres;
    QString NazevOkresu;
    QString DatumVoleb;
    QString MD5Prog;
    QString MD5Pristupy;
    QString Rezerva1;
    QString PismoCE;
    QString VerzeWin;
    QString Export1;
    QString Export2;

    // The bytes as read, so that writing the record back leaves every byte we do not
    // change (reserved areas, bytes after a text's length) as it was.
    QByteArray raw;

    // Offsets and capacities of every field; reserved areas are not fields.
    static const RecordLayout<TStanice> &layout();
    static TStanice fromBytes(const QByteArray &bytes);
    // Fails when a text cannot be encoded in code page 1250.
    Result<QByteArray> toBytes() const;

    // Export state of a council type (1 or 2).
    QString exportState(int typZastup) const { return typZastup == 2 ? Export2 : Export1; }
    void setExportState(int typZastup, const QString &state);
};

// Reads the one record of a station file.
Result<TStanice> NactiStanici(const QString &path);
// Creates (or truncates) the station file and writes the record.
[[nodiscard]] Status ZapisStanici(const QString &path, const TStanice &stanice);
// Reads the record, lets `change` alter it, seeks to record 0 and writes it back.
template <typename F> [[nodiscard]] Status UpravStanici(const QString &path, F change);
[[nodiscard]] Status PrepisStanici(const QString &path, const TStanice &stanice);

template <typename F> Status UpravStanici(const QString &path, F change)
{
    Result<TStanice> s = NactiStanici(path);
    if (!s.ok())
        return s.status();
    TStanice st = s.value();
    change(st);
    return PrepisStanici(path, st);
}

// The Windows version code stored in the station file, from the version reported by
// the operating system.
QString VerzeWinKod(int major, int minor, int build);
// The code on this platform (no Windows version: "99").
QString VerzeWinTohotoSystemu();
