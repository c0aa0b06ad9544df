#include "checks/Kontroly.h"

#include "checks/TChybProt.h"
#include "checks/ZQkontr.h"
#include "data/NazvySouboru.h"
#include "platform/PathResolver.h"

#include <QFileInfo>

Result<VysledekKontrol> Kontroly(const Adresare &adresare, const TStanice &stanice, int typZastup, int vybrano,
                                 const NacitaniDat &nactiData, TChybProt &prot, StavOkrsku &stav)
{
    VysledekKontrol vysledek;
    // Clearing first means a step that stops early leaves no records from an earlier precinct.
    stav.Data.vymaz();
    stav.NactenyDruh = QChar();

    stav.Registr.NastavKlic(stanice.Obec, stanice.Okrsek, typZastup);
    Result<bool> nalezen = stav.Registr.NajdiOkrsek(adresare);
    if (!nalezen.ok())
        return nalezen.status();
    // An unlisted precinct returns the default result, OkrsekVRegistru false, without reading any
    // data.
    if (!nalezen.value())
        return vysledek;
    vysledek.OkrsekVRegistru = true;

    Result<QChar> druh = nactiData(stav.Registr.AktualniOkrsek, typZastup, stav.Data);
    if (!druh.ok()) {
        // A failed load clears whatever it partly filled.
        stav.Data.vymaz();
        return druh.status();
    }
    stav.NactenyDruh = druh.value();

    stav.Vysledky.setAdresarDat(adresare.AdresarDat);
    if (Status s = stav.Vysledky.NactiHlaso(); !s.ok())
        return s;
    // Names come only from the file, never from an earlier run's memory.
    stav.Vysledky.Komise.clear();
    if (stav.Vysledky.maKomisi()) {
        stav.Vysledky.NastavPocetClenu(textToInt(stav.Vysledky.Hlaso.ClenuOVKP));
        const QFileInfo komise(stav.Vysledky.cestaKomise());
        // The commission file is read only when it exists and is not empty; otherwise Komise stays
        // cleared.
        if (komise.isFile() && komise.size() > 0) {
            if (Status s = stav.Vysledky.NactiKomisi(); !s.ok())
                return s;
        }
    }

    Result<bool> znovu = stav.Registr.NajdiOkrsek(adresare);
    if (!znovu.ok())
        return znovu.status();
    if (Status s = stav.Registr.NactiStrany(adresare); !s.ok())
        return s;

    ZQkontr kontroly(stav.Data, stav.Registr, stav.Vysledky);
    kontroly.setAdresare(adresare);
    kontroly.setObecStanice(stanice.Obec);
    kontroly.setProtokol(&prot);
    // A failed run ends the step before the result flags are read.
    if (Status s = kontroly.ProvedKontroly(vybrano); !s.ok())
        return s;
    vysledek.JsouChyby = kontroly.JsouChyby();
    vysledek.JsouPropustitelne = kontroly.JsouPropustitelne();
    vysledek.JsouUpozorneni = kontroly.JsouUpozorneni();
    return vysledek;
}

Status OznacKontrolu(const Adresare &adresare, int typZastup)
{
    const QString cesta = platform::resolvePath(adresare.AdresarStanice, soubory::Stanice);
    return UpravStanici(cesta, [typZastup](TStanice &s) { s.setExportState(typZastup, QStringLiteral("N")); });
}
