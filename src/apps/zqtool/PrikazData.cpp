// zqtool data: prints a precinct data file as JSON, or writes one from JSON.
#include "Prikazy.h"

#include "data/CteniSouboru.h"
#include "data/Nastaveni.h"
#include "export/DataOkrskuJson.h"
#include "export/DatovySouborOkrsku.h"
#include "export/Unlib.h"

#include <QFile>

namespace {

int spustData(const QStringList &args, QTextStream &out, QTextStream &err)
{
    QString zapis, nastaveni, druhText;
    QStringList soubory;
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args.at(i);
        if (a == QLatin1String("--zapis") || a == QLatin1String("--nastaveni") || a == QLatin1String("--druh")) {
            if (i + 1 >= args.size()) {
                err << "Volba " << a << " vyžaduje hodnotu.\n";
                return KodChybnePouziti;
            }
            QString &cil = a == QLatin1String("--zapis") ? zapis : a == QLatin1String("--nastaveni") ? nastaveni : druhText;
            cil = args.at(++i);
        } else if (a.startsWith(QLatin1String("--"))) {
            err << "Neznámá volba „" << a << "“.\n";
            return KodChybnePouziti;
        } else {
            soubory << a;
        }
    }
    if (soubory.size() != 1) {
        err << "Očekáván jeden datový soubor okrsku.\n";
        return KodChybnePouziti;
    }
    const QString soubor = soubory.first();

    QChar druh = DruhZNazvu(soubor);
    if (!druhText.isEmpty()) {
        druh = druhText.size() == 1 ? druhText.at(0).toUpper() : QChar();
        if (druh != QLatin1Char('E') && druh != QLatin1Char('O')) {
            err << "Volba --druh přijímá E nebo O.\n";
            return KodChybnePouziti;
        }
    }
    if (druh.isNull()) {
        err << "Název souboru „" << soubor
            << "“ nezačíná druhem E ani O; druh určete volbou --druh E nebo --druh O.\n";
        return KodChybnePouziti;
    }

    Result<Nastaveni> n = nastaveni.isEmpty() ? Nastaveni::besideProgram() : Nastaveni::nacti(nastaveni);
    if (!n.ok()) {
        err << n.error() << "\n";
        return 1;
    }
    Result<QString> klic = n->klic(QStringLiteral("KlicDat"));
    if (!klic.ok()) {
        err << klic.error() << "\n";
        return 1;
    }

    DataOkrsku data;
    Poznamky poznamky;
    if (zapis.isEmpty()) {
        Status s = CtiDatovySoubor(soubor, druh, data, poznamky, klic.value());
        if (!s.ok()) {
            err << s.error() << "\n";
            return 1;
        }
        out << QString::fromUtf8(DataOkrskuDoJson(druh, data, poznamky));
        return 0;
    }

    Result<QByteArray> json = QByteArray();
    if (zapis == QLatin1String("-")) {
        QFile in;
        if (!in.open(stdin, QIODevice::ReadOnly)) {
            err << "Standardní vstup nelze číst.\n";
            return 1;
        }
        json = cteni::CtiCeleZarizeni(in, QStringLiteral("Standardní vstup"), cteni::JsonDat);
    } else {
        json = unlib::CtiSoubor(zapis, cteni::JsonDat);
    }
    if (!json.ok()) {
        err << json.error() << "\n";
        return 1;
    }
    Status s = DataOkrskuZJson(json.value(), data, poznamky);
    if (!s.ok()) {
        err << "Soubor „" << zapis << "“: " << s.error() << "\n";
        return 1;
    }
    s = ZapisDatovySoubor(soubor, druh, data, poznamky, klic.value());
    if (!s.ok()) {
        err << s.error() << "\n";
        return 1;
    }
    return 0;
}

PrikazRegistrace reg{
    "data", "vypíše datový soubor okrsku jako JSON nebo jej z JSON zapíše",
    "zqtool data [--nastaveni SOUBOR] [--druh E|O] SOUBOR\n"
    "       zqtool data --zapis JSON [--nastaveni SOUBOR] [--druh E|O] SOUBOR\n"
    "  Bez --zapis vypíše věty TVetaT3, TVetaHL a TVetaTS (u souboru E i poznámky) jako JSON.\n"
    "  S --zapis JSON (cesta, nebo „-“ pro standardní vstup) zapíše SOUBOR z takového JSON.\n"
    "  Druh souboru (E s poznámkami, O bez nich) určuje první písmeno názvu souboru.",
    &spustData};

} // namespace
