#pragma once

#include "platform/Result.h"
#include "print/DokumentTisku.h"

#include <QDialog>
#include <QMargins>
#include <QPrinter>

class QComboBox;
class QLabel;
class QScrollArea;
class QToolButton;
class QPushButton;
class NahledStranky;

// The preview window: shows a composed document page by page at a chosen zoom and
// prints a page range of it to the current printer. One window serves every printout.
class TpreviewF : public QDialog
{
    Q_OBJECT

public:
    // Entries of the zoom list, in its order.
    enum class Lupa { Procent50, Procent100, CelaSirka, CelaStrana, Procent1000 };

    explicit TpreviewF(QWidget *parent = nullptr);
    ~TpreviewF() override;

    // Shows `dokument` modally, fitted to the width, one copy. The document's page range
    // follows the printer setup made here.
    int Ukaz(DokumentTisku &dokument);
    // The document shown (also without showing the window, for tests).
    void setDokument(DokumentTisku *dokument);
    DokumentTisku *dokument() const { return m_dokument; }

    // The current printer: direct printing and "Tisk" use it.
    QPrinter &tiskarna() { return m_tiskarna; }

    int PocetKopii = 1;
    int pocetStran() const;
    void jdiNaStranu(int strana);
    Lupa lupa() const { return m_lupa; }
    void nastavLupu(Lupa lupa);
    // Screen pixels per tenth of a millimetre at the current zoom.
    qreal meritko() const;

    // Takes over what the printer setup chose: the pages (all pages when no range was
    // chosen) and the copies (at least one).
    void prevezmiNastaveni(bool rozsah, int od, int doStrany, int kopie);

    // Prints pages odStrany..doStrany of the document to the current printer. Without a
    // printer, or when printing fails, the failure is also shown; a document without pages
    // (the button is disabled then) or a print under way is refused without a message box.
    Status tiskni();

    // A document that lists errors (the check protocol) offers the help of the error
    // selected: in the list "Chyba" above the page or by a click on its line.
    int pocetChyb() const;
    int vybranaChyba() const; // index into the document's errors; -1 when none
    // "Nápověda k chybě" and F1: asks for the help of the selected error.
    void napovedaKVybraneChybe();

signals:
    void napovedaKChybe(int chyba);

public slots:
    void prvniStrana();
    void predchoziStrana();
    void dalsiStrana();
    void posledniStrana();
    void nastaveniTiskarny();

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    // Keeps the window with its frame within the screen's available area.
    void vejdiSe();
    void dorovnejRamecek();
    QMargins ramecekOkna() const;
    void obnov();
    void prizpusobLupu();
    void naplnChyby();
    void oznacVybranouChybu();
    void klikNaStranu(QPointF bod);

    DokumentTisku *m_dokument = nullptr;
    QPrinter m_tiskarna;
    int m_strana = 0;
    Lupa m_lupa = Lupa::CelaSirka;
    bool m_tiskne = false;
    QMargins m_ramecek; // the window manager's frame the window was last fitted with (null: not known)

    QComboBox *m_lupaCB = nullptr;
    QToolButton *m_prvni = nullptr;
    QToolButton *m_predchozi = nullptr;
    QToolButton *m_dalsi = nullptr;
    QToolButton *m_posledni = nullptr;
    QLabel *m_stranaL = nullptr;
    QToolButton *m_nastaveni = nullptr;
    QPushButton *m_tisk = nullptr;
    QPushButton *m_zavrit = nullptr;
    QScrollArea *m_plocha = nullptr;
    NahledStranky *m_stranka = nullptr;
    QWidget *m_chyby = nullptr;
    QComboBox *m_chybaCB = nullptr;
    QPushButton *m_napovedaKChybe = nullptr;
};
