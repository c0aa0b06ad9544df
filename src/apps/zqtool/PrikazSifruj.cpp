// zqtool sifruj / desifruj: the container of any file and back.
#include "Prikazy.h"

#include "data/Nastaveni.h"
#include "export/Unlib.h"
#include "platform/AtomicWrite.h"

namespace {

// Shared by both commands. With sifrovat the input is read as plain content and wrapped into a
// container; without it, the input is read as a container and opened. Each failure is printed to
// err and gives exit 1, and the output path is written only after the conversion succeeded.
int spust(const Volani &v, QTextStream &out, QTextStream &err, bool sifrovat)
{
    const QString nastaveni = v.hodnota("nastaveni");
    // Without --nastaveni, the settings file beside the program is used.
    Result<Nastaveni> n = nastaveni.isEmpty() ? Nastaveni::besideProgram() : Nastaveni::nacti(nastaveni);
    if (!n.ok()) {
        err << n.error() << "\n";
        return 1;
    }
    // The --klic value names which key of the settings is taken, so an unknown name fails here,
    // before the input is read.
    Result<QString> klic = n->klic(v.hodnota("klic"));
    if (!klic.ok()) {
        err << klic.error() << "\n";
        return 1;
    }
    // The read mode must match the direction: content to be packed, or a container to be opened.
    Result<QByteArray> vstup = unlib::CtiSoubor(v.argument(0), sifrovat ? cteni::ObsahKontejneru : cteni::Kontejner);
    if (!vstup.ok()) {
        err << vstup.error() << "\n";
        return 1;
    }
    Result<QByteArray> vystup = sifrovat ? unlib::VytvorKontejner(vstup.value(), klic.value())
                                         : unlib::OtevriKontejner(vstup.value(), klic.value());
    if (!vystup.ok()) {
        err << "Soubor „" << v.argument(0) << "“: " << vystup.error() << "\n";
        return 1;
    }
    Status s = platform::writeFileAtomically(v.argument(1), vystup.value());
    if (!s.ok()) {
        err << s.error() << "\n";
        return 1;
    }
    return 0;
}

// Both commands take the same two positional arguments, input then output, and the same options.
const QList<ArgumentPrikazu> Soubory{{"VSTUP", "soubor, který se čte"}, {"VYSTUP", "soubor, který se zapíše"}};
const QList<VolbaPrikazu> Volby{
    {"klic", "JMENO", "KlicDat, KlicSeznamu, KlicRegistru nebo KlicRegistruPM", true},
    {"nastaveni", "SOUBOR", "soubor nastavení s hodnotou klíče (výchozí: velo.ini vedle zqtool)"}};

PrikazRegistrace regSifruj{{
    .nazev = QStringLiteral("sifruj"),
    .popis = QStringLiteral("zabalí a zašifruje soubor do kontejneru"),
    .argumenty = Soubory,
    .volby = Volby,
    .spust = [](const Volani &v, QTextStream &o, QTextStream &e) { return spust(v, o, e, true); },
}};

PrikazRegistrace regDesifruj{{
    .nazev = QStringLiteral("desifruj"),
    .popis = QStringLiteral("dešifruje a rozbalí kontejner zpět na původní soubor"),
    .argumenty = Soubory,
    .volby = Volby,
    .spust = [](const Volani &v, QTextStream &o, QTextStream &e) { return spust(v, o, e, false); },
}};

} // namespace
