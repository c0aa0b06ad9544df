#pragma once

#include "platform/Result.h"

#include <QList>
#include <QString>

class TChybProt;
class Tisk;
class VystupTisku;
struct StavOkrsku;
struct TStanice;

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

    // From what the check-run step loaded and the station record. KČ1 is the precinct's
    // own (computed from its codes), not the value the data file holds: the check that
    // finds the file's value wrong must not see it repeated in the identification.
    static UdajeProtokolu zeStavu(const StavOkrsku &stav, const TStanice &stanice, int typZastup);
};

// A line of the protocol's list of errors: the heading of a party's errors, or an entry.
struct RadekProtokolu
{
    int index = -1; // the entry in the protocol; -1 for a party's heading
    // "Pořadové číslo strany: 3", or the entry: its indent, its number, " - " and the
    // catalogue text with its parameter.
    QString text;
};

// The protocol's errors as every listing of them groups them: the precinct's errors,
// then, where a party's errors begin, its heading and from then on every entry
// indented by two blanks.
QList<RadekProtokolu> RadkyProtokolu(const TChybProt &prot);

// The footer line of every page ("      999999 - 999 - 1 -  ZQ").
QString PataProtokolu(const UdajeProtokolu &udaje, const QString &prefixTisku);

// Composes the whole protocol into the document of `tisk` (job title "PROTOKOL").
void SestavProtokol(Tisk &tisk, const UdajeProtokolu &udaje, const TChybProt &prot);

// Composes the protocol and shows it in the preview (one copy); the user prints from there.
[[nodiscard]] Status TiskProtokolu(Tisk &tisk, const UdajeProtokolu &udaje, const TChybProt &prot, VystupTisku &vystup);
