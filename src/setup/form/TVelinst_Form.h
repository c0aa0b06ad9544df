#pragma once

#include "setup/PostupInstalace.h"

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

// The setup program's one form: the password, disk and directory, precinct and
// receiving-point panels, and the uninstall panel when the program runs under the
// uninstaller's name. It only shows, reads and calls: the order of the steps, every
// field rule, every message and when the program ends belong to PostupInstalace (long steps run on a worker
// thread, so that the window keeps painting).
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
        // The printer of the protocol (empty: the default printer).
        QString tiskarna;
        // Replaces the printer altogether (tests).
        VystupTisku *vystup = nullptr;
        std::function<QDateTime()> hodiny;
    };

    explicit TVelinst_Form(Prostredi prostredi, QWidget *parent = nullptr);
    ~TVelinst_Form() override;

    // The start sequence. Afterwards ukonceno() tells whether the program ends at once.
    void Inicializace();
    bool ukonceno() const { return m_ukonceno; }
    PostupInstalace *postup() const { return m_postup.get(); }

signals:
    void ukonceni();

protected:
    void reject() override;

private:
    class Uzivatel;

    void vytvorOvladace();
    QFrame *panel(const char *jmeno);
    TSEdit *edit(const char *jmeno, const QString &popisek);
    void ukazPanel(QFrame *panel);
    void ukonci();
    // Shows the step's messages, then the workflow's state; ends the program when the
    // workflow says so.
    void zobraz(const VysledekKroku &krok);
    void obnov();
    QWidget *pole(PoleInstalace p) const;
    void spustNaPozadi(const std::function<void()> &prace);
    // A field's exit: the workflow's check, unless the form is busy or gone.
    void opustenePole(QWidget *panel, const std::function<VysledekKroku()> &krok);

    void BInstalovat();
    void naplnOdinstalaci();
    void OdebratVse();
    void BOdebratClick();

    bool eventFilter(QObject *o, QEvent *e) override;

    Prostredi m_prostredi;
    std::unique_ptr<PostupInstalace> m_postup;
    std::unique_ptr<Uzivatel> m_uzivatel;
    bool m_ukonceno = false;
    bool m_pracuje = false;
    bool m_obnovuje = false;
    bool m_jeTiskarna = false;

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
