#pragma once

#include "data/Adresare.h"
#include "data/TStanice.h"
#include "checks/Kontroly.h"
#include "data/Nastaveni.h"
#include "export/DatovySouborOkrsku.h"
#include "checks/TChybProt.h"
#include "checks/TCisChyb.h"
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
    // The seven actions that exist once per council type.
    enum class Akce { PorizeniDat, Kontroly, ExportTisk, ZrusitData, ScitaciArchS4, ScitaciArchV4, ScitaciArchV3 };

    explicit TZQ_menu(const Adresare &adresare, QWidget *parent = nullptr);
    ~TZQ_menu() override;

    const Adresare &adresare() const { return m_adresare; }
    const TStanice &stanice() const { return m_stanice; }
    PracovniStav &stav() { return m_stav; }
    // The error catalogue and the protocol of the check runs, made at the first show.
    const TCisChyb &cisChyb() const { return m_cisChyb; }
    TChybProt &chybProt() { return m_chybProt; }

    // Binds an action to its handler (which gets the council type). An action without
    // a handler stays disabled. Call before the window is first shown.
    void nastavAkci(Akce akce, std::function<void(int typ)> obsluha);

    TZ_Info_F *infoDialog() const { return m_info; }
    TZ_OProgramu_F *oProgramuDialog() const { return m_oProgramu; }
    // The help window once it has been opened (nullptr before).
    NapovedaOkno *napoveda() const { return m_napoveda; }
    // True once the station record is read and the window filled.
    bool nactenaStanice() const { return m_nactenaStanice; }

    // The help file shown by "Nápověda".
    QString souborNapovedy() const;

    TpreviewF *nahled() const { return m_nahled; }
    TZ_PocetKopii_F *pocetKopiiDialog() const { return m_pocetKopii; }
    TZ_ExportDat_F *exportDialog() const { return m_exportDat; }
    TZ_infoE_F *infoEDialog() const { return m_infoE; }
    TZ_info83_F *info83Dialog() const { return m_info83; }
    // Where printouts go: the preview window and the current printer, unless a test
    // puts something else here (not owned).
    void setVystupTisku(VystupTisku *vystup) { m_vystupTest = vystup; }
    VystupTisku &vystupTisku();

    // The check-run step (also run by the export and the entry form's save): loads the
    // stored data of PomTypZastup, runs every check, marks the type checked in the
    // station file and sets KontrolyOK and ExportOK. False when a file could not be
    // read or written (the user has been told).
    bool Kontroly();
    // What the last check-run step loaded.
    const StavOkrsku &okrsek() const { return m_okrsek; }
    const VysledekKontrol &vysledekKontrol() const { return m_vysledek; }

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
    // The help window; `dialog` is the modal dialog F1 was pressed in, if any.
    void ukazNapovedu(QWidget *dialog = nullptr);

    Adresare m_adresare;
    TStanice m_stanice;
    PracovniStav m_stav;
    TCisChyb m_cisChyb;
    TChybProt m_chybProt{&m_cisChyb};
    bool m_prvniZobrazeni = false;
    bool m_nactenaStanice = false;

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
    VystupTisku *m_vystupTisku = nullptr;
    VystupTisku *m_vystupTest = nullptr;
    StavOkrsku m_okrsek;
    VysledekKontrol m_vysledek;

    // The container key of the data files from the settings file beside the program;
    // empty (the user told why) when it cannot be read.
    QString klicDat();
    // A value of the settings file; empty (the user told why) when it is missing.
    QString nastaveni(const std::function<Result<QString>(const Nastaveni &)> &hodnota, const QString &titulek);
    void tiskniZapis(int kopie);
    IdentifikaceOkrsku identifikace(int typ) const;
    void ukazProtokol();
    void pripravTiskarnu();
};
