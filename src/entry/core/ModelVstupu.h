#pragma once

#include "checks/RegistrOkrsku.h"
#include "data/Adresare.h"
#include "data/TStanice.h"
#include "data/VetyOkrsku.h"
#include "data/VysledkoveSoubory.h"
#include "entry/core/KontrolniPorizeni.h"
#include "entry/core/PoleVstupu.h"
#include "entrylog/ZurnalOkrsku.h"
#include "export/DatovySouborOkrsku.h"
#include "export/Poznamky.h"
#include "platform/Result.h"
#include "shell/core/PostupOkrsku.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// What the entry form of the record "T/3" knows and decides, without any widget: the
// loaded records, the list and candidate tables, what every field exit stores and which
// check message follows it, where Enter and a page change lead, and the intermediate
// save. The form only shows what this says, reads its controls into it and calls it.

// Pages of the form.
namespace stranka {
constexpr int OddilI = 0;
constexpr int OddilII = 1;
constexpr int OddilIIPokracovani = 2;
constexpr int HL = 3;
constexpr int HLPokracovani = 4;
constexpr int OddilIII = 5;
constexpr int Pocet = 6;
} // namespace stranka

// A failed field check to be shown after the focus has moved: the check's number, its
// parameter, the style of the message and the field to return to for a correction.
struct HlaskaPole
{
    int cislo = 0;
    QString param;
    QString navrat;       // the field (PoleVstupu::…, a field table's name)
    bool info = false;    // a warning
    bool propust = false; // a passable error

    bool operator==(const HlaskaPole &) const = default;
};

// A typed text field of sections I and III and where it is stored.
struct PoleOddilu
{
    const char *nazev; // the field's name
    QString THlaso::*pole;
    int kapacita;
    bool cislo;       // digits only
    bool nulaPrazdna; // a typed "0" is stored empty
    int stranka;
    int poradi;        // tab order on its page
    const char *popis; // what the field holds, as its control is named for a screen reader
};

// A yes/no question of section I: two radio buttons, "B" for the positive one.
struct VolbaOddilu
{
    const char *kladne;  // the answer "B"
    const char *zaporne; // the answer "N"
    QString THlaso::*pole;
    bool ulozitPriOdchodu; // leaving a button stores its value too
    int poradi;
    const char *popis; // the question, as the buttons are named for a screen reader
};

const QList<PoleOddilu> &PoleOddilu1a3();
const QList<VolbaOddilu> &VolbyOddilu1();

// Where Enter in a candidate's vote edit, or leaving a party without valid candidates,
// takes the user.
enum class Navigace {
    Zadna,
    Kandidat35,         // page 4, candidate 35
    DalsiStrana,        // the selector moves to the next party and takes the focus
    DalsiStranaStrana3, // page 3 again, the selector on the next party
    OddilIII,           // page 5
};

struct VysledekPole
{
    QString text; // what the edit shows afterwards
    std::optional<HlaskaPole> hlaska;
    Navigace navigace = Navigace::Zadna;
};

// One candidate row of pages 3 and 4.
struct RadekKandidata
{
    QString jmeno;
    QString hodnota;
    bool povolen = false;
};

// Where the form opens after a replay of its journal: where the typing stopped, i.e. the
// field that follows the last one committed in the form's own order (the next field of
// the page, the next page, the next party). The page, the party selector's entry (pages
// 3 and 4) and the field (grid rows: the grid, `radek` its row).
struct CilObnovy
{
    int stranka = 0;
    int polozka = -1;
    QString nazev; // the field
    int radek = 0;
    // The field holds a value the journal gave back: it is entered without selecting it,
    // so that the next key cannot overwrite it unseen.
    bool obnoveno = false;
};

class ModelVstupu
{
public:
    // The precinct of the opened workflow for one council type. The workflow stores
    // what the form saves and must outlive the model's use.
    void nastav(PostupOkrsku &postup, int typZastup);
    // The blind second entry of the votes ("Kontrolní pořízení hlasů"): set before Nacti.
    // The summary numbers and the candidates' votes start empty, the field exits run no
    // check that compares fields, and nothing is stored until the two entries agree.
    void NastavKontrolniPorizeni(bool kontrolni) { m_kontrolni = kontrolni; }
    bool JeKontrolniPorizeni() const { return m_kontrolni; }

    // Loads the registers, the stored data and the record of sections I and III, and
    // derives what the pages show; then replays the precinct's journal onto them (see
    // ObnovZeZurnalu). An unreadable file ends the load with its message.
    [[nodiscard]] Status Nacti();

    // --- The journal ---------------------------------------------------------------
    // Every value a field exit stores (a changed one) is appended to the precinct's
    // journal and synced before the call returns. The value itself always stays in the
    // record and in the field; when the journal cannot be written, this function is told
    // once (the failure), and again once the journal holds everything the form holds
    // (a success): every later field exit, and JournalCatchUp, first writes what the
    // journal missed meanwhile.
    void setChybaZurnalu(std::function<void(const Status &)> f) { m_chybaZurnalu = std::move(f); }
    // True while the values typed since the last save are only in the form: the journal
    // could not be written and has not caught up yet.
    bool ZurnalSelhava() const { return m_zurnalSelhava; }
    // The failure that keeps the journal behind (empty while it works).
    const QString &ChybaZurnalu() const { return m_posledniChyba; }
    // Tries again to write what the journal misses (while it fails; otherwise nothing).
    void DozurnalujZnovu();
    // What a failed write of the journal or of the stored files leaves and what to do:
    // for the form's lasting warning (empty while both work) and for the message of a
    // failed save.
    QString TextVarovaniZapisu() const;
    // True from a failed intermediate save until one succeeds.
    bool UlozeniSelhava() const { return !m_chybaUlozeni.isEmpty(); }
    QString ZpravaNeulozeno(const Status &s) const;
    // Called before every line is appended (`zapsano` false) and once it is on the device
    // (true): the crash test reports its progress with it.
    void setPoZapisu(std::function<void(const ZaznamZurnalu &, bool zapsano)> f) { m_poZapisu = std::move(f); }
    // What the last load replayed: the number of values, the last of them, and a
    // message for a journal that could not be replayed whole (empty when none).
    int Obnoveno = 0;
    std::optional<ZaznamZurnalu> PosledniObnoveny;
    QString ZpravaZurnalu;
    CilObnovy cilObnovy() const;
    // Whether the last load gave the field's value back from the journal.
    bool JeObnoveno(const QString &pole, int strana) const
    {
        return m_obnovene.contains(QString::number(strana) + QLatin1Char(' ') + pole);
    }
    // A field as the commission knows it ("strana 2: ABC, kandidát 5. J. Novák"), for messages.
    QString PopisPole(const QString &pole, int strana) const;
    // Closing without saving drops the values typed since the last save (and the final
    // save, once everything is stored, ends the journal): nothing more is appended until
    // the next load.
    [[nodiscard]] Status ZahodZurnal();
    QString cestaZurnalu() const;

    // --- State ---------------------------------------------------------------------
    DataOkrsku Data;
    ::Poznamky Poznamky;
    RegistrOkrsku Registr;
    VysledkoveSoubory Vysledky;
    // Ballot numbers of the selector's entries, and their texts.
    QList<int> PoradiStrany;
    QStringList PolozkyVolby;
    // The party shown on pages 3 and 4.
    int VybranaPolozka = 0; // index into PoradiStrany
    int PocetKandStrany = 0;
    int PosledniAktivniKand = 0;
    // Names of the other present members, rows 1.. of the grid, as loaded.
    QStringList JmenaKomise;

    const Adresare &adresare() const { return m_adresare; }
    const TStanice &stanice() const { return m_stanice; }
    int typZastup() const { return m_typZastup; }
    IdentifikaceOkrsku identifikace() const;
    // N: the parties on the ballot.
    int PocetStran() const { return Registr.PocetStran(); }
    // The ballot number of the party shown on pages 3 and 4 (0 without parties).
    int VybranaStrana() const;

    // --- Sections I and III --------------------------------------------------------
    // Stores a text field cut to its capacity.
    void UlozText(const PoleOddilu &pole, const QString &text);
    void UlozVolbu(const VolbaOddilu &volba, bool kladne);
    // A name typed into row `radek` (1..) of the grid of the other present members.
    void UlozJmeno(int radek, const QString &jmeno);
    // Present members: the grid's row count (header included) and the numbers of rows
    // 1..; fewer than two present members leave one empty row.
    static int RadkuKomise(const QString &clenuOVKP);
    static bool MaKomisi(const QString &clenuOVKP);

    // --- Section II ----------------------------------------------------------------
    // `napsano`: the commission typed into the field since it was filled (a field only
    // passed over is not typed, which matters to the second entry).
    VysledekPole OpustSouhrn(Souhrn pole, const QString &text, bool enter, bool napsano = true);
    // The party page for the selector's entry `polozka`: remembers the party and tells
    // what each of its candidate rows shows. `predchozi` gets the previous candidate count.
    QList<RadekKandidata> NaplnStranu(int polozka, int *predchozi = nullptr);
    // A candidate row's label: the initial of the first name, ". " and the surname.
    static QString PopisKandidata(const QString &jmeno, const QString &prijmeni);
    // Leaving the selector: a party without a valid candidate is skipped.
    Navigace OpustVolbu() const;
    // Leaving candidate c's vote edit on page `naStrance` (3 or 4).
    VysledekPole OpustKandidata(int c, const QString &text, bool enter, int naStrance, bool napsano = true);
    // The header of party slot p before its values are shown.
    void ObnovHlavicku(int p);
    // Recomputes every party (the valid-votes Enter and the saves).
    void PrepocitejStrany();

    // --- Navigation ----------------------------------------------------------------
    static int DalsiStranka(int s) { return (s + 1) % stranka::Pocet; }
    static int PredchoziStranka(int s) { return (s + stranka::Pocet - 1) % stranka::Pocet; }
    // The field that takes the focus when page `s` is entered (PoleVstupu::Stranky: the pages
    // themselves).
    QString CilVstupuStranky(int s) const;

    // --- Saving --------------------------------------------------------------------
    // Recomputes every party and the summary record.
    void Prepocitej();
    // The intermediate save of every change of page or party: every party and the summary
    // recomputed, then stored through the workflow (the "E" file written before the "O"
    // file goes, HLASO.RCD, KOMISE.RCD, the council type marked as not exported). The
    // names are the grid's rows; they are completed to the members present minus one.
    [[nodiscard]] Status UlozPrubezne(const QStringList &jmenaClenu);

    // --- The second entry ----------------------------------------------------------
    // The record as stored (the first entry); Data holds the second entry meanwhile.
    DataOkrsku PrvniPorizeni;
    KontrolniPorizeni Porovnani;
    // F2 of the second entry, step by step; the form asks, lists and tells what these say.
    // First the question before comparing an entry with fields never typed (they count as
    // 0; a field only passed over, or left by F2, is not typed); empty when all were typed.
    QString DotazPredPorovnanim() const;
    // Then the comparison of the second entry with the first: true when it lists
    // differences (in Porovnani) that the commission settles before anything is stored.
    bool Porovnej();
    // Once none is left open: the agreed record and its note stored (UlozShodu), and the
    // message that says so.
    Result<QString> DokonciPorovnani(const QDateTime &kdy);
    // The second entry's fields never typed.
    int NezadanychPoli() const;
    // What a summary edit shows: its value; in the second entry nothing until typed.
    QString TextSouhrnu(Souhrn pole) const;
    // Once no difference is left: the first entry with the settled values stored as the
    // unchecked ("E") record (as the intermediate save stores it), then the note that the
    // votes were typed twice and agreed. Refused while a difference is open.
    [[nodiscard]] Status UlozShodu(const QDateTime &kdy);

    // The candidate whose votes the field holds; 0 for any other field.
    static int CisloKandidata(const QString &pole);

private:
    HlaskaPole chyba(int cislo, const QString &navrat, const QString &param = QString()) const;
    [[nodiscard]] Status uloz(const QStringList &jmenaClenu);
    // Replays the journal's lines that build on the files just loaded; a damaged journal
    // is kept aside under its name + ".poskozeny" and what was replayed written anew.
    [[nodiscard]] Status ObnovZeZurnalu();
    QString zpravaOPoskozeni(const QString &cesta, const QString &kopie, const QString &nepouzitelny,
                             const QList<PoskozenyRadekZurnalu> &neobnovene) const;
    // The field after `z` in the form's order of typing (cilObnovy).
    CilObnovy dalsiPole(const ZaznamZurnalu &z) const;
    // Applies one line; false for a line no field of this form takes.
    bool proved(const ZaznamZurnalu &z);
    [[nodiscard]] Result<HlavickaZurnalu> hlavickaZurnalu() const;
    void zapis(const QString &pole, int strana, const QString &hodnota);
    // Writes the journal anew over the stored files as they are now: every value of the
    // form that differs from them, the field of `posledni` (the value just typed) last.
    [[nodiscard]] Status dozurnaluj(const ZaznamZurnalu *posledni = nullptr);
    void nastavSelhani(const Status &s);
    // Every value of the form's fields in these records, as the journal's lines.
    QList<ZaznamZurnalu> zaznamyHodnot(const DataOkrsku &data, const THlaso &hlaso, const QStringList &jmena) const;
    // What the stored files hold of the form's values.
    struct Ulozene
    {
        DataOkrsku data;
        ::Poznamky poznamky;
        THlaso hlaso;
        QStringList komise; // the grid's rows 1..
    };
    [[nodiscard]] Result<Ulozene> nactiUlozene() const;
    void nastavRadkyKomise(const QString &clenuOVKP);

    PostupOkrsku *m_postup = nullptr;
    Adresare m_adresare;
    TStanice m_stanice;
    int m_typZastup = 1;
    bool m_kontrolni = false;
    // The second entry's fields typed so far (klicPole).
    QSet<int> m_zadano;
    static int klicPole(int strana, int kandidat) { return strana * 100 + kandidat; }
    bool zadano(int strana, int kandidat) const
    {
        return !m_kontrolni || m_zadano.contains(klicPole(strana, kandidat));
    }
    ZapisovacZurnalu m_zurnal;
    bool m_obnova = false;    // replaying: nothing is appended
    QSet<QString> m_obnovene; // "<party> <field>" of every value the last load replayed
    bool m_zavreno = false;   // the form was closed: nothing is appended until the next load
    std::function<void(const Status &)> m_chybaZurnalu;
    bool m_zurnalSelhava = false; // values typed since the failure are only in the form
    bool m_prepsatZurnal = false; // a failed save may have changed what the journal builds on
    QString m_posledniChyba;
    QString m_chybaUlozeni; // the last intermediate save's failure (empty after a success)
    std::function<void(const ZaznamZurnalu &, bool)> m_poZapisu;
};
