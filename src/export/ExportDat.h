#pragma once

#include "data/Adresare.h"
#include "data/TStanice.h"
#include "platform/Result.h"
#include "platform/VyjimatelneJednotky.h"

#include <QList>
#include <QString>
#include <functional>

// The choices and the copy of the export dialog: where the checked precinct data file
// goes (a removable volume or the Export folder of the program) and what the user is
// told afterwards.

struct CilExportu
{
    QString text;    // the list item as shown
    QString adresar; // target directory, ending in "/"
    bool pevnyDisk = false;
};

// "OO999999.00999": the export file of a council type, named by the station's
// municipality and precinct.
QString NazevSouboruExportu(const TStanice &stanice, int typZastup);

// One item per removable volume with a readable medium ("<mount point> - vyjímatelné
// zařízení"), then "do adresáře <program folder>Export " as the last one.
QList<CilExportu> CileExportu(const QString &adresarProgramu, const QList<platform::TZarExp> &zarizeni);

// What the user is told after a successful copy.
struct InfoExportu
{
    QString InfoTitulek;
    QString InfoText; // lines separated by "\r"
    QString Soubor;   // the name of the file exported
    QString Otisk;    // the fingerprint of the copy as read back from the target
};

// Copies the council type's "O" file to the target, then reads the copy back, compares
// its fingerprint with the stored file's and decodes it: only a copy that holds exactly
// the stored file counts as exported, and the text tells its fingerprint. A copy that
// does not is removed again. A failure says why (the export dialog shows it
// below "Export se nepovedl.").
// `predCtenim` (optional) runs between the copy and its read-back, with the copy's path.
Result<InfoExportu> ExportujData(const CilExportu &cil, const Adresare &adresare, const TStanice &stanice,
                                 int typZastup, const QString &klicDat,
                                 const std::function<void(const QString &kopie)> &predCtenim = {});

// Safe removal of the removable volume at `pozice`: runs the program folder's helper
// "removedrive" with the mount point (at most 15 seconds, polled every 500 ms through
// `pockej`), then lists the removable volumes again. True when the volume is gone.
struct LimityOdebrani
{
    int limitProgramuMs = 15000; // the helper's process group is killed after this
    int krokMs = 500;            // poll interval of the caller
    int kroku = 31;              // polls at most
};
bool OdeberJednotku(const QString &adresarProgramu, const QString &pozice,
                    const platform::VyjimatelneJednotky &jednotky, const std::function<void(int ms)> &pockej,
                    const LimityOdebrani &limity = {});
