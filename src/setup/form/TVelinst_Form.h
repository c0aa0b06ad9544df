#pragma once

#include "setup/Instalace.h"

#include <QDialog>
#include <functional>
#include <memory>

class QCheckBox;
class QFrame;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class TSEdit;
class VystupTisku;
class Odinstalace;

// The setup program's one form: the password, disk and directory, precinct and
// receiving-point panels, and the uninstall panel when the program runs under the
// uninstaller's name. It only shows, reads and calls; the work is done by Instalace and
// Odinstalace (long steps on a worker thread, so that the window keeps painting).
class TVelinst_Form : public QDialog
{
    Q_OBJECT

public:
    // What the form takes from its surroundings; tests replace the parts they need.
    struct Prostredi
    {
        QString programSetupu; // the running program's file
        QString slozkaNabidky; // empty: the user's applications folder
        QString slozkaPlochy;  // empty: the user's desktop
        std::function<bool()> jeTiskarna;
        // Chooses the folder of "Změnit adresář" (start folder in, chosen folder out;
        // empty when cancelled).
        std::function<QString(const QString &)> vyberAdresare;
        // Where the protocol goes when no printer is installed (empty: not printed).
        std::function<QString()> souborPdf;
        // Replaces the printer altogether (tests).
        VystupTisku *vystup = nullptr;
        std::function<QDateTime()> hodiny;
    };

    explicit TVelinst_Form(Prostredi prostredi, QWidget *parent = nullptr);
    ~TVelinst_Form() override;

    // The start sequence. Afterwards ukonceno() tells whether the program ends at once.
    void Inicializace();
    bool ukonceno() const { return m_ukonceno; }
    // True while a long step runs on the worker thread.
    bool pracuje() const { return m_pracuje; }
    Instalace *instalace() const { return m_instalace.get(); }

signals:
    void ukonceni();

protected:
    void reject() override;

private:
    void vytvorOvladace();
    QFrame *panel(const char *jmeno);
    TSEdit *edit(QFrame *panel, const char *jmeno, const QString &popisek, int y, int x = 170, int sirka = 150);
    void ukazPanel(QFrame *panel);
    void ukonci();
    // Shows a failure; a fatal one ends the program. False when the step failed.
    bool zpracuj(const KrokInstalace &krok);
    void drzFokus(QWidget *w);
    void spustNaPozadi(const std::function<void()> &prace);

    // Panels and handlers.
    void KontrolaHesla();
    void naplnDisky();
    void EInstalovatNaDiskExit();
    void EInstalovatNaDiskClick();
    void ZmenitAdresar();
    void Pokracovat();
    void ukazInstalacniPanel();
    void PripravPracovniAdresar();
    void ukazPanelOkrsku();
    void ECisloObceExit();
    void ECisloOkrskuExit();
    void ukazPanelPM();
    void EStaniceExit();
    void CastecnaInstalace(int klavesa);
    void EHesloSpravceExit();
    void EOpakovaniHeslaExit();
    void EInstalujeExit();
    void BInstalovat();
    bool tiskniProtokol(const QStringList &radky);
    void naplnOdinstalaci();
    void OdebratVse();
    void BOdebratClick();

    bool eventFilter(QObject *o, QEvent *e) override;

    Prostredi m_prostredi;
    std::unique_ptr<Instalace> m_instalace;
    std::unique_ptr<Odinstalace> m_odinstalace;
    UdajeInstalace m_udaje;
    QString m_titulek;
    QStringList m_disky;
    bool m_ukonceno = false;
    bool m_pracuje = false;
    bool m_obecPrijata = false;
    bool m_tiskarna = false;

    QLabel *Panel1 = nullptr;
    QLabel *LInstaluji = nullptr;
    QProgressBar *m_prubeh = nullptr;
    QPlainTextEdit *MLog = nullptr;

    QFrame *PInstalacniHeslo = nullptr;
    TSEdit *EInstalacniHeslo = nullptr;

    QFrame *PDiskAdresar = nullptr;
    TSEdit *EInstalovatNaDisk = nullptr;
    QLabel *LDisky = nullptr;
    TSEdit *EAdresar = nullptr;
    QLabel *MDiskAdresar = nullptr;
    QPushButton *BZmenitAdresar = nullptr;
    QPushButton *BPokracovat = nullptr;

    QFrame *POkrsek = nullptr;
    TSEdit *ECisloObce = nullptr;
    QLabel *LNazevObce = nullptr;
    TSEdit *ECisloOkrsku = nullptr;
    QPushButton *BInstalovaOkrsek = nullptr;
    QLabel *MDemoverze = nullptr;

    QFrame *PPrebiraciMisto = nullptr;
    TSEdit *EStanice = nullptr;
    TSEdit *ECisloPM = nullptr;
    QLabel *LNazevPM = nullptr;
    QCheckBox *CheckBox1 = nullptr;
    TSEdit *EHesloSpravce = nullptr;
    TSEdit *EOpakovaniHesla = nullptr;
    TSEdit *EInstaluje = nullptr;
    QPushButton *BInstalovatPM = nullptr;

    QFrame *POdinstalace = nullptr;
    QListWidget *CheckListBox1 = nullptr;
    QCheckBox *CheckBox2 = nullptr;
    QPushButton *BOdebrat = nullptr;
};
