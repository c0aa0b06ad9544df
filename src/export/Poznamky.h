#pragma once

#include "data/RadekVet.h"

#include <QString>
#include <array>

// The remarks of a precinct's result: 99 texts of up to 200 characters, numbered 1 to
// 99. The program does not show or edit them; they are read from an "E" data file and
// written back into the next "E" file.
struct Poznamky
{
    static constexpr int Pocet = 99;
    static constexpr int Delka = TVetaPoznamky::DelkaTextu;

    // Index 1..99; index 0 is unused.
    std::array<QString, Pocet + 1> text{};

    QString &operator[](int cislo) { return text[size_t(cislo)]; }
    const QString &operator[](int cislo) const { return text[size_t(cislo)]; }
    void vymaz() { text.fill(QString()); }
    bool operator==(const Poznamky &) const = default;
};
