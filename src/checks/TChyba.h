#pragma once

#include <QString>

// One error found by a check run.
class TChyba
{
public:
    static constexpr int MaxDelkaParam = 200;

    TChyba() = default;
    // The parameter is cut to 200 characters.
    TChyba(int porStrHL, int chyba, const QString &param);

    int Por_Str_HL = 0; // party (ballot number) the error concerns, 0 for the precinct
    int Chyba = 0;      // check number
    QString Param;      // shown after the catalogue text, e.g. "(kand. č. 12)"; may be empty

    // Sort key of the protocol: party and check number, each right-aligned in two
    // characters, then the parameter.
    QString AsString() const;

    bool operator==(const TChyba &) const = default;
};
