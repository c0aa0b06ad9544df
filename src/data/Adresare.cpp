/*
 * Decides which directories a precinct program works in, from the executable's directory and its
 * arguments, and checks the one precinct name an argument may give. UrciAdresare first looks for
 * the station file beside the program. Only when that file is absent does a single argument select
 * a directory below data/, which then serves as both the station and the data directory.
 */
#include "data/Adresare.h"

#include "platform/PathResolver.h"

#include <QFileInfo>

bool JePlatnyNazevOkrsku(const QString &nazev)
{
    if (nazev.isEmpty() || nazev == QLatin1String(".") || nazev == QLatin1String(".."))
        return false;
    if (nazev.contains(QLatin1Char('/')) || nazev.contains(QLatin1Char('\\')) || nazev.contains(QChar(0)))
        return false;
    return true;
}

QString NazevAdresareOkrsku(int okrsek)
{
    // Adding 100000 and dropping the first digit pads the number to five digits: 12 gives 100012,
    // then "00012".
    return QString::number(okrsek + 100000).mid(1);
}

static bool stationFileIn(const QString &dir)
{
    return QFileInfo(platform::resolvePath(dir, QStringLiteral("stanice.rcd"))).isFile();
}

RozhodnutiAdresaru UrciAdresare(const QString &adresarProgramu, const QStringList &argumenty)
{
    RozhodnutiAdresaru r;
    const QString program = platform::withSlash(adresarProgramu);
    const QString data = platform::resolvePath(program, QStringLiteral("data/"));
    r.adresare.AdresarProgramu = program;
    r.adresare.AdresarStanice = program;
    r.adresare.AdresarDat = data;

    // A station file beside the program wins even when arguments are given; the data files then
    // lie in its data/ subdirectory.
    if (stationFileIn(program)) {
        r.vysledek = RozhodnutiAdresaru::Vysledek::Ok;
        return r;
    }
    if (argumenty.size() == 1) {
        const QString nazev = argumenty.first();
        // Anything but a plain directory name is treated like a missing station file,
        // so that an argument can never point the program elsewhere.
        if (!JePlatnyNazevOkrsku(nazev)) {
            r.vysledek = RozhodnutiAdresaru::Vysledek::ChybiKonfigurace;
            return r;
        }
        const QString okrsek = platform::resolvePath(data, nazev + QLatin1Char('/'));
        r.adresare.AdresarStanice = okrsek;
        r.adresare.AdresarDat = okrsek;
        r.vysledek =
            stationFileIn(okrsek) ? RozhodnutiAdresaru::Vysledek::Ok : RozhodnutiAdresaru::Vysledek::ChybiKonfigurace;
        return r;
    }
    r.vysledek = RozhodnutiAdresaru::Vysledek::SpatneSpusteni;
    return r;
}
