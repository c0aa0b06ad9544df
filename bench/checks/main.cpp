// Time of the check-run step on the largest precinct the records hold: 45 lists of 70
// candidates, every candidate with votes. Each run loads everything as the main window
// does (precinct lookup, the data file's container, HLASO.RCD, KOMISE.RCD, the lists,
// the candidates, the voter count) and runs every check into the protocol.
//
// Two records: a correct one (empty protocol) and one where every candidate has more
// votes than envelopes were returned (a protocol of several thousand entries).

#include "checks/Dopocty.h"
#include "checks/Kontroly.h"
#include "shell/core/PostupOkrsku.h"
#include "checks/TChybProt.h"
#include "checks/TCisChyb.h"
#include "checks/ZQkontr.h"
#include "data/RecordFile.h"
#include "data/RegistrZaznamy.h"
#include "data/TStanice.h"
#include "export/DatovySouborOkrsku.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int Stran = 45;
constexpr int Kandidatu = 70;
const QString Klic = QStringLiteral("bench-KlicDat");

template <typename T> RecordBuffer buf(const T &rec)
{
    return RecordBuffer(rec.toBytes().value());
}

void zapisInstalaci(const Adresare &a, const TStanice &stanice)
{
    TOkrsekRec o;
    o.Obec = stanice.Obec;
    o.Okrsek = stanice.Okrsek;
    o.TypZastup = QStringLiteral("1");
    o.NazevObce = QStringLiteral("Velké Město");
    o.KodZastup = stanice.Obec;
    o.NazevZast = QStringLiteral("Zastupitelstvo města");
    o.CObvodu = QStringLiteral(" 1");
    o.Mandaty = QStringLiteral("55");
    o.PocetVS = QStringLiteral("45");
    o.StavObce = QStringLiteral("0");
    o.PocetOkrsku = QStringLiteral(" 200");
    o.Obvody = QStringLiteral("N");
    o.NumNuts = QStringLiteral("3100");
    o.NazevNuts = QStringLiteral("Město");
    QList<RecordBuffer> strany, kandidati;
    for (int p = 1; p <= Stran; ++p) {
        TStranaRec s;
        s.KodZastup = o.KodZastup;
        s.CObvodu = o.CObvodu;
        s.PorStrHL = QString::number(p).rightJustified(3);
        s.Zkratka = QStringLiteral("Strana %1").arg(p);
        s.NazevCelk = QStringLiteral("Volební strana číslo %1").arg(p);
        s.PocetKand = QString::number(Kandidatu);
        strany.append(buf(s));
        for (int c = 1; c <= Kandidatu; ++c) {
            TKandidatRec k;
            k.KodZastup = o.KodZastup;
            k.CObvodu = o.CObvodu;
            k.PorStrHL = s.PorStrHL;
            k.PorCislo = QString::number(c).rightJustified(2);
            k.Jmeno = QStringLiteral("Jméno");
            k.Prijmeni = QStringLiteral("Příjmení %1").arg(c);
            k.Vek = QStringLiteral(" 50");
            k.Platnost = QStringLiteral("A");
            kandidati.append(buf(k));
        }
    }
    // A voter register of a whole region: the precinct is one of many.
    QList<RecordBuffer> rvok;
    for (int i = 1; i <= 15000; ++i) {
        TRvokRec r;
        r.Obec = QString::number(500000 + i / 50);
        r.Okrsek = i % 50 + 1;
        r.VolSeznam = 1000;
        rvok.append(buf(r));
    }
    TRvokRec vlastni;
    vlastni.Obec = stanice.Obec;
    vlastni.Okrsek = stanice.Okrsek;
    vlastni.VolSeznam = 9000;
    rvok.append(buf(vlastni));

    bool ok = RecordFile::writeAll(a.AdresarStanice + "OKRSKY.RCD", TOkrsekRec::Velikost, {buf(o)}).ok() &&
              RecordFile::writeAll(a.AdresarStanice + "STRANY.RCD", TStranaRec::Velikost, strany).ok() &&
              RecordFile::writeAll(a.AdresarStanice + "KANDIDAT.RCD", TKandidatRec::Velikost, kandidati).ok() &&
              RecordFile::writeAll(a.AdresarProgramu + "ZQRVOK.RCD", TRvokRec::Velikost, rvok).ok() &&
              ZapisStanici(a.AdresarStanice + "STANICE.RCD", stanice).ok();

    VysledkoveSoubory v(a.AdresarDat);
    v.Hlaso.ClenuOVKC = QStringLiteral("15");
    v.Hlaso.ClenuOVKP = QStringLiteral("12");
    v.Hlaso.Zapisovatel = QStringLiteral("Zapisovatel");
    v.Hlaso.PoverPred = QStringLiteral("Pověřený člen");
    for (int i = 2; i <= 12; ++i)
        v.Komise.append(TKomise{QStringLiteral("Člen %1").arg(i)});
    ok = ok && v.UlozHlaso().ok() && v.UlozKomisi().ok();
    if (!ok) {
        std::fputs("bench_checks: the installation could not be written\n", stderr);
        std::exit(1);
    }
}

DataOkrsku zapis(const TStanice &stanice, int odevzdano, int hlasuKandidata)
{
    DataOkrsku d;
    TVetaT3 &t = d.T3;
    t.TypVety = 1;
    t.NumNuts = 3100;
    t.Obec = stanice.Obec.toInt();
    t.Okrsek = stanice.Okrsek;
    t.TypZastup = 1;
    t.CObvodu = 1;
    t.ZapsOsoby = 9000;
    t.VydObalky = 6000;
    t.OdevzdObalky = quint16(odevzdano);
    t.PocetVS = Stran;
    t.KodZastup = t.Obec;
    QList<TStranaRec> strany;
    for (int p = 1; p <= Stran; ++p) {
        TStranaRec s;
        s.PocetKand = QString::number(Kandidatu);
        strany.append(s);
        for (int c = 1; c <= Kandidatu; ++c)
            d.HL[p].HlasyKand[c] = quint16(hlasuKandidata);
    }
    t.PlatneHlasy = Stran * Kandidatu * hlasuKandidata;
    for (int p = 1; p <= Stran; ++p)
        ProcDopoctiHL(d, p, strany);
    ProcDopoctiTS(d, Stran, stanice);
    return d;
}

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
    Adresare a;
    a.AdresarProgramu = tmp.path() + QStringLiteral("/");
    a.AdresarStanice = a.AdresarProgramu + QStringLiteral("Data/00017/");
    a.AdresarDat = a.AdresarStanice;
    QDir().mkpath(a.AdresarStanice);
    TStanice stanice;
    stanice.Stanice = QStringLiteral("00");
    stanice.CisloPM = QStringLiteral("000");
    stanice.Nazev = QStringLiteral("Velké Město");
    stanice.Obec = QStringLiteral("554782");
    stanice.Okrsek = 17;
    stanice.VerzeWin = QStringLiteral("99");
    zapisInstalaci(a, stanice);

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
            Result<VysledekKontrol> v = Kontroly(a, stanice, 1, 5, NacitaniDatovehoSouboru(a.AdresarDat, Klic), prot, stav);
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
