#pragma once

#include "platform/Result.h"

#include <QString>
#include <QStringList>
#include <functional>

class Tisk;
class VystupTisku;

// The test page: corner marks of the printable area, the fonts the printouts need,
// Czech diacritics, text reaching the right margin, the proportions of the fixed and
// proportional fonts, a table of system facts and a contact form.
struct UdajeZkusebniStrany
{
    QString DatumVoleb;   // the station record's election days
    QString PismoSuffix;  // the station record's PismoCE
    QString Produkt;      // operating system's product name
    QString Tiskarna;     // the current printer
    QString SeznamPisem;  // from SeznamPisemTisku
    QString EmailPodpory; // a setting of the installation
    // The page model's resolution and page size, and the screen's resolution.
    int NahledDpi = 254;
    int NahledSirka = 2100;
    int NahledVyska = 2970;
    int ObrazovkaDpi = 96;

    // Product name, font list and screen resolution of this system.
    void zeSystemu();
};

// The fonts found among "Arial", "Arial CE", "Courier New", "Courier New CE", as the
// page lists them ("Arial, " ... "Courier New CE").
QString SeznamPisemTisku(const std::function<bool(const QString &)> &jePismo);

// The operating system's product name ("Debian GNU/Linux 12 (bookworm)").
QString NazevSystemu();

// Draws the page on the current canvas of `tisk`.
void SestavZkusebniStranu(Tisk &tisk, const UdajeZkusebniStrany &udaje);

// The whole printout: composed once and shown in the preview (`nahled`), or printed
// directly in `kopie` copies (at least one). The job title is "VYPIS".
[[nodiscard]] Status TiskZkusebniStrany(Tisk &tisk, const UdajeZkusebniStrany &udaje, bool nahled, int kopie,
                                        VystupTisku &vystup);
