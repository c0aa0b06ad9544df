#pragma once

#include "data/RecordLayout.h"
#include "platform/Result.h"

#include <QByteArray>
#include <QString>

// One further member present: one 51-byte record of KOMISE.RCD.
struct TKomise
{
    static constexpr int Velikost = 51;

    QString clen;

    static const RecordLayout<TKomise> &layout();
    static TKomise fromBytes(const QByteArray &bytes);
    Result<QByteArray> toBytes() const;
};
