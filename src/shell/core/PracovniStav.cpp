/*
 * Builds the precinct key for a council type from the station record, asks the register which of
 * the two council types it lists for that precinct, and formats the status bar texts.
 */
#include "shell/core/PracovniStav.h"

#include "data/NazvySouboru.h"
#include "data/Registr.h"
#include "platform/PathResolver.h"

TOkrsekRec AktualniOkrsekPro(const TStanice &stanice, int typZastup)
{
    TOkrsekRec o;
    o.Obec = stanice.Obec;
    o.Okrsek = stanice.Okrsek;
    o.TypZastup = QString::number(typZastup);
    return o;
}

Result<PracovniStav> ZjistiTypyZastupitelstev(const Adresare &adresare, const TStanice &stanice, PracovniStav stav)
{
    const QString okrsky = platform::resolvePath(adresare.AdresarStanice, soubory::Okrsky);
    // Type 2 is tried after type 1, so when both are listed PomTypZastup ends as 2; when neither
    // is, it keeps the value passed in.
    for (int typ = 1; typ <= 2; ++typ) {
        TOkrsekRec o = AktualniOkrsekPro(stanice, typ);
        Result<bool> found = NajdiOkrsek(okrsky, o);
        // A failed register read returns its error at once, and the partly updated state is
        // dropped.
        if (!found.ok())
            return found.status();
        if (found.value()) {
            stav.PomTypZastup = quint16(typ);
            (typ == 1 ? stav.JeZastup1 : stav.JeZastup2) = true;
        }
    }
    return stav;
}

StatusTexty StatusZeStanice(const TStanice &stanice)
{
    StatusTexty t;
    t.obec = QStringLiteral("Obec: ") + stanice.Obec + QStringLiteral(" - ") + stanice.Nazev;
    t.okrsek = QStringLiteral("Okrsek: ") + QString::number(stanice.Okrsek);
    // Only the district name is trimmed; the other texts are used as stored.
    t.okres = QStringLiteral("Okres: ") + stanice.Okres + QStringLiteral(" - ") + stanice.NazevOkresu.trimmed();
    return t;
}
