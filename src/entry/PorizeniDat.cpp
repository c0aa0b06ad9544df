#include "entry/PorizeniDat.h"

#include "entry/TR_Vstupni_Form.h"
#include "shell/TZQ_menu.h"

TR_Vstupni_Form *PripojPorizeniDat(TZQ_menu &okno)
{
    auto *form = new TR_Vstupni_Form(okno.windowTitle(), &okno);
    TZQ_menu *w = &okno;
    form->setKoncoveUlozeni([w](ModelVstupu &m) { return KoncoveUlozeni(*w, m); });
    QObject::connect(form, &TR_Vstupni_Form::napovedaPozadana, w,
                     [w, form](int kontext) { w->ukazNapovedu(form, kontext); });
    okno.nastavAkci(TZQ_menu::Akce::PorizeniDat, [w, form](int typ) {
        const VysledekKroku v = w->postup().PorizeniDat(typ, w->uzivatel());
        w->ukaz(v.hlaseni);
        if (!v.hotovo())
            return;
        form->setKatalog(&w->cisChyb());
        form->Otevri(w->postup(), typ);
    });
    return form;
}

bool KoncoveUlozeni(TZQ_menu &okno, ModelVstupu &model)
{
    const VysledekKroku v = okno.postup().UlozeniFormulare(model.typZastup(), okno.uzivatel());
    okno.ukaz(v.hlaseni);
    return v.prubeh != Prubeh::Selhalo;
}
