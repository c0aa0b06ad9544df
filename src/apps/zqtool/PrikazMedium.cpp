// zqtool medium: builds an installation medium from the programs and a folder of
// registers (the CMake target `medium` runs it on the demonstration registers).

#include "Prikazy.h"

#include "setup/VyrobaMedia.h"

#include <QFileInfo>

namespace {

int spust(const QStringList &args, QTextStream &out, QTextStream &err)
{
    ZadaniMedia z;
    QString *cile[] = {&z.vystup,   &z.registry, &z.velomir, &z.velinst, &z.velosber, &z.removedrive,
                       &z.napoveda, &z.veloIni,  &z.heslo,   &z.cisloPM, &z.datum};
    const char *volby[] = {"--vystup",   "--registry", "--velomir", "--velinst",  "--velosber", "--removedrive",
                           "--napoveda", "--velo-ini", "--heslo",   "--cislo-pm", "--datum"};
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &a = args.at(i);
        bool znama = false;
        for (size_t k = 0; k < std::size(volby); ++k) {
            if (a == QLatin1String(volby[k]) && i + 1 < args.size()) {
                *cile[k] = args.at(++i);
                znama = true;
            }
        }
        if (a == QLatin1String("--ostra")) {
            z.demo = false;
            znama = true;
        } else if (a == QLatin1String("--bez-protokolu")) {
            z.protokol = false;
            znama = true;
        }
        if (!znama) {
            err << "Neznámá nebo neúplná volba „" << a << "“. Nápovědu vypíše: zqtool medium --help\n";
            return KodChybnePouziti;
        }
    }
    if (z.heslo.isEmpty())
        z.heslo = qEnvironmentVariable("VELO_INSTALACNI_HESLO");
    if (z.vystup.isEmpty() || z.registry.isEmpty() || z.velomir.isEmpty() || z.velinst.isEmpty() ||
        z.removedrive.isEmpty() || z.veloIni.isEmpty()) {
        err << "Chybí některá z voleb --vystup, --registry, --velomir, --velinst, --removedrive, --velo-ini. "
               "Nápovědu vypíše: zqtool medium --help\n";
        return KodChybnePouziti;
    }
    QStringList zpravy;
    if (Status s = VyrobMedium(z, &zpravy); !s.ok()) {
        err << s.error() << "\n";
        return 1;
    }
    for (const QString &t : zpravy)
        out << t << "\n";
    return 0;
}

PrikazRegistrace registrace{
    "medium", "vyrobí instalační médium z programů a adresáře registrů",
    "zqtool medium --vystup ADRESAR --registry ADRESAR_REGISTRU --velomir SOUBOR --velinst SOUBOR\n"
    "              --removedrive SOUBOR --velo-ini SOUBOR [--velosber SOUBOR --heslo HESLO]\n"
    "              [--napoveda ADRESAR] [--cislo-pm CISLO] [--datum TEXT] [--ostra] [--bez-protokolu]\n\n"
    "Zapíše archivy ZQarchvo.compress (okrsky) a ZQarchiv.compress (přebírací místo, jen když\n"
    "registry obsahují cispm.xml), zašifrované registry, nastavení VELINSTO.INI a VELINST.INI\n"
    "s délkami archivů a program Velinst. Instalační heslo přebíracího místa (--heslo nebo\n"
    "proměnná VELO_INSTALACNI_HESLO) se uloží jen jako otisk se solí. --ostra vyrobí médium\n"
    "bez označení demoverze.",
    &spust};

} // namespace
