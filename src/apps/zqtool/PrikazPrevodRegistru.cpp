// zqtool prevod-registru: converts the XML registers into the record files of one
// precinct or of a receiving point.

#include "Prikazy.h"

#include "data/TStanice.h"
#include "setup/PrevodRegistru.h"

#include <QDir>
#include <QFileInfo>

namespace {

constexpr int KodChybaPrevodu = 1;
constexpr int KodChybaKontrolyRegistru = 3;
constexpr int KodBezKandidatnichListin = 4;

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

int spustPrevod(const QStringList &args, QTextStream &out, QTextStream &err)
{
    QString obec, okrsek, pm, registry, cil, kraj;
    bool maOkrsek = false, maPM = false, maKraj = false;
    auto hodnota = [&](qsizetype &i, QString &kam) {
        if (i + 1 >= args.size())
            return false;
        kam = args.at(++i);
        return true;
    };
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &a = args.at(i);
        bool ok = true;
        if (a == QLatin1String("--okrsek")) {
            maOkrsek = true;
            ok = hodnota(i, obec) && hodnota(i, okrsek);
        } else if (a == QLatin1String("--pm")) {
            maPM = true;
            ok = hodnota(i, pm);
        } else if (a == QLatin1String("--registry")) {
            ok = hodnota(i, registry);
        } else if (a == QLatin1String("--cil")) {
            ok = hodnota(i, cil);
        } else if (a == QLatin1String("--kraj")) {
            maKraj = true;
            ok = hodnota(i, kraj);
        } else {
            err << "Neznámá volba „" << a << "“. Nápovědu vypíše: zqtool prevod-registru --help\n";
            return KodChybnePouziti;
        }
        if (!ok) {
            err << "Volbě „" << a << "“ chybí hodnota. Nápovědu vypíše: zqtool prevod-registru --help\n";
            return KodChybnePouziti;
        }
    }
    if (maOkrsek == maPM) {
        err << "Zadejte buď --okrsek OBEC CISLO_OKRSKU, nebo --pm CISLO_PM.\n";
        return KodChybnePouziti;
    }
    if (registry.isEmpty() || cil.isEmpty()) {
        err << "Zadejte adresář registrů (--registry) i cílový adresář (--cil).\n";
        return KodChybnePouziti;
    }
    if (!QFileInfo(registry).isDir()) {
        err << "Adresář registrů „" << registry << "“ neexistuje.\n";
        return KodChybaPrevodu;
    }

    ParametryPrevodu p;
    p.druh = maPM ? DruhInstalace::PrebiraciMisto : DruhInstalace::Okrsek;
    p.adresarProgramu = QDir(registry).absolutePath() + QLatin1Char('/');
    p.cilovyAdresar = QDir(cil).absolutePath() + QLatin1Char('/');
    TStanice &st = p.stanice;
    if (maPM) {
        if (!jenCislice(pm) || pm.size() > 3) {
            err << "Číslo přebíracího místa „" << pm << "“ musí mít jednu až tři číslice.\n";
            return KodChybnePouziti;
        }
        st.CisloPM = pm.rightJustified(3, QLatin1Char('0'));
    } else {
        if (!jenCislice(obec) || obec.size() > 6) {
            err << "Číslo obce „" << obec << "“ musí mít jednu až šest číslic.\n";
            return KodChybnePouziti;
        }
        if (!jenCislice(okrsek) || okrsek.size() > 5) {
            err << "Číslo okrsku „" << okrsek << "“ musí mít jednu až pět číslic.\n";
            return KodChybnePouziti;
        }
        st.Stanice = QStringLiteral("00");
        st.CisloPM = QStringLiteral("000");
        st.Obec = obec;
        st.Okrsek = okrsek.toInt();
    }
    if (maKraj) {
        if (Status s = OverKlicRegistru(kraj); !s.ok()) {
            err << s.error() << "\n";
            return KodChybnePouziti;
        }
        p.klicRegistru = kraj;
    } else {
        Result<QString> klic = KlicRegistru(p.druh, p.adresarProgramu, st);
        if (!klic.ok()) {
            err << klic.error() << "\nKlíč jmen registrů lze zadat také volbou --kraj.\n";
            return KodChybaPrevodu;
        }
        p.klicRegistru = *klic;
    }
    if (!QDir().mkpath(p.cilovyAdresar)) {
        err << "Cílový adresář „" << cil << "“ nelze vytvořit.\n";
        return KodChybaPrevodu;
    }

    const VysledekPrevodu v = PrevodRegistru(p);
    if (!v.ok()) {
        err << v.stav.error() << "\n";
        return v.chybaKontrolyRegistru ? KodChybaKontrolyRegistru : KodChybaPrevodu;
    }
    for (const QString &u : v.upozorneni)
        err << "Upozornění: " << u << "\n";
    out << "Okres: " << v.Okres << "\n"
        << "Název okresu: " << v.NazevOkresu << "\n";
    // The files are written, but a precinct without lists cannot record a result.
    return v.bezKandidatnichListin ? KodBezKandidatnichListin : 0;
}

PrikazRegistrace registrace{
    "prevod-registru", "převede registry XML na soubory záznamů okrsku nebo přebíracího místa",
    "zqtool prevod-registru (--okrsek OBEC CISLO_OKRSKU | --pm CISLO_PM) --registry ADRESÁŘ --cil ADRESÁŘ\n"
    "                       [--kraj KLÍČ]\n\n"
    "Převede registry XML z adresáře --registry (adresář programu instalace) na soubory záznamů:\n"
    "  do --cil zapíše OKRSKY.RCD, STRANY.RCD a KANDIDAT.RCD (cílový adresář se případně vytvoří),\n"
    "  do --registry zapíše ZQRVOK.RCD, CISCHYB.RCD a CISAKCE.RCD (je-li dodán CISAKCE.XML).\n\n"
    "  --okrsek OBEC CISLO_OKRSKU  převod pro jeden okrsek obce (instalace okrsku)\n"
    "  --pm CISLO_PM               převod pro přebírací místo: všechny okrsky zastupitelstev,\n"
    "                              která přebírací místo zpracovává\n"
    "  --kraj KLÍČ                 klíč ve jménech registrů ZQRZ<klíč>.XML, ZQRS<klíč>.XML,\n"
    "                              ZQRK<klíč>.XML; bez této volby platí u okrsku hodnota „kraj“\n"
    "                              ze souboru coco.txt v adresáři --registry, u přebíracího\n"
    "                              místa jeho číslo\n\n"
    "Vypíše kód a název okresu. Návratový kód: 0 úspěch, 1 chyba převodu, 2 chybné použití,\n"
    "3 chyba při kontrole registrů (některý ze souborů OKRSKY.RCD, STRANY.RCD, KANDIDAT.RCD\n"
    "zůstal prázdný), 4 převod proběhl, ale chybí registr volebních stran nebo kandidátů,\n"
    "takže STRANY.RCD a KANDIDAT.RCD nevznikly. Při chybě zůstanou soubory předchozího převodu\n"
    "beze změny.",
    spustPrevod};

} // namespace
