#pragma once

#include <QDialog>

class QTextBrowser;

// The program's help: an HTML file installed beside the program, shown inside the
// program (an external browser may be missing and report success anyway).
class NapovedaOkno : public QDialog
{
    Q_OBJECT
public:
    explicit NapovedaOkno(QWidget *parent = nullptr);
    // Opens the topic `kotva` (a section's id; empty: the beginning); false (and nothing
    // shown) when the file is missing.
    bool otevri(const QString &soubor, const QString &kotva = QString());
    QTextBrowser *prohlizec() const { return m_browser; }

private:
    QTextBrowser *m_browser;
};
