/*
 * Sends a composed document to the preview window's current printer, or shows it modally in that
 * window. Before printing, the job name, the copy count and the all-pages range are set on that
 * shared printer.
 */
#include "print/preview/VystupNaTiskarnu.h"

#include "print/Prehravani.h"
#include "print/preview/TpreviewF.h"

Status VystupNaTiskarnu::tiskni(const DokumentTisku &dokument)
{
    QPrinter &p = m_nahled.tiskarna();
    if (p.outputFormat() == QPrinter::PdfFormat && p.outputFileName().isEmpty())
        return Status::failure(QStringLiteral("Není k dispozici žádná tiskárna."));
    p.setDocName(dokument.nazevUlohy);
    p.setPrintRange(QPrinter::AllPages);
    int kopie = qMax(1, dokument.pocetKopii);
    p.setCopyCount(kopie);
    // A printer that makes copies itself gets the whole count and the page loop runs once;
    // otherwise the printer is set to one copy and the count goes to TiskniNaZarizeni.
    if (p.supportsMultipleCopies())
        kopie = 1;
    else
        p.setCopyCount(1);
    const int doStrany = dokument.doStrany > 0 ? dokument.doStrany : dokument.pocetStran();
    return TiskniNaZarizeni(dokument, p, dokument.odStrany, doStrany, kopie);
}

Status VystupNaTiskarnu::nahled(DokumentTisku &dokument)
{
    m_nahled.Ukaz(dokument);
    return Status();
}
