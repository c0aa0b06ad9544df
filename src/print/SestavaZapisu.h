#pragma once

#include "print/DokumentTisku.h"
#include "print/TiskZapisu.h"

#include <QChar>
#include <QString>
#include <QStringList>
#include <climits>

class Tisk;

// One composition of the record with its ballot copy. The sheets are drawn by the
// files TiskZapisuPrvniList.cpp (sections I and II), TiskZapisuPokracovani.cpp (the
// party table, section III and the footer) and TiskHlasovacihoListku.cpp.
class SestavaZapisu
{
public:
    SestavaZapisu(Tisk &tisk, const UdajeZapisu &udaje, const ParametryZapisu &parametry);

    void sestav();

private:
    // --- first sheet
    void prvniList();
    void hlavickaZapisu();
    void oddilI();
    void druhyDen();
    struct Alternativa;
    void alternativa(const Alternativa &a);
    void stiznostiASchranka();
    // `slovo` (struck through or not) and its "*)" mark; returns the x after the mark.
    int slovoSHvezdickou(int x, const QString &slovo, bool preskrtnout, const QString &znacka);
    void oddilII();
    void vysvetlivky();

    // --- continuation sheet
    void pokracovani();
    void tabulkaStran();
    void oddilIII();
    // The further members' names in three columns below the heading just drawn.
    // `limit`: after a full row, a cursor below it closes the sheet; `novyList` starts
    // the next one. `limitPosledni`: the same after a last row of one or two names.
    void jmenaClenu(int limit, void (SestavaZapisu::*novyList)(), int limitPosledni = INT_MAX);
    void novyListOddiluIII();
    // The data file's name and fingerprint in their box; the height it takes (0 without
    // a fingerprint), which the names leave free on the last sheet.
    void otiskDat();
    int vyskaOtisku() const;
    // The fingerprint's lines as they fit between the box's edges in the current font.
    QStringList radkyOtisku() const;
    void novyListJmenListku();
    // The footer of every sheet.
    void pata();

    // --- ballot copy
    void hlavickaListku();
    void novyListJeLiTreba();
    void stranaListku(int n);
    void zaverListku();
    int pravyOkrajBoxu() const;

    // --- helpers
    int sirka(const QString &text) const;
    int sirka(const QString &text, QChar styl) const;
    int sirka(const QString &text, QChar styl, int velikost) const;
    int velikost() const;
    void nastavVelikost(int velikost);
    void text(int radky, int x, int y, const QString &text, QChar styl = QLatin1Char(' '));
    // Right-aligned so that it ends at `xKonec`, on the cursor line + y.
    void vpravo(int xKonec, int y, const QString &text, QChar styl = QLatin1Char(' '));
    // A typed value over its dot leader: trailing spaces cut, `nad` units above the
    // line, in a smaller size when it would run past `xMax`.
    void udaj(int x, const QString &text, int nad = 12, QChar styl = QLatin1Char('B'), int xMax = -1);
    // A long text (normal style) from `x` to the right margin, the rest over the dot
    // lines below (`radkuTecek` of them), smaller when it would not fit them.
    void udajSeZlomem(int x, const QString &text, int radkuTecek);
    // `text` broken into the part that fits from `x` to the right margin and the lines
    // that follow it from the left margin, in the current size.
    QStringList rozdel(int x, const QString &text) const;
    void cara(int x1, int y1, int x2, int y2, int pero);
    void obdelnik(int x1, int y1, int x2, int y2, int pero);
    // Text with dots appended up to the right margin.
    QString sTeckami(int x, const QString &text) const;

    Tisk &t;
    const UdajeZapisu &u;
    const ParametryZapisu &p;
    bool m_vyplnen = false;
    bool m_prvniPata = true;
    int m_boxVpravo = 0; // right edge of the ballot copy's vote box
};
