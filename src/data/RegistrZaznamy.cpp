#include "data/RegistrZaznamy.h"

namespace {

RecordBuffer startFrom(const QByteArray &raw, int size)
{
    return raw.size() == size ? RecordBuffer(raw) : RecordBuffer(size);
}

Result<QByteArray> finish(const RecordBuffer &r)
{
    if (!r.ok())
        return Result<QByteArray>::failure(r.error());
    return r.bytes();
}

} // namespace

TOkrsekRec TOkrsekRec::fromBytes(const QByteArray &bytes)
{
    RecordBuffer r(bytes);
    TOkrsekRec o;
    o.raw = bytes;
    o.Obec = r.str(0);
    o.Okrsek = r.i32(8);
    o.TypZastup = r.str(12);
    o.NazevObce = r.str(14);
    o.KodZastup = r.str(55);
    o.NazevZast = r.str(62);
    o.CObvodu = r.str(103);
    o.Mandaty = r.str(106);
    o.PocetVS = r.str(109);
    o.StavObce = r.str(112);
    o.PocetOkrsku = r.str(114);
    o.Obvody = r.str(119);
    o.NumNuts = r.str(121);
    o.NazevNuts = r.str(126);
    return o;
}

Result<QByteArray> TOkrsekRec::toBytes() const
{
    RecordBuffer r = startFrom(raw, Velikost);
    r.setStr(0, 6, Obec);
    r.setI32(8, Okrsek);
    r.setStr(12, 1, TypZastup);
    r.setStr(14, 40, NazevObce, true);
    r.setStr(55, 6, KodZastup);
    r.setStr(62, 40, NazevZast, true);
    r.setStr(103, 2, CObvodu);
    r.setStr(106, 2, Mandaty);
    r.setStr(109, 2, PocetVS);
    r.setStr(112, 1, StavObce);
    r.setStr(114, 4, PocetOkrsku);
    r.setStr(119, 1, Obvody);
    r.setStr(121, 4, NumNuts);
    r.setStr(126, 20, NazevNuts, true);
    return finish(r);
}

TStranaRec TStranaRec::fromBytes(const QByteArray &bytes)
{
    RecordBuffer r(bytes);
    TStranaRec s;
    s.raw = bytes;
    s.KodZastup = r.str(0);
    s.CObvodu = r.str(7);
    s.PorStrHL = r.str(10);
    s.Zkratka = r.str(14);
    s.NazevCelk = r.str(45);
    s.PocetKand = r.str(166);
    return s;
}

Result<QByteArray> TStranaRec::toBytes() const
{
    RecordBuffer r = startFrom(raw, Velikost);
    r.setStr(0, 6, KodZastup);
    r.setStr(7, 2, CObvodu);
    r.setStr(10, 3, PorStrHL);
    r.setStr(14, 30, Zkratka, true);
    r.setStr(45, 120, NazevCelk, true);
    r.setStr(166, 2, PocetKand);
    return finish(r);
}

TKandidatRec TKandidatRec::fromBytes(const QByteArray &bytes)
{
    RecordBuffer r(bytes);
    TKandidatRec k;
    k.raw = bytes;
    k.KodZastup = r.str(0);
    k.CObvodu = r.str(7);
    k.PorStrHL = r.str(10);
    k.PorCislo = r.str(14);
    k.Jmeno = r.str(17);
    k.Prijmeni = r.str(58);
    k.Vek = r.str(89);
    k.Platnost = r.str(93);
    return k;
}

Result<QByteArray> TKandidatRec::toBytes() const
{
    RecordBuffer r = startFrom(raw, Velikost);
    r.setStr(0, 6, KodZastup);
    r.setStr(7, 2, CObvodu);
    r.setStr(10, 3, PorStrHL);
    r.setStr(14, 2, PorCislo);
    r.setStr(17, 40, Jmeno, true, 39);
    r.setStr(58, 30, Prijmeni, true, 29);
    r.setStr(89, 3, Vek);
    r.setStr(93, 1, Platnost);
    return finish(r);
}

TRvokRec TRvokRec::fromBytes(const QByteArray &bytes)
{
    RecordBuffer r(bytes);
    TRvokRec v;
    v.raw = bytes;
    v.Obec = r.str(0);
    v.Okrsek = r.i32(8);
    v.VolSeznam = r.i32(12);
    return v;
}

Result<QByteArray> TRvokRec::toBytes() const
{
    RecordBuffer r = startFrom(raw, Velikost);
    r.setStr(0, 6, Obec);
    r.setI32(8, Okrsek);
    r.setI32(12, VolSeznam);
    return finish(r);
}
