#pragma once

#include "data/RecordBuffer.h"
#include "data/Result.h"

#include <QByteArray>
#include <QString>

// Records of the register files OKRSKY.RCD, STRANY.RCD, KANDIDAT.RCD and ZQRVOK.RCD.
//
// Each keeps the bytes it was read from (or the bytes of the previous record the
// writer filled), so that writing reproduces every byte after a text's length.
// n:w fields are held as their text; compare them through textToInt().

struct TOkrsekRec
{
    static constexpr int Velikost = 148;

    QString Obec;        // str[6] at 0
    qint32 Okrsek = 0;   // int32 at 8
    QString TypZastup;   // str[1] at 12
    QString NazevObce;   // str[40] at 14, blank-filled
    QString KodZastup;   // str[6] at 55
    QString NazevZast;   // str[40] at 62, blank-filled
    QString CObvodu;     // str[2] n:2 at 103
    QString Mandaty;     // str[2] n:2 at 106
    QString PocetVS;     // str[2] n:2 at 109
    QString StavObce;    // str[1] at 112
    QString PocetOkrsku; // str[4] n:4 at 114
    QString Obvody;      // str[1] at 119
    QString NumNuts;     // str[4] at 121
    QString NazevNuts;   // str[20] at 126, blank-filled
    QByteArray raw;

    static TOkrsekRec fromBytes(const QByteArray &bytes);
    Result<QByteArray> toBytes() const;
};

struct TStranaRec
{
    static constexpr int Velikost = 169;

    QString KodZastup; // str[6] at 0
    QString CObvodu;   // str[2] n:2 at 7
    QString PorStrHL;  // str[3] n:3 at 10
    QString Zkratka;   // str[30] at 14, blank-filled
    QString NazevCelk; // str[120] at 45, blank-filled
    QString PocetKand; // str[2] n:2 at 166
    QByteArray raw;

    static TStranaRec fromBytes(const QByteArray &bytes);
    Result<QByteArray> toBytes() const;
};

struct TKandidatRec
{
    static constexpr int Velikost = 95;

    QString KodZastup; // str[6] at 0
    QString CObvodu;   // str[2] n:2 at 7
    QString PorStrHL;  // str[3] n:3 at 10
    QString PorCislo;  // str[2] n:2 at 14
    QString Jmeno;     // str[40] at 17, blank-filled but for the last byte
    QString Prijmeni;  // str[30] at 58, blank-filled but for the last byte
    QString Vek;       // str[3] n:3 at 89
    QString Platnost;  // str[1] at 93
    QByteArray raw;

    static TKandidatRec fromBytes(const QByteArray &bytes);
    Result<QByteArray> toBytes() const;
};

struct TRvokRec
{
    static constexpr int Velikost = 16;

    QString Obec;         // str[6] at 0
    qint32 Okrsek = 0;    // int32 at 8
    qint32 VolSeznam = 0; // int32 at 12
    QByteArray raw;

    static TRvokRec fromBytes(const QByteArray &bytes);
    Result<QByteArray> toBytes() const;
};
