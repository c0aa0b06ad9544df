#include "print/TiskProtokoluInstalace.h"

#include "print/Tisk.h"
#include "print/VystupTisku.h"

Status TiskProtokoluInstalace(Tisk &t, const QStringList &radky, const QString &pismoSuffix, VystupTisku &vystup)
{
    t.PismoSuffix = pismoSuffix;
    t.InicializaceTisku();
    t.dokument().nazevUlohy = QStringLiteral("Protokol o instalaci");
    t.PrimyTisk = true;
    t.vystup = &vystup;
    t.ZacatekTisku();
    t.VratCanvas();
    t.NastavPismo(QStringLiteral("Courier New"));
    t.NastavVelikostBodu(12);
    // A line printer's lines: one text line per line step of a 12-point font.
    t.Radek = 50;
    t.PoziceY = t.HorniOkraj;
    for (const QString &r : radky)
        t.TiskniRadek(1, 100, 0, r);
    Status s = t.KonecTisku();
    t.PrimyTisk = false;
    return s;
}
