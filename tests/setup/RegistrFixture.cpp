/*
 * Builds small XML registers in memory from rows of (element, text) pairs and runs the conversion
 * steps on them, returning the status, the written bytes and the records parsed back from those
 * bytes. dokument renders rows as text, and obec, strana and kandidat produce typical rows, obec
 * with defaults that callers can override. prevedOkrsky first loads a district catalogue from its
 * own generated document and stops if that fails, then converts the municipality rows.
 * prevedStrany runs prevedOkrsky first and passes its precinct state to the party and candidate
 * merge.
 */
#include "RegistrFixture.h"

#include <QBuffer>

namespace registrtest {

namespace {

// Escapes only & and <, which is all that element content needs; the text is never placed in an
// attribute.
QString esc(const QString &s)
{
    QString r = s;
    // & has to go first, or the & of a freshly written &lt; would be escaped again into &amp;lt;.
    r.replace(QLatin1Char('&'), QLatin1String("&amp;"));
    r.replace(QLatin1Char('<'), QLatin1String("&lt;"));
    return r;
}

// Overrides fields by name and keeps the order of the defaults: every field with a matching name
// is set, and a name not yet present is appended at the end. Changes are applied in order, so a
// repeated name in zmeny ends with its last value.
void nahrad(Radek &radek, const Radek &zmeny)
{
    for (const auto &z : zmeny) {
        bool nalezeno = false;
        for (auto &pole : radek) {
            if (pole.first == z.first) {
                pole.second = z.second;
                nalezeno = true;
            }
        }
        if (!nalezeno)
            radek.append(z);
    }
}

// Cuts the bytes into fixed-size records and drops a short tail; with Velikost 10, 25 bytes give
// two records, and no bytes give an empty list.
template <typename Rec> QList<Rec> zaznamy(const QByteArray &bajty)
{
    QList<Rec> out;
    for (qsizetype i = 0; i + Rec::Velikost <= bajty.size(); i += Rec::Velikost)
        out.append(Rec::fromBytes(bajty.mid(i, Rec::Velikost)));
    return out;
}

} // namespace

QByteArray dokument(const QList<Radek> &radky)
{
    QString x = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<REGISTR>\n");
    for (const Radek &r : radky) {
        x += QStringLiteral("  <RADEK>");
        for (const auto &pole : r)
            x += QStringLiteral("<%1>%2</%1>").arg(pole.first, esc(pole.second));
        x += QStringLiteral("</RADEK>\n");
    }
    x += QStringLiteral("</REGISTR>\n");
    return x.toUtf8();
}

Radek rozsahy(const QList<QPair<int, int>> &r)
{
    Radek out;
    // Always writes ten pairs; rozsahy({{1, 5}}) gives MINOKRSEK1=1 and MAXOKRSEK1=5, zeros for
    // pairs 2 to 9, and finally MINOKRSE10=0 and MAXOKRSE10=0. Ranges past the tenth are ignored.
    for (int i = 0; i < 10; ++i) {
        const QPair<int, int> p = i < r.size() ? r.at(i) : qMakePair(0, 0);
        const QString n = QString::number(i + 1);
        out.append({i < 9 ? QStringLiteral("MINOKRSEK") + n : QStringLiteral("MINOKRSE10"), QString::number(p.first)});
        out.append({i < 9 ? QStringLiteral("MAXOKRSEK") + n : QStringLiteral("MAXOKRSE10"), QString::number(p.second)});
    }
    return out;
}

Radek obec(const Radek &zmeny)
{
    Radek r{{QStringLiteral("KODZASTUP"), QStringLiteral("500011")},
            {QStringLiteral("OBEC"), QStringLiteral("500011")},
            {QStringLiteral("NAZEVOBCE"), QStringLiteral("Obec")},
            {QStringLiteral("OKRES"), QStringLiteral("3701")},
            {QStringLiteral("TYPZASTUP"), QStringLiteral("1")},
            {QStringLiteral("DRUHZASTUP"), QStringLiteral("1")},
            {QStringLiteral("OBVODY"), QStringLiteral("0")},
            {QStringLiteral("COBVODU"), QStringLiteral("1")},
            {QStringLiteral("CPOU"), QStringLiteral("1")},
            {QStringLiteral("NAZEVZAST"), QStringLiteral("Zastupitelstvo")},
            {QStringLiteral("STAV_OBCE"), QStringLiteral("0")},
            {QStringLiteral("MANDATY"), QStringLiteral("15")},
            {QStringLiteral("POCET_VS"), QStringLiteral("3")}};
    // The ranges are appended before the overrides, so zmeny can change a range too; {MAXOKRSEK1,
    // "9"} widens it to 1..9.
    r.append(rozsahy({{1, 5}}));
    nahrad(r, zmeny);
    return r;
}

Radek strana(const QString &kod, const QString &obvod, const QString &cislo, const QString &zkratka)
{
    // Only a null zkratka takes the default, "S" plus the number (cislo "3" gives "S3"); an empty,
    // non-null string stays empty.
    return {{QStringLiteral("KODZASTUP"), kod},
            {QStringLiteral("COBVODU"), obvod},
            {QStringLiteral("POR_STR_HL"), cislo},
            {QStringLiteral("ZKRATKAO30"), zkratka.isNull() ? QStringLiteral("S") + cislo : zkratka},
            {QStringLiteral("NAZEVCELK"), QStringLiteral("Strana ") + cislo}};
}

Radek kandidat(const QString &kod, const QString &obvod, const QString &strana, const QString &cislo,
               const QString &jmeno, const QString &vek, const QString &platnost)
{
    return {{QStringLiteral("KODZASTUP"), kod},     {QStringLiteral("COBVODU"), obvod},
            {QStringLiteral("POR_STR_HL"), strana}, {QStringLiteral("PORCISLO"), cislo},
            {QStringLiteral("JMENO"), jmeno},       {QStringLiteral("PRIJMENI"), QStringLiteral("Novák")},
            {QStringLiteral("VEK"), vek},           {QStringLiteral("PLATNOST"), platnost}};
}

VysledekOkrsku prevedOkrsky(const QList<Radek> &radky, const prevod::Vyber &vyber,
                            const QList<QPair<QString, QString>> &okresy)
{
    VysledekOkrsku v;
    QList<Radek> radkyOkresu;
    for (const auto &o : okresy)
        radkyOkresu.append({{QStringLiteral("NUMNUTS"), o.first}, {QStringLiteral("NAZEVNUTS"), o.second}});
    // The district catalogue is read from its own generated document before the municipality rows,
    // because the precinct step takes the loaded catalogue.
    QByteArray xmlOkresu = dokument(radkyOkresu);
    QBuffer bOkresu(&xmlOkresu);
    bOkresu.open(QIODevice::ReadOnly);
    RegistrXml rOkresu(&bOkresu, QStringLiteral("cnumnuts.xml"), prevod::prvkyOkresu());
    prevod::CiselnikOkresu ciselnik;
    v.stav = ciselnik.nacti(rOkresu);
    // A catalogue failure returns at once with the failing status and with empty records and
    // bytes.
    if (!v.stav.ok())
        return v;

    QByteArray xml = dokument(radky);
    QBuffer vstup(&xml);
    vstup.open(QIODevice::ReadOnly);
    RegistrXml reg(&vstup, QStringLiteral("ZQRZ1.XML"), prevod::prvkyObci());
    QBuffer vystup(&v.bajty);
    // The writer fills v.bajty through this buffer, so the written bytes stay in the result for
    // byte-level checks.
    vystup.open(QIODevice::WriteOnly);
    ZapisovacZaznamu zapis(&vystup, QStringLiteral("OKRSKY.RCD"), TOkrsekRec::Velikost);
    v.stav = prevod::PrevedOkrsky(reg, ciselnik, vyber, zapis, v.okrsky);
    // The writer is finished even when the conversion failed, but its status replaces v.stav only
    // after a success, so the first error is the one reported.
    if (Status s = zapis.dokonci(); v.stav.ok())
        v.stav = s;
    vystup.close();
    // Records are parsed back from whatever was written, also after a failure.
    v.zaznamy = zaznamy<TOkrsekRec>(v.bajty);
    return v;
}

VysledekStran prevedStrany(const QList<Radek> &obce, const prevod::Vyber &vyber, const QList<Radek> &strany,
                           const QList<Radek> &kandidati)
{
    VysledekStran v;
    VysledekOkrsku o = prevedOkrsky(obce, vyber);
    // A failed precinct step ends the call with its status and no party or candidate output.
    if (!o.stav.ok()) {
        v.stav = o.stav;
        return v;
    }
    QByteArray xmlS = dokument(strany), xmlK = dokument(kandidati);
    QBuffer bS(&xmlS), bK(&xmlK);
    bS.open(QIODevice::ReadOnly);
    bK.open(QIODevice::ReadOnly);
    RegistrXml rS(&bS, QStringLiteral("ZQRS1.XML"), prevod::prvkyStran());
    RegistrXml rK(&bK, QStringLiteral("ZQRK1.XML"), prevod::prvkyKandidatu());
    QBuffer oS(&v.bajtyStran), oK(&v.bajtyKandidatu);
    oS.open(QIODevice::WriteOnly);
    oK.open(QIODevice::WriteOnly);
    ZapisovacZaznamu zS(&oS, QStringLiteral("STRANY.RCD"), TStranaRec::Velikost);
    ZapisovacZaznamu zK(&oK, QStringLiteral("KANDIDAT.RCD"), TKandidatRec::Velikost);
    v.stav = prevod::PrevedStranyAKandidaty(rS, rK, o.okrsky, zS, zK);
    // Both writers are finished after the merge whatever it returned.
    Status s1 = zS.dokonci();
    Status s2 = zK.dokonci();
    oS.close();
    oK.close();
    v.strany = zaznamy<TStranaRec>(v.bajtyStran);
    v.kandidati = zaznamy<TKandidatRec>(v.bajtyKandidatu);
    return v;
}

// A receiving-point selection; every other field keeps its default.
prevod::Vyber prebiraciMisto(int cislo)
{
    prevod::Vyber v;
    v.prebiraciMisto = true;
    v.cisloPM = cislo;
    return v;
}

// A single precinct of one municipality, given by municipality code and precinct number.
prevod::Vyber okrsek(const QString &obec, int cislo)
{
    prevod::Vyber v;
    v.obec = obec;
    v.okrsek = cislo;
    return v;
}

} // namespace registrtest
