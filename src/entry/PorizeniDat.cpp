/*
 * Wires the main window's data-entry actions to a single entry form that is a direct child of the
 * window. Each action runs its workflow step and shows that step's message. The form opens only
 * when the step is done. The check-entry action hands over to the ordinary entry when a record is
 * still being typed. The form's final save goes back to the workflow through KoncoveUlozeni.
 */
#include "entry/PorizeniDat.h"

#include "entry/TR_Vstupni_Form.h"
#include "shell/NapovedaOkno.h"
#include "shell/TZQ_menu.h"

namespace {

// The entry form, with its whole table of candidates, is made the first time it opens.
TR_Vstupni_Form *formular(TZQ_menu *w)
{
    // A form made by an earlier call is found here and reused, so its state and its connections
    // are set up only once.
    auto *form = w->findChild<TR_Vstupni_Form *>(QString(), Qt::FindDirectChildrenOnly);
    if (!form) {
        form = new TR_Vstupni_Form(w->windowTitle(), w);
        form->setKoncoveUlozeni([w](ModelVstupu &m) { return KoncoveUlozeni(*w, m); });
        QObject::connect(form, &TR_Vstupni_Form::napovedaPozadana, w,
                         [w, form](int kontext) { w->ukazNapovedu(form, kontext); });
        QObject::connect(form, &TR_Vstupni_Form::napovedaKChybePozadana, w,
                         [w](QWidget *okno, int chyba) { w->ukazNapovedu(okno, NapovedaOkno::kotvaChyby(chyba)); });
    }
    // The catalogue is set again on every opening, not only when the form is first made.
    form->setKatalog(&w->cisChyb());
    return form;
}

} // namespace

void PripojPorizeniDat(TZQ_menu &okno)
{
    TZQ_menu *w = &okno;
    auto porizeni = [w](int typ) {
        const VysledekKroku v = w->postup().PorizeniDat(typ, w->uzivatel());
        w->ukaz(v.hlaseni);
        if (!v.hotovo())
            return;
        formular(w)->Otevri(w->postup(), typ);
    };
    okno.nastavAkci(TZQ_menu::Akce::PorizeniDat, porizeni);
    okno.nastavAkci(TZQ_menu::Akce::KontrolniPorizeni, [w, porizeni](int typ) {
        const VysledekKroku v = w->postup().KontrolniPorizeniHlasu(typ, w->uzivatel());
        w->ukaz(v.hlaseni);
        // A record being typed is stored by the ordinary form first.
        if (v.prubeh == Prubeh::Rozepsano) {
            // The ordinary path runs its own workflow step and shows its own message before it
            // opens the form.
            porizeni(typ);
            return;
        }
        if (!v.hotovo())
            return;
        formular(w)->OtevriKontrolni(w->postup(), typ);
    });
}

bool KoncoveUlozeni(TZQ_menu &okno, ModelVstupu &model)
{
    const VysledekKroku v = okno.postup().UlozeniFormulare(model.typZastup(), okno.uzivatel());
    okno.ukaz(v.hlaseni);
    // Only the Selhalo outcome keeps the form open; any other outcome lets the form close.
    return v.prubeh != Prubeh::Selhalo;
}
