/*
 * Maps the two texts of a CISAKCE.RCD record onto its 34 bytes, each taking its capacity plus one
 * byte: Akce fills bytes 0 to 2 and NazevAkce bytes 3 to 33.
 */
#include "data/TAkceRec.h"

const RecordLayout<TAkceRec> &TAkceRec::layout()
{
    using R = TAkceRec;
    static const RecordField<R> pole[] = {
        field::strBlanked("Akce", 0, &R::Akce, 2, 1),
        field::strBlanked("NazevAkce", 3, &R::NazevAkce, 30, 29),
    };
    static const RecordLayout<R> l(Velikost, pole);
    return l;
}

TAkceRec TAkceRec::fromBytes(const QByteArray &bytes)
{
    TAkceRec a;
    layout().read(bytes, a);
    return a;
}

Result<QByteArray> TAkceRec::toBytes(const QByteArray &predchozi) const
{
    return layout().write(*this, predchozi);
}
