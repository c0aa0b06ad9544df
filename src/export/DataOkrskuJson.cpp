#include "export/DataOkrskuJson.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

#include <cmath>
#include <limits>
#include <variant>

namespace {

template <typename R>
struct Pole
{
    const char *nazev;
    std::variant<quint16 R::*, qint32 R::*, double R::*, QString R::*> clen;
};

const std::vector<Pole<TVetaT3>> &poleT3()
{
    static const std::vector<Pole<TVetaT3>> p = {
        {"TypVety", &TVetaT3::TypVety},     {"Oprava", &TVetaT3::Oprava},
        {"Chyba", &TVetaT3::Chyba},         {"NumNuts", &TVetaT3::NumNuts},
        {"Obec", &TVetaT3::Obec},           {"Okrsek", &TVetaT3::Okrsek},
        {"KC1", &TVetaT3::KC1},             {"TypZastup", &TVetaT3::TypZastup},
        {"CObvodu", &TVetaT3::CObvodu},     {"ZapsOsoby", &TVetaT3::ZapsOsoby},
        {"VydObalky", &TVetaT3::VydObalky}, {"OdevzdObalky", &TVetaT3::OdevzdObalky},
        {"PlatneHlasy", &TVetaT3::PlatneHlasy}, {"PocetVS", &TVetaT3::PocetVS},
        {"PocVSHL", &TVetaT3::PocVSHL},     {"KC2", &TVetaT3::KC2},
        {"KodZastup", &TVetaT3::KodZastup},
    };
    return p;
}

// HlasyKand is handled apart (an array) and placed after Hlasy.
const std::vector<Pole<TVetaHL>> &poleHL()
{
    static const std::vector<Pole<TVetaHL>> p = {
        {"TypVety", &TVetaHL::TypVety}, {"Oprava", &TVetaHL::Oprava},     {"Chyba", &TVetaHL::Chyba},
        {"NumNuts", &TVetaHL::NumNuts}, {"Obec", &TVetaHL::Obec},         {"Okrsek", &TVetaHL::Okrsek},
        {"KC1", &TVetaHL::KC1},         {"TypZastup", &TVetaHL::TypZastup}, {"PorStrHL", &TVetaHL::PorStrHL},
        {"Hlasy", &TVetaHL::Hlasy},     {"KC", &TVetaHL::KC},             {"PoslKand", &TVetaHL::PoslKand},
        {"KontrSoucet", &TVetaHL::KontrSoucet},
    };
    return p;
}

const std::vector<Pole<TVetaTS>> &poleTS()
{
    static const std::vector<Pole<TVetaTS>> p = {
        {"TypVety", &TVetaTS::TypVety},     {"Oprava", &TVetaTS::Oprava},
        {"Chyba", &TVetaTS::Chyba},         {"NumNuts", &TVetaTS::NumNuts},
        {"Obec", &TVetaTS::Obec},           {"Okrsek", &TVetaTS::Okrsek},
        {"KC1", &TVetaTS::KC1},             {"TypZastup", &TVetaTS::TypZastup},
        {"ChybyKody", &TVetaTS::ChybyKody}, {"Datum", &TVetaTS::Datum},
        {"Cas", &TVetaTS::Cas},             {"RezervaStanice", &TVetaTS::RezervaStanice},
        {"ZapisTN", &TVetaTS::ZapisTN},     {"VerzeWin", &TVetaTS::VerzeWin},
        {"PM_Znak", &TVetaTS::PM_Znak},     {"PM_Cislo1", &TVetaTS::PM_Cislo1},
        {"PM_Text1", &TVetaTS::PM_Text1},   {"PM_Datum1", &TVetaTS::PM_Datum1},
        {"PM_Cas1", &TVetaTS::PM_Cas1},     {"PM_Real1", &TVetaTS::PM_Real1},
        {"PM_Cislo2", &TVetaTS::PM_Cislo2}, {"PM_Text2", &TVetaTS::PM_Text2},
        {"PM_Datum2", &TVetaTS::PM_Datum2}, {"PM_Cas2", &TVetaTS::PM_Cas2},
        {"PM_Real2", &TVetaTS::PM_Real2},   {"SoucetKC1", &TVetaTS::SoucetKC1},
        {"SoucetKC", &TVetaTS::SoucetKC},   {"SoucetKontr", &TVetaTS::SoucetKontr},
        {"Nahoda", &TVetaTS::Nahoda},       {"Rezerva1", &TVetaTS::Rezerva1},
        {"Rezerva2", &TVetaTS::Rezerva2},   {"Kontrola", &TVetaTS::Kontrola},
        {"Rezerva3", &TVetaTS::Rezerva3},   {"Rezerva4", &TVetaTS::Rezerva4},
    };
    return p;
}

// --- Output (ordered; QJsonObject would sort the names) ------------------------------

QByteArray hodnota(const QJsonValue &v)
{
    QByteArray t = QJsonDocument(QJsonArray{v}).toJson(QJsonDocument::Compact);
    return t.mid(1, t.size() - 2);
}

template <typename R>
QByteArray hodnotaPole(const R &r, const Pole<R> &p)
{
    return std::visit(
        [&](auto clen) -> QByteArray {
            using T = std::remove_cvref_t<decltype(r.*clen)>;
            if constexpr (std::is_same_v<T, QString>)
                return hodnota(QJsonValue(r.*clen));
            else
                return hodnota(QJsonValue(double(r.*clen)));
        },
        p.clen);
}

template <typename R>
void zapisObjekt(QByteArray &out, const R &r, const std::vector<Pole<R>> &pole, const QByteArray &odsazeni,
                 const std::function<void(QByteArray &, const char *)> &navic = {})
{
    out += "{\n";
    bool prvni = true;
    for (const Pole<R> &p : pole) {
        if (!prvni)
            out += ",\n";
        prvni = false;
        out += odsazeni + "  \"" + p.nazev + "\": " + hodnotaPole(r, p);
        if (navic)
            navic(out, p.nazev);
    }
    out += "\n" + odsazeni + "}";
}

// --- Input ---------------------------------------------------------------------------

class Chyba
{
public:
    QString text;
    bool selhalo() const { return !text.isEmpty(); }
    void nastav(const QString &t)
    {
        if (text.isEmpty())
            text = t;
    }
};

bool celeCislo(const QJsonValue &v, double min, double max, double &vysledek)
{
    if (!v.isDouble())
        return false;
    const double d = v.toDouble();
    if (!std::isfinite(d) || d != std::floor(d) || d < min || d > max)
        return false;
    vysledek = d;
    return true;
}

template <typename R>
void ctiObjekt(const QJsonValue &v, R &r, const std::vector<Pole<R>> &pole, const QString &misto, Chyba &chyba,
               const QStringList &dalsi = {})
{
    if (!v.isObject()) {
        chyba.nastav(QStringLiteral("%1 musí být objekt JSON").arg(misto));
        return;
    }
    const QJsonObject o = v.toObject();
    for (auto it = o.begin(); it != o.end(); ++it) {
        bool znamy = dalsi.contains(it.key());
        for (const Pole<R> &p : pole)
            znamy = znamy || it.key() == QLatin1String(p.nazev);
        if (!znamy)
            chyba.nastav(QStringLiteral("%1 obsahuje neznámou položku „%2“").arg(misto, it.key()));
    }
    for (const Pole<R> &p : pole) {
        const QJsonValue h = o.value(QLatin1String(p.nazev));
        if (h.isUndefined())
            continue;
        const QString kde = QStringLiteral("%1.%2").arg(misto, QLatin1String(p.nazev));
        std::visit(
            [&](auto clen) {
                using T = std::remove_cvref_t<decltype(r.*clen)>;
                if constexpr (std::is_same_v<T, QString>) {
                    if (!h.isString())
                        chyba.nastav(QStringLiteral("%1 musí být text").arg(kde));
                    else
                        r.*clen = h.toString();
                } else if constexpr (std::is_same_v<T, double>) {
                    if (!h.isDouble() || !std::isfinite(h.toDouble()))
                        chyba.nastav(QStringLiteral("%1 musí být číslo").arg(kde));
                    else
                        r.*clen = h.toDouble();
                } else {
                    double d = 0;
                    if (!celeCislo(h, double(std::numeric_limits<T>::min()), double(std::numeric_limits<T>::max()), d))
                        chyba.nastav(QStringLiteral("%1 musí být celé číslo od %2 do %3")
                                         .arg(kde)
                                         .arg(std::numeric_limits<T>::min())
                                         .arg(std::numeric_limits<T>::max()));
                    else
                        r.*clen = T(d);
                }
            },
            p.clen);
    }
}

} // namespace

QByteArray DataOkrskuDoJson(QChar druh, const DataOkrsku &data, const Poznamky &poznamky)
{
    QByteArray out = "{\n  \"TVetaT3\": ";
    zapisObjekt(out, data.T3, poleT3(), "  ");
    out += ",\n  \"TVetaHL\": [";
    const int n = qMin<int>(data.T3.PocetVS, PocetSlotuHL);
    for (int p = 1; p <= n; ++p) {
        const TVetaHL &hl = data.HL[size_t(p)];
        out += p == 1 ? "\n    " : ",\n    ";
        zapisObjekt(out, hl, poleHL(), "    ", [&hl](QByteArray &o, const char *nazev) {
            if (qstrcmp(nazev, "Hlasy") != 0)
                return;
            o += ",\n      \"HlasyKand\": [";
            for (int k = 1; k <= PocetKandidatuHL; ++k)
                o += (k == 1 ? "" : ", ") + QByteArray::number(hl.HlasyKand[size_t(k)]);
            o += "]";
        });
    }
    out += n > 0 ? "\n  ]" : "]";
    out += ",\n  \"TVetaTS\": ";
    zapisObjekt(out, data.TS, poleTS(), "  ");
    if (druh.toUpper() != QLatin1Char('O')) {
        out += ",\n  \"Poznamky\": [";
        bool prvni = true;
        for (int c = 1; c <= Poznamky::Pocet; ++c) {
            if (poznamky[c].isEmpty())
                continue;
            out += prvni ? "\n    " : ",\n    ";
            prvni = false;
            out += "{ \"Cislo\": " + QByteArray::number(c) + ", \"Text\": " + hodnota(QJsonValue(poznamky[c])) + " }";
        }
        out += prvni ? "]" : "\n  ]";
    }
    out += "\n}\n";
    return out;
}

Status DataOkrskuZJson(const QByteArray &json, DataOkrsku &data, Poznamky &poznamky)
{
    QJsonParseError pe;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &pe);
    if (pe.error != QJsonParseError::NoError)
        return Status::failure(
            QStringLiteral("Text JSON je chybný (znak %1): %2.").arg(pe.offset + 1).arg(pe.errorString()));
    if (!doc.isObject())
        return Status::failure(QStringLiteral("Text JSON musí být objekt s položkami TVetaT3, TVetaHL a TVetaTS."));
    const QJsonObject o = doc.object();

    DataOkrsku d;
    Poznamky pozn;
    Chyba chyba;
    for (auto it = o.begin(); it != o.end(); ++it) {
        static const QStringList zname = {QStringLiteral("TVetaT3"), QStringLiteral("TVetaHL"),
                                          QStringLiteral("TVetaTS"), QStringLiteral("Poznamky")};
        if (!zname.contains(it.key()))
            chyba.nastav(QStringLiteral("neznámá položka „%1“").arg(it.key()));
    }
    for (const char *povinna : {"TVetaT3", "TVetaHL", "TVetaTS"})
        if (!o.contains(QLatin1String(povinna)))
            chyba.nastav(QStringLiteral("chybí položka „%1“").arg(QLatin1String(povinna)));

    ctiObjekt(o.value(QLatin1String("TVetaT3")), d.T3, poleT3(), QStringLiteral("TVetaT3"), chyba);
    ctiObjekt(o.value(QLatin1String("TVetaTS")), d.TS, poleTS(), QStringLiteral("TVetaTS"), chyba);

    const QJsonValue hlv = o.value(QLatin1String("TVetaHL"));
    if (!chyba.selhalo()) {
        if (!hlv.isArray()) {
            chyba.nastav(QStringLiteral("TVetaHL musí být pole věta za stranou"));
        } else if (d.T3.PocetVS > PocetSlotuHL) {
            chyba.nastav(QStringLiteral("TVetaT3.PocetVS %1 je větší než %2").arg(d.T3.PocetVS).arg(PocetSlotuHL));
        } else if (hlv.toArray().size() != d.T3.PocetVS) {
            chyba.nastav(QStringLiteral("TVetaHL má %1 vět, TVetaT3.PocetVS je %2")
                             .arg(hlv.toArray().size())
                             .arg(d.T3.PocetVS));
        } else {
            const QJsonArray a = hlv.toArray();
            for (int p = 1; p <= a.size() && !chyba.selhalo(); ++p) {
                const QString misto = QStringLiteral("TVetaHL[%1]").arg(p - 1);
                TVetaHL &hl = d.HL[size_t(p)];
                ctiObjekt(a.at(p - 1), hl, poleHL(), misto, chyba, {QStringLiteral("HlasyKand")});
                const QJsonValue k = a.at(p - 1).toObject().value(QLatin1String("HlasyKand"));
                if (k.isUndefined() || chyba.selhalo())
                    continue;
                if (!k.isArray() || k.toArray().size() != PocetKandidatuHL) {
                    chyba.nastav(QStringLiteral("%1.HlasyKand musí být pole %2 čísel").arg(misto).arg(PocetKandidatuHL));
                    continue;
                }
                for (int j = 1; j <= PocetKandidatuHL; ++j) {
                    double v = 0;
                    if (!celeCislo(k.toArray().at(j - 1), 0, 65535, v))
                        chyba.nastav(QStringLiteral("%1.HlasyKand[%2] musí být celé číslo od 0 do 65535").arg(misto).arg(j - 1));
                    hl.HlasyKand[size_t(j)] = quint16(v);
                }
            }
        }
    }

    const QJsonValue pv = o.value(QLatin1String("Poznamky"));
    if (!pv.isUndefined() && !chyba.selhalo()) {
        if (!pv.isArray()) {
            chyba.nastav(QStringLiteral("Poznamky musí být pole"));
        } else {
            const QJsonArray a = pv.toArray();
            for (int i = 0; i < a.size() && !chyba.selhalo(); ++i) {
                const QString misto = QStringLiteral("Poznamky[%1]").arg(i);
                const QJsonObject po = a.at(i).toObject();
                double c = 0;
                if (!a.at(i).isObject() || po.size() != 2 || !po.value(QLatin1String("Text")).isString()
                    || !celeCislo(po.value(QLatin1String("Cislo")), 1, Poznamky::Pocet, c)) {
                    chyba.nastav(QStringLiteral("%1 musí být objekt { \"Cislo\": 1 až 99, \"Text\": text }").arg(misto));
                } else if (!pozn[int(c)].isEmpty()) {
                    chyba.nastav(QStringLiteral("%1: poznámka číslo %2 je uvedena dvakrát").arg(misto).arg(int(c)));
                } else {
                    pozn[int(c)] = po.value(QLatin1String("Text")).toString();
                }
            }
        }
    }

    if (chyba.selhalo())
        return Status::failure(QStringLiteral("Text JSON nelze převést na data okrsku: %1.").arg(chyba.text));
    data = d;
    poznamky = pozn;
    return Status();
}
