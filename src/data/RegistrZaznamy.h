#pragma once

#include "data/RecordLayout.h"
#include "platform/Result.h"

#include <QByteArray>
#include <QString>

// Records of the register files OKRSKY.RCD, STRANY.RCD, KANDIDAT.RCD and ZQRVOK.RCD.
//
// Each keeps the bytes it was read from (or the bytes of the previous record the
// writer filled), so that writing reproduces every byte after a text's length.
// n:w fields (a number right-aligned in w characters) are held as their text; compare
// them through textToInt(). Offsets, capacities and blank fills are declared once, in
// each record's layout().

struct TOkrsekRec
{
    static constexpr int Velikost = 148;

    QString Obec;
    qint32 Okrsek = 0;
    QString TypZastup;
    QString NazevObce;
    QString KodZastup;
    QString NazevZast;
    QString CObvodu;
    QString Mandaty;
    QString PocetVS;
    QString StavObce;
    QString PocetOkrsku;
    QString Obvody;
    QString NumNuts;
    QString NazevNuts;
    QByteArray raw;

    static const RecordLayout<TOkrsekRec> &layout();
    static TOkrsekRec fromBytes(const QByteArray &bytes);
    // Stored over `raw`; fails when a text cannot be encoded in code page 1250.
    Result<QByteArray> toBytes() const;
};

struct TStranaRec
{
    static constexpr int Velikost = 169;

    QString KodZastup;
    QString CObvodu;
    QString PorStrHL;
    QString Zkratka;
    QString NazevCelk;
    QString PocetKand;
    QByteArray raw;

    static const RecordLayout<TStranaRec> &layout();
    static TStranaRec fromBytes(const QByteArray &bytes);
    // Stored over `raw`; fails when a text cannot be encoded in code page 1250.
    Result<QByteArray> toBytes() const;
};

struct TKandidatRec
{
    static constexpr int Velikost = 95;

    QString KodZastup;
    QString CObvodu;
    QString PorStrHL;
    QString PorCislo;
    QString Jmeno;
    QString Prijmeni;
    QString Vek;
    QString Platnost;
    QByteArray raw;

    static const RecordLayout<TKandidatRec> &layout();
    static TKandidatRec fromBytes(const QByteArray &bytes);
    // Stored over `raw`; fails when a text cannot be encoded in code page 1250.
    Result<QByteArray> toBytes() const;
};

struct TRvokRec
{
    static constexpr int Velikost = 16;

    QString Obec;
    qint32 Okrsek = 0;
    qint32 VolSeznam = 0;
    QByteArray raw;

    static const RecordLayout<TRvokRec> &layout();
    static TRvokRec fromBytes(const QByteArray &bytes);
    // Stored over `raw`; fails when a text cannot be encoded in code page 1250.
    Result<QByteArray> toBytes() const;
};
