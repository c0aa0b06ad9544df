#pragma once

#include <QDateTime>
#include <QDialog>
#include <functional>

class QLabel;
class QTimer;

// Shown once after start-up: the commission checks the computer's date and time,
// which become part of the record.
class TZ_Info_F : public QDialog
{
    Q_OBJECT
public:
    explicit TZ_Info_F(QWidget *parent = nullptr);

    // Tests replace the clock.
    void setHodiny(std::function<QDateTime()> hodiny) { m_hodiny = std::move(hodiny); }
    void obnov();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    std::function<QDateTime()> m_hodiny;
    QLabel *m_datum;
    QLabel *m_cas;
    QTimer *m_timer;
};
