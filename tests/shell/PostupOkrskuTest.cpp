// The precinct's workflow without a window: the check run, storing, cancelling, the
// export road and the entry form's final save, with the user's answers prepared.

#include "support/InstalaceVelomiru.h"

#include "checks/Dopocty.h"
#include "entrylog/ZaznamShody.h"
#include "entrylog/ZurnalOkrsku.h"
#include "export/OtiskSouboru.h"
#include "export/ZaznamExportu.h"
#include "shell/core/PostupOkrsku.h"
#include "support/TestSupport.h"

#include <QFileInfo>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Answers the decision points and records them in the order they came.
struct Odpovedi : UzivatelOkrsku
{
    // Each question removes the front entry, so {true} answers Yes only to the first question that
    // comes; tests reassign the list before each step that should get a Yes.
    QList<bool> ano;                  // answers to the questions in order; none left: No
    bool pokracovatPriRozdilu = true; // the difference dialog
    // Returned by pocetKopii and passed on as the print's copy count: the default 2 shows up as
    // "tisk 2" in the logged steps, and 3 as "tisk 3".
    int kopie = 2;
    // The export dialog; by default the copy to the program's Export folder.
    std::function<bool(PostupOkrsku &, int)> export_ = [](PostupOkrsku &p, int typ) {
        // Reports success only when the copy into the program's Export folder succeeds, so the
        // export road goes on to the copy count and the print; the tests then read
        // Export/OO500011.00003.
        return p.exportujDo(CilExportu{QString(), p.adresare().AdresarProgramu + "Export/", true}, typ).ok();
    };
    // Runs when the question is asked (to change the files at that moment).
    std::function<void()> priOtazce;

    // Every decision point appends its name here as it is reached, so a test compares the whole
    // list to prove both the order and that no other step ran.
    QStringList kroky;
    // Kept so tests can check the title and text of each question, notice and permission dialog.
    QList<Hlaska> otazky;
    QList<Hlaska> oznameni_;
    QList<InfoDialog> povoleni;
    // Stays empty unless the difference dialog was actually shown.
    std::optional<RozdilZapisu> rozdil;

    // Logs the step and keeps the question before the hook runs, so the hook acts after the
    // question is put but before the answer is returned.
    bool otazka(const Hlaska &h) override
    {
        kroky << "otazka";
        otazky << h;
        if (priOtazce)
            priOtazce();
        // An empty list answers No without removing anything; otherwise the front answer is
        // consumed.
        return !ano.isEmpty() && ano.takeFirst();
    }
    void oznameni(const Hlaska &h) override
    {
        kroky << "oznameni";
        oznameni_ << h;
    }
    // Returning false here stops the export road at this dialog, which
    // DifferingCouncilRecordsAskAndNoStops checks as Zruseno.
    bool rozdilZapisu(const RozdilZapisu &r) override
    {
        kroky << "rozdil";
        rozdil = r;
        return pokracovatPriRozdilu;
    }
    // Only logs the step and returns a default-constructed Status, so no protocol window is shown.
    Status ukazProtokol(const PostupOkrsku &) override
    {
        kroky << "protokol";
        return Status();
    }
    void povoleniExportu(const InfoDialog &info) override
    {
        kroky << "povoleni";
        povoleni << info;
    }
    // Routes through export_ so a test can swap in a declining export dialog without deriving a
    // new answer class.
    bool exportDat(PostupOkrsku &p, int typ) override
    {
        kroky << "export";
        return export_(p, typ);
    }
    int pocetKopii() override
    {
        kroky << "kopie";
        return kopie;
    }
    Status tiskniZapis(const PostupOkrsku &, int k) override
    {
        kroky << QStringLiteral("tisk %1").arg(k);
        return Status();
    }
};

// Gathers the message texts for joining into a readable failure message.
QStringList texty(const QList<Hlaska> &h)
{
    QStringList t;
    for (const Hlaska &x : h)
        t << x.text;
    return t;
}

// Combines the gtest fixture with the installation helper, whose `o`, instaluj and uloz the tests
// use directly; `u` is the answer set shared by one test's steps.
class Postup : public ::testing::Test, public InstalaceVelomiru
{
protected:
    // Opens the precinct once the installation is written.
    ::testing::AssertionResult otevri()
    {
        // A new PostupOkrsku on each call, so opening after the installation or stored files
        // change reads them afresh.
        postup = std::make_unique<PostupOkrsku>(o.adresare);
        // The opening's error text goes into the assertion message.
        if (Status s = postup->otevri(); !s.ok())
            return ::testing::AssertionFailure() << qPrintable(s.error());
        return ::testing::AssertionSuccess();
    }
    // Builds a path in the installation's data directory.
    QString cesta(const char *nazev) const { return o.adresare.AdresarDat + QString::fromLatin1(nazev); }
    // The text of the export's permission dialog, the export itself declined there.
    QString textPovoleniExportu()
    {
        // A separate answer set, so the shared `u` keeps its answers and step log; declining the
        // export ends the road right after the permission dialog, with no copy and no print.
        Odpovedi odp;
        odp.export_ = [](PostupOkrsku &, int) { return false; };
        postup->ExportTisk(1, odp);
        // Empty when the road ended before the permission dialog, for example on a refusal.
        return odp.povoleni.isEmpty() ? QString() : odp.povoleni[0].infoText;
    }

    std::unique_ptr<PostupOkrsku> postup;
    Odpovedi u;
};

} // namespace

TEST_F(Postup, OpeningReadsStationCatalogueAndCouncilTypes)
{
    // Installs data for both council types.
    ASSERT_TRUE(instaluj({1, 2}));
    ASSERT_TRUE(otevri());
    EXPECT_TRUE(postup->nactenaStanice());
    EXPECT_EQ(postup->stanice().Obec, QStringLiteral("500011"));
    EXPECT_GT(postup->cisChyb().Count(), 0);
    EXPECT_TRUE(postup->stav().obaTypy());
    EXPECT_EQ(postup->stav().PomTypZastup, 2);
    EXPECT_EQ(postup->stav().vybrano, Vybrano::Necinny);
    EXPECT_FALSE(postup->stav().KontrolyOK);

    // Without the catalogue the precinct is not opened, and the message names the file.
    ASSERT_TRUE(QFile::remove(o.adresare.AdresarProgramu + "CISCHYB.RCD"));
    // A second precinct on the same directories after the catalogue file is gone; the first one
    // stays open.
    PostupOkrsku bez(o.adresare);
    const Status s = bez.otevri();
    EXPECT_FALSE(s.ok());
    EXPECT_TRUE(s.error().contains("CISCHYB.RCD")) << qPrintable(s.error());
}

TEST(PostupBezPripravy, CheckRunStoresExactlyOneFileOfTheKindItsResultSays)
{
    struct Pripad
    {
        const char *nazev;
        bool spatne;
        char ulozeno;
        const char *zbyde;
        bool kontrolyOK;
    };
    // Stored "E" data that pass leave only the "O" file; stored "O" data that fail leave only the
    // "E" file: in both cases the other kind replaces the stored one.
    const Pripad pripady[] = {
        {"unchecked data that pass", false, 'E', "OO500011.00003", true},
        {"checked data that no longer pass", true, 'O', "EO500011.00003", false},
    };
    for (const Pripad &p : pripady) {
        SCOPED_TRACE(p.nazev);
        InstalaceVelomiru i;
        Odpovedi u;
        // The third argument installs data that fail the checks.
        ASSERT_TRUE(i.instaluj({1}, {}, p.spatne));
        ASSERT_TRUE(i.uloz(QLatin1Char(p.ulozeno)));
        PostupOkrsku postup(i.o.adresare);
        ASSERT_TRUE(postup.otevri().ok());

        const VysledekKroku v = postup.KontrolaDat(1, u);
        EXPECT_EQ(v.prubeh, Prubeh::Hotovo);
        EXPECT_TRUE(v.hlaseni.isEmpty()) << qPrintable(texty(v.hlaseni).join('|'));
        // Exactly the one file of the case, the stored one having been replaced.
        EXPECT_EQ(i.datoveSoubory(), QStringList({p.zbyde}));
        // The only decision point reached is the protocol window; no question is put.
        EXPECT_EQ(u.kroky, QStringList({"protokol"}));
        EXPECT_EQ(postup.stav().KontrolyOK, p.kontrolyOK);
        EXPECT_EQ(postup.stav().ExportOK, p.kontrolyOK);
        // The export mark is "N" both in the station file and in the open precinct's copy.
        EXPECT_EQ(i.stanice().Export1, QStringLiteral("N"));
        EXPECT_EQ(postup.stanice().Export1, QStringLiteral("N"));
        EXPECT_EQ(postup.stav().vybrano, Vybrano::Necinny);
    }
}

TEST_F(Postup, CheckRunRefusesOrAsksFirst)
{
    // No data of the type: refused with the window's warning.
    ASSERT_TRUE(instaluj({1}, QStringLiteral("A")));
    ASSERT_TRUE(otevri());
    // The first run puts a question of its own before refusing and takes this Yes, so the list is
    // empty when the run on exported data asks again; that is why two questions are logged there
    // and the answer is No.
    u.ano = {true};
    VysledekKroku v = postup->KontrolaDat(1, u);
    EXPECT_EQ(v.prubeh, Prubeh::Odmitnuto);
    ASSERT_EQ(v.hlaseni.size(), 1);
    EXPECT_EQ(v.hlaseni[0], (Hlaska{"Data nejsou pořízena!!!", "Kontrola dat", DruhHlasky::Varovani}));
    EXPECT_FALSE(postup->stav().DataOK);
    // Exported data: the question comes before anything; No changes nothing.
    ASSERT_TRUE(uloz('O'));
    // A byte snapshot, to prove that answering No leaves the stored file untouched.
    const QByteArray pred = testsupport::readFile(cesta("OO500011.00003"));
    v = postup->KontrolaDat(1, u);
    EXPECT_EQ(v.prubeh, Prubeh::Zruseno);
    EXPECT_TRUE(v.hlaseni.isEmpty());
    // The first question comes from the refused run above; the second one is about the exported
    // data.
    ASSERT_EQ(u.otazky.size(), 2);
    EXPECT_EQ(u.otazky[1].titulek, QStringLiteral("Vstup dat za okrsek"));
    EXPECT_TRUE(u.otazky[1].text.endsWith(QStringLiteral("Chcete opravdu znovu zkontrolovat data?")));
    // Declining also keeps the export mark at "A".
    EXPECT_EQ(stanice().Export1, QStringLiteral("A"));
    EXPECT_EQ(testsupport::readFile(cesta("OO500011.00003")), pred);
    // Yes runs it and demotes the export state.
    u.ano = {true};
    // With Yes the run goes on, stores the data and sets the mark back to "N".
    v = postup->KontrolaDat(1, u);
    EXPECT_EQ(v.prubeh, Prubeh::Hotovo);
    EXPECT_EQ(stanice().Export1, QStringLiteral("N"));
}

TEST_F(Postup, AFailedStoreKeepsTheFileItWouldHaveReplaced)
{
    ASSERT_TRUE(instaluj());
    ASSERT_TRUE(uloz('E'));
    ASSERT_TRUE(otevri());
    const QByteArray e = testsupport::readFile(cesta("EO500011.00003"));
    // The "O" file cannot be written: a directory of its name is in the way.
    ASSERT_TRUE(QDir().mkpath(cesta("OO500011.00003/obsah")));
    // The check run tries to store the data under the "O" name and fails on the directory.
    const VysledekKroku v = postup->KontrolaDat(1, u);
    EXPECT_EQ(v.prubeh, Prubeh::Selhalo);
    ASSERT_EQ(v.hlaseni.size(), 1);
    EXPECT_EQ(v.hlaseni[0].druh, DruhHlasky::Chyba);
    EXPECT_EQ(v.hlaseni[0].titulek, QStringLiteral("Kontrola dat"));
    EXPECT_TRUE(v.hlaseni[0].text.contains("OO500011.00003")) << qPrintable(v.hlaseni[0].text);
    // The "E" file it would have replaced is byte for byte as before.
    EXPECT_EQ(testsupport::readFile(cesta("EO500011.00003")), e);
}

TEST_F(Postup, CancellingStoredData)
{
    ASSERT_TRUE(instaluj({1}, QStringLiteral("A")));
    ASSERT_TRUE(otevri());
    // With no stored data the message has one exclamation mark, where the check run's refusal has
    // three.
    EXPECT_EQ(texty(postup->ZrusitData(1, u).hlaseni), QStringList({"Data nejsou pořízena!"}));

    // Both kinds are stored, so that the order of deletion can be seen.
    ASSERT_TRUE(uloz('O'));
    ASSERT_TRUE(uloz('E'));
    // The answer list is empty, so the question gets No and both files stay.
    VysledekKroku v = postup->ZrusitData(1, u);
    EXPECT_EQ(v.prubeh, Prubeh::Zruseno);
    EXPECT_EQ(datoveSoubory().size(), 2);

    // The "O" file goes first; the station's export state stays.
    u.ano = {true};
    // One Yes deletes only one file: the "O" one.
    v = postup->ZrusitData(1, u);
    EXPECT_EQ(v.prubeh, Prubeh::Hotovo);
    EXPECT_EQ(v.hlaseni, QList<Hlaska>({{"Data jsou zrušena.", "Rušení dat", DruhHlasky::Informace}}));
    EXPECT_EQ(datoveSoubory(), QStringList({"EO500011.00003"}));
    // Deleting the "O" file does not touch the station's "A" mark.
    EXPECT_EQ(stanice().Export1, QStringLiteral("A"));

    // A file that cannot be deleted: the message says so and why.
    u.ano = {true};
    u.priOtazce = [&] {
        QFile::remove(cesta("EO500011.00003"));
        QDir().mkpath(cesta("EO500011.00003/obsah"));
    };
    // The question is asked only about an existing file; it turns into a directory while
    // the user answers.
    v = postup->ZrusitData(1, u);
    EXPECT_EQ(v.prubeh, Prubeh::Selhalo);
    ASSERT_EQ(v.hlaseni.size(), 1);
    // The text starts with this line followed by "\r", the line separator the messages use, before
    // the reason.
    EXPECT_TRUE(v.hlaseni[0].text.startsWith(QStringLiteral("Data se nepovedlo zrušit!\r")))
        << qPrintable(v.hlaseni[0].text);
    EXPECT_TRUE(v.hlaseni[0].text.contains("EO500011.00003"));
    EXPECT_EQ(v.hlaseni[0].titulek, QStringLiteral("Rušení dat"));
}

// Values typed after the last save are only in the entry form's journal: the check run
// and the export, which read the stored files, send the user to the form first.
TEST_F(Postup, ARecordBeingTypedGoesToTheEntryFormFirst)
{
    ASSERT_TRUE(instaluj({1, 2}));
    ASSERT_TRUE(otevri());
    ASSERT_TRUE(uloz('O'));
    // The journal is named after the "E" data file with ".zurnal" appended.
    const QString zurnal = cesta("EO500011.00003.zurnal");
    ASSERT_TRUE(testsupport::writeFile(zurnal, "rozepsano\n"));
    const QByteArray o = testsupport::readFile(cesta("OO500011.00003"));
    // Type 1 counts as being typed because its journal exists; type 2 has none.
    EXPECT_TRUE(postup->rozepsano(1));
    EXPECT_FALSE(postup->rozepsano(2));

    struct Krok
    {
        const char *nazev;
        std::function<VysledekKroku()> spust;
        const char *titulek;
        const char *akce;
    };
    // Each step is given with the question title and the phrase its question must contain.
    const Krok kroky[] = {
        {"check run", [&] { return postup->KontrolaDat(1, u); }, "Kontrola dat", "Kontrolu dat lze spustit"},
        {"export", [&] { return postup->ExportTisk(1, u); }, "Export dat a tisk zápisu",
         "Export dat a tisk zápisu lze spustit"},
        // The second entry is compared with what is stored.
        {"second entry", [&] { return postup->KontrolniPorizeniHlasu(1, u); }, "Kontrolní pořízení hlasů",
         "Kontrolní pořízení hlasů lze začít"},
    };
    for (const Krok &k : kroky) {
        SCOPED_TRACE(k.nazev);
        for (const bool ano : {true, false}) {
            // A fresh answer set for each run, so the answers and the step log start empty.
            u = Odpovedi();
            u.ano = {ano};
            const VysledekKroku v = k.spust();
            // Yes sends the user to the form (Rozepsano); No cancels the step; either way nothing
            // else runs.
            EXPECT_EQ(v.prubeh, ano ? Prubeh::Rozepsano : Prubeh::Zruseno);
            EXPECT_TRUE(v.hlaseni.isEmpty());
            ASSERT_EQ(u.otazky.size(), 1);
            EXPECT_EQ(u.otazky[0].titulek, QString::fromUtf8(k.titulek));
            EXPECT_TRUE(u.otazky[0].text.contains("EO500011.00003.zurnal")) << qPrintable(u.otazky[0].text);
            EXPECT_TRUE(u.otazky[0].text.contains(QString::fromUtf8(k.akce))) << qPrintable(u.otazky[0].text);
            // Nothing was checked, stored or exported.
            EXPECT_EQ(u.kroky, QStringList({"otazka"}));
            // The journal and the stored "O" file are both still there, unchanged.
            EXPECT_EQ(datoveSoubory(), QStringList({"EO500011.00003.zurnal", "OO500011.00003"}));
            EXPECT_EQ(testsupport::readFile(cesta("OO500011.00003")), o);
            EXPECT_EQ(postup->stav().vybrano, Vybrano::Necinny);
        }
    }
    // The other council type is not being typed.
    u = Odpovedi();
    // Type 2 gets no journal question and is refused outright.
    EXPECT_EQ(postup->KontrolaDat(2, u).prubeh, Prubeh::Odmitnuto);
}

TEST_F(Postup, CancellingStoredDataTakesTheJournalAlong)
{
    ASSERT_TRUE(instaluj({1}));
    ASSERT_TRUE(otevri());
    const QString zurnal = cesta("EO500011.00003.zurnal");
    const QString poskozeny = cesta("EO500011.00003.zurnal.poskozeny");
    // Typed, never saved: only the journal holds the record.
    ASSERT_TRUE(testsupport::writeFile(zurnal, "rozepsano\n"));
    // Yes to the cancel question; with only a journal present the cancel still completes.
    u.ano = {true};
    VysledekKroku v = postup->ZrusitData(1, u);
    EXPECT_EQ(v.prubeh, Prubeh::Hotovo);
    // With no data file, cancelling deletes the journal.
    EXPECT_FALSE(QFileInfo::exists(zurnal));

    ASSERT_TRUE(uloz('E'));
    ASSERT_TRUE(testsupport::writeFile(zurnal, "rozepsano\n"));
    // A damaged-journal file beside it must go along too.
    ASSERT_TRUE(testsupport::writeFile(poskozeny, "poskozeny\n"));
    // No: everything stays.
    v = postup->ZrusitData(1, u);
    EXPECT_EQ(v.prubeh, Prubeh::Zruseno);
    EXPECT_TRUE(QFileInfo::exists(zurnal));
    u.ano = {true};
    v = postup->ZrusitData(1, u);
    EXPECT_EQ(v.prubeh, Prubeh::Hotovo);
    EXPECT_TRUE(datoveSoubory().isEmpty());
    // One Yes deletes the "E" file, the journal and the damaged-journal file together.
    EXPECT_FALSE(QFileInfo::exists(zurnal));
    EXPECT_FALSE(QFileInfo::exists(poskozeny));
}

TEST(PostupBezPripravy, ExportRefusals)
{
    struct Pripad
    {
        const char *nazev;
        QList<char> soubory;
        bool spatne;
        Hlaska hlaska;
    };
    // Both "O" and "E" stored, nothing stored, and stored data with a blocking error: each is
    // refused with its own warning.
    const Pripad pripady[] = {
        {"an E file beside the O file",
         {'O', 'E'},
         false,
         {"Data obsahují chyby, nebo nebyly po editaci dat spuštěny kontroly!", "Export dat", DruhHlasky::Varovani}},
        {"no data", {}, false, {"Data nejsou pořízena!", "Export dat", DruhHlasky::Varovani}},
        {"a blocking error",
         {'O'},
         true,
         {"CHYBY V DATECH ZA TYP ZASTUPITELSTVA = 1.\r\rNELZE VYTVOŘIT EXPORT DAT ANI VYTISKNOUT ZÁPIS!!!",
          "Export dat a tisk zápisu", DruhHlasky::Varovani}},
    };
    for (const Pripad &p : pripady) {
        SCOPED_TRACE(p.nazev);
        InstalaceVelomiru i;
        Odpovedi u;
        ASSERT_TRUE(i.instaluj({1}, {}, p.spatne));
        for (char d : p.soubory)
            ASSERT_TRUE(i.uloz(QLatin1Char(d)));
        PostupOkrsku postup(i.o.adresare);
        ASSERT_TRUE(postup.otevri().ok());
        const VysledekKroku v = postup.ExportTisk(1, u);
        EXPECT_EQ(v.prubeh, Prubeh::Odmitnuto);
        EXPECT_EQ(v.hlaseni, QList<Hlaska>({p.hlaska}));
        // The refusal comes before any decision point, so the step log stays empty.
        EXPECT_EQ(u.kroky, QStringList()); // the export's own check run shows no protocol
        // The station is not marked as exported.
        EXPECT_NE(i.stanice().Export1, QStringLiteral("A"));
        EXPECT_FALSE(QFileInfo::exists(i.o.adresare.AdresarProgramu + "Export/OO500011.00003"));
        EXPECT_EQ(postup.stav().vybrano, Vybrano::Necinny);
    }
}

TEST_F(Postup, ExportRoadCopiesMarksAndPrints)
{
    ASSERT_TRUE(instaluj());
    ASSERT_TRUE(uloz('O'));
    ASSERT_TRUE(otevri());
    // Three copies, so the print step is logged as "tisk 3".
    u.kopie = 3;
    const VysledekKroku v = postup->ExportTisk(1, u);
    EXPECT_EQ(v.prubeh, Prubeh::Hotovo);
    EXPECT_TRUE(v.hlaseni.isEmpty()) << qPrintable(texty(v.hlaseni).join('|'));
    // Permission dialog, export, copy count, print: in that order and nothing more.
    EXPECT_EQ(u.kroky, QStringList({"povoleni", "export", "kopie", "tisk 3"}));
    ASSERT_EQ(u.povoleni.size(), 1);
    EXPECT_EQ(u.povoleni[0].titulek, QStringLiteral("Export dat a tisk zápisu"));
    EXPECT_EQ(u.povoleni[0].infoTitulek,
              QStringLiteral("TISK ZÁPISU I EXPORT DAT\rZA TYP ZASTUPITELSTVA = 1 POVOLEN."));
    // The exported copy equals the stored "O" file byte for byte.
    EXPECT_EQ(testsupport::readFile(o.adresare.AdresarProgramu + "Export/OO500011.00003"),
              testsupport::readFile(cesta("OO500011.00003")));
    // The mark is updated both on disk and in the open precinct.
    EXPECT_EQ(stanice().Export1, QStringLiteral("A"));
    EXPECT_EQ(postup->stanice().Export1, QStringLiteral("A"));

    // Leaving the export dialog without a copy: no state change, no print.
    Odpovedi zadny;
    zadny.export_ = [](PostupOkrsku &, int) { return false; };
    const VysledekKroku w = postup->ExportTisk(1, zadny);
    EXPECT_EQ(w.prubeh, Prubeh::Zruseno);
    EXPECT_EQ(zadny.kroky, QStringList({"povoleni", "export"}));
    // The "A" mark from the first run goes back to "N" even though the second run was cancelled.
    EXPECT_EQ(stanice().Export1, QStringLiteral("N"));
}

// The export's information dialog tells whether the votes were typed twice and agreed,
// only to a commission that ever did so; cancelling the data voids the agreement.
TEST_F(Postup, ExportInformationSaysWhetherTheVotesWereTypedTwice)
{
    ASSERT_TRUE(instaluj());
    ASSERT_TRUE(uloz('O'));
    ASSERT_TRUE(otevri());
    // The line the information text ends with once the commission has typed the votes twice.
    const QString radek = QStringLiteral("\r\rHlasy pořízeny dvakrát a porovnány: ");
    const IdentifikaceOkrsku id{"500011", 3, 1};
    // Each call runs the export road up to the permission dialog and returns that dialog's text.
    auto info = [this] { return textPovoleniExportu(); };
    EXPECT_FALSE(info().contains(QStringLiteral("pořízeny dvakrát")));
    EXPECT_FALSE(postup->jeUlozenZapis(2));
    // Only type 1 has a stored record here.
    EXPECT_TRUE(postup->jeUlozenZapis(1));

    // A valid agreement note for the current votes: 20 fields compared, with the fingerprint of
    // the installed data.
    ZaznamShody z;
    z.Plati = true;
    z.Porovnano = QDateTime::currentDateTime();
    z.PorovnanychPoli = 20;
    z.Otisk = OtiskHlasu(o.data);
    ASSERT_TRUE(UlozZaznamShody(o.adresare.AdresarDat, id, z).ok());
    // With the note matching the stored votes the line ends in "ano".
    EXPECT_TRUE(info().endsWith(radek + QStringLiteral("ano"))) << qPrintable(info());

    // Votes other than those agreed on (a swap that passes every check): no longer, even
    // before the note says so.
    std::swap(o.data.HL[1].HlasyKand[2], o.data.HL[1].HlasyKand[3]);
    o.prepocitejVse();
    ASSERT_TRUE(uloz('O'));
    // The note still holds, yet its fingerprint differs from the stored votes, so the line ends in
    // "ne".
    EXPECT_TRUE(info().endsWith(radek + QStringLiteral("ne"))) << qPrintable(info());
    o.dobryZapis();
    ASSERT_TRUE(uloz('O'));
    // Once the data are set back and stored again, the fingerprints match and the line says "ano"
    // again.
    EXPECT_TRUE(info().endsWith(radek + QStringLiteral("ano")));

    u.ano = {true};
    EXPECT_EQ(postup->ZrusitData(1, u).prubeh, Prubeh::Hotovo);
    // Cancelling keeps the note but voids it with DuvodZruseniDat as the reason.
    const auto zruseny = NactiZaznamShody(o.adresare.AdresarDat, id);
    ASSERT_TRUE(zruseny.ok() && zruseny.value());
    EXPECT_FALSE(zruseny.value()->Plati);
    EXPECT_EQ(zruseny.value()->DuvodZruseni, DuvodZruseniDat);
    // Without a stored record there is nothing to type a second time.
    const VysledekKroku v = postup->KontrolniPorizeniHlasu(1, u);
    EXPECT_EQ(v.prubeh, Prubeh::Odmitnuto);
    ASSERT_EQ(v.hlaseni.size(), 1);
    EXPECT_EQ(v.hlaseni[0].titulek, QStringLiteral("Kontrolní pořízení hlasů"));
    EXPECT_TRUE(v.hlaseni[0].text.startsWith(QStringLiteral("Data nejsou pořízena!")));
}

// The export keeps the fingerprint of the copy beside the data file; the next export's
// information dialog shows it until a save of the data voids it.
TEST_F(Postup, ExportInformationShowsTheLastExportsFingerprint)
{
    ASSERT_TRUE(instaluj());
    ASSERT_TRUE(uloz('O'));
    ASSERT_TRUE(otevri());
    const IdentifikaceOkrsku id{"500011", 3, 1};
    auto info = [this] { return textPovoleniExportu(); };
    EXPECT_FALSE(info().contains(QStringLiteral("Otisk")));

    ASSERT_EQ(postup->ExportTisk(1, u).prubeh, Prubeh::Hotovo);
    // The export remembers the copy's fingerprint and file name.
    const QString otisk = postup->posledniExport().otisk;
    EXPECT_EQ(otisk, OtiskDat(testsupport::readFile(o.adresare.AdresarProgramu + "Export/OO500011.00003")));
    EXPECT_EQ(postup->posledniExport().soubor, QStringLiteral("OO500011.00003"));
    // The same fingerprint is kept in a valid export note in the data directory.
    const auto zaznam = NactiZaznamExportu(o.adresare.AdresarDat, id);
    ASSERT_TRUE(zaznam.ok() && zaznam.value());
    EXPECT_TRUE(zaznam.value()->Plati);
    EXPECT_EQ(zaznam.value()->Otisk, otisk);
    // The fingerprint is split over two lines: characters 0–38, a "\r", then everything from index
    // 40, so for an 80-character fingerprint indices 0–38 and 40–79 are shown.
    const QString radek = QStringLiteral("\r\rOtisk posledního exportu (") +
                          zaznam.value()->Exportovano.toString(QStringLiteral("dd.MM.yyyy hh:mm")) +
                          QStringLiteral("):\r") + otisk.left(39) + QLatin1Char('\r') + otisk.mid(40);
    EXPECT_TRUE(info().endsWith(radek)) << qPrintable(info());

    // The check run of the menu stores the data again: the export no longer holds.
    u.ano = {true};
    ASSERT_EQ(postup->KontrolaDat(1, u).prubeh, Prubeh::Hotovo);
    const auto zrusen = NactiZaznamExportu(o.adresare.AdresarDat, id);
    ASSERT_TRUE(zrusen.ok() && zrusen.value());
    EXPECT_FALSE(zrusen.value()->Plati);
    // Storing the data again voids the note, with DuvodUlozeniDat as the reason.
    EXPECT_EQ(zrusen.value()->DuvodZruseni, DuvodUlozeniDat);
    EXPECT_TRUE(info().contains(QStringLiteral("\r\rOtisk posledního exportu (")));
    EXPECT_TRUE(info().contains(QStringLiteral("): neplatí, data znovu uložena "))) << qPrintable(info());

    // A note that still says it holds, beside other data than those exported, holds not.
    ZaznamExportu z = *zaznam.value();
    ASSERT_TRUE(UlozZaznamExportu(o.adresare.AdresarDat, id, z).ok());
    std::swap(o.data.HL[1].HlasyKand[2], o.data.HL[1].HlasyKand[3]);
    o.prepocitejVse();
    ASSERT_TRUE(uloz('O'));
    EXPECT_TRUE(info().contains(QStringLiteral("): neplatí, uložená data jsou jiná"))) << qPrintable(info());
}

TEST_F(Postup, ExportTellsAboutPassableErrorsAndWarnings)
{
    ASSERT_TRUE(instaluj());
    // More envelopes handed out than voters: a passable error.
    o.data.T3.VydObalky = o.data.T3.ZapsOsoby + 1;
    // Recomputed before storing, with the extra envelope kept.
    ProcDopoctiKC(o.data.T3);
    o.prepocitejTS();
    ASSERT_TRUE(uloz('O'));
    ASSERT_TRUE(otevri());
    const VysledekKroku v = postup->ExportTisk(1, u);
    ASSERT_FALSE(u.oznameni_.isEmpty()) << qPrintable(texty(v.hlaseni).join('|'));
    EXPECT_TRUE(u.oznameni_[0].text.startsWith(QStringLiteral("Data obsahují PROPUSTITELNÉ CHYBY")))
        << qPrintable(u.oznameni_[0].text);
    EXPECT_EQ(u.oznameni_[0].druh, DruhHlasky::Informace);
    // The notice about passable errors comes before every other step of the export road.
    EXPECT_EQ(u.kroky.first(), QStringLiteral("oznameni"));
}

TEST_F(Postup, DifferingCouncilRecordsAskAndNoStops)
{
    ASSERT_TRUE(instaluj({1, 2}));
    // Stores type 1 data, then writes other counts for the second council type.
    ASSERT_TRUE(uloz('O', 1));
    TInfoK83 jiny;
    ASSERT_TRUE(zapisPoctyDruhehoZastupitelstva(jiny));
    ASSERT_TRUE(otevri());
    // The user declines to go on when the records differ.
    u.pokracovatPriRozdilu = false;
    const VysledekKroku v = postup->ExportTisk(1, u);
    EXPECT_EQ(v.prubeh, Prubeh::Zruseno);
    EXPECT_EQ(u.kroky, QStringList({"rozdil"}));
    ASSERT_TRUE(u.rozdil.has_value());
    // The differing values come as the type, then the three counts, each on its own "\r"-separated
    // line.
    EXPECT_EQ(u.rozdil->hodnotyJine,
              QStringLiteral("2\r%1\r%2\r%3").arg(jiny.ZapsOsoby).arg(jiny.VydObalky).arg(jiny.OdevzdObalky));
    EXPECT_FALSE(postup->stav().KontrolyOK);
    // The run stops with checks not passed while ExportOK stays set.
    EXPECT_TRUE(postup->stav().ExportOK);
    // The comparison file holds two records, the second one for type 1.
    const QList<RecordBuffer> zaznamy = RecordFile::readAll(cesta("INFOK83.RCD"), TInfoK83::Velikost).value();
    ASSERT_EQ(zaznamy.size(), 2);
    EXPECT_EQ(TInfoK83::fromBytes(zaznamy[1].bytes()).TypZastup, 1);
}

// The entry form's final save after the form has written its "E" file.
class UlozeniFormulare : public Postup
{
protected:
    ::testing::AssertionResult pripravFormular(QList<int> typy = {1}, bool spatne = false)
    {
        if (auto r = instaluj(typy, QStringLiteral("A"), spatne); !r)
            return r;
        if (auto r = otevri(); !r)
            return r;
        // The intermediate save as the form runs it on its last page change.
        QStringList clenove;
        // The commission members as the form passes them, one name per member.
        for (const TKomise &k : o.vysledky.Komise)
            clenove << k.clen;
        if (Status s = postup->UlozMezivysledek(1, o.data, Poznamky(), o.vysledky.Hlaso, clenove); !s.ok())
            return ::testing::AssertionFailure() << qPrintable(s.error());
        return ::testing::AssertionSuccess();
    }
};

TEST_F(UlozeniFormulare, TheIntermediateSaveDemotesToAnEFile)
{
    ASSERT_TRUE(instaluj({1}, QStringLiteral("A")));
    ASSERT_TRUE(uloz('O'));
    ASSERT_TRUE(otevri());
    THlaso h = o.vysledky.Hlaso;
    // The member count is changed to "3", while only two names are saved.
    h.ClenuOVKP = QStringLiteral("3");
    // 60 characters, to show that the stored name is cut.
    const QString dlouhe = QString(60, QLatin1Char('x'));
    ASSERT_TRUE(postup->UlozMezivysledek(1, o.data, Poznamky(), h, {QStringLiteral("Jan Novák"), dlouhe}).ok());
    // Even over a stored "O" file, the intermediate save leaves only an "E" file and resets the
    // export mark.
    EXPECT_EQ(datoveSoubory(), QStringList({"EO500011.00003"}));
    EXPECT_EQ(stanice().Export1, QStringLiteral("N"));
    VysledkoveSoubory v;
    v.setAdresarDat(o.adresare.AdresarDat);
    ASSERT_TRUE(v.NactiHlaso().ok());
    EXPECT_EQ(v.Hlaso.ClenuOVKP.trimmed(), QStringLiteral("3"));
    // Set before reading the commission, yet only the two saved members are read.
    v.NastavPocetClenu(3);
    ASSERT_TRUE(v.NactiKomisi().ok());
    ASSERT_EQ(v.Komise.size(), 2);
    EXPECT_EQ(v.Komise[0].clen, QStringLiteral("Jan Novák"));
    // The name is kept to its first 50 characters.
    EXPECT_EQ(v.Komise[1].clen, dlouhe.left(50));
}

TEST_F(UlozeniFormulare, PassingDataBecomeTheOFileAndNoEndsTheSave)
{
    ASSERT_TRUE(pripravFormular());
    const VysledekKroku v = postup->UlozeniFormulare(1, u);
    EXPECT_EQ(v.prubeh, Prubeh::Hotovo);
    EXPECT_TRUE(v.hlaseni.isEmpty()) << qPrintable(texty(v.hlaseni).join('|'));
    // Protocol, then the offer to export; the empty answer list declines it and ends the save.
    EXPECT_EQ(u.kroky, QStringList({"protokol", "otazka"}));
    ASSERT_EQ(u.otazky.size(), 1);
    EXPECT_EQ(u.otazky[0].text, QStringLiteral("Chcete pokračovat exportem dat a tiskem zápisu?"));
    EXPECT_EQ(u.otazky[0].titulek, QStringLiteral("Vstup dat za okrsek"));
    // Data that pass become the "O" file, replacing the "E" one.
    EXPECT_EQ(datoveSoubory(), QStringList({"OO500011.00003"}));
    EXPECT_EQ(stanice().Export1, QStringLiteral("N"));
    EXPECT_TRUE(postup->stav().KontrolyOK);
    EXPECT_EQ(postup->stav().vybrano, Vybrano::Necinny);
    // The stored record carries the summary recomputed after the run.
    DataOkrsku d;
    Poznamky p;
    ASSERT_TRUE(NactiDataOkrsku(o.adresare.AdresarDat, QLatin1Char('O'), IdentifikaceOkrsku{"500011", 3, 1}, d, p,
                                testsupport::klic("KlicDat"))
                    .ok());
    // The summary stored after the run, read back with the data key.
    EXPECT_EQ(d.TS.ZapisTN, 1);
    EXPECT_EQ(d.T3.PlatneHlasy, o.data.T3.PlatneHlasy);
}

TEST_F(UlozeniFormulare, ABlockingErrorKeepsTheEFileAndOffersNoExport)
{
    ASSERT_TRUE(pripravFormular({1}, true));
    const VysledekKroku v = postup->UlozeniFormulare(1, u);
    EXPECT_EQ(v.prubeh, Prubeh::Hotovo);
    // A blocking error keeps the "E" file, and the export question is never put.
    EXPECT_EQ(u.kroky, QStringList({"protokol"}));
    EXPECT_EQ(datoveSoubory(), QStringList({"EO500011.00003"}));
    EXPECT_FALSE(postup->stav().KontrolyOK);
    EXPECT_EQ(stanice().Export1, QStringLiteral("N"));
}

TEST_F(UlozeniFormulare, YesExportsWithoutASecondCheckRun)
{
    ASSERT_TRUE(pripravFormular());
    u.ano = {true};
    // While the user is asked, the stored file is replaced by one with a blocking error:
    // a second check run would refuse the export, the save's own run lets it through.
    u.priOtazce = [&] {
        DataOkrsku spatna = o.data;
        // Raising KC2 by 1 breaks a check that blocks the export.
        spatna.T3.KC2 += 1;
        ASSERT_TRUE(uloz('O', 1, spatna));
    };
    const VysledekKroku v = postup->UlozeniFormulare(1, u);
    EXPECT_EQ(v.prubeh, Prubeh::Hotovo);
    EXPECT_TRUE(v.hlaseni.isEmpty()) << qPrintable(texty(v.hlaseni).join('|'));
    // The save goes on through the whole export road without another check run or protocol.
    EXPECT_EQ(u.kroky, QStringList({"protokol", "otazka", "povoleni", "export", "kopie", "tisk 2"}));
    EXPECT_EQ(stanice().Export1, QStringLiteral("A"));
    EXPECT_TRUE(QFileInfo::exists(o.adresare.AdresarProgramu + "Export/OO500011.00003"));
    EXPECT_EQ(postup->stav().vybrano, Vybrano::Necinny);
}

TEST_F(UlozeniFormulare, BothCouncilTypesUpdateTheComparisonFile)
{
    ASSERT_TRUE(pripravFormular({1, 2}));
    const VysledekKroku v = postup->UlozeniFormulare(1, u);
    EXPECT_EQ(v.prubeh, Prubeh::Hotovo);
    const QList<RecordBuffer> zaznamy = RecordFile::readAll(cesta("INFOK83.RCD"), TInfoK83::Velikost).value();
    // Both types present: the comparison file gets one record, for type 1, with its voter count.
    ASSERT_EQ(zaznamy.size(), 1);
    const TInfoK83 k = TInfoK83::fromBytes(zaznamy[0].bytes());
    EXPECT_EQ(k.TypZastup, 1);
    EXPECT_EQ(k.ZapsOsoby, o.data.T3.ZapsOsoby);
}

TEST_F(Postup, TheToolsCheckRunChangesNoFile)
{
    ASSERT_TRUE(instaluj({1}, QStringLiteral("A")));
    ASSERT_TRUE(uloz('E'));
    ASSERT_TRUE(otevri());
    // A snapshot of the station file, to prove the run writes nothing.
    const QByteArray stanicePred = testsupport::readFile(o.adresare.AdresarStanice + "STANICE.RCD");
    // This run takes no answer set: it puts no questions and stores nothing.
    const VysledekKroku v = postup->KontrolaBezZmen(1);
    EXPECT_EQ(v.prubeh, Prubeh::Hotovo);
    // The result of the run can still be read afterwards.
    EXPECT_TRUE(postup->vysledekKontrol().BezBlokujicichChyb());
    EXPECT_EQ(datoveSoubory(), QStringList({"EO500011.00003"}));
    EXPECT_EQ(testsupport::readFile(o.adresare.AdresarStanice + "STANICE.RCD"), stanicePred);

    // Type 2 has no stored data and is refused with the same warning as the menu's check run.
    const VysledekKroku w = postup->KontrolaBezZmen(2);
    EXPECT_EQ(w.prubeh, Prubeh::Odmitnuto);
    ASSERT_EQ(w.hlaseni.size(), 1);
    EXPECT_TRUE(w.hlaseni[0].text.startsWith(QStringLiteral("Data nejsou pořízena!!!")));
}
