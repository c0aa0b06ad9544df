// Time of composing the check protocol of ten pages and of writing it as PDF, and of
// the test page. The protocol holds precinct errors, long messages that break over
// lines and errors of every party, as a bad record of a large municipality would.

#include "checks/TChybProt.h"
#include "checks/TCisChyb.h"
#include "print/Prehravani.h"
#include "print/Tisk.h"
#include "print/TiskProtokolu.h"
#include "print/TiskZkusebniStrany.h"
#include "print/VystupDoPdf.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// A catalogue holding only the five error numbers the protocol below uses, each given just its
// short text.
TCisChyb Katalog()
{
    TCisChyb k;
    const std::pair<int, const char *> texty[] = {
        {18, "Chybné kontrolní číslo KČ2"},
        {24, "Kandidát má více hlasů než je odevzdaných obálek"},
        {25, "Hlasy strany se nerovnají součtu hlasů jejích kandidátů"},
        {26, "Hlasy u čísla kandidáta, které strana nemá"},
        {39, "Neúplné údaje o okrskové volební komisi"},
    };
    for (const auto &[cislo, text] : texty) {
        TChybaInfo i;
        i.Chyba = cislo;
        i.ZkrText = QString::fromUtf8(text);
        k.Pridej(i);
    }
    return k;
}

// median() sorts ms in place and takes the element at size/2, which needs at least one sample;
// with the 20 runs here that is the 11th smallest.
struct Mereni
{
    std::vector<double> ms;
    void pridej(qint64 ns) { ms.push_back(ns / 1e6); }
    double median()
    {
        std::sort(ms.begin(), ms.end());
        return ms[ms.size() / 2];
    }
    double min() { return *std::min_element(ms.begin(), ms.end()); }
};

} // namespace

int main(int argc, char *argv[])
{
    // The platform is set only when none is chosen, so the benchmark runs without a display while
    // still keeping a platform picked from outside.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    constexpr int Opakovani = 20;

    const TCisChyb katalog = Katalog();
    TChybProt prot(&katalog);
    // Party 0 carries the precinct-level errors; the second one's long text is the one that must
    // break over lines.
    prot.PridejChybu(0, 18);
    prot.PridejChybu(0, 39,
                     QStringLiteral("Nalezené problémy: není vyplněn počet členů komise celkem, není vyplněno jméno "
                                    "zapisovatele komise, není vyplněno jméno pověřeného osoby"));
    // Parties 1–22 get one error 25 and six errors 24, and parties 23–45 get one and five. That
    // gives 22 × 7 + 23 × 6 = 292 entries, or 294 with the two above, which the exit code at the
    // end expects to fill ten pages.
    for (int strana = 1; strana <= 45; ++strana) {
        prot.PridejChybu(strana, 25);
        for (int k = 1; k <= (strana <= 22 ? 6 : 5); ++k)
            prot.PridejChybu(strana, 24, QStringLiteral("(kand. č. %1)").arg(k));
    }
    UdajeProtokolu u;
    u.Obec = QStringLiteral("554782");
    u.Okrsek = 1024;
    u.TypZastup = 1;
    u.KC1 = 3;
    u.NazevObce = QStringLiteral("Praha");
    u.NazevZast = QStringLiteral("Zastupitelstvo hlavního města Prahy");

    // Warm-up: fonts are found and opened once per process.
    {
        Tisk t;
        SestavProtokol(t, u, prot);
    }

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("protokol.pdf"));
    Mereni sazba, zapis, suchy, zkusebni;
    int stran = 0;
    int operaci = 0;
    for (int i = 0; i < Opakovani; ++i) {
        QElapsedTimer tm;
        // Each run starts from a fresh Tisk built before the timer starts, so construction stays
        // outside the composition time.
        Tisk t;
        tm.start();
        SestavProtokol(t, u, prot);
        sazba.pridej(tm.nsecsElapsed());
        // The page and operation counts are overwritten in each run, so the printed counts are the
        // last run's.
        stran = t.dokument().pocetStran();
        operaci = 0;
        for (const StranaTisku &s : t.dokument().strany())
            operaci += int(s.operace.size());

        tm.restart();
        if (!ZapisPdf(t.dokument(), pdf).ok()) {
            std::fprintf(stderr, "PDF nelze zapsat\n");
            return 1;
        }
        zapis.pridej(tm.nsecsElapsed());

        Tisk dry;
        // The same composition with recording switched off on the document; comparing it with the
        // recorded one shows what storing the operations costs.
        dry.dokument().setZaznamenavat(false);
        tm.restart();
        SestavProtokol(dry, u, prot);
        suchy.pridej(tm.nsecsElapsed());

        Tisk z;
        UdajeZkusebniStrany zu;
        zu.DatumVoleb = QStringLiteral("23.09.2022 - 24.09.2022");
        zu.Tiskarna = QStringLiteral("HP LaserJet");
        zu.SeznamPisem = QStringLiteral("Arial, Courier New, ");
        zu.EmailPodpory = QStringLiteral("podpora@volby.example");
        VystupDoPdf v(dir.filePath(QStringLiteral("zkusebni.pdf")));
        tm.restart();
        // The test page time covers both its composition and its output through VystupDoPdf.
        if (!TiskZkusebniStrany(z, zu, true, 1, v).ok())
            return 1;
        zkusebni.pridej(tm.nsecsElapsed());
    }

    std::printf("check protocol: %d entries, %d pages, %d drawing operations\n", prot.Count(), stran, operaci);
    std::printf("  composition          median %8.2f ms   min %8.2f ms   (%.3f ms per page)\n", sazba.median(),
                sazba.min(), sazba.median() / stran);
    std::printf("  dry composition      median %8.2f ms   min %8.2f ms\n", suchy.median(), suchy.min());
    std::printf("  PDF output           median %8.2f ms   min %8.2f ms   %lld bytes\n", zapis.median(), zapis.min(),
                QFileInfo(pdf).size());
    std::printf("test page, composed and written as PDF: median %8.2f ms   min %8.2f ms\n", zkusebni.median(),
                zkusebni.min());
    std::printf("(%d runs each)\n", Opakovani);
    // Exit code 2 flags a protocol that did not come out at ten pages.
    return stran == 10 ? 0 : 2;
}
