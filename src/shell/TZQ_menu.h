#pragma once

#include "data/Adresare.h"
#include "data/TStanice.h"
#include "checks/TChybProt.h"
#include "checks/TCisChyb.h"
#include "shell/core/PracovniStav.h"

#include <QHash>
#include <QMainWindow>
#include <functional>

class QAction;
class QLabel;
class QMenu;
class QTimer;
class TZ_Info_F;
class TZ_OProgramu_F;
class NapovedaOkno;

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
    void ukazNapovedu();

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
};
