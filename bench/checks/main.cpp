// Time of the check-run step on the largest precinct the records hold: 45 lists of 70
// candidates, every candidate with votes. Each run loads everything as the main window
// does (precinct lookup, the data file's container, HLASO.RCD, KOMISE.RCD, the lists,
// the candidates, the voter count) and runs every check into the protocol.
//
// Two records: a correct one (empty protocol) and one where every candidate has more
// votes than envelopes were returned (a protocol of several thousand entries).

#include "NejvetsiOkrsek.h"
#include "checks/Dopocty.h"
#include "checks/Kontroly.h"
#include "checks/TChybProt.h"
#include "checks/TCisChyb.h"
#include "checks/ZQkontr.h"
#include "data/RecordFile.h"
#include "data/RegistrZaznamy.h"
#include "data/TStanice.h"
#include "export/DatovySouborOkrsku.h"
#include "shell/core/PostupOkrsku.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

using namespace nejvetsi;

struct Mereni
{
    double median = 0, min = 0;
    int polozek = 0;
    bool chyby = false;
};

Mereni mer(int opakovani, const std::function<int()> &beh)
{
    std::vector<double> ms;
    int polozek = 0;
    for (int i = 0; i < opakovani; ++i) {
        QElapsedTimer t;
        t.start();
        polozek = beh();
        ms.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], ms.front(), polozek};
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int opakovani = argc > 1 ? std::max(1, atoi(argv[1])) : 30;

    QTemporaryDir tmp;
    const std::optional<Instalace> instalace = instaluj(tmp.path());
    if (!instalace) {
        std::fputs("bench_checks: the installation could not be written\n", stderr);
        return 1;
    }
    const Adresare &a = instalace->a;
    const TStanice &stanice = instalace->stanice;

    TCisChyb katalog;
    for (int c : {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23,
                  24, 25, 26, 27, 28, 29, 30, 39, 60, 62, 63, 64, 66, 67, 68, 74, 91, 92, 93, 94, 95, 96, 97})
        katalog.Pridej({c, QStringLiteral("C"), QStringLiteral("Text chyby číslo %1").arg(c)});
    IdentifikaceOkrsku id{stanice.Obec, stanice.Okrsek, 1};

    std::printf("bench_checks: check-run step, 45 lists x 70 candidates, %d runs each (median / min)\n", opakovani);
    struct
    {
        const char *nazev;
        int odevzdano, hlasu;
    } const pripady[] = {
        {"correct record", 5900, 70},
        {"every candidate over the envelopes", 5, 6},
    };
    for (const auto &pr : pripady) {
        const DataOkrsku d = zapis(stanice, pr.odevzdano, pr.hlasu);
        (void)SmazDatovySoubor(a.AdresarDat, QLatin1Char('E'), id);
        if (!UlozDataOkrsku(a.AdresarDat, QLatin1Char('O'), id, d, Poznamky(), Klic).ok()) {
            std::fputs("bench_checks: the data file could not be written\n", stderr);
            return 1;
        }

        TChybProt prot(&katalog);
        StavOkrsku stav;
        bool selhalo = false;
        const Mereni cely = mer(opakovani, [&] {
            Result<VysledekKontrol> v =
                Kontroly(a, stanice, 1, 5, NacitaniDatovehoSouboru(a.AdresarDat, Klic), prot, stav);
            selhalo = selhalo || !v.ok() || !v->OkrsekVRegistru;
            return prot.Count();
        });
        // The checks alone, on the records and tables already in memory (the run still
        // reads the list table, the candidates and the voter count again).
        const DataOkrsku nactena = stav.Data;
        const Mereni jen = mer(opakovani, [&] {
            stav.Data = nactena;
            ZQkontr k(stav.Data, stav.Registr, stav.Vysledky);
            k.setAdresare(a);
            k.setObecStanice(stanice.Obec);
            k.setProtokol(&prot);
            selhalo = selhalo || !k.ProvedKontroly(5).ok();
            return prot.Count();
        });
        if (selhalo) {
            std::fputs("bench_checks: a run failed\n", stderr);
            return 1;
        }
        std::printf("  %-38s step with loading: %8.2f ms / %8.2f ms   ProvedKontroly: %8.2f ms / %8.2f ms   "
                    "protocol entries: %d\n",
                    pr.nazev, cely.median, cely.min, jen.median, jen.min, cely.polozek);
    }
    return 0;
}
