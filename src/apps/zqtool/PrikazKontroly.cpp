// zqtool kontroly: the check run of an installed precinct, as the main window's
// "Kontroly" runs it, printed as the check protocol lists it. Reads only.
#include "Prikazy.h"

#include "checks/Kontroly.h"
#include "checks/TChybProt.h"
#include "checks/TCisChyb.h"
#include "data/Nastaveni.h"
#include "export/DatovySouborOkrsku.h"
#include "platform/PathResolver.h"

#include <QDir>
#include <QFileInfo>

namespace {

constexpr int KodBezChyb = 0;
constexpr int KodBlokujiciChyby = 1;
constexpr int KodNelzeSpustit = 2;

QString anoNe(bool b)
{
    return b ? QStringLiteral("ano") : QStringLiteral("ne");
}

// One protocol entry as the printout words it, without trailing blanks.
QString radekChyby(const TChybProt &prot, int i)
{
    QString text = QString::number(prot.VratChybu(i).Chyba) + QStringLiteral(" - ") + prot.VratHlaskuParam(i);
    while (text.endsWith(QLatin1Char(' ')))
        text.chop(1);
    return text;
}

void vypisProtokol(const TChybProt &prot, QTextStream &out)
{
    if (prot.isEmpty()) {
        out << "Nebyly zjištěny žádné chyby.\n";
        return;
    }
    int strana = 0;
    QString odsazeni;
    for (int i = 0; i < prot.Count(); ++i) {
        const TChyba &c = prot.VratChybu(i);
        if (c.Por_Str_HL != strana) {
            out << "\nPořadové číslo strany: " << c.Por_Str_HL << "\n";
            odsazeni = QStringLiteral("  ");
            strana = c.Por_Str_HL;
        }
        out << odsazeni << radekChyby(prot, i) << "\n";
    }
}

int spustKontroly(const QStringList &args, QTextStream &out, QTextStream &err)
{
    QString okrsek, program, nastaveni, typText;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &a = args.at(i);
        if (a == QLatin1String("--typ") || a == QLatin1String("--program") || a == QLatin1String("--nastaveni")) {
            if (i + 1 >= args.size()) {
                err << "Volba " << a << " vyžaduje hodnotu.\n";
                return KodChybnePouziti;
            }
            QString &cil = a == QLatin1String("--typ")       ? typText
                           : a == QLatin1String("--program") ? program
                                                             : nastaveni;
            cil = args.at(++i);
        } else if (a.startsWith(QLatin1String("--"))) {
            err << "Neznámá volba „" << a << "“. Nápovědu vypíše: zqtool kontroly --help\n";
            return KodChybnePouziti;
        } else if (okrsek.isEmpty()) {
            okrsek = a;
        } else {
            err << "Očekáván jeden adresář okrsku, navíc je uvedeno „" << a << "“.\n";
            return KodChybnePouziti;
        }
    }
    if (okrsek.isEmpty()) {
        err << "Chybí adresář okrsku. Nápovědu vypíše: zqtool kontroly --help\n";
        return KodChybnePouziti;
    }
    if (typText != QLatin1String("1") && typText != QLatin1String("2")) {
        err << "Volba --typ je povinná a přijímá 1 nebo 2 (typ zastupitelstva).\n";
        return KodChybnePouziti;
    }
    const int typ = typText.toInt();

    const QFileInfo okrsekInfo(okrsek);
    if (!okrsekInfo.isDir()) {
        err << "Adresář okrsku „" << okrsek << "“ neexistuje.\n";
        return KodNelzeSpustit;
    }
    Adresare adresare;
    adresare.AdresarStanice = platform::withSlash(okrsekInfo.absoluteFilePath());
    adresare.AdresarDat = adresare.AdresarStanice;
    // In an installation the precinct directory is <program>/data/<five digits>/.
    adresare.AdresarProgramu =
        platform::withSlash(program.isEmpty() ? QDir(adresare.AdresarStanice + QStringLiteral("../..")).absolutePath()
                                              : QFileInfo(program).absoluteFilePath());
    if (!QFileInfo(adresare.AdresarProgramu).isDir()) {
        err << "Adresář programu „" << adresare.AdresarProgramu << "“ neexistuje.\n";
        return KodNelzeSpustit;
    }

    Result<TStanice> stanice =
        NactiStanici(platform::resolvePath(adresare.AdresarStanice, QStringLiteral("STANICE.RCD")));
    if (!stanice.ok()) {
        err << stanice.error() << "\n";
        return KodNelzeSpustit;
    }
    Result<TCisChyb> katalog = TCisChyb::Create(adresare.AdresarProgramu);
    if (!katalog.ok()) {
        err << katalog.error() << "\n";
        return KodNelzeSpustit;
    }

    // The settings of the installation when it has them, else those beside this tool.
    const QString iniProgramu =
        platform::resolvePath(adresare.AdresarProgramu, QString::fromLatin1(Nastaveni::NazevSouboru));
    Result<Nastaveni> n = !nastaveni.isEmpty()              ? Nastaveni::nacti(nastaveni)
                          : QFileInfo(iniProgramu).isFile() ? Nastaveni::nacti(iniProgramu)
                                                            : Nastaveni::besideProgram();
    if (!n.ok()) {
        err << n.error() << "\n";
        return KodNelzeSpustit;
    }
    Result<QString> klic = n->klic(QStringLiteral("KlicDat"));
    if (!klic.ok()) {
        err << klic.error() << "\n";
        return KodNelzeSpustit;
    }

    IdentifikaceOkrsku id;
    id.Obec = stanice->Obec;
    id.Okrsek = stanice->Okrsek;
    id.TypZastup = typ;
    if (!ExistujeDatovySoubor(adresare.AdresarDat, QLatin1Char('E'), id) &&
        !ExistujeDatovySoubor(adresare.AdresarDat, QLatin1Char('O'), id)) {
        err << "Data nejsou pořízena!!! (" << NazevDatovehoSouboru(QLatin1Char('E'), id) << " ani "
            << NazevDatovehoSouboru(QLatin1Char('O'), id) << " v „" << adresare.AdresarDat << "“)\n";
        return KodNelzeSpustit;
    }

    TChybProt prot(&katalog.value());
    StavOkrsku stav;
    Result<VysledekKontrol> v = Kontroly(adresare, stanice.value(), typ, /*vybrano*/ 5, klic.value(), prot, stav);
    if (!v.ok()) {
        err << v.error() << "\n";
        return KodNelzeSpustit;
    }
    if (!v->OkrsekVRegistru) {
        err << "Okrsek " << stanice->Okrsek << " obce " << stanice->Obec
            << " není v registru okrsků pro typ zastupitelstva " << typ << ".\n";
        return KodNelzeSpustit;
    }

    vypisProtokol(prot, out);
    out << "\nBlokující chyby: " << anoNe(v->JsouChyby) << ", propustitelné chyby: " << anoNe(v->JsouPropustitelne)
        << ", upozornění: " << anoNe(v->JsouUpozorneni) << "\n";
    return v->JsouChyby ? KodBlokujiciChyby : KodBezChyb;
}

PrikazRegistrace reg{"kontroly", "provede kontroly uložených dat okrsku a vypíše protokol o kontrolách",
                     "zqtool kontroly ADRESAR_OKRSKU --typ 1|2 [--program ADRESAR] [--nastaveni SOUBOR]\n"
                     "  Načte datový soubor okrsku (O, jinak E), HLASO.RCD, KOMISE.RCD a registry a provede\n"
                     "  všechny kontroly jako položka menu „Kontroly“. Vypíše chyby okrsku, pak chyby po\n"
                     "  stranách a nakonec, zda byly nalezeny blokující chyby, propustitelné chyby a upozornění.\n"
                     "  ADRESAR programu s CISCHYB.RCD a ZQRVOK.RCD je výchozí dvě úrovně nad adresářem okrsku.\n"
                     "  Klíč dat se čte z velo.ini adresáře programu, jinak z velo.ini vedle zqtool.\n"
                     "  Žádný soubor nemění. Návratový kód: 0 bez blokujících chyb, 1 s blokujícími chybami,\n"
                     "  2 když kontroly nelze provést.",
                     &spustKontroly};

} // namespace
