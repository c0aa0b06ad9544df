/*
 * Runs the blind second entry of the votes. PoleKPorizeni lists the fields both entries type: the
 * four summary numbers, then every valid candidate. Hodnota and NastavHodnotu read and write any
 * such field in a DataOkrsku. Porovnej compares the two records into a list of RozdilPorizeni,
 * which the commission settles through Vyber or Zadej. Vysledek and Zaznam then give the record
 * and note to store. Porovnej must run first, because it keeps the first entry and a pointer to
 * the register that Vysledek recomputes with.
 */
#include "entry/core/KontrolniPorizeni.h"

#include "checks/Dopocty.h"
#include "data/RecordBuffer.h"

namespace {

// The summary numbers in the order of the entry form (Souhrn): their captions in the
// difference list.
const char *const kSouhrn[PocetSouhrnu] = {
    "Voliči zapsaní ve výpisu ze seznamu",
    "Vydané úřední obálky",
    "Odevzdané úřední obálky",
    "Platné hlasy celkem",
};

// The range checks come before Kandidati.at, so a slot or candidate number outside the register's
// table gives false without a lookup; only Platnost "A" counts as valid.
bool platnyKandidat(const RegistrOkrsku &r, int strana, int kandidat)
{
    return strana >= 1 && strana <= PocetSlotuHL && kandidat >= 1 && kandidat <= PocetKandidatuHL &&
           r.Kandidati.at(strana, kandidat).Platnost == QLatin1String("A");
}

// Every party slot of the ballot, as the entry form recomputes them, and KČ2.
void prepocitej(DataOkrsku &data, const RegistrOkrsku &registr)
{
    // Only the slots the precinct uses are recomputed, capped at the table size: PocetVS 12
    // recomputes slots 1 to 12, and a larger PocetVS stops at PocetSlotuHL.
    const int n = qMin<int>(data.T3.PocetVS, PocetSlotuHL);
    for (int p = 1; p <= n; ++p)
        ProcDopoctiHL(data, p, registr.Strany);
    ProcDopoctiKC(data.T3);
}

} // namespace

// Summary fields carry strana 0 and kandidat 0 to 3. Each register party gives its slot from
// PorStrHL, and a slot outside 1..PocetSlotuHL is skipped. The candidate count is taken by list
// position (polozka + 1) and clamped. Example: the second listed party has PorStrHL "7" and three
// candidates, with number 2 not valid; it adds {7,1} and {7,3}.
QList<PolePorizeni> KontrolniPorizeni::PoleKPorizeni(const RegistrOkrsku &registr)
{
    QList<PolePorizeni> pole;
    for (int i = 0; i < PocetSouhrnu; ++i)
        pole << PolePorizeni{0, i};
    for (int polozka = 0; polozka < registr.PocetStran(); ++polozka) {
        const int p = textToInt(registr.Strany.at(polozka).PorStrHL);
        if (p < 1 || p > PocetSlotuHL)
            continue;
        const int k = qBound(0, registr.PocetKandidatu(polozka + 1), PocetKandidatuHL);
        for (int c = 1; c <= k; ++c)
            if (platnyKandidat(registr, p, c))
                pole << PolePorizeni{p, c};
    }
    return pole;
}

// A summary index outside 0..3 gets capacity 0, so Zadej refuses every non-empty text for it.
// Every candidate field shares one fixed length.
int KontrolniPorizeni::Kapacita(const PolePorizeni &pole)
{
    if (pole.souhrn())
        return pole.kandidat >= 0 && pole.kandidat < PocetSouhrnu ? PoleVstupu::Delka(Souhrn(pole.kandidat)) : 0;
    return PoleVstupu::DelkaKandidata;
}

// The field is expected to come from PoleKPorizeni, because the slot and candidate indexes go into
// the arrays as given.
qint64 KontrolniPorizeni::Hodnota(const DataOkrsku &data, const PolePorizeni &pole)
{
    if (!pole.souhrn())
        return data.HL[size_t(pole.strana)].HlasyKand[size_t(pole.kandidat)];
    switch (pole.kandidat) {
    case 0:
        return data.T3.ZapsOsoby;
    case 1:
        return data.T3.VydObalky;
    case 2:
        return data.T3.OdevzdObalky;
    case 3:
        return data.T3.PlatneHlasy;
    }
    // A summary index other than 0 to 3 reads as 0.
    return 0;
}

// The value is converted to the stored member's type: 16-bit unsigned for candidate votes and
// envelopes, 32-bit signed for voters and valid votes. A summary index outside 0 to 3 changes
// nothing.
void KontrolniPorizeni::NastavHodnotu(DataOkrsku &data, const PolePorizeni &pole, qint64 hodnota)
{
    if (!pole.souhrn()) {
        data.HL[size_t(pole.strana)].HlasyKand[size_t(pole.kandidat)] = quint16(hodnota);
        return;
    }
    switch (pole.kandidat) {
    case 0:
        data.T3.ZapsOsoby = qint32(hodnota);
        break;
    case 1:
        data.T3.VydObalky = quint16(hodnota);
        break;
    case 2:
        data.T3.OdevzdObalky = quint16(hodnota);
        break;
    case 3:
        data.T3.PlatneHlasy = qint32(hodnota);
        break;
    }
}

// After zeroing, the recompute brings party totals and the derived numbers in line with the empty
// fields, so the second entry starts without any trace of the first one's sums.
void KontrolniPorizeni::VymazHlasy(DataOkrsku &data, const RegistrOkrsku &registr)
{
    for (const PolePorizeni &p : PoleKPorizeni(registr))
        NastavHodnotu(data, p, 0);
    prepocitej(data, registr);
}

// Strana 0 is the summary section. Otherwise the first register party whose PorStrHL parses to the
// slot gives "7: ABC", and a slot no party claims shows just its number.
QString KontrolniPorizeni::NazevStrany(const RegistrOkrsku &registr, int strana)
{
    if (strana == 0)
        return QStringLiteral("T/3 - odd. II");
    for (const TStranaRec &s : registr.Strany)
        if (textToInt(s.PorStrHL) == strana)
            return QStringLiteral("%1: %2").arg(strana).arg(s.Zkratka.trimmed());
    return QString::number(strana);
}

QString KontrolniPorizeni::NazevPole(const RegistrOkrsku &registr, const PolePorizeni &pole)
{
    if (pole.souhrn())
        return pole.kandidat >= 0 && pole.kandidat < PocetSouhrnu ? QString::fromUtf8(kSouhrn[pole.kandidat])
                                                                  : QString();
    const TKandidatRec &k = registr.Kandidati.at(pole.strana, pole.kandidat);
    // Example: candidate 5 with Jmeno "Jan" and Prijmeni "Novák" gives "5. J. Novák".
    return QStringLiteral("%1. %2. %3").arg(pole.kandidat).arg(k.Jmeno.trimmed().left(1), k.Prijmeni.trimmed());
}

void KontrolniPorizeni::Porovnej(const DataOkrsku &prvni, const DataOkrsku &druhe, const RegistrOkrsku &registr)
{
    // The first entry is copied for Vysledek. The register is kept only by address, so it must
    // stay alive while differences are settled.
    m_prvni = prvni;
    m_registr = &registr;
    // A difference settled before, and still the same in both entries, stays settled: going
    // back to the typing between two comparisons throws no decision away.
    const QList<RozdilPorizeni> rozhodnute = m_rozdily;
    m_rozdily.clear();
    const QList<PolePorizeni> pole = PoleKPorizeni(registr);
    // This counts every compared field, not only the differing ones, and Zaznam reports it as
    // PorovnanychPoli.
    m_porovnanych = int(pole.size());

    // The party totals of each entry over the fields typed (a swap keeps them equal).
    auto soucet = [&](const DataOkrsku &d, int strana) {
        qint64 s = 0;
        for (const PolePorizeni &p : pole)
            if (p.strana == strana)
                s += Hodnota(d, p);
        return s;
    };
    for (const PolePorizeni &p : pole) {
        const qint64 a = Hodnota(prvni, p);
        const qint64 b = Hodnota(druhe, p);
        if (a == b)
            continue;
        RozdilPorizeni r;
        r.pole = p;
        r.strana = NazevStrany(registr, p.strana);
        r.kandidat = NazevPole(registr, p);
        r.prvni = a;
        r.druhe = b;
        if (!p.souhrn()) {
            r.hlasyStranyPrvni = soucet(prvni, p.strana);
            r.hlasyStranyDruhe = soucet(druhe, p.strana);
        }
        // A decision carries over only if both typed values are unchanged. An earlier 12 against
        // 21 settled on 21 stays settled while the entries still read 12 and 21; if the second now
        // reads 20, the difference is open again.
        for (const RozdilPorizeni &d : rozhodnute)
            if (d.rozhodnuto() && d.pole == p && d.prvni == a && d.druhe == b) {
                r.zdroj = d.zdroj;
                r.plati = d.plati;
            }
        m_rozdily << r;
    }
}

// This counts the differences not yet settled. With no differences at all it returns 0, so Shoda
// holds.
int KontrolniPorizeni::Zbyva() const
{
    int n = 0;
    for (const RozdilPorizeni &r : m_rozdily)
        if (!r.rozhodnuto())
            ++n;
    return n;
}

// An index outside the list is ignored silently, unlike Zadej, which reports it.
void KontrolniPorizeni::Vyber(int i, ZdrojHodnoty zdroj)
{
    if (i < 0 || i >= m_rozdily.size())
        return;
    RozdilPorizeni &r = m_rozdily[i];
    switch (zdroj) {
    case ZdrojHodnoty::Prvni:
        r.plati = r.prvni;
        break;
    case ZdrojHodnoty::Druhe:
        r.plati = r.druhe;
        break;
    case ZdrojHodnoty::Nerozhodnuto:
    case ZdrojHodnoty::Treti:
        // A third value comes only typed (Zadej); undoing leaves the field open again.
        r.plati = 0;
        zdroj = ZdrojHodnoty::Nerozhodnuto;
        break;
    }
    r.zdroj = zdroj;
}

// Example: a field of capacity 3 refuses "1234" and "12a" as well as empty text. " 42 " is trimmed
// and accepted as 42 with source Treti. Only the ASCII digits 0 to 9 pass the loop.
Status KontrolniPorizeni::Zadej(int i, const QString &text)
{
    if (i < 0 || i >= m_rozdily.size())
        return Status::failure(QStringLiteral("Rozdíl č. %1 neexistuje.").arg(i + 1));
    RozdilPorizeni &r = m_rozdily[i];
    const QString t = text.trimmed();
    const int kapacita = Kapacita(r.pole);
    bool cislice = !t.isEmpty();
    for (QChar z : t)
        cislice = cislice && z >= QLatin1Char('0') && z <= QLatin1Char('9');
    if (!cislice || t.size() > kapacita)
        return Status::failure(QStringLiteral("„%1“ není počet: pole „%2“ bere jen číslice, nejvýše %3.")
                                   .arg(t, r.kandidat)
                                   .arg(kapacita));
    r.plati = t.toLongLong();
    r.zdroj = ZdrojHodnoty::Treti;
    return Status();
}

// Unsettled differences keep the first entry's value. If Porovnej never ran, the pointer is null,
// so the default record is returned without a recompute.
DataOkrsku KontrolniPorizeni::Vysledek() const
{
    DataOkrsku d = m_prvni;
    for (const RozdilPorizeni &r : m_rozdily)
        if (r.rozhodnuto())
            NastavHodnotu(d, r.pole, r.plati);
    if (m_registr)
        prepocitej(d, *m_registr);
    return d;
}

// OpravenychPoli counts every difference found, whichever way it was settled. The fingerprint is
// taken from the record as stored, not from Vysledek.
ZaznamShody KontrolniPorizeni::Zaznam(const DataOkrsku &ulozena, const QDateTime &kdy) const
{
    ZaznamShody z;
    z.Plati = true;
    z.Porovnano = kdy;
    z.PorovnanychPoli = m_porovnanych;
    z.OpravenychPoli = int(m_rozdily.size());
    z.Otisk = OtiskHlasu(ulozena);
    return z;
}
