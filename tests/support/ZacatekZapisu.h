#pragma once

// The opening record "T/3" (record type 1) of a precinct's data, as the tests build it:
// whose record it is and its counts; the rest is left to each test.

#include "data/VetyOkrsku.h"

namespace testsupport {

// Whose record: the region code, municipality, precinct, council type and district.
struct MistoZapisu
{
    int numNuts = 0;
    qint32 obec = 0;
    qint32 okrsek = 0;
    int typZastup = 1;
    int cObvodu = 1;
};

// The counts of the record: voters, envelopes issued and returned, valid votes.
struct PoctyZapisu
{
    qint32 zapsanych = 0;
    int vydanych = 0;
    int odevzdanych = 0;
    qint32 platnych = 0;
};

inline DataOkrsku ZacatekZapisu(const MistoZapisu &m, const PoctyZapisu &p, int stran)
{
    DataOkrsku d;
    TVetaT3 &t = d.T3;
    t.TypVety = 1;
    t.NumNuts = quint16(m.numNuts);
    t.Obec = m.obec;
    t.Okrsek = m.okrsek;
    t.TypZastup = quint16(m.typZastup);
    t.CObvodu = quint16(m.cObvodu);
    t.ZapsOsoby = p.zapsanych;
    t.VydObalky = quint16(p.vydanych);
    t.OdevzdObalky = quint16(p.odevzdanych);
    t.PlatneHlasy = p.platnych;
    t.PocetVS = quint16(stran);
    return d;
}

} // namespace testsupport
