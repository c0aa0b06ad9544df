/*
 * Clears the PM_ fields and Rezerva1 and Rezerva2 of a TS record, keeping all others.
 */
#include "data/VetyOkrsku.h"

void TVetaTS::vymazPoleProPM()
{
    PM_Znak.clear();
    PM_Cislo1 = 0;
    PM_Text1.clear();
    PM_Datum1.clear();
    PM_Cas1.clear();
    PM_Real1 = 0;
    PM_Cislo2 = 0;
    PM_Text2.clear();
    PM_Datum2.clear();
    PM_Cas2.clear();
    PM_Real2 = 0;
    Rezerva1 = 0;
    Rezerva2 = 0;
}
