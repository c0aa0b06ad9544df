// zqtool rcd: the records of any record file as JSON, every field under its own name.

#include "Prikazy.h"

#include "data/RecordBuffer.h"
#include "data/RecordFile.h"
#include "data/RegistrZaznamy.h"
#include "data/TStanice.h"
#include "data/VysledkoveSoubory.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <functional>

namespace {

struct TypSouboru
{
    const char *nazev;
    int velikost;
    std::function<QJsonObject(const QByteArray &)> prevod;
};

QJsonObject stanice(const QByteArray &b)
{
    const TStanice s = TStanice::fromBytes(b);
    return {{"Stanice", s.Stanice},
            {"CisloPM", s.CisloPM},
            {"Nazev", s.Nazev},
            {"Obec", s.Obec},
            {"Okrsek", s.Okrsek},
            {"Okres", s.Okres},
            {"NazevOkresu", s.NazevOkresu},
            {"DatumVoleb", s.DatumVoleb},
            {"MD5Prog", s.MD5Prog},
            {"MD5Pristupy", s.MD5Pristupy},
            {"Rezerva1", s.Rezerva1},
            {"PismoCE", s.PismoCE},
            {"VerzeWin", s.VerzeWin},
            {"Export1", s.Export1},
            {"Export2", s.Export2}};
}

QJsonObject okrsek(const QByteArray &b)
{
    const TOkrsekRec o = TOkrsekRec::fromBytes(b);
    return {{"Obec", o.Obec},           {"Okrsek", o.Okrsek},           {"TypZastup", o.TypZastup},
            {"NazevObce", o.NazevObce}, {"KodZastup", o.KodZastup},     {"NazevZast", o.NazevZast},
            {"CObvodu", o.CObvodu},     {"Mandaty", o.Mandaty},         {"PocetVS", o.PocetVS},
            {"StavObce", o.StavObce},   {"PocetOkrsku", o.PocetOkrsku}, {"Obvody", o.Obvody},
            {"NumNuts", o.NumNuts},     {"NazevNuts", o.NazevNuts}};
}

QJsonObject strana(const QByteArray &b)
{
    const TStranaRec s = TStranaRec::fromBytes(b);
    return {{"KodZastup", s.KodZastup}, {"CObvodu", s.CObvodu},     {"PorStrHL", s.PorStrHL},
            {"Zkratka", s.Zkratka},     {"NazevCelk", s.NazevCelk}, {"PocetKand", s.PocetKand}};
}

QJsonObject kandidat(const QByteArray &b)
{
    const TKandidatRec k = TKandidatRec::fromBytes(b);
    return {{"KodZastup", k.KodZastup}, {"CObvodu", k.CObvodu},   {"PorStrHL", k.PorStrHL}, {"PorCislo", k.PorCislo},
            {"Jmeno", k.Jmeno},         {"Prijmeni", k.Prijmeni}, {"Vek", k.Vek},           {"Platnost", k.Platnost}};
}

QJsonObject rvok(const QByteArray &b)
{
    const TRvokRec v = TRvokRec::fromBytes(b);
    return {{"Obec", v.Obec}, {"Okrsek", v.Okrsek}, {"VolSeznam", v.VolSeznam}};
}

QJsonObject hlaso(const QByteArray &b)
{
    const THlaso h = THlaso::fromBytes(b);
    return {{"DatumVoleb", h.DatumVoleb},  {"Zahajeno1", h.Zahajeno1},     {"Ukonceno1", h.Ukonceno1},
            {"Zahajeno2", h.Zahajeno2},    {"Ukonceno2", h.Ukonceno2},     {"Odroceno", h.Odroceno},
            {"OdrocenoD", h.OdrocenoD},    {"OdrocenoH", h.OdrocenoH},     {"OdrocenoM", h.OdrocenoM},
            {"DuvodOdroc", h.DuvodOdroc},  {"Prodlouzeno", h.Prodlouzeno}, {"ProdlouzD", h.ProdlouzD},
            {"ProdlouzH", h.ProdlouzH},    {"ProdlouzM", h.ProdlouzM},     {"DuvodProdl", h.DuvodProdl},
            {"Preruseno", h.Preruseno},    {"PrerusD", h.PrerusD},         {"PrerusOd", h.PrerusOd},
            {"PrerusDo", h.PrerusDo},      {"DuvodPrer", h.DuvodPrer},     {"Stiznosti", h.Stiznosti},
            {"StizListu", h.StizListu},    {"Schranka", h.Schranka},       {"ClenuOVKC", h.ClenuOVKC},
            {"ClenuOVKP", h.ClenuOVKP},    {"Ostatni", h.Ostatni},         {"PoverPred", h.PoverPred},
            {"Zapisovatel", h.Zapisovatel}};
}

QJsonObject komise(const QByteArray &b)
{
    return {{"clen", RecordBuffer(b).str(0)}};
}

QJsonObject infoK83(const QByteArray &b)
{
    const TInfoK83 i = TInfoK83::fromBytes(b);
    return {{"Obec", i.Obec},           {"Okrsek", i.Okrsek},       {"TypZastup", i.TypZastup},
            {"ZapsOsoby", i.ZapsOsoby}, {"VydObalky", i.VydObalky}, {"OdevzdObalky", i.OdevzdObalky}};
}

QJsonObject monitor(const QByteArray &b)
{
    const TMonitorZaznam m = TMonitorZaznam::fromBytes(b);
    return {{"Akce", m.Akce}, {"Datum", m.Datum}, {"Cas", m.Cas}, {"UzivJmeno", m.UzivJmeno}, {"Text", m.Text}};
}

QJsonObject chyba(const QByteArray &b)
{
    const RecordBuffer r(b);
    return {{"Chyba", r.i32(0)}, {"TypChyby", r.str(4)}, {"ZkrText", r.str(6)}};
}

QJsonObject akce(const QByteArray &b)
{
    const RecordBuffer r(b);
    return {{"Akce", r.str(0)}, {"NazevAkce", r.str(3)}};
}

const QList<TypSouboru> &typy()
{
    static const QList<TypSouboru> t{
        {"STANICE.RCD", TStanice::Velikost, stanice},
        {"OKRSKY.RCD", TOkrsekRec::Velikost, okrsek},
        {"STRANY.RCD", TStranaRec::Velikost, strana},
        {"KANDIDAT.RCD", TKandidatRec::Velikost, kandidat},
        {"ZQRVOK.RCD", TRvokRec::Velikost, rvok},
        {"HLASO.RCD", THlaso::Velikost, hlaso},
        {"KOMISE.RCD", TKomise::Velikost, komise},
        {"INFOK83.RCD", TInfoK83::Velikost, infoK83},
        {"MONITOR.RCD", TMonitorZaznam::Velikost, monitor},
        {"CISCHYB.RCD", 72, chyba},
        {"CISAKCE.RCD", 34, akce},
    };
    return t;
}

int spustRcd(const QStringList &args, QTextStream &out, QTextStream &err)
{
    if (args.size() != 1 || args.first().startsWith(QLatin1Char('-'))) {
        err << "Použití: zqtool rcd SOUBOR\n";
        return KodChybnePouziti;
    }
    const QString cesta = args.first();
    const QString jmeno = QFileInfo(cesta).fileName();
    const TypSouboru *typ = nullptr;
    for (const TypSouboru &t : typy()) {
        if (jmeno.compare(QLatin1String(t.nazev), Qt::CaseInsensitive) == 0)
            typ = &t;
    }
    if (!typ) {
        QStringList znama;
        for (const TypSouboru &t : typy())
            znama << QLatin1String(t.nazev);
        err << "Soubor „" << jmeno << "“ není žádný ze známých souborů záznamů (" << znama.join(QStringLiteral(", "))
            << ").\n";
        return KodChybnePouziti;
    }
    const qint64 velikost = QFileInfo(cesta).size();
    if (QFileInfo(cesta).isFile() && velikost % typ->velikost != 0) {
        err << "Soubor „" << cesta << "“ má " << velikost << " bajtů, což není násobek délky záznamu " << typ->velikost
            << " bajtů.\n";
        return 1;
    }
    Result<QList<RecordBuffer>> zaznamy = RecordFile::readAll(cesta, typ->velikost);
    if (!zaznamy.ok()) {
        err << zaznamy.error() << "\n";
        return 1;
    }
    QJsonArray pole;
    for (const RecordBuffer &r : *zaznamy)
        pole.append(typ->prevod(r.bytes()));
    out << QString::fromUtf8(QJsonDocument(pole).toJson(QJsonDocument::Indented));
    return 0;
}

PrikazRegistrace registrace{"rcd", "vypíše záznamy souboru záznamů (STANICE.RCD, OKRSKY.RCD, CISCHYB.RCD, …) jako JSON",
                            "zqtool rcd SOUBOR\n\n"
                            "Druh souboru určuje jeho jméno (velikost písmen nerozhoduje): STANICE.RCD, OKRSKY.RCD,\n"
                            "STRANY.RCD, KANDIDAT.RCD, ZQRVOK.RCD, HLASO.RCD, KOMISE.RCD, INFOK83.RCD, MONITOR.RCD,\n"
                            "CISCHYB.RCD, CISAKCE.RCD. Každý záznam je objekt JSON s poli pod jejich jmény.",
                            spustRcd};

} // namespace
