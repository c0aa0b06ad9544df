#include "data/TInfoK83.h"

const RecordLayout<TInfoK83> &TInfoK83::layout()
{
    using R = TInfoK83;
    // Bytes 10 and 11 are reserved and stay zero.
    static const RecordField<R> pole[] = {
        field::i32("Obec", 0, &R::Obec),
        field::i32("Okrsek", 4, &R::Okrsek),
        field::i16("TypZastup", 8, &R::TypZastup),
        field::i32("ZapsOsoby", 12, &R::ZapsOsoby),
        field::u16("VydObalky", 16, &R::VydObalky),
        field::u16("OdevzdObalky", 18, &R::OdevzdObalky),
    };
    static const RecordLayout<R> l(Velikost, pole);
    return l;
}

TInfoK83 TInfoK83::fromBytes(const QByteArray &bytes)
{
    TInfoK83 i;
    layout().read(bytes, i);
    return i;
}

QByteArray TInfoK83::toBytes() const
{
    // Numbers only: nothing that could fail to encode.
    return layout().write(*this).value();
}
