// zqtool sifruj / desifruj: the container of any file and back.
#include "Prikazy.h"

#include "data/Nastaveni.h"
#include "export/Unlib.h"
#include "platform/AtomicWrite.h"

namespace {

struct Volby
{
    QString klic;
    QString nastaveni;
    QStringList soubory;
};

// Parses "--klic JMENO", "--nastaveni SOUBOR" and two file names.
bool rozeber(const QStringList &args, Volby &v, QTextStream &err)
{
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args.at(i);
        if (a == QLatin1String("--klic") || a == QLatin1String("--nastaveni")) {
            if (i + 1 >= args.size()) {
                err << "Volba " << a << " vyžaduje hodnotu.\n";
                return false;
            }
            (a == QLatin1String("--klic") ? v.klic : v.nastaveni) = args.at(++i);
        } else if (a.startsWith(QLatin1String("--"))) {
            err << "Neznámá volba „" << a << "“.\n";
            return false;
        } else {
            v.soubory << a;
        }
    }
    if (v.klic.isEmpty()) {
        err << "Chybí volba --klic JMENO (KlicDat, KlicSeznamu, KlicRegistru nebo KlicRegistruPM).\n";
        return false;
    }
    if (v.soubory.size() != 2) {
        err << "Očekávány dva soubory: VSTUP VYSTUP.\n";
        return false;
    }
    return true;
}

int spust(const QStringList &args, QTextStream &out, QTextStream &err, bool sifrovat)
{
    Volby v;
    if (!rozeber(args, v, err))
        return KodChybnePouziti;
    Result<Nastaveni> n = v.nastaveni.isEmpty() ? Nastaveni::besideProgram() : Nastaveni::nacti(v.nastaveni);
    if (!n.ok()) {
        err << n.error() << "\n";
        return 1;
    }
    Result<QString> klic = n->klic(v.klic);
    if (!klic.ok()) {
        err << klic.error() << "\n";
        return 1;
    }
    Result<QByteArray> vstup = unlib::CtiSoubor(v.soubory.at(0), sifrovat ? cteni::ObsahKontejneru : cteni::Kontejner);
    if (!vstup.ok()) {
        err << vstup.error() << "\n";
        return 1;
    }
    Result<QByteArray> vystup = sifrovat ? unlib::VytvorKontejner(vstup.value(), klic.value())
                                         : unlib::OtevriKontejner(vstup.value(), klic.value());
    if (!vystup.ok()) {
        err << "Soubor „" << v.soubory.at(0) << "“: " << vystup.error() << "\n";
        return 1;
    }
    Status s = platform::writeFileAtomically(v.soubory.at(1), vystup.value());
    if (!s.ok()) {
        err << s.error() << "\n";
        return 1;
    }
    return 0;
}

PrikazRegistrace regSifruj{
    "sifruj", "zabalí a zašifruje soubor do kontejneru",
    "zqtool sifruj --klic JMENO [--nastaveni SOUBOR] VSTUP VYSTUP\n"
    "  JMENO: KlicDat, KlicSeznamu, KlicRegistru nebo KlicRegistruPM; hodnota klíče se čte\n"
    "  ze souboru nastavení (výchozí: velo.ini vedle programu).",
    [](const QStringList &a, QTextStream &o, QTextStream &e) { return spust(a, o, e, true); }};

PrikazRegistrace regDesifruj{
    "desifruj", "dešifruje a rozbalí kontejner zpět na původní soubor",
    "zqtool desifruj --klic JMENO [--nastaveni SOUBOR] VSTUP VYSTUP\n"
    "  JMENO: KlicDat, KlicSeznamu, KlicRegistru nebo KlicRegistruPM; hodnota klíče se čte\n"
    "  ze souboru nastavení (výchozí: velo.ini vedle programu).",
    [](const QStringList &a, QTextStream &o, QTextStream &e) { return spust(a, o, e, false); }};

} // namespace
