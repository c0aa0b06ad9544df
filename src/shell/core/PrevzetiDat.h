#pragma once

// The receiving point's take-over of a precinct data file against the record "T/3"
// that the commission signed: the record carries the fingerprint of the file handed
// over, and the file is read only when the fingerprint typed from the paper is its own.
// Then it is decoded and checked as the precinct program checked it. No widgets: zqtool
// prevzeti asks and prints, this decides.
//
//   Result<SouborKPrevzeti> s = NactiSouborKPrevzeti(cesta);
//   Result<OtiskZeZapisu> z = CelyOtiskZeZapisu(typed);    // or two groups, SkupinyKOpisu
//   if (!Souhlasi(s->otisk, *z)) refuse, showing both;
//   Result<VysledekPrevzeti> v = PrevezmiData(*s, klicDat, adresarRegistru);

#include "checks/Kontroly.h"
#include "data/VetyOkrsku.h"
#include "platform/Result.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

// The file as read once: what is fingerprinted is what is decoded.
struct SouborKPrevzeti
{
    QString cesta;
    QByteArray bajty;
    QString otisk; // OtiskDat of `bajty`
};

// Reads the file within the data file's size limit; a missing or unreadable file is an
// error naming it.
Result<SouborKPrevzeti> NactiSouborKPrevzeti(const QString &cesta);

// What the operator typed from the paper: the groups (0-based) with their 4 digits.
struct OtiskZeZapisu
{
    QMap<int, QString> skupiny;
};

// The whole fingerprint as typed (blanks and case free); empty or not 64 hexadecimal
// digits is an error saying so.
Result<OtiskZeZapisu> CelyOtiskZeZapisu(const QString &text);
// One group as typed, for the group `skupina` (0-based); empty or not 4 hexadecimal
// digits is an error naming the group.
Result<QString> SkupinaZeZapisu(const QString &text, int skupina);

// Every group typed is the file's.
bool Souhlasi(const QString &otisk, const OtiskZeZapisu &zapis);
// The typed fingerprint written out, the groups not typed as "····".
QString TextOtiskuZeZapisu(const OtiskZeZapisu &zapis);

// One entry of the check protocol.
struct ChybaPrevzeti
{
    int strana = 0; // 0 for the precinct, else the party's place on the ballot
    int cislo = 0;
    QString text; // the catalogue's text with its parameter
};

struct VysledekPrevzeti
{
    DataOkrsku Data;
    // The check run with the registers ran (otherwise integrity only).
    bool Kontrolovano = false;
    VysledekKontrol Kontroly;
    QList<ChybaPrevzeti> Chyby;
    // The parties' names from the registers, in ballot order; empty without them.
    QStringList NazvyStran;
};

// Decodes the file as an exported ("O") data file with the data key: a damaged or
// foreign file, or one whose name belongs to another precinct, is refused with the
// reason. With `adresarRegistru` (a folder holding OKRSKY.RCD, STRANY.RCD,
// KANDIDAT.RCD, ZQRVOK.RCD and CISCHYB.RCD, as a receiving point's program folder does)
// the precinct is looked up and every check of the data file runs; the commission's
// part is on the paper, not in the file, and is not checked.
Result<VysledekPrevzeti> PrevezmiData(const SouborKPrevzeti &soubor, const QString &klicDat,
                                      const QString &adresarRegistru);
