// The record "T/3": first sheet, continuation sheet and footer, through the recorded
// drawing operations.
#include "ZapisFixture.h"

#include "print/Pisma.h"
#include "print/Prehravani.h"
#include "print/Tisk.h"
#include "print/TiskoveFunkce.h"
#include "print/VystupTisku.h"

#include "TiskTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace zapistest;

// Composes the record as the print run does (sheet count first), without output.
struct Sestava
{
    Tisk t;
    explicit Sestava(const UdajeZapisu &u, int dnyVoleb = 2, bool demo = true)
    {
        t.hodiny = &CasTisku;
        t.PismoSuffix = u.PismoSuffix;
        t.InicializaceTisku(u.Data.TS.Kontrola);
        ParametryZapisu p;
        p.dnyVoleb = dnyVoleb;
        p.demo = demo;
        p.CasovaZnacka = QStringLiteral("24.09.2022 14:05:09,321");
        t.dokument().setZaznamenavat(false);
        SestavZapis(t, u, p);
        t.dokument().setZaznamenavat(true);
        t.ListuCelkem = t.ListCislo - 1;
        SestavZapis(t, u, p);
    }
    const StranaTisku &strana(int i) const { return t.dokument().strana(i); }
    int stran() const { return t.dokument().pocetStran(); }
};

} // namespace

TEST(Zapis, RendersForInspection)
{
    const QByteArray dir = qgetenv("VELO_RENDER_DIR");
    if (dir.isEmpty())
        GTEST_SKIP() << "VELO_RENDER_DIR not set";
    UdajeZapisu u = Zapis({5, 3, 1, 12});
    u.Clenove = Clenove(7);
    u.CislaChyb = {7, 15, 93};
    Sestava s(u);
    ASSERT_TRUE(ZapisPdf(s.t.dokument(), QString::fromUtf8(dir) + QStringLiteral("/zapis.pdf")).ok());
    Sestava n(NejvetsiZapis());
    ASSERT_TRUE(ZapisPdf(n.t.dokument(), QString::fromUtf8(dir) + QStringLiteral("/nejvetsi.pdf")).ok());
}
