// zqtool tisk zapis / arch: the record "T/3" with the ballot copy, and the counting
// sheets, written as PDF files.

#include "PrikazTisk.h"
#include "Prikazy.h"

#include "data/NazvySouboru.h"
#include "platform/PathResolver.h"
#include "print/Tisk.h"
#include "print/TiskScitacihoArchu.h"
#include "print/TiskZapisu.h"
#include "print/VystupDoPdf.h"

#include <QDateTime>

namespace {

const QString Cas = QStringLiteral("--cas");
const QString FormatCasu = QStringLiteral("dd.MM.yyyy hh:mm:ss");

bool Pdf(const tisk::Volby &v, QString &pdf, QTextStream &err)
{
    pdf = v.value(QStringLiteral("--pdf"));
    if (pdf.isEmpty()) {
        err << "Chybí volba --pdf s názvem výstupního souboru.\n";
        return false;
    }
    return true;
}

// "--cas" fixes the moment of the print run (reproducible renders); otherwise now.
bool Hodiny(const tisk::Volby &v, Tisk &t, QTextStream &err)
{
    if (!v.contains(Cas))
        return true;
    const QDateTime kdy = QDateTime::fromString(v.value(Cas), FormatCasu);
    if (!kdy.isValid()) {
        err << "Volba --cas očekává datum a čas ve tvaru „dd.mm.rrrr hh:mm:ss“, ne „" << v.value(Cas) << "“.\n";
        return false;
    }
    t.hodiny = [kdy] { return kdy; };
    return true;
}

int spustZapis(const QStringList &args, QTextStream &out, QTextStream &err)
{
    tisk::Volby v;
    if (!tisk::RozeberVolby(args,
                            {QStringLiteral("--typ"), QStringLiteral("--pdf"), QStringLiteral("--kopie"),
                             QStringLiteral("--program"), QStringLiteral("--nastaveni"), Cas},
                            QStringLiteral("zapis"), v, err))
        return KodChybnePouziti;
    if (v.pozicni.size() != 1) {
        err << "Očekáván právě jeden adresář okrsku. Nápovědu vypíše: zqtool tisk zapis --help\n";
        return KodChybnePouziti;
    }
    const int typ = tisk::TypZastupitelstva(v, err);
    if (typ == 0)
        return KodChybnePouziti;
    QString pdf;
    if (!Pdf(v, pdf, err))
        return KodChybnePouziti;
    int kopie = 1;
    if (v.contains(QStringLiteral("--kopie"))) {
        bool ok = false;
        kopie = v.value(QStringLiteral("--kopie")).toInt(&ok);
        if (!ok || kopie < 1 || kopie > 9) {
            err << "Volba --kopie přijímá počet kopií 1 až 9.\n";
            return KodChybnePouziti;
        }
    }
    Tisk t;
    if (!Hodiny(v, t, err))
        return KodChybnePouziti;

    Result<std::shared_ptr<tisk::KontrolaOkrsku>> k = tisk::ProvedKontrolu(
        v.pozicni.first(), v.value(QStringLiteral("--program")), v.value(QStringLiteral("--nastaveni")), typ);
    if (!k.ok()) {
        err << k.error() << "\n";
        return KodTiskSelhal;
    }
    const tisk::KontrolaOkrsku &ko = *k.value();
    const PostupOkrsku &postup = ko.postup;
    // As in the program: a record with a blocking error is neither exported nor printed.
    if (postup.vysledekKontrol().JsouChyby) {
        err << "CHYBY V DATECH ZA TYP ZASTUPITELSTVA = " << typ
            << ".\nNELZE VYTVOŘIT EXPORT DAT ANI VYTISKNOUT ZÁPIS!!! (protokol: zqtool tisk protokol)\n";
        return KodTiskSelhal;
    }
    Result<QString> adresa = ko.nastaveni.adresaInformaci();
    if (!adresa.ok()) {
        err << adresa.error() << "\n";
        return KodTiskSelhal;
    }

    const UdajeZapisu u = UdajeZapisu::zeStavu(postup.okrsek(), postup.stanice(), postup.chybProt(), adresa.value());
    VystupDoPdf vystup(pdf);
    // The export road: the copies go straight to the printer, then one more composition
    // to the preview; here all of them go to the one PDF file.
    ParametryTiskuZapisu p;
    p.kopie = kopie;
    const Status s = TiskZapisu(t, u, p, vystup);
    if (!s.ok()) {
        err << s.error() << "\n";
        return KodTiskSelhal;
    }
    out << "Zápis T/3 s opisem hlasovacího lístku (" << t.ListuCelkem << " listů, kopií " << kopie << ") zapsán do „"
        << pdf << "“.\n";
    return 0;
}

int spustArch(const QStringList &args, QTextStream &out, QTextStream &err)
{
    tisk::Volby v;
    if (!tisk::RozeberVolby(args,
                            {QStringLiteral("--typ"), QStringLiteral("--pdf"), QStringLiteral("--papir"),
                             QStringLiteral("--program"), QStringLiteral("--nastaveni")},
                            QStringLiteral("arch"), v, err))
        return KodChybnePouziti;
    if (v.pozicni.size() != 1) {
        err << "Očekáván právě jeden adresář okrsku. Nápovědu vypíše: zqtool tisk arch --help\n";
        return KodChybnePouziti;
    }
    const int typ = tisk::TypZastupitelstva(v, err);
    if (typ == 0)
        return KodChybnePouziti;
    QString pdf;
    if (!Pdf(v, pdf, err))
        return KodChybnePouziti;
    const QString papir = v.value(QStringLiteral("--papir"));
    int naVysku = 1;
    QString velikost = QStringLiteral("A4");
    if (papir == QLatin1String("A4-na-sirku")) {
        naVysku = 0;
    } else if (papir == QLatin1String("A3-na-vysku")) {
        velikost = QStringLiteral("A3");
    } else if (papir != QLatin1String("A4-na-vysku")) {
        err << "Volba --papir je povinná a přijímá A4-na-sirku, A4-na-vysku nebo A3-na-vysku.\n";
        return KodChybnePouziti;
    }

    Result<Adresare> a = tisk::AdresareOkrsku(v.pozicni.first(), v.value(QStringLiteral("--program")));
    if (!a.ok()) {
        err << a.error() << "\n";
        return KodTiskSelhal;
    }
    Result<TStanice> st = NactiStanici(platform::resolvePath(a->AdresarStanice, soubory::Stanice));
    if (!st.ok()) {
        err << st.error() << "\n";
        return KodTiskSelhal;
    }
    Result<Nastaveni> n = tisk::NastaveniInstalace(a.value(), v.value(QStringLiteral("--nastaveni")));
    Result<QString> adresa = n.ok() ? n->adresaInformaci() : Result<QString>(n.status());
    if (!adresa.ok()) {
        err << adresa.error() << "\n";
        return KodTiskSelhal;
    }
    Result<UdajeArchu> u = NactiUdajeArchu(a.value(), st.value(), typ, adresa.value());
    if (!u.ok()) {
        err << u.error() << "\n";
        return KodTiskSelhal;
    }

    Tisk t;
    VystupDoPdf vystup(pdf);
    ParametryArchu p;
    p.papir = naVysku;
    p.velikost = velikost;
    const Status s = TiskArchu(t, u.value(), p, vystup);
    if (!s.ok()) {
        err << s.error() << "\n";
        return KodTiskSelhal;
    }
    out << InfoTitulekArchu(int(u->Strany.size())) << "\n"
        << "Pomocný sčítací arch (" << t.dokument().pocetStran() << " str.) zapsán do „" << pdf << "“.\n";
    return 0;
}

TiskPodprikazRegistrace regZapis{
    "zapis", "zápis T/3 s opisem hlasovacího lístku",
    "zqtool tisk zapis ADRESAR_OKRSKU --typ 1|2 --pdf SOUBOR [--kopie N] [--program ADRESAR]\n"
    "                  [--nastaveni SOUBOR] [--cas \"dd.mm.rrrr hh:mm:ss\"]\n"
    "  Provede kontroly uložených dat okrsku a zapíše zápis o průběhu a výsledku hlasování\n"
    "  s opisem hlasovacího lístku do souboru PDF tak, jak jej tiskne export dat: dva dny voleb,\n"
    "  označení demoverze, v patě čísla propustitelných chyb a upozornění z provedených kontrol.\n"
    "  Data s blokující chybou se netisknou. --kopie je počet kopií přímého tisku (1 až 9);\n"
    "  soubor obsahuje jedno vyhotovení. --cas pevně nastaví okamžik tisku.",
    &spustZapis};

TiskPodprikazRegistrace regArch{
    "arch", "pomocný sčítací arch",
    "zqtool tisk arch ADRESAR_OKRSKU --typ 1|2 --papir A4-na-sirku|A4-na-vysku|A3-na-vysku --pdf SOUBOR\n"
    "                 [--program ADRESAR] [--nastaveni SOUBOR]\n"
    "  Zapíše pomocný sčítací arch volebních stran zastupitelstva do souboru PDF, každou stranu\n"
    "  na novou stránku.",
    &spustArch};

} // namespace
