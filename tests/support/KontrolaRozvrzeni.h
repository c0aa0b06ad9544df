#pragma once

#include "print/DokumentTisku.h"

#include <QRect>
#include <QRectF>
#include <QString>
#include <QStringList>

// Layout checks on recorded drawing operations: every text inside the area its page
// allows, no two texts over each other, no text across a line of a frame or table.
namespace printtest {

// Where the ink of a text lies: a part of a text operation, measured in its font.
struct Inkoust
{
    QRectF box;    // the glyphs' ink from the height of a capital to the baseline
    QString text;  // the part
    bool vodici;   // a leader (dots, dotted blanks), written over on purpose
    bool skrtnuti; // underscores that cross out a row, across the table on purpose
};

// A text operation split into its leaders and the parts between them.
QList<Inkoust> CastiTextu(const OperaceKresleni &op);

// The findings on one page, each a readable line naming the texts (and the line) at
// fault. `plocha` is the area every text's ink must stay inside.
QStringList KontrolaStrany(const StranaTisku &strana, const QRect &plocha);

// KontrolaStrany on every page; each finding is prefixed with "page n: ".
QStringList KontrolaDokumentu(const DokumentTisku &dokument, const QRect &plocha);

} // namespace printtest
