/*
 * Writes every document handed over, whether printed or previewed, to the one PDF path and counts
 * the successful writes.
 */
#include "print/VystupDoPdf.h"

#include "print/Prehravani.h"

Status VystupDoPdf::tiskni(const DokumentTisku &dokument)
{
    Status s = ZapisPdf(dokument, m_cesta);
    if (s.ok())
        ++m_zapsano;
    return s;
}

Status VystupDoPdf::nahled(DokumentTisku &dokument)
{
    return tiskni(dokument);
}
