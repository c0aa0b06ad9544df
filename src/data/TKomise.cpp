/*
 * Maps a KOMISE.RCD record to its one name text, whose capacity of 50 plus one byte fills all 51,
 * written with no previous bytes as base.
 */
#include "data/TKomise.h"

const RecordLayout<TKomise> &TKomise::layout()
{
    static const RecordField<TKomise> pole[] = {field::str("clen", 0, &TKomise::clen, 50)};
    static const RecordLayout<TKomise> l(Velikost, pole);
    return l;
}

TKomise TKomise::fromBytes(const QByteArray &bytes)
{
    TKomise k;
    layout().read(bytes, k);
    return k;
}

Result<QByteArray> TKomise::toBytes() const
{
    return layout().write(*this);
}
