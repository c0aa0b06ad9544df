#pragma once

#include <QDialog>
#include <functional>

class KontrolniPorizeni;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

// The list of the fields that the first and the blind second entry of the votes typed
// differently. For each the commission says which value is right, or types it a third
// time; "Uložit shodné hlasy" is offered once no difference is left. The comparison
// itself decides everything: this form shows it and passes the choices on.
class TR_Rozdily_Form : public QDialog
{
    Q_OBJECT
public:
    TR_Rozdily_Form(KontrolniPorizeni &porovnani, QWidget *parent = nullptr);

    QTableWidget *R_Rozdily_SG = nullptr;
    QPushButton *R_Prvni_Btn = nullptr;
    QPushButton *R_Druhe_Btn = nullptr;
    QLineEdit *R_Treti_Ed = nullptr;
    QPushButton *R_Treti_Btn = nullptr;
    QPushButton *R_Ulozit_Btn = nullptr;
    QPushButton *R_Zpet_Btn = nullptr;

    // Test hook, as the message forms have: each queued action runs once, at the list's
    // next showing, from the list's own event loop, so that a test drives it by keys.
    static void nastavPriZobrazeni(std::function<void(TR_Rozdily_Form &)> akce);
    static void zrusPriZobrazeni();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void obnov();
    void vyber(int zdroj);
    void zadejTreti();
    // The row after `radek` that is still open (wrapping round); -1 when none is.
    int dalsiOtevreny(int radek) const;
    void naRadek(int radek);
    void poVyreseni(int radek);

    KontrolniPorizeni &m_porovnani;
    QLabel *m_zbyva = nullptr;
};
