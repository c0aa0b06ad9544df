/*
 * Converts a precinct's data (the T3 record, the HL records up to T3.PocetVS and the TS record)
 * and its notes to an indented JSON text and back. Output is assembled by hand from each record's
 * LineLayout, so the members keep the layout's order; QJsonDocument only formats single values.
 * Input is parsed by QJsonDocument and checked member by member against the same layouts. The
 * first problem found is reported, and the caller's data and notes change only when the whole text
 * is accepted.
 */
#include "export/DataOkrskuJson.h"

#include "data/RadekVet.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

#include <cmath>
#include <limits>
#include <variant>

namespace {

// --- Output (ordered; QJsonObject would sort the names) ------------------------------

QByteArray hodnota(const QJsonValue &v)
{
    // QJsonDocument serializes only arrays and objects, so the value goes into a one-element array
    // whose brackets are cut off: the string a becomes ["a"], then "a".
    QByteArray t = QJsonDocument(QJsonArray{v}).toJson(QJsonDocument::Compact);
    return t.mid(1, t.size() - 2);
}

template <typename R> QByteArray hodnotaPole(const R &r, const LineField<R> &p)
{
    return std::visit(
        [&](auto clen) -> QByteArray {
            using T = std::remove_cvref_t<decltype(r.*clen)>;
            if constexpr (std::is_same_v<T, QString>) {
                return hodnota(QJsonValue(r.*clen));
            } else if constexpr (std::is_same_v<T, HlasyKandidatu>) {
                // Candidate votes are 1-based: slots 1 to p.count() become one JSON array, e.g.
                // [12, 0, 7].
                QByteArray a = "[";
                for (int k = 1; k <= p.count(); ++k)
                    a += (k == 1 ? "" : ", ") + QByteArray::number((r.*clen)[size_t(k)]);
                return a + "]";
            } else {
                // Every other member is numeric and is written through double.
                return hodnota(QJsonValue(double(r.*clen)));
            }
        },
        p.member);
}

template <typename R>
void zapisObjekt(QByteArray &out, const R &r, const LineLayout<R> &rozlozeni, const QByteArray &odsazeni)
{
    out += "{\n";
    bool prvni = true;
    for (const LineField<R> &p : rozlozeni.fields()) {
        if (!prvni)
            out += ",\n";
        prvni = false;
        // Members come in the layout's order, each on its own line indented two spaces past
        // odsazeni.
        out += odsazeni + "  \"" + p.name + "\": " + hodnotaPole(r, p);
    }
    out += "\n" + odsazeni + "}";
}

// --- Input ---------------------------------------------------------------------------

class Chyba
{
public:
    // Holds only the first failure: nastav ignores later ones, so the message names the earliest
    // problem, and selhalo lets callers skip checks that depend on earlier parts.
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
    // Accepts only a JSON number that is finite, whole and within min..max, and leaves vysledek
    // untouched otherwise: for 0..65535, 3 passes while 3.5 and 70000 do not.
    if (!v.isDouble())
        return false;
    const double d = v.toDouble();
    if (!std::isfinite(d) || d != std::floor(d) || d < min || d > max)
        return false;
    vysledek = d;
    return true;
}

// The candidates' votes: an array of PocetKandidatuHL numbers.
template <typename R>
void ctiHlasyKandidatu(const QJsonValue &k, R &r, HlasyKandidatu R::*clen, const QString &misto, Chyba &chyba)
{
    // The array must have exactly PocetKandidatuHL entries; JSON index j - 1 fills slot j.
    if (!k.isArray() || k.toArray().size() != PocetKandidatuHL) {
        chyba.nastav(QStringLiteral("%1.HlasyKand musí být pole %2 čísel").arg(misto).arg(PocetKandidatuHL));
        return;
    }
    for (int j = 1; j <= PocetKandidatuHL; ++j) {
        double v = 0;
        if (!celeCislo(k.toArray().at(j - 1), 0, 65535, v))
            chyba.nastav(QStringLiteral("%1.HlasyKand[%2] musí být celé číslo od 0 do 65535").arg(misto).arg(j - 1));
        (r.*clen)[size_t(j)] = quint16(v);
    }
}

template <typename R>
void ctiObjekt(const QJsonValue &v, R &r, const LineLayout<R> &rozlozeni, const QString &misto, Chyba &chyba)
{
    if (!v.isObject()) {
        chyba.nastav(QStringLiteral("%1 musí být objekt JSON").arg(misto));
        return;
    }
    const QJsonObject o = v.toObject();
    // Every key must name a layout field; a field that is absent keeps the value r already has.
    for (auto it = o.begin(); it != o.end(); ++it) {
        bool znamy = false;
        for (const LineField<R> &p : rozlozeni.fields())
            znamy = znamy || it.key() == QLatin1String(p.name);
        if (!znamy)
            chyba.nastav(QStringLiteral("%1 obsahuje neznámou položku „%2“").arg(misto, it.key()));
    }
    // Single values first, arrays once they are all sound.
    for (const bool pole : {false, true}) {
        for (const LineField<R> &p : rozlozeni.fields()) {
            const QJsonValue h = o.value(QLatin1String(p.name));
            // The first pass reads single values and the second the multi-value fields; the second
            // pass skips a field once any error is recorded, whether from this object or an
            // earlier one.
            if (h.isUndefined() || (p.count() > 1) != pole || (pole && chyba.selhalo()))
                continue;
            const QString kde = QStringLiteral("%1.%2").arg(misto, QLatin1String(p.name));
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
                    } else if constexpr (std::is_same_v<T, HlasyKandidatu>) {
                        ctiHlasyKandidatu(h, r, clen, misto, chyba);
                    } else {
                        // Any other member type is taken as an integer bounded by its own type, so
                        // a quint16 field would take 0 to 65535.
                        double d = 0;
                        if (!celeCislo(h, double(std::numeric_limits<T>::min()), double(std::numeric_limits<T>::max()),
                                       d))
                            chyba.nastav(QStringLiteral("%1 musí být celé číslo od %2 do %3")
                                             .arg(kde)
                                             .arg(std::numeric_limits<T>::min())
                                             .arg(std::numeric_limits<T>::max()));
                        else
                            r.*clen = T(d);
                    }
                },
                p.member);
        }
    }
}

} // namespace

QByteArray DataOkrskuDoJson(QChar druh, const DataOkrsku &data, const Poznamky &poznamky)
{
    QByteArray out = "{\n  \"TVetaT3\": ";
    zapisObjekt(out, data.T3, RadekVetyT3(), "  ");
    out += ",\n  \"TVetaHL\": [";
    // Only the records of the announced parties are written, at most PocetSlotuHL, starting from
    // slot 1.
    const int n = qMin<int>(data.T3.PocetVS, PocetSlotuHL);
    for (int p = 1; p <= n; ++p) {
        const TVetaHL &hl = data.HL[size_t(p)];
        out += p == 1 ? "\n    " : ",\n    ";
        zapisObjekt(out, hl, RadekVetyHL(), "    ");
    }
    // An empty list is written as [] on the same line.
    out += n > 0 ? "\n  ]" : "]";
    out += ",\n  \"TVetaTS\": ";
    zapisObjekt(out, data.TS, RadekVetyTS(), "  ");
    // Notes are written unless druh is O in either case, and only the non-empty ones, each with
    // its number.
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
    // The offset is reported 1-based.
    if (pe.error != QJsonParseError::NoError)
        return Status::failure(
            QStringLiteral("Text JSON je chybný (znak %1): %2.").arg(pe.offset + 1).arg(pe.errorString()));
    if (!doc.isObject())
        return Status::failure(QStringLiteral("Text JSON musí být objekt s položkami TVetaT3, TVetaHL a TVetaTS."));
    const QJsonObject o = doc.object();

    // Everything is read into locals, so on failure data and poznamky keep their previous
    // contents.
    DataOkrsku d;
    Poznamky pozn;
    Chyba chyba;
    for (auto it = o.begin(); it != o.end(); ++it) {
        static const QStringList zname = {QStringLiteral("TVetaT3"), QStringLiteral("TVetaHL"),
                                          QStringLiteral("TVetaTS"), QStringLiteral("Poznamky")};
        if (!zname.contains(it.key()))
            chyba.nastav(QStringLiteral("neznámá položka „%1“").arg(it.key()));
    }
    // Poznamky alone may be absent.
    for (const char *povinna : {"TVetaT3", "TVetaHL", "TVetaTS"})
        if (!o.contains(QLatin1String(povinna)))
            chyba.nastav(QStringLiteral("chybí položka „%1“").arg(QLatin1String(povinna)));

    ctiObjekt(o.value(QLatin1String("TVetaT3")), d.T3, RadekVetyT3(), QStringLiteral("TVetaT3"), chyba);
    ctiObjekt(o.value(QLatin1String("TVetaTS")), d.TS, RadekVetyTS(), QStringLiteral("TVetaTS"), chyba);

    const QJsonValue hlv = o.value(QLatin1String("TVetaHL"));
    // TVetaHL is read after TVetaT3 because T3.PocetVS fixes how many records the array must hold;
    // JSON index p - 1 fills slot p.
    if (!chyba.selhalo()) {
        if (!hlv.isArray()) {
            chyba.nastav(QStringLiteral("TVetaHL musí být pole věta za stranou"));
        } else if (d.T3.PocetVS > PocetSlotuHL) {
            chyba.nastav(QStringLiteral("TVetaT3.PocetVS %1 je větší než %2").arg(d.T3.PocetVS).arg(PocetSlotuHL));
        } else if (hlv.toArray().size() != d.T3.PocetVS) {
            chyba.nastav(
                QStringLiteral("TVetaHL má %1 vět, TVetaT3.PocetVS je %2").arg(hlv.toArray().size()).arg(d.T3.PocetVS));
        } else {
            const QJsonArray a = hlv.toArray();
            for (int p = 1; p <= a.size() && !chyba.selhalo(); ++p) {
                const QString misto = QStringLiteral("TVetaHL[%1]").arg(p - 1);
                ctiObjekt(a.at(p - 1), d.HL[size_t(p)], RadekVetyHL(), misto, chyba);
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
                // Each note must be an object with exactly the members Cislo and Text, its number
                // within 1..Poznamky::Pocet. toObject gives an empty object for anything else, and
                // the isObject test refuses it.
                if (!a.at(i).isObject() || po.size() != 2 || !po.value(QLatin1String("Text")).isString() ||
                    !celeCislo(po.value(QLatin1String("Cislo")), 1, Poznamky::Pocet, c)) {
                    chyba.nastav(
                        QStringLiteral("%1 musí být objekt { \"Cislo\": 1 až 99, \"Text\": text }").arg(misto));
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
    // Reached only with no error recorded, so the results are committed whole.
    data = d;
    poznamky = pozn;
    return Status();
}
