// The main window's actions on the stored data of a council type: the check run, the
// cancelling of stored data, the test page and the printer choice.

#include "shell/TZQ_menu.h"

#include "checks/Dopocty.h"
#include "data/Nastaveni.h"
#include "platform/PathResolver.h"
#include "platform/widgets/Hlaseni.h"
#include "print/Tisk.h"
#include "print/TiskProtokolu.h"
#include "print/TiskScitacihoArchu.h"
#include "print/TiskZapisu.h"
#include "print/TiskZkusebniStrany.h"
#include "print/preview/TZ_PocetKopii_F.h"
#include "print/preview/TpreviewF.h"
#include "shell/TZ_ExportDat_F.h"
#include "shell/TZ_info83_F.h"
#include "shell/TZ_infoE_F.h"
#include "print/preview/VystupNaTiskarnu.h"

#include <QFileDialog>
#include <QPrintDialog>
#include <QPrinterInfo>

namespace {
const QString kKontrolaDat = QStringLiteral("Kontrola dat");
const QString kVstupDat = QStringLiteral("Vstup dat za okrsek");
const QString kRuseniDat = QStringLiteral("Rušení dat");
} // namespace

VystupTisku &TZQ_menu::vystupTisku()
{
    return m_vystupTest ? *m_vystupTest : *m_vystup;
}

QString TZQ_menu::nastaveni(const std::function<Result<QString>(const Nastaveni &)> &hodnota, const QString &titulek)
{
    Result<Nastaveni> n =
        Nastaveni::nacti(platform::resolvePath(m_adresare.AdresarProgramu, QString::fromLatin1(Nastaveni::NazevSouboru)));
    Result<QString> v = n.ok() ? hodnota(n.value()) : Result<QString>(n.status());
    if (!v.ok()) {
        hlaseni::chyba(this, v.error(), titulek);
        return QString();
    }
    return v.value();
}

QString TZQ_menu::klicDat()
{
    return nastaveni([](const Nastaveni &n) { return n.klic(QStringLiteral("KlicDat")); }, windowTitle());
}

IdentifikaceOkrsku TZQ_menu::identifikace(int typ) const
{
    return IdentifikaceOkrsku{m_stanice.Obec, m_stanice.Okrsek, typ};
}

bool TZQ_menu::Kontroly()
{
    m_stav.DataOK = true;
    const QString klic = klicDat();
    if (klic.isEmpty())
        return false;
    Result<VysledekKontrol> v = ::Kontroly(m_adresare, m_stanice, m_stav.PomTypZastup, int(m_stav.vybrano), klic,
                                           m_chybProt, m_okrsek);
    if (!v.ok()) {
        hlaseni::chyba(this, v.error(), kKontrolaDat);
        return false;
    }
    m_vysledek = v.value();
    if (!m_vysledek.OkrsekVRegistru)
        return true;

    if (Status s = OznacKontrolu(m_adresare, m_stav.PomTypZastup); !s.ok()) {
        hlaseni::chyba(this, s.error(), kKontrolaDat);
        return false;
    }
    m_stanice.setExportState(m_stav.PomTypZastup, QStringLiteral("N"));
    m_stav.KontrolyOK = m_stav.ExportOK = !m_vysledek.JsouChyby;
    if (m_stav.vybrano == Vybrano::Necinny || m_stav.vybrano == Vybrano::KontrolaUzivatelem)
        ukazProtokol();
    return true;
}

void TZQ_menu::ukazProtokol()
{
    UdajeProtokolu u;
    u.Obec = m_stanice.Obec;
    u.Okrsek = m_stanice.Okrsek;
    u.TypZastup = m_stav.PomTypZastup;
    u.KC1 = SpoctiKC1(m_stanice.Obec.toLongLong(), m_stanice.Okrsek);
    u.NazevObce = m_stanice.Nazev;
    u.NazevZast = m_okrsek.Registr.AktualniOkrsek.NazevZast;
    u.PismoSuffix = m_stanice.PismoCE;
    Tisk tisk;
    if (Status s = TiskProtokolu(tisk, u, m_chybProt, vystupTisku()); !s.ok())
        hlaseni::chyba(this, s.error(), kKontrolaDat);
}

void TZQ_menu::KontrolaDat(int typ)
{
    m_stav.PomTypZastup = quint16(typ);
    if (m_stanice.exportState(typ) == QLatin1String("A") &&
        !hlaseni::otazka(this,
                         QStringLiteral("Data okrsku byla již vyexportována.\rV případě opakovaných kontrol budete muset "
                                        "zopakovat export dat i tisk zápisu.\rChcete opravdu znovu zkontrolovat data?"),
                         kVstupDat))
        return;

    const IdentifikaceOkrsku id = identifikace(typ);
    if (!ExistujeDatovySoubor(m_adresare.AdresarDat, QLatin1Char('E'), id) &&
        !ExistujeDatovySoubor(m_adresare.AdresarDat, QLatin1Char('O'), id)) {
        m_stav.DataOK = false;
        hlaseni::varovani(this, QStringLiteral("Data nejsou pořízena!!!"), kKontrolaDat);
        return;
    }

    m_stav.vybrano = Vybrano::KontrolaUzivatelem;
    const bool probehla = Kontroly();
    m_stav.vybrano = Vybrano::Necinny;
    if (!probehla || !m_vysledek.OkrsekVRegistru)
        return;

    ProcDopoctiTS(m_okrsek.Data, m_okrsek.Data.T3.PocetVS, m_stanice);
    // Exactly one data file of the type stays: the new one is written completely
    // before the other kind is deleted, so a failure in between loses nothing.
    const QChar druh = m_vysledek.JsouChyby ? QLatin1Char('E') : QLatin1Char('O');
    const QChar jiny = m_vysledek.JsouChyby ? QLatin1Char('O') : QLatin1Char('E');
    const QString klic = klicDat();
    if (klic.isEmpty())
        return;
    if (Status s = UlozDataOkrsku(m_adresare.AdresarDat, druh, id, m_okrsek.Data, m_okrsek.Poznamky, klic); !s.ok()) {
        hlaseni::chyba(this, s.error(), kKontrolaDat);
        return;
    }
    if (Status s = SmazDatovySoubor(m_adresare.AdresarDat, jiny, id); !s.ok())
        hlaseni::chyba(this, s.error(), kKontrolaDat);
}

void TZQ_menu::ZrusitData(int typ)
{
    m_stav.PomTypZastup = quint16(typ);
    const IdentifikaceOkrsku id = identifikace(typ);
    QChar druh = QLatin1Char('O');
    if (!ExistujeDatovySoubor(m_adresare.AdresarDat, druh, id)) {
        druh = QLatin1Char('E');
        if (!ExistujeDatovySoubor(m_adresare.AdresarDat, druh, id)) {
            hlaseni::informace(this, QStringLiteral("Data nejsou pořízena!"), kRuseniDat);
            return;
        }
    }
    if (!hlaseni::otazka(this, QStringLiteral("Opravdu chcete zrušit pořízená data?"), kRuseniDat))
        return;
    if (SmazDatovySoubor(m_adresare.AdresarDat, druh, id).ok() && !ExistujeDatovySoubor(m_adresare.AdresarDat, druh, id))
        hlaseni::informace(this, QStringLiteral("Data jsou zrušena."), kRuseniDat);
    else
        hlaseni::informace(this, QStringLiteral("Data se nepovedlo zrušit!"), kRuseniDat);
}

void TZQ_menu::pripravTiskarnu()
{
    // Without an installed printer, printing goes to a PDF file the user chooses.
    QPrinter &p = m_nahled->tiskarna();
    if (!QPrinterInfo::availablePrinters().isEmpty() || !p.outputFileName().isEmpty())
        return;
    const QString soubor = QFileDialog::getSaveFileName(
        this, QStringLiteral("Tisk do souboru PDF (není nainstalována žádná tiskárna)"), QDir::homePath() + "/tisk.pdf",
        QStringLiteral("Dokument PDF (*.pdf)"));
    if (soubor.isEmpty())
        return;
    p.setOutputFormat(QPrinter::PdfFormat);
    p.setOutputFileName(soubor);
}

void TZQ_menu::VyberTiskarny()
{
    QPrinter &p = m_nahled->tiskarna();
    if (QPrinterInfo::availablePrinters().isEmpty()) {
        p.setOutputFileName(QString());
        pripravTiskarnu();
        return;
    }
    QPrintDialog dialog(&p, this);
    dialog.setWindowTitle(QStringLiteral("Výběr tiskárny"));
    dialog.exec();
}

void TZQ_menu::ZkusebniTisk()
{
    UdajeZkusebniStrany u;
    u.zeSystemu();
    u.DatumVoleb = m_stanice.DatumVoleb;
    u.PismoSuffix = m_stanice.PismoCE;
    u.Tiskarna = m_nahled->tiskarna().outputFormat() == QPrinter::PdfFormat
                     ? m_nahled->tiskarna().outputFileName()
                     : m_nahled->tiskarna().printerName();
    u.EmailPodpory = nastaveni([](const Nastaveni &n) { return n.emailPodpory(); }, QStringLiteral("Zkušební tisk"));
    if (u.EmailPodpory.isEmpty())
        return;
    Tisk tisk;
    if (Status s = TiskZkusebniStrany(tisk, u, true, 1, vystupTisku()); !s.ok())
        hlaseni::chyba(this, s.error(), QStringLiteral("Zkušební tisk"));
}

void TZQ_menu::ExportTisk(int typ)
{
    const QString kExport = QStringLiteral("Export dat");
    const QString kExportTisk = QStringLiteral("Export dat a tisk zápisu");
    m_stav.PomTypZastup = quint16(typ);
    const IdentifikaceOkrsku id = identifikace(typ);
    const QString t = QString::number(typ);

    if (ExistujeDatovySoubor(m_adresare.AdresarDat, QLatin1Char('E'), id)) {
        m_stav.DataOK = false;
        hlaseni::varovani(this, QStringLiteral("Data obsahují chyby, nebo nebyly po editaci dat spuštěny kontroly!"),
                          kExport);
        return;
    }
    if (!ExistujeDatovySoubor(m_adresare.AdresarDat, QLatin1Char('O'), id)) {
        m_stav.DataOK = false;
        hlaseni::varovani(this, QStringLiteral("Data nejsou pořízena!"), kExport);
        return;
    }

    if (m_stav.vybrano != Vybrano::ExportZUlozeni) {
        m_stav.vybrano = Vybrano::KontrolaExportem;
        const bool probehla = Kontroly();
        m_stav.vybrano = Vybrano::Necinny;
        if (!probehla)
            return;
    }
    m_stav.vybrano = Vybrano::Necinny;
    if (!m_stav.DataOK)
        return;
    if (!m_stav.ExportOK && !m_stav.KontrolyOK) {
        hlaseni::varovani(this,
                          QStringLiteral("CHYBY V DATECH ZA TYP ZASTUPITELSTVA = ") + t +
                              QStringLiteral(".\r\rNELZE VYTVOŘIT EXPORT DAT ANI VYTISKNOUT ZÁPIS!!!"),
                          kExportTisk);
        return;
    }

    if (m_stav.obaTypy()) {
        VysledkoveSoubory &v = m_okrsek.Vysledky;
        const TVetaT3 &t3 = m_okrsek.Data.T3;
        Result<bool> nalezen = v.NactiInfoK83(t3.TypZastup);
        if (!nalezen.ok()) {
            hlaseni::chyba(this, nalezen.error(), kExportTisk);
            return;
        }
        if (Status s = v.UlozInfoK83(t3); !s.ok()) {
            hlaseni::chyba(this, s.error(), kExportTisk);
            return;
        }
        const TInfoK83 &jiny = v.Porovnani;
        if (t3.ZapsOsoby != jiny.ZapsOsoby || t3.VydObalky != jiny.VydObalky || t3.OdevzdObalky != jiny.OdevzdObalky) {
            auto sloupec = [](qint64 a, qint64 b, qint64 c, qint64 d) {
                return QStringLiteral("%1\r%2\r%3\r%4").arg(a).arg(b).arg(c).arg(d);
            };
            m_info83->nastavTexty(QStringLiteral("Rozdílné údaje budou důvodem\rk odmítnutí zápisu při přejímce.\r\r"
                                                 "CHCETE PŘESTO POKRAČOVAT \rS TISKEM ZÁPISU A EXPORTEM DAT?"),
                                  QStringLiteral("    ROZDÍL V ÚDAJÍCH MEZI ZÁPISY:"),
                                  QStringLiteral("typ zastupitelstva:\rvoliči v seznamu:\rvydané obálky:\rodevzdané obálky:"),
                                  sloupec(t3.TypZastup, t3.ZapsOsoby, t3.VydObalky, t3.OdevzdObalky),
                                  sloupec(jiny.TypZastup, jiny.ZapsOsoby, jiny.VydObalky, jiny.OdevzdObalky));
            m_info83->exec();
            if (!m_info83->pokracovat())
                m_stav.KontrolyOK = false;
            if (!m_stav.KontrolyOK)
                return;
        }
    }

    const QString konec = QStringLiteral("\r\rNa přebíracím místě budete vyzváni k uvedení možné příčiny zjištěných "
                                         "chyb a budete podepisovat ");
    if (m_vysledek.JsouPropustitelne && m_vysledek.JsouUpozorneni)
        hlaseni::informace(this, QStringLiteral("Data obsahují PROPUSTITELNÉ CHYBY a UPOZORNĚNÍ.") + konec +
                                     QStringLiteral("protokoly."), kExportTisk);
    else if (m_vysledek.JsouPropustitelne)
        hlaseni::informace(this, QStringLiteral("Data obsahují PROPUSTITELNÉ CHYBY.") + konec + QStringLiteral("protokol."),
                           kExportTisk);
    else if (m_vysledek.JsouUpozorneni)
        hlaseni::informace(this, QStringLiteral("Data obsahují UPOZORNĚNÍ.") + konec + QStringLiteral("protokol."),
                           kExportTisk);

    m_infoE->skryjOdebrani();
    m_infoE->nastavTexty(kExportTisk,
                         QStringLiteral("TISK ZÁPISU I EXPORT DAT\rZA TYP ZASTUPITELSTVA = ") + t +
                             QStringLiteral(" POVOLEN."),
                         QStringLiteral("Pro export na USB disk\rvložte (zapojte) technický nosič,\rna který chcete data "
                                        "exportovat.\r\rPokud žádný nevložíte,\rbude umožněn jen export dat na pevný disk."));
    m_infoE->exec();

    const QString klic = klicDat();
    if (klic.isEmpty())
        return;
    m_exportDat->nastav(m_adresare, m_stanice, typ, klic);
    m_exportDat->exec();
    if (!m_exportDat->ExportProveden())
        return;

    if (Status s = UpravStanici(platform::resolvePath(m_adresare.AdresarStanice, QStringLiteral("STANICE.RCD")),
                                [typ](TStanice &st) { st.setExportState(typ, QStringLiteral("A")); });
        !s.ok()) {
        hlaseni::chyba(this, s.error(), kExportTisk);
        return;
    }
    m_stanice.setExportState(typ, QStringLiteral("A"));

    m_pocetKopii->exec();
    tiskniZapis(m_pocetKopii->PocetKopii);
}

void TZQ_menu::tiskniZapis(int kopie)
{
    const QString kExportTisk = QStringLiteral("Export dat a tisk zápisu");
    const QString adresa = nastaveni([](const Nastaveni &n) { return n.adresaInformaci(); }, kExportTisk);
    if (adresa.isEmpty())
        return;
    const UdajeZapisu u = UdajeZapisu::zeStavu(m_okrsek, m_stanice, m_chybProt, adresa);
    Tisk tisk;
    if (Status s = TiskZapisu(tisk, u, false, true, kopie, 2, true, vystupTisku()); !s.ok())
        hlaseni::chyba(this, s.error(), kExportTisk);
}

void TZQ_menu::ScitaciArch(int papir, const QString &velikost, int typ)
{
    m_stav.PomTypZastup = quint16(typ);
    const QString adresa = nastaveni([](const Nastaveni &n) { return n.adresaInformaci(); }, TitulekArchu());
    if (adresa.isEmpty())
        return;
    Result<UdajeArchu> u = NactiUdajeArchu(m_adresare, m_stanice, typ, adresa);
    if (!u.ok()) {
        hlaseni::chyba(this, u.error(), TitulekArchu());
        return;
    }
    m_infoE->skryjOdebrani();
    m_infoE->nastavTexty(TitulekArchu(), InfoTitulekArchu(int(u->Strany.size())), InfoTextArchu());
    m_infoE->exec();
    Tisk tisk;
    if (Status s = TiskArchu(tisk, u.value(), true, true, true, papir, velikost, vystupTisku()); !s.ok())
        hlaseni::chyba(this, s.error(), TitulekArchu());
}
