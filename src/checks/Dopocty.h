#pragma once

#include "data/RegistrZaznamy.h"
#include "data/TStanice.h"
#include "data/VetyOkrsku.h"

#include <QDateTime>
#include <QList>

// The derived fields of the precinct records: control numbers, party totals,
// checksums and the summary record.

// KČ1 = (municipality code × 100000 + precinct number) mod 7, in 64-bit arithmetic.
int SpoctiKC1(qint64 obec, qint64 okrsek);
// KČ2 = council type + Z + V + O + P + number of parties + parties with a vote.
qint64 SpoctiKC2(const TVetaT3 &t3);

// Stores KČ1 and KČ2 in TVetaT3.
void ProcDopoctiKC(TVetaT3 &t3);

// Recomputes the record of party slot p (1..45) from its candidates' votes: header,
// Hlasy and PoslKand over the K candidates the p-th entry of the list table has,
// KC, KontrSoucet; then KC of every slot 1..N and PocVSHL (N = the list table's
// size), and finally KČ1 and KČ2.
void ProcDopoctiHL(DataOkrsku &data, int p, const QList<TStranaRec> &strany);

// Recomputes the summary record for the slots 1..pocetStran, dated `ted`, with the
// random number `nahoda` (0..999998). ChybyKody stays as it is.
void ProcDopoctiTS(DataOkrsku &data, int pocetStran, const TStanice &stanice, const QDateTime &ted, qint32 nahoda);
// The same with the current time and a new random number.
void ProcDopoctiTS(DataOkrsku &data, int pocetStran, const TStanice &stanice);
