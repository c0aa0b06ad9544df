#pragma once

#include "print/DokumentTisku.h"

#include <QString>

// The canvas of the page being drawn. It keeps a current font and pen, like the
// canvas of a printer, and records every operation on the last page of its document.
// The font and pen stay as they are when a new page begins.
class Platno
{
public:
    explicit Platno(DokumentTisku *dokument = nullptr) : m_dokument(dokument) {}

    void setDokument(DokumentTisku *dokument) { m_dokument = dokument; }
    DokumentTisku *dokument() const { return m_dokument; }

    PismoTisku font;
    PeroTisku pen;

    // Text with its line cell's top-left corner at (x, y), in the current font.
    void textOut(int x, int y, const QString &text);
    void moveTo(int x, int y);
    // Line from the current position to (x, y), which becomes the current position.
    void lineTo(int x, int y);
    void line(int x1, int y1, int x2, int y2);
    // Outline only; what lies beneath stays visible.
    void rectangle(int x1, int y1, int x2, int y2);

    // Width of `text` in the current font, in tenths of a millimetre at 96 dots per inch.
    int textWidth(const QString &text) const;

private:
    void zaznamenej(const OperaceKresleni &op);

    DokumentTisku *m_dokument = nullptr;
    int m_x = 0;
    int m_y = 0;
};
