#pragma once

#include "platform/Result.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QTextBrowser;

// The program's help: an HTML file installed beside the program, shown inside the
// program (an external browser may be missing and report success anyway). Not modal:
// the window it was opened from (a message about an error, the check protocol) stays
// usable beside it. Ctrl+F or the "Hledat" field finds a word in it.
class NapovedaOkno : public QDialog
{
    Q_OBJECT
public:
    explicit NapovedaOkno(QWidget *parent = nullptr);
    // Opens the topic `kotva` (a section's id; empty: the beginning); a missing file is a
    // failure that names it (and nothing is shown).
    [[nodiscard]] Status otevri(const QString &soubor, const QString &kotva = QString());
    QTextBrowser *prohlizec() const { return m_browser; }

    // The section of the help that explains the error with the number `chyba`.
    static QString kotvaChyby(int chyba);

    // Finds the text of the "Hledat" field after the current selection (before it when
    // `dozadu`), from the other end when the end is reached; false when the help does not
    // contain it (the window then says so).
    bool hledej(bool dozadu = false);

protected:
    void showEvent(QShowEvent *event) override;

private:
    QLineEdit *m_hledat;
    QLabel *m_vysledek;
    QPushButton *m_dalsi;
    QPushButton *m_predchozi;
    QTextBrowser *m_browser;
};
