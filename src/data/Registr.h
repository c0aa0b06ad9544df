#pragma once

#include "data/Limity.h"
#include "data/RegistrZaznamy.h"
#include "platform/Result.h"

#include <QList>
#include <QString>
#include <array>

// Lookups of the precinct program in the register files. Every lookup opens its file,
// scans it from the first record and closes it again.

// Candidate table: [list number 1..45][candidate number 1..70]; index 0 is unused.
class TabulkaKandidatu
{
public:
    TabulkaKandidatu();
    // Every entry becomes 15 hyphens, 20 hyphens, "---", "-".
    void reset();
    TKandidatRec &at(int strana, int kandidat) { return m_entries[index(strana, kandidat)]; }
    const TKandidatRec &at(int strana, int kandidat) const { return m_entries[index(strana, kandidat)]; }

private:
    static size_t index(int strana, int kandidat) { return size_t(strana) * (PocetKandidatuHL + 1) + size_t(kandidat); }
    std::vector<TKandidatRec> m_entries;
};

// True when a record with equal Obec (exact), Okrsek and TypZastup exists. Afterwards
// the fields NazevObce..NazevNuts of `okrsek` are those of the last record read: the
// match, or the file's last record when there is none.
Result<bool> NajdiOkrsek(const QString &okrskyPath, TOkrsekRec &okrsek);
// True when a record with that Obec exists; `zaznam` holds the first such record, or
// the file's last record when there is none.
Result<bool> NajdiObec(const QString &okrskyPath, const QString &obec, TOkrsekRec &zaznam);
Result<bool> ExistujeObec(const QString &okrskyPath, const QString &obec);
// The lists of the council and electoral district of `okrsek` (compared as integers),
// in file order; at most 45.
Result<QList<TStranaRec>> NactiStrany(const QString &stranyPath, const TOkrsekRec &okrsek);
// Resets the table, then stores every candidate of the council and district of
// `okrsek`. Returns the number of stored candidates whose Platnost is "A".
Result<int> NactiKandidaty(const QString &kandidatPath, const TOkrsekRec &okrsek, TabulkaKandidatu &tabulka);
// VolSeznam of the last matching record; 0 when none matches.
Result<qint32> PocetVolicu(const QString &rvokPath, const QString &obec, qint32 okrsek);
