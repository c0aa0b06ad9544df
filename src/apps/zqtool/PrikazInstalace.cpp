// zqtool instalace: the setup program's installation without its form, for installing
// many precincts of a municipality in one command.

#include "Prikazy.h"

#include "data/Nastaveni.h"
#include "platform/PathResolver.h"
#include "print/Tisk.h"
#include "print/TiskProtokoluInstalace.h"
#include "print/VystupDoPdf.h"
#include "setup/PostupInstalace.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Messages use "\r" as their line break, as the form shows them.
QString hlaseniText(QString t)
{
    // CRLF pairs are replaced first so that each pair becomes one newline rather than two; lone
    // "\r" characters follow. For example "a\r\nb\rc" becomes "a\nb\nc".
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t;
}

// Runs the installation command. It checks that --pm and precinct numbers exclude each other and
// fills one ZadaniInstalace. It then runs the setup once for a receiving point, or once per
// precinct, stopping at the first run that does not finish. It returns 0 when every run finished
// and 1 from the first failed run.
int spust(const Volani &volani, QTextStream &out, QTextStream &err)
{
    const bool pm = volani.je("pm");
    const bool castecna = volani.je("castecna");
    const QStringList okrsky = volani.argumenty();
    // A receiving point takes no precinct numbers, so any positional argument with --pm is a usage
    // error. Without --pm at least one number is required.
    if (pm && !okrsky.isEmpty())
        return volani.chybnePouziti(
            QStringLiteral("Navíc je uvedeno „%1“: přebírací místo se instaluje bez čísel okrsků.")
                .arg(okrsky.first()));
    if (!pm && okrsky.isEmpty())
        return volani.chybnePouziti(QStringLiteral("Za --okrsek OBEC chybí čísla okrsků (CISLO_OKRSKU…)."));
    QString heslo = volani.hodnota("heslo");
    // The environment variable is read only when --heslo is absent or empty.
    if (heslo.isEmpty())
        heslo = qEnvironmentVariable("VELO_INSTALACNI_HESLO");
    // Relative arguments are resolved against the current directory here. The medium folder also
    // goes through withSlash, while cleanPath leaves the installation folder without a trailing
    // separator.
    const QString medium = platform::withSlash(QDir(volani.hodnota("medium")).absolutePath());
    const QString adresar = QDir::cleanPath(QDir(volani.hodnota("adresar")).absolutePath());

    // The arguments answer the setup's questions as an official would at the form.
    struct Odpovedi : UzivatelInstalace
    {
        // Copied from the --pm flag; it decides the answer to every yes/no question of the setup.
        bool pm = false;
        QString pdf;
        QTextStream *out = nullptr;
        QTextStream *err = nullptr;
        // Each question gets "yes" for precincts and "no" for a receiving point, whatever the
        // message text is.
        bool otazka(const Hlaska &) override { return !pm; } // "Okrsek": precincts
        void oznameni(const Hlaska &h) override { *err << hlaseniText(h.text) << "\n"; }
        // An empty path stands for no folder chosen in place of the official's folder dialog.
        QString vyberAdresare(const QString &) override { return QString(); }
        // Without --protokol the protocol lines go to standard output and success is returned.
        // With it, the lines are rendered into the PDF file named by the option.
        Status tiskniProtokol(const QStringList &radky, const QString &pismoSuffix) override
        {
            if (pdf.isEmpty()) {
                for (const QString &r : radky)
                    *out << r << "\n";
                return Status();
            }
            Tisk t;
            VystupDoPdf vystup(pdf);
            return TiskProtokoluInstalace(t, radky, pismoSuffix, vystup);
        }
    } odpovedi;
    odpovedi.pm = pm;
    odpovedi.pdf = volani.hodnota("protokol");
    odpovedi.out = &out;
    odpovedi.err = &err;

    // The setup program is resolved inside the medium folder. The menu and desktop folders are set
    // only when their options are non-empty; otherwise ProstrediInstalace keeps its own values.
    ProstrediInstalace prostredi;
    prostredi.programSetupu = platform::resolvePath(medium, QStringLiteral("Velinst"));
    if (!volani.hodnota("nabidka").isEmpty())
        prostredi.slozkaNabidky = platform::withSlash(QDir(volani.hodnota("nabidka")).absolutePath());
    if (!volani.hodnota("plocha").isEmpty())
        prostredi.slozkaPlochy = platform::withSlash(QDir(volani.hodnota("plocha")).absolutePath());

    // Filled once and shared by every run; the lambda below captures it by reference and changes
    // only okrsek before each run.
    ZadaniInstalace zadani;
    zadani.pm = pm;
    zadani.heslo = heslo;
    zadani.adresar = adresar;
    zadani.obec = volani.hodnota("okrsek");
    zadani.stanice = volani.hodnota("pm");
    zadani.hesloSpravce = volani.hodnota("heslo-spravce");
    zadani.castecna = castecna;
    zadani.instaluje = volani.hodnota("instaluje");

    // One run of the setup program, started anew for each precinct as an official would.
    auto instaluj = [&](const QString &okrsek) -> int {
        // A new PostupInstalace is built from the same environment for every precinct, so one
        // precinct's run object is never reused for the next.
        PostupInstalace postup(prostredi);
        zadani.okrsek = okrsek;
        const VysledekKroku k = postup.Instaluj(zadani, odpovedi);
        if (k.hotovo()) {
            const UdajeInstalace u = postup.udaje();
            if (pm)
                out << "Nainstalováno přebírací místo " << u.cisloPM << " (" << u.nazevPM << "), stanice " << u.stanice
                    << " do „" << postup.instalace()->adresarProgramu() << "“.\n";
            else
                out << "Nainstalován okrsek " << u.okrsek << " obce " << u.obec << " (" << u.nazevObce << ") do „"
                    << postup.instalace()->adresarProgramu() << "Data/" << u.okrsek << "“.\n";
        }
        // The messages as the form shows them, in order.
        for (const Hlaska &h : k.hlaseni)
            (h.druh == DruhHlasky::Informace ? out : err) << hlaseniText(h.text) << "\n";
        // The messages are printed before this return, so a failed run shows its reasons ahead of
        // the non-zero code.
        return k.hotovo() ? 0 : 1;
    };
    // A receiving point is installed in a single run with an empty precinct number.
    if (pm)
        return instaluj(QString());
    // Precincts are installed in the order given. The first failure stops the loop, and precincts
    // installed before it stay installed.
    for (const QString &okrsek : okrsky)
        if (int kod = instaluj(okrsek); kod != 0)
            return kod;
    return 0;
}

PrikazRegistrace registrace{{
    .nazev = QStringLiteral("instalace"),
    .popis = QStringLiteral("nainstaluje okrsky nebo přebírací místo z instalačního média"),
    .argumenty = {{"CISLO_OKRSKU", "číslo okrsku obce z --okrsek; více okrsků se instaluje jeden po druhém", 0, -1,
                   "okrsek"}},
    .volby =
        {
            {"medium", "ADRESAR", "adresář instalačního média (s programem Velinst)", true},
            {"adresar", "ADRESAR_INSTALACE", "adresář, do něhož se programy instalují", true},
            {"okrsek", "OBEC", "nainstaluje okrsky obce OBEC, jejich čísla následují", false, 1, "druh"},
            {"pm", "STANICE", "nainstaluje přebírací místo, číslo stanice STANICE", false, 1, "druh"},
            {"heslo-spravce", "HESLO", "heslo uživatele SPRAVCE přebíracího místa"},
            {"instaluje", "JMENO", "jméno toho, kdo přebírací místo instaluje"},
            {"castecna", nullptr, "částečná instalace přebíracího místa (stanice a heslo zůstávají)"},
            {"heslo", "INSTALACNI_HESLO", "instalační heslo média přebíracího místa"},
            {"nabidka", "ADRESAR", "složka zástupců v nabídce (jinak nabídka uživatele)"},
            {"plocha", "ADRESAR", "složka zástupců na ploše (jinak plocha uživatele)"},
            {"protokol", "SOUBOR.pdf", "zapíše protokol o instalaci do PDF (jinak jej vypíše)"},
        },
    .podrobnosti =
        QStringLiteral("Provede totéž co program Velinst bez formuláře: okrsky jedné obce jeden po druhém, nebo\n"
                       "přebírací místo. Instalační heslo se bere z --heslo, jinak z proměnné prostředí\n"
                       "VELO_INSTALACNI_HESLO.\n\n"
                       "Příklad: zqtool instalace --medium /media/usb --adresar ~/Volby --okrsek 999999 1 2 999"),
    .spust = &spust,
    .priznaky = PrikazGrafika,
}};

} // namespace
