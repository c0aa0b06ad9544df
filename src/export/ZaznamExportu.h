#pragma once

#include "export/DatovySouborOkrsku.h"
#include "platform/Result.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <optional>

// The note beside a precinct's data file of its last export: when, which file and the
// fingerprint of the copy read back from the target, the one printed on the record. A
// small text file of this program (UTF-8, one "name: value" line each); nothing the
// receiving point reads refers to it. Any later save of the data voids it, and the note
// then says when and why, as the note of a second entry does.
struct ZaznamExportu
{
    bool Plati = false;    // no save since the export
    QDateTime Exportovano; // when the copy was made and read back
    QString Soubor;        // the name of the file exported ("OO500011.00003")
    QString Otisk;         // OtiskDat of the copy read back
    QDateTime Zruseno;     // when a later save voided it
    QString DuvodZruseni;  // what voided it, in Czech

    bool operator==(const ZaznamExportu &) const = default;
};

// "OO500011.00003.export": the checked data file's name + ".export".
QString NazevZaznamuExportu(const IdentifikaceOkrsku &okrsek);

// The text of the note, and back; the reader refuses, naming `nazev`, a text without
// every line and a valid value in it.
QByteArray SestavZaznamExportu(const ZaznamExportu &zaznam);
Result<ZaznamExportu> RozeberZaznamExportu(const QByteArray &text, const QString &nazev);

// The precinct's note in `adresarDat`: nothing when the type was never exported; an
// unreadable or damaged note is an error naming the file.
Result<std::optional<ZaznamExportu>> NactiZaznamExportu(const QString &adresarDat, const IdentifikaceOkrsku &okrsek);
// Writes the note as a whole (a failure leaves the previous one).
[[nodiscard]] Status UlozZaznamExportu(const QString &adresarDat, const IdentifikaceOkrsku &okrsek,
                                       const ZaznamExportu &zaznam);

// The reasons a note is voided for.
inline const QString DuvodUlozeniDat = QStringLiteral("data znovu uložena");
inline const QString DuvodZruseniExportovanych = QStringLiteral("pořízená data zrušena");

// Voids a note that stands: it is rewritten to say when and why. Nothing happens
// without one (also for a damaged note, which proves nothing).
[[nodiscard]] Status ZrusZaznamExportu(const QString &adresarDat, const IdentifikaceOkrsku &okrsek,
                                       const QDateTime &kdy, const QString &duvod);
