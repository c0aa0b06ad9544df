#pragma once

#include "data/RecordLayout.h"
#include "platform/Result.h"

#include <QByteArray>
#include <QString>

// One 72-byte record of the error catalogue CISCHYB.RCD: a check number and the
// message text shown for it.
struct TChybaInfo
{
    static constexpr int Velikost = 72;

    qint32 Chyba = 0;
    QString TypChyby; // kept as delivered
    QString ZkrText;

    static const RecordLayout<TChybaInfo> &layout();
    static TChybaInfo fromBytes(const QByteArray &bytes);
    // A record as the catalogue conversion writes it, over the previous record's bytes
    // (zeros when none is given): the text's capacity but its last byte is blanked before
    // the text is stored.
    Result<QByteArray> toBytes(const QByteArray &predchozi = QByteArray()) const;

    bool operator==(const TChybaInfo &) const = default;
};
