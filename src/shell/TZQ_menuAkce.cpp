// The main window's actions on the stored data of a council type: thin callers of the
// precinct's workflow (PostupOkrsku), whose decision points this window answers with
// its message boxes and dialogs; the test page and the printer choice.

#include "shell/TZQ_menu.h"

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
#include "print/preview/VystupNaTiskarnu.h"
#include "shell/TZ_ExportDat_F.h"
#include "shell/TZ_info83_F.h"
#include "shell/TZ_infoE_F.h"
#include "shell/core/Titulky.h"

#include <QFileDialog>
#include <QPrintDialog>
#include <QPrinterInfo>

// The workflow's decision points, answered by this window's message boxes and dialogs.
class TZQ_menu::UzivatelOkna : public UzivatelOkrsku
{
public:
    // Holds only a reference to the window; uzivatel() makes it once and the window keeps it in
    // m_uzivatel, so it never outlives the window.
    explicit UzivatelOkna(TZQ_menu &okno) : m_okno(okno) {}

    bool otazka(const Hlaska &h) override { return hlaseni::otazka(&m_okno, h.text, h.titulek); }
    void oznameni(const Hlaska &h) override { m_okno.ukaz({h}); }
    // The one info83 dialog is reused: its texts are set anew on each call, and pokracovat() is
    // read after exec() returns, so it reflects this showing only.
    bool rozdilZapisu(const RozdilZapisu &r) override
    {
        TZ_info83_F *d = m_okno.info83();
        d->nastavTexty(r.otazka, r.nadpis, r.popisky, r.hodnoty, r.hodnotyJine);
        d->exec();
        return d->pokracovat();
    }
    Status ukazProtokol(const PostupOkrsku &) override { return m_okno.ukazProtokol(); }
    void povoleniExportu(const InfoDialog &info) override
    {
        TZ_infoE_F *d = m_okno.infoE();
        // Hides the drive-removal part before the texts are set, so only the information shows.
        d->skryjOdebrani();
        d->nastavTexty(info.titulek, info.infoTitulek, info.infoText);
        d->exec();
    }
    bool exportDat(PostupOkrsku &, int typ) override { return m_okno.exportDat(typ); }
    // Returns PocetKopii as it stands once exec() returns; the dialog's accept or reject result is
    // not checked here.
    int pocetKopii() override
    {
        TZ_PocetKopii_F *d = m_okno.pocetKopii();
        d->exec();
        return d->PocetKopii;
    }
    Status tiskniZapis(const PostupOkrsku &, int kopie) override { return m_okno.tiskniZapis(kopie); }

private:
    TZQ_menu &m_okno;
};

// Made on first use; later calls return the same object.
UzivatelOkrsku &TZQ_menu::uzivatel()
{
    if (!m_uzivatel)
        m_uzivatel = std::make_unique<UzivatelOkna>(*this);
    return *m_uzivatel;
}

// Each message gets its own modal box, so they appear one after another in list order, and the
// kind picks a warning, information or error box.
void TZQ_menu::ukaz(const QList<Hlaska> &seznam)
{
    for (const Hlaska &h : seznam) {
        switch (h.druh) {
        case DruhHlasky::Varovani:
            hlaseni::varovani(this, h.text, h.titulek);
            break;
        case DruhHlasky::Informace:
            hlaseni::informace(this, h.text, h.titulek);
            break;
        case DruhHlasky::Chyba:
            hlaseni::chyba(this, h.text, h.titulek);
            break;
        }
    }
}

// Reads the settings file again on each call; if reading fails, its status becomes the result and
// `hodnota` is never called, and either failure is shown in one error box before returning.
Result<QString> TZQ_menu::nastaveni(const std::function<Result<QString>(const Nastaveni &)> &hodnota,
                                    const QString &titulek)
{
    Result<Nastaveni> n = Nastaveni::nacti(m_postup.souborNastaveni());
    Result<QString> v = n.ok() ? hodnota(n.value()) : Result<QString>(n.status());
    if (!v.ok())
        hlaseni::chyba(this, v.error(), titulek);
    return v;
}

// The protocol header comes from the precinct state loaded by the last check step, the station
// record and the council type held in PomTypZastup.
Status TZQ_menu::ukazProtokol()
{
    Tisk tisk;
    return TiskProtokolu(tisk, UdajeProtokolu::zeStavu(okrsek(), stanice(), stav().PomTypZastup), chybProt(),
                         vystupTisku());
}

// When the step reports a record still being typed, the entry form opens for the same type after
// the messages, through the handler bound by nastavAkci.
void TZQ_menu::KontrolaDat(int typ)
{
    const VysledekKroku v = m_postup.KontrolaDat(typ, uzivatel());
    ukaz(v.hlaseni);
    // A record being typed goes to its entry form first.
    if (v.prubeh == Prubeh::Rozepsano)
        spustAkci(Akce::PorizeniDat, typ);
}

void TZQ_menu::ZrusitData(int typ)
{
    ukaz(m_postup.ZrusitData(typ, uzivatel()).hlaseni);
}

void TZQ_menu::ExportTisk(int typ)
{
    const VysledekKroku v = m_postup.ExportTisk(typ, uzivatel());
    ukaz(v.hlaseni);
    if (v.prubeh == Prubeh::Rozepsano)
        spustAkci(Akce::PorizeniDat, typ);
}

// Returns whether ulozit() finished an export during this showing; the dialog resets that flag
// each time it is shown.
bool TZQ_menu::exportDat(int typ)
{
    TZ_ExportDat_F *d = exportDialog();
    d->nastav(&m_postup, typ);
    d->exec();
    return d->ExportProveden();
}

// Without the information address, the status is returned and nothing is printed.
Status TZQ_menu::tiskniZapis(int kopie)
{
    Result<QString> adresa = m_postup.adresaInformaci();
    if (!adresa.ok())
        return adresa.status();
    UdajeZapisu u = UdajeZapisu::zeStavu(okrsek(), stanice(), chybProt(), adresa.value());
    // The record goes with the file just exported: the fingerprint of the copy read back.
    u.SouborDat = m_postup.posledniExport().soubor;
    u.OtiskDat = m_postup.posledniExport().otisk;
    Tisk tisk;
    ParametryTiskuZapisu p;
    p.kopie = kopie;
    return TiskZapisu(tisk, u, p, vystupTisku());
}

// Asks only when no printer is installed and no file has been chosen yet, so the question comes
// once until VyberTiskarny clears the file name; cancelling leaves the printer as it was.
void TZQ_menu::pripravTiskarnu()
{
    // Without an installed printer, printing goes to a PDF file the user chooses.
    QPrinter &p = nahled()->tiskarna();
    if (!QPrinterInfo::availablePrinters().isEmpty() || !p.outputFileName().isEmpty())
        return;
    const QString soubor =
        QFileDialog::getSaveFileName(this, QStringLiteral("Tisk do souboru PDF (není nainstalována žádná tiskárna)"),
                                     QDir::homePath() + "/tisk.pdf", QStringLiteral("Dokument PDF (*.pdf)"));
    if (soubor.isEmpty())
        return;
    p.setOutputFormat(QPrinter::PdfFormat);
    p.setOutputFileName(soubor);
}

void TZQ_menu::VyberTiskarny()
{
    QPrinter &p = nahled()->tiskarna();
    // With no printer, the chosen file name is cleared so pripravTiskarnu asks for a PDF file
    // again.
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
    u.DatumVoleb = stanice().DatumVoleb;
    u.PismoSuffix = stanice().PismoCE;
    const QPrinter &tiskarna = nahled()->tiskarna();
    // For PDF output the page names the target file; otherwise it names the printer.
    u.Tiskarna = tiskarna.outputFormat() == QPrinter::PdfFormat ? tiskarna.outputFileName() : tiskarna.printerName();
    const Result<QString> email = nastaveni([](const Nastaveni &n) { return n.emailPodpory(); }, titulky::ZkusebniTisk);
    // Without the support e-mail in the settings, the error was already shown and nothing is
    // printed.
    if (!email.ok())
        return;
    u.EmailPodpory = email.value();
    Tisk tisk;
    if (Status s = TiskZkusebniStrany(tisk, u, true, 1, vystupTisku()); !s.ok())
        hlaseni::chyba(this, s.error(), titulky::ZkusebniTisk);
}

void TZQ_menu::ScitaciArch(int papir, const QString &velikost, int typ)
{
    // The council type is stored in the shared working state before anything is read, so later
    // steps that read PomTypZastup see this type.
    stav().PomTypZastup = quint16(typ);
    const Result<QString> adresa = nastaveni([](const Nastaveni &n) { return n.adresaInformaci(); }, TitulekArchu());
    if (!adresa.ok())
        return;
    Result<UdajeArchu> u = NactiUdajeArchu(m_adresare, stanice(), typ, adresa.value());
    if (!u.ok()) {
        hlaseni::chyba(this, u.error(), TitulekArchu());
        return;
    }
    TZ_infoE_F *info = infoE();
    info->skryjOdebrani();
    info->nastavTexty(TitulekArchu(), InfoTitulekArchu(int(u->Strany.size())), InfoTextArchu());
    // The number of pages is shown first; printing goes on however that dialog is closed.
    info->exec();
    Tisk tisk;
    ParametryArchu p;
    p.papir = papir;
    p.velikost = velikost;
    if (Status s = TiskArchu(tisk, u.value(), p, vystupTisku()); !s.ok())
        hlaseni::chyba(this, s.error(), TitulekArchu());
}
