// zqtool prevod-registru: converts the XML registers into the record files of one
// precinct or of a receiving point.

#include "Prikazy.h"

#include "data/TStanice.h"
#include "setup/PrevodRegistru.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Exit codes as the help text lists them; the usage code 2 comes from chybnePouziti.
constexpr int KodChybaPrevodu = 1;
constexpr int KodChybaKontrolyRegistru = 3;
constexpr int KodBezKandidatnichListin = 4;

// True only for a non-empty string of ASCII '0'–'9'; other Unicode digits fail.
bool jenCislice(const QString &s)
{
    if (s.isEmpty())
        return false;
    for (QChar c : s) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

// Validates the station numbers for the chosen kind, resolves the register key, creates the target
// folder and runs the conversion. Warnings go to the error stream without changing the code. A
// conversion that succeeds but has no candidate lists returns 4.
int spustPrevod(const Volani &v, QTextStream &out, QTextStream &err)
{
    // The presence of --pm, not its value, selects the receiving-point conversion.
    const bool maPM = v.je("pm");
    const QString pm = v.hodnota("pm");
    const QStringList okrsekObce = v.hodnoty("okrsek");
    // QStringList::value returns an empty string for a missing index, and jenCislice then rejects
    // it below.
    const QString obec = okrsekObce.value(0);
    const QString okrsek = okrsekObce.value(1);
    const QString registry = v.hodnota("registry");
    const QString cil = v.hodnota("cil");
    if (registry.isEmpty() || cil.isEmpty())
        return v.chybnePouziti(QStringLiteral("Zadejte adresář registrů (--registry) i cílový adresář (--cil)."));
    if (!QFileInfo(registry).isDir()) {
        err << "Adresář registrů „" << registry << "“ neexistuje.\n";
        return KodChybaPrevodu;
    }

    ParametryPrevodu p;
    p.druh = maPM ? DruhInstalace::PrebiraciMisto : DruhInstalace::Okrsek;
    // Both folders are made absolute and end with '/', matching the form the conversion is given
    // elsewhere.
    p.adresarProgramu = QDir(registry).absolutePath() + QLatin1Char('/');
    p.cilovyAdresar = QDir(cil).absolutePath() + QLatin1Char('/');
    TStanice &st = p.stanice;
    if (maPM) {
        // One to three digits, padded on the left: for example "7" becomes "007", while "1234" and
        // "" are rejected.
        if (!jenCislice(pm) || pm.size() > 3)
            return v.chybnePouziti(
                QStringLiteral("Číslo přebíracího místa „%1“ musí mít jednu až tři číslice.").arg(pm));
        st.CisloPM = pm.rightJustified(3, QLatin1Char('0'));
    } else {
        // The municipality is kept as typed (one to six digits, no padding). The precinct is
        // converted to an int, so "00042" becomes 42.
        if (!jenCislice(obec) || obec.size() > 6)
            return v.chybnePouziti(QStringLiteral("Číslo obce „%1“ musí mít jednu až šest číslic.").arg(obec));
        if (!jenCislice(okrsek) || okrsek.size() > 5)
            return v.chybnePouziti(QStringLiteral("Číslo okrsku „%1“ musí mít jednu až pět číslic.").arg(okrsek));
        st.Stanice = QStringLiteral("00");
        st.CisloPM = QStringLiteral("000");
        st.Obec = obec;
        st.Okrsek = okrsek.toInt();
    }
    // An explicit --kraj must pass OverKlicRegistru and is then used as given. Otherwise
    // KlicRegistru derives the key from the registers folder and the station, and the error hint
    // points to --kraj.
    if (v.je("kraj")) {
        if (Status s = OverKlicRegistru(v.hodnota("kraj")); !s.ok())
            return v.chybnePouziti(s.error());
        p.klicRegistru = v.hodnota("kraj");
    } else {
        Result<QString> klic = KlicRegistru(p.druh, p.adresarProgramu, st);
        if (!klic.ok()) {
            err << klic.error() << "\nKlíč jmen registrů lze zadat také volbou --kraj.\n";
            return KodChybaPrevodu;
        }
        p.klicRegistru = *klic;
    }
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(p.cilovyAdresar)) {
        err << "Cílový adresář „" << cil << "“ nelze vytvořit.\n";
        return KodChybaPrevodu;
    }

    const VysledekPrevodu vysledek = PrevodRegistru(p);
    if (!vysledek.ok()) {
        err << vysledek.stav.error() << "\n";
        // A failed register check (chybaKontrolyRegistru) gives 3; any other failure gives 1.
        return vysledek.chybaKontrolyRegistru ? KodChybaKontrolyRegistru : KodChybaPrevodu;
    }
    for (const QString &u : vysledek.upozorneni)
        err << "Upozornění: " << u << "\n";
    out << "Okres: " << vysledek.Okres << "\n"
        << "Název okresu: " << vysledek.NazevOkresu << "\n";
    // The files are written, but a precinct without lists cannot record a result.
    return vysledek.bezKandidatnichListin ? KodBezKandidatnichListin : 0;
}

// --okrsek takes two values and --pm one, and both belong to the group "druh".
PrikazRegistrace registrace{{
    .nazev = QStringLiteral("prevod-registru"),
    .popis = QStringLiteral("převede registry XML na soubory záznamů okrsku nebo přebíracího místa"),
    .volby = {{"okrsek", "OBEC CISLO_OKRSKU", "převod pro jeden okrsek obce (instalace okrsku)", false, 2, "druh"},
              {"pm", "CISLO_PM",
               "převod pro přebírací místo: všechny okrsky zastupitelstev, která přebírací místo zpracovává", false, 1,
               "druh"},
              {"registry", "ADRESÁŘ", "adresář registrů XML (adresář programu instalace)", true},
              {"cil", "ADRESÁŘ", "cílový adresář souborů záznamů okrsku (případně se vytvoří)", true},
              {"kraj", "KLÍČ",
               "klíč ve jménech registrů ZQRZ<klíč>.XML, ZQRS<klíč>.XML, ZQRK<klíč>.XML; bez této volby platí u "
               "okrsku hodnota „kraj“ ze souboru coco.txt v adresáři --registry, u přebíracího místa jeho číslo"}},
    .podrobnosti =
        QStringLiteral("Převede registry XML z adresáře --registry na soubory záznamů: do --cil zapíše OKRSKY.RCD,\n"
                       "STRANY.RCD a KANDIDAT.RCD, do --registry zapíše ZQRVOK.RCD, CISCHYB.RCD a CISAKCE.RCD\n"
                       "(je-li dodán CISAKCE.XML).\n\n"
                       "Vypíše kód a název okresu. Návratový kód: 0 úspěch, 1 chyba převodu, 2 chybné použití,\n"
                       "3 chyba při kontrole registrů (některý ze souborů OKRSKY.RCD, STRANY.RCD, KANDIDAT.RCD\n"
                       "zůstal prázdný), 4 převod proběhl, ale chybí registr volebních stran nebo kandidátů,\n"
                       "takže STRANY.RCD a KANDIDAT.RCD nevznikly. Při chybě zůstanou soubory předchozího převodu\n"
                       "beze změny."),
    .spust = &spustPrevod,
}};

} // namespace
