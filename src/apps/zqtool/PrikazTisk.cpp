// zqtool tisk: the subcommand table, the shared steps, and the documents of this file:
// the check protocol and the test page.

#include "PrikazTisk.h"
#include "Prikazy.h"

#include "data/NazvySouboru.h"
#include "export/DatovySouborOkrsku.h"
#include "platform/PathResolver.h"
#include "print/Tisk.h"
#include "print/TiskProtokolu.h"
#include "print/TiskZkusebniStrany.h"
#include "print/VystupDoPdf.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

QList<TiskPodprikaz> &tiskPodprikazy()
{
    static QList<TiskPodprikaz> podprikazy;
    return podprikazy;
}

TiskPodprikazRegistrace::TiskPodprikazRegistrace(
    const char *nazev, const char *popis, const char *pouziti,
    std::function<int(const QStringList &, QTextStream &, QTextStream &)> spust)
{
    tiskPodprikazy().append(TiskPodprikaz{QString::fromUtf8(nazev), QString::fromUtf8(popis),
                                          QString::fromUtf8(pouziti), std::move(spust)});
}

namespace tisk {

bool RozeberVolby(const QStringList &args, const QStringList &sHodnotou, const QString &podprikaz, Volby &volby,
                  QTextStream &err)
{
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &a = args.at(i);
        if (sHodnotou.contains(a)) {
            if (i + 1 >= args.size()) {
                err << "Volba " << a << " vyžaduje hodnotu.\n";
                return false;
            }
            volby.hodnoty.insert(a, args.at(++i));
        } else if (a.startsWith(QLatin1String("--"))) {
            err << "Neznámá volba „" << a << "“. Nápovědu vypíše: zqtool tisk " << podprikaz << " --help\n";
            return false;
        } else {
            volby.pozicni.append(a);
        }
    }
    return true;
}

int TypZastupitelstva(const Volby &volby, QTextStream &err)
{
    const QString typ = volby.value(QStringLiteral("--typ"));
    if (typ != QLatin1String("1") && typ != QLatin1String("2")) {
        err << "Volba --typ je povinná a přijímá 1 nebo 2 (typ zastupitelstva).\n";
        return 0;
    }
    return typ.toInt();
}

Result<Adresare> AdresareOkrsku(const QString &okrsek, const QString &program)
{
    const QFileInfo info(okrsek);
    if (!info.isDir())
        return Result<Adresare>::failure(QStringLiteral("Adresář okrsku „%1“ neexistuje.").arg(okrsek));
    Adresare a;
    a.AdresarStanice = platform::withSlash(info.absoluteFilePath());
    a.AdresarDat = a.AdresarStanice;
    a.AdresarProgramu =
        platform::withSlash(program.isEmpty() ? QDir(a.AdresarStanice + QStringLiteral("../..")).absolutePath()
                                              : QFileInfo(program).absoluteFilePath());
    if (!QFileInfo(a.AdresarProgramu).isDir())
        return Result<Adresare>::failure(QStringLiteral("Adresář programu „%1“ neexistuje.").arg(a.AdresarProgramu));
    return a;
}

Result<Nastaveni> NastaveniInstalace(const Adresare &adresare, const QString &soubor)
{
    if (!soubor.isEmpty())
        return Nastaveni::nacti(soubor);
    if (!adresare.AdresarProgramu.isEmpty()) {
        const QString ini =
            platform::resolvePath(adresare.AdresarProgramu, QString::fromLatin1(Nastaveni::NazevSouboru));
        if (QFileInfo(ini).isFile())
            return Nastaveni::nacti(ini);
    }
    return Nastaveni::besideProgram();
}

Result<std::shared_ptr<KontrolaOkrsku>> OtevriOkrsek(const QString &okrsek, const QString &program,
                                                     const QString &nastaveni)
{
    Result<Adresare> a = AdresareOkrsku(okrsek, program);
    if (!a.ok())
        return a.status();
    auto k = std::make_shared<KontrolaOkrsku>(a.value());
    if (Status s = k->postup.otevri(); !s.ok())
        return s;
    Result<Nastaveni> n = NastaveniInstalace(a.value(), nastaveni);
    if (!n.ok())
        return n.status();
    k->nastaveni = n.value();
    k->postup.setSouborNastaveni(k->nastaveni.path());
    return k;
}

Result<std::shared_ptr<KontrolaOkrsku>> ProvedKontrolu(const QString &okrsek, const QString &program,
                                                       const QString &nastaveni, int typZastup)
{
    Result<std::shared_ptr<KontrolaOkrsku>> k = OtevriOkrsek(okrsek, program, nastaveni);
    if (!k.ok())
        return k;
    // Without the data key nothing can be read; say so before looking for the data.
    if (Result<QString> klic = k.value()->postup.klicDat(); !klic.ok())
        return klic.status();
    const VysledekKroku v = k.value()->postup.KontrolaBezZmen(typZastup);
    if (!v.hotovo())
        return Status::failure(v.hlaseni.isEmpty() ? QString() : v.hlaseni.first().text);
    return k;
}

} // namespace tisk

namespace {

int spustProtokol(const QStringList &args, QTextStream &out, QTextStream &err)
{
    tisk::Volby v;
    if (!tisk::RozeberVolby(args,
                            {QStringLiteral("--typ"), QStringLiteral("--pdf"), QStringLiteral("--program"),
                             QStringLiteral("--nastaveni")},
                            QStringLiteral("protokol"), v, err))
        return KodChybnePouziti;
    if (v.pozicni.size() != 1) {
        err << "Očekáván právě jeden adresář okrsku. Nápovědu vypíše: zqtool tisk protokol --help\n";
        return KodChybnePouziti;
    }
    const int typ = tisk::TypZastupitelstva(v, err);
    if (typ == 0)
        return KodChybnePouziti;
    const QString pdf = v.value(QStringLiteral("--pdf"));
    if (pdf.isEmpty()) {
        err << "Chybí volba --pdf s názvem výstupního souboru.\n";
        return KodChybnePouziti;
    }

    Result<std::shared_ptr<tisk::KontrolaOkrsku>> k = tisk::ProvedKontrolu(
        v.pozicni.first(), v.value(QStringLiteral("--program")), v.value(QStringLiteral("--nastaveni")), typ);
    if (!k.ok()) {
        err << k.error() << "\n";
        return KodTiskSelhal;
    }
    const PostupOkrsku &postup = k.value()->postup;

    UdajeProtokolu u;
    u.Obec = postup.stanice().Obec;
    u.Okrsek = postup.stanice().Okrsek;
    u.TypZastup = typ;
    u.KC1 = postup.okrsek().Data.T3.KC1;
    u.NazevObce = postup.stanice().Nazev;
    u.NazevZast = postup.okrsek().Registr.AktualniOkrsek.NazevZast;
    u.PismoSuffix = postup.stanice().PismoCE;

    Tisk t;
    VystupDoPdf vystup(pdf);
    const Status s = TiskProtokolu(t, u, postup.chybProt(), vystup);
    if (!s.ok()) {
        err << s.error() << "\n";
        return KodTiskSelhal;
    }
    out << "Protokol o kontrolách (" << t.dokument().pocetStran() << " str.) zapsán do „" << pdf << "“.\n";
    return 0;
}

int spustZkusebni(const QStringList &args, QTextStream &out, QTextStream &err)
{
    tisk::Volby v;
    if (!tisk::RozeberVolby(args, {QStringLiteral("--pdf"), QStringLiteral("--program"), QStringLiteral("--nastaveni")},
                            QStringLiteral("zkusebni"), v, err))
        return KodChybnePouziti;
    if (v.pozicni.size() > 1) {
        err << "Očekáván nejvýše jeden adresář okrsku. Nápovědu vypíše: zqtool tisk zkusebni --help\n";
        return KodChybnePouziti;
    }
    const QString pdf = v.value(QStringLiteral("--pdf"));
    if (pdf.isEmpty()) {
        err << "Chybí volba --pdf s názvem výstupního souboru.\n";
        return KodChybnePouziti;
    }

    UdajeZkusebniStrany u;
    Adresare adresare;
    if (!v.pozicni.isEmpty()) {
        Result<Adresare> a = tisk::AdresareOkrsku(v.pozicni.first(), v.value(QStringLiteral("--program")));
        if (!a.ok()) {
            err << a.error() << "\n";
            return KodTiskSelhal;
        }
        adresare = a.value();
        Result<TStanice> st = NactiStanici(platform::resolvePath(adresare.AdresarStanice, soubory::Stanice));
        if (!st.ok()) {
            err << st.error() << "\n";
            return KodTiskSelhal;
        }
        u.DatumVoleb = st->DatumVoleb;
        u.PismoSuffix = st->PismoCE;
    } else if (!v.value(QStringLiteral("--program")).isEmpty()) {
        adresare.AdresarProgramu =
            platform::withSlash(QFileInfo(v.value(QStringLiteral("--program"))).absoluteFilePath());
    }
    Result<Nastaveni> n = tisk::NastaveniInstalace(adresare, v.value(QStringLiteral("--nastaveni")));
    if (!n.ok()) {
        err << n.error() << "\n";
        return KodTiskSelhal;
    }
    Result<QString> email = n->emailPodpory();
    if (!email.ok()) {
        err << email.error() << "\n";
        return KodTiskSelhal;
    }
    u.EmailPodpory = email.value();
    u.zeSystemu();
    // The "printer" of this tool is the PDF file.
    u.Tiskarna = QStringLiteral("PDF: ") + QFileInfo(pdf).fileName();

    Tisk t;
    VystupDoPdf vystup(pdf);
    const Status s = TiskZkusebniStrany(t, u, true, 1, vystup);
    if (!s.ok()) {
        err << s.error() << "\n";
        return KodTiskSelhal;
    }
    out << "Zkušební stránka zapsána do „" << pdf << "“.\n";
    return 0;
}

TiskPodprikazRegistrace regProtokol{
    "protokol", "protokol o kontrolách za okrsek",
    "zqtool tisk protokol ADRESAR_OKRSKU --typ 1|2 --pdf SOUBOR [--program ADRESAR] [--nastaveni SOUBOR]\n"
    "  Provede kontroly uložených dat okrsku jako zqtool kontroly a zapíše protokol\n"
    "  „PROTOKOL O KONTROLÁCH ZA OKRSEK“ do souboru PDF.",
    &spustProtokol};

TiskPodprikazRegistrace regZkusebni{
    "zkusebni", "zkušební stránka tisku",
    "zqtool tisk zkusebni --pdf SOUBOR [ADRESAR_OKRSKU] [--program ADRESAR] [--nastaveni SOUBOR]\n"
    "  Zapíše zkušební stránku do souboru PDF. Datum voleb se čte ze STANICE.RCD okrsku,\n"
    "  je-li uveden; e-mail podpory z velo.ini instalace, jinak z velo.ini vedle zqtool.",
    &spustZkusebni};

QString pouzitiTisku()
{
    QList<TiskPodprikaz> p = tiskPodprikazy();
    std::sort(p.begin(), p.end(), [](const TiskPodprikaz &a, const TiskPodprikaz &b) { return a.nazev < b.nazev; });
    QString s = QStringLiteral("zqtool tisk DOKUMENT [VOLBY] --pdf SOUBOR\n  Dokumenty:\n");
    for (const TiskPodprikaz &d : p)
        s += QStringLiteral("    ") + d.nazev.leftJustified(12) + d.popis + QLatin1Char('\n');
    s += QStringLiteral("  Podrobnosti: zqtool tisk DOKUMENT --help\n"
                        "  Návratový kód: 0 zapsáno, 1 dokument nelze vytvořit, 2 chybné použití.");
    return s;
}

int spustTisk(const QStringList &args, QTextStream &out, QTextStream &err)
{
    if (!args.isEmpty() && (args.first() == QLatin1String("--help") || args.first() == QLatin1String("-h"))) {
        out << "Použití: " << pouzitiTisku() << "\n";
        return 0;
    }
    if (args.isEmpty()) {
        err << "Chybí název dokumentu.\n\nPoužití: " << pouzitiTisku() << "\n";
        return KodChybnePouziti;
    }
    const QString nazev = args.first();
    for (const TiskPodprikaz &p : tiskPodprikazy()) {
        if (p.nazev != nazev)
            continue;
        const QStringList zbytek = args.mid(1);
        if (zbytek.contains(QLatin1String("--help")) || zbytek.contains(QLatin1String("-h"))) {
            out << "Použití: " << p.pouziti << "\n";
            return 0;
        }
        return p.spust(zbytek, out, err);
    }
    err << "Neznámý dokument „" << nazev << "“.\n\nPoužití: " << pouzitiTisku() << "\n";
    return KodChybnePouziti;
}

// The usage text lists the documents when asked, after every file has registered.
PrikazRegistrace reg{"tisk", "zapíše tištěný dokument (protokol, zkušební stránku, …) do souboru PDF",
                     "zqtool tisk DOKUMENT [VOLBY] --pdf SOUBOR", &spustTisk, PrikazGrafika | PrikazVlastniNapoveda};

} // namespace
