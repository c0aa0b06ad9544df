#pragma once

#include "data/TChybaInfo.h"
#include "platform/Result.h"

#include <QList>
#include <QString>

// The error catalogue in memory: every record of CISCHYB.RCD in file order. The texts
// of the checks come from here by number; none is built into the program.
class TCisChyb
{
public:
    // An empty catalogue; every lookup yields the entry of a missing number (below).
    TCisChyb();

    // Reads adresarProgramu + "CISCHYB.RCD" (name looked up case-insensitively).
    static Result<TCisChyb> Create(const QString &adresarProgramu);
    // Reads a catalogue file of 72-byte records; a missing or broken file is an
    // input/output error.
    static Result<TCisChyb> NactiSoubor(const QString &path);

    // Appends one entry after those read (tests and callers that build a catalogue).
    void Pridej(const TChybaInfo &info);
    void Clear();

    // The first entry with this number, or when there is none the entry Chyba = -1,
    // TypChyby empty, ZkrText "Chyba nenalezena".
    const TChybaInfo &NajdiChybu(int iChyba) const;

    int Count() const { return int(m_polozky.size()); }
    const TChybaInfo &at(int index) const { return m_polozky.at(index); }

    static constexpr const char *NazevSouboru = "CISCHYB.RCD";

private:
    QList<TChybaInfo> m_polozky;
    TChybaInfo m_nenalezena;
};
