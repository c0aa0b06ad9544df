/*
 * Converts the delivered XML registers into fixed-size record files for an installation: the
 * precincts, the lists and candidates, the voter counts and the event and error catalogues.
 * PrevodRegistru checks the register key and finishes any interrupted file set. It then converts
 * each register in a fixed order, adds every record file it creates to one set, and commits that
 * set with PotvrdSadu only after every step has passed. Each XML register is opened through
 * OtevrenyRegistr, which accepts only a regular file. The returned VysledekPrevodu carries the
 * district found, warnings, a code of how far the conversion reached, and the failure, if any.
 */
#include "setup/PrevodRegistru.h"

#include "data/Cp1250.h"
#include "data/CteniSouboru.h"
#include "platform/FileSet.h"
#include "platform/IoError.h"
#include "platform/PathResolver.h"
#include "setup/PrevodRegistruKroky.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <cerrno>

using ioerror::Operation;

namespace {

// An XML register opened for streaming.
class OtevrenyRegistr
{
public:
    OtevrenyRegistr(const QString &cesta, const QStringList &prvky)
        : m_soubor(cesta), m_xml(&m_soubor, QFileInfo(cesta).fileName(), prvky)
    {
    }

    // Must succeed before xml() is read. A missing file, a directory or a pipe fails here, before
    // anything is streamed.
    Status otevri()
    {
        // Only a regular file: a named pipe would hang the import, and a directory is
        // reported as one.
        if (Status s = cteni::OverObycejnySoubor(m_soubor.fileName()); !s.ok())
            return s;
        // errno is cleared so a value left by an earlier call is not reported. When QFile fails
        // without setting errno, EACCES is reported instead.
        errno = 0;
        if (!m_soubor.open(QIODevice::ReadOnly)) {
            const int err = errno != 0 ? errno : EACCES;
            return Status::failure(ioerror::fromErrno(Operation::Open, m_soubor.fileName(), err));
        }
        return Status();
    }

    RegistrXml &xml() { return m_xml; }

private:
    // Must stay declared before m_xml, whose constructor is given this file's address in the
    // initializer list.
    QFile m_soubor;
    RegistrXml m_xml;
};

// The first regular file of the directory whose name matches the mask, any case.
QString prvniSoubor(const QString &adresar, const QString &maska)
{
    QDir d(adresar);
    // Sorted by name ignoring case, so the choice among several matches is fixed: of ZQrvok1.XML
    // and zqrvok0.xml, zqrvok0.xml is taken. The isFile check keeps only entries that resolve to a
    // regular file.
    const QStringList jmena =
        d.entryList({maska}, QDir::Files | QDir::Hidden | QDir::System, QDir::Name | QDir::IgnoreCase);
    for (const QString &j : jmena) {
        if (QFileInfo(d.filePath(j)).isFile())
            return d.filePath(j);
    }
    return QString();
}

// Converts a catalogue into `rcd`, which the caller puts in place.
Status prevedKatalog(const QString &cestaXml, SouborZaznamu &rcd, const QStringList &prvky,
                     Status (*krok)(RegistrXml &, ZapisovacZaznamu &))
{
    // The XML is opened before the record file is created, so a missing or unreadable catalogue
    // creates no new record file.
    OtevrenyRegistr reg(cestaXml, prvky);
    if (Status s = reg.otevri(); !s.ok())
        return s;
    if (Status s = rcd.vytvor(); !s.ok())
        return s;
    Status s = krok(reg.xml(), rcd.zapisovac());
    // The record file is closed even when the step failed. The step's failure wins over the
    // close's.
    Status z = rcd.zavri();
    return s.ok() ? z : s;
}

// A single catalogue converted and committed on its own, as a set of one file.
Status prevedKatalogNaMisto(const QString &cestaXml, const QString &cestaRcd, const QStringList &prvky, int velikost,
                            Status (*krok)(RegistrXml &, ZapisovacZaznamu &))
{
    SouborZaznamu rcd(cestaRcd, velikost);
    if (Status s = prevedKatalog(cestaXml, rcd, prvky, krok); !s.ok())
        return s;
    return PotvrdSadu({&rcd});
}

// The precinct register as converted (not yet in place), copied for the program folder.
Status zkopirujOkrsky(const SouborZaznamu &okrsky, SouborZaznamu &kopie)
{
    const QByteArray *obsah = &okrsky.obsah();
    if (Status s = kopie.vytvor(); !s.ok())
        return s;
    // Copies whole records only: if a record were 100 bytes, 250 bytes of content would give two
    // records and drop the trailing 50.
    for (qsizetype i = 0; i + TOkrsekRec::Velikost <= obsah->size(); i += TOkrsekRec::Velikost) {
        if (Status s = kopie.zapis(obsah->mid(i, TOkrsekRec::Velikost)); !s.ok())
            return s;
    }
    return kopie.zavri();
}

QString dekodujText(const QByteArray &bajty)
{
    // Stateless, so the one call decides: any invalid UTF-8 sequence sends the whole text to
    // CP1250 instead.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    QString text = utf8.decode(bajty);
    if (!utf8.hasError())
        return text;
    return cp1250::decode(bajty);
}

} // namespace

QString TextChybyKontrolyRegistru()
{
    return QStringLiteral("Chyba při kontrole registrů\nInstalace bude ukončena");
}

QString NazevRegistru(const QString &predpona, const QString &klic)
{
    // The name is cut to 12 characters: prefix ZQRZ with key JM gives ZQRZJM.XML (10, kept), while
    // key ABCDEFGH gives ZQRZABCDEFGH.XML, cut to ZQRZABCDEFGH without its extension.
    return (predpona + klic + QStringLiteral(".XML")).left(12);
}

Status OverKlicRegistru(const QString &klic)
{
    // Starts false for an empty key, so an empty key fails. Explicit ASCII ranges keep out
    // accented letters.
    bool platny = !klic.isEmpty();
    for (QChar c : klic)
        platny = platny &&
                 ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
                  (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('a') && c <= QLatin1Char('z')));
    if (!platny)
        return Status::failure(
            QStringLiteral("Klíč jmen registrů „%1“ je neplatný: smí obsahovat jen písmena bez diakritiky a číslice.")
                .arg(klic));
    return Status();
}

Result<QString> KrajZCoco(const QString &cestaCoco)
{
    Result<QByteArray> obsah = cteni::CtiCelySoubor(cestaCoco, cteni::Coco);
    if (!obsah.ok())
        return obsah.status();
    const QString text = dekodujText(obsah.value());
    const QStringList radky = text.split(QLatin1Char('\n'));
    // Lines are split on LF with a trailing CR dropped, so CRLF files work. The key is compared
    // ignoring case and the value trimmed, so "Kraj = JM" gives JM. The first kraj line wins.
    for (QString radek : radky) {
        if (radek.endsWith(QLatin1Char('\r')))
            radek.chop(1);
        const qsizetype rovnitko = radek.indexOf(QLatin1Char('='));
        if (rovnitko < 0)
            continue;
        if (radek.left(rovnitko).compare(QLatin1String("kraj"), Qt::CaseInsensitive) == 0) {
            // The value becomes part of the register file names.
            const QString kraj = radek.mid(rovnitko + 1).trimmed();
            if (Status s = OverKlicRegistru(kraj); !s.ok())
                return Status::failure(
                    QStringLiteral("Soubor „%1“: %2").arg(QDir::toNativeSeparators(cestaCoco), s.error()));
            return kraj;
        }
    }
    return Status::failure(
        QStringLiteral("Soubor „%1“ neobsahuje hodnotu „kraj“.").arg(QDir::toNativeSeparators(cestaCoco)));
}

Result<QString> KlicRegistru(DruhInstalace druh, const QString &adresarProgramu, const TStanice &stanice)
{
    // A receiving point's number is used unchecked here; PrevodRegistru checks it as the key.
    if (druh == DruhInstalace::PrebiraciMisto)
        return stanice.CisloPM;
    return KrajZCoco(platform::resolvePath(adresarProgramu, QStringLiteral("coco.txt")));
}

Status PrevodKataloguChyb(const QString &cestaXml, const QString &cestaRcd)
{
    return prevedKatalogNaMisto(cestaXml, cestaRcd, prevod::prvkyChyb(), prevod::VelikostChyby, &prevod::PrevedChyby);
}

Status PrevodKataloguAkci(const QString &cestaXml, const QString &cestaRcd)
{
    return prevedKatalogNaMisto(cestaXml, cestaRcd, prevod::prvkyAkci(), prevod::VelikostAkce, &prevod::PrevedAkce);
}

VysledekPrevodu PrevodRegistru(const ParametryPrevodu &p)
{
    VysledekPrevodu v;
    // Both folders end in a separator, which lets prog + "OKRSKY.RCD" below form a path.
    const QString prog = platform::withSlash(p.adresarProgramu);
    const QString cil = platform::withSlash(p.cilovyAdresar);
    // Stores the failure in v and returns it, so what was already set (kod, district, warnings)
    // goes back with the failure.
    auto selhani = [&v](Status s) {
        v.stav = std::move(s);
        return v;
    };
    if (Status s = OverKlicRegistru(p.klicRegistru); !s.ok())
        return selhani(s);
    // A conversion cut short after its commit record is finished before this one begins.
    if (Status s = platform::finishFileSet(prog); !s.ok())
        return selhani(s);

    prevod::Vyber vyber;
    vyber.prebiraciMisto = p.druh == DruhInstalace::PrebiraciMisto;
    if (vyber.prebiraciMisto) {
        const QString cislo = p.stanice.CisloPM.trimmed();
        // An empty number leaves cisloPM at its default; any other text must parse as a whole
        // number.
        if (!cislo.isEmpty() && !celeCislo(cislo, &vyber.cisloPM))
            return selhani(Status::failure(
                QStringLiteral("Číslo přebíracího místa „%1“ není celé číslo.").arg(p.stanice.CisloPM)));
    } else {
        vyber.obec = p.stanice.Obec;
        vyber.okrsek = p.stanice.Okrsek;
    }

    // Every record file is written beside its place and the whole set is put in place
    // only at the end: a conversion that fails half-way leaves the files of the previous
    // one as they were, never an empty or cut register next to good ones.
    std::vector<SouborZaznamu *> sada;

    // Precinct records.
    prevod::StavOkrsku stav;
    // Created and added to the set even when there is no municipality register. It then stays
    // empty, and the count checks below end the conversion with chybaKontrolyRegistru.
    SouborZaznamu okrsky(platform::resolvePath(cil, QStringLiteral("OKRSKY.RCD")), TOkrsekRec::Velikost);
    if (Status s = okrsky.vytvor(); !s.ok())
        return selhani(s);
    sada.push_back(&okrsky);
    const QString cestaObci = platform::resolvePath(prog, NazevRegistru(QStringLiteral("ZQRZ"), p.klicRegistru));
    if (QFileInfo::exists(cestaObci)) {
        // kod 1 marks that the municipality register was found.
        v.kod = 1;
        prevod::CiselnikOkresu okresy;
        {
            // The scope closes the district register before the municipality register is opened.
            OtevrenyRegistr reg(platform::resolvePath(prog, QStringLiteral("cnumnuts.xml")), prevod::prvkyOkresu());
            if (Status s = reg.otevri(); !s.ok())
                return selhani(s);
            if (Status s = okresy.nacti(reg.xml()); !s.ok())
                return selhani(s);
        }
        OtevrenyRegistr obce(cestaObci, prevod::prvkyObci());
        if (Status s = obce.otevri(); !s.ok())
            return selhani(s);
        Status s = prevod::PrevedOkrsky(obce.xml(), okresy, vyber, okrsky.zapisovac(), stav);
        // The district is copied before the status is checked, so a failure still reports the
        // district reached.
        v.Okres = stav.okres;
        v.NazevOkresu = stav.nazevOkresu;
        if (!s.ok())
            return selhani(s);
    }
    if (Status s = okrsky.zavri(); !s.ok())
        return selhani(s);

    // Lists and candidates, only when both registers are there.
    const QString cestaStran = platform::resolvePath(prog, NazevRegistru(QStringLiteral("ZQRS"), p.klicRegistru));
    const QString cestaKandidatu = platform::resolvePath(prog, NazevRegistru(QStringLiteral("ZQRK"), p.klicRegistru));
    const bool maStrany = QFileInfo::exists(cestaStran), maKandidaty = QFileInfo::exists(cestaKandidatu);
    SouborZaznamu strany(platform::resolvePath(cil, QStringLiteral("STRANY.RCD")), TStranaRec::Velikost);
    SouborZaznamu kandidati(platform::resolvePath(cil, QStringLiteral("KANDIDAT.RCD")), TKandidatRec::Velikost);
    // Unlike OKRSKY.RCD in the target folder, this copy goes into the program folder.
    SouborZaznamu kopieOkrsku(prog + QStringLiteral("OKRSKY.RCD"), TOkrsekRec::Velikost);
    // The warning names the missing register, lists first: with lists present and candidates
    // missing, it names the candidates' path.
    if (!maStrany || !maKandidaty) {
        v.bezKandidatnichListin = true;
        v.upozorneni << QStringLiteral("Registr %1 „%2“ nebyl nalezen: soubory STRANY.RCD a KANDIDAT.RCD nebyly "
                                       "vytvořeny.")
                            .arg(maStrany ? QStringLiteral("kandidátů") : QStringLiteral("volebních stran"),
                                 QDir::toNativeSeparators(maStrany ? cestaKandidatu : cestaStran));
        // Without a single precinct record the installation cannot work, whatever else
        // was delivered.
        if (okrsky.pocet() == 0) {
            v.chybaKontrolyRegistru = true;
            return selhani(Status::failure(TextChybyKontrolyRegistru()));
        }
    } else {
        // kod 11 marks that both lists and candidates were converted.
        v.kod = 11;
        if (Status s = strany.vytvor(); !s.ok())
            return selhani(s);
        if (Status s = kandidati.vytvor(); !s.ok())
            return selhani(s);
        sada.push_back(&strany);
        sada.push_back(&kandidati);
        OtevrenyRegistr regStran(cestaStran, prevod::prvkyStran());
        if (Status s = regStran.otevri(); !s.ok())
            return selhani(s);
        OtevrenyRegistr regKandidatu(cestaKandidatu, prevod::prvkyKandidatu());
        if (Status s = regKandidatu.otevri(); !s.ok())
            return selhani(s);
        Status s = prevod::PrevedStranyAKandidaty(regStran.xml(), regKandidatu.xml(), stav, strany.zapisovac(),
                                                  kandidati.zapisovac());
        // Both files are closed before any status is looked at. The conversion's failure comes
        // first, then the lists' close, then the candidates'.
        Status zs = strany.zavri();
        Status zk = kandidati.zavri();
        if (!s.ok())
            return selhani(s);
        if (!zs.ok())
            return selhani(zs);
        if (!zk.ok())
            return selhani(zk);
        if (okrsky.pocet() == 0 || strany.pocet() == 0 || kandidati.pocet() == 0) {
            v.chybaKontrolyRegistru = true;
            return selhani(Status::failure(TextChybyKontrolyRegistru()));
        }
        // Only for a precinct installation, and only when the program folder has no okrsky.rcd
        // yet. The copy is taken from the converted content, not the file in place.
        if (p.druh == DruhInstalace::Okrsek && !platform::pathExists(prog, QStringLiteral("okrsky.rcd"))) {
            if (Status s = zkopirujOkrsky(okrsky, kopieOkrsku); !s.ok())
                return selhani(s);
            sada.push_back(&kopieOkrsku);
        }
    }

    // Voter counts.
    SouborZaznamu rvok(platform::resolvePath(prog, QStringLiteral("ZQRVOK.RCD")), TRvokRec::Velikost);
    {
        // Created before the XML is looked up. No matching ZQrvok*.XML fails the whole conversion.
        if (Status s = rvok.vytvor(); !s.ok())
            return selhani(s);
        sada.push_back(&rvok);
        const QString cesta = prvniSoubor(prog, QStringLiteral("ZQrvok*.XML"));
        if (cesta.isEmpty())
            return selhani(
                Status::failure(QStringLiteral("V adresáři „%1“ chybí registr počtu voličů (soubor ZQrvok*.XML).")
                                    .arg(QDir::toNativeSeparators(prog))));
        OtevrenyRegistr reg(cesta, prevod::prvkyVolicu());
        if (Status s = reg.otevri(); !s.ok())
            return selhani(s);
        Status s = prevod::PrevedVolice(reg.xml(), rvok.zapisovac());
        Status z = rvok.zavri();
        if (!s.ok())
            return selhani(s);
        if (!z.ok())
            return selhani(z);
    }

    // Catalogues: events when delivered, errors always.
    const QString cestaAkci = platform::resolvePath(prog, QStringLiteral("CISAKCE.XML"));
    SouborZaznamu akce(platform::resolvePath(prog, QStringLiteral("CISAKCE.RCD")), prevod::VelikostAkce);
    // The event catalogue is optional. The error catalogue below is not: a missing CISCHYBY.XML
    // fails at opening.
    if (QFileInfo::exists(cestaAkci)) {
        if (Status s = prevedKatalog(cestaAkci, akce, prevod::prvkyAkci(), &prevod::PrevedAkce); !s.ok())
            return selhani(s);
        sada.push_back(&akce);
    }
    SouborZaznamu chyby(platform::resolvePath(prog, QStringLiteral("CISCHYB.RCD")), prevod::VelikostChyby);
    if (Status s = prevedKatalog(platform::resolvePath(prog, QStringLiteral("CISCHYBY.XML")), chyby,
                                 prevod::prvkyChyb(), &prevod::PrevedChyby);
        !s.ok())
        return selhani(s);
    sada.push_back(&chyby);

    // The set is committed only here, in the same folder that finishFileSet completed at the
    // start. Any earlier return leaves the previous files in place.
    if (Status s = PotvrdSadu(sada, prog); !s.ok())
        return selhani(s);
    return v;
}
