#pragma once

#include "data/Nastaveni.h"
#include "platform/Result.h"
#include "setup/NastaveniInstalace.h"
#include "setup/RuntimeSet.h"

#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// name=value pairs of a register row, coco.txt or pm.txt, in their order.
using SeznamHodnot = QList<QPair<QString, QString>>;
QString Hodnota(const SeznamHodnot &seznam, const QString &nazev); // name without case
[[nodiscard]] Status UlozSeznam(const QString &cesta, const SeznamHodnot &seznam);
Result<SeznamHodnot> NactiSeznam(const QString &cesta);

// The disks offered for an installation: more than 30 × 1028576 bytes free.
bool MaDostMista(qint64 volne);

// What the user gave on the form (or on the command line).
struct UdajeInstalace
{
    // Precinct.
    QString obec;
    QString nazevObce;
    QString okrsek; // five digits
    // Receiving point.
    QString stanice; // two digits
    QString cisloPM; // three digits
    QString nazevPM;
    QString okresPM;
    QString obecPM;
    bool castecna = false;
    QString hesloSpravce;
    QString instaluje;
};

// The kinds of failure of the installation's steps that its workflow tells apart. Their
// values stand apart from the small kinds of the lower layers, whose failures some steps
// pass on unchanged.
enum class ChybaInstalace {
    Jina = 0,
    ChybneHeslo = 100, // the installation password is not the medium's
    Medium,            // the medium lacks its archive or registers, or they are damaged
    Registry,          // the registers lack what a panel's check or the conversion needs
    Demoverze,         // a demonstration installation over real precincts
};

// Result of the precinct panel's look for an earlier installation of a municipality, and
// of the municipality's check.
struct NalezenaObec
{
    bool nalezena = false;
    QString obec;
    QString nazevObce;
    // A demonstration installation was found and removed.
    bool odstranenaDemoverze = false;
};

// The setup program's installation logic: the work directory, the checks behind the
// form's fields, the installation of the three variants, the protocol and the log.
// Everything runs without widgets; the form (and zqtool instalace) only call it.
class Instalace
{
public:
    static constexpr const char *NazevOdkazu = "Zaro-Rideziri";
    static constexpr const char *SlozkaNabidkyInstalace = "Zorud";
    static constexpr const char *TitulekFormulare = "Volby do zastupitelstev obcí";

    // `zdroj`: the installation medium (the setup program's directory); `programSetupu`:
    // the setup program's own file, copied as the uninstaller; `klice`: velo.ini.
    Instalace(NastaveniInstalace nastaveni, Nastaveni klice, QString zdroj, QString programSetupu);
    // The work directory goes with the object (except in log mode), however the
    // installation ended.
    ~Instalace();
    Instalace(const Instalace &) = delete;
    Instalace &operator=(const Instalace &) = delete;

    const NastaveniInstalace &nastaveni() const { return m_nastaveni; }
    bool jePM() const { return m_nastaveni.jePrebiraciMisto(); }

    // The user's menu ("Programs") and desktop folders, each ending in "/".
    QString slozkaNabidky;
    QString slozkaPlochy;
    QString rok = QString::fromLatin1(RokVoleb);
    QString VerzeWin;
    QString PismoCE;
    QString NazevPisma = QStringLiteral("Courier New");
    // The clock of the protocol, the monitoring records and the backup names.
    std::function<QDateTime()> hodiny = [] { return QDateTime::currentDateTime(); };

    // The log memo's lines, written to setup.log.
    QStringList log;

    // Directories, each ending in "/".
    QString AdresarInstalace;
    QString slozkaProgramu() const; // "Velomir" or "Velosber"
    QString adresarProgramu() const { return AdresarInstalace + slozkaProgramu() + QLatin1Char('/'); }
    // The work directory this installation made (empty before PripravPracovniAdresar):
    // a new folder of a unique name below AdresarInstalace.
    QString pracovniAdresar() const { return m_pracovni; }
    QString slozkaNabidkyInstalace() const;
    QString cestaOdinstalatoru() const;
    QString nazevOdkazu(const QString &okrsek) const;

    // An earlier installation, from the uninstaller's menu entry: its working directory.
    bool NajdiPredchoziInstalaci();
    // "Pokračovat": creates the directory with its parents; AdresarInstalace := it.
    Status ZvolAdresar(const QString &adresar);

    // Makes a new work directory and fills it from the medium: the archive and the
    // registers are copied piece by piece within their size limits, the archive may put
    // nothing into Data or Export, and every file a complete medium holds must be there
    // (fatal failures end the program).
    Status PripravPracovniAdresar();

    // Precinct panel: an earlier installation of a municipality (coco*.txt), the removal
    // of a demonstration installation or the refusal of a demonstration over real ones.
    Result<NalezenaObec> NajdiObec();
    // Municipality check: its register row is kept, its NAZEVOBCE named. Not `nalezena`
    // without a failure when the municipality is not in the register.
    Result<NalezenaObec> KontrolaObce(const QString &obec);
    // Precinct check on the kept row: the number padded to five digits, nothing without
    // a failure when the row does not list it. Saves coco.txt.
    Result<std::optional<QString>> KontrolaOkrsku(const QString &okrsek);
    // Receiving-point panel: pm.txt of an earlier installation, when there is one.
    bool NactiPM(UdajeInstalace &udaje);
    // Station check: the receiving point's number from the medium, its register row;
    // saves pm.txt. `stanice` gets its leading zero.
    Status KontrolaStanice(QString &stanice, UdajeInstalace &udaje);
    // The installation password against the salted hash of the settings; a wrong one is
    // a failure of kind ChybaInstalace::ChybneHeslo.
    [[nodiscard]] Status KontrolaHesla(const QString &heslo) const;

    // The installation proper. `prubeh` is told each step (it may be called from a
    // worker thread). A precinct is built in a folder beside its place, its station file
    // written last, and moved into place only when complete; the menu and desktop
    // entries follow. A failure or a kill leaves the precinct whole or absent, and its
    // earlier installation (and what the commission typed) as it was.
    Status BInstalovat(const UdajeInstalace &udaje, const std::function<void(const QString &)> &prubeh = {});
    // The protocol's lines (three empty lines first) as the installation just done
    // prints them.
    QStringList RadkyProtokolu(const UdajeInstalace &udaje, const QDateTime &kdy) const;
    // setup.log in the program folder: the log's lines.
    [[nodiscard]] Status ZapisLog();
    // The work directory with everything in it (it holds the decrypted registers).
    [[nodiscard]] Status SmazPracovniAdresar();

    // Where the old precinct directory was kept, when the last installation kept one.
    QString zaloha() const { return m_zaloha; }

private:
    // The precinct's program folder: its own (marked) or made, and what a killed
    // installation of the precinct left beside its place removed.
    Status pripravAdresarOkrsku(const QString &slozka, const QString &okrsek);
    // The folder a receiving point's installation is built in, beside its place: with
    // the earlier installation's pm.txt (full) or all of it (partial, or without pm.txt).
    Result<QString> pripravAdresarPM(const QString &slozka, bool castecna);
    // Puts it in place; `pripraveny` then names what it replaced (or nothing).
    Status umistiAdresarPM(QString &pripraveny, const QString &slozka);
    Status umistiOkrsek(const QString &pripraveny, const QString &adresarOkrsku, const QString &okrsek);
    Status vytvorOdkazy(const UdajeInstalace &udaje);
    // The medium's runtime beside the programs in `adresar`, when the medium brings one.
    Status umistiRuntime(const QString &adresar);
    QString najdiPrvni(const QString &adresar, const QString &maska) const;

    NastaveniInstalace m_nastaveni;
    Nastaveni m_klice;
    QString m_zdroj;
    QString m_programSetupu;
    SeznamHodnot m_radekObce;
    QString m_zaloha;
    QString m_pracovni;
    // The medium's runtime, checked whole by PripravPracovniAdresar.
    std::optional<RuntimeSet> m_runtime;
};

// Copies the tree `zdroj` into `cil` (existing files replaced through a temporary file).
[[nodiscard]] Status KopirujStrom(const QString &zdroj, const QString &cil);
// Replaces `cil` by a copy of `zdroj` (through a temporary file, keeping permissions).
[[nodiscard]] Status KopirujSoubor(const QString &zdroj, const QString &cil);
