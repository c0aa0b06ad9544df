#pragma once

#include <QDialog>

class TSEdit;
class QPushButton;

// Asks how many copies of the record and the ballot copy to print (1 to 9).
class TZ_PocetKopii_F : public QDialog
{
    Q_OBJECT

public:
    explicit TZ_PocetKopii_F(QWidget *parent = nullptr);

    // The count chosen; 2 until the user confirms another.
    int PocetKopii = 2;

    TSEdit *Z_PocetKopii_Ed = nullptr;
    QPushButton *Z_OK_Btn = nullptr;

public slots:
    void accept() override;
    // There is no cancelling: the record is always printed at least once.
    void reject() override {}

protected:
    void showEvent(QShowEvent *event) override;
    // The window's close button confirms the number shown, like OK.
    void closeEvent(QCloseEvent *event) override;
};
