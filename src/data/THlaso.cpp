/*
 * Reads and writes the single HLASO.RCD record through one static layout of 28 texts; fromBytes
 * keeps the bytes it was read from and toBytes stores the fields over them, so bytes outside the
 * fields survive a round trip.
 */
#include "data/THlaso.h"

const RecordLayout<THlaso> &THlaso::layout()
{
    using R = THlaso;
    // Each text takes its capacity plus one byte, and the offsets leave gaps that are no field:
    // Schranka at 745 ends at 746 and ClenuOVKC starts at 750, so bytes 747 to 749 stay as read;
    // Zapisovatel ends at byte 1193, the last of 1194.
    static const RecordField<R> pole[] = {
        field::str("DatumVoleb", 0, &R::DatumVoleb, 10),    field::str("Zahajeno1", 11, &R::Zahajeno1, 5),
        field::str("Ukonceno1", 17, &R::Ukonceno1, 5),      field::str("Zahajeno2", 23, &R::Zahajeno2, 5),
        field::str("Ukonceno2", 29, &R::Ukonceno2, 5),      field::str("Odroceno", 35, &R::Odroceno, 1),
        field::str("OdrocenoD", 37, &R::OdrocenoD, 23),     field::str("OdrocenoH", 61, &R::OdrocenoH, 2),
        field::str("OdrocenoM", 64, &R::OdrocenoM, 2),      field::str("DuvodOdroc", 67, &R::DuvodOdroc, 200),
        field::str("Prodlouzeno", 268, &R::Prodlouzeno, 1), field::str("ProdlouzD", 270, &R::ProdlouzD, 23),
        field::str("ProdlouzH", 294, &R::ProdlouzH, 2),     field::str("ProdlouzM", 297, &R::ProdlouzM, 2),
        field::str("DuvodProdl", 300, &R::DuvodProdl, 200), field::str("Preruseno", 501, &R::Preruseno, 1),
        field::str("PrerusD", 503, &R::PrerusD, 23),        field::str("PrerusOd", 527, &R::PrerusOd, 5),
        field::str("PrerusDo", 533, &R::PrerusDo, 5),       field::str("DuvodPrer", 539, &R::DuvodPrer, 200),
        field::str("Stiznosti", 740, &R::Stiznosti, 1),     field::str("StizListu", 742, &R::StizListu, 2),
        field::str("Schranka", 745, &R::Schranka, 1),       field::str("ClenuOVKC", 750, &R::ClenuOVKC, 2),
        field::str("ClenuOVKP", 753, &R::ClenuOVKP, 2),     field::str("Ostatni", 756, &R::Ostatni, 200),
        field::str("PoverPred", 957, &R::PoverPred, 200),   field::str("Zapisovatel", 1158, &R::Zapisovatel, 35),
    };
    static const RecordLayout<R> l(Velikost, pole);
    return l;
}

THlaso THlaso::fromBytes(const QByteArray &bytes)
{
    THlaso h;
    // Set before the fields are read so that a later toBytes has the original bytes as its base.
    h.raw = bytes;
    layout().read(bytes, h);
    return h;
}

Result<QByteArray> THlaso::toBytes() const
{
    return layout().write(*this, raw);
}
