// The check-run step: what it loads from an installed precinct before the run.
#include "support/Okrsek.h"

#include "checks/Kontroly.h"
#include "data/RecordFile.h"
#include "export/DatovySouborOkrsku.h"
#include "shell/core/PostupOkrsku.h"

#include <gtest/gtest.h>

using testsupport::Okrsek;

namespace {

// The step saves data files with this key and must load them with the same one, so uloz and spust
// both pass it.
const QString kKlic = QStringLiteral("test-KlicDat");

// Each test starts from an installed precinct: the registers are written and loaded, a correct
// record is built, and the station, HLASO.RCD and commission files are on disk. Tests then save
// data files and run the step.
class KrokKontrol : public ::testing::Test
{
protected:
    void SetUp() override
    {
        o.zapisANactiRegistr();
        o.dobryZapis();
        // The station file must be on disk for the step and for OznacKontrolu. An ASSERT in SetUp
        // ends the test before its body runs.
        ASSERT_TRUE(ZapisStanici(o.adresare.AdresarStanice + "STANICE.RCD", o.stanice).ok());
        ASSERT_TRUE(o.vysledky.UlozHlaso().ok());
        ASSERT_TRUE(o.vysledky.UlozKomisi().ok());
        // Identifies the precinct's data files, both for uloz and for NazevDatovehoSouboru in the
        // read-failure test.
        id = {o.stanice.Obec, o.stanice.Okrsek, 1};
    }

    // druh is the kind letter in the file name. The tests use 'E' and 'O', and when both exist the
    // step loads 'O'.
    void uloz(char druh, const DataOkrsku &d)
    {
        Status s = UlozDataOkrsku(o.adresare.AdresarDat, QLatin1Char(druh), id, d, Poznamky(), kKlic);
        ASSERT_TRUE(s.ok()) << qPrintable(s.error());
    }

    // The installed precinct is listed for typ 1 but not for typ 2. vybrano 5 is the run that
    // resets error marks; 3 leaves them as saved.
    Result<VysledekKontrol> spust(int typ = 1, int vybrano = 5)
    {
        return Kontroly(o.adresare, o.stanice, typ, vybrano, NacitaniDatovehoSouboru(o.adresare.AdresarDat, kKlic),
                        o.prot, stav);
    }

    Okrsek o;
    IdentifikaceOkrsku id;
    StavOkrsku stav;
};

} // namespace

TEST_F(KrokKontrol, LoadsTheCheckedFileFirst)
{
    DataOkrsku chybny = o.data;
    // One more in KC2 than its fields give makes check 18 fail, on this copy only.
    chybny.T3.KC2 += 1;
    uloz('E', chybny);
    uloz('O', o.data);
    // The broken 'E' lies beside a correct 'O'; loading 'O' is what keeps the protocol empty.
    Result<VysledekKontrol> v = spust();
    ASSERT_TRUE(v.ok()) << qPrintable(v.error());
    EXPECT_TRUE(v->OkrsekVRegistru);
    EXPECT_TRUE(v->BezBlokujicichChyb());
    EXPECT_EQ(stav.NactenyDruh, QLatin1Char('O'));
    EXPECT_TRUE(o.prot.isEmpty());
    // The state also receives the register as read: three lists and 400 voters for this precinct.
    EXPECT_EQ(stav.Data.T3.PlatneHlasy, 480);
    EXPECT_EQ(stav.Registr.PocetStran(), 3);
    EXPECT_EQ(stav.Registr.PocetVolicu, 400);
    EXPECT_EQ(stav.Registr.AktualniOkrsek.NazevZast.trimmed(), QStringLiteral("Zastupitelstvo obce Ukázkov"));
}

TEST_F(KrokKontrol, UncheckedFileWithBlockingError)
{
    DataOkrsku chybny = o.data;
    chybny.T3.KC2 += 1;
    uloz('E', chybny);
    // Only the broken 'E' exists, so it is loaded and check 18 blocks.
    Result<VysledekKontrol> v = spust();
    ASSERT_TRUE(v.ok()) << qPrintable(v.error());
    EXPECT_EQ(stav.NactenyDruh, QLatin1Char('E'));
    EXPECT_TRUE(v->JsouChyby);
    EXPECT_FALSE(v->BezBlokujicichChyb());
    // The summary was not recomputed after the change: 67 as well.
    EXPECT_EQ(o.protokol(), QStringLiteral("0/18; 0/67"));
    // Codes are two digits each, in the order found: 18, then 67.
    EXPECT_EQ(stav.Data.TS.ChybyKody, QStringLiteral("1867"));
}

TEST_F(KrokKontrol, WithoutADataFileTheEmptyRecordIsChecked)
{
    // There is no data file, so the kind stays null and the empty DataOkrsku is checked, which
    // fails checks.
    Result<VysledekKontrol> v = spust();
    ASSERT_TRUE(v.ok()) << qPrintable(v.error());
    EXPECT_TRUE(stav.NactenyDruh.isNull());
    EXPECT_TRUE(v->JsouChyby);
    EXPECT_TRUE(o.prot.Count() > 0);
}

TEST_F(KrokKontrol, PrecinctNotListedForTheTypeStopsBeforeTheRun)
{
    uloz('O', o.data);
    // The leftover entry shows that an early stop leaves the protocol alone. ZapsOsoby 77 shows
    // that the records are still reset.
    o.prot.PridejChybu(0, 6);
    stav.Data.T3.ZapsOsoby = 77;
    Result<VysledekKontrol> v = spust(2);
    ASSERT_TRUE(v.ok()) << qPrintable(v.error());
    EXPECT_FALSE(v->OkrsekVRegistru);
    EXPECT_FALSE(v->BezBlokujicichChyb());
    EXPECT_EQ(o.protokol(), QStringLiteral("0/06")); // the previous protocol stays
    EXPECT_EQ(stav.Data, DataOkrsku());              // but the records were cleared
}

TEST_F(KrokKontrol, ErrorMarksResetOnlyForTheUsersRun)
{
    DataOkrsku d = o.data;
    d.T3.Chyba = 1;
    uloz('O', d);
    // The saved mark 1 survives a run with vybrano 3. With 5 it is reset, and the otherwise
    // correct record sets no new mark.
    ASSERT_TRUE(spust(1, 3).ok());
    EXPECT_EQ(stav.Data.T3.Chyba, 1);
    ASSERT_TRUE(spust(1, 5).ok());
    EXPECT_EQ(stav.Data.T3.Chyba, 0);
}

TEST_F(KrokKontrol, CommissionNamesReadOnlyWhenTwoOrMoreArePresent)
{
    uloz('O', o.data);
    struct
    {
        const char *pritomno;
        QByteArray komise; // KOMISE.RCD as it lies
        int jmen;          // names in memory after the step (-1: the step fails)
        const char *protokol;
    } const radky[] = {
        // Five present, four names stored.
        {"5", QByteArray(), 4, ""},
        // The file is empty: not read; the names are as many blanks as members present.
        {"5", QByteArray(""), 5, "0/39 Nalezené problémy: není vyplněno jméno ostatního člena komise"},
        // Torn file: an input/output error.
        {"5", QByteArray("xyz"), -1, ""},
        // One present: the file is not read whatever it holds.
        {"1", QByteArray("xyz"), 0,
         "0/39 Nalezené problémy: není vyplněno jméno ostatního člena komise, počet přítomných členů není "
         "nadpoloviční většina"},
    };
    for (const auto &r : radky) {
        SCOPED_TRACE(r.pritomno);
        // Each row rewrites HLASO.RCD with its present count and then the commission file, so rows
        // do not see one another's files.
        VysledkoveSoubory v(o.adresare.AdresarDat);
        v.Hlaso = o.vysledky.Hlaso;
        v.Hlaso.ClenuOVKP = QString::fromLatin1(r.pritomno);
        ASSERT_TRUE(v.UlozHlaso().ok());
        v.Komise = o.vysledky.Komise;
        ASSERT_TRUE(v.UlozKomisi().ok());
        // A null array keeps the file UlozKomisi wrote, which holds four names. QByteArray("") is
        // not null, so it writes an empty file.
        if (!r.komise.isNull()) {
            ASSERT_TRUE(testsupport::writeFile(v.cestaKomise(), r.komise));
        }

        Result<VysledekKontrol> res = spust();
        // jmen -1 means the step must fail with an error naming the commission file.
        if (r.jmen < 0) {
            ASSERT_FALSE(res.ok());
            EXPECT_TRUE(res.error().contains(QStringLiteral("KOMISE.RCD"))) << qPrintable(res.error());
            continue;
        }
        ASSERT_TRUE(res.ok()) << qPrintable(res.error());
        EXPECT_EQ(stav.Vysledky.Komise.size(), r.jmen);
        EXPECT_EQ(o.protokol(), QString::fromUtf8(r.protokol));
    }
}

TEST_F(KrokKontrol, FilesThatCannotBeReadEndTheStep)
{
    uloz('O', o.data);
    ASSERT_TRUE(QFile::remove(o.vysledky.cestaHlaso()));
    Result<VysledekKontrol> bezHlaso = spust();
    ASSERT_FALSE(bezHlaso.ok());
    EXPECT_TRUE(bezHlaso.error().contains(QStringLiteral("HLASO.RCD"))) << qPrintable(bezHlaso.error());

    // HLASO.RCD is restored here and the broken data file removed later, so each failure comes
    // from one cause only.
    ASSERT_TRUE(o.vysledky.UlozHlaso().ok());
    const QString soubor = o.adresare.AdresarDat + NazevDatovehoSouboru(QLatin1Char('O'), id);
    ASSERT_TRUE(testsupport::writeFile(soubor, "not a container"));
    EXPECT_FALSE(spust().ok());

    ASSERT_TRUE(QFile::remove(soubor));
    ASSERT_TRUE(QFile::remove(o.adresare.AdresarStanice + "OKRSKY.RCD"));
    Result<VysledekKontrol> bezRegistru = spust();
    ASSERT_FALSE(bezRegistru.ok());
    EXPECT_TRUE(bezRegistru.error().contains(QStringLiteral("OKRSKY.RCD"))) << qPrintable(bezRegistru.error());
}

TEST_F(KrokKontrol, MarkingTheStationChangesOnlyTheTypesExportState)
{
    const QString cesta = o.adresare.AdresarStanice + "STANICE.RCD";
    TStanice s = o.stanice;
    s.Export1 = QStringLiteral("A");
    s.Export2 = QStringLiteral("A");
    ASSERT_TRUE(ZapisStanici(cesta, s).ok());
    QByteArray pred = testsupport::readFile(cesta);
    // Bytes 181 and 182 are changed by hand and must come back unchanged after the rewrite.
    pred[181] = 3; // a reserved field's bytes must survive as read
    pred[182] = 'x';
    ASSERT_TRUE(testsupport::writeFile(cesta, pred));

    // Type 2 sets only its own flag to "N". Export1 keeps "A", and only byte 253 of the 256
    // changes.
    ASSERT_TRUE(OznacKontrolu(o.adresare, 2).ok());
    const QByteArray po = testsupport::readFile(cesta);
    ASSERT_EQ(po.size(), 256);
    EXPECT_EQ(NactiStanici(cesta)->Export1, QStringLiteral("A"));
    EXPECT_EQ(NactiStanici(cesta)->Export2, QStringLiteral("N"));
    QByteArray ocekavano = pred;
    ocekavano[253] = 'N';
    EXPECT_EQ(po, ocekavano);

    ASSERT_TRUE(QFile::remove(cesta));
    // Without the station file the mark cannot be written, and the call fails.
    EXPECT_FALSE(OznacKontrolu(o.adresare, 1).ok());
}
