/*
 * Gives paper sizes in tenths of a millimetre and resets or grows a document's page list.
 */
#include "print/DokumentTisku.h"

QSize VelikostPapiru(Papir papir)
{
    switch (papir) {
    case Papir::A3:
        return QSize(2970, 4200);
    case Papir::A4:
        break;
    }
    // A4, and any value not listed above, gives 2100 x 2970, which is 210 x 297 mm.
    return QSize(2100, 2970);
}

QSize StranaTisku::velikost() const
{
    const QSize s = VelikostPapiru(papir);
    // Landscape swaps the sides, so A4 becomes 2970 x 2100.
    return orientace == Orientace::NaSirku ? s.transposed() : s;
}

void DokumentTisku::vymaz()
{
    m_strany.clear();
    odStrany = 1;
    // A doStrany of 0 below an odStrany of 1 leaves an empty range until composition sets it.
    doStrany = 0;
    pocetKopii = 1;
    chyby.clear();
}

StranaTisku &DokumentTisku::pridejStranu(Papir papir, Orientace orientace)
{
    StranaTisku s;
    s.papir = papir;
    s.orientace = orientace;
    m_strany.append(s);
    return m_strany.last();
}
