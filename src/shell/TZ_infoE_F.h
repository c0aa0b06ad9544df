#pragma once

#include <QDialog>
#include <functional>

class QLabel;
class QToolButton;

// Information dialog of the export: a heading and a text set by the caller, OK, and
// (after an export to a removable volume) a button that removes the volume safely.
class TZ_infoE_F : public QDialog
{
    Q_OBJECT
public:
    explicit TZ_infoE_F(QWidget *parent = nullptr);

    // Texts with "\r" as line breaks; an empty text leaves its label empty.
    void nastavTexty(const QString &titulek, const QString &infoTitulek, const QString &infoText);
    // Shows the removal button, which calls `odeber` (true: the volume is gone).
    void nastavOdebrani(const QString &jednotka, std::function<bool(const QString &)> odeber);
    void skryjOdebrani();

    QString infoTitulek() const;
    QString infoText() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void odebrat();

    QLabel *m_titulek2;
    QLabel *m_titulek3;
    QToolButton *m_odebrat;
    QString m_jednotka;
    std::function<bool(const QString &)> m_odeber;
};
