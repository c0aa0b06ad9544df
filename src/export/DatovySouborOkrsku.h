#pragma once

#include "data/VetyOkrsku.h"
#include "export/Poznamky.h"
#include "platform/Result.h"

#include <QByteArray>
#include <QChar>
#include <QIODevice>
#include <QString>

// The precinct data file: the result of one precinct for one council type, stored as
// a container (key KlicDat) whose content is one line of fixed-width single-byte text:
// TVetaT3 (59 characters), PocetVS TVetaHL records (323 each), TVetaTS (250) and, in
// "E" files only, one 215-character record per non-empty remark.
//
// File name: kind ('E' unchecked, 'O' passed the check run) + council letter ('O' for
// council type 1, 'C' for type 2) + municipality code + "." + five-digit precinct,
// e.g. "OO123456.00002".
//
// Every function returns its error as a value (Czech text). A reader that fails leaves
// the records cleared (DataOkrsku::vymaz), never half-filled.

// Field widths of the line.
constexpr int DelkaVetyT3 = 59;
constexpr int DelkaVetyHL = 323;
constexpr int DelkaVetyTS = 250;
constexpr int DelkaVetyPoznamky = 215;

// The precinct a data file belongs to: the municipality code as held in the current
// precinct key (its characters go into the file name), the precinct number and the
// council type (1 or 2).
struct IdentifikaceOkrsku
{
    QString Obec;
    qint32 Okrsek = 0;
    int TypZastup = 1;

    bool operator==(const IdentifikaceOkrsku &) const = default;
};

// "EO123456.00002"; empty when an argument is invalid (kind other than 'E'/'O', council
// type other than 1/2, municipality code not 1 to 6 letters or digits, precinct outside
// 0..99999). The save and load functions report such arguments as errors.
QString NazevDatovehoSouboru(QChar druh, int typZastup, const QString &obec, int okrsek);
QString NazevDatovehoSouboru(QChar druh, const IdentifikaceOkrsku &okrsek);

// The kind a file name stands for: its first letter ('E' or 'O', either case); a null
// QChar when the name starts otherwise.
QChar DruhZNazvu(const QString &cestaNeboNazev);

// --- The line (content of the container) -------------------------------------------
// Composes the line in code page 1250: TVetaT3, TVetaHL 1..PocetVS (the position field
// written as the record's place), TVetaTS and, unless `druh` is 'O', the remarks 1..99
// whose text is not empty. Fails, naming the field, when a value does not fit its
// width, a text holds a line end or a character code page 1250 lacks, or PocetVS > 45.
Result<QByteArray> SestavRadekDat(QChar druh, const DataOkrsku &data, const Poznamky &poznamky);
// Parses a line. `data` is cleared first. Unless `druh` is 'O' the remarks are emptied
// and refilled; for 'O' they are left as they are. Refused, naming the record and the
// field: any field that does not hold its value, anything after TVetaTS in an 'O' line,
// a remark record cut short or numbered outside 1..99. On failure `data` (and for a
// non-'O' kind `poznamky`) are left cleared.
[[nodiscard]] Status RozeberRadekDat(const QByteArray &radek, QChar druh, DataOkrsku &data, Poznamky &poznamky);

// --- One file, by path -------------------------------------------------------------
// Writes the container to `cesta` atomically (temporary file in the same directory,
// flushed and synced, renamed over it): a failure leaves the previous file intact.
[[nodiscard]] Status ZapisDatovySoubor(const QString &cesta, QChar druh, const DataOkrsku &data,
                                       const Poznamky &poznamky, const QString &klicDat);
// The same into a device (the container's bytes only).
[[nodiscard]] Status ZapisDatovySoubor(QIODevice &vystup, QChar druh, const DataOkrsku &data, const Poznamky &poznamky,
                                       const QString &klicDat);
// Reads a data file. A missing file is an error here (see NactiDataOkrsku).
[[nodiscard]] Status CtiDatovySoubor(const QString &cesta, QChar druh, DataOkrsku &data, Poznamky &poznamky,
                                     const QString &klicDat);
// The same for the file's bytes already read from `cesta` (named in messages), so that
// what is decoded is exactly what was compared or fingerprinted.
[[nodiscard]] Status RozeberDatovySoubor(const QByteArray &kontejner, const QString &cesta, QChar druh,
                                         DataOkrsku &data, Poznamky &poznamky, const QString &klicDat);

// --- The precinct's file in the data directory -------------------------------------
// Writes the file of kind `druh` ('E' or 'O') for the precinct into `adresarDat`
// (ending in "/"). The new file replaces the old one only once it is completely on
// disk. Saving an 'O' file where no 'O' file was before then removes the precinct's
// 'E' file; saving an 'E' file never removes the 'O' file. A failed save leaves the
// previous file intact and says so.
[[nodiscard]] Status UlozDataOkrsku(const QString &adresarDat, QChar druh, const IdentifikaceOkrsku &okrsek,
                                    const DataOkrsku &data, const Poznamky &poznamky, const QString &klicDat);

// Clears `data` and, when the file of kind `druh` exists, fills it from the file: true
// when the file existed. Remarks as RozeberRadekDat (untouched when the file is
// missing). A damaged file is an error and leaves `data` cleared.
[[nodiscard]] Result<bool> NactiDataOkrsku(const QString &adresarDat, QChar druh, const IdentifikaceOkrsku &okrsek,
                                           DataOkrsku &data, Poznamky &poznamky, const QString &klicDat);

// True when the precinct's file of kind `druh` exists in `adresarDat`.
bool ExistujeDatovySoubor(const QString &adresarDat, QChar druh, const IdentifikaceOkrsku &okrsek);
// Deletes the precinct's file of kind `druh` when it exists (a missing file is fine).
[[nodiscard]] Status SmazDatovySoubor(const QString &adresarDat, QChar druh, const IdentifikaceOkrsku &okrsek);

// How a copy of the data file succeeded: by the system's file copy, or by the fallback
// copy in blocks.
enum class ZpusobKopie { Systemova = 1, PoBlocich = 2 };

// Copies the precinct's 'O' file from `adresarDat` into the directory `cil` (ending in
// "/") under the same name, replacing a file of that name; a failure names the file and
// the reason. The copy is synced to the device before success is reported; a failed
// copy leaves no partial file under the target name.
[[nodiscard]] Result<ZpusobKopie> KopirujDataOkrsku(const QString &adresarDat, const QString &cil, const QString &obec,
                                                    int okrsek, int typZastup);
