#include "data/TChybaInfo.h"

TChybaInfo TChybaInfo::fromBytes(const QByteArray &bytes)
{
    RecordBuffer r(bytes);
    TChybaInfo c;
    c.Chyba = r.i32(0);
    c.TypChyby = r.str(4);
    c.ZkrText = r.str(6);
    return c;
}

Result<QByteArray> TChybaInfo::toBytes() const
{
    RecordBuffer r(Velikost);
    r.setI32(0, Chyba);
    r.setStr(4, 1, TypChyby);
    r.fill(6, 62, ' ');
    r.setStr(6, 62, ZkrText);
    if (!r.ok())
        return Result<QByteArray>::failure(r.error());
    return r.bytes();
}
