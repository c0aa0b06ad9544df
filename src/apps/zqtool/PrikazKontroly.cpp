// zqtool kontroly: the check run of an installed precinct through the workflow the main
// window uses, printed as the check protocol lists it. Reads only (apart from finishing a
// register set that a conversion killed after its commit record left half in place).
#include "Prikazy.h"

#include "PrikazTisk.h"

#include "checks/TChybProt.h"
#include "print/TiskProtokolu.h"
#include "shell/core/PostupOkrsku.h"

namespace {

constexpr int KodBezChyb = 0;
constexpr int KodBlokujiciChyby = 1;
constexpr int KodNelzeSpustit = 2;

QString anoNe(bool b)
{
    return b ? QStringLiteral("ano") : QStringLiteral("ne");
}

void vypisProtokol(const TChybProt &prot, QTextStream &out)
{
    if (prot.isEmpty()) {
        out << "Nebyly zjištěny žádné chyby.\n";
        return;
    }
    for (const RadekProtokolu &r : RadkyProtokolu(prot)) {
        if (r.index < 0) {
            out << "\n" << r.text << "\n";
            continue;
        }
        // As the printout words the entry, without trailing blanks.
        QString text = r.text;
        while (text.endsWith(QLatin1Char(' ')))
            text.chop(1);
        out << text << "\n";
    }
}

int spustKontroly(const Volani &v, QTextStream &out, QTextStream &err)
{
    const int typ = tisk::TypZastupitelstva(v);
    if (typ == 0)
        return v.chybnePouziti(tisk::ChybaTypu());

    Result<std::shared_ptr<tisk::KontrolaOkrsku>> k =
        tisk::ProvedKontrolu(v.argument(0), v.hodnota("program"), v.hodnota("nastaveni"), typ);
    if (!k.ok()) {
        err << k.error() << "\n";
        return KodNelzeSpustit;
    }
    const PostupOkrsku &postup = k.value()->postup;
    const TChybProt &prot = postup.chybProt();
    const VysledekKontrol &vysledek = postup.vysledekKontrol();

    vypisProtokol(prot, out);
    out << "\nBlokující chyby: " << anoNe(vysledek.JsouChyby)
        << ", propustitelné chyby: " << anoNe(vysledek.JsouPropustitelne)
        << ", upozornění: " << anoNe(vysledek.JsouUpozorneni) << "\n";
    return vysledek.JsouChyby ? KodBlokujiciChyby : KodBezChyb;
}

PrikazRegistrace reg{{
    .nazev = QStringLiteral("kontroly"),
    .popis = QStringLiteral("provede kontroly uložených dat okrsku a vypíše protokol o kontrolách"),
    .argumenty = {tisk::ArgumentOkrsku},
    .volby = {tisk::VolbaTypu, tisk::VolbaProgramu, tisk::VolbaNastaveni},
    .podrobnosti =
        QStringLiteral("Načte datový soubor okrsku (O, jinak E), HLASO.RCD, KOMISE.RCD a registry a provede\n"
                       "všechny kontroly jako položka menu „Kontroly“. Vypíše chyby okrsku, pak chyby po\n"
                       "stranách a nakonec, zda byly nalezeny blokující chyby, propustitelné chyby a upozornění.\n"
                       "Žádný soubor nemění. Návratový kód: 0 bez blokujících chyb, 1 s blokujícími chybami,\n"
                       "2 chybné použití, nebo když kontroly nelze provést."),
    .spust = &spustKontroly,
}};

} // namespace
