#pragma once

#include <QList>
#include <QSize>
#include <QString>

// The page model every printout draws on. Coordinates are tenths of a millimetre, x to
// the right, y downwards, from the top-left corner of the printable area. Pages are
// composed once and kept as lists of drawing operations, so that the same pages can be
// shown in the preview, sent to a printer or written to a PDF file, and so that tests
// can read what was drawn where without looking at pixels.

enum class Papir { A4, A3 };
enum class Orientace { NaVysku, NaSirku };

// Font of a drawing operation, as a document asks for it ("Arial", size in points as a
// 96-dpi printout understands it). Resolution to an installed font happens at output.
struct PismoTisku
{
    QString jmeno = QStringLiteral("Arial");
    int velikost = 10;
    // A size given in points, converted to whole 0.1 mm units (0: from `velikost`).
    int jednotky = 0;
    bool tucne = false;
    bool kurziva = false;
    bool podtrzene = false;
    bool preskrtnute = false;

    bool operator==(const PismoTisku &) const = default;
};

enum class StylCary { Plna, Teckovana, Carkovana, CerchovanaTecka };

struct PeroTisku
{
    int sirka = 1; // tenths of a millimetre; 0 draws the thinnest line the device has
    StylCary styl = StylCary::Plna;

    bool operator==(const PeroTisku &) const = default;
};

// One recorded drawing operation. Texts are placed by the top of their line cell, as
// the documents' coordinates are written, not by their baseline.
struct OperaceKresleni
{
    enum class Druh {
        Text,     // text at (x1, y1), top-left
        Cara,     // line from (x1, y1) to (x2, y2)
        Obdelnik, // outline of the rectangle with corners (x1, y1) and (x2, y2), not filled
    };

    Druh druh = Druh::Text;
    int x1 = 0;
    int y1 = 0;
    int x2 = 0;
    int y2 = 0;
    QString text;
    PismoTisku pismo; // texts
    PeroTisku pero;   // lines and rectangles

    bool operator==(const OperaceKresleni &) const = default;
};

struct StranaTisku
{
    Papir papir = Papir::A4;
    Orientace orientace = Orientace::NaVysku;
    QList<OperaceKresleni> operace;

    // Paper size in tenths of a millimetre for the page's orientation.
    QSize velikost() const;
};

// Where a line of a document stands: its page (0-based) and its height on it.
struct RadekNaStrane
{
    int strana = 0;
    int y1 = 0;
    int y2 = 0;

    bool operator==(const RadekNaStrane &) const = default;
};

// An error a document lists (the check protocol): its number, its text as printed and
// the lines that print it, so that the preview can offer the error's help for a line.
struct ChybaVDokumentu
{
    int chyba = 0;
    QString text;
    QList<RadekNaStrane> radky;

    bool operator==(const ChybaVDokumentu &) const = default;
};

class DokumentTisku
{
public:
    // Job title handed to the printer and written as the PDF title.
    QString nazevUlohy;
    // The page range to print (1-based, inclusive); set by composition to all pages and
    // changed by the printer setup of the preview.
    int odStrany = 1;
    int doStrany = 0;
    // Copies a printer makes of the range.
    int pocetKopii = 1;
    // The errors the document lists, in order (empty for every document but the check
    // protocol).
    QList<ChybaVDokumentu> chyby;

    int pocetStran() const { return int(m_strany.size()); }
    bool jePrazdny() const { return m_strany.isEmpty(); }
    const StranaTisku &strana(int index) const { return m_strany.at(index); }
    const QList<StranaTisku> &strany() const { return m_strany; }

    void vymaz();
    // Appends an empty page and returns it. Pointers to earlier pages stay valid only
    // until the next call.
    StranaTisku &pridejStranu(Papir papir, Orientace orientace);
    StranaTisku &posledniStrana() { return m_strany.last(); }

    // A dry run (to count sheets) keeps the page count but records no operations.
    bool zaznamenavat() const { return m_zaznamenavat; }
    void setZaznamenavat(bool ano) { m_zaznamenavat = ano; }

private:
    QList<StranaTisku> m_strany;
    bool m_zaznamenavat = true;
};

// Paper size in tenths of a millimetre, portrait.
QSize VelikostPapiru(Papir papir);
