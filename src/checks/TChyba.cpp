/*
 * Builds one error entry and the text key the protocol sorts by.
 */
#include "checks/TChyba.h"

TChyba::TChyba(int porStrHL, int chyba, const QString &param)
    : Por_Str_HL(porStrHL), Chyba(chyba), Param(param.left(MaxDelkaParam))
{
}

QString TChyba::AsString() const
{
    const QLatin1Char blank(' ');
    // Party 3, check 6 gives " 3 6"; width two is a minimum, so 123 stays three characters.
    return QString::number(Por_Str_HL).rightJustified(2, blank) + QString::number(Chyba).rightJustified(2, blank) +
           Param;
}
