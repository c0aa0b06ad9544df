#pragma once

#include "platform/Result.h"

#include <QString>

class TChybProt;
class Tisk;
class VystupTisku;

// The check protocol "PROTOKOL O KONTROLÁCH ZA OKRSEK": the precinct's identification,
// then the errors of the last check run, precinct errors first, then party by party.
struct UdajeProtokolu
{
    QString Obec;        // municipality code
    int Okrsek = 0;      // precinct number
    int TypZastup = 1;   // council type
    int KC1 = 0;         // control number 1 of the precinct
    QString NazevObce;   // the station record's municipality name
    QString NazevZast;   // the council's name from the register
    QString PismoSuffix; // the station record's PismoCE
};

// The footer line of every page ("      999999 - 999 - 1 -  ZQ").
QString PataProtokolu(const UdajeProtokolu &udaje, const QString &prefixTisku);

// Composes the whole protocol into the document of `tisk` (job title "PROTOKOL").
void SestavProtokol(Tisk &tisk, const UdajeProtokolu &udaje, const TChybProt &prot);

// Composes the protocol and shows it in the preview (one copy); the user prints from there.
[[nodiscard]] Status TiskProtokolu(Tisk &tisk, const UdajeProtokolu &udaje, const TChybProt &prot, VystupTisku &vystup);
