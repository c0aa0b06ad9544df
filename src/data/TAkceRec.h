#pragma once

#include "data/RecordLayout.h"
#include "platform/Result.h"

#include <QByteArray>
#include <QString>

// One 34-byte record of the event catalogue CISAKCE.RCD, written for the receiving
// point's program only: a two-digit event code and its name.
struct TAkceRec
{
    static constexpr int Velikost = 34;

    QString Akce;
    QString NazevAkce;

    static const RecordLayout<TAkceRec> &layout();
    static TAkceRec fromBytes(const QByteArray &bytes);
    // Over the previous record's bytes (zeros when none is given): each text's capacity
    // but its last byte is blanked before the text is stored.
    Result<QByteArray> toBytes(const QByteArray &predchozi = QByteArray()) const;
};
