#pragma once

#include "data/VetyOkrsku.h"
#include "export/DatovySouborOkrsku.h"
#include "platform/Result.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <optional>

// The note beside a precinct's data file that its votes were typed twice, compared
// field by field and agreed. Nothing that the receiving point reads refers to it: it is
// a small text file of this program, in UTF-8, one "name: value" line each.
//
// The note carries a fingerprint of the agreed votes, so the agreement holds only as
// long as the stored votes are those that were agreed: a later change of a vote, in
// whatever way it reached the data file, makes it void even before the note itself is
// rewritten to say so.
struct ZaznamShody
{
    bool Plati = false;      // the agreement stands ("ano")
    QDateTime Porovnano;     // when the second entry was agreed
    int PorovnanychPoli = 0; // fields typed in both entries
    int OpravenychPoli = 0;  // fields that differed and were settled
    QString Otisk;           // OtiskHlasu of the agreed record
    QDateTime Zruseno;       // when a later change voided the agreement
    QString DuvodZruseni;    // what voided it, in Czech

    bool operator==(const ZaznamShody &) const = default;
};

// The name of the note: the unchecked data file's name + ".shoda", whichever kind of
// data file the precinct has, e.g. "EO500011.00003.shoda".
QString NazevZaznamuShody(const IdentifikaceOkrsku &okrsek);

// A fingerprint (SHA-256, hex) of the votes the two entries compare: the four summary
// numbers and every candidate's votes of party slots 1..PocetVS. Derived fields, dates
// and the commission do not enter it.
QString OtiskHlasu(const DataOkrsku &data);

// The text of the note, and back. The reader refuses, naming `nazev`, a text that does
// not hold every line with a valid value.
QByteArray SestavZaznamShody(const ZaznamShody &zaznam);
Result<ZaznamShody> RozeberZaznamShody(const QByteArray &text, const QString &nazev);

// The precinct's note in `adresarDat`: nothing when there is none (the commission never
// typed the votes twice); an unreadable or damaged note is an error naming the file.
Result<std::optional<ZaznamShody>> NactiZaznamShody(const QString &adresarDat, const IdentifikaceOkrsku &okrsek);
// Writes the note as a whole (a failure leaves the previous one).
[[nodiscard]] Status UlozZaznamShody(const QString &adresarDat, const IdentifikaceOkrsku &okrsek,
                                     const ZaznamShody &zaznam);

// The agreement holds for these data: the note says so and its fingerprint is theirs.
bool ShodaPlati(const std::optional<ZaznamShody> &zaznam, const DataOkrsku &data);

// The reasons a standing agreement is voided for.
inline const QString DuvodZmenaHlasu = QStringLiteral("hlasy změněny při opravě dat");
inline const QString DuvodZruseniDat = QStringLiteral("pořízená data zrušena");

// Voids a standing agreement: the note is rewritten to say when and why. With `data`
// given, an agreement whose votes are still these stands. Nothing happens without a
// note whose agreement stands (also for a damaged note, which proves none).
[[nodiscard]] Status ZrusShodu(const QString &adresarDat, const IdentifikaceOkrsku &okrsek, const QDateTime &kdy,
                               const QString &duvod, const DataOkrsku *data = nullptr);
