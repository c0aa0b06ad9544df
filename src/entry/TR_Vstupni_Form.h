#pragma once

#include "entry/core/ModelVstupu.h"

#include <QDialog>
#include <QHash>
#include <array>
#include <functional>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTimer;
class QWidget;
class JmenaKomiseSG;
class TCisChyb;
class THlaskaF;
class TSEdit;

// The modal form in which the commission types the record "T/3" of its precinct for one
// council type: section I, the summary numbers, the control numbers of every party, the
// candidates' votes on two pages, and section III. Every page or party change stores the
// record as unchecked ("E"); "Uložit" (F2) runs the check run through the main window.
class TR_Vstupni_Form : public QDialog
{
    Q_OBJECT

public:
    // The final save after the record has been stored as unchecked: the main window's
    // check run with its protocol, the stored kind, the information file, and the export
    // question. It gets the model; false when it failed (the user has been told), and the
    // form then stays open.
    using KoncoveUlozeni = std::function<bool(ModelVstupu &model)>;

    TR_Vstupni_Form(const QString &titulekHlavnihoOkna, QWidget *parent = nullptr);
    ~TR_Vstupni_Form() override;

    void setKatalog(const TCisChyb *katalog);
    void setKoncoveUlozeni(KoncoveUlozeni f) { m_koncoveUlozeni = std::move(f); }

    // Loads the precinct's stored data for the council type (from the workflow's
    // precinct, which then stores what is typed) and shows the form modally.
    // A file that cannot be read is reported and the form does not open.
    int Otevri(PostupOkrsku &postup, int typZastup);
    // The same in the second-entry mode ("Kontrolní pořízení hlasů"): the votes are
    // typed again blind, F2 compares them with the stored record, the differences are
    // settled in the list of differences, and only then is anything stored.
    int OtevriKontrolni(PostupOkrsku &postup, int typZastup);
    // The loading and filling of the pages alone (Otevri before it shows the form).
    [[nodiscard]] Status Priprav(PostupOkrsku &postup, int typZastup, bool kontrolni = false);

    ModelVstupu &model() { return m_model; }
    // The page shown (stranka::…).
    int aktualniStranka() const;
    int AktStranka = 0;
    bool Zaviram = false;

    // Requests the message of a failed check once the focus change has completed.
    void Hlaska(const HlaskaPole &h);

    // The form's page of the program's help.
    static constexpr int KontextNapovedy = 40;

signals:
    // F1: the help at the page `kontext`.
    void napovedaPozadana(int kontext);
    // F1 in the message of a failed check: the help at that check, over the message
    // window `okno`.
    void napovedaKChybePozadana(QWidget *okno, int chyba);

public slots:
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    // Pages.
    QWidget *vytvorStranku0();
    QWidget *vytvorStranku1();
    QWidget *vytvorStranku2();
    QWidget *vytvorStranku3();
    QWidget *vytvorStranku4();
    QWidget *vytvorStranku5();
    TSEdit *cisloEdit(const QString &nazev, int delka, QWidget *parent);
    TSEdit *identEdit(const QString &nazev, int delka, QWidget *parent);
    QLabel *popisek(const QString &text, QWidget *parent);
    void pojmenuj(QWidget *w, const QString &nazev, const QString &popis);
    // The line under the pages that says why a key or a paste was refused.
    QLabel *vytvorOdmitnuti();

    // Filling from the model.
    void naplnFormular();
    void obnovPoleStrany(int p);
    void naplnStranu(int polozka);
    void zobrazKC();

    // Navigation.
    void stranka(int s);
    void vstupNaStranku();
    void zmenaStranky(int index);
    void zmenaVolby(int index);
    // Shows the party of the selector's entry (the first one for none); false without parties.
    bool vyberVolbu(int index);
    void opustVolbu();
    void proved(Navigace n);
    // The intermediate save; false when it failed. The user is told at once, or (a save of
    // a page or party change) once the typing has stopped.
    bool prubezneUlozeni(bool hlasitHned = false);
    void ukazOdlozenouZpravu();
    void hlasNeulozeno(const QString &zprava);
    // The lasting line under the pages while the typed values are only in the form.
    void ukazVarovaniZapisu();
    void upravVelikost();
    void ukonciUlozeni();
    // F2 of the second entry: the comparison, the list of differences, the store.
    void porovnej();
    void nastavRezim(bool kontrolni);
    void zpracujHlasku(const HlaskaPole &h, int polozka);
    void ukazStranuPrvku(QWidget *w);
    bool zobrazChybu(const Status &s);
    // Focuses the field the journal's replay ended in.
    void zamerObnovu();
    void kandidatBarva(int c, const QColor &barva);
    bool eventFilter(QObject *o, QEvent *e) override;

    ModelVstupu m_model;
    THlaskaF *m_hlaskaF = nullptr;
    KoncoveUlozeni m_koncoveUlozeni;
    bool m_dotazPriZavreni = true;
    bool m_plneni = false; // pages are being filled: no saves, no checks
    bool R_HLjeEnter = false;
    bool R_T3PlatneHlasyjeEnter = false;
    bool m_bezUlozeni = false;     // a page change whose save the caller does itself
    bool m_ulozeniSelhalo = false; // the last page change's save failed
    int m_cekajiciHlasky = 0;      // messages requested and not yet shown
    CilObnovy m_cilObnovy;         // where the form opens after a replay (empty: the first field)

    // The one map from the model's fields (their names) to the controls that show them.
    QHash<QString, QWidget *> m_ovladace;
    QWidget *ovladac(const QString &pole) const;
    TSEdit *textovePole(const QString &pole) const;
    QRadioButton *tlacitkoVolby(const QString &pole) const;
    QTabWidget *R_TN_T3HL = nullptr;
    QAction *UlozitMI = nullptr;
    TSEdit *R_SEdDatumVoleb = nullptr;
    TSEdit *R_EdObec = nullptr, *R_EdOkrsek = nullptr, *R_EdT3KC_1 = nullptr, *R_EdTypZastup = nullptr;
    TSEdit *R_EdObec_Z = nullptr, *R_EdOkrsek_Z = nullptr, *R_EdT3KC_1_Z = nullptr;
    QLabel *R_LabNazevObce = nullptr, *R_LabNazevZast = nullptr, *R_LabCObvodu = nullptr;
    QLabel *R_LabNazevObce_Z = nullptr, *R_LabNazevZast_Z = nullptr, *R_LabCObvodu_Z = nullptr;
    TSEdit *R_EdZapsOsoby = nullptr, *R_EdVydObalky = nullptr, *R_EdOdevzdObalky = nullptr, *R_EdPlatneHlasy = nullptr,
           *R_EdPocet_VS = nullptr, *R_EdPoc_VS_HL = nullptr, *R_EdT3KC_2 = nullptr;
    QCheckBox *R_T3OpravaCB = nullptr, *R_T3ZapisTNCB = nullptr;
    QPushButton *Dalsi_Btn = nullptr, *R_Dalsi2_Btn = nullptr, *ulozitBtn = nullptr, *zrusitBtn = nullptr,
                *UlozitOkrBtn = nullptr;
    QWidget *R_PanVstupT3_2 = nullptr, *R_PanVstupHL_1 = nullptr, *R_PanVstupHL_2 = nullptr;
    // Indexed by party 1..PocetSlotuHL and candidate 1..PocetKandidatuHL.
    std::array<TSEdit *, PocetSlotuHL + 1> m_edKC{};
    std::array<TSEdit *, PocetSlotuHL + 1> m_edPosl{};
    std::array<QLabel *, PocetKandidatuHL + 1> m_labKandC{};
    std::array<QLabel *, PocetKandidatuHL + 1> m_labKandJ{};
    std::array<TSEdit *, PocetKandidatuHL + 1> m_edKand{};
    QComboBox *R_CBHL_1 = nullptr;
    TSEdit *R_EdPorStHL = nullptr, *R_EdPocHl = nullptr, *R_EdHLKC2 = nullptr, *R_EdHLPoslKand = nullptr;
    QLabel *R_LabVybrStrana = nullptr;
    TSEdit *R_EdPocHl2 = nullptr, *R_EdHLPoslKand2 = nullptr;
    JmenaKomiseSG *R_JmenaKomise_SG = nullptr;
    double m_s = 1.0; // screen pixels per inch / 96
    QString m_titulekHlavnihoOkna;
    QLabel *R_LabKontrolni = nullptr; // the second entry's banner
    QLabel *R_LabVarovaniZapisu = nullptr;
    QTimer *m_opakovaniZurnalu = nullptr;
    QTimer *m_cekaniNaKlid = nullptr; // the message of a failed save waits for a pause
    QString m_odlozenaZprava;
    bool m_ulozitHned = false;        // F2: a failed save is reported at once
    QLabel *R_LabOdmitnuti = nullptr; // why the last key was refused
};
