// zqtool odkaz: what a menu or desktop entry of an installation starts, read with the
// same parser the uninstaller uses (scripts start the program exactly as the entry says).

#include "Prikazy.h"

#include "platform/OdkazProgramu.h"

namespace {

int spust(const Volani &v, QTextStream &out, QTextStream &err)
{
    Result<platform::OdkazProgramu> o = platform::NactiOdkaz(v.argument(0));
    if (!o.ok()) {
        err << o.error() << "\n";
        return 1;
    }
    out << o->cil << "\n" << o->argument << "\n" << o->pracovniAdresar << "\n";
    return 0;
}

PrikazRegistrace registrace{{
    .nazev = QStringLiteral("odkaz"),
    .popis = QStringLiteral("vypíše program, argument a pracovní adresář zástupce"),
    .argumenty = {{"SOUBOR.desktop", "zástupce v nabídce nebo na ploše"}},
    .podrobnosti = QStringLiteral("Vypíše tři řádky: program (Exec), jeho argument (prázdný, když žádný není)\n"
                                  "a pracovní adresář (Path)."),
    .spust = &spust,
}};

} // namespace
