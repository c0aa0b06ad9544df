/*
 * Collects the texts of a step's messages, dropping captions and kinds.
 */
#include "postup/VysledekKroku.h"

QStringList VysledekKroku::texty() const
{
    QStringList t;
    for (const Hlaska &h : hlaseni)
        t << h.text;
    return t;
}
