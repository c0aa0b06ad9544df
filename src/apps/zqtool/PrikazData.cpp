// zqtool data: prints a precinct data file as JSON, or writes one from JSON.
#include "Prikazy.h"

#include "data/CteniSouboru.h"
#include "data/Nastaveni.h"
#include "export/DataOkrskuJson.h"
#include "export/DatovySouborOkrsku.h"
#include "export/Unlib.h"

#include <QFile>

namespace {

// Runs the data command in one of two directions. Without --zapis it decodes SOUBOR with the
// settings key and prints it as JSON. With --zapis it parses JSON from a path or from standard
// input and writes SOUBOR encoded. It returns 0 on success, 1 on any read, key, parse or write
// failure, and the code from chybnePouziti for bad options.
int spustData(const Volani &v, QTextStream &out, QTextStream &err)
{
    const QString soubor = v.argument(0);
    const QString zapis = v.hodnota("zapis");
    const QString nastaveni = v.hodnota("nastaveni");
    const QString druhText = v.hodnota("druh");

    // The file name gives the kind first, and a non-empty --druh overrides it. For example "--druh
    // o" gives 'O', while "--druh EO" gives a null QChar and is rejected.
    QChar druh = DruhZNazvu(soubor);
    if (!druhText.isEmpty()) {
        druh = druhText.size() == 1 ? druhText.at(0).toUpper() : QChar();
        if (druh != QLatin1Char('E') && druh != QLatin1Char('O'))
            return v.chybnePouziti(QStringLiteral("Volba --druh přijímá E nebo O."));
    }
    // The kind is still null here only when the name gave none and --druh was not used.
    if (druh.isNull())
        return v.chybnePouziti(
            QStringLiteral("Název souboru „%1“ nezačíná druhem E ani O; druh určete volbou --druh E nebo --druh O.")
                .arg(soubor));

    // Without --nastaveni the settings beside the program are read. Both directions need the
    // KlicDat key, so a missing key fails before SOUBOR is read or written.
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

    // Starts as an empty array only so that either branch below can assign to it.
    Result<QByteArray> json = QByteArray();
    if (zapis == QLatin1String("-")) {
        QFile in;
        // Only the exact value "-" selects standard input, which is wrapped in a QFile here.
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
    // The whole JSON is parsed before ZapisDatovySoubor is called, so a parse error returns
    // without writing SOUBOR.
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

PrikazRegistrace reg{{
    .nazev = QStringLiteral("data"),
    .popis = QStringLiteral("vypíše datový soubor okrsku jako JSON nebo jej z JSON zapíše"),
    .argumenty = {{"SOUBOR", "datový soubor okrsku"}},
    .volby = {{"zapis", "JSON", "zapíše SOUBOR z JSON (cesta, nebo „-“ pro standardní vstup)"},
              {"nastaveni", "SOUBOR", "soubor nastavení s klíčem dat (výchozí: velo.ini vedle zqtool)"},
              {"druh", "E|O", "druh souboru, když jej neurčuje první písmeno jeho názvu"}},
    .podrobnosti =
        QStringLiteral("Bez --zapis vypíše věty TVetaT3, TVetaHL a TVetaTS (u souboru E i poznámky) jako JSON.\n"
                       "Druh souboru (E s poznámkami, O bez nich) určuje první písmeno názvu souboru."),
    .spust = &spustData,
}};

} // namespace
