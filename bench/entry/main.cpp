// Speed of the entry form of the record "T/3" on the largest precinct the records hold
// (45 lists of 70 candidates, every candidate with votes): the form loaded and shown, a
// page change with its intermediate save (the data file synced to disk), a party change
// (also a save), and the final save with the check-run step; beside them the bare save
// of the data file in the same run. Typing must never wait: a page change should stay
// under 50 ms and showing the form under 200 ms.

#include "checks/Dopocty.h"
#include "checks/Kontroly.h"
#include "checks/TChybProt.h"
#include "checks/TCisChyb.h"
#include "data/RecordFile.h"
#include "data/RegistrZaznamy.h"
#include "data/TStanice.h"
#include "entry/TR_Vstupni_Form.h"
#include "export/DatovySouborOkrsku.h"
#include "setup/PrevodRegistru.h"
#include "shell/core/PostupOkrsku.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <functional>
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
    double median = 0, min = 0, max = 0;
};

Mereni mer(int opakovani, const std::function<void()> &beh)
{
    std::vector<double> ms;
    for (int i = 0; i < opakovani; ++i) {
        QElapsedTimer t;
        t.start();
        beh();
        ms.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], ms.front(), ms.back()};
}

void vypis(const char *nazev, const Mereni &m)
{
    std::printf("  %-52s %8.2f ms  (min %.2f, max %.2f)\n", nazev, m.median, m.min, m.max);
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int opakovani = argc > 1 ? std::max(1, atoi(argv[1])) : 20;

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
    if (!PrevodKataloguChyb(QStringLiteral(VELO_RESOURCES_DIR "/registry/CISCHYBY.XML"),
                            a.AdresarProgramu + "CISCHYB.RCD")
             .ok())
        return 1;
    PostupOkrsku postup(a);
    postup.setSouborNastaveni(QStringLiteral(VELO_RESOURCES_DIR "/velo.ini"));
    if (!postup.otevri().ok() || !postup.klicDat().ok())
        return 1;
    const QString klic = postup.klicDat().value();
    const IdentifikaceOkrsku id{stanice.Obec, stanice.Okrsek, 1};
    const DataOkrsku data = zapis(stanice, 5900, 1);
    if (!UlozDataOkrsku(a.AdresarDat, QLatin1Char('E'), id, data, Poznamky(), klic).ok() ||
        !RecordFile::writeAll(a.AdresarDat + "INFOK83.RCD", TInfoK83::Velikost, {}).ok()) {
        std::fputs("bench_entry: the installation could not be written\n", stderr);
        return 1;
    }

    std::printf("bench_entry: entry form, 45 lists x 70 candidates, %d runs each (median)\n", opakovani);
    TR_Vstupni_Form form(QStringLiteral("Volby"));
    vypis("form loaded and shown", mer(opakovani, [&] {
              if (!form.Priprav(postup, 1).ok())
                  std::exit(2);
              form.show();
              if (!QTest::qWaitForWindowExposed(&form))
                  std::exit(3);
              QCoreApplication::processEvents();
              form.hide();
          }));

    if (!form.Priprav(postup, 1).ok())
        return 2;
    form.show();
    if (!QTest::qWaitForWindowExposed(&form))
        return 3;
    QAction *dalsi = form.findChild<QAction *>(QStringLiteral("PageDownMI"));
    vypis("page change with its intermediate save", mer(opakovani * 3, [&] {
              dalsi->trigger();
              QCoreApplication::processEvents();
          }));
    form.R_TN_T3HL->setCurrentIndex(3);
    QComboBox *volba = form.findChild<QComboBox *>(QStringLiteral("R_CBHL_1"));
    int i = 0;
    vypis("party change with its intermediate save", mer(opakovani * 3, [&] {
              volba->setCurrentIndex(++i % 45);
              QCoreApplication::processEvents();
          }));

    // The final save: every party recomputed and stored as unchecked, then the workflow's
    // save step: the check-run step (reload and every check), the recomputation and the
    // data stored by the result. A user who answers nothing and sees no protocol.
    struct Nikdo : Uzivatel
    {
        bool otazka(const Hlaska &) override { return false; }
        void oznameni(const Hlaska &) override {}
        bool rozdilZapisu(const RozdilZapisu &) override { return false; }
        Status ukazProtokol(const PostupOkrsku &) override { return Status(); }
        void povoleniExportu(const InfoDialog &) override {}
        bool exportDat(PostupOkrsku &, int) override { return false; }
        int pocetKopii() override { return 1; }
        Status tiskniZapis(const PostupOkrsku &, int) override { return Status(); }
    } nikdo;
    vypis("final save with the check run", mer(opakovani, [&] {
              ModelVstupu &m = form.model();
              if (!m.UlozPrubezne({}).ok())
                  std::exit(4);
              if (postup.UlozeniFormulare(1, nikdo).prubeh == Prubeh::Selhalo)
                  std::exit(5);
          }));
    vypis("bare save of the data file (same run)", mer(opakovani * 3, [&] {
              if (!UlozDataOkrsku(a.AdresarDat, QLatin1Char('E'), id, data, Poznamky(), klic).ok())
                  std::exit(7);
          }));
    form.hide();
    return 0;
}
