/*
 * Maps a CISCHYB.RCD record through one static layout: a 4-byte check number at 0, TypChyby at 4
 * and ZkrText from 6 to 68; when previous bytes are given, writing goes over them.
 */
#include "data/TChybaInfo.h"

const RecordLayout<TChybaInfo> &TChybaInfo::layout()
{
    using R = TChybaInfo;
    // Bytes 69 to 71 complete the record and stay zero.
    static const RecordField<R> pole[] = {
        field::i32("Chyba", 0, &R::Chyba),
        field::str("TypChyby", 4, &R::TypChyby, 1),
        field::strBlanked("ZkrText", 6, &R::ZkrText, 62, 61),
    };
    static const RecordLayout<R> l(Velikost, pole);
    return l;
}

TChybaInfo TChybaInfo::fromBytes(const QByteArray &bytes)
{
    TChybaInfo c;
    layout().read(bytes, c);
    return c;
}

Result<QByteArray> TChybaInfo::toBytes(const QByteArray &predchozi) const
{
    return layout().write(*this, predchozi);
}
