#pragma once

#include <QString>

// Writes a deterministic, fictional register set of national size times `nasobek` into
// a directory: municipality, list and candidate registers under the key `klic`, the
// district list, the voter counts and both catalogues. Every council row belongs to the
// receiving point `cisloPM`, so that its import takes everything.
struct RozsahRegistru
{
    int obci = 0, okrsku = 0, zastupitelstev = 0, stran = 0, kandidatu = 0;
    // A municipality and one of its precincts, far into the register, for a precinct import.
    QString vzorovaObec;
    int vzorovyOkrsek = 0;
};

bool GenerujRegistry(const QString &adresar, int nasobek, const QString &klic, int cisloPM, RozsahRegistru *rozsah,
                     QString *chyba);
