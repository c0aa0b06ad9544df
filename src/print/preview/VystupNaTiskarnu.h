#pragma once

#include "print/VystupTisku.h"

class TpreviewF;

// Output of the program: direct printing goes to the preview window's current
// printer, the preview is that window, shown modally.
class VystupNaTiskarnu : public VystupTisku
{
public:
    explicit VystupNaTiskarnu(TpreviewF &nahled) : m_nahled(nahled) {}

    Status tiskni(const DokumentTisku &dokument) override;
    Status nahled(DokumentTisku &dokument) override;

private:
    TpreviewF &m_nahled;
};
