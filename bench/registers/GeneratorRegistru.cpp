/*
 * Writes a synthetic set of election registers as XML files into one directory: councils of
 * municipalities and city districts, voter counts per precinct, lists, candidates, districts, an
 * error catalogue and an action catalogue. One Nahoda with a fixed seed drives every random
 * choice, so the output depends on the exact order of draws, and any added draw changes everything
 * written after it. Each Zapis owns one file: it writes the declaration and root on construction,
 * one row per radek call, and the closing root in zavri, which reports whether the file was
 * written. Counts of what was written go back through RozsahRegistru.
 */
#include "GeneratorRegistru.h"

#include <QDir>
#include <QFile>
#include <QTextStream>
#include <array>
#include <vector>

namespace {

// A fixed linear congruential sequence: the same registers on every machine.
class Nahoda
{
public:
    explicit Nahoda(quint64 seed) : m_stav(seed) {}
    quint32 dalsi()
    {
        // A linear congruential step modulo 2^64, since unsigned overflow wraps; the shift by 33
        // returns the state's top 31 bits.
        m_stav = m_stav * 6364136223846793005ULL + 1442695040888963407ULL;
        return quint32(m_stav >> 33);
    }
    // Reduces modulo n, so pod(10) gives 0..9; n must be positive.
    int pod(int n) { return int(dalsi() % quint32(n)); }

private:
    quint64 m_stav;
};

const std::array<const char *, 16> Slabiky{"Lho", "ta", "Vě", "ž",  "Ro",  "zto", "ky", "Bře",
                                           "zi",  "na", "Há", "je", "Dub", "ni",  "ce", "Ú"};
const std::array<const char *, 14> Jmena{"Jan",    "Petr",   "Eva",   "Hana",  "Jiří",    "Věra",    "Tomáš",
                                         "Zuzana", "Ondřej", "Šárka", "Radim", "Ludmila", "Čestmír", "Božena"};
const std::array<const char *, 14> Prijmeni{"Lesák",   "Polák",     "Brodský", "Skalová", "Horák",
                                            "Říhová",  "Dvořák",    "Žáková",  "Kříž",    "Mlynářová",
                                            "Šťastný", "Čermáková", "Tůma",    "Ďurišová"};

// Joins slabik random syllables, lowercases the whole string and capitalises its first character,
// so a capital syllable drawn mid-name becomes lower case.
QString nazev(Nahoda &n, int slabik)
{
    QString s;
    for (int i = 0; i < slabik; ++i)
        s += QString::fromUtf8(Slabiky[size_t(n.pod(int(Slabiky.size())))]);
    s = s.toLower();
    s[0] = s[0].toUpper();
    return s;
}

class Zapis
{
public:
    // The XML header is written even when open fails; m_ok keeps that failure until zavri reports
    // it.
    Zapis(const QString &cesta, const char *koren) : m_soubor(cesta), m_koren(koren)
    {
        m_ok = m_soubor.open(QIODevice::WriteOnly | QIODevice::Truncate);
        m_out.setDevice(&m_soubor);
        m_out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<" << m_koren << ">\n";
    }
    // One row per line, as registers exported from a database come.
    void radek(const char *jmeno, std::initializer_list<std::pair<const char *, QString>> pole)
    {
        m_out << "<" << jmeno << ">";
        for (const auto &[p, h] : pole)
            m_out << "<" << p << ">" << h << "</" << p << ">";
        m_out << "</" << jmeno << ">\n";
    }
    QTextStream &out() { return m_out; }
    // Returns true only if the file opened and the stream reports no error after the closing root
    // and the flush.
    bool zavri()
    {
        m_out << "</" << m_koren << ">\n";
        m_out.flush();
        m_soubor.close();
        return m_ok && m_out.status() == QTextStream::Ok;
    }

private:
    QFile m_soubor;
    QTextStream m_out;
    const char *m_koren;
    bool m_ok;
};

// A council's code with the number of lists drawn for it, used later to write its lists and
// candidates.
struct Zastupitelstvo
{
    QString kod;
    int strany;
};

} // namespace

// Writes obci = 6250 × nasobek municipalities, for example 12500 for nasobek 2. klic goes into the
// file names and into the KRAJ column, and cisloPM goes into CPOU. rozsah and chyba may be null.
bool GenerujRegistry(const QString &adresar, int nasobek, const QString &klic, int cisloPM, RozsahRegistru *rozsah,
                     QString *chyba)
{
    // A failed mkpath is not reported here; it shows up as files that cannot be opened, and so as
    // false from zavri.
    QDir().mkpath(adresar);
    const QString d = QDir(adresar).absolutePath() + QLatin1Char('/');
    Nahoda n(20221001);
    RozsahRegistru r;
    const int obci = 6250 * nasobek;
    const QString pm = QString::number(cisloPM);

    Zapis obce(d + QStringLiteral("ZQRZ") + klic + QStringLiteral(".XML"), "ZQRZ");
    Zapis volici(d + QStringLiteral("ZQRVOK") + klic + QStringLiteral(".XML"), "ZQRVOK");
    std::vector<Zastupitelstvo> zastupitelstva;
    std::vector<Zastupitelstvo> obvody; // city-district councils, coded after all municipalities
    for (int i = 0; i < obci; ++i) {
        // Municipality codes start at 500000 and district codes below start at 900000. The two
        // ranges stay apart while obci is at most 400000, that is, for nasobek up to 64.
        const QString kod = QString::number(500000 + i);
        const QString jmeno = nazev(n, 2 + n.pod(3));
        // Most municipalities have one or two precincts, every 50th is a town of 20,
        // every 125th a city of 60 with a district council of its own.
        int okrsku = 1 + (n.pod(10) < 6 ? 1 : 0);
        // The draw above gives two precincts when it is below 6 of 10, otherwise one. Index 0
        // counts as a multiple of 125 and gets 60, as does i = 250; i = 100 gets 20.
        if (i % 125 == 0)
            okrsku = 60;
        else if (i % 50 == 0)
            okrsku = 20;
        // Districts 3700..3776 are assigned in rotation, the same 77 codes written to cnumnuts.xml
        // at the end.
        const QString okres = QString::number(3700 + i % 77);
        // Each row draws MANDATY (odd, 7..25) and POCET_VS (2..7) from the shared sequence, so a
        // district-council row shifts every later draw.
        auto radek = [&](const QString &kodZastup, const char *typ, const char *druh, const QString &nazevZast) {
            obce.radek("ZASTUPITELSTVO", {{"KODZASTUP", kodZastup},
                                          {"OBEC", kod},
                                          {"NAZEVOBCE", jmeno},
                                          {"KRAJ", klic},
                                          {"OKRES", okres},
                                          {"TYPZASTUP", QString::fromLatin1(typ)},
                                          {"DRUHZASTUP", QString::fromLatin1(druh)},
                                          {"OBVODY", QStringLiteral("0")},
                                          {"COBVODU", QStringLiteral("1")},
                                          {"CPOU", pm},
                                          {"NAZEVZAST", nazevZast},
                                          {"STAV_OBCE", QStringLiteral("0")},
                                          {"MANDATY", QString::number(7 + 2 * n.pod(10))},
                                          {"POCET_VS", QString::number(2 + n.pod(6))},
                                          {"MINOKRSEK1", QStringLiteral("1")},
                                          {"MAXOKRSEK1", QString::number(okrsku)},
                                          {"MINOKRSEK2", QStringLiteral("0")},
                                          {"MAXOKRSEK2", QStringLiteral("0")},
                                          {"MINOKRSEK3", QStringLiteral("0")},
                                          {"MAXOKRSEK3", QStringLiteral("0")},
                                          {"MINOKRSEK4", QStringLiteral("0")},
                                          {"MAXOKRSEK4", QStringLiteral("0")},
                                          {"MINOKRSEK5", QStringLiteral("0")},
                                          {"MAXOKRSEK5", QStringLiteral("0")},
                                          {"MINOKRSEK6", QStringLiteral("0")},
                                          {"MAXOKRSEK6", QStringLiteral("0")},
                                          {"MINOKRSEK7", QStringLiteral("0")},
                                          {"MAXOKRSEK7", QStringLiteral("0")},
                                          {"MINOKRSEK8", QStringLiteral("0")},
                                          {"MAXOKRSEK8", QStringLiteral("0")},
                                          {"MINOKRSEK9", QStringLiteral("0")},
                                          {"MAXOKRSEK9", QStringLiteral("0")},
                                          {"MINOKRSE10", QStringLiteral("0")},
                                          {"MAXOKRSE10", QStringLiteral("0")}});
        };
        radek(kod, "1", "1", QStringLiteral("Zastupitelstvo obce ") + jmeno);
        // The number of lists, 2..8, is a separate draw and need not match the POCET_VS written in
        // the row.
        zastupitelstva.push_back({kod, 2 + n.pod(7)});
        if (i % 125 == 0) {
            const QString obvod = QString::number(900000 + i);
            radek(obvod, "2", "5",
                  QStringLiteral("Zastupitelstvo městského obvodu ") + jmeno + QStringLiteral("-Střed"));
            obvody.push_back({obvod, 2 + n.pod(7)});
        }
        // Each precinct gets 80..1579 voters on its list.
        for (int p = 1; p <= okrsku; ++p)
            volici.radek(
                "OKRSEK",
                {{"OBEC", kod}, {"OKRSEK", QString::number(p)}, {"VOL_SEZNAM", QString::number(80 + n.pod(1500))}});
        r.okrsku += okrsku;
        // obci − 250 = 125 × (50 × nasobek − 2) is a multiple of 125, so the sample municipality
        // is always one of the 60-precinct cities with a district council; nasobek 1 picks i =
        // 6000, code 506000.
        if (i == obci - 125 * 2) {
            r.vzorovaObec = kod;
            r.vzorovyOkrsek = okrsku;
        }
    }
    r.obci = obci;
    bool ok = obce.zavri() && volici.zavri();

    // Lists and candidates in the order of their council codes.
    zastupitelstva.insert(zastupitelstva.end(), obvody.begin(), obvody.end());
    // The count is taken after the districts are appended, so it includes district councils.
    // Because their codes are higher, lists and candidates come out in code order.
    r.zastupitelstev = int(zastupitelstva.size());
    Zapis strany(d + QStringLiteral("ZQRS") + klic + QStringLiteral(".XML"), "ZQRS");
    Zapis kandidati(d + QStringLiteral("ZQRK") + klic + QStringLiteral(".XML"), "ZQRK");
    for (const Zastupitelstvo &z : zastupitelstva) {
        for (int s = 1; s <= z.strany; ++s) {
            const QString cislo = QString::number(s);
            strany.radek("STRANA", {{"KODZASTUP", z.kod},
                                    {"COBVODU", QStringLiteral("1")},
                                    {"POR_STR_HL", cislo},
                                    {"ZKRATKAO30", nazev(n, 2)},
                                    {"NAZEVCELK", QStringLiteral("Sdružení nezávislých kandidátů ") + nazev(n, 3)}});
            ++r.stran;
            // Each list has 2..11 candidates, and about one candidate in 100 is written with
            // PLATNOST N.
            const int pocet = 2 + n.pod(10);
            for (int c = 1; c <= pocet; ++c) {
                kandidati.radek("KANDIDAT",
                                {{"KODZASTUP", z.kod},
                                 {"COBVODU", QStringLiteral("1")},
                                 {"POR_STR_HL", cislo},
                                 {"PORCISLO", QString::number(c)},
                                 {"JMENO", QString::fromUtf8(Jmena[size_t(n.pod(int(Jmena.size())))])},
                                 {"PRIJMENI", QString::fromUtf8(Prijmeni[size_t(n.pod(int(Prijmeni.size())))])},
                                 {"VEK", QString::number(18 + n.pod(70))},
                                 {"PLATNOST", n.pod(100) == 0 ? QStringLiteral("N") : QStringLiteral("A")}});
                ++r.kandidatu;
            }
        }
    }
    // The zavri calls stand before ok, so an earlier failure does not skip closing these files.
    ok = strany.zavri() && kandidati.zavri() && ok;

    Zapis okresy(d + QStringLiteral("cnumnuts.xml"), "CNUMNUTS");
    for (int o = 0; o < 77; ++o)
        okresy.radek("OKRES",
                     {{"NUMNUTS", QString::number(3700 + o)}, {"NAZEVNUTS", QStringLiteral("Okres ") + nazev(n, 3)}});
    Zapis chyby(d + QStringLiteral("CISCHYBY.XML"), "CISCHYBY");
    // Error numbers 1..97 are written, each with a generic short text.
    for (int c = 1; c <= 97; ++c)
        chyby.radek("CHYBA_INFO", {{"CHYBA", QString::number(c)},
                                   {"TYPCHYBY", QStringLiteral("Z")},
                                   {"ZKRTEXT", QStringLiteral("Kontrola č. ") + QString::number(c)}});
    Zapis akce(d + QStringLiteral("CISAKCE.XML"), "CISAKCE");
    for (int a = 1; a <= 20; ++a)
        akce.radek("AKCE_INFO", {{"AKCE", QString::number(a)}, {"NAZEVAKCE", QStringLiteral("Akce ") + nazev(n, 2)}});
    ok = okresy.zavri() && chyby.zavri() && akce.zavri() && ok;
    // Both outputs are optional: the message is set only when chyba is given, and rozsah is filled
    // even when writing failed.
    if (!ok && chyba)
        *chyba = QStringLiteral("Registry nelze zapsat do „%1“.").arg(d);
    if (rozsah)
        *rozsah = r;
    return ok;
}
