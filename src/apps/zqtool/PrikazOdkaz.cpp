// zqtool odkaz: what a menu or desktop entry of an installation starts, read with the
// same parser the uninstaller uses (scripts start the program exactly as the entry says).

#include "Prikazy.h"

#include "platform/OdkazProgramu.h"

namespace {

int spust(const QStringList &args, QTextStream &out, QTextStream &err)
{
    if (args.size() != 1 || args.first().startsWith(QLatin1String("--"))) {
        err << "Zadejte soubor zástupce. Nápovědu vypíše: zqtool odkaz --help\n";
        return KodChybnePouziti;
    }
    Result<platform::OdkazProgramu> o = platform::NactiOdkaz(args.first());
    if (!o.ok()) {
        err << o.error() << "\n";
        return 1;
    }
    out << o->cil << "\n" << o->argument << "\n" << o->pracovniAdresar << "\n";
    return 0;
}

PrikazRegistrace registrace{"odkaz", "vypíše program, argument a pracovní adresář zástupce",
                            "zqtool odkaz SOUBOR.desktop\n\n"
                            "Vypíše tři řádky: program (Exec), jeho argument (prázdný, když žádný není)\n"
                            "a pracovní adresář (Path).",
                            &spust};

} // namespace
