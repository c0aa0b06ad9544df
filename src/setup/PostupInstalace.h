#pragma once

// The setup's workflow: the whole road from the settings and the medium through the
// "Okrsek" question or the receiving point's password, the installation directory,
// the municipality and precinct (or the station, the administrator's password and the
// installer's name), the installation, the protocol and the end. No widgets: every
// step returns what happened and the messages to show, the state says what the form
// shows (panel, texts, which field has the focus, whether "Instalovat" is offered),
// and the user is asked only through `UzivatelInstalace`, which the setup form answers
// with its dialogs, zqtool with its arguments and tests with prepared answers.
//
// A caller drives it like this:
//
//   PostupInstalace postup(prostredi);
//   show(postup.Start(uzivatel));                      // messages, then the panel
//   on leaving a field: show(postup.ObecZadana(text)); // or OkrsekZadan, ...
//   on typing into a field: postup.ZmenaPole(pole);    // forgets what was accepted
//   "Instalovat": show(postup.Instaluj(uzivatel));
//   after each call: postup.konec() ends the program once the messages are shown.

#include "platform/Result.h"
#include "setup/Instalace.h"
#include "setup/NastaveniInstalace.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

// A message of the setup; "\r" breaks lines.
struct HlaskaInstalace
{
    enum class Druh { Varovani, Informace };
    QString text;
    Druh druh = Druh::Varovani;

    bool operator==(const HlaskaInstalace &) const = default;
};

enum class PrubehInstalace {
    Hotovo,    // the step ran to its end
    Odmitnuto, // a field's value was refused; the focus stays in it
    Selhalo,   // a file operation or a register failed; the step stopped, the form stays
    Konec,     // a fatal message: the program ends once it is shown
};

struct KrokPostupu
{
    PrubehInstalace prubeh = PrubehInstalace::Hotovo;
    QList<HlaskaInstalace> hlaseni;

    bool hotovo() const { return prubeh == PrubehInstalace::Hotovo; }
    QStringList texty() const;
};

// The panels of the form; exactly one is shown.
enum class PanelInstalace { Zadny, InstalacniHeslo, DiskAdresar, Okrsek, PrebiraciMisto };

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
};

// The decision points and the outside world of the setup.
class UzivatelInstalace
{
public:
    virtual ~UzivatelInstalace() = default;
    // A question with Yes and No; true for Yes ("Okrsek": which settings file).
    virtual bool otazka(const QString &text) = 0;
    // A notice the setup goes on after (no printer installed).
    virtual void oznameni(const HlaskaInstalace &hlaska) = 0;
    // "Změnit adresář": the folder chosen from `od`; empty when the choice was cancelled.
    virtual QString vyberAdresare(const QString &od) = 0;
    // The installation protocol's lines to the printer the caller chose (the default
    // printer; a file where none is installed). A failure is reported, not fatal.
    [[nodiscard]] virtual Status tiskniProtokol(const QStringList &radky, const QString &pismoSuffix) = 0;
    // Each stage of the installation as it starts (may be called from a worker thread).
    virtual void prubeh(const QString &) {}
};

// Where the setup runs; every part has a default of the real machine.
struct ProstrediInstalace
{
    QString programSetupu;   // the running setup program's file (on the medium)
    QString slozkaNabidky;   // empty: the user's applications folder
    QString slozkaPlochy;    // empty: the user's desktop
    QString souborNastaveni; // empty: chosen by the program's name (may ask "Okrsek")
    bool jeTiskarna = true;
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
    KrokPostupu Start(UzivatelInstalace &uzivatel);
    // The receiving point's installation password (upper case, as the field types it).
    KrokPostupu HesloZadano(const QString &heslo);
    // The disk panel: leaving the disk, "Změnit adresář", "Pokračovat".
    KrokPostupu DiskZadan(const QString &disk);
    KrokPostupu ZmenitAdresar(UzivatelInstalace &uzivatel);
    KrokPostupu Pokracovat(const QString &adresar);
    // The precinct panel.
    KrokPostupu ObecZadana(const QString &obec);
    KrokPostupu OkrsekZadan(const QString &okrsek);
    // The receiving-point panel.
    KrokPostupu StaniceZadana(const QString &stanice);
    // A key on "Částečná instalace": Enter goes on, any other key ticks it.
    KrokPostupu CastecnaKlavesa(bool enter);
    // The box ticked or unticked with the mouse.
    void NastavCastecnou(bool castecna);
    KrokPostupu HesloSpravceZadano(const QString &heslo);
    KrokPostupu OpakovaniZadano(const QString &heslo);
    KrokPostupu InstalujeZadano(const QString &jmeno);
    // The user typed into a field: what was accepted from it (and after it) is
    // forgotten and "Instalovat" is no longer offered until it is accepted again.
    void ZmenaPole(PoleInstalace pole);
    // "Instalovat": the installation, the protocol, setup.log, "Konec instalace" and
    // the removal of the work directory.
    KrokPostupu Instaluj(UzivatelInstalace &uzivatel);

    // --- what the form shows ---------------------------------------------------------
    PanelInstalace panel() const { return m_panel; }
    PoleInstalace fokus() const { return m_fokus; }
    bool konec() const { return m_konec; }
    bool jePM() const;
    bool jeDemo() const;
    bool jeLog() const;
    QString nadpis() const { return m_nadpis; } // the title bar's text
    QStringList log() const;                    // the log memo's lines

    QStringList disky() const { return m_disky; }
    QString disk() const { return m_disk; }
    QString adresar() const { return m_adresar; }
    QString upozorneniAdresare() const { return m_upozorneni; } // the red hint

    const UdajeInstalace &udaje() const { return m_udaje; }
    QString opakovaniHesla() const { return m_opakovani; }
    bool castecnaViditelna() const { return m_castecnaViditelna; }
    bool lzeInstalovat() const { return m_lzeInstalovat; }
    // True while the installation proper runs ("Instaluji...").
    bool instaluje() const { return m_instaluji; }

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
    KrokPostupu odmitnuti(PoleInstalace pole, const QString &text = QString());
    KrokPostupu selhani(const Status &s);
    KrokPostupu konecProgramu(const QString &text);
    KrokPostupu vysledekKroku(const Status &s);
    KrokPostupu naplnDisky();
    KrokPostupu instalacniPanel();
    KrokPostupu panelOkrsku();
    KrokPostupu panelPM();
    KrokPostupu pripravPracovniAdresar();
    QString seZalohou(const QString &text) const;

    ProstrediInstalace m_prostredi;
    std::unique_ptr<Instalace> m_instalace;
    QStringList m_logPredInstalaci;
    PanelInstalace m_panel = PanelInstalace::Zadny;
    PoleInstalace m_fokus = PoleInstalace::Zadne;
    bool m_konec = false;
    QString m_nadpis;
    QStringList m_disky;
    QString m_disk;
    QString m_adresar;
    QString m_upozorneni;
    UdajeInstalace m_udaje;
    QString m_opakovani;
    bool m_obecPrijata = false;
    bool m_stanicePrijata = false;
    bool m_hesloPrijato = false;
    bool m_opakovaniPrijato = false;
    bool m_castecnaViditelna = false;
    bool m_lzeInstalovat = false;
    bool m_instaluji = false;
};
