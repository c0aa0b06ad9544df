#pragma once

#include <QString>
#include <QStringList>

// The directories of a running precinct program; each ends in "/".
struct Adresare
{
    QString AdresarProgramu; // the executable's directory
    QString AdresarStanice;  // station and register files
    QString AdresarDat;      // result files and precinct data files
};

// Where the program's files lie, decided from the executable's directory and the
// command-line arguments (without the program name).
struct RozhodnutiAdresaru
{
    enum class Vysledek {
        Ok,
        ChybiKonfigurace, // one argument, but no station file in its directory
        SpatneSpusteni,   // no station file beside the program and not one argument
    };
    Vysledek vysledek = Vysledek::SpatneSpusteni;
    Adresare adresare;
};

RozhodnutiAdresaru UrciAdresare(const QString &adresarProgramu, const QStringList &argumenty);

// A precinct directory name given on the command line must name a directory below
// "data/", never a path: no separators, no "." or "..", not empty.
bool JePlatnyNazevOkrsku(const QString &nazev);

// Five-digit, zero-padded precinct directory name (12 -> "00012").
QString NazevAdresareOkrsku(int okrsek);
