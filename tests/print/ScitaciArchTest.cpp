// The counting sheets in their three layouts, through the recorded drawing operations.
#include "ZapisFixture.h"

#include "print/Prehravani.h"
#include "print/Tisk.h"
#include "print/TiskoveFunkce.h"

#include "TiskTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace zapistest;

struct Rozlozeni
{
    const char *nazev;
    int papir;
    const char *velikost;
};
const Rozlozeni Rozlozeni3[] = {{"a4-na-sirku", 0, "A4"}, {"a4-na-vysku", 1, "A4"}, {"a3-na-vysku", 1, "A3"}};

} // namespace

TEST(ScitaciArch, RendersForInspection)
{
    const QByteArray dir = qgetenv("VELO_RENDER_DIR");
    if (dir.isEmpty())
        GTEST_SKIP() << "VELO_RENDER_DIR not set";
    UdajeArchu u = Arch({37, 8, 1, 70});
    u.Kandidati.at(2, 4).Platnost = QStringLiteral("N");
    for (const Rozlozeni &r : Rozlozeni3) {
        Tisk t;
        t.hodiny = &CasTisku;
        SestavArch(t, u, true, true, true, r.papir, QString::fromLatin1(r.velikost));
        ASSERT_TRUE(ZapisPdf(t.dokument(), QString::fromUtf8(dir) + QStringLiteral("/arch-%1.pdf").arg(r.nazev)).ok());
    }
}
