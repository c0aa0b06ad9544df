#pragma once

#include "data/RecordBuffer.h"
#include "data/Result.h"

#include <QByteArray>
#include <QString>

// One 72-byte record of the error catalogue CISCHYB.RCD: a check number and the
// message text shown for it.
struct TChybaInfo
{
    static constexpr int Velikost = 72;

    qint32 Chyba = 0; // int32 at 0
    QString TypChyby; // str[1] at 4, kept as delivered
    QString ZkrText;  // str[62] at 6

    static TChybaInfo fromBytes(const QByteArray &bytes);
    // A new record as the catalogue conversion writes it: the 62 bytes from offset 6
    // are blanks before the text is stored, the last three bytes zero.
    Result<QByteArray> toBytes() const;

    bool operator==(const TChybaInfo &) const = default;
};
