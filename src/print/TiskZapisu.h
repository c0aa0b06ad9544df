#pragma once

#include "data/Registr.h"
#include "data/RegistrZaznamy.h"
#include "data/VetyOkrsku.h"
#include "data/VysledkoveSoubory.h"
#include "platform/Result.h"

#include <QList>
#include <QString>
#include <QStringList>

class TChybProt;
class Tisk;
class VystupTisku;
struct StavOkrsku;
struct TStanice;

// The printed record "T/3" of a precinct and council type: the first sheet (sections I
// and II), the continuation sheet (the party table and section III, with a further
// sheet when the members' names run over), then the copy of the marked ballot with
// every party and candidate and its closing block. Every sheet ends with the footer
// that carries the precinct's identification, the control number, "List: n/m - ZQ"
// and the time stamp of the print run.
//
// The main window prints it after an export:
//
//   UdajeZapisu u = UdajeZapisu::zeStavu(okrsek(), stanice(), chybProt(), adresa);
//   Tisk tisk;
//   ParametryTiskuZapisu p; // the export's print run: copies, then the preview
//   p.kopie = kopie;
//   Status s = TiskZapisu(tisk, u, p, vystupTisku());

// Everything the record prints, loaded by the caller.
struct UdajeZapisu
{
    // The OKRSKY record of the precinct as the register lookup completed it:
    // NazevObce, NazevNuts, NazevZast, Obvody, CObvodu, Mandaty.
    TOkrsekRec AktualniOkrsek;
    // The station record's election days and font suffix (" CE" or empty).
    QString DatumVoleb;
    QString PismoSuffix;
    // TVetaT3, the party slots 1..45 (Hlasy, HlasyKand, PoslKand) and TVetaTS (its
    // Kontrola is the control number of the footer).
    DataOkrsku Data;
    // Sections I and III as typed (HLASO.RCD).
    THlaso Hlaso;
    // The further members present (the texts of KOMISE.RCD), in stored order.
    QStringList Clenove;
    // The council's lists in ballot order (STRANY.RCD) and their candidates.
    QList<TStranaRec> Strany;
    TabulkaKandidatu Kandidati;
    // The error numbers of the last check run's protocol, in protocol order; the first
    // footer lists the passable ones and the warnings.
    QList<int> CislaChyb;
    // The information web address of the demonstration footer (a setting).
    QString AdresaInformaci;
    // The data file the record goes with: its name and its fingerprint (OtiskDat). With
    // both set, the commission's part ends with the line "Otisk datového souboru".
    QString SouborDat;
    QString OtiskDat;

    // From what the check-run step loaded, the station record, the protocol of that
    // run and the settings' information address.
    static UdajeZapisu zeStavu(const StavOkrsku &stav, const TStanice &stanice, const TChybProt &prot,
                               const QString &adresaInformaci);
};

// The error numbers of a protocol, in its order.
QList<int> CislaChybProtokolu(const TChybProt &prot);

// The footer's error line without its caption: the numbers 6 to 12, 91 to 97 and 99
// among `cislaChyb`, in their order, separated by ", " ("7, 93"); empty when none.
QString SeznamChybTisku(const QList<int> &cislaChyb);

// True when any text of sections I or III that the record prints is filled in.
bool JeVyplnenZapis(const THlaso &hlaso);

// What one composition depends on besides the data.
struct ParametryZapisu
{
    int dnyVoleb = 2;     // days of voting: 1 strikes the second day's lines through
    bool demo = true;     // the demonstration lines in every footer
    QString CasovaZnacka; // "dd.mm.yyyy hh:mm:ss,zzz", one moment for the whole run
};

// One composition of the whole record into the document of `tisk`, which the caller has
// initialised (InicializaceTisku with the summary record's Kontrola, PismoSuffix) and
// whose ListuCelkem is already known (or 0 in the counting run). Afterwards
// tisk.ListCislo - 1 is the number of sheets.
void SestavZapis(Tisk &tisk, const UdajeZapisu &udaje, const ParametryZapisu &parametry);

// The start of every print run of the record: initialises `tisk` (the font suffix, the
// summary record's Kontrola for the footer) and counts the sheets by a composition that
// records nothing, so that tisk.ListuCelkem, which every footer shows, is known. Returns
// what the run's compositions depend on, stamped with the moment the clock of `tisk`
// reads now.
ParametryZapisu PripravZapis(Tisk &tisk, const UdajeZapisu &udaje, int dnyVoleb = 2, bool demo = true);

// How a print run of the record goes; the defaults are those of the export.
struct ParametryTiskuZapisu
{
    bool nahledPred = false; // one composition to the preview instead of the printer
    bool nahledPo = true;    // after the copies, one more composition in the preview
    int kopie = 1;           // compositions sent straight to the printer (at least one)
    int dnyVoleb = 2;        // see ParametryZapisu
    bool demo = true;
};

// The print run: initialises `tisk`, counts the sheets by a composition that records
// nothing, then either shows one composition in the preview (`nahledPred`) or sends
// `kopie` compositions straight to the printer, each a job titled "ZQT3.pdf", and
// then, with `nahledPo`, shows one more in the preview.
[[nodiscard]] Status TiskZapisu(Tisk &tisk, const UdajeZapisu &udaje, const ParametryTiskuZapisu &parametry,
                                VystupTisku &vystup);
