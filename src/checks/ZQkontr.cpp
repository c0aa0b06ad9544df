/*
 * Runs the numbered plausibility checks over one precinct's records (T3, the party slots and TS)
 * against the precinct registers and the commission section. Each check computes a pass flag and
 * hands it to vysledek. In recording form, vysledek has ZaznamenejChybu append the check's code to
 * TS.ChybyKody, raise one of three class flags and mark the failing record's Chyba field.
 * ProvedKontroly resets this state, runs every check in a fixed order and turns failures into
 * protocol entries; checks 62, 63 and 64 write their own entries per failing record. A register
 * I/O error ends the run early with its status.
 */
#include "checks/ZQkontr.h"

#include "checks/Dopocty.h"
#include "checks/TChybProt.h"
#include "data/Registr.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int IndexT3 = 0;
constexpr int IndexTS = -1;

bool platnySlot(int p)
{
    return p >= 1 && p <= PocetSlotuHL;
}

bool platnyKandidat(int c)
{
    return c >= 1 && c <= PocetKandidatuHL;
}

} // namespace

ZQkontr::ZQkontr(DataOkrsku &data, RegistrOkrsku &registr, const VysledkoveSoubory &vysledky)
    : m_data(data), m_registr(registr), m_vysledky(vysledky)
{
}

void ZQkontr::VymazPriznaky()
{
    m_jsouChyby = false;
    m_jsouPropustitelne = false;
    m_jsouUpozorneni = false;
}

// The field width is a minimum: 6 gives "06", and 123 stays "123".
QString ZQkontr::Kod(int cislo)
{
    return QStringLiteral("%1").arg(cislo, 2, 10, QLatin1Char('0'));
}

bool ZQkontr::ObsahujeKod(const QString &kody, const QString &kod)
{
    // Steps two characters at a time, so only aligned pairs match: in "1213" the code "21" is not
    // found, and a trailing odd character is ignored.
    for (qsizetype i = 0; i + 2 <= kody.size(); i += 2) {
        if (QStringView(kody).mid(i, 2) == kod)
            return true;
    }
    return false;
}

void ZQkontr::ZaznamenejChybu(int cislo, int index)
{
    QString &kody = m_data.TS.ChybyKody;
    const QString kod = Kod(cislo);
    // Each code is stored once; once 25 codes fill the 50 characters, the cut drops anything
    // appended later.
    if (!ObsahujeKod(kody, kod)) {
        kody += kod;
        kody.truncate(50);
    }
    // Each failure raises exactly one class flag: 6..12 are passable, 91..97 are warnings, and
    // every other number is an error.
    if (JePropustitelna(cislo))
        m_jsouPropustitelne = true;
    else if (JeUpozorneni(cislo))
        m_jsouUpozorneni = true;
    else
        m_jsouChyby = true;
    // Warnings raise only their flag and leave every record's Chyba mark untouched.
    if (JeUpozorneni(cislo))
        return;
    // An index other than 0, -1 or a slot number marks no record, though the code and flag above
    // are still set.
    if (index == IndexT3)
        m_data.T3.Chyba = 1;
    else if (index == IndexTS)
        m_data.TS.Chyba = 1;
    else if (platnySlot(index))
        m_data.HL[index].Chyba = 1;
}

// Passes `ok` through unchanged; only a failure in recording form leaves a trace, so a quiet call
// has no side effect.
bool ZQkontr::vysledek(bool ok, bool tichy, int cislo, int index)
{
    if (!ok && !tichy)
        ZaznamenejChybu(cislo, index);
    return ok;
}

// Without a protocol set through setProtokol, entries are dropped while the flags and record marks
// are still kept.
void ZQkontr::doProtokolu(int strana, int cislo, const QString &param)
{
    if (m_prot)
        m_prot->PridejChybu(strana, cislo, param);
}

// --- precinct ---------------------------------------------------------------------

Result<bool> ZQkontr::Kontrola01(bool tichy)
{
    // An I/O error from the lookup is returned as is, before anything is recorded.
    Result<bool> r = ExistujeObec(registr::cestaOkrsky(m_adresare), QString::number(m_data.T3.Obec));
    if (!r.ok())
        return r;
    return vysledek(r.value(), tichy, 1, IndexT3);
}

Result<bool> ZQkontr::existujeOkrsek(const QString &typ)
{
    // A key of its own: the lookup overwrites the register fields of what it is given.
    TOkrsekRec klic;
    klic.Obec = QString::number(m_data.T3.Obec);
    klic.Okrsek = m_data.T3.Okrsek;
    klic.TypZastup = typ;
    return NajdiOkrsek(registr::cestaOkrsky(m_adresare), klic);
}

Result<bool> ZQkontr::Kontrola02(bool tichy)
{
    // Type "1" is tried first and type "2" only when it is missing, so either type satisfies the
    // check; an I/O error on either lookup ends the check unrecorded.
    Result<bool> typ1 = existujeOkrsek(QStringLiteral("1"));
    if (!typ1.ok())
        return typ1;
    bool ok = typ1.value();
    if (!ok) {
        Result<bool> typ2 = existujeOkrsek(QStringLiteral("2"));
        if (!typ2.ok())
            return typ2;
        ok = typ2.value();
    }
    return vysledek(ok, tichy, 2, IndexT3);
}

bool ZQkontr::Kontrola03(bool tichy)
{
    // A state that is no number is not the state 0.
    bool cislo = false;
    const int stav = textToInt(m_registr.AktualniOkrsek.StavObce, &cislo);
    return vysledek(cislo && stav == 0, tichy, 3, IndexT3);
}

bool ZQkontr::Kontrola04(bool tichy, int *spravne)
{
    // `spravne` receives the computed value whether or not the record matches.
    const int kc1 = SpoctiKC1(m_data.T3.Obec, m_data.T3.Okrsek);
    if (spravne)
        *spravne = kc1;
    return vysledek(m_data.T3.KC1 == kc1, tichy, 4, IndexT3);
}

Result<bool> ZQkontr::Kontrola05(bool tichy)
{
    // Unlike check 02, this looks up the record's own TypZastup, so a precinct that exists only
    // under another type fails.
    Result<bool> r = existujeOkrsek(QString::number(m_data.T3.TypZastup));
    if (!r.ok())
        return r;
    return vysledek(r.value(), tichy, 5, IndexT3);
}

bool ZQkontr::Kontrola06(bool tichy)
{
    // Zero or a negative count of registered persons fails.
    return vysledek(!(m_data.T3.ZapsOsoby <= 0), tichy, 6, IndexT3);
}

bool ZQkontr::Kontrola07(bool tichy)
{
    const TVetaT3 &t = m_data.T3;
    return vysledek(!(t.ZapsOsoby > 0 && t.VydObalky == 0), tichy, 7, IndexT3);
}

bool ZQkontr::Kontrola08(bool tichy)
{
    const TVetaT3 &t = m_data.T3;
    // Both values are widened to 64 bits before they are compared.
    return vysledek(!(qint64(t.VydObalky) > qint64(t.ZapsOsoby)), tichy, 8, IndexT3);
}

bool ZQkontr::Kontrola09(bool tichy)
{
    const TVetaT3 &t = m_data.T3;
    return vysledek(!(t.VydObalky > 0 && t.OdevzdObalky == 0), tichy, 9, IndexT3);
}

bool ZQkontr::Kontrola10(bool tichy)
{
    const TVetaT3 &t = m_data.T3;
    return vysledek(!(t.OdevzdObalky > t.VydObalky), tichy, 10, IndexT3);
}

bool ZQkontr::Kontrola11(bool tichy)
{
    const TVetaT3 &t = m_data.T3;
    return vysledek(!(t.OdevzdObalky > 0 && t.PlatneHlasy <= 0), tichy, 11, IndexT3);
}

bool ZQkontr::Kontrola12(bool tichy)
{
    const TVetaT3 &t = m_data.T3;
    // Valid votes are capped at mandates times returned envelopes, computed in 64 bits: with 15
    // mandates and 100 envelopes, up to 1500 votes pass.
    const qint64 max = qint64(m_registr.Mandaty()) * t.OdevzdObalky;
    return vysledek(!(qint64(t.PlatneHlasy) > max), tichy, 12, IndexT3);
}

bool ZQkontr::Kontrola13(bool tichy)
{
    return vysledek(m_data.T3.PocetVS == m_registr.RegistrPocetVS(), tichy, 13, IndexT3);
}

bool ZQkontr::Kontrola14(bool tichy)
{
    return vysledek(!(m_data.T3.PocVSHL > m_data.T3.PocetVS), tichy, 14, IndexT3);
}

bool ZQkontr::Kontrola15(bool tichy)
{
    // Together, checks 15 and 16 require valid votes and PocVSHL to be both zero or both positive.
    return vysledek(!(m_data.T3.PlatneHlasy > 0 && m_data.T3.PocVSHL == 0), tichy, 15, IndexT3);
}

bool ZQkontr::Kontrola16(bool tichy)
{
    return vysledek(!(m_data.T3.PocVSHL > 0 && m_data.T3.PlatneHlasy <= 0), tichy, 16, IndexT3);
}

bool ZQkontr::Kontrola17(bool tichy)
{
    return vysledek(m_data.T3.CObvodu == m_registr.RegistrCObvodu(), tichy, 17, IndexT3);
}

bool ZQkontr::Kontrola18(bool tichy, qint64 *spravne)
{
    const qint64 kc2 = SpoctiKC2(m_data.T3);
    if (spravne)
        *spravne = kc2;
    return vysledek(m_data.T3.KC2 == kc2, tichy, 18, IndexT3);
}

bool ZQkontr::Kontrola22(bool tichy)
{
    qint64 soucet = 0;
    // Sums slots 1..N in 64 bits, where N is the register's party count; slots past N are not
    // included.
    for (int p = 1; p <= N(); ++p)
        soucet += m_data.HL[p].Hlasy;
    return vysledek(soucet == m_data.T3.PlatneHlasy, tichy, 22, IndexT3);
}

// --- parties ----------------------------------------------------------------------

bool ZQkontr::Kontrola19(int p, bool tichy)
{
    Q_ASSERT(platnySlot(p));
    // Passes when the PorStrHL text of any register party reads as p; an empty party list fails
    // every slot.
    const bool ok = std::any_of(m_registr.Strany.cbegin(), m_registr.Strany.cend(),
                                [p](const TStranaRec &s) { return textToInt(s.PorStrHL) == p; });
    return vysledek(ok, tichy, 19, p);
}

bool ZQkontr::Kontrola20(int p, bool tichy)
{
    Q_ASSERT(platnySlot(p));
    return vysledek(!(m_data.HL[p].PorStrHL > m_registr.RegistrPocetVS()), tichy, 20, p);
}

bool ZQkontr::Kontrola21(int p, bool tichy)
{
    Q_ASSERT(platnySlot(p));
    return vysledek(!(m_data.HL[p].Hlasy > m_data.T3.PlatneHlasy), tichy, 21, p);
}

bool ZQkontr::Kontrola23(int p, int c, bool tichy)
{
    Q_ASSERT(platnySlot(p) && platnyKandidat(c));
    const TVetaHL &h = m_data.HL[p];
    // A single candidate's votes may not exceed the votes of party slot p.
    return vysledek(!(qint64(h.HlasyKand[c]) > h.Hlasy), tichy, 23, p);
}

bool ZQkontr::Kontrola24(int p, int c, bool tichy)
{
    Q_ASSERT(platnySlot(p) && platnyKandidat(c));
    // The candidate's votes are compared with returned envelopes, not with valid votes.
    return vysledek(!(m_data.HL[p].HlasyKand[c] > m_data.T3.OdevzdObalky), tichy, 24, p);
}

bool ZQkontr::Kontrola25(int p, bool tichy)
{
    Q_ASSERT(platnySlot(p));
    const TVetaHL &h = m_data.HL[p];
    qint64 soucet = 0;
    // All 70 candidate fields are summed, including those past the party's candidate count.
    for (int c = 1; c <= PocetKandidatuHL; ++c)
        soucet += h.HlasyKand[c];
    return vysledek(soucet == h.Hlasy, tichy, 25, p);
}

bool ZQkontr::Kontrola26(int p, int c, bool tichy)
{
    Q_ASSERT(platnySlot(p) && platnyKandidat(c));
    // Used for candidate numbers beyond the party's list, where any vote fails.
    return vysledek(m_data.HL[p].HlasyKand[c] == 0, tichy, 26, p);
}

bool ZQkontr::Kontrola27(int p, int c, bool tichy)
{
    Q_ASSERT(platnySlot(p) && platnyKandidat(c));
    const QString &platnost = m_registr.Kandidati.at(p, c).Platnost;
    // "A" always passes, "N" passes only with zero votes, and any other text, the empty one
    // included, fails.
    const bool ok =
        platnost == QLatin1String("A") || (platnost == QLatin1String("N") && m_data.HL[p].HlasyKand[c] == 0);
    return vysledek(ok, tichy, 27, p);
}

bool ZQkontr::Kontrola28(int p, bool tichy, qint64 *spravne)
{
    Q_ASSERT(platnySlot(p));
    const TVetaHL &h = m_data.HL[p];
    // The party control number is the party number plus its votes: party 7 with 120 votes must
    // carry 127.
    const qint64 kc = qint64(h.PorStrHL) + h.Hlasy;
    if (spravne)
        *spravne = kc;
    return vysledek(h.KC == kc, tichy, 28, p);
}

bool ZQkontr::Kontrola29(int p, bool tichy)
{
    Q_ASSERT(platnySlot(p));
    const TVetaHL &h = m_data.HL[p];
    int posledni = 0;
    // Scans from candidate 70 downwards: votes at candidates 3 and 12 give 12, and no votes at all
    // give 0.
    for (int c = PocetKandidatuHL; c >= 1; --c) {
        if (h.HlasyKand[c] != 0) {
            posledni = c;
            break;
        }
    }
    return vysledek(h.PoslKand == posledni, tichy, 29, p);
}

bool ZQkontr::Kontrola30(int p, bool tichy)
{
    Q_ASSERT(platnySlot(p));
    return vysledek(!(m_data.HL[p].PoslKand > m_registr.PocetKandidatu(p)), tichy, 30, p);
}

// --- records ----------------------------------------------------------------------

bool ZQkontr::Kontrola60(bool tichy)
{
    int sHlasy = 0;
    for (int p = 1; p <= N(); ++p) {
        // A slot counts when it has votes or names a last candidate.
        if (m_data.HL[p].Hlasy > 0 || m_data.HL[p].PoslKand != 0)
            ++sHlasy;
    }
    return vysledek(m_data.T3.PocVSHL == sHlasy, tichy, 60, IndexT3);
}

bool ZQkontr::Kontrola62(bool tichy)
{
    bool ok = true;
    // Unlike vysledek, this records and logs each failing record on its own: T3 and TS go to party
    // 0 with "(T3)" or "(TS)", and a slot goes to its own party with no parameter.
    const auto zaznamenej = [&](bool dobry, int index, int strana, const QString &param) {
        if (dobry)
            return;
        // The quiet form still evaluates every record, so the result is false when any of them
        // fails.
        ok = false;
        if (tichy)
            return;
        ZaznamenejChybu(62, index);
        doProtokolu(strana, 62, param);
    };
    zaznamenej(m_data.T3.TypVety == 1, IndexT3, 0, QStringLiteral("(T3)"));
    for (int p = 1; p <= N(); ++p)
        zaznamenej(m_data.HL[p].TypVety == 2, p, p, QString());
    zaznamenej(m_data.TS.TypVety == 3, IndexTS, 0, QStringLiteral("(TS)"));
    return ok;
}

namespace {

bool nulaNeboJedna(quint16 v)
{
    return v == 0 || v == 1;
}

} // namespace

bool ZQkontr::Kontrola63(bool tichy)
{
    bool ok = true;
    // Same per-record pattern as check 62; T3 and TS failures both land as party 0 without a
    // parameter, so the protocol can hold two equal entries.
    const auto zaznamenej = [&](bool dobry, int index, int strana) {
        if (dobry)
            return;
        ok = false;
        if (tichy)
            return;
        ZaznamenejChybu(63, index);
        doProtokolu(strana, 63);
    };
    zaznamenej(nulaNeboJedna(m_data.T3.Oprava), IndexT3, 0);
    for (int p = 1; p <= N(); ++p)
        zaznamenej(nulaNeboJedna(m_data.HL[p].Oprava), p, p);
    zaznamenej(nulaNeboJedna(m_data.TS.Oprava), IndexTS, 0);
    return ok;
}

bool ZQkontr::Kontrola64(bool tichy)
{
    // The marks are tested as they stand before this check records anything.
    const bool t3 = nulaNeboJedna(m_data.T3.Chyba);
    const bool ts = nulaNeboJedna(m_data.TS.Chyba);
    QList<int> spatneSloty;
    for (int p = 1; p <= N(); ++p) {
        if (!nulaNeboJedna(m_data.HL[p].Chyba))
            spatneSloty.append(p);
    }
    const bool ok = t3 && ts && spatneSloty.isEmpty();
    // The quiet form returns before touching any marks or the protocol.
    if (tichy)
        return ok;
    if (!t3) {
        ZaznamenejChybu(64, IndexT3);
        doProtokolu(0, 64);
    }
    for (int p : spatneSloty) {
        ZaznamenejChybu(64, p);
        doProtokolu(p, 64);
    }
    if (!ts) {
        ZaznamenejChybu(64, IndexTS);
        doProtokolu(0, 64);
    }
    return ok;
}

bool ZQkontr::Kontrola66(bool tichy)
{
    // Sums in double and compares exactly; TS's own KC1 is part of the sum.
    double soucet = double(m_data.T3.KC1) + double(m_data.TS.KC1);
    for (int p = 1; p <= N(); ++p)
        soucet += m_data.HL[p].KC1;
    return vysledek(soucet == m_data.TS.SoucetKC1, tichy, 66, IndexTS);
}

bool ZQkontr::Kontrola67(bool tichy)
{
    // T3's KC2 plus every party's KC must equal TS.SoucetKC.
    double soucet = m_data.T3.KC2;
    for (int p = 1; p <= N(); ++p)
        soucet += m_data.HL[p].KC;
    return vysledek(soucet == m_data.TS.SoucetKC, tichy, 67, IndexTS);
}

bool ZQkontr::Kontrola68(bool tichy)
{
    double soucet = 0;
    for (int p = 1; p <= N(); ++p)
        soucet += m_data.HL[p].KontrSoucet;
    return vysledek(soucet == m_data.TS.SoucetKontr, tichy, 68, IndexTS);
}

bool ZQkontr::Kontrola74(bool tichy)
{
    const quint16 z = m_data.TS.ZapisTN;
    // Only 0, 1 and 9 are accepted.
    return vysledek(z == 0 || z == 1 || z == 9, tichy, 74, IndexTS);
}

// --- warnings ---------------------------------------------------------------------

namespace {

// Round to the nearest integer, halves to the even neighbour, whatever the FPU mode.
double zaokrouhliNaSude(double x)
{
    const double dolni = std::floor(x);
    const double zbytek = x - dolni;
    if (zbytek > 0.5)
        return dolni + 1;
    if (zbytek < 0.5)
        return dolni;
    // Only an exact half goes to the even neighbour: 84.5 gives 84, 85.5 gives 86, and 84.6 gives
    // 85.
    return std::fmod(dolni, 2.0) == 0 ? dolni : dolni + 1;
}

} // namespace

bool ZQkontr::Kontrola91()
{
    const TVetaT3 &t = m_data.T3;
    // Warns when every registered person took an envelope; a precinct with no registered persons
    // is exempt.
    return vysledek(!(t.ZapsOsoby != 0 && qint64(t.VydObalky) == t.ZapsOsoby), false, 91, IndexT3);
}

bool ZQkontr::Kontrola97()
{
    const TVetaT3 &t = m_data.T3;
    // Warns when turnout is above 90%: 91 of 100 warns, 90 of 100 does not.
    const bool selhala = t.ZapsOsoby > 0 && t.VydObalky > 0 && double(t.VydObalky) / double(t.ZapsOsoby) * 100 > 90;
    return vysledek(!selhala, false, 97, IndexT3);
}

bool ZQkontr::Kontrola92()
{
    const TVetaT3 &t = m_data.T3;
    // Warns when at most 80% of issued envelopes came back and more than 10 are missing: 80 of 100
    // warns, while 40 of 50 does not, since only 10 are missing.
    const bool selhala = t.VydObalky > 0 && t.OdevzdObalky > 0 &&
                         double(t.OdevzdObalky) * 100 / double(t.VydObalky) <= 80 &&
                         int(t.VydObalky) - int(t.OdevzdObalky) > 10;
    return vysledek(!selhala, false, 92, IndexT3);
}

bool ZQkontr::Kontrola96()
{
    const qint64 z = m_data.T3.ZapsOsoby;
    const qint64 r = m_registr.PocetVolicu;
    bool selhala = false;
    // A zero count on either side skips the test, so it passes.
    if (z > 0 && r > 0) {
        const qint64 rozdil = z - r;
        const double procento = zaokrouhliNaSude(double(z) / double(r) * 100);
        // Both the gap and the rounded ratio must be out of range: Z 130 against R 100 warns,
        // while Z 20 against R 10 does not, since the gap is only 10.
        selhala = (rozdil < -9 || rozdil > 14) && (procento < 84 || procento > 120);
    }
    return vysledek(!selhala, false, 96, IndexT3);
}

QString ZQkontr::Param96() const
{
    return QLatin1Char('(') + QString::number(m_registr.PocetVolicu) + QLatin1Char(')');
}

bool ZQkontr::Kontrola93()
{
    // Warns from 2000 registered persons upwards.
    return vysledek(!(m_data.T3.ZapsOsoby >= 2000), false, 93, IndexT3);
}

bool ZQkontr::Kontrola94()
{
    const TVetaT3 &t = m_data.T3;
    // Warns on turnout under 10% when at most 150 envelopes were issued: 9 of 100 warns, 151 of
    // 2000 does not.
    const bool selhala = t.ZapsOsoby > 0 && t.VydObalky > 0 && double(t.VydObalky) / double(t.ZapsOsoby) * 100 < 10 &&
                         t.VydObalky <= 150;
    return vysledek(!selhala, false, 94, IndexT3);
}

bool ZQkontr::Kontrola95()
{
    const TVetaT3 &t = m_data.T3;
    const int a = m_registr.PlatnychKandidatu;
    // Without a valid candidate no vote can be valid: there is nothing to compare.
    if (t.OdevzdObalky == 0 || a <= 0)
        return true;
    const double m = m_registr.Mandaty();
    // f is 2m/a but never below 1: 15 mandates and 20 valid candidates give 1.5.
    const double f = std::max(2 * m / a, 1.0);
    const double moznych = m * t.OdevzdObalky * 60;
    // Warns when valid votes are at most 60% of m times returned envelopes, divided by f: with m
    // 15, f 1 and 100 envelopes, it warns up to 900 valid votes.
    const bool selhala = moznych >= double(t.PlatneHlasy) * f * 100;
    return vysledek(!selhala, false, 95, IndexT3);
}

// --- commission -------------------------------------------------------------------

bool ZQkontr::Kontrola39(QString *param)
{
    const THlaso &h = m_vysledky.Hlaso;
    QString seznam;
    // Each problem is added with a leading ", ", which mid(2) strips when the parameter is built.
    const auto pridej = [&seznam](const char *text) { seznam += QStringLiteral(", ") + QString::fromUtf8(text); };

    const QString celkem = h.ClenuOVKC.trimmed();
    const QString pritomno = h.ClenuOVKP.trimmed();
    if (celkem.isEmpty())
        pridej("není vyplněn počet členů komise celkem");
    if (pritomno.isEmpty()) {
        pridej("není vyplněn počet přítomných členů komise");
    } else if (pritomno != QLatin1String("0") && pritomno != QLatin1String("1")) {
        // The first present-minus-one names must be filled: with 5 present, names 0..3 are
        // checked, and the first empty one is reported once.
        const int ostatnich = textToInt(pritomno) - 1;
        for (int i = 0; i < ostatnich; ++i) {
            // A name the file does not hold counts as empty.
            const QString jmeno = i < m_vysledky.Komise.size() ? m_vysledky.Komise.at(i).clen.trimmed() : QString();
            if (jmeno.isEmpty()) {
                pridej("není vyplněno jméno ostatního člena komise");
                break;
            }
        }
    } else {
        // A present count of "0" or "1" is reported as a missing other member without looking at
        // any names.
        pridej("není vyplněno jméno ostatního člena komise");
    }
    if (!celkem.isEmpty() && !pritomno.isEmpty()) {
        // The counts are compared as double, so the half is exact: with 7 in total, 3 present is
        // no majority, 4 passes, and 8 exceeds the total.
        const double c = textToInt(celkem);
        const double pr = textToInt(pritomno);
        if (pr > c / 2 && c < pr)
            pridej("počet přítomných členů > než celkový počet");
        if (pr <= c / 2)
            pridej("počet přítomných členů není nadpoloviční většina");
    }
    if (h.Zapisovatel.trimmed().isEmpty())
        pridej("není vyplněno jméno zapisovatele komise");
    if (h.PoverPred.trimmed().isEmpty() && m_obecStanice != QLatin1String("999997"))
        pridej("není vyplněno jméno pověřené osoby");

    // param is set even when everything passes, and then holds only the heading.
    if (param)
        *param = QStringLiteral("Nalezené problémy: ") + seznam.mid(2);
    // Number 39 is neither passable nor a warning, so a failure counts as an error and marks T3.
    return vysledek(seznam.isEmpty(), false, 39, IndexT3);
}

// --- the run ----------------------------------------------------------------------

Status ZQkontr::ProvedKontroly(int vybrano)
{
    // The protocol, the flags and ChybyKody always start empty; the records' Chyba marks are reset
    // only for a user-started run, so other runs keep marks set earlier.
    if (m_prot)
        m_prot->Clear();
    VymazPriznaky();
    if (vybrano == VybranoUzivatelem) {
        m_data.T3.Chyba = 0;
        for (int p = 1; p <= std::min(N(), PocetSlotuHL); ++p)
            m_data.HL[p].Chyba = 0;
        m_data.TS.Chyba = 0;
    }
    m_data.TS.ChybyKody.clear();

    // Precinct entries go to party 0 with no parameter; the check itself has already recorded the
    // failure.
    const auto zapis = [this](bool ok, int cislo) {
        if (!ok)
            doProtokolu(0, cislo);
    };
    // Both member pointers share one signature, and the check number is picked by comparing the
    // pointer. An I/O error returns at once and keeps the entries made so far.
    for (auto kontrola : {&ZQkontr::Kontrola01, &ZQkontr::Kontrola02}) {
        Result<bool> r = (this->*kontrola)(false);
        if (!r.ok())
            return r.status();
        zapis(r.value(), kontrola == &ZQkontr::Kontrola01 ? 1 : 2);
    }
    zapis(Kontrola03(false), 3);
    zapis(Kontrola04(false), 4);
    {
        Result<bool> r = Kontrola05(false);
        if (!r.ok())
            return r.status();
        zapis(r.value(), 5);
    }
    zapis(Kontrola06(false), 6);
    zapis(Kontrola07(false), 7);
    zapis(Kontrola08(false), 8);
    zapis(Kontrola09(false), 9);
    zapis(Kontrola10(false), 10);
    zapis(Kontrola11(false), 11);
    zapis(Kontrola12(false), 12);
    zapis(Kontrola13(false), 13);
    zapis(Kontrola14(false), 14);
    zapis(Kontrola15(false), 15);
    zapis(Kontrola16(false), 16);
    zapis(Kontrola17(false), 17);
    zapis(Kontrola18(false), 18);
    zapis(Kontrola22(false), 22);

    // The party list, candidate table and R are read again before the party loop and the warnings;
    // a failed read ends the run with its status.
    if (Status s = m_registr.NactiStrany(m_adresare); !s.ok())
        return s;
    if (Status s = m_registr.NactiKandidaty(m_adresare); !s.ok())
        return s;
    if (Status s = m_registr.NactiPocetVolicu(m_adresare); !s.ok())
        return s;

    // Slots past PocetSlotuHL are never checked, even when the register lists more parties.
    for (int p = 1; p <= std::min(N(), PocetSlotuHL); ++p) {
        const auto zapisP = [this, p](bool ok, int cislo, const QString &param = QString()) {
            if (!ok)
                doProtokolu(p, cislo, param);
        };
        const auto kandidat = [](int c) { return QStringLiteral("(kand. č. %1)").arg(c); };
        const auto cislo = [](int c) { return QStringLiteral("(%1)").arg(c); };
        // k is the party's candidate count clamped to 0..70 and splits the candidates: 1..k get
        // check 27 and k+1..70 get check 26, so with k 20 those are 1..20 and 21..70.
        const int k = std::clamp(m_registr.PocetKandidatu(p), 0, PocetKandidatuHL);

        zapisP(Kontrola19(p, false), 19);
        zapisP(Kontrola20(p, false), 20);
        zapisP(Kontrola21(p, false), 21);
        for (int c = 1; c <= PocetKandidatuHL; ++c)
            zapisP(Kontrola23(p, c, false), 23, kandidat(c));
        for (int c = 1; c <= PocetKandidatuHL; ++c)
            zapisP(Kontrola24(p, c, false), 24, kandidat(c));
        zapisP(Kontrola25(p, false), 25);
        for (int c = k + 1; c <= PocetKandidatuHL; ++c)
            zapisP(Kontrola26(p, c, false), 26, cislo(c));
        for (int c = 1; c <= k; ++c)
            zapisP(Kontrola27(p, c, false), 27, cislo(c));
        zapisP(Kontrola28(p, false), 28);
        zapisP(Kontrola29(p, false), 29);
        zapisP(Kontrola30(p, false), 30);
    }

    zapis(Kontrola60(false), 60);
    // These three write their own protocol entries, so their results are not passed to zapis.
    Kontrola62(false);
    Kontrola63(false);
    Kontrola64(false);
    zapis(Kontrola66(false), 66);
    zapis(Kontrola67(false), 67);
    zapis(Kontrola68(false), 68);
    zapis(Kontrola74(false), 74);

    const bool ok91 = Kontrola91();
    zapis(ok91, 91);
    // Check 97 runs only when 91 passed, so when all envelopes were issued the turnout warning is
    // not added on top.
    if (ok91)
        zapis(Kontrola97(), 97);
    zapis(Kontrola92(), 92);

    // When 96 passes, 93 runs only if R is 0, since 96 then tested nothing. When 96 fails, its
    // entry carries "(R)" and 93 runs as well; 96 has already recorded its own failure.
    if (Kontrola96()) {
        if (m_registr.PocetVolicu == 0)
            zapis(Kontrola93(), 93);
    } else {
        doProtokolu(0, 96, Param96());
        zapis(Kontrola93(), 93);
    }

    zapis(Kontrola94(), 94);
    zapis(Kontrola95(), 95);
    // A data-file-only run ends before check 39.
    if (m_jenDatovySoubor)
        return Status();
    QString param39;
    // The entry for 39 carries the list of problems as its parameter.
    if (!Kontrola39(&param39))
        doProtokolu(0, 39, param39);
    return Status();
}
