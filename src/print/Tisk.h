#pragma once

#include "platform/Result.h"
#include "print/DokumentTisku.h"
#include "print/Platno.h"

#include <QDateTime>
#include <QString>
#include <functional>

class VystupTisku;

// The layout state and drawing operations shared by every printout. A printout calls
// InicializaceTisku, begins its document (ZacatekTisku, VratCanvas), draws line by line
// with the cursor PoziceY, starts pages as its page-end detection asks, and ends with
// KonecTisku. Units are tenths of a millimetre; font sizes are those of a printout at
// 96 dots per inch.
//
// The public fields carry the names the document layouts are written in.
class Tisk
{
public:
    Tisk();

    // --- Layout state (defaults set by InicializaceTisku) -------------------------
    int PoziceY = 0;         // y of the current line (the cursor)
    int Radek = 50;          // line step
    int RadekPaty = 50;      // line step of page footers
    int PravyOkraj = 1900;   // right edge of the text area
    int LevyOkraj = 200;     // x of left-aligned texts
    int HorniOkraj = 0;      // top of the text area
    int DolniHranice = 2700; // bottom of the text area
    int DolniOdsazeni = 35;  // footer distance above DolniHranice; bottom reserve
    int PosunX = 0;          // added to the x of every text drawn
    int OdsazeniX = 0;       // extra x offset of the counting sheets
    int PismoZaklad = 24;
    int PismoNormal = 26;
    int PismoMale = 16;
    int PismoVelke = 32;
    int PuvodniVelikost = 0;
    bool ObnovitVelikost = false; // next text operation restores PuvodniVelikost after it
    bool BezDiakritiky = false;
    bool HlidatKonec = false; // watch the next cursor advance for the end of the page
    int CisloStrany = 1;
    int ZalomenoNa = 1;
    int ListCislo = 1;
    int ListuCelkem = 0;
    int KopieCislo = 1;
    int PocetVytisku = 1;
    QString DatumTisku; // "dd.mm.yyyy"
    QString CasTisku;   // "hh:mm"
    QString PrefixTisku = QStringLiteral("ZQ");
    QString KontrolniCislo; // 12 characters, right-aligned
    QString PismoSuffix;    // " CE" or empty
    QString VerzeTisku = QStringLiteral("5.1507.22");

    Papir papir = Papir::A4;
    Orientace orientace = Orientace::NaVysku;

    // Direct printing: KonecTisku hands the document to the printer of `vystup`.
    bool PrimyTisk = false;
    VystupTisku *vystup = nullptr;

    // The clock of DatumTisku and CasTisku (tests fix it).
    std::function<QDateTime()> hodiny;

    // Defaults of every printout; KontrolniCislo from the summary record's control value.
    void InicializaceTisku(double kontrola = 0.0);
    // The instant the clock reads now.
    QDateTime ted() const;

    // --- Measuring and string operations -------------------------------------------
    // Width in the canvas's current font, or in `pismo`, at 96 dots per inch.
    int SirkaTextu(const QString &text) const;
    int SirkaTextu(const QString &text, const PismoTisku &pismo) const;
    // The smallest count (1..499) of dots wider than x2 - x1; 0 when x2 < x1 or none.
    int PocetTecek(int x1, int x2) const;
    QString Tecky(int x1, int x2) const;
    QString TextKTisku(const QString &text) const;
    // 1-based position after which to break `text` to fit between x1 and x2, or 0
    // when it fits whole (or x2 < x1).
    int MistoZlomu(const QString &text, int x1, int x2) const;
    // As MistoZlomu, but the head always fits between x1 and x2: where MistoZlomu finds
    // no place, or one past x2, the last break character near the end that fits, else
    // the last character that fits. 0 only when the text fits.
    int ZlomDoSirky(const QString &text, int x1, int x2) const;

    // --- Drawing operations ---------------------------------------------------------
    // radky > 0 first advances the cursor by radky lines and runs the page-end test.
    // Style codes: ' ' normal, '-' struck out, 'B' bold, 'I' italic, 'U' underlined;
    // the style holds for the one text and is reset to normal after it.
    void TiskniText(int radky, int x, int y, const QString &text, QChar styl = QLatin1Char(' '));
    void TiskniNaStred(int radky, int x1, int x2, const QString &text, QChar styl = QLatin1Char(' '), int y = 0);
    // y = 0: the cursor line; y < 0: relative to it; y > 0: absolute (footers).
    void TiskniRadek(int radky, int x, int y, const QString &text);
    void Hvezdicky(int x, int y, int n);
    // "Arial" or "Courier New" with PismoSuffix, black.
    void NastavPismo(const QString &jmeno);

    // Font size and style of the canvas.
    void NastavVelikost(int velikost);
    // A size in printer's points (1/72 inch), as a line printer's font is given.
    void NastavVelikostBodu(double body);
    void NastavStyl(QChar styl);
    // The next text operation draws in `velikost` and then returns to the current size.
    void JednorazovaVelikost(int velikost);

    // The page-end detection's break: ZalomenoNa := CisloStrany, CisloStrany + 1, stop
    // watching.
    void ZalomStranu();
    // A break was detected and the document has not started its new page yet.
    bool JeZalomeno() const { return ZalomenoNa != CisloStrany; }

    // --- The document ---------------------------------------------------------------
    void ZacatekTisku();
    // The first call begins the document, later calls start a new page; returns the
    // canvas of the page.
    Platno &VratCanvas();
    // Ends the document; in direct printing it goes to the printer of `vystup`.
    [[nodiscard]] Status KonecTisku();

    Platno &platno() { return m_platno; }
    const Platno &platno() const { return m_platno; }
    DokumentTisku &dokument() { return m_dokument; }
    const DokumentTisku &dokument() const { return m_dokument; }
    int PocetStran() const { return m_pocetStran; }

private:
    void Posun(int radky, bool testText);
    void PoOperaci();

    DokumentTisku m_dokument;
    Platno m_platno;
    int m_pocetStran = 0;
};
