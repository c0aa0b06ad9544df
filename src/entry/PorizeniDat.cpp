#include "entry/PorizeniDat.h"

#include "checks/Dopocty.h"
#include "data/Nastaveni.h"
#include "entry/TR_Vstupni_Form.h"
#include "export/DatovySouborOkrsku.h"
#include "platform/PathResolver.h"
#include "platform/widgets/Hlaseni.h"
#include "shell/TZQ_menu.h"

namespace {

const QString kVstupDat = QStringLiteral("Vstup dat za okrsek");

QString klicDat(const TZQ_menu &okno)
{
    Result<Nastaveni> n = Nastaveni::nacti(
        platform::resolvePath(okno.adresare().AdresarProgramu, QString::fromLatin1(Nastaveni::NazevSouboru)));
    Result<QString> k = n.ok() ? n->klic(QStringLiteral("KlicDat")) : Result<QString>(n.status());
    return k.ok() ? k.value() : QString();
}

} // namespace

TR_Vstupni_Form *PripojPorizeniDat(TZQ_menu &okno)
{
    auto *form = new TR_Vstupni_Form(okno.windowTitle(), &okno);
    TZQ_menu *w = &okno;
    form->setKoncoveUlozeni([w](ModelVstupu &m) { return KoncoveUlozeni(*w, m); });
    okno.nastavAkci(TZQ_menu::Akce::PorizeniDat, [w, form](int typ) {
        w->stav().PomTypZastup = quint16(typ);
        if (w->stanice().exportState(typ) == QLatin1String("A") &&
            !hlaseni::otazka(w,
                             QStringLiteral("Data okrsku byla již vyexportována.\rV případě znovuotevření dat budete "
                                            "muset zopakovat export dat i tisk zápisu.\rChcete opravdu znovu "
                                            "upravovat data?"),
                             kVstupDat))
            return;
        const QString klic = klicDat(*w);
        if (klic.isEmpty()) {
            hlaseni::chyba(w, QStringLiteral("V souboru nastavení „%1“ chybí klíč dat.").arg(Nastaveni::NazevSouboru),
                           kVstupDat);
            return;
        }
        w->stav().vybrano = Vybrano::Necinny;
        form->setKatalog(&w->cisChyb());
        form->Otevri(w->adresare(), w->stanice(), typ, klic);
    });
    return form;
}

bool KoncoveUlozeni(TZQ_menu &okno, ModelVstupu &model)
{
    PracovniStav &st = okno.stav();
    const int typ = model.typZastup();
    st.PomTypZastup = quint16(typ);
    st.vybrano = Vybrano::KontrolaUzivatelem;
    const bool probehla = okno.Kontroly();
    st.vybrano = Vybrano::Necinny;
    if (!probehla)
        return false;
    if (!okno.vysledekKontrol().OkrsekVRegistru)
        return true;

    // The reloaded records carry the run's error marks; they are stored recomputed.
    StavOkrsku s = okno.okrsek();
    const int n = qMin<int>(s.Data.T3.PocetVS, PocetSlotuHL);
    for (int p = 1; p <= n; ++p)
        ProcDopoctiHL(s.Data, p, s.Registr.Strany);
    ProcDopoctiTS(s.Data, n, okno.stanice());
    auto selhani = [&](const Status &chyba) {
        hlaseni::chyba(&okno, chyba.error(), kVstupDat);
        return false;
    };
    if (Status z = OznacKontrolu(okno.adresare(), typ); !z.ok())
        return selhani(z);
    if (st.obaTypy()) {
        Result<bool> nalezen = s.Vysledky.NactiInfoK83(typ);
        if (!nalezen.ok())
            return selhani(nalezen.status());
        if (Status z = s.Vysledky.UlozInfoK83(s.Data.T3); !z.ok())
            return selhani(z);
    }

    // The new kind is written completely before the other kind goes.
    const QString klic = klicDat(okno);
    const IdentifikaceOkrsku id = model.identifikace();
    const QChar druh = st.KontrolyOK ? QLatin1Char('O') : QLatin1Char('E');
    const QChar jiny = st.KontrolyOK ? QLatin1Char('E') : QLatin1Char('O');
    if (Status z = UlozDataOkrsku(okno.adresare().AdresarDat, druh, id, s.Data, s.Poznamky, klic); !z.ok())
        return selhani(z);
    if (Status z = SmazDatovySoubor(okno.adresare().AdresarDat, jiny, id); !z.ok())
        return selhani(z);
    if (st.KontrolyOK &&
        hlaseni::otazka(&okno, QStringLiteral("Chcete pokračovat exportem dat a tiskem zápisu?"), kVstupDat)) {
        st.vybrano = Vybrano::ExportZUlozeni;
        okno.ExportTisk(typ);
        st.vybrano = Vybrano::Necinny;
    }
    return true;
}
