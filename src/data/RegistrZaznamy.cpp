/*
 * Declares the byte layout of the four register record kinds and converts each kind between bytes
 * and fields through that layout. Each layout is a function-local static, built on first use and
 * shared afterwards. fromBytes keeps the bytes in raw beside the decoded fields, and toBytes
 * writes the fields back over raw, so bytes that no field covers survive a read–write round trip.
 */
#include "data/RegistrZaznamy.h"

namespace {

template <typename R> R fromRecordBytes(const QByteArray &bytes)
{
    R r;
    // raw is set here because toBytes uses it as the base; with a base of the wrong size, writing
    // starts from zeros.
    r.raw = bytes;
    R::layout().read(bytes, r);
    return r;
}

} // namespace

const RecordLayout<TOkrsekRec> &TOkrsekRec::layout()
{
    using R = TOkrsekRec;
    // Obec occupies bytes 0..6 (a length byte plus 6), so byte 7 belongs to no field and keeps its
    // value from raw. Okrsek starts at 8.
    static const RecordField<R> pole[] = {
        field::str("Obec", 0, &R::Obec, 6),
        field::i32("Okrsek", 8, &R::Okrsek),
        field::str("TypZastup", 12, &R::TypZastup, 1),
        field::strBlanked("NazevObce", 14, &R::NazevObce, 40),
        field::str("KodZastup", 55, &R::KodZastup, 6),
        field::strBlanked("NazevZast", 62, &R::NazevZast, 40),
        field::str("CObvodu", 103, &R::CObvodu, 2),
        field::str("Mandaty", 106, &R::Mandaty, 2),
        field::str("PocetVS", 109, &R::PocetVS, 2),
        field::str("StavObce", 112, &R::StavObce, 1),
        field::str("PocetOkrsku", 114, &R::PocetOkrsku, 4),
        field::str("Obvody", 119, &R::Obvody, 1),
        field::str("NumNuts", 121, &R::NumNuts, 4),
        field::strBlanked("NazevNuts", 126, &R::NazevNuts, 20),
    };
    static const RecordLayout<R> l(Velikost, pole);
    return l;
}

TOkrsekRec TOkrsekRec::fromBytes(const QByteArray &bytes)
{
    return fromRecordBytes<TOkrsekRec>(bytes);
}

Result<QByteArray> TOkrsekRec::toBytes() const
{
    // A record not built by fromBytes has an empty raw, so its bytes start from zeros.
    return layout().write(*this, raw);
}

const RecordLayout<TStranaRec> &TStranaRec::layout()
{
    using R = TStranaRec;
    static const RecordField<R> pole[] = {
        field::str("KodZastup", 0, &R::KodZastup, 6),
        field::str("CObvodu", 7, &R::CObvodu, 2),
        field::str("PorStrHL", 10, &R::PorStrHL, 3),
        field::strBlanked("Zkratka", 14, &R::Zkratka, 30),
        field::strBlanked("NazevCelk", 45, &R::NazevCelk, 120),
        field::str("PocetKand", 166, &R::PocetKand, 2),
    };
    static const RecordLayout<R> l(Velikost, pole);
    return l;
}

TStranaRec TStranaRec::fromBytes(const QByteArray &bytes)
{
    return fromRecordBytes<TStranaRec>(bytes);
}

Result<QByteArray> TStranaRec::toBytes() const
{
    return layout().write(*this, raw);
}

const RecordLayout<TKandidatRec> &TKandidatRec::layout()
{
    using R = TKandidatRec;
    // The names are blank-filled but for their last capacity byte.
    static const RecordField<R> pole[] = {
        field::str("KodZastup", 0, &R::KodZastup, 6),
        field::str("CObvodu", 7, &R::CObvodu, 2),
        field::str("PorStrHL", 10, &R::PorStrHL, 3),
        field::str("PorCislo", 14, &R::PorCislo, 2),
        field::strBlanked("Jmeno", 17, &R::Jmeno, 40, 39),
        field::strBlanked("Prijmeni", 58, &R::Prijmeni, 30, 29),
        field::str("Vek", 89, &R::Vek, 3),
        field::str("Platnost", 93, &R::Platnost, 1),
    };
    // Jmeno's capacity spans bytes 18..57, and 39 blanks cover 18..56 while 57 keeps its previous
    // value. Likewise, Prijmeni blanks 59..87 and keeps 88, right before Vek at 89.
    static const RecordLayout<R> l(Velikost, pole);
    return l;
}

TKandidatRec TKandidatRec::fromBytes(const QByteArray &bytes)
{
    return fromRecordBytes<TKandidatRec>(bytes);
}

Result<QByteArray> TKandidatRec::toBytes() const
{
    return layout().write(*this, raw);
}

const RecordLayout<TRvokRec> &TRvokRec::layout()
{
    using R = TRvokRec;
    // As in TOkrsekRec, Obec ends at byte 6 and leaves byte 7 free; the two counts follow at 8 and
    // 12.
    static const RecordField<R> pole[] = {
        field::str("Obec", 0, &R::Obec, 6),
        field::i32("Okrsek", 8, &R::Okrsek),
        field::i32("VolSeznam", 12, &R::VolSeznam),
    };
    static const RecordLayout<R> l(Velikost, pole);
    return l;
}

TRvokRec TRvokRec::fromBytes(const QByteArray &bytes)
{
    return fromRecordBytes<TRvokRec>(bytes);
}

Result<QByteArray> TRvokRec::toBytes() const
{
    return layout().write(*this, raw);
}
