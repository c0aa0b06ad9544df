#pragma once

// The setup's workflow: the whole road from the settings and the medium through the
// "Okrsek" question or the receiving point's password, the installation directory,
// the municipality and precinct (or the station, the administrator's password and the
// installer's name), the installation, the protocol and the end. No widgets: every
// step returns what happened and the messages to show, the state says what the form
// shows (panel, texts, which field has the focus, whether "Instalovat" is offered),
// and the user is asked only through `UzivatelInstalace`, which the setup form answers
// with its dialogs, zqtool with its arguments and tests with prepared answers. Run under
// the uninstaller's name, the same workflow lists the installed programs and removes them.
//
// A caller drives it like this:
//
//   PostupInstalace postup(prostredi);
//   show(postup.Start(uzivatel));                      // messages, then the panel
//   on leaving a field: show(postup.ObecZadana(text)); // or OkrsekZadan, ...
//   on typing into a field: postup.ZmenaPole(pole);    // forgets what was accepted
//   "Instalovat": show(postup.Instaluj(uzivatel));
//   "Odebrat": show(postup.Odeber(ticked));
//   after each call: postup.konec() ends the program once the messages are shown.
//
// Each step belongs to its panel: calling it while another panel is shown, or after the
// end, is a programming error and stops the program. zqtool gives the whole installation
// at once (Instaluj with ZadaniInstalace), and the workflow takes the form's road itself.

#include "platform/Result.h"
#include "postup/Uzivatel.h"
#include "postup/VysledekKroku.h"
#include "setup/Instalace.h"
#include "setup/NastaveniInstalace.h"
#include "setup/Odinstalace.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

// The panels of the form; exactly one is shown.
enum class PanelInstalace { Zadny, InstalacniHeslo, DiskAdresar, Okrsek, PrebiraciMisto, Odinstalace };

// The fields the focus can be in.
enum class PoleInstalace {
    Zadne,
    InstalacniHeslo,
    Disk,
    Adresar,
    Pokracovat,
    CisloObce,
    CisloOkrsku,
    Stanice,
    Castecna,
    HesloSpravce,
    OpakovaniHesla,
    Instaluje,
    Instalovat,
    Odinstalace, // the list of installed programs
};

// The setup's decision points beyond the question ("Okrsek": which settings file) and
// the notice (no printer installed); the stages of the installation go to prubeh().
class UzivatelInstalace : public Uzivatel
{
public:
    // "Změnit adresář": the folder chosen from `od`; empty when the choice was cancelled.
    virtual QString vyberAdresare(const QString &od) = 0;
    // The installation protocol's lines to the printer the caller chose (the default
    // printer; a file where none is installed). A failure is reported, not fatal.
    [[nodiscard]] virtual Status tiskniProtokol(const QStringList &radky, const QString &pismoSuffix) = 0;
};

// Where the setup runs; every part has a default of the real machine.
struct ProstrediInstalace
{
    QString programSetupu;   // the running setup program's file (on the medium)
    QString slozkaNabidky;   // empty: the user's applications folder
    QString slozkaPlochy;    // empty: the user's desktop
    QString souborNastaveni; // empty: chosen by the program's name (may ask "Okrsek")
    // Whether a printer is installed (asked at the start of an installation); empty: yes.
    std::function<bool()> jeTiskarna;
    // Whether a font is there and of fixed pitch (the form measures it).
    std::function<bool(const QString &)> jePevnePismo;
    std::function<QDateTime()> hodiny;
};

// A fixed disk as the disk choice needs it: mount point, free bytes, and whether the
// user can create and write its default directory.
struct PevnyDiskInfo
{
    QString pozice; // mount point, ending in "/"
    qint64 volne = -1;
    QString adresar; // its default installation directory
    bool zapisovatelny = false;
};
// The platform's fixed disks with their default directories and whether the user can
// write there.
QList<PevnyDiskInfo> PevneDiskyInstalace();
// True when `adresar` exists and can be written, or can be created (the nearest
// existing parent can be written).
bool LzeZapsatAdresar(const QString &adresar);

// The whole installation's data at once, as the command line gives them: what an
// official types into the form's fields on the same road.
struct ZadaniInstalace
{
    bool pm = false;       // a receiving point; otherwise a precinct
    QString heslo;         // the receiving point's installation password
    QString adresar;       // the installation directory
    QString obec;          // precinct
    QString okrsek;        // precinct
    QString stanice;       // receiving point, full installation
    QString hesloSpravce;  // receiving point, full installation
    bool castecna = false; // receiving point: only its program is replaced
    QString instaluje;     // receiving point
};

// The workflow's state besides the panel and the focus: the phase of the road, and what
// the shown panel has accepted.
struct StavInstalace
{
    enum class Faze {
        Cesta, // the panels: the user fills them in
        Konec, // the program ends once the messages are shown
    };
    // Each entry is accepted when its check passes and forgotten when the user types
    // into it (or into one it depends on) again.
    enum Prijato : unsigned {
        Obec = 1u << 0,
        Stanice = 1u << 1,
        HesloSpravce = 1u << 2,
        OpakovaniHesla = 1u << 3,
        Instalovat = 1u << 4, // the panel's last entry accepted: "Instalovat" is offered
    };

    Faze faze = Faze::Cesta;
    unsigned prijato = 0;
    // "Částečná instalace" is offered (an earlier installation of the point, or a key on it).
    bool castecnaNabidnuta = false;

    bool je(Prijato p) const { return (prijato & p) != 0; }
    void prijmi(Prijato p) { prijato |= p; }
    void zapomen(unsigned p) { prijato &= ~p; }
};

class PostupInstalace
{
public:
    explicit PostupInstalace(ProstrediInstalace prostredi);
    ~PostupInstalace();
    PostupInstalace(const PostupInstalace &) = delete;
    PostupInstalace &operator=(const PostupInstalace &) = delete;

    // Field rules shared by every caller.
    static constexpr int DelkaObce = 6;
    static constexpr int DelkaOkrsku = 5;
    static constexpr int DelkaStanice = 2;
    static constexpr int MinDelkaHeslaSpravce = 7;
    static constexpr int MaxDelkaHeslaSpravce = 15;
    static constexpr int MinDelkaInstaluje = 3;
    static constexpr int MaxDelkaInstaluje = 15;
    static const QString Titulek; // "Volby do zastupitelstev obcí"

    // --- the road ---------------------------------------------------------------
    // The start sequence: the log's first line, the printer, the font, the settings
    // file (the question "Okrsek"), an earlier installation, and the first panel.
    VysledekKroku Start(UzivatelInstalace &uzivatel);
    // The receiving point's installation password (upper case, as the field types it).
    VysledekKroku HesloZadano(const QString &heslo);
    // The disk panel: leaving the disk, "Změnit adresář", "Pokračovat".
    VysledekKroku DiskZadan(const QString &disk);
    VysledekKroku ZmenitAdresar(UzivatelInstalace &uzivatel);
    VysledekKroku Pokracovat(const QString &adresar);
    // The precinct panel.
    VysledekKroku ObecZadana(const QString &obec);
    VysledekKroku OkrsekZadan(const QString &okrsek);
    // The receiving-point panel.
    VysledekKroku StaniceZadana(const QString &stanice);
    // A key on "Částečná instalace": Enter goes on, any other key ticks it.
    VysledekKroku CastecnaKlavesa(bool enter);
    // The box ticked or unticked with the mouse.
    void NastavCastecnou(bool castecna);
    VysledekKroku HesloSpravceZadano(const QString &heslo);
    VysledekKroku OpakovaniZadano(const QString &heslo);
    VysledekKroku InstalujeZadano(const QString &jmeno);
    // The user typed into a field: what was accepted from it (and after it) is
    // forgotten and "Instalovat" is no longer offered until it is accepted again.
    void ZmenaPole(PoleInstalace pole);
    // "Instalovat": the installation, the protocol, setup.log, "Konec instalace" and
    // the removal of the work directory.
    VysledekKroku Instaluj(UzivatelInstalace &uzivatel);
    // The whole road with the data given at once (zqtool), started afresh: the same
    // steps in the same order as the form's, stopping at the first that does not end
    // "Hotovo" with the messages of every step taken.
    VysledekKroku Instaluj(const ZadaniInstalace &zadani, UzivatelInstalace &uzivatel);

    // --- the uninstaller ------------------------------------------------------------
    // The installed programs and precincts the uninstall panel lists.
    QStringList polozkyOdinstalace() const { return m_polozky; }
    // "Odebrat": removes the ticked entries; when nothing is left installed, the
    // installation as a whole, and the program ends. Nothing listed: the program ends.
    VysledekKroku Odeber(const QStringList &zaskrtnute);

    // --- what the form shows ---------------------------------------------------------
    PanelInstalace panel() const { return m_panel; }
    PoleInstalace fokus() const { return m_fokus; }
    bool konec() const { return m_stav.faze == StavInstalace::Faze::Konec; }
    bool jePM() const;
    bool jeDemo() const;
    bool jeLog() const;
    QString titulek() const { return m_titulek; } // the window's and the messages' caption
    QString nadpis() const { return m_nadpis; }   // the title bar's text
    QStringList log() const;                      // the log memo's lines

    QStringList disky() const { return m_disky; }
    QString disk() const { return m_disk; }
    QString adresar() const { return m_adresar; }
    QString upozorneniAdresare() const { return m_upozorneni; } // the red hint

    const UdajeInstalace &udaje() const { return m_udaje; }
    QString opakovaniHesla() const { return m_opakovani; }
    bool castecnaViditelna() const { return m_stav.castecnaNabidnuta; }
    bool lzeInstalovat() const { return m_stav.je(StavInstalace::Instalovat); }

    Instalace *instalace() const { return m_instalace.get(); }
    QString adresarInstalace() const;

    // The default installation directory: the first fixed disk with room whose
    // "Volby" folder the user can create and write; none: $HOME/Volby. `disky` as
    // the platform lists them.
    struct VolbaDisku
    {
        QStringList disky;  // disks with room, by mount point
        QString disk;       // the one offered
        QString adresar;    // its directory
        QString upozorneni; // what the user is told about the choice (empty: nothing)
    };
    static VolbaDisku ZvolDisk(const QList<PevnyDiskInfo> &disky);

private:
    // A step called at another panel than its own, or after the end, stops the program.
    void naPanelu(PanelInstalace panel, const char *krok) const;
    Hlaska hlaska(const QString &text, DruhHlasky druh = DruhHlasky::Varovani) const;
    VysledekKroku odmitnuti(PoleInstalace pole, const QString &text = QString());
    VysledekKroku selhani(const Status &s);
    VysledekKroku konecProgramu(const QString &text);
    VysledekKroku startOdinstalace(const QString &rok);
    VysledekKroku naplnDisky();
    VysledekKroku instalacniPanel();
    VysledekKroku panelOkrsku();
    VysledekKroku panelPM();
    VysledekKroku pripravPracovniAdresar();
    QString seZalohou(const QString &text) const;

    ProstrediInstalace m_prostredi;
    std::unique_ptr<Instalace> m_instalace;
    std::unique_ptr<Odinstalace> m_odinstalace;
    QStringList m_polozky;
    QStringList m_logPredInstalaci;
    PanelInstalace m_panel = PanelInstalace::Zadny;
    PoleInstalace m_fokus = PoleInstalace::Zadne;
    StavInstalace m_stav;
    QString m_titulek = Titulek;
    QString m_nadpis;
    QStringList m_disky;
    QString m_disk;
    QString m_adresar;
    QString m_upozorneni;
    UdajeInstalace m_udaje;
    QString m_opakovani;
};
