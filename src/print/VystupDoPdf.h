#pragma once

#include "print/VystupTisku.h"

#include <QString>

// Output of the command-line tool: every document handed over (printed or previewed)
// is written to one PDF file, the last one wins.
class VystupDoPdf : public VystupTisku
{
public:
    explicit VystupDoPdf(const QString &cesta) : m_cesta(cesta) {}

    Status tiskni(const DokumentTisku &dokument) override;
    Status nahled(DokumentTisku &dokument) override;

    int zapsano() const { return m_zapsano; }

private:
    QString m_cesta;
    int m_zapsano = 0;
};
