#pragma once

#include "platform/Result.h"
#include "print/DokumentTisku.h"

#include <QImage>
#include <QString>

class QPainter;
class QPagedPaintDevice;

// Replaying composed pages onto real devices.

// Draws the operations of one page. The painter's coordinates must be tenths of a
// millimetre (scale it by the device's dots per inch / 254 first).
void KresliStranu(QPainter &painter, const StranaTisku &strana);

// Pages od..do (1-based, clamped to the document), the whole range `kopie` times, on
// a paged device (a PDF writer or a printer): each page in its own paper size and
// orientation, drawn from the device's origin (the printable area's corner).
[[nodiscard]] Status TiskniNaZarizeni(const DokumentTisku &dokument, QPagedPaintDevice &zarizeni, int od, int doStrany,
                                      int kopie = 1);

// The document as a PDF file; the text stays text.
[[nodiscard]] Status ZapisPdf(const DokumentTisku &dokument, const QString &cesta);

// One page on white at `dpi` dots per inch.
QImage VykresliStranu(const StranaTisku &strana, qreal dpi);
