/*
 * Tests the shell-core functions. StatusZeStanice turns a station record into the three status-bar
 * texts, and ZjistiTypyZastupitelstev reads an installed precinct's register to report which
 * council types the precinct has. Each register case gets its own temporary directory and
 * installation, written by InstalaceOkrsku. The temporary directory is the first Adresare path and
 * the precinct path is the other two.
 */
#include "shell/core/PracovniStav.h"
#include "support/InstalaceOkrsku.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

// The trailing spaces of NazevOkresu are gone from the okres text, so the district name is trimmed
// before it is joined after the code.
TEST(PracovniStav, StatusBarTextsComeFromTheStationRecord)
{
    TStanice s;
    s.Obec = QStringLiteral("999999");
    s.Nazev = QStringLiteral("Ukázkov");
    s.Okrsek = 999;
    s.Okres = QStringLiteral("9999");
    s.NazevOkresu = QStringLiteral("Ukázkový okres     ");
    const StatusTexty t = StatusZeStanice(s);
    EXPECT_EQ(t.obec, QStringLiteral("Obec: 999999 - Ukázkov"));
    EXPECT_EQ(t.okrsek, QStringLiteral("Okrsek: 999"));
    EXPECT_EQ(t.okres, QStringLiteral("Okres: 9999 - Ukázkový okres"));
}

TEST(PracovniStav, CouncilTypesAreLookedUpOneAfterTheOther)
{
    struct Case
    {
        QList<int> typy;
        bool j1, j2;
        int pom;
    };
    // PomTypZastup follows the last type found: {1} gives 1, but {1, 2} gives 2, the same as {2}
    // alone. obaTypy must agree with both flags being set.
    const Case cases[] = {
        {{1}, true, false, 1},
        {{1, 2}, true, true, 2},
        {{2}, false, true, 2},
    };
    for (const Case &c : cases) {
        testsupport::TempDir dir;
        testsupport::InstalaceOkrsku inst;
        inst.typy = c.typy;
        const QString okrsek = inst.zapis(dir.path());
        Adresare a{dir.path(), okrsek, okrsek};
        TStanice st = NactiStanici(okrsek + "STANICE.RCD").value();
        const Result<PracovniStav> r = ZjistiTypyZastupitelstev(a, st, PracovniStav());
        ASSERT_TRUE(r.ok()) << r.error().toStdString();
        const PracovniStav &stav = r.value();
        EXPECT_EQ(stav.JeZastup1, c.j1);
        EXPECT_EQ(stav.JeZastup2, c.j2);
        EXPECT_EQ(stav.PomTypZastup, c.pom);
        EXPECT_EQ(stav.obaTypy(), c.j1 && c.j2);
    }
}

// Precinct 998 is not in the written register. The lookup still succeeds; it just sets neither
// council flag, so a missing precinct is not an error.
TEST(PracovniStav, PrecinctMissingFromTheRegisterSetsNoType)
{
    testsupport::TempDir dir;
    testsupport::InstalaceOkrsku inst;
    const QString okrsek = inst.zapis(dir.path());
    TStanice st = NactiStanici(okrsek + "STANICE.RCD").value();
    st.Okrsek = 998;
    const Result<PracovniStav> stav =
        ZjistiTypyZastupitelstev(Adresare{dir.path(), okrsek, okrsek}, st, PracovniStav());
    ASSERT_TRUE(stav.ok()) << stav.error().toStdString();
    EXPECT_FALSE(stav->JeZastup1 || stav->JeZastup2);
}
