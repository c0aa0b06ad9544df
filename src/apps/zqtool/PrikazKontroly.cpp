// zqtool kontroly: the check run of an installed precinct through the workflow the main
// window uses, printed as the check protocol lists it. Reads only.
#include "Prikazy.h"

#include "PrikazTisk.h"

#include "checks/TChybProt.h"
#include "shell/core/PostupOkrsku.h"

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

    Result<std::shared_ptr<tisk::KontrolaOkrsku>> k = tisk::ProvedKontrolu(okrsek, program, nastaveni, typ);
    if (!k.ok()) {
        err << k.error() << "\n";
        return KodNelzeSpustit;
    }
    const PostupOkrsku &postup = k.value()->postup;
    const TChybProt &prot = postup.chybProt();
    const VysledekKontrol *v = &postup.vysledekKontrol();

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
