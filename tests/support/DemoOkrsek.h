#pragma once

// The demonstration precinct 999 of municipality 999999 as the zqtool tests use it:
// installed with `zqtool instalace` from the delivered registers, its data files written
// with `zqtool data --zapis`. One council (type 1) of 37 seats in district 1, six lists
// with 37, 8, 5, 12, 6 and 3 candidates (candidate 4 of list 2 withdrawn), 847 voters.

#include "data/VetyOkrsku.h"
#include "support/TestSupport.h"

#include <QString>
#include <array>
#include <gtest/gtest.h>

namespace testsupport::demo {

inline constexpr int Stran = 6;
inline constexpr std::array<int, Stran> Kandidatu = {37, 8, 5, 12, 6, 3};
// False for the withdrawn candidate.
inline bool Platny(int strana, int kandidat)
{
    return !(strana == 2 && kandidat == 4);
}

struct Hlasovani
{
    qint32 zapsanych = 847;
    int vydanych = 600;
    int odevzdanych = 598;
    std::array<int, Stran> hlasu = {100, 100, 100, 100, 100, 100}; // each valid candidate of list p
};

// The record with the votes of `h` for every valid candidate and the valid votes their
// sum; the derived fields are left to Prepocitej.
DataOkrsku Zapis(const Hlasovani &h = {});
// Computes the derived fields of every list (ProcDopoctiHL), then the closing record.
void Prepocitej(DataOkrsku &d);
// Computes the closing record only (ProcDopoctiTS, at a fixed time and random number).
void PrepocitejTS(DataOkrsku &d);

// A test on a fresh installation of the demonstration precinct.
class DemoOkrsekTest : public ::testing::Test
{
protected:
    void SetUp() override;
    // Stores the commission: 9 members, 7 present, the recorder, the delegate and the
    // members 2 to 7.
    void UlozKomisi();
    // Writes the data file `nazev` ("OO999999.00999", ...) through zqtool data --zapis.
    void Uloz(const QString &nazev, const DataOkrsku &d);

    TempDir dir;
    QString okrsek; // the precinct's folder, ending in "/"
};

// The demonstration precinct with its commission stored (UlozKomisi).
class DemoSKomisiTest : public DemoOkrsekTest
{
protected:
    void SetUp() override;
};

} // namespace testsupport::demo
