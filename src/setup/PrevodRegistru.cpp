#include "setup/PrevodRegistru.h"

#include "data/Cp1250.h"
#include "data/IoError.h"
#include "platform/PathResolver.h"
#include "setup/PrevodRegistruKroky.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <cerrno>

using ioerror::Operation;

namespace {

Status chybiSoubor(const QString &cesta)
{
    return Status::failure(ioerror::fromErrno(Operation::Open, cesta, ENOENT));
}

// An XML register opened for streaming.
class OtevrenyRegistr
{
public:
    OtevrenyRegistr(const QString &cesta, const QStringList &prvky)
        : m_soubor(cesta), m_xml(&m_soubor, QFileInfo(cesta).fileName(), prvky)
    {
    }

    Status otevri()
    {
        if (!QFileInfo(m_soubor.fileName()).isFile())
            return chybiSoubor(m_soubor.fileName());
        errno = 0;
        if (!m_soubor.open(QIODevice::ReadOnly)) {
            const int err = errno != 0 ? errno : EACCES;
            return Status::failure(ioerror::fromErrno(Operation::Open, m_soubor.fileName(), err));
        }
        return Status();
    }

    RegistrXml &xml() { return m_xml; }

private:
    QFile m_soubor;
    RegistrXml m_xml;
};

// The first regular file of the directory whose name matches the mask, any case.
QString prvniSoubor(const QString &adresar, const QString &maska)
{
    QDir d(adresar);
    const QStringList jmena =
        d.entryList({maska}, QDir::Files | QDir::Hidden | QDir::System, QDir::Name | QDir::IgnoreCase);
    for (const QString &j : jmena) {
        if (QFileInfo(d.filePath(j)).isFile())
            return d.filePath(j);
    }
    return QString();
}

Status prevedKatalog(const QString &cestaXml, const QString &cestaRcd, const QStringList &prvky, int velikost,
                     Status (*krok)(RegistrXml &, ZapisovacZaznamu &))
{
    OtevrenyRegistr reg(cestaXml, prvky);
    if (Status s = reg.otevri(); !s.ok())
        return s;
    SouborZaznamu rcd(cestaRcd, velikost);
    if (Status s = rcd.vytvor(); !s.ok())
        return s;
    Status s = krok(reg.xml(), rcd.zapisovac());
    Status z = rcd.zavri();
    return s.ok() ? z : s;
}

QString dekodujText(const QByteArray &bajty)
{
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
    return (predpona + klic + QStringLiteral(".XML")).left(12);
}

Result<QString> KrajZCoco(const QString &cestaCoco)
{
    QFile f(cestaCoco);
    if (!QFileInfo(cestaCoco).isFile())
        return chybiSoubor(cestaCoco);
    errno = 0;
    if (!f.open(QIODevice::ReadOnly))
        return Status::failure(ioerror::fromErrno(Operation::Open, cestaCoco, errno != 0 ? errno : EACCES));
    const QString text = dekodujText(f.readAll());
    const QStringList radky = text.split(QLatin1Char('\n'));
    for (QString radek : radky) {
        if (radek.endsWith(QLatin1Char('\r')))
            radek.chop(1);
        const qsizetype rovnitko = radek.indexOf(QLatin1Char('='));
        if (rovnitko < 0)
            continue;
        if (radek.left(rovnitko).compare(QLatin1String("kraj"), Qt::CaseInsensitive) == 0)
            return radek.mid(rovnitko + 1);
    }
    return Status::failure(
        QStringLiteral("Soubor „%1“ neobsahuje hodnotu „kraj“.").arg(QDir::toNativeSeparators(cestaCoco)));
}

Result<QString> KlicRegistru(DruhInstalace druh, const QString &adresarProgramu, const TStanice &stanice)
{
    if (druh == DruhInstalace::PrebiraciMisto)
        return stanice.CisloPM;
    return KrajZCoco(platform::resolvePath(adresarProgramu, QStringLiteral("coco.txt")));
}

Status PrevodKataloguChyb(const QString &cestaXml, const QString &cestaRcd)
{
    return prevedKatalog(cestaXml, cestaRcd, prevod::prvkyChyb(), prevod::VelikostChyby, &prevod::PrevedChyby);
}

Status PrevodKataloguAkci(const QString &cestaXml, const QString &cestaRcd)
{
    return prevedKatalog(cestaXml, cestaRcd, prevod::prvkyAkci(), prevod::VelikostAkce, &prevod::PrevedAkce);
}

VysledekPrevodu PrevodRegistru(const ParametryPrevodu &p)
{
    VysledekPrevodu v;
    const QString prog = platform::withSlash(p.adresarProgramu);
    const QString cil = platform::withSlash(p.cilovyAdresar);
    auto selhani = [&v](Status s) {
        v.stav = std::move(s);
        return v;
    };

    prevod::Vyber vyber;
    vyber.prebiraciMisto = p.druh == DruhInstalace::PrebiraciMisto;
    if (vyber.prebiraciMisto) {
        const QString cislo = p.stanice.CisloPM.trimmed();
        if (!cislo.isEmpty() && !celeCislo(cislo, &vyber.cisloPM))
            return selhani(Status::failure(
                QStringLiteral("Číslo přebíracího místa „%1“ není celé číslo.").arg(p.stanice.CisloPM)));
    } else {
        vyber.obec = p.stanice.Obec;
        vyber.okrsek = p.stanice.Okrsek;
    }

    // Precinct records.
    prevod::StavOkrsku stav;
    SouborZaznamu okrsky(platform::resolvePath(cil, QStringLiteral("OKRSKY.RCD")), TOkrsekRec::Velikost);
    if (Status s = okrsky.vytvor(); !s.ok())
        return selhani(s);
    const QString cestaObci = platform::resolvePath(prog, NazevRegistru(QStringLiteral("ZQRZ"), p.klicRegistru));
    if (QFileInfo(cestaObci).isFile()) {
        v.kod = 1;
        prevod::CiselnikOkresu okresy;
        {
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
    const bool maStrany = QFileInfo(cestaStran).isFile(), maKandidaty = QFileInfo(cestaKandidatu).isFile();
    if (!maStrany || !maKandidaty) {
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
        v.kod = 11;
        SouborZaznamu strany(platform::resolvePath(cil, QStringLiteral("STRANY.RCD")), TStranaRec::Velikost);
        SouborZaznamu kandidati(platform::resolvePath(cil, QStringLiteral("KANDIDAT.RCD")), TKandidatRec::Velikost);
        if (Status s = strany.vytvor(); !s.ok())
            return selhani(s);
        if (Status s = kandidati.vytvor(); !s.ok())
            return selhani(s);
        OtevrenyRegistr regStran(cestaStran, prevod::prvkyStran());
        if (Status s = regStran.otevri(); !s.ok())
            return selhani(s);
        OtevrenyRegistr regKandidatu(cestaKandidatu, prevod::prvkyKandidatu());
        if (Status s = regKandidatu.otevri(); !s.ok())
            return selhani(s);
        Status s = prevod::PrevedStranyAKandidaty(regStran.xml(), regKandidatu.xml(), stav, strany.zapisovac(),
                                                  kandidati.zapisovac());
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
        if (p.druh == DruhInstalace::Okrsek && !platform::pathExists(prog, QStringLiteral("okrsky.rcd"))) {
            const QString kopie = prog + QStringLiteral("OKRSKY.RCD");
            if (!QFile::copy(okrsky.cesta(), kopie))
                return selhani(Status::failure(ioerror::fromErrno(Operation::Copy, kopie, errno != 0 ? errno : EIO)));
        }
    }

    // Voter counts.
    {
        SouborZaznamu rvok(platform::resolvePath(prog, QStringLiteral("ZQRVOK.RCD")), TRvokRec::Velikost);
        if (Status s = rvok.vytvor(); !s.ok())
            return selhani(s);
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
    if (QFileInfo(cestaAkci).isFile()) {
        if (Status s = PrevodKataloguAkci(cestaAkci, platform::resolvePath(prog, QStringLiteral("CISAKCE.RCD")));
            !s.ok())
            return selhani(s);
    }
    if (Status s = PrevodKataloguChyb(platform::resolvePath(prog, QStringLiteral("CISCHYBY.XML")),
                                      platform::resolvePath(prog, QStringLiteral("CISCHYB.RCD")));
        !s.ok())
        return selhani(s);

    return v;
}
