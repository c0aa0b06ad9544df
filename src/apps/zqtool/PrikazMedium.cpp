// zqtool medium: builds an installation medium from the programs and a folder of
// registers (the CMake target `medium` runs it on the demonstration registers).

#include "Prikazy.h"

#include "setup/VyrobaMedia.h"

#include <QFileInfo>

namespace {

// The options that name a file or folder of the medium, in the order of ZadaniMedia.
struct VolbaMedia
{
    // The option as registered and listed in the help.
    VolbaPrikazu volba;
    // The ZadaniMedia string member that receives this option's value.
    QString ZadaniMedia::*cil;
};

// A function-local static built on first call and shared by spust and volby(), so the options
// parsed and the options registered come from one list. It also makes the table ready when volby()
// runs during static initialisation of the registration below.
const QList<VolbaMedia> &volbyMedia()
{
    static const QList<VolbaMedia> v{
        {{"vystup", "ADRESAR", "adresář, do kterého se médium zapíše", true}, &ZadaniMedia::vystup},
        {{"registry", "ADRESAR_REGISTRU", "adresář registrů XML", true}, &ZadaniMedia::registry},
        {{"velomir", "SOUBOR", "program Velomir", true}, &ZadaniMedia::velomir},
        {{"velinst", "SOUBOR", "program Velinst", true}, &ZadaniMedia::velinst},
        {{"removedrive", "SOUBOR", "pomocník bezpečného odebrání", true}, &ZadaniMedia::removedrive},
        {{"velo-ini", "SOUBOR", "nastavení velo.ini", true}, &ZadaniMedia::veloIni},
        {{"velosber", "SOUBOR", "program přebíracího místa"}, &ZadaniMedia::velosber},
        {{"heslo", "HESLO", "instalační heslo přebíracího místa (jinak proměnná VELO_INSTALACNI_HESLO)"},
         &ZadaniMedia::heslo},
        {{"napoveda", "ADRESAR", "adresář nápovědy"}, &ZadaniMedia::napoveda},
        {{"zqtool", "SOUBOR", "nástroj zqtool, který se položí vedle programu Velinst"}, &ZadaniMedia::zqtool},
        {{"runtime", "ADRESAR",
          "knihovny, pluginy Qt, překlad a písma programů (scripts/vydani); médium je pak samostatné"},
         &ZadaniMedia::runtime},
        {{"cislo-pm", "CISLO", "číslo přebíracího místa"}, &ZadaniMedia::cisloPM},
        {{"datum", "TEXT", "datum voleb zapsané do nastavení média"}, &ZadaniMedia::datum},
    };
    return v;
}

// Copies the value of each given option into its member through the member pointer. It then checks
// that the six core values are not empty and builds the medium, printing VyrobMedium's messages
// only on success.
int spust(const Volani &v, QTextStream &out, QTextStream &err)
{
    ZadaniMedia z;
    for (const VolbaMedia &m : volbyMedia())
        if (v.je(m.volba.nazev))
            z.*m.cil = v.hodnota(m.volba.nazev);
    // A demonstration medium is the default and --ostra clears it; likewise the protocol stays on
    // unless --bez-protokolu is given.
    z.demo = !v.je("ostra");
    z.protokol = !v.je("bez-protokolu");
    if (z.heslo.isEmpty())
        z.heslo = qEnvironmentVariable("VELO_INSTALACNI_HESLO");
    // An option given with an empty value leaves its member empty, which this check rejects as a
    // usage error.
    if (z.vystup.isEmpty() || z.registry.isEmpty() || z.velomir.isEmpty() || z.velinst.isEmpty() ||
        z.removedrive.isEmpty() || z.veloIni.isEmpty())
        return v.chybnePouziti(QStringLiteral(
            "Volby --vystup, --registry, --velomir, --velinst, --removedrive a --velo-ini nesmí být prázdné."));
    QStringList zpravy;
    // The messages collected in zpravy are printed only when VyrobMedium succeeds; on failure only
    // its error is shown.
    if (Status s = VyrobMedium(z, &zpravy); !s.ok()) {
        err << s.error() << "\n";
        return 1;
    }
    for (const QString &t : zpravy)
        out << t << "\n";
    return 0;
}

// The thirteen options of volbyMedia followed by the two flags, which have no member in the table
// because spust reads them directly.
QList<VolbaPrikazu> volby()
{
    QList<VolbaPrikazu> v;
    for (const VolbaMedia &m : volbyMedia())
        v << m.volba;
    v << VolbaPrikazu{"ostra", nullptr, "médium bez označení demoverze"}
      << VolbaPrikazu{"bez-protokolu", nullptr, "instalace z média netiskne protokol"};
    return v;
}

// .volby = volby() runs during static initialisation of this object.
PrikazRegistrace registrace{{
    .nazev = QStringLiteral("medium"),
    .popis = QStringLiteral("vyrobí instalační médium z programů a adresáře registrů"),
    .volby = volby(),
    .podrobnosti =
        QStringLiteral("Zapíše archivy ZQarchvo.compress (okrsky) a ZQarchiv.compress (přebírací místo, jen když\n"
                       "registry obsahují cispm.xml), zašifrované registry, nastavení VELINSTO.INI a VELINST.INI\n"
                       "s délkami archivů a program Velinst (s --runtime i knihovny programů se seznamem\n"
                       "otisků a qt.conf, s --zqtool i zqtool). Instalační heslo přebíracího místa se uloží jen jako\n"
                       "otisk se solí."),
    .spust = &spust,
}};

} // namespace
