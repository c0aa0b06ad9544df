// zqtool prevzeti: the receiving point reads a precinct data file only against the
// fingerprint printed on the record "T/3" that the commission signed.
#include "Prikazy.h"

#include "PrikazTisk.h"

#include "export/OtiskSouboru.h"
#include "shell/core/PrevzetiDat.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Returned only when the fingerprints match, the file is taken and the checks find no blocking
// error.
constexpr int KodPrevzato = 0;
// A mismatch, a file that cannot be read or taken, input that is empty or malformed.
constexpr int KodNeprevzato = 1;

QString anoNe(bool b)
{
    return b ? QStringLiteral("ano") : QStringLiteral("ne");
}

// The groups the paper gives, typed by the operator one per line on standard input.
Result<OtiskZeZapisu> OpisSkupin(const QString &otisk, QTextStream &vyzvy)
{
    // SkupinyKOpisu picks two group indices. The operator sees the fingerprint with those two
    // groups hidden and must type them from the paper.
    const auto [prvni, druha] = SkupinyKOpisu(otisk);
    vyzvy << "Otisk datového souboru (dvě skupiny opište ze zápisu):\n"
          << OtiskSeSkrytymi(otisk, {prvni, druha}) << "\n";
    QFile vstup;
    if (!vstup.open(stdin, QIODevice::ReadOnly))
        return Result<OtiskZeZapisu>::failure(QStringLiteral("Standardní vstup nelze číst."));
    OtiskZeZapisu z;
    for (int skupina : {prvni, druha}) {
        // The prompt numbers groups from 1, so index 0 is shown as "Skupina 1".
        vyzvy << "Skupina " << skupina + 1 << " ze zápisu: ";
        // Flushed so that the prompt appears before the blocking read.
        vyzvy.flush();
        // A line of a group is short; anything longer is not one.
        const QString radek = QString::fromUtf8(vstup.readLine(256));
        // The first group that does not parse ends the input with its error; valid groups are
        // stored under their index.
        Result<QString> s = SkupinaZeZapisu(radek, skupina);
        if (!s.ok())
            return s.status();
        z.skupiny.insert(skupina, s.value());
    }
    return z;
}

// Prints the text report for a matching fingerprint: precinct, summary, votes per party and, when
// registers were given, the check results.
void vypisText(const SouborKPrevzeti &s, const VysledekPrevzeti &v, QTextStream &out)
{
    const TVetaT3 &t3 = v.Data.T3;
    out << "Otisk souhlasí se zápisem\n"
        << "Soubor: " << s.cesta << "\n"
        << "Otisk: " << s.otisk << "\n"
        << "Okrsek: obec " << t3.Obec << ", okrsek " << t3.Okrsek << ", typ zastupitelstva " << t3.TypZastup << "\n"
        << "Voliči v seznamu: " << t3.ZapsOsoby << "\n"
        << "Vydané obálky: " << t3.VydObalky << "\n"
        << "Odevzdané obálky: " << t3.OdevzdObalky << "\n"
        << "Platné hlasy: " << t3.PlatneHlasy << "\n"
        << "Hlasy volebních stran:\n";
    // Party p reads HL[p], so slot 0 is never printed. The count is capped at PocetSlotuHL even
    // when PocetVS in the data is larger.
    for (int p = 1; p <= qMin<int>(t3.PocetVS, PocetSlotuHL); ++p) {
        out << "  " << p << ". ";
        // The name list may be shorter than the party count; parties past its end are printed with
        // number and votes only.
        if (p <= v.NazvyStran.size())
            out << v.NazvyStran.at(p - 1) << ": ";
        out << v.Data.HL[size_t(p)].Hlasy << "\n";
    }
    // Without --program only file integrity was checked, so the error summary is left out.
    if (!v.Kontrolovano) {
        out << "Kontroly: jen celistvost souboru (registry neurčeny volbou --program)\n";
        return;
    }
    out << "Kontroly:\n";
    if (v.Chyby.isEmpty())
        out << "  Nebyly zjištěny žádné chyby.\n";
    for (const ChybaPrevzeti &c : v.Chyby) {
        out << "  ";
        // An error with strana 0 is printed without a party prefix.
        if (c.strana != 0)
            out << "strana " << c.strana << ": ";
        out << c.cislo << " - " << c.text << "\n";
    }
    out << "Blokující chyby: " << anoNe(v.Kontroly.JsouChyby)
        << ", propustitelné chyby: " << anoNe(v.Kontroly.JsouPropustitelne)
        << ", upozornění: " << anoNe(v.Kontroly.JsouUpozorneni) << "\n";
}

// Builds the same content as vypisText as JSON. Counts are stored as qint64 and the party name is
// present only when known.
QJsonObject jsonPrevzeti(const SouborKPrevzeti &s, const VysledekPrevzeti &v)
{
    const TVetaT3 &t3 = v.Data.T3;
    QJsonArray strany;
    for (int p = 1; p <= qMin<int>(t3.PocetVS, PocetSlotuHL); ++p) {
        QJsonObject o{{QStringLiteral("poradi"), p}, {QStringLiteral("hlasy"), qint64(v.Data.HL[size_t(p)].Hlasy)}};
        if (p <= v.NazvyStran.size())
            o.insert(QStringLiteral("nazev"), v.NazvyStran.at(p - 1));
        strany.append(o);
    }
    // "registry" tells whether register checks ran; the error list and the three flags appear only
    // when they did.
    QJsonObject kontroly{{QStringLiteral("registry"), v.Kontrolovano}};
    if (v.Kontrolovano) {
        QJsonArray chyby;
        for (const ChybaPrevzeti &c : v.Chyby)
            chyby.append(QJsonObject{{QStringLiteral("strana"), c.strana},
                                     {QStringLiteral("cislo"), c.cislo},
                                     {QStringLiteral("text"), c.text}});
        kontroly.insert(QStringLiteral("chyby"), chyby);
        kontroly.insert(QStringLiteral("blokujiciChyby"), v.Kontroly.JsouChyby);
        kontroly.insert(QStringLiteral("propustitelneChyby"), v.Kontroly.JsouPropustitelne);
        kontroly.insert(QStringLiteral("upozorneni"), v.Kontroly.JsouUpozorneni);
    }
    return QJsonObject{
        {QStringLiteral("otiskSouhlasi"), true},
        {QStringLiteral("soubor"), s.cesta},
        {QStringLiteral("otisk"), s.otisk},
        {QStringLiteral("okrsek"), QJsonObject{{QStringLiteral("obec"), qint64(t3.Obec)},
                                               {QStringLiteral("okrsek"), qint64(t3.Okrsek)},
                                               {QStringLiteral("typZastupitelstva"), int(t3.TypZastup)}}},
        {QStringLiteral("souhrn"), QJsonObject{{QStringLiteral("zapsaniVolici"), qint64(t3.ZapsOsoby)},
                                               {QStringLiteral("vydaneObalky"), qint64(t3.VydObalky)},
                                               {QStringLiteral("odevzdaneObalky"), qint64(t3.OdevzdObalky)},
                                               {QStringLiteral("platneHlasy"), qint64(t3.PlatneHlasy)}}},
        {QStringLiteral("strany"), strany},
        {QStringLiteral("kontroly"), kontroly},
    };
}

// Reads the file and its fingerprint, then takes the paper fingerprint either whole from --otisk
// or as two groups typed by the operator. Only when the two match does it read the key, decode and
// check the file. The result is printed as text or JSON, and any failure before that returns
// KodNeprevzato.
int spustPrevzeti(const Volani &v, QTextStream &out, QTextStream &err)
{
    const bool json = v.je("json");
    // The questions of the groups go where they do not spoil the JSON.
    QTextStream &vyzvy = json ? err : out;

    Result<SouborKPrevzeti> soubor = NactiSouborKPrevzeti(v.argument(0));
    if (!soubor.ok()) {
        err << soubor.error() << "\n";
        return KodNeprevzato;
    }
    Result<OtiskZeZapisu> zapis =
        v.je("otisk") ? CelyOtiskZeZapisu(v.hodnota("otisk")) : OpisSkupin(soubor->otisk, vyzvy);
    if (!zapis.ok()) {
        err << zapis.error() << "\n";
        return KodNeprevzato;
    }
    // On a mismatch the file is never decoded. In JSON mode the answer still goes to standard
    // output, with otiskSouhlasi false, so scripts can read it.
    if (!Souhlasi(soubor->otisk, zapis.value())) {
        if (json) {
            out << QJsonDocument(QJsonObject{{QStringLiteral("otiskSouhlasi"), false},
                                             {QStringLiteral("soubor"), soubor->cesta},
                                             {QStringLiteral("otisk"), soubor->otisk},
                                             {QStringLiteral("otiskZeZapisu"), TextOtiskuZeZapisu(zapis.value())}})
                       .toJson();
        } else {
            out << "Otisk nesouhlasí se zápisem\n"
                << "Otisk souboru:   " << soubor->otisk << "\n"
                << "Otisk ze zápisu: " << TextOtiskuZeZapisu(zapis.value()) << "\n"
                << "Soubor „" << soubor->cesta << "“ nebyl přečten.\n";
        }
        return KodNeprevzato;
    }

    // --program names the folder of the registers; the settings file is then looked up by
    // tisk::NastaveniInstalace from it and from --nastaveni.
    Adresare registry;
    registry.AdresarProgramu = v.hodnota("program");
    Result<Nastaveni> n = tisk::NastaveniInstalace(registry, v.hodnota("nastaveni"));
    // A settings failure is carried into klic's status, so the single check below reports either
    // failure.
    Result<QString> klic = n.ok() ? n->klic(QStringLiteral("KlicDat")) : Result<QString>(n.status());
    if (!klic.ok()) {
        err << klic.error() << "\n";
        return KodNeprevzato;
    }
    // An empty --program makes PrevezmiData check only integrity, which shows up as Kontrolovano
    // false in the output.
    Result<VysledekPrevzeti> vysledek = PrevezmiData(soubor.value(), klic.value(), v.hodnota("program"));
    if (!vysledek.ok()) {
        err << "Otisk souhlasí se zápisem, soubor však nelze převzít:\n" << vysledek.error() << "\n";
        return KodNeprevzato;
    }
    if (json)
        out << QJsonDocument(jsonPrevzeti(soubor.value(), vysledek.value())).toJson();
    else
        vypisText(soubor.value(), vysledek.value(), out);
    // The output is printed even when blocking errors were found, but the code then still reports
    // the file as not taken.
    return vysledek->Kontroly.JsouChyby ? KodNeprevzato : KodPrevzato;
}

// --otisk takes the whole fingerprint, while without it two groups are read from standard input.
// --json moves the prompts to the error stream so that they stay out of the JSON.
PrikazRegistrace reg{{
    .nazev = QStringLiteral("prevzeti"),
    .popis = QStringLiteral("převezme datový soubor okrsku proti otisku vytištěnému v zápisu T/3"),
    .argumenty = {{"SOUBOR", "datový soubor okrsku (export, např. OO500011.00003)"}},
    .volby = {{"otisk", "OTISK", "celý otisk ze zápisu (64 šestnáctkových číslic, mezery a velikost písmen volné)"},
              {"nastaveni", "SOUBOR",
               "soubor nastavení s klíčem dat (výchozí: velo.ini adresáře --program, jinak "
               "vedle zqtool)"},
              {"program", "ADRESAR",
               "adresář s registry (OKRSKY.RCD, STRANY.RCD, KANDIDAT.RCD, ZQRVOK.RCD, CISCHYB.RCD), jako adresář "
               "programu přebíracího místa; bez něj se kontroluje jen celistvost souboru"},
              {"json", nullptr, "výsledek jako JSON pro skripty přebíracího místa"}},
    .podrobnosti =
        QStringLiteral("Spočítá otisk (SHA-256) souboru přesně tak, jak leží na disku, a porovná jej s otiskem, který\n"
                       "komise podepsala v zápisu T/3. Bez --otisk vypíše otisk se dvěma skupinami nahrazenými „____“\n"
                       "(jednou ze skupin 1–8 a jednou z 9–16, pro týž soubor vždy stejnými) a čte tyto dvě skupiny\n"
                       "ze standardního vstupu, každou na samostatném řádku, jak je obsluha opisuje ze zápisu.\n"
                       "Souhlasí-li otisk, soubor dekóduje a zkontroluje (celistvost, s --program i kontroly\n"
                       "s registry; část komise je jen v zápisu) a vypíše „Otisk souhlasí se zápisem“, okrsek,\n"
                       "souhrnné údaje a hlasy všech volebních stran. Nesouhlasí-li, vypíše „Otisk nesouhlasí se\n"
                       "zápisem“ s oběma otisky a soubor nečte.\n"
                       "Návratový kód: 0 převzato, 1 otisk nesouhlasí, soubor nelze přečíst či převzít, zadání je\n"
                       "prázdné nebo chybné, nebo kontroly našly blokující chybu; 2 chybné použití."),
    .spust = &spustPrevzeti,
}};

} // namespace
