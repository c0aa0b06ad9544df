#pragma once

// The workflow of one precinct: the check run, storing the data as "O" or "E",
// cancelling them, the comparison file INFOK83.RCD and the export-and-print road. No
// widgets: every step returns what happened and the message to show, and asks the
// user only through the decision points of `UzivatelOkrsku`, which the main window answers
// with its dialogs and a test with prepared answers.
//
// The entry form's final save ("Uložit", F2) calls it like this, after its own steps 1
// to 3 (recompute every party and the summary, page 0, the intermediate save through
// UlozMezivysledek):
//
//   PostupOkrsku &postup = hlavniOkno->postup();    // the one the main window opened
//   VysledekKroku v = postup.UlozeniFormulare(typ, uzivatel);
//   for (const Hlaska &h : v.hlaseni) show h;       // I/O errors, in order
//   close the form;                                 // whatever v.prubeh says
//
// UlozeniFormulare sets Vybrano to 5, runs the check-run step (the protocol is shown
// through UzivatelOkrsku::ukazProtokol), recomputes the reloaded records, marks the type
// "N" in the station file, updates INFOK83.RCD when the precinct elects both council
// types, sets Vybrano back to 2 and stores the data as "O" (no blocking error) or
// "E". After an "O" file it asks "Chcete pokračovat exportem dat a tiskem zápisu?"
// (UzivatelOkrsku::otazka) and on Yes runs ExportTisk with Vybrano 4, which does not run
// the checks a second time. The main window's own UzivatelOkrsku serves the form too
// (hlavniOkno->uzivatel()), so the export dialogs and printouts are the same ones.

#include "checks/Kontroly.h"
#include "checks/TChybProt.h"
#include "checks/TCisChyb.h"
#include "data/Adresare.h"
#include "data/TStanice.h"
#include "data/VetyOkrsku.h"
#include "data/VysledkoveSoubory.h"
#include "export/DatovySouborOkrsku.h"
#include "export/ExportDat.h"
#include "export/Poznamky.h"
#include "platform/Result.h"
#include "postup/Uzivatel.h"
#include "postup/VysledekKroku.h"
#include "shell/core/PracovniStav.h"

#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// The two council records of a precinct disagree in the counts they share: the five
// texts of the confirmation dialog.
struct RozdilZapisu
{
    QString otazka;
    QString nadpis;
    QString popisky;
    QString hodnoty;     // this record's values
    QString hodnotyJine; // the other record's values
};

// The texts of the export information dialog (caption, heading, text).
struct InfoDialog
{
    QString titulek;
    QString infoTitulek;
    QString infoText;
};

class PostupOkrsku;

// The check run's loader of the precinct data file (NactiDataOkrsku with the data key),
// the remarks of an "E" file into `poznamky` when given.
NacitaniDat NacitaniDatovehoSouboru(const QString &adresarDat, const QString &klicDat, Poznamky *poznamky = nullptr);

// The decision points of the precinct's workflow beyond the question and the notice
// (the three notices of the export). The main window implements them with its dialogs;
// tests answer them.
class UzivatelOkrsku : public Uzivatel
{
public:
    // The confirmation dialog of differing council records; true to go on ("Ano").
    virtual bool rozdilZapisu(const RozdilZapisu &rozdil) = 0;
    // The check protocol of the run just made (postup.chybProt(), postup.okrsek()).
    [[nodiscard]] virtual Status ukazProtokol(const PostupOkrsku &postup) = 0;
    // The information dialog that allows the export.
    virtual void povoleniExportu(const InfoDialog &info) = 0;
    // The export dialog: the user picks a target and the copy runs (postup.exportujDo).
    // True when the file was copied ("ExportProveden").
    virtual bool exportDat(PostupOkrsku &postup, int typZastup) = 0;
    // The copies dialog: 1 to 9.
    virtual int pocetKopii() = 0;
    // The record "T/3" in `kopie` copies to the printer, then once more in the preview.
    [[nodiscard]] virtual Status tiskniZapis(const PostupOkrsku &postup, int kopie) = 0;
};

class PostupOkrsku
{
public:
    explicit PostupOkrsku(const Adresare &adresare);
    PostupOkrsku(const PostupOkrsku &) = delete;
    PostupOkrsku &operator=(const PostupOkrsku &) = delete;

    // Opens the precinct: reads the station record, the error catalogue and which
    // council types the register lists (JeZastup1/2, PomTypZastup), and sets the
    // workflow state to its start values. A file that cannot be read is an error with
    // its Czech text (the window shows it under "Spuštění aplikace").
    [[nodiscard]] Status otevri();
    // The step of otevri() that failed is known by what is filled: the station is
    // read once nactenaStanice() is true.
    bool nactenaStanice() const { return m_nactenaStanice; }

    // The settings file whose KlicDat opens the data files and whose address the
    // printouts carry: by default velo.ini in the program folder.
    void setSouborNastaveni(const QString &cesta) { m_souborNastaveni = cesta; }
    QString souborNastaveni() const;
    // The data key from the settings file, read at each use (a missing file is an
    // error at the first operation that needs it).
    Result<QString> klicDat() const;
    Result<QString> adresaInformaci() const;

    const Adresare &adresare() const { return m_adresare; }
    const TStanice &stanice() const { return m_stanice; }
    PracovniStav &stav() { return m_stav; }
    const PracovniStav &stav() const { return m_stav; }
    const TCisChyb &cisChyb() const { return m_cisChyb; }
    TChybProt &chybProt() { return m_chybProt; }
    const TChybProt &chybProt() const { return m_chybProt; }
    // What the last check-run step loaded, and the remarks of its data file.
    const StavOkrsku &okrsek() const { return m_okrsek; }
    StavOkrsku &okrsek() { return m_okrsek; }
    const Poznamky &poznamky() const { return m_poznamky; }
    const VysledekKontrol &vysledekKontrol() const { return m_vysledek; }

    // The precinct's data file of kind `druh` for a council type.
    IdentifikaceOkrsku identifikace(int typZastup) const;
    bool existujeData(QChar druh, int typZastup) const;
    // The entry form's journal of the type holds values typed after the last save: the
    // record is being typed, and the check run and the export, which read the stored
    // files only, wait until the form has stored them.
    bool rozepsano(int typZastup) const;

    // --- the menu's actions -----------------------------------------------------
    // Data entry, before the form opens: sets PomTypZastup, asks whether exported
    // data are to be opened again, sets Vybrano 2. Hotovo: open the form.
    VysledekKroku PorizeniDat(int typZastup, UzivatelOkrsku &uzivatel);
    // "Kontrolní pořízení hlasů", before the form opens in its second-entry mode:
    // refused without a stored record of the type; a record being typed is offered to
    // the entry form first (Rozepsano: the window opens the ordinary form), because the
    // second entry is compared with what is stored; otherwise as PorizeniDat (storing
    // the agreed votes makes exported data unchecked again).
    VysledekKroku KontrolniPorizeniHlasu(int typZastup, UzivatelOkrsku &uzivatel);
    // A record of the type is stored ("E" or "O"): the second entry can be made.
    bool jeUlozenZapis(int typZastup) const;
    // The line of the export's information dialog about the second entry: empty when
    // the commission never typed the votes of the type twice; otherwise whether the
    // loaded record's votes are those the two entries agreed on.
    QString radekDvojihoPorizeni(int typZastup) const;
    // "Kontroly": a record being typed is offered to the entry form first (Rozepsano:
    // the window opens it); asks about exported data, refuses without a data file, runs the
    // check-run step with Vybrano 5, recomputes the summary and stores the data as
    // "O" or "E" (exactly one file of the type remains).
    VysledekKroku KontrolaDat(int typZastup, UzivatelOkrsku &uzivatel);
    // "Zrušení pořízených dat": the "O" file, else the "E" file, deleted after a
    // question, and with it the entry form's journal of the type (the values typed
    // since the last save belong to the data). The station's export state and the
    // result files stay.
    VysledekKroku ZrusitData(int typZastup, UzivatelOkrsku &uzivatel);
    // "Export dat a tisk zápisu" for a council type; a record being typed as for the
    // check run. With Vybrano 4 (from the entry
    // form's save) the check run of the save counts; otherwise it runs its own with
    // Vybrano 3 (no protocol).
    VysledekKroku ExportTisk(int typZastup, UzivatelOkrsku &uzivatel);

    // --- the entry form -----------------------------------------------------------
    // The intermediate save: the records stored as the "E" file (written before the
    // "O" file is deleted), HLASO.RCD, KOMISE.RCD when two or more members are
    // present, and export state "N" for the type. Stops at the first failure.
    [[nodiscard]] Status UlozMezivysledek(int typZastup, const DataOkrsku &data, const Poznamky &poznamky,
                                          const THlaso &hlaso, const QStringList &clenove);
    // The final save from its step 4 on (see the top of this file).
    VysledekKroku UlozeniFormulare(int typZastup, UzivatelOkrsku &uzivatel);

    // --- the steps the actions are made of ------------------------------------------
    // The check-run step on PomTypZastup with the current Vybrano: loads the stored
    // data, runs every check, marks the type "N" in the station file and sets
    // KontrolyOK and ExportOK; shows the protocol when Vybrano is 2 or 5.
    VysledekKroku Kontroly(UzivatelOkrsku &uzivatel);
    // The check run of the stored data that changes no file (zqtool): refused without
    // a data file and when the register does not list the precinct for the type; runs
    // every check as a run started by the user, sets KontrolyOK and ExportOK, shows no
    // protocol.
    VysledekKroku KontrolaBezZmen(int typZastup);
    // Whether the data of the type may be exported and the record printed after the
    // last check run: refused ("CHYBY V DATECH ...", lines broken by "\r") when it found a
    // blocking error.
    [[nodiscard]] Status povolenExportTisk(int typZastup) const;
    // Stores the records of the last check run as the data file of kind `druh` and
    // then deletes the other kind, so that a failure in between loses nothing.
    [[nodiscard]] Status UlozData(int typZastup, QChar druh);
    // INFOK83.RCD holds this type's counts afterwards; the other type's record (if
    // any) is in okrsek().Vysledky.Porovnani.
    [[nodiscard]] Status AktualizujInfoK83();
    // The texts of the confirmation dialog when the counts of the current record and
    // the comparison record differ; nothing when they agree.
    std::optional<RozdilZapisu> RozdilZapisuK83() const;
    // The copy of the export dialog ("Uložit") to one of its targets; the failure's
    // message is "Export se nepovedl." with the reason on its second line. A copy
    // whose fingerprint read back differs from the stored file's is such a failure.
    // After a success the note of the export lies beside the data file and
    // posledniExport() names the file and its fingerprint for the record.
    Result<InfoDialog> exportujDo(const CilExportu &cil, int typZastup);
    // The file the last export of this run copied and the fingerprint of the copy read
    // back (empty before one).
    struct Export
    {
        QString soubor;
        QString otisk;
    };
    const Export &posledniExport() const { return m_posledniExport; }
    // A test seam: runs between the copy to the target and its read-back, as a target
    // that gives back other bytes than it took.
    void setPredCtenimExportu(std::function<void(const QString &kopie)> f) { m_predCtenimExportu = std::move(f); }
    // The line of the export's information dialog about the last export of the type:
    // empty when the type was never exported; its fingerprint while the stored "O" file
    // is the one exported, otherwise that it no longer holds.
    QString radekPoslednihoExportu(int typZastup) const;

private:
    // Loads the stored data of PomTypZastup and runs the checks with the current Vybrano.
    [[nodiscard]] Status nactiAZkontroluj();
    Hlaska chyba(const QString &text, const QString &titulek) const;
    // A save of the type's data voids the note of its last export.
    [[nodiscard]] Status zrusExport(int typZastup, const QString &duvod) const;
    VysledekKroku selhani(const Status &s, const QString &titulek) const;
    // For a record being typed: asks whether to open the entry form (what `akce` could not
    // do yet); nothing when the record is not being typed.
    std::optional<VysledekKroku> nejdrivFormular(int typZastup, UzivatelOkrsku &uzivatel, const QString &akce,
                                                 const QString &titulek) const;

    Adresare m_adresare;
    QString m_souborNastaveni;
    TStanice m_stanice;
    bool m_nactenaStanice = false;
    PracovniStav m_stav;
    TCisChyb m_cisChyb;
    TChybProt m_chybProt{&m_cisChyb};
    StavOkrsku m_okrsek;
    Poznamky m_poznamky;
    VysledekKontrol m_vysledek;
    Export m_posledniExport;
    std::function<void(const QString &)> m_predCtenimExportu;
};
