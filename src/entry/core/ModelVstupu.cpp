/*
 * Serves as the model of the precinct entry form. Nacti loads the registers and stored files into
 * Data and Vysledky, then replays the crash journal over them. Each field exit (OpustSouhrn,
 * OpustKandidata, UlozText, UlozVolbu, UlozJmeno) updates the record, recomputes derived numbers,
 * appends a journal line through zapis and, outside the second entry, runs the ZQkontr checks.
 * UlozPrubezne writes the files and only then empties the journal. When a journal write fails,
 * dozurnaluj rebuilds it as the difference between the form and the stored files. In the blind
 * second entry (m_kontrolni) the journal stays untouched and nothing is stored until Porovnej and
 * UlozShodu; nastav must precede Nacti.
 */
#include "entry/core/ModelVstupu.h"

#include "checks/Dopocty.h"
#include "checks/ZQkontr.h"
#include "data/RecordBuffer.h"
#include "data/Registr.h"
#include "platform/AtomicWrite.h"
#include "platform/IoError.h"
#include "platform/PathResolver.h"
#include "platform/TvarPoctu.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <cerrno>
#include <iterator>

namespace {

// A number typed into a summary field; anything else counts as 0.
qint64 cislo(const QString &text)
{
    // Surrounding spaces are dropped; text that is not a whole number, such as "12a", or that
    // overflows qint64 gives 0.
    bool ok = false;
    const qint64 v = text.trimmed().toLongLong(&ok);
    return ok ? v : 0;
}

// A number stored by a field exit: plain decimal digits.
bool cisloZeZurnalu(const QString &text, qint64 *v)
{
    // The nine-digit limit keeps any accepted value far inside qint64. A sign, a space or an empty
    // value is refused, so a damaged line is reported instead of read as 0.
    if (text.isEmpty() || text.size() > 9)
        return false;
    for (QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    *v = text.toLongLong();
    return true;
}

// A committee grid row r is journaled under this prefix followed by r, for example the prefix and
// "3" for row 3.
const QString kRadekKomise = PoleVstupu::Komise + QLatin1Char('.');

struct PoleSouhrnu
{
    Souhrn pole;
    const char *nazev;
};
// The rows follow the tab order of section II: dalsiPole takes the next row as the following
// field, and the last row leads to R_Dalsi2_Btn.
constexpr PoleSouhrnu kSouhrn[] = {
    {Souhrn::ZapsOsoby, "R_EdZapsOsoby"},
    {Souhrn::VydObalky, "R_EdVydObalky"},
    {Souhrn::OdevzdObalky, "R_EdOdevzdObalky"},
    {Souhrn::PlatneHlasy, "R_EdPlatneHlasy"},
};

// The candidate number of "R_EdKand_<c>", 0 for any other field.
int kandidatPole(const QString &pole)
{
    // "R_EdKand_12" gives 12. "R_EdKand_x", "R_EdKand_0" and numbers above PocetKandidatuHL give
    // 0, which callers read as "not a candidate field".
    static const QString k = QStringLiteral("R_EdKand_");
    if (!pole.startsWith(k))
        return 0;
    bool ok = false;
    const int c = pole.mid(k.size()).toInt(&ok);
    return ok && c >= 1 && c <= PocetKandidatuHL ? c : 0;
}

// Fields stored in HLASO.RCD and KOMISE.RCD rather than in the data file.
bool jePoleOddilu(const QString &pole)
{
    // During replay, this choice decides which header fingerprint validates a line: section
    // fields, answers and committee rows use otiskOddilu, and everything else uses otiskDat.
    return pole.startsWith(QLatin1String("R_SEd")) || pole.endsWith(QLatin1String("RB")) ||
           pole.startsWith(kRadekKomise);
}

// Why writing failed, as far as the user can do something about it.
enum class Pricina { Plny, JenProCteni, Pristup, Jina };

// The error text is searched for the system's description of each errno, so only messages that
// include that description are classified. ENOSPC and EDQUOT both count as a full disk.
Pricina pricina(const QString &chyba)
{
    if (chyba.contains(ioerror::describeErrno(ENOSPC)) || chyba.contains(ioerror::describeErrno(EDQUOT)))
        return Pricina::Plny;
    if (chyba.contains(ioerror::describeErrno(EROFS)))
        return Pricina::JenProCteni;
    if (chyba.contains(ioerror::describeErrno(EACCES)))
        return Pricina::Pristup;
    return Pricina::Jina;
}

QString coUdelat(Pricina p)
{
    switch (p) {
    case Pricina::Plny:
        return QStringLiteral("Uvolněte místo na disku");
    case Pricina::JenProCteni:
        return QStringLiteral("Povolte zápis na disk");
    case Pricina::Pristup:
        return QStringLiteral("Zajistěte právo zápisu do složky dat");
    case Pricina::Jina:
        break;
    }
    return QStringLiteral("Odstraňte příčinu chyby");
}

} // namespace

// The list is built once on first use. The page and tab position of each row place it in the order
// that dalsiPole walks and that PopisPole and proved search by name.
const QList<PoleOddilu> &PoleOddilu1a3()
{
    static const QList<PoleOddilu> pole = {
        {"R_SEdZahajeno1", &THlaso::Zahajeno1, 5, false, false, 0, 1, "Zahájení hlasování první den v hodin"},
        {"R_SEdUkonceno1", &THlaso::Ukonceno1, 5, false, false, 0, 2, "Ukončení hlasování první den v hodin"},
        {"R_SEdZahajeno2", &THlaso::Zahajeno2, 5, false, false, 0, 3, "Zahájení hlasování druhý den v hodin"},
        {"R_SEdUkonceno2", &THlaso::Ukonceno2, 5, false, false, 0, 4, "Ukončení hlasování druhý den v hodin"},
        {"R_SEdOdrocenoD", &THlaso::OdrocenoD, 23, false, false, 0, 6, "Zahájení hlasování odročeno dne"},
        {"R_SEdOdrocenoH", &THlaso::OdrocenoH, 2, true, true, 0, 7, "Odročeno o hodin"},
        {"R_SEdOdrocenoM", &THlaso::OdrocenoM, 2, true, true, 0, 8, "Odročeno o minut"},
        {"R_SEdDuvodOdroc", &THlaso::DuvodOdroc, 200, false, false, 0, 9, "Důvod odročení"},
        {"R_SEdProdlouzD", &THlaso::ProdlouzD, 23, false, false, 0, 11, "Doba hlasování prodloužena dne"},
        {"R_SEdProdlouzH", &THlaso::ProdlouzH, 2, true, true, 0, 12, "Prodlouženo o hodin"},
        {"R_SEdProdlouzM", &THlaso::ProdlouzM, 2, true, true, 0, 13, "Prodlouženo o minut"},
        {"R_SEdDuvodProdl", &THlaso::DuvodProdl, 200, false, false, 0, 14, "Důvod prodloužení"},
        {"R_SEdPrerusD", &THlaso::PrerusD, 23, false, false, 0, 16, "Hlasování přerušeno dne"},
        {"R_SEdPrerusOd", &THlaso::PrerusOd, 5, false, false, 0, 17, "Přerušeno od"},
        {"R_SEdPrerusDo", &THlaso::PrerusDo, 5, false, false, 0, 18, "Přerušeno do"},
        {"R_SEdDuvodPrer", &THlaso::DuvodPrer, 200, false, false, 0, 19, "Důvod přerušení"},
        {"R_SEdStizListu", &THlaso::StizListu, 2, true, false, 0, 21, "Počet listů přílohy se stížnostmi"},
        {"R_SEdClenuOVKC", &THlaso::ClenuOVKC, 2, true, false, 5, 0, "Celkový počet členů okrskové volební komise"},
        {"R_SEdClenuOVKP", &THlaso::ClenuOVKP, 2, true, false, 5, 1, "Počet přítomných členů okrskové volební komise"},
        {"R_SEdZapisovat", &THlaso::Zapisovatel, 35, false, false, 5, 2, "Jméno a příjmení zapisovatele"},
        {"R_SEdPoverPred", &THlaso::PoverPred, 200, false, false, 5, 4, "Člen komise pověřený předáním zápisu"},
        {"R_SEdOstatni", &THlaso::Ostatni, 200, false, false, 5, 5, "Další osoby přítomné při vyhotovení zápisu"},
    };
    return pole;
}

// Each answer pair is journaled only under its kladne name, with the value "B" or "N", and the
// stored value is the same letter.
const QList<VolbaOddilu> &VolbyOddilu1()
{
    static const QList<VolbaOddilu> volby = {
        {"R_OdrocBRB", "R_OdrocNRB", &THlaso::Odroceno, true, 5, "Zahájení hlasování"},
        {"R_ProdlBRB", "R_ProdlNRB", &THlaso::Prodlouzeno, true, 10, "Doba hlasování"},
        {"R_PrerusBRB", "R_PrerusNRB", &THlaso::Preruseno, false, 15, "Hlasování"},
        {"R_StiznBRB", "R_StiznNRB", &THlaso::Stiznosti, false, 20, "Stížnosti nebo oznámení"},
        {"R_SchrankaBRB", "R_SchrankaNRB", &THlaso::Schranka, false, 22, "Přenosná volební schránka"},
    };
    return volby;
}

// The PostupOkrsku is kept by address and must outlive the model; directories and station are
// copied now, so a later change in postup is not seen.
void ModelVstupu::nastav(PostupOkrsku &postup, int typZastup)
{
    m_postup = &postup;
    m_adresare = postup.adresare();
    m_stanice = postup.stanice();
    m_typZastup = typZastup;
    Vysledky.setAdresarDat(m_adresare.AdresarDat);
}

IdentifikaceOkrsku ModelVstupu::identifikace() const
{
    return IdentifikaceOkrsku{m_stanice.Obec, m_stanice.Okrsek, m_typZastup};
}

// Without a valid selection this gives 0, which every caller treats as "no party slot".
int ModelVstupu::VybranaStrana() const
{
    if (VybranaPolozka < 0 || VybranaPolozka >= PoradiStrany.size())
        return 0;
    return PoradiStrany.at(VybranaPolozka);
}

// Every piece of state, the journal included, is reset first, so reloading the same or another
// precinct starts from nothing. The first failing step returns its status with the model left
// partly filled.
Status ModelVstupu::Nacti()
{
    m_zurnal.zavri();
    m_zavreno = false;
    m_zurnalSelhava = false;
    m_prepsatZurnal = false;
    m_posledniChyba.clear();
    m_chybaUlozeni.clear();
    Obnoveno = 0;
    PosledniObnoveny.reset();
    m_obnovene.clear();
    ZpravaZurnalu.clear();
    Data.vymaz();
    Poznamky.vymaz();
    PoradiStrany.clear();
    PolozkyVolby.clear();
    JmenaKomise.clear();
    VybranaPolozka = 0;
    PocetKandStrany = 0;
    PosledniAktivniKand = 0;

    // Registers: the precinct, its lists and candidates, and the voters for warning 96.
    Registr = RegistrOkrsku();
    Registr.NastavKlic(m_stanice.Obec, m_stanice.Okrsek, m_typZastup);
    if (Result<bool> r = Registr.NajdiOkrsek(m_adresare); !r.ok())
        return r.status();
    if (Status s = Registr.NactiStrany(m_adresare); !s.ok())
        return s;
    if (Status s = Registr.NactiKandidaty(m_adresare); !s.ok())
        return s;
    if (Status s = Registr.NactiPocetVolicu(m_adresare); !s.ok())
        return s;
    Data.T3.CObvodu = quint16(Registr.RegistrCObvodu());
    Data.T3.KodZastup = textToInt(Registr.AktualniOkrsek.KodZastup);

    for (const TStranaRec &s : Registr.Strany) {
        // Two characters of the ballot number padded to width 3: "7" becomes "  7", then " 7", and
        // "12" becomes " 12", then "12". The selector line reads " 7: ABC".
        const QString cislo = s.PorStrHL.rightJustified(3, QLatin1Char(' ')).mid(1, 2);
        PolozkyVolby << cislo + QStringLiteral(": ") + s.Zkratka.trimmed();
        PoradiStrany << textToInt(s.PorStrHL);
    }

    if (Status s = nactiUlozene(Data, Poznamky, Vysledky.Hlaso, JmenaKomise); !s.ok())
        return s;
    THlaso &h = Vysledky.Hlaso;

    TVetaT3 &t3 = Data.T3;
    // The record header is overwritten from the station and registers whatever the stored file
    // held, then the control numbers are recomputed from it.
    t3.TypVety = 1;
    t3.NumNuts = quint16(textToInt(Registr.AktualniOkrsek.NumNuts));
    t3.Obec = textToInt(m_stanice.Obec);
    t3.Okrsek = m_stanice.Okrsek;
    t3.TypZastup = quint16(m_typZastup);
    t3.CObvodu = quint16(Registr.RegistrCObvodu());
    t3.KodZastup = textToInt(Registr.AktualniOkrsek.KodZastup);
    t3.PocetVS = quint16(Registr.RegistrPocetVS());
    ProcDopoctiKC(t3);

    // An answer that is neither "B" nor "N" is shown and stored as "N".
    for (const VolbaOddilu &v : VolbyOddilu1()) {
        QString &hodnota = h.*(v.pole);
        if (hodnota != QLatin1String("B") && hodnota != QLatin1String("N"))
            hodnota = QStringLiteral("N");
    }

    // This snapshot is the first entry that Porovnej compares against. It is taken before a second
    // entry clears the fields, and it holds the first entry only as far as the stored files do.
    PrvniPorizeni = Data;
    Porovnani = KontrolniPorizeni();
    m_zadano.clear();
    // The second entry is typed blind: nothing of the first one shows. It keeps away
    // from the first entry's journal too: nothing is replayed into it, nothing it types
    // is appended, and the journal stays as it is. (The main window opens it only for a
    // record that is not being typed, so the stored files are the whole first entry.)
    if (m_kontrolni) {
        KontrolniPorizeni::VymazHlasy(Data, Registr);
        m_zavreno = true;
        return Status();
    }
    return ObnovZeZurnalu();
}

Status ModelVstupu::nactiUlozene(DataOkrsku &data, ::Poznamky &poznamky, THlaso &hlaso, QStringList &komise) const
{
    // A null postup means nastav was never called.
    if (!m_postup)
        return Status::failure(QStringLiteral("Okrsek není otevřen."));
    const Result<QString> klic = m_postup->klicDat();
    if (!klic.ok())
        return klic.status();
    // The checked file wins over an unchecked one left beside it.
    const IdentifikaceOkrsku id = identifikace();
    // The checked file ('O') is tried first; the unchecked one ('E') is read only when no checked
    // file exists.
    const Result<bool> nalezen =
        NactiDataOkrsku(m_adresare.AdresarDat, QLatin1Char('O'), id, data, poznamky, klic.value());
    if (!nalezen.ok())
        return nalezen.status();
    if (!nalezen.value()) {
        if (Status s =
                NactiDataOkrsku(m_adresare.AdresarDat, QLatin1Char('E'), id, data, poznamky, klic.value()).status();
            !s.ok())
            return s;
    }

    VysledkoveSoubory v;
    v.setAdresarDat(m_adresare.AdresarDat);
    if (Status s = v.NactiHlaso(); !s.ok())
        return s;
    hlaso = v.Hlaso;
    // The grid shows the stored names only when there are some; otherwise it starts
    // with one empty row.
    komise.clear();
    // Example: ClenuOVKP "5" gives 4 name rows. Names beyond those in KOMISE.RCD come out empty,
    // and a missing or empty file leaves no rows.
    if (MaKomisi(hlaso.ClenuOVKP)) {
        const int ostatnich = int(cislo(hlaso.ClenuOVKP)) - 1;
        const QFileInfo soubor(v.cestaKomise());
        if (soubor.exists() && soubor.size() > 0) {
            if (Status s = v.NactiKomisi(); !s.ok())
                return s;
            for (int i = 0; i < ostatnich; ++i)
                komise << (i < v.Komise.size() ? v.Komise.at(i).clen : QString());
        }
    }
    return Status();
}

QString ModelVstupu::cestaZurnalu() const
{
    return CestaZurnalu(m_adresare.AdresarDat, identifikace());
}

// The header holds fingerprints of the data files and the section files. Replay compares them to
// skip lines already saved, and UlozPrubezne compares them to see whether a failed save changed
// the files.
Result<HlavickaZurnalu> ModelVstupu::hlavickaZurnalu() const
{
    HlavickaZurnalu h;
    h.okrsek = identifikace();
    Result<QString> dat = OtiskDat(m_adresare.AdresarDat, h.okrsek);
    if (!dat.ok())
        return dat.status();
    Result<QString> oddilu = OtiskOddilu(m_adresare.AdresarDat);
    if (!oddilu.ok())
        return oddilu.status();
    h.otiskDat = dat.value();
    h.otiskOddilu = oddilu.value();
    return h;
}

namespace {

// A time of the journal in a message: the day only where it is not today.
QString casZurnalu(const QDateTime &cas)
{
    if (cas.date() == QDate::currentDate())
        return cas.toString(QStringLiteral("H:mm:ss"));
    return cas.toString(QStringLiteral("d. M. yyyy H:mm:ss"));
}

} // namespace

// The field name is searched in the section fields, then the answers, the summary numbers, the
// candidates and the committee rows. A name found nowhere is shown quoted as it stands.
QString ModelVstupu::PopisPole(const QString &pole, int strana) const
{
    for (const PoleOddilu &p : PoleOddilu1a3())
        if (pole == QLatin1String(p.nazev))
            return QString::fromUtf8(p.popis);
    for (const VolbaOddilu &v : VolbyOddilu1())
        if (pole == QLatin1String(v.kladne) || pole == QLatin1String(v.zaporne))
            return QString::fromUtf8(v.popis);
    for (const PoleSouhrnu &p : kSouhrn)
        if (pole == QLatin1String(p.nazev))
            return KontrolniPorizeni::NazevPole(Registr, PolePorizeni{0, int(p.pole)});
    if (const int c = kandidatPole(pole); c != 0) {
        if (strana >= 1 && strana <= PocetSlotuHL && PoradiStrany.contains(strana))
            return QStringLiteral("strana %1, kandidát %2")
                .arg(KontrolniPorizeni::NazevStrany(Registr, strana),
                     KontrolniPorizeni::NazevPole(Registr, PolePorizeni{strana, c}));
        // A candidate of an unknown party slot is described by bare numbers, since the register
        // has no captions for it.
        return QStringLiteral("strana %1, kandidát %2").arg(strana).arg(c);
    }
    if (pole.startsWith(kRadekKomise))
        return QStringLiteral("jméno %1. člena komise").arg(pole.mid(kRadekKomise.size()).toInt() + 1);
    return QStringLiteral("údaj „%1“").arg(pole);
}

// Lines are separated by "\r". An unusable journal gives one message without a list. Otherwise
// each lost line is described by its field when it was parsed, or else by the times of its
// readable neighbours.
QString ModelVstupu::zpravaOPoskozeni(const QString &cesta, const QString &kopie, const QString &nepouzitelny,
                                      const QList<PoskozenyRadekZurnalu> &neobnovene) const
{
    const QString uschovan = QStringLiteral("\rPoškozený žurnál je uschován jako „%1“.").arg(kopie);
    if (!nepouzitelny.isEmpty())
        return QStringLiteral("Žurnál „%1“ nelze použít (%2), nic z něj nebylo obnoveno.\rÚdaje zadané po "
                              "posledním uložení porovnejte se zápisem na papíře.")
                   .arg(cesta, nepouzitelny) +
               uschovan;
    QStringList radky;
    for (const PoskozenyRadekZurnalu &p : neobnovene) {
        if (p.zaznam) {
            radky << QStringLiteral("– %1 (%2)").arg(PopisPole(p.zaznam->pole, p.zaznam->strana), p.duvod);
            continue;
        }
        QString kdy;
        if (p.po.isValid() && p.pred.isValid())
            kdy = QStringLiteral("údaje zadané mezi %1 a %2").arg(casZurnalu(p.po), casZurnalu(p.pred));
        else if (p.po.isValid())
            kdy = QStringLiteral("údaje zadané po %1").arg(casZurnalu(p.po));
        else if (p.pred.isValid())
            kdy = QStringLiteral("údaje zadané před %1").arg(casZurnalu(p.pred));
        else
            kdy = QStringLiteral("údaje zadané po posledním uložení");
        radky << QStringLiteral("– %1 (řádek %2 žurnálu nelze přečíst)").arg(kdy).arg(p.radek);
    }
    // TvarPoctu gets the three forms of the count word and picks one by the number of lines
    // listed.
    return QStringLiteral("Žurnál „%1“ je poškozen. Obnoveny jsou všechny jeho čitelné údaje; %2 obnovit nešlo. "
                          "Porovnejte je se zápisem na papíře a případně je zadejte znovu:\r")
               .arg(cesta, TvarPoctu(radky.size(), QStringLiteral("%1 řádek"), QStringLiteral("%1 řádky"),
                                     QStringLiteral("%1 řádků"))) +
           radky.join(QLatin1Char('\r')) + uschovan;
}

Status ModelVstupu::ObnovZeZurnalu()
{
    const IdentifikaceOkrsku id = identifikace();
    const QString cesta = cestaZurnalu();
    // Without a valid journal name for this precinct, nothing can be read or written, so loading
    // fails.
    if (NazevZurnalu(id).isEmpty())
        return Status::failure(
            QStringLiteral("Okrsek %1 obce %2 nemá platnou identifikaci.").arg(id.Okrsek).arg(id.Obec));
    Result<HlavickaZurnalu> h = hlavickaZurnalu();
    if (!h.ok())
        return h.status();
    const HlavickaZurnalu ted = h.value();

    QList<ZaznamZurnalu> provedene;
    const QFileInfo fi(cesta);
    // A symbolic link counts as present even when its target is missing, and it is refused before
    // any open.
    const bool existuje = fi.exists() || fi.isSymLink();
    if (existuje) {
        QFile f(cesta);
        if (fi.isSymLink() || !f.open(QIODevice::ReadOnly))
            return Status::failure(
                ioerror::text(ioerror::Operation::Open, cesta,
                              fi.isSymLink() ? QStringLiteral("soubor je symbolický odkaz") : f.errorString()));
        const QByteArray obsah = f.readAll();
        if (f.error() != QFileDevice::NoError)
            return Status::failure(ioerror::text(ioerror::Operation::Read, cesta, f.errorString()));
        f.close();

        const ObsahZurnalu z = RozeberZurnal(obsah);
        QList<PoskozenyRadekZurnalu> neobnovene = z.poskozene;
        QString nepouzitelny; // why nothing of the journal can be used
        // A header of another precinct or council type rejects the whole file. A file without a
        // header that has damaged lines takes the reason of its first damaged line.
        if (z.maHlavicku && !(z.hlavicka.okrsek == id)) {
            nepouzitelny = QStringLiteral("patří k jinému okrsku nebo typu zastupitelstva");
        } else if (!z.maHlavicku && !z.poskozene.isEmpty()) {
            nepouzitelny = z.poskozene.constFirst().duvod;
        } else {
            // While this flag is set, zapis appends nothing, so the form setters that proved calls
            // do not write into the journal being replayed.
            m_obnova = true;
            for (const ZaznamZurnalu &l : z.zaznamy) {
                // Lines over files that a later save replaced are in those files already.
                const bool platny = jePoleOddilu(l.pole) ? z.hlavicka.otiskOddilu == ted.otiskOddilu
                                                         : z.hlavicka.otiskDat == ted.otiskDat;
                if (!platny)
                    continue;
                // A line the form cannot take is listed as not restored. The rest of the journal
                // is still replayed.
                if (!proved(l)) {
                    PoskozenyRadekZurnalu p;
                    p.duvod = QStringLiteral("formulář takový údaj nezná");
                    p.zaznam = l;
                    neobnovene << p;
                    continue;
                }
                provedene << l;
            }
            m_obnova = false;
        }
        if (!nepouzitelny.isEmpty() || !neobnovene.isEmpty()) {
            // Nothing typed is thrown away: the damaged journal stays for a closer look.
            const QString kopie = CestaPoskozenehoZurnalu(m_adresare.AdresarDat, id);
            // The previous copy is removed first, so that the rename can take its name. If the
            // rename still fails, loading stops with the journal left in place.
            QFile::remove(kopie);
            if (!QFile::rename(cesta, kopie))
                return Status::failure(ioerror::text(ioerror::Operation::Rename, cesta,
                                                     QStringLiteral("nelze jej uschovat jako „%1“").arg(kopie)));
            ZpravaZurnalu = zpravaOPoskozeni(cesta, kopie, nepouzitelny, neobnovene);
        }
    }

    // The lines written are the replayed ones under the current header. After a damaged journal
    // has been renamed away, this creates a fresh journal.
    if (!provedene.isEmpty()) {
        // The replayed values are written anew over the files just loaded, so that what is
        // typed next follows whole lines with the right header.
        QByteArray novy = RadekHlavicky(ted);
        for (const ZaznamZurnalu &l : provedene)
            novy += RadekZaznamu(l);
        if (Status s = platform::writeFileAtomically(cesta, novy); !s.ok())
            return s;
    } else if (existuje && QFileInfo::exists(cesta)) {
        // Nothing newer than the stored files: the record is no longer being typed.
        if (Status s = SmazZurnal(m_adresare.AdresarDat, id, true); !s.ok())
            return s;
    }
    m_zurnal.nastav(cesta, ted, !provedene.isEmpty());

    // Keys are "strana pole", so a field replayed twice counts once in Obnoveno.
    for (const ZaznamZurnalu &l : provedene)
        m_obnovene.insert(QString::number(l.strana) + QLatin1Char(' ') + l.pole);
    Obnoveno = int(m_obnovene.size());
    if (!provedene.isEmpty())
        PosledniObnoveny = provedene.last();
    return Status();
}

// Every field type except candidates accepts only strana 0, and values are validated before use.
// Replay goes through the same setters as typing, so capacity limits and grid rows apply alike,
// while m_obnova keeps them from journaling.
bool ModelVstupu::proved(const ZaznamZurnalu &z)
{
    for (const PoleOddilu &p : PoleOddilu1a3())
        if (z.pole == QLatin1String(p.nazev) && z.strana == 0) {
            UlozText(p, z.hodnota);
            return true;
        }
    for (const VolbaOddilu &v : VolbyOddilu1())
        if (z.pole == QLatin1String(v.kladne) && z.strana == 0 &&
            (z.hodnota == QLatin1String("B") || z.hodnota == QLatin1String("N"))) {
            UlozVolbu(v, z.hodnota == QLatin1String("B"));
            return true;
        }
    qint64 v = 0;
    for (const PoleSouhrnu &p : kSouhrn)
        if (z.pole == QLatin1String(p.nazev) && z.strana == 0 && cisloZeZurnalu(z.hodnota, &v)) {
            // Enter is false here, so replaying PlatneHlasy does not recompute every party.
            OpustSouhrn(p.pole, z.hodnota, false);
            return true;
        }
    if (const int c = kandidatPole(z.pole); c != 0) {
        // Votes above 9999 are refused, as are slots not in the selector; a refused line is
        // reported by ObnovZeZurnalu.
        if (!PoradiStrany.contains(z.strana) || z.strana < 1 || z.strana > PocetSlotuHL ||
            !cisloZeZurnalu(z.hodnota, &v) || v > 9999)
            return false;
        Data.HL[size_t(z.strana)].HlasyKand[size_t(c)] = quint16(v);
        ProcDopoctiHL(Data, z.strana, Registr.Strany);
        return true;
    }
    if (z.pole.startsWith(kRadekKomise) && z.strana == 0) {
        bool ok = false;
        const int r = z.pole.mid(kRadekKomise.size()).toInt(&ok);
        if (!ok || r < 1 || r > 99)
            return false;
        UlozJmeno(r, z.hodnota);
        return true;
    }
    return false;
}

// This gives the field after the last replayed line, where typing resumes. obnoveno tells whether
// that next field was itself replayed; for a candidate, the party slot comes from the target's
// selector position.
CilObnovy ModelVstupu::cilObnovy() const
{
    if (!PosledniObnoveny)
        return CilObnovy();
    CilObnovy c = dalsiPole(*PosledniObnoveny);
    const int strana = ModelVstupu::CisloKandidata(c.nazev) != 0 ? PoradiStrany.value(c.polozka) : 0;
    const QString pole = c.nazev == PoleVstupu::Komise ? kRadekKomise + QString::number(c.radek) : c.nazev;
    c.obnoveno = JeObnoveno(pole, strana);
    return c;
}

// The result is the field that follows z in tab order. An empty result (default CilObnovy) means
// the field is unknown or its party is no longer in the selector.
CilObnovy ModelVstupu::dalsiPole(const ZaznamZurnalu &z) const
{
    CilObnovy c;
    // Sections I and III: the fields, answers and the grid of a page in their tab order.
    struct Zastavka
    {
        int poradi;
        QString nazev;
    };
    auto zastavky = [this](int s) {
        QList<Zastavka> z;
        for (const PoleOddilu &p : PoleOddilu1a3())
            if (p.stranka == s)
                z.append({p.poradi, QString::fromLatin1(p.nazev)});
        if (s == stranka::OddilI)
            for (const VolbaOddilu &v : VolbyOddilu1())
                // The answer given has the focus of its pair.
                z.append({v.poradi,
                          QString::fromLatin1(Vysledky.Hlaso.*(v.pole) == QLatin1String("B") ? v.kladne : v.zaporne)});
        if (s == stranka::OddilIII)
            z.append({3, PoleVstupu::Komise});
        std::sort(z.begin(), z.end(), [](const Zastavka &a, const Zastavka &b) { return a.poradi < b.poradi; });
        return z;
    };
    // The result is the first stop with a higher position on page s. Position -1 therefore gives
    // the first stop of section III, and past the last stop the page's button.
    auto poZastavce = [&](int s, int poradi) {
        c.stranka = s;
        for (const Zastavka &x : zastavky(s))
            if (x.poradi > poradi) {
                c.nazev = x.nazev;
                if (x.nazev == PoleVstupu::Komise)
                    c.radek = 1;
                return c;
            }
        // After the last field the page's button goes on.
        c.nazev = s == stranka::OddilI ? QStringLiteral("Dalsi_Btn") : QStringLiteral("UlozitOkrBtn");
        return c;
    };

    for (const PoleOddilu &p : PoleOddilu1a3())
        if (z.pole == QLatin1String(p.nazev))
            return poZastavce(p.stranka, p.poradi);
    for (const VolbaOddilu &v : VolbyOddilu1())
        if (z.pole == QLatin1String(v.kladne))
            return poZastavce(stranka::OddilI, v.poradi);
    if (z.pole.startsWith(kRadekKomise)) {
        const int radek = z.pole.mid(kRadekKomise.size()).toInt();
        // Row r, when not the grid's last, leads to row r + 1. The last row, or a row number
        // outside the grid, leads past the grid (position 3).
        if (radek >= 1 && radek < int(JmenaKomise.size())) {
            c.stranka = stranka::OddilIII;
            c.nazev = PoleVstupu::Komise;
            c.radek = radek + 1;
            return c;
        }
        return poZastavce(stranka::OddilIII, 3);
    }
    const int souhrnu = int(std::size(kSouhrn));
    for (int i = 0; i < souhrnu; ++i)
        if (z.pole == QLatin1String(kSouhrn[i].nazev)) {
            c.stranka = stranka::OddilII;
            c.nazev = i + 1 < souhrnu ? QString::fromLatin1(kSouhrn[i + 1].nazev) : QStringLiteral("R_Dalsi2_Btn");
            return c;
        }
    if (const int k = kandidatPole(z.pole); k != 0) {
        const int polozka = int(PoradiStrany.indexOf(z.strana));
        if (polozka < 0)
            return c;
        // The next valid candidate of the party, on whichever of the two pages it is.
        const int pocet = qBound(0, Registr.PocetKandidatu(polozka + 1), PocetKandidatuHL);
        // Candidates 1 to 34 are on the first party page and 35 onward on the continuation.
        // Invalid candidates are skipped.
        for (int dalsi = k + 1; dalsi <= pocet; ++dalsi)
            if (Registr.Kandidati.at(z.strana, dalsi).Platnost == QLatin1String("A")) {
                c.stranka = dalsi <= 34 ? stranka::HL : stranka::HLPokracovani;
                c.polozka = polozka;
                c.nazev = NazevKandidata(dalsi);
                return c;
            }
        // After the party's last candidate: the next party in the selector, or section III.
        if (polozka + 1 < PoradiStrany.size()) {
            c.stranka = stranka::HL;
            c.polozka = polozka + 1;
            c.nazev = PoleVstupu::VolbaStrany;
            return c;
        }
        return poZastavce(stranka::OddilIII, -1);
    }
    return c;
}

// Nothing is journaled during replay or once the journal is closed (second entry, or after
// ZahodZurnal). The callback runs before the write with false and after a successful write with
// true; a failed write gets no second call.
void ModelVstupu::zapis(const QString &pole, int strana, const QString &hodnota)
{
    if (m_obnova || m_zavreno)
        return;
    const ZaznamZurnalu z{m_typZastup, strana, pole, hodnota};
    if (m_poZapisu)
        m_poZapisu(z, false);
    // A journal that missed values (or builds on files a failed save changed) is first
    // brought up to the form; the new value is in the form already and goes with them.
    const bool dohnat = m_zurnalSelhava || m_prepsatZurnal;
    const Status s = dohnat ? dozurnaluj(&z) : m_zurnal.pripis(z);
    if (!s.ok()) {
        nastavSelhani(s);
        return;
    }
    // A catch-up that worked ends the failure state, and the listener hears of the change.
    if (dohnat)
        nastavSelhani(Status());
    if (m_poZapisu)
        m_poZapisu(z, true);
}

// The last error text is always recorded; the listener is told only when the state flips between
// failing and working.
void ModelVstupu::nastavSelhani(const Status &s)
{
    const bool selhava = !s.ok();
    m_posledniChyba = s.error();
    if (selhava == m_zurnalSelhava)
        return;
    m_zurnalSelhava = selhava;
    if (m_chybaZurnalu)
        m_chybaZurnalu(s);
}

void ModelVstupu::DozurnalujZnovu()
{
    if (!m_zurnalSelhava || m_obnova || m_zavreno)
        return;
    const Status s = dozurnaluj();
    nastavSelhani(s);
}

// Each value of the form becomes one journal line, so dozurnaluj can compare the form and the
// stored files line by line under the key "strana pole". Lines come in this order: section fields,
// answers, summary numbers, candidates by selector order, then names.
QList<ZaznamZurnalu> ModelVstupu::zaznamyHodnot(const DataOkrsku &data, const THlaso &h, const QStringList &jmena) const
{
    // Section fields before the names, whose rows follow the members present.
    QList<ZaznamZurnalu> r;
    for (const PoleOddilu &p : PoleOddilu1a3())
        r << ZaznamZurnalu{m_typZastup, 0, QString::fromLatin1(p.nazev), h.*(p.pole)};
    for (const VolbaOddilu &v : VolbyOddilu1())
        r << ZaznamZurnalu{m_typZastup, 0, QString::fromLatin1(v.kladne),
                           h.*(v.pole) == QLatin1String("B") ? QStringLiteral("B") : QStringLiteral("N")};
    const TVetaT3 &t3 = data.T3;
    const qint64 souhrn[] = {t3.ZapsOsoby, t3.VydObalky, t3.OdevzdObalky, t3.PlatneHlasy};
    for (size_t i = 0; i < std::size(kSouhrn); ++i)
        r << ZaznamZurnalu{m_typZastup, 0, QString::fromLatin1(kSouhrn[i].nazev), QString::number(souhrn[i])};
    for (int polozka = 0; polozka < PoradiStrany.size(); ++polozka) {
        const int p = PoradiStrany.at(polozka);
        if (p < 1 || p > PocetSlotuHL)
            continue;
        const int kandidatu = qBound(0, Registr.PocetKandidatu(polozka + 1), PocetKandidatuHL);
        for (int c = 1; c <= kandidatu; ++c)
            r << ZaznamZurnalu{m_typZastup, p, NazevKandidata(c),
                               QString::number(data.HL[size_t(p)].HlasyKand[size_t(c)])};
    }
    for (qsizetype i = 0; i < jmena.size(); ++i)
        r << ZaznamZurnalu{m_typZastup, 0, kRadekKomise + QString::number(i + 1), jmena.at(i)};
    return r;
}

// The stored files are reloaded from disk, not taken from the form, so the comparison sees what a
// failed save actually left. Only lines whose value differs from the files, or is missing there,
// are written. Example: stored ZapsOsoby 500 against 512 in the form writes one line; equal values
// are left out.
Status ModelVstupu::dozurnaluj(const ZaznamZurnalu *posledni)
{
    Result<HlavickaZurnalu> h = hlavickaZurnalu();
    if (!h.ok())
        return h.status();
    DataOkrsku data;
    ::Poznamky poznamky;
    THlaso hlaso;
    QStringList komise;
    if (Status s = nactiUlozene(data, poznamky, hlaso, komise); !s.ok())
        return s;
    // What the stored files hold of the form's values, in the same lines.
    QHash<QString, QString> stare;
    for (const ZaznamZurnalu &z : zaznamyHodnot(data, hlaso, komise))
        stare.insert(QString::number(z.strana) + QLatin1Char(' ') + z.pole, z.hodnota);

    // The value just typed goes last: the replay opens the form where the typing stopped.
    QList<ZaznamZurnalu> zaznamy = zaznamyHodnot(Data, Vysledky.Hlaso, JmenaKomise);
    if (posledni) {
        const auto i = std::find_if(zaznamy.cbegin(), zaznamy.cend(), [posledni](const ZaznamZurnalu &z) {
            return z.strana == posledni->strana && z.pole == posledni->pole;
        });
        if (i != zaznamy.cend())
            zaznamy.append(zaznamy.takeAt(i - zaznamy.cbegin()));
    }
    QByteArray obsah = RadekHlavicky(h.value());
    int radku = 0;
    for (const ZaznamZurnalu &z : std::as_const(zaznamy))
        if (const auto i = stare.constFind(QString::number(z.strana) + QLatin1Char(' ') + z.pole);
            i == stare.cend() || *i != z.hodnota) {
            obsah += RadekZaznamu(z);
            ++radku;
        }
    const QString cesta = cestaZurnalu();
    if (radku == 0) {
        // The stored files hold everything: no journal is needed.
        if (Status s = m_zurnal.vyprazdni(); !s.ok())
            return s;
    } else if (Status s = platform::writeFileAtomically(cesta, obsah); !s.ok()) {
        return s;
    }
    // m_prepsatZurnal is cleared only after the journal matches the files again.
    m_zurnal.nastav(cesta, h.value(), radku > 0);
    m_prepsatZurnal = false;
    return Status();
}

QString ModelVstupu::TextVarovaniZapisu() const
{
    // Without a journal failure, the only possible warning is a failed save, whose values are
    // still safe in the journal.
    if (!m_zurnalSelhava) {
        if (m_chybaUlozeni.isEmpty())
            return QString();
        return QStringLiteral("Zápis se nedaří uložit, zadané hodnoty jsou ve formuláři a v žurnálu.\n%1 a pak "
                              "změňte stránku nebo stiskněte F2.")
            .arg(coUdelat(pricina(m_chybaUlozeni)));
    }
    // With a journal failure, typed values exist only in the form, so the text asks the user to
    // keep it open.
    const Pricina p = pricina(m_posledniChyba);
    const QString duvod = p == Pricina::Plny          ? QStringLiteral("disk je plný")
                          : p == Pricina::JenProCteni ? QStringLiteral("disk je chráněn proti zápisu")
                          : p == Pricina::Pristup     ? QStringLiteral("přístup k souboru byl odepřen")
                                                      : QStringLiteral("zápis na disk selhal");
    return QStringLiteral("Údaje se nedaří ukládat: %1. Zadané hodnoty jsou zatím jen ve formuláři.\n%2; "
                          "hodnoty se pak uloží samy. Formulář do té doby nezavírejte.")
        .arg(duvod, coUdelat(p));
}

QString ModelVstupu::ZpravaNeulozeno(const Status &s) const
{
    // Values are described as being in the journal only when it is working and open.
    const QString kde = m_zurnalSelhava || m_zavreno
                            ? QStringLiteral("Hodnoty zadané od posledního uložení jsou zatím jen ve formuláři.")
                            : QStringLiteral("Hodnoty zadané od posledního uložení jsou ve formuláři a v žurnálu "
                                             "„%1“, odkud se po pádu programu obnoví.")
                                  .arg(cestaZurnalu());
    return s.error() + QStringLiteral("\r\r") + kde + QStringLiteral("\r") + coUdelat(pricina(s.error())) +
           QStringLiteral(" a pak změňte stránku nebo stiskněte F2: zápis se uloží znovu. Formulář do té doby "
                          "nezavírejte.");
}

Status ModelVstupu::ZahodZurnal()
{
    // The journal belongs to the first entry: leaving the second one drops nothing of it.
    if (m_kontrolni)
        return Status();
    m_zavreno = true;
    return m_zurnal.vyprazdni();
}

void ModelVstupu::UlozText(const PoleOddilu &pole, const QString &text)
{
    // The text is cut to the field's capacity. When nulaPrazdna is set, "0", with or without
    // spaces, is stored as empty.
    QString hodnota = text.left(pole.kapacita);
    if (pole.nulaPrazdna && hodnota.trimmed() == QLatin1String("0"))
        hodnota.clear();
    Vysledky.Hlaso.*(pole.pole) = hodnota;
    // The number of members present decides how many name rows exist, so they follow it at once.
    if (pole.pole == &THlaso::ClenuOVKP)
        nastavRadkyKomise(hodnota);
    zapis(QString::fromLatin1(pole.nazev), 0, hodnota);
}

void ModelVstupu::UlozVolbu(const VolbaOddilu &volba, bool kladne)
{
    Vysledky.Hlaso.*(volba.pole) = kladne ? QStringLiteral("B") : QStringLiteral("N");
    zapis(QString::fromLatin1(volba.kladne), 0, Vysledky.Hlaso.*(volba.pole));
}

void ModelVstupu::UlozJmeno(int radek, const QString &jmeno)
{
    if (radek < 1)
        return;
    // Names are cut to 50 characters. The grid grows with empty rows to reach the row, and a row
    // below 1 is ignored.
    const QString j = jmeno.left(50);
    while (JmenaKomise.size() < radek)
        JmenaKomise << QString();
    JmenaKomise[radek - 1] = j;
    zapis(kRadekKomise + QString::number(radek), 0, j);
}

void ModelVstupu::nastavRadkyKomise(const QString &clenuOVKP)
{
    // As the grid: its rows follow the members present, keeping the names typed so far.
    if (!MaKomisi(clenuOVKP)) {
        JmenaKomise.clear();
        return;
    }
    // Example: ClenuOVKP "4" gives 3 rows. Five names already typed keep only the first three, and
    // one name gets two empty rows added.
    const int ostatnich = RadkuKomise(clenuOVKP) - 1;
    while (JmenaKomise.size() < ostatnich)
        JmenaKomise << QString();
    JmenaKomise = JmenaKomise.mid(0, ostatnich);
}

bool ModelVstupu::MaKomisi(const QString &clenuOVKP)
{
    const QString t = clenuOVKP.trimmed();
    // An empty value, "0" or "1" means there is no one besides the writer, so the grid has no
    // rows.
    return !t.isEmpty() && t != QLatin1String("0") && t != QLatin1String("1");
}

int ModelVstupu::RadkuKomise(const QString &clenuOVKP)
{
    // The grid shows at least 2 rows: "1" gives 2, "7" gives 7, and text that is not a number also
    // gives 2.
    if (!MaKomisi(clenuOVKP))
        return 2;
    return qMax(2, int(cislo(clenuOVKP)));
}

HlaskaPole ModelVstupu::chyba(int c, const QString &navrat, const QString &param) const
{
    return HlaskaPole{c, param, navrat, ZQkontr::JeUpozorneni(c), ZQkontr::JePropustitelna(c)};
}

VysledekPole ModelVstupu::OpustSouhrn(Souhrn pole, const QString &text, bool enter, bool napsano)
{
    TVetaT3 &t3 = Data.T3;
    // Bad text becomes 0, then each member is narrowed to its own type. The shown and journaled
    // text is the stored value, not what was typed.
    const qint64 v = cislo(text);
    VysledekPole r;
    QString navrat;
    switch (pole) {
    case Souhrn::ZapsOsoby:
        t3.ZapsOsoby = qint32(v);
        r.text = QString::number(t3.ZapsOsoby);
        navrat = PoleVstupu::ZapsOsoby;
        break;
    case Souhrn::VydObalky:
        t3.VydObalky = quint16(v);
        r.text = QString::number(t3.VydObalky);
        navrat = PoleVstupu::VydObalky;
        break;
    case Souhrn::OdevzdObalky:
        t3.OdevzdObalky = quint16(v);
        r.text = QString::number(t3.OdevzdObalky);
        navrat = PoleVstupu::OdevzdObalky;
        break;
    case Souhrn::PlatneHlasy:
        t3.PlatneHlasy = qint32(v);
        r.text = QString::number(t3.PlatneHlasy);
        navrat = PoleVstupu::PlatneHlasy;
        break;
    }
    ProcDopoctiKC(t3);
    zapis(navrat, 0, r.text);
    // Every party is recomputed only when Enter leaves PlatneHlasy.
    if (pole == Souhrn::PlatneHlasy && enter)
        PrepocitejStrany();
    if (napsano)
        m_zadano.insert(klicPole(0, int(pole)));
    // The second entry's fields are compared with the first, not checked against each other;
    // one never typed stays empty (blind, as it started).
    if (m_kontrolni) {
        r.text = TextSouhrnu(pole);
        return r;
    }

    // The checks run in order, and only the first failure becomes the message; the later checks
    // for that field are not run.
    ZQkontr k(Data, Registr, Vysledky);
    switch (pole) {
    case Souhrn::ZapsOsoby:
        if (t3.ZapsOsoby <= 0)
            r.hlaska = chyba(6, navrat);
        else if (!k.Kontrola96())
            r.hlaska = chyba(96, navrat, QString::number(Registr.PocetVolicu));
        else if (t3.ZapsOsoby >= 2000 && Registr.PocetVolicu == 0 && !k.Kontrola93())
            r.hlaska = chyba(93, navrat);
        break;
    case Souhrn::VydObalky:
        if (!k.Kontrola07(true))
            r.hlaska = chyba(7, navrat);
        else if (!k.Kontrola08(true))
            r.hlaska = chyba(8, navrat);
        else if (!k.Kontrola91())
            r.hlaska = chyba(91, navrat);
        else if (!k.Kontrola97())
            r.hlaska = chyba(97, navrat);
        else if (!k.Kontrola94())
            r.hlaska = chyba(94, navrat);
        break;
    case Souhrn::OdevzdObalky:
        if (!k.Kontrola09(true))
            r.hlaska = chyba(9, navrat);
        else if (!k.Kontrola10(true))
            r.hlaska = chyba(10, navrat);
        else if (!k.Kontrola92())
            r.hlaska = chyba(92, navrat);
        break;
    case Souhrn::PlatneHlasy:
        if (!k.Kontrola11(true))
            r.hlaska = chyba(11, navrat);
        else if (!k.Kontrola12(true))
            r.hlaska = chyba(12, navrat);
        break;
    }
    return r;
}

// The slot's HL header is copied from T3, so the party record carries the precinct's identity and
// KC1. A slot outside 1..PocetSlotuHL is ignored.
void ModelVstupu::ObnovHlavicku(int p)
{
    if (p < 1 || p > PocetSlotuHL)
        return;
    TVetaHL &hl = Data.HL[size_t(p)];
    hl.TypVety = 2;
    hl.NumNuts = Data.T3.NumNuts;
    hl.Obec = Data.T3.Obec;
    hl.Okrsek = Data.T3.Okrsek;
    hl.TypZastup = Data.T3.TypZastup;
    hl.PorStrHL = quint16(p);
    hl.KC1 = Data.T3.KC1;
}

void ModelVstupu::PrepocitejStrany()
{
    const int n = qMin<int>(Data.T3.PocetVS, PocetSlotuHL);
    for (int p = 1; p <= n; ++p)
        ProcDopoctiHL(Data, p, Registr.Strany);
}

// The old candidate count is handed back before it is replaced. Invalid candidates show "N", and
// valid ones show a number only where zadano reports the field as entered. PosledniAktivniKand
// ends as the highest valid candidate, or 0 if there is none.
QList<RadekKandidata> ModelVstupu::NaplnStranu(int polozka, int *predchozi)
{
    if (predchozi)
        *predchozi = PocetKandStrany;
    VybranaPolozka = polozka;
    const int p = VybranaStrana();
    PocetKandStrany = qBound(0, Registr.PocetKandidatu(polozka + 1), PocetKandidatuHL);
    PosledniAktivniKand = 0;
    QList<RadekKandidata> radky;
    for (int i = 1; i <= PocetKandStrany; ++i) {
        RadekKandidata r;
        if (p >= 1 && p <= PocetSlotuHL) {
            const TKandidatRec &k = Registr.Kandidati.at(p, i);
            r.jmeno = PopisKandidata(k.Jmeno, k.Prijmeni);
            if (k.Platnost == QLatin1String("A")) {
                r.povolen = true;
                if (zadano(p, i))
                    r.hodnota = QString::number(p <= PocetSlotuHL ? Data.HL[size_t(p)].HlasyKand[size_t(i)] : 0);
                PosledniAktivniKand = i;
            } else {
                r.hodnota = QStringLiteral("N");
            }
        }
        radky << r;
    }
    return radky;
}

QString ModelVstupu::PopisKandidata(const QString &jmeno, const QString &prijmeni)
{
    // The register puts academic titles before the first name ("Bc. Zdeněk"): the
    // initial is that of the first word after them.
    const QStringList slova = jmeno.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QString krestni = slova.value(0);
    for (const QString &slovo : slova)
        if (!slovo.endsWith(QLatin1Char('.'))) {
            krestni = slovo;
            break;
        }
    return krestni.left(1) + QStringLiteral(". ") + prijmeni.trimmed();
}

Navigace ModelVstupu::OpustVolbu() const
{
    // A party with no valid candidate has nothing to type, so leaving its selector moves on at
    // once.
    if (PosledniAktivniKand != 0)
        return Navigace::Zadna;
    return VybranaPolozka + 1 < PoradiStrany.size() ? Navigace::DalsiStrana : Navigace::OddilIII;
}

VysledekPole ModelVstupu::OpustKandidata(int c, const QString &text, bool enter, int naStrance, bool napsano)
{
    VysledekPole r;
    const int p = VybranaStrana();
    if (p < 1 || p > PocetSlotuHL || c < 1 || c > PocetKandidatuHL)
        return r;
    TVetaHL &hl = Data.HL[size_t(p)];
    hl.HlasyKand[size_t(c)] = quint16(cislo(text));
    if (napsano)
        m_zadano.insert(klicPole(p, c));
    r.text = zadano(p, c) ? QString::number(hl.HlasyKand[size_t(c)]) : QString();
    // The last valid candidate is read before the party is recomputed, for the check that runs on
    // that candidate.
    const int last = PosledniAktivniKand;
    ProcDopoctiHL(Data, p, Registr.Strany);
    zapis(NazevKandidata(c), p, r.text);

    if (enter) {
        const bool dalsi = VybranaPolozka + 1 < PoradiStrany.size();
        if (naStrance == stranka::HL) {
            // Enter on candidate 34 goes to the continuation page only when the party has more
            // than 34.
            if (c == 34 && PocetKandStrany > 34)
                r.navigace = Navigace::Kandidat35;
            else if (c == PosledniAktivniKand)
                r.navigace = dalsi ? Navigace::DalsiStrana : Navigace::OddilIII;
        } else if (c == PosledniAktivniKand) {
            r.navigace = dalsi ? Navigace::DalsiStranaStrana3 : Navigace::OddilIII;
        }
    }

    if (m_kontrolni)
        return r;
    ZQkontr k(Data, Registr, Vysledky);
    const QString navrat = NazevKandidata(c);
    if (!k.Kontrola23(p, c, true)) {
        r.hlaska = chyba(23, navrat);
    } else if (k.Kontrola24(p, c, true)) {
        // Check 22 runs only on the last valid candidate, and only when the selected slot number
        // equals the count of listed parties.
        if (p == PoradiStrany.size() && c == last && !k.Kontrola22(true))
            r.hlaska = chyba(22, PoleVstupu::PlatneHlasy);
    } else {
        r.hlaska = chyba(24, navrat);
    }
    return r;
}

int ModelVstupu::CisloKandidata(const QString &pole)
{
    return kandidatPole(pole);
}

QString ModelVstupu::CilVstupuStranky(int s) const
{
    switch (s) {
    case stranka::OddilI:
        // Section I is not typed again in the second entry.
        return m_kontrolni ? QStringLiteral("Dalsi_Btn") : QStringLiteral("R_SEdZahajeno1");
    case stranka::OddilII:
        return PoleVstupu::ZapsOsoby;
    case stranka::Kontrolni:
        // The control numbers of page 2 are shown only: the page itself takes the focus.
        return PoleVstupu::KontrolniCisla;
    case stranka::HL:
        return PoleVstupu::VolbaStrany;
    case stranka::HLPokracovani:
        // The continuation page starts at candidate 35 when it exists and is valid; otherwise the
        // focus goes to the page selector.
        return PocetKandStrany >= 35 && VybranaStrana() >= 1 &&
                       Registr.Kandidati.at(VybranaStrana(), 35).Platnost == QLatin1String("A")
                   ? NazevKandidata(35)
                   : PoleVstupu::Stranky;
    case stranka::OddilIII:
        return m_kontrolni ? QStringLiteral("UlozitOkrBtn") : QStringLiteral("R_SEdClenuOVKC");
    }
    return QString();
}

void ModelVstupu::Prepocitej()
{
    PrepocitejStrany();
    // The parties are recomputed before ProcDopoctiTS, which is given the same capped slot count.
    ProcDopoctiTS(Data, qMin<int>(Data.T3.PocetVS, PocetSlotuHL), m_stanice);
}

Status ModelVstupu::UlozPrubezne(const QStringList &jmenaClenu)
{
    // Nothing of a second entry is stored before it has been compared and agreed.
    if (m_kontrolni)
        return Status();
    if (Status s = uloz(jmenaClenu); !s.ok()) {
        m_chybaUlozeni = s.error();
        // Part of the files may be new now: the journal is written anew over what they
        // hold, so that it keeps every value they lack (or the form says it cannot).
        if (!m_zavreno) {
            const Result<HlavickaZurnalu> h = hlavickaZurnalu();
            // The journal is rebuilt if it was already failing, was flagged, the header cannot be
            // read, or the file fingerprints changed because the save wrote part of the files.
            if (m_zurnalSelhava || m_prepsatZurnal || !h.ok() || !(h.value() == m_zurnal.hlavicka()))
                nastavSelhani(dozurnaluj());
        }
        return s;
    }
    m_chybaUlozeni.clear();
    // Only now that the stored files hold every value is the journal emptied; the next
    // value starts a new one over the files just written.
    if (Status s = m_zurnal.vyprazdni(); !s.ok()) {
        // The files are saved but the journal still holds lines over the old ones, so the next
        // value must rewrite it first.
        m_prepsatZurnal = true;
        return s;
    }
    m_prepsatZurnal = false;
    nastavSelhani(Status());
    Result<HlavickaZurnalu> h = hlavickaZurnalu();
    if (!h.ok())
        return h.status();
    m_zurnal.setHlavicka(h.value());
    // A vote changed after the two entries agreed voids the agreement; the note says so.
    return ZrusShodu(m_adresare.AdresarDat, identifikace(), QDateTime::currentDateTime(), DuvodZmenaHlasu, &Data);
}

void ModelVstupu::Porovnej()
{
    // The second entry's derived numbers are recomputed so that it is compared as fully computed,
    // like the snapshot.
    Prepocitej();
    Porovnani.Porovnej(PrvniPorizeni, Data, Registr);
}

int ModelVstupu::NezadanychPoli() const
{
    // The first entry has no typed-field count, so it reports 0.
    if (!m_kontrolni)
        return 0;
    int n = 0;
    for (const PolePorizeni &p : KontrolniPorizeni::PoleKPorizeni(Registr))
        if (!m_zadano.contains(klicPole(p.strana, p.kandidat)))
            ++n;
    return n;
}

QString ModelVstupu::TextSouhrnu(Souhrn pole) const
{
    if (!zadano(0, int(pole)))
        return QString();
    return QString::number(KontrolniPorizeni::Hodnota(Data, PolePorizeni{0, int(pole)}));
}

Status ModelVstupu::UlozShodu(const QDateTime &kdy)
{
    if (!m_kontrolni)
        return Status::failure(QStringLiteral("Hlasy se neporovnávají: formulář není v kontrolním pořízení."));
    if (!Porovnani.Shoda())
        return Status::failure(TvarPoctu(Porovnani.Zbyva(),
                                         QStringLiteral("Zbývá rozhodnout %1 rozdíl mezi oběma pořízeními; dokud "
                                                        "není rozhodnut, nic se neukládá."),
                                         QStringLiteral("Zbývá rozhodnout %1 rozdíly mezi oběma pořízeními; dokud "
                                                        "nejsou všechny rozhodnuty, nic se neukládá."),
                                         QStringLiteral("Zbývá rozhodnout %1 rozdílů mezi oběma pořízeními; dokud "
                                                        "nejsou všechny rozhodnuty, nic se neukládá.")));
    // The order matters: the agreed record replaces the form and is saved first, and the note is
    // written only after. A failed note then leaves the votes saved with no agreement note.
    Data = Porovnani.Vysledek();
    if (Status s = uloz(JmenaKomise); !s.ok())
        return s;
    if (Status s = UlozZaznamShody(m_adresare.AdresarDat, identifikace(), Porovnani.Zaznam(Data, kdy)); !s.ok())
        return Status::failure(QStringLiteral("Shodné hlasy jsou uloženy, ale záznam o jejich porovnání ne:\r") +
                               s.error());
    // The saved record becomes the first entry, so a later comparison starts from what is on disk.
    PrvniPorizeni = Data;
    return Status();
}

Status ModelVstupu::uloz(const QStringList &jmenaClenu)
{
    Prepocitej();
    QStringList jmena;
    // The names passed in are cut or padded to ClenuOVKP minus 1 rows: "4" keeps 3 names and a
    // shorter list gets empty ones.
    if (MaKomisi(Vysledky.Hlaso.ClenuOVKP)) {
        const int ostatnich = int(cislo(Vysledky.Hlaso.ClenuOVKP)) - 1;
        for (int i = 0; i < ostatnich; ++i)
            jmena << (i < jmenaClenu.size() ? jmenaClenu.at(i) : QString());
    }
    if (!m_postup)
        return Status::failure(QStringLiteral("Okrsek není otevřen."));
    return m_postup->UlozMezivysledek(m_typZastup, Data, Poznamky, Vysledky.Hlaso, jmena);
}
