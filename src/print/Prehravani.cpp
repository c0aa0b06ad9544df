/*
 * Replays recorded pages onto painters: onto a printer or PDF writer page by page, or onto a
 * raster image of one page. Every route scales the painter so that one unit is a tenth of a
 * millimetre. KresliStranu then turns each operation into Qt pens, fonts and shapes. ZapisPdf
 * drives TiskniNaZarizeni with a PDF writer.
 */
#include "print/Prehravani.h"

#include "platform/AtomicWrite.h"
#include "print/Pisma.h"

#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>

namespace {

// Tenths of a millimetre per inch, so device dots per unit is dpi / 254.
constexpr qreal JednotekNaPalec = 254.0;

QPen QtPero(const PeroTisku &p)
{
    QPen pen(Qt::black);
    // Zero or negative widths become 0, which Qt draws as a one-pixel cosmetic line.
    pen.setWidthF(p.sirka > 0 ? p.sirka : 0.0);
    switch (p.styl) {
    case StylCary::Plna:
        pen.setStyle(Qt::SolidLine);
        break;
    case StylCary::Teckovana:
        pen.setStyle(Qt::DotLine);
        break;
    case StylCary::Carkovana:
        pen.setStyle(Qt::DashLine);
        break;
    case StylCary::CerchovanaTecka:
        pen.setStyle(Qt::DashDotLine);
        break;
    }
    pen.setCapStyle(Qt::SquareCap);
    pen.setJoinStyle(Qt::MiterJoin);
    return pen;
}

QPageSize QtVelikost(Papir papir)
{
    return QPageSize(papir == Papir::A3 ? QPageSize::A3 : QPageSize::A4);
}

QPageLayout::Orientation QtOrientace(Orientace o)
{
    return o == Orientace::NaSirku ? QPageLayout::Landscape : QPageLayout::Portrait;
}

void NastavStranu(QPagedPaintDevice &zarizeni, const StranaTisku &strana)
{
    zarizeni.setPageSize(QtVelikost(strana.papir));
    zarizeni.setPageOrientation(QtOrientace(strana.orientace));
}

} // namespace

void KresliStranu(QPainter &painter, const StranaTisku &strana)
{
    // save and restore hand the painter back unchanged; having no brush keeps rectangles unfilled.
    painter.save();
    painter.setBrush(Qt::NoBrush);
    for (const OperaceKresleni &op : strana.operace) {
        switch (op.druh) {
        case OperaceKresleni::Druh::Text:
            painter.setPen(Qt::black);
            painter.setFont(pisma::QtPismo(op.pismo));
            // drawText takes the baseline, so the recorded top of the line cell is moved down by
            // the font's ascent.
            painter.drawText(QPointF(op.x1, op.y1 + pisma::Uvodni(op.pismo)), op.text);
            break;
        case OperaceKresleni::Druh::Cara:
            painter.setPen(QtPero(op.pero));
            painter.drawLine(QPointF(op.x1, op.y1), QPointF(op.x2, op.y2));
            break;
        case OperaceKresleni::Druh::Obdelnik:
            painter.setPen(QtPero(op.pero));
            // normalized gives the same rectangle whatever order the corners were recorded in.
            painter.drawRect(QRectF(QPointF(op.x1, op.y1), QPointF(op.x2, op.y2)).normalized());
            break;
        }
    }
    painter.restore();
}

Status TiskniNaZarizeni(const DokumentTisku &dokument, QPagedPaintDevice &zarizeni, int od, int doStrany, int kopie)
{
    // Clamping turns an od of 0 into 1, and a doStrany of 9 on a 3-page document into 3; a range
    // from 4 to 3 is refused.
    od = qMax(1, od);
    doStrany = qMin(doStrany, dokument.pocetStran());
    if (od > doStrany)
        return Status::failure(QStringLiteral("Dokument nemá žádnou stránku k tisku."));
    kopie = qMax(1, kopie);

    // The first page's size and orientation are set before begin; later pages set theirs before
    // newPage.
    NastavStranu(zarizeni, dokument.strana(od - 1));
    QPainter painter;
    if (!painter.begin(&zarizeni))
        return Status::failure(QStringLiteral("Tisk se nepodařilo zahájit."));
    bool prvni = true;
    // Copies repeat the whole range, so two copies of pages 1-2 print 1, 2, 1, 2.
    for (int k = 0; k < kopie; ++k) {
        for (int i = od; i <= doStrany; ++i) {
            const StranaTisku &strana = dokument.strana(i - 1);
            if (!prvni) {
                NastavStranu(zarizeni, strana);
                if (!zarizeni.newPage()) {
                    painter.end();
                    return Status::failure(QStringLiteral("Tisk další stránky se nepodařil."));
                }
            }
            prvni = false;
            // The reset keeps the per-page scale from compounding; a 1200 dpi PDF gets about 4.72
            // dots per unit.
            painter.resetTransform();
            painter.scale(zarizeni.logicalDpiX() / JednotekNaPalec, zarizeni.logicalDpiY() / JednotekNaPalec);
            KresliStranu(painter, strana);
        }
    }
    if (!painter.end())
        return Status::failure(QStringLiteral("Tisk se nepodařilo dokončit."));
    return Status();
}

Status ZapisPdf(const DokumentTisku &dokument, const QString &cesta)
{
    if (dokument.jePrazdny())
        return Status::failure(QStringLiteral("Dokument je prázdný, soubor PDF nebyl zapsán."));
    // Written beside the target and renamed at the end, so a failed run leaves no
    // half-written file under the requested name.
    return platform::writeFileAtomically(cesta, [&dokument](QIODevice &soubor) {
        QPdfWriter pdf(&soubor);
        pdf.setResolution(1200);
        pdf.setTitle(dokument.nazevUlohy);
        pdf.setCreator(QStringLiteral("Velomir"));
        // Zero margins put the device origin at the paper's corner, where page coordinates start.
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        return TiskniNaZarizeni(dokument, pdf, 1, dokument.pocetStran());
    });
}

QImage VykresliStranu(const StranaTisku &strana, qreal dpi)
{
    const QSize v = strana.velikost();
    const qreal k = dpi / JednotekNaPalec;
    // At 96 dpi an A4 portrait page is 794 x 1123 pixels; qMax keeps each side at least one pixel.
    QImage img(qMax(1, qRound(v.width() * k)), qMax(1, qRound(v.height() * k)), QImage::Format_RGB32);
    // 96 dpi gives 3780 dots per metre, the same density as the measuring surface.
    img.setDotsPerMeterX(qRound(dpi / 0.0254));
    img.setDotsPerMeterY(qRound(dpi / 0.0254));
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.scale(k, k);
    KresliStranu(p, strana);
    p.end();
    return img;
}
