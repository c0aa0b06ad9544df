#pragma once

#include "checks/RegistrOkrsku.h"
#include "data/VetyOkrsku.h"
#include "entry/core/PoleVstupu.h"
#include "entrylog/ZaznamShody.h"
#include "platform/Result.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

// The blind second entry of the votes: the same fields typed a second time by someone
// who does not see the first entry, compared field by field, every difference settled
// by the commission, and only then stored. A swap of two candidates' votes keeps every
// sum right and so passes every check; only a second, independent entry catches it.

// A field both entries type: a summary number (strana 0) or a candidate's votes.
struct PolePorizeni
{
    int strana = 0;   // ballot number of the party; 0 for a summary number
    int kandidat = 0; // candidate number; for a summary number 0..3 in the order of Souhrn
    bool souhrn() const { return strana == 0; }

    bool operator==(const PolePorizeni &) const = default;
};

// How a difference was settled.
enum class ZdrojHodnoty { Nerozhodnuto, Prvni, Druhe, Treti };

// One field the two entries typed differently.
struct RozdilPorizeni
{
    PolePorizeni pole;
    QString strana;   // "2: Strana 2"; "T/3 - odd. II" for a summary number
    QString kandidat; // "5. J. Novák"; the summary number's caption
    qint64 prvni = 0;
    qint64 druhe = 0;
    // The party's votes in each entry (the summary numbers: 0), so that a swap within a
    // party (equal totals) is told from a miscount.
    qint64 hlasyStranyPrvni = 0;
    qint64 hlasyStranyDruhe = 0;
    ZdrojHodnoty zdroj = ZdrojHodnoty::Nerozhodnuto;
    qint64 plati = 0; // the settled value (when zdroj is not Nerozhodnuto)

    bool rozhodnuto() const { return zdroj != ZdrojHodnoty::Nerozhodnuto; }
};

class KontrolniPorizeni
{
public:
    // The fields typed in both entries, in the order the form takes them: the four
    // summary numbers, then party by party (list order) every valid candidate.
    static QList<PolePorizeni> PoleKPorizeni(const RegistrOkrsku &registr);
    // The most digits the field takes.
    static int Kapacita(const PolePorizeni &pole);
    static qint64 Hodnota(const DataOkrsku &data, const PolePorizeni &pole);
    static void NastavHodnotu(DataOkrsku &data, const PolePorizeni &pole, qint64 hodnota);
    // Every field of the second entry empty (0); the rest of the record stays.
    static void VymazHlasy(DataOkrsku &data, const RegistrOkrsku &registr);
    // The captions of the difference list.
    static QString NazevStrany(const RegistrOkrsku &registr, int strana);
    static QString NazevPole(const RegistrOkrsku &registr, const PolePorizeni &pole);

    // Compares the first entry (the stored record) with the second. A difference settled
    // in an earlier comparison that both entries still show alike keeps its decision. The
    // registers must outlive the comparison.
    void Porovnej(const DataOkrsku &prvni, const DataOkrsku &druhe, const RegistrOkrsku &registr);

    const QList<RozdilPorizeni> &Rozdily() const { return m_rozdily; }
    int PorovnanychPoli() const { return m_porovnanych; }
    int Zbyva() const;
    bool Shoda() const { return Zbyva() == 0; }

    // The commission settles difference i on the value of one entry...
    void Vyber(int i, ZdrojHodnoty zdroj);
    // ... or types it a third time: digits only, at most the field's capacity; a
    // refusal says why and changes nothing.
    [[nodiscard]] Status Zadej(int i, const QString &text);

    // The first entry with every settled value, every party recomputed: what is stored
    // once no difference is left.
    DataOkrsku Vysledek() const;
    // The note stored beside the data file `ulozena` (the record as finally stored).
    ZaznamShody Zaznam(const DataOkrsku &ulozena, const QDateTime &kdy) const;

private:
    DataOkrsku m_prvni;
    const RegistrOkrsku *m_registr = nullptr;
    QList<RozdilPorizeni> m_rozdily;
    int m_porovnanych = 0;
};
