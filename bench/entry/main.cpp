// Speed of the entry form of the record "T/3" on the largest precinct the records hold
// (45 lists of 70 candidates, every candidate with votes): the form loaded and shown, a
// page change with its intermediate save (the data file synced to disk), a party change
// (also a save), and the final save with the check-run step; beside them the bare save
// of the data file in the same run, and the journal every committed field is appended to
// (with its fdatasync), alone and inside a candidate's field exit. Typing must never wait: a page change should stay
// under 50 ms and showing the form under 200 ms.

#include "NejvetsiOkrsek.h"
#include "checks/Dopocty.h"
#include "checks/Kontroly.h"
#include "checks/TChybProt.h"
#include "checks/TCisChyb.h"
#include "data/RecordFile.h"
#include "data/RegistrZaznamy.h"
#include "data/TStanice.h"
#include "entry/TR_Vstupni_Form.h"
#include "entrylog/ZurnalOkrsku.h"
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

using namespace nejvetsi;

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
    const std::optional<Instalace> instalace = instaluj(tmp.path());
    if (!instalace) {
        std::fputs("bench_entry: the installation could not be written\n", stderr);
        return 1;
    }
    const Adresare &a = instalace->a;
    const TStanice &stanice = instalace->stanice;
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
    form.findChild<QTabWidget *>(QStringLiteral("R_TN_T3HL"))->setCurrentIndex(3);
    QComboBox *volba = form.findChild<QComboBox *>(QStringLiteral("R_CBHL_1"));
    int i = 0;
    vypis("party change with its intermediate save", mer(opakovani * 3, [&] {
              volba->setCurrentIndex(++i % 45);
              QCoreApplication::processEvents();
          }));

    // The final save: every party recomputed and stored as unchecked, then the workflow's
    // save step: the check-run step (reload and every check), the recomputation and the
    // data stored by the result. A user who answers nothing and sees no protocol.
    struct Nikdo : UzivatelOkrsku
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
    // The journal: one line appended and synced, alone and as a candidate's field exit
    // does it (the vote stored, the party recomputed, its checks, the line).
    ZapisovacZurnalu zurnal;
    zurnal.nastav(a.AdresarDat + "bench.zurnal", HlavickaZurnalu{id, QStringLiteral("-"), QStringLiteral("-")}, false);
    int hlasy = 0;
    vypis("journal line appended and synced", mer(opakovani * 10, [&] {
              if (!zurnal.pripis({1, 1, QStringLiteral("R_EdKand_1"), QString::number(++hlasy % 1000)}).ok())
                  std::exit(8);
          }));
    ModelVstupu &m = form.model();
    m.NaplnStranu(0);
    vypis("candidate's field exit with its journal line", mer(opakovani * 10, [&] {
              ++hlasy;
              m.OpustKandidata(1 + hlasy % 70, QString::number(hlasy % 100), false, 3);
          }));
    (void)zurnal.vyprazdni();
    (void)m.ZahodZurnal();
    form.hide();
    return 0;
}
