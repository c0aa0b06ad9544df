// zqtool instalace: the setup program's installation without its form, for installing
// many precincts of a municipality in one command.

#include "Prikazy.h"

#include "data/Nastaveni.h"
#include "platform/PathResolver.h"
#include "print/Tisk.h"
#include "print/TiskProtokoluInstalace.h"
#include "print/VystupDoPdf.h"
#include "setup/Instalace.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

// Messages use "\r" as their line break, as the form shows them.
QString hlaseniText(QString t)
{
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t;
}

struct Volby
{
    QString medium, adresar, nabidka, plocha, protokol, heslo, hesloSpravce, instaluje, stanice, obec;
    QStringList okrsky;
    bool pm = false;
    bool castecna = false;
};

int spust(const QStringList &args, QTextStream &out, QTextStream &err)
{
    Volby v;
    auto chybne = [&](const QString &a) {
        err << "Neznámá nebo neúplná volba „" << a << "“. Nápovědu vypíše: zqtool instalace --help\n";
        return KodChybnePouziti;
    };
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &a = args.at(i);
        const bool dalsi = i + 1 < args.size();
        if (a == QLatin1String("--okrsek") && dalsi) {
            v.obec = args.at(++i);
            while (i + 1 < args.size() && !args.at(i + 1).startsWith(QLatin1String("--")))
                v.okrsky << args.at(++i);
        } else if (a == QLatin1String("--pm") && dalsi) {
            v.pm = true;
            v.stanice = args.at(++i);
        } else if (a == QLatin1String("--castecna")) {
            v.castecna = true;
        } else if (dalsi && (a == QLatin1String("--medium") || a == QLatin1String("--adresar") ||
                             a == QLatin1String("--nabidka") || a == QLatin1String("--plocha") ||
                             a == QLatin1String("--protokol") || a == QLatin1String("--heslo") ||
                             a == QLatin1String("--heslo-spravce") || a == QLatin1String("--instaluje"))) {
            QString &cil = a == QLatin1String("--medium")      ? v.medium
                           : a == QLatin1String("--adresar")   ? v.adresar
                           : a == QLatin1String("--nabidka")   ? v.nabidka
                           : a == QLatin1String("--plocha")    ? v.plocha
                           : a == QLatin1String("--protokol")  ? v.protokol
                           : a == QLatin1String("--heslo")     ? v.heslo
                           : a == QLatin1String("--instaluje") ? v.instaluje
                                                               : v.hesloSpravce;
            cil = args.at(++i);
        } else {
            return chybne(a);
        }
    }
    if (v.medium.isEmpty() || v.adresar.isEmpty() || (v.pm == !v.obec.isEmpty()) || (!v.pm && v.okrsky.isEmpty())) {
        err << "Zadejte --medium, --adresar a buď --okrsek OBEC CISLO…, nebo --pm STANICE. "
               "Nápovědu vypíše: zqtool instalace --help\n";
        return KodChybnePouziti;
    }
    if (v.heslo.isEmpty())
        v.heslo = qEnvironmentVariable("VELO_INSTALACNI_HESLO");

    const QString medium = platform::withSlash(QDir(v.medium).absolutePath());
    const VolbaNastaveni volba = ZvolSouborNastaveni(QStringLiteral("Velinst"), medium);
    const QString cestaNastaveni = (!v.pm && volba.otazka) ? volba.cestaO : volba.cesta;
    Result<NastaveniInstalace> nastaveni = NastaveniInstalace::nacti(cestaNastaveni);
    if (!nastaveni.ok()) {
        err << nastaveni.error() << "\n";
        return 1;
    }
    if (nastaveni->jePrebiraciMisto() != v.pm) {
        err << "Nastavení „" << cestaNastaveni << "“ je pro "
            << (nastaveni->jePrebiraciMisto() ? "přebírací místo" : "okrsky") << ", ne pro zadaný druh instalace.\n";
        return 1;
    }
    Result<Nastaveni> klice = Nastaveni::nacti(platform::resolvePath(medium, QStringLiteral("velo.ini")));
    if (!klice.ok()) {
        err << klice.error() << "\n";
        return 1;
    }
    Instalace inst(nastaveni.value(), klice.value(), medium, platform::resolvePath(medium, QStringLiteral("Velinst")));
    if (!v.nabidka.isEmpty())
        inst.slozkaNabidky = platform::withSlash(QDir(v.nabidka).absolutePath());
    if (!v.plocha.isEmpty())
        inst.slozkaPlochy = platform::withSlash(QDir(v.plocha).absolutePath());

    auto selhani = [&](const KrokInstalace &k) {
        err << hlaseniText(k.text()) << "\n";
        return 1;
    };
    if (v.pm) {
        Result<bool> h = inst.KontrolaHesla(v.heslo.toUpper());
        if (!h.ok()) {
            err << h.error() << "\n";
            return 1;
        }
        if (!h.value()) {
            err << "Chybné instalační heslo\n";
            return 1;
        }
    }
    if (KrokInstalace k = inst.ZvolAdresar(QDir(v.adresar).absolutePath()); !k.ok())
        return selhani(k);

    auto dokonci = [&](const UdajeInstalace &u) -> int {
        if (inst.nastaveni().tiskProtokolu()) {
            const QStringList radky = inst.RadkyProtokolu(u, inst.hodiny());
            if (!v.protokol.isEmpty()) {
                Tisk t;
                VystupDoPdf pdf(v.protokol);
                if (Status s = TiskProtokoluInstalace(t, radky, inst.PismoCE, pdf); !s.ok()) {
                    err << s.error() << "\n";
                    return 1;
                }
            } else {
                for (const QString &r : radky)
                    out << r << "\n";
            }
        }
        if (KrokInstalace k = inst.DokonciInstalaci(); !k.ok())
            return selhani(k);
        out << "Konec instalace\n";
        return 0;
    };

    inst.log << QStringLiteral("vw=") + inst.VerzeWin;
    if (!v.pm) {
        for (QString okrsek : v.okrsky) {
            inst.log = {QStringLiteral("vw=") + inst.VerzeWin};
            if (KrokInstalace k = inst.PripravPracovniAdresar(); !k.ok())
                return selhani(k);
            NalezenaObec nalezena;
            if (KrokInstalace k = inst.NajdiObec(nalezena); !k.ok())
                return selhani(k);
            UdajeInstalace u;
            bool ok = false;
            if (KrokInstalace k = inst.KontrolaObce(v.obec, u.nazevObce, ok); !k.ok())
                return selhani(k);
            if (!ok) {
                err << "Chybně zadané číslo obce\n";
                return 1;
            }
            if (okrsek.size() > 5 || !okrsek.contains(QRegularExpression(QStringLiteral("^[0-9]+$")))) {
                err << "Chybně zadané číslo okrsku\n";
                return 1;
            }
            if (KrokInstalace k = inst.KontrolaOkrsku(okrsek, ok); !k.ok())
                return selhani(k);
            if (!ok) {
                err << "Chybně zadané číslo okrsku\n";
                return 1;
            }
            u.obec = v.obec;
            u.okrsek = okrsek;
            if (KrokInstalace k = inst.BInstalovat(u); !k.ok())
                return selhani(k);
            if (!inst.zaloha().isEmpty())
                out << "Původní adresář okrsku " << okrsek << " byl uložen do zálohy " << inst.zaloha() << "\n";
            out << "Nainstalován okrsek " << okrsek << " obce " << v.obec << " (" << u.nazevObce << ") do „"
                << inst.adresarProgramu() << "Data/" << okrsek << "“.\n";
            if (int kod = dokonci(u); kod != 0)
                return kod;
        }
        return 0;
    }

    UdajeInstalace u;
    if (KrokInstalace k = inst.PripravPracovniAdresar(); !k.ok())
        return selhani(k);
    if (v.castecna) {
        if (!inst.NactiPM(u)) {
            err << "Částečná instalace: v adresáři „" << inst.adresarProgramu() << "“ není soubor pm.txt.\n";
            return 1;
        }
        u.castecna = true;
    } else {
        QString stanice = v.stanice;
        if (stanice.isEmpty() || stanice.size() > 2 || stanice.toInt() == 0 ||
            !stanice.contains(QRegularExpression(QStringLiteral("^[0-9]+$")))) {
            err << "Chybně zadané číslo stanice\n";
            return 1;
        }
        if (KrokInstalace k = inst.KontrolaStanice(stanice, u); !k.ok())
            return selhani(k);
        u.hesloSpravce = v.hesloSpravce.toUpper();
        if (u.hesloSpravce.size() < 7 || u.hesloSpravce.size() > 15) {
            err << "Heslo správce musí mít 7 až 15 znaků.\n";
            return 1;
        }
    }
    u.instaluje = v.instaluje;
    if (u.instaluje.size() < 3 || u.instaluje.size() > 15) {
        err << "Jméno instalujícího musí mít 3 až 15 znaků.\n";
        return 1;
    }
    if (KrokInstalace k = inst.BInstalovat(u); !k.ok())
        return selhani(k);
    out << "Nainstalováno přebírací místo " << u.cisloPM << " (" << u.nazevPM << "), stanice " << u.stanice << " do „"
        << inst.adresarProgramu() << "“.\n";
    return dokonci(u);
}

PrikazRegistrace registrace{
    "instalace", "nainstaluje okrsky nebo přebírací místo z instalačního média",
    "zqtool instalace --medium ADRESAR --adresar ADRESAR_INSTALACE\n"
    "                 (--okrsek OBEC CISLO… | --pm STANICE --heslo-spravce HESLO --instaluje JMENO [--castecna])\n"
    "                 [--heslo INSTALACNI_HESLO] [--nabidka ADRESAR] [--plocha ADRESAR] [--protokol SOUBOR.pdf]\n\n"
    "Provede totéž co program Velinst bez formuláře: okrsky jedné obce jeden po druhém, nebo\n"
    "přebírací místo (instalační heslo z --heslo nebo z proměnné VELO_INSTALACNI_HESLO).\n"
    "Zástupce zapíše do složek --nabidka a --plocha (jinak do nabídky a na plochu uživatele).\n"
    "Protokol o instalaci zapíše do PDF (--protokol), jinak jej vypíše.",
    &spust, PrikazGrafika};

} // namespace
