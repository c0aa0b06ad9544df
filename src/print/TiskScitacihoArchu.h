#pragma once

#include "data/Adresare.h"
#include "data/Registr.h"
#include "data/RegistrZaznamy.h"
#include "platform/Result.h"

#include <QList>
#include <QString>

class Tisk;
class VystupTisku;
struct RegistrOkrsku;
struct TStanice;

// The auxiliary counting sheets ("Pomocný sčítací arch"): one table per list of the
// council with a row per candidate and tally cells of ten votes each, in A4 landscape,
// A4 portrait or A3 portrait, always shown in the preview first.
//
// The main window's ScitaciArch(papir, velikost):
//
//   Result<UdajeArchu> u = NactiUdajeArchu(adresare(), stanice(), typ, adresaInformaci);
//   if (!u.ok()) { show u.error(); return; }
//   show TZ_infoE_F with TitulekArchu(), InfoTitulekArchu(u->Strany.size()), InfoTextArchu();
//   Tisk tisk;
//   ParametryArchu p;
//   p.papir = papir;
//   p.velikost = velikost;
//   Status s = TiskArchu(tisk, *u, p, vystupTisku());

struct UdajeArchu
{
    QString Obec;      // the station's municipality code
    QString NazevObce; // the station's Nazev
    qint32 Okrsek = 0; // the station's precinct
    // The precinct's OKRSKY record for the council type (NazevZast, CObvodu).
    TOkrsekRec AktualniOkrsek;
    // The council's lists in register order and their candidates.
    QList<TStranaRec> Strany;
    TabulkaKandidatu Kandidati;
    QString PismoSuffix;     // the station's PismoCE
    QString AdresaInformaci; // the information web address (a setting)

    static UdajeArchu zRegistru(const RegistrOkrsku &registr, const TStanice &stanice, const QString &adresaInformaci);
};

// Looks the station's precinct up for `typZastup` and reads the council's lists and
// candidates. A register that cannot be read, or a precinct it does not list, is an
// error with its Czech text.
Result<UdajeArchu> NactiUdajeArchu(const Adresare &adresare, const TStanice &stanice, int typZastup,
                                   const QString &adresaInformaci);

// The information dialog shown before the preview: caption, heading ("\r" breaks
// lines) and text.
QString TitulekArchu();
QString InfoTitulekArchu(int pocetStran);
QString InfoTextArchu();

// Tally columns of a layout: 8 on A4 portrait, 15 on A4 landscape and A3 portrait.
// `papir` 1 is portrait, 0 landscape; `velikost` "A4" or "A3".
int PocetSloupcuArchu(int papir, const QString &velikost);

// How the sheets are laid out.
struct ParametryArchu
{
    bool demo = true;                        // the demonstration lines
    bool stranaNaList = true;                // every list on a sheet of its own
    bool sDiakritikou = true;                // Czech letters as they are, not without their marks
    int papir = 1;                           // 1 portrait, 0 landscape
    QString velikost = QStringLiteral("A4"); // "A4" or "A3"
};

// One composition into the document of `tisk` (no output).
void SestavArch(Tisk &tisk, const UdajeArchu &udaje, const ParametryArchu &parametry);

// Composes the sheets and shows them in the preview, from which the user prints.
[[nodiscard]] Status TiskArchu(Tisk &tisk, const UdajeArchu &udaje, const ParametryArchu &parametry,
                               VystupTisku &vystup);
