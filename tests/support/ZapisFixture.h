#pragma once

#include "print/TiskScitacihoArchu.h"
#include "print/TiskZapisu.h"

#include "print/TiskProtokolu.h"

#include <QDateTime>

class TCisChyb;
class Tisk;

// Records to print, built in memory.
namespace zapistest {

// The moment every test prints at.
QDateTime CasTisku();

// The record composed into `t` as its print run composes it (the sheets counted first),
// at CasTisku, without output.
void SestavZapisKTisku(Tisk &t, const UdajeZapisu &u, int dnyVoleb = 2, bool demo = true);

// A small precinct (123456, precinct 2, council type 1) with `pocetStran` lists of the
// given candidate counts, every candidate with votes, sections I and III filled in, the
// computed fields consistent, and no further members.
UdajeZapisu Zapis(const QList<int> &kandidatu = {5, 3, 1});

// The largest record: 45 lists of 70 candidates with long names, 30 further members.
UdajeZapisu NejvetsiZapis();

// The counting-sheet data of the same lists.
UdajeArchu Arch(const QList<int> &kandidatu = {5, 3, 1});

// `n` further members "Člen komise 1" ...
QStringList Clenove(int n);

// `vzor` repeated to exactly `delka` characters, without a blank at either end.
QString Delka(const QString &vzor, int delka);
// A municipality name and a council name at their 40 characters.
const QString &Obec40();
const QString &Zast40();

// A data file's fingerprint as the record prints it (SHA-256 of "abc").
const QString &OtiskVzor();

// Every input at the longest value its record file, register or setting allows: 45
// lists of 70 candidates with names at their capacities, five-digit counts, 80 further
// members of 50 characters, every text of sections I and III at its length, the data
// file's name and fingerprint.
UdajeZapisu NejdelsiZapis(int typZastup, bool obvody);
// The counting-sheet data of the same register.
UdajeArchu NejdelsiArch(int typZastup, bool obvody);
// A catalogue whose every text has its 62 characters, and the protocol's identification
// at its longest.
TCisChyb NejdelsiKatalog();
UdajeProtokolu NejdelsiProtokol();

} // namespace zapistest
