// The main window's actions on the stored data of a council type: the check run, the
// cancelling of stored data, the test page and the printer choice.

#include "shell/TZQ_menu.h"

#include "checks/Dopocty.h"
#include "data/Nastaveni.h"
#include "platform/PathResolver.h"
#include "platform/widgets/Hlaseni.h"
#include "print/Tisk.h"
#include "print/TiskProtokolu.h"
#include "print/TiskZkusebniStrany.h"
#include "print/preview/TpreviewF.h"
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

QString TZQ_menu::klicDat()
{
    Result<Nastaveni> n =
        Nastaveni::nacti(platform::resolvePath(m_adresare.AdresarProgramu, QString::fromLatin1(Nastaveni::NazevSouboru)));
    Result<QString> klic = n.ok() ? n->klic(QStringLiteral("KlicDat")) : Result<QString>(n.status());
    if (!klic.ok()) {
        hlaseni::chyba(this, klic.error(), windowTitle());
        return QString();
    }
    return klic.value();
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
    Result<Nastaveni> n =
        Nastaveni::nacti(platform::resolvePath(m_adresare.AdresarProgramu, QString::fromLatin1(Nastaveni::NazevSouboru)));
    Result<QString> email = n.ok() ? n->emailPodpory() : Result<QString>(n.status());
    if (!email.ok()) {
        hlaseni::chyba(this, email.error(), QStringLiteral("Zkušební tisk"));
        return;
    }
    u.EmailPodpory = email.value();
    Tisk tisk;
    if (Status s = TiskZkusebniStrany(tisk, u, true, 1, vystupTisku()); !s.ok())
        hlaseni::chyba(this, s.error(), QStringLiteral("Zkušební tisk"));
}
