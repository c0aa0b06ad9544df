#pragma once

#include "data/Adresare.h"
#include "data/RegistrZaznamy.h"
#include "data/TStanice.h"
#include "platform/Result.h"

#include <QString>

// Who started the running step of the main window.
enum class Vybrano : int {
    Necinny = 2,            // idle or data entry
    KontrolaExportem = 3,   // check run started by the export
    ExportZUlozeni = 4,     // export started from the entry form's save
    KontrolaUzivatelem = 5, // check run started by the user or by the save
};

// The main window's workflow state of one run of the program.
struct PracovniStav
{
    bool KontrolyOK = false;  // the last check run found no blocking error
    bool ExportOK = false;    // export allowed; set with KontrolyOK by the check run
    bool DataOK = false;      // a precinct data file was found for the last action
    bool JeZastup1 = false;   // the register lists council type 1 for the precinct
    bool JeZastup2 = false;   // ... and type 2
    quint16 PomTypZastup = 1; // the council type the current action works on
    Vybrano vybrano = Vybrano::Necinny;

    // At each start: checks not passed, export not allowed, idle.
    void vychozi()
    {
        KontrolyOK = false;
        ExportOK = false;
        vybrano = Vybrano::Necinny;
    }
    bool obaTypy() const { return JeZastup1 && JeZastup2; }
};

// The current precinct key for a council type: the station's municipality and
// precinct, the type as one digit. The register lookup completes the rest.
TOkrsekRec AktualniOkrsekPro(const TStanice &stanice, int typZastup);

// Looks the station's precinct up for council type 1 and then type 2: `stav` with
// JeZastup1/JeZastup2 and PomTypZastup (the last type found) set.
Result<PracovniStav> ZjistiTypyZastupitelstev(const Adresare &adresare, const TStanice &stanice, PracovniStav stav);

// The texts of the main window's status bar.
struct StatusTexty
{
    QString obec;
    QString okrsek;
    QString okres;
};
StatusTexty StatusZeStanice(const TStanice &stanice);

// The caption of the main window and of the application.
inline const char *const TitulekAplikace = "Ravu - dororivo zuvivuv";
inline const char *const TitulekHlavnihoOkna =
    "Volby do zastupitelstev obcí - pořízení dat okrskovými volebními komisemi";
