#pragma once

#include "data/RecordLayout.h"

#include <QByteArray>
#include <variant>

struct TInfoK83;
// Numbers only (see RecordMembers).
template <> struct RecordMembers<TInfoK83>
{
    using type = std::variant<qint32 TInfoK83::*, qint16 TInfoK83::*, quint16 TInfoK83::*>;
};

// The counts that must agree between the two council types: 20 bytes of INFOK83.RCD.
struct TInfoK83
{
    static constexpr int Velikost = 20;

    qint32 Obec = 0;
    qint32 Okrsek = 0;
    qint16 TypZastup = 0;
    qint32 ZapsOsoby = 0;
    quint16 VydObalky = 0;
    quint16 OdevzdObalky = 0;

    static const RecordLayout<TInfoK83> &layout();
    static TInfoK83 fromBytes(const QByteArray &bytes);
    QByteArray toBytes() const;
};
