#include "entry/PorizeniDat.h"

#include "entry/TR_Vstupni_Form.h"
#include "shell/TZQ_menu.h"

void PripojPorizeniDat(TZQ_menu &okno)
{
    TZQ_menu *w = &okno;
    okno.nastavAkci(TZQ_menu::Akce::PorizeniDat, [w](int typ) {
        const VysledekKroku v = w->postup().PorizeniDat(typ, w->uzivatel());
        w->ukaz(v.hlaseni);
        if (!v.hotovo())
            return;
        auto *form = w->findChild<TR_Vstupni_Form *>(QString(), Qt::FindDirectChildrenOnly);
        if (!form) {
            form = new TR_Vstupni_Form(w->windowTitle(), w);
            form->setKoncoveUlozeni([w](ModelVstupu &m) { return KoncoveUlozeni(*w, m); });
            QObject::connect(form, &TR_Vstupni_Form::napovedaPozadana, w,
                             [w, form](int kontext) { w->ukazNapovedu(form, kontext); });
        }
        form->setKatalog(&w->cisChyb());
        form->Otevri(w->postup(), typ);
    });
}

bool KoncoveUlozeni(TZQ_menu &okno, ModelVstupu &model)
{
    const VysledekKroku v = okno.postup().UlozeniFormulare(model.typZastup(), okno.uzivatel());
    okno.ukaz(v.hlaseni);
    return v.prubeh != Prubeh::Selhalo;
}
