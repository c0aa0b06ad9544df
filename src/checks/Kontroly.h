#pragma once

#include "checks/RegistrOkrsku.h"
#include "data/Adresare.h"
#include "data/TStanice.h"
#include "data/VetyOkrsku.h"
#include "data/VysledkoveSoubory.h"
#include "platform/Result.h"

#include <QChar>
#include <QString>
#include <functional>

class TChybProt;

// What the check-run step loads for one precinct and council type and then checks.
// The caller keeps it for what follows the run (the summary recomputed and the data
// stored again, the protocol printed with the council's name).
struct StavOkrsku
{
    DataOkrsku Data;
    RegistrOkrsku Registr;
    VysledkoveSoubory Vysledky;
    // 'O' or 'E' for the data file that was read; null when the precinct had none.
    QChar NactenyDruh;
};

struct VysledekKontrol
{
    // False when the register does not list the precinct for the council type: the
    // step stopped there, nothing was checked and the protocol is as it was.
    bool OkrsekVRegistru = false;
    bool JsouChyby = false;         // a blocking error: export and printing refused
    bool JsouPropustitelne = false; // a passable error
    bool JsouUpozorneni = false;    // a warning

    // KontrolyOK / ExportOK of the main window after this run.
    bool BezBlokujicichChyb() const { return OkrsekVRegistru && !JsouChyby; }
};

// Fills `data` from the precinct's stored data file (the "O" file when it exists, else
// the "E" file) for the precinct `okrsek` as the register lookup completed it, and
// returns the kind read: a null QChar when the precinct has no data file (the records
// stay cleared). The check run gets it from whoever knows the file format.
using NacitaniDat = std::function<Result<QChar>(const TOkrsekRec &okrsek, int typZastup, DataOkrsku &data)>;

// The check-run step up to the run itself: clears the records, looks the station's
// precinct up for `typZastup`, loads the data file through `nactiData`, sections I
// and III (and the commission names when two or more members are present), the
// council's lists, and runs every check into `prot`. `vybrano` is who started it (5:
// the user or the entry form's save; only then are the records' error marks reset).
// Any file that cannot be read ends the step with its Czech error text.
Result<VysledekKontrol> Kontroly(const Adresare &adresare, const TStanice &stanice, int typZastup, int vybrano,
                                 const NacitaniDat &nactiData, TChybProt &prot, StavOkrsku &stav);

// The step after the run: the station record's export state of the council type
// becomes "N" (checked, not exported); every other byte of the file stays.
[[nodiscard]] Status OznacKontrolu(const Adresare &adresare, int typZastup);
