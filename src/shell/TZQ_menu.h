#pragma once

#include "data/Adresare.h"
#include "data/Nastaveni.h"
#include "data/TStanice.h"
#include "shell/core/PostupOkrsku.h"
#include "shell/core/PracovniStav.h"

#include <QHash>
#include <QMainWindow>
#include <functional>
#include <memory>

class QAction;
class QLabel;
class QMenu;
class QTimer;
class TZ_Info_F;
class TZ_OProgramu_F;
class NapovedaOkno;
class TpreviewF;
class TZ_PocetKopii_F;
class TZ_ExportDat_F;
class TZ_infoE_F;
class TZ_info83_F;
class VystupTisku;

// The main window of the precinct program: shows which municipality, precinct and
// district the installation serves and offers every action once per council type.
class TZQ_menu : public QMainWindow
{
    Q_OBJECT
public:
    // The actions that exist once per council type: the seven of the menu and the
    // optional second entry of the votes.
    enum class Akce {
        PorizeniDat,
        Kontroly,
        ExportTisk,
        ZrusitData,
        ScitaciArchS4,
        ScitaciArchV4,
        ScitaciArchV3,
        KontrolniPorizeni
    };

    explicit TZQ_menu(const Adresare &adresare, QWidget *parent = nullptr);
    ~TZQ_menu() override;

    const Adresare &adresare() const { return m_adresare; }
    const TStanice &stanice() const { return m_postup.stanice(); }
    PracovniStav &stav() { return m_postup.stav(); }
    // The error catalogue and the protocol of the check runs, made at the first show.
    const TCisChyb &cisChyb() const { return m_postup.cisChyb(); }
    TChybProt &chybProt() { return m_postup.chybProt(); }
    // The workflow of the precinct, opened at the first show; the entry form's save
    // calls it with uzivatel(), the answers of this window's dialogs.
    PostupOkrsku &postup() { return m_postup; }
    UzivatelOkrsku &uzivatel();
    // Shows the messages a workflow step returned, in order.
    void ukaz(const QList<Hlaska> &hlaseni);

    // Binds an action to its handler (which gets the council type). An action without
    // a handler stays disabled. Call before the window is first shown.
    void nastavAkci(Akce akce, std::function<void(int typ)> obsluha);
    // "Kontrolní pořízení hlasů" is offered for a council type whose record is stored;
    // the menu asks each time it opens.
    void obnovKontrolniPorizeni();

    // The dialogs and the preview window are made when first needed (the preview's
    // printer loads the print system, which start-up does not need), then live as long
    // as the window.
    TZ_Info_F *infoDialog();
    TZ_OProgramu_F *oProgramuDialog();
    // The help window once it has been opened (nullptr before).
    NapovedaOkno *napoveda() const { return m_napoveda; }
    // True once the station record is read and the window filled.
    bool nactenaStanice() const { return m_postup.nactenaStanice(); }

    // The help file shown by "Nápověda".
    QString souborNapovedy() const;
    // The help window at the page of help context `kontext` (0: the beginning);
    // `dialog` is the modal dialog F1 was pressed in, if any.
    void ukazNapovedu(QWidget *dialog = nullptr, int kontext = 0);
    // The help window at the section `kotva` (a section's id, e.g. NapovedaOkno::kotvaChyby).
    void ukazNapovedu(QWidget *dialog, const QString &kotva);

    TpreviewF *nahled();
    TZ_ExportDat_F *exportDialog();
    // Where printouts go: the preview window and the current printer, unless a test
    // puts something else here (not owned).
    void setVystupTisku(VystupTisku *vystup) { m_vystupTest = vystup; }
    VystupTisku &vystupTisku();

    // What the last check-run step loaded.
    const StavOkrsku &okrsek() const { return m_postup.okrsek(); }
    const VysledekKontrol &vysledekKontrol() const { return m_postup.vysledekKontrol(); }

    // The menu actions on a council type.
    void KontrolaDat(int typ);
    void ZrusitData(int typ);
    void ExportTisk(int typ);
    // Counting sheets: `papir` 1 portrait, 0 landscape; `velikost` "A4" or "A3".
    void ScitaciArch(int papir, const QString &velikost, int typ);
    void ZkusebniTisk();
    void VyberTiskarny();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void vytvorMenu();
    void vytvorObsah();
    void prvniZobrazeni();
    void pridejTypovePolozky();
    void spustAkci(Akce akce, int typ);
    void ukazInformace();

    Adresare m_adresare;
    PostupOkrsku m_postup{m_adresare};
    std::unique_ptr<UzivatelOkrsku> m_uzivatel;
    bool m_prvniZobrazeni = false;

    QHash<int, QAction *> m_akce; // Akce -> its menu item
    QHash<int, std::function<void(int)>> m_obsluhy;
    QAction *m_konec = nullptr;
    QLabel *m_statusObec = nullptr;
    QLabel *m_statusOkrsek = nullptr;
    QLabel *m_statusOkres = nullptr;
    QTimer *m_timer = nullptr;
    TZ_Info_F *m_info = nullptr;
    TZ_OProgramu_F *m_oProgramu = nullptr;
    NapovedaOkno *m_napoveda = nullptr;
    TpreviewF *m_nahled = nullptr;
    TZ_PocetKopii_F *m_pocetKopii = nullptr;
    TZ_infoE_F *m_infoE = nullptr;
    TZ_ExportDat_F *m_exportDat = nullptr;
    TZ_info83_F *m_info83 = nullptr;
    std::unique_ptr<VystupTisku> m_vystup;
    VystupTisku *m_vystupTest = nullptr;

    class UzivatelOkna;
    // A value of the settings file; a failure (a missing file or value) is shown under
    // `titulek` before it is returned.
    Result<QString> nastaveni(const std::function<Result<QString>(const Nastaveni &)> &hodnota, const QString &titulek);
    Status tiskniZapis(int kopie);
    Status ukazProtokol();
    bool exportDat(int typ);
    void pripravTiskarnu();
    TZ_PocetKopii_F *pocetKopii();
    TZ_infoE_F *infoE();
    TZ_info83_F *info83();
};
