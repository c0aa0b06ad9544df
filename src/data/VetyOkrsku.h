#pragma once

#include "data/Limity.h"

#include <QString>
#include <array>

// The result of one precinct for one council type, as held in memory.

struct TVetaT3
{
    quint16 TypVety = 0;
    quint16 Oprava = 0;
    quint16 Chyba = 0;
    quint16 NumNuts = 0;
    qint32 Obec = 0;
    qint32 Okrsek = 0;
    quint16 KC1 = 0;
    quint16 TypZastup = 0;
    quint16 CObvodu = 0;
    qint32 ZapsOsoby = 0;
    quint16 VydObalky = 0;
    quint16 OdevzdObalky = 0;
    qint32 PlatneHlasy = 0;
    quint16 PocetVS = 0;
    quint16 PocVSHL = 0;
    qint32 KC2 = 0;
    qint32 KodZastup = 0;

    bool operator==(const TVetaT3 &) const = default;
};

// Index 1..70 are candidates 1..70; index 0 is unused.
using HlasyKandidatu = std::array<quint16, PocetKandidatuHL + 1>;

struct TVetaHL
{
    quint16 TypVety = 0;
    quint16 Oprava = 0;
    quint16 Chyba = 0;
    quint16 NumNuts = 0;
    qint32 Obec = 0;
    qint32 Okrsek = 0;
    quint16 KC1 = 0;
    quint16 TypZastup = 0;
    quint16 PorStrHL = 0;
    qint32 Hlasy = 0;
    HlasyKandidatu HlasyKand{};
    qint32 KC = 0;
    quint16 PoslKand = 0;
    qint32 KontrSoucet = 0;

    bool operator==(const TVetaHL &) const = default;
};

struct TVetaTS
{
    quint16 TypVety = 0;
    quint16 Oprava = 0;
    quint16 Chyba = 0;
    quint16 NumNuts = 0;
    qint32 Obec = 0;
    qint32 Okrsek = 0;
    quint16 KC1 = 0;
    quint16 TypZastup = 0;
    QString ChybyKody; // short string of 50
    QString Datum;     // "yyyymmdd", short string of 8
    QString Cas;       // "hhnnss", short string of 6
    double RezervaStanice = 0;
    quint16 ZapisTN = 0;
    quint16 VerzeWin = 0;
    // Fields the receiving point fills in; this program clears them.
    QString PM_Znak; // short string of 1
    quint16 PM_Cislo1 = 0;
    QString PM_Text1;  // short string of 15
    QString PM_Datum1; // short string of 8
    QString PM_Cas1;   // short string of 6
    double PM_Real1 = 0;
    quint16 PM_Cislo2 = 0;
    QString PM_Text2;  // short string of 15
    QString PM_Datum2; // short string of 8
    QString PM_Cas2;   // short string of 6
    double PM_Real2 = 0;
    double SoucetKC1 = 0;
    double SoucetKC = 0;
    double SoucetKontr = 0;
    qint32 Nahoda = 0;
    qint32 Rezerva1 = 0;
    qint32 Rezerva2 = 0;
    double Kontrola = 0;
    double Rezerva3 = 0;
    double Rezerva4 = 0;

    // Clears the receiving point's fields and the reserves after Nahoda and Kontrola.
    void vymazPoleProPM();
    bool operator==(const TVetaTS &) const = default;
};

// TVetaT3, the 45 party slots (index 1..45; slot p holds the party with ballot
// number p) and TVetaTS.
struct DataOkrsku
{
    TVetaT3 T3;
    std::array<TVetaHL, PocetSlotuHL + 1> HL{};
    TVetaTS TS;

    // All numbers 0, all texts empty.
    void vymaz() { *this = DataOkrsku(); }
    bool operator==(const DataOkrsku &) const = default;
};
