#pragma once

#include "platform/Result.h"
#include "print/DokumentTisku.h"

// Where a composed document goes. The program hands it to the current printer or to
// the preview window; the command-line tool writes a PDF file; tests record it.
class VystupTisku
{
public:
    virtual ~VystupTisku() = default;

    // Direct printing: the pages odStrany..doStrany of the document to the current
    // printer as one job titled with the document's job title.
    [[nodiscard]] virtual Status tiskni(const DokumentTisku &dokument) = 0;
    // The preview window, modal; the user may print from it (and change the range).
    [[nodiscard]] virtual Status nahled(DokumentTisku &dokument) = 0;
};
