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
    const QString adresar = QDir::cleanPath(QDir(v.adresar).absolutePath());

    // The arguments answer the setup's questions as an official would at the form.
    struct Odpovedi : UzivatelInstalace
    {
        bool pm = false;
        QString pdf;
        QTextStream *out = nullptr;
        QTextStream *err = nullptr;
        bool otazka(const QString &) override { return !pm; } // "Okrsek": precincts
        void oznameni(const HlaskaInstalace &h) override { *err << hlaseniText(h.text) << "\n"; }
        QString vyberAdresare(const QString &) override { return QString(); }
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
    odpovedi.pm = v.pm;
    odpovedi.pdf = v.protokol;
    odpovedi.out = &out;
    odpovedi.err = &err;

    ProstrediInstalace prostredi;
    prostredi.programSetupu = platform::resolvePath(medium, QStringLiteral("Velinst"));
    if (!v.nabidka.isEmpty())
        prostredi.slozkaNabidky = platform::withSlash(QDir(v.nabidka).absolutePath());
    if (!v.plocha.isEmpty())
        prostredi.slozkaPlochy = platform::withSlash(QDir(v.plocha).absolutePath());

    // Each step's messages as the form shows them; false when the road ends here.
    auto krok = [&](const KrokPostupu &k) {
        for (const HlaskaInstalace &h : k.hlaseni)
            (h.druh == HlaskaInstalace::Druh::Informace ? out : err) << hlaseniText(h.text) << "\n";
        return k.hotovo();
    };
    // One run of the setup program, started anew for each precinct as an official would.
    auto instaluj = [&](const QString &okrsek) -> int {
        PostupInstalace postup(prostredi);
        if (!krok(postup.Start(odpovedi)))
            return 1;
        if (postup.jePM() != v.pm) {
            err << "Instalační médium je pro " << (postup.jePM() ? "přebírací místo" : "okrsky")
                << ", ne pro zadaný druh instalace.\n";
            return 1;
        }
        if (v.pm && !krok(postup.HesloZadano(v.heslo)))
            return 1;
        if (postup.panel() == PanelInstalace::DiskAdresar) {
            if (!krok(postup.Pokracovat(adresar)))
                return 1;
        } else if (platform::withSlash(adresar) != postup.adresarInstalace()) {
            err << "Programy jsou již nainstalovány v adresáři „" << postup.adresarInstalace()
                << "“; další instalace jdou do téhož adresáře.\n";
            return 1;
        }
        if (!v.pm) {
            if (!krok(postup.ObecZadana(v.obec)) || !krok(postup.OkrsekZadan(okrsek)))
                return 1;
        } else {
            if (v.castecna && !postup.castecnaViditelna()) {
                err << "Částečná instalace: v adresáři „" << postup.instalace()->adresarProgramu()
                    << "“ není soubor pm.txt.\n";
                return 1;
            }
            if (!v.castecna) {
                postup.NastavCastecnou(false);
                if (!krok(postup.StaniceZadana(v.stanice)) || !krok(postup.HesloSpravceZadano(v.hesloSpravce)) ||
                    !krok(postup.OpakovaniZadano(v.hesloSpravce)))
                    return 1;
            }
            if (!krok(postup.InstalujeZadano(v.instaluje)))
                return 1;
        }
        const UdajeInstalace u = postup.udaje();
        const KrokPostupu k = postup.Instaluj(odpovedi);
        if (k.prubeh != PrubehInstalace::Hotovo) {
            krok(k);
            return 1;
        }
        if (v.pm)
            out << "Nainstalováno přebírací místo " << u.cisloPM << " (" << u.nazevPM << "), stanice " << u.stanice
                << " do „" << postup.instalace()->adresarProgramu() << "“.\n";
        else
            out << "Nainstalován okrsek " << u.okrsek << " obce " << u.obec << " (" << u.nazevObce << ") do „"
                << postup.instalace()->adresarProgramu() << "Data/" << u.okrsek << "“.\n";
        krok(k);
        return 0;
    };
    if (v.pm)
        return instaluj(QString());
    for (const QString &okrsek : v.okrsky)
        if (int kod = instaluj(okrsek); kod != 0)
            return kod;
    return 0;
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
