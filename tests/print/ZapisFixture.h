#pragma once

#include "print/TiskScitacihoArchu.h"
#include "print/TiskZapisu.h"

#include <QDateTime>

// Records to print, built in memory.
namespace zapistest {

// The moment every test prints at.
QDateTime CasTisku();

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

} // namespace zapistest
