#pragma once

#include <QDialog>

class QLabel;

// Shown when the two council types' records of a precinct disagree in the counts they
// share: "Ano" goes on, "Ne" stops the export and the printing.
class TZ_info83_F : public QDialog
{
    Q_OBJECT
public:
    explicit TZ_info83_F(QWidget *parent = nullptr);

    // Texts with "\r" as line breaks; an empty text leaves its label empty.
    void nastavTexty(const QString &otazka, const QString &nadpis, const QString &popisky, const QString &hodnoty,
                     const QString &hodnotyJine);
    // True when the user answered "Ano".
    bool pokracovat() const { return result() == QDialog::Accepted; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    QLabel *m_otazka;
    QLabel *m_nadpis;
    QLabel *m_popisky;
    QLabel *m_hodnoty;
    QLabel *m_hodnotyJine;
};
