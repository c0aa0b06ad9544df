#include "support/Okrsek.h"

#include "TestPaths.h"
#include "checks/Dopocty.h"
#include "data/RecordFile.h"
#include "entry/core/ModelVstupu.h"
#include "export/DatovySouborOkrsku.h"
#include "setup/PrevodRegistru.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// Identifies the precinct whose data files the tests write directly and look up through existuje,
// so it has to be the same precinct that nacti loads.
const IdentifikaceOkrsku kOkrsek{QStringLiteral("500011"), 3, 1};

// A freshly installed precinct: municipality 500011, precinct 3, three lists with 3, 12
// (the 7th withdrawn) and 2 candidates, 5 seats, 400 voters in the register.
class ModelVstupuTest : public ::testing::Test
{
protected:
    // A failed installation ends the test here, before any file is written.
    void SetUp() override { ASSERT_TRUE(o.instaluj()); }

    void nacti()
    {
        // The settings file must be set before otevri, and nastav must come before Nacti, which
        // reads the record that nastav selects.
        postup.setSouborNastaveni(QStringLiteral(VELO_RESOURCES_DIR "/velo.ini"));
        const Status p = postup.otevri();
        ASSERT_TRUE(p.ok()) << qPrintable(p.error());
        m.nastav(postup, 1);
        const Status s = m.Nacti();
        ASSERT_TRUE(s.ok()) << qPrintable(s.error());
    }

    // 'O' is the checked data file and 'E' the unchecked one, as the save and load tests use them.
    bool existuje(char druh) const { return ExistujeDatovySoubor(o.adresare.AdresarDat, QLatin1Char(druh), kOkrsek); }

    testsupport::Okrsek o;
    PostupOkrsku postup{o.adresare};
    ModelVstupu m;
};

// Renders a field message the way the case tables spell it, for example number 6 with propust and
// return target R_EdZapsOsoby gives "06 propust. [] -> R_EdZapsOsoby"; info is tested before
// propust, so a message with both set counts as a warning.
QString popis(const std::optional<HlaskaPole> &h)
{
    if (!h)
        return QStringLiteral("-");
    const QString styl = h->info      ? QStringLiteral("upozornění")
                         : h->propust ? QStringLiteral("propust.")
                                      : QStringLiteral("chyba");
    return QStringLiteral("%1 %2 [%3] -> %4").arg(h->cislo, 2, 10, QLatin1Char('0')).arg(styl, h->param, h->navrat);
}

} // namespace

TEST_F(ModelVstupuTest, LoadsANeverSavedPrecinct)
{
    nacti();
    EXPECT_EQ(m.PolozkyVolby, QStringList({" 1: Strana 1", " 2: Strana 2", " 3: Strana 3"}));
    EXPECT_EQ(m.PoradiStrany, QList<int>({1, 2, 3}));
    EXPECT_EQ(m.Data.T3.TypVety, 1);
    EXPECT_EQ(m.Data.T3.Obec, 500011);
    EXPECT_EQ(m.Data.T3.PocetVS, 3);
    EXPECT_EQ(m.Data.T3.KC1, (500011LL * 100000 + 3) % 7);
    // KČ2 of an empty record: the council type and the number of parties.
    EXPECT_EQ(m.Data.T3.KC2, 1 + 3);
    // A new record starts with every answer "N".
    EXPECT_EQ(m.Vysledky.Hlaso.Odroceno, QStringLiteral("N"));
    EXPECT_EQ(m.Vysledky.Hlaso.Schranka, QStringLiteral("N"));
    EXPECT_TRUE(m.JmenaKomise.isEmpty());
}

TEST_F(ModelVstupuTest, LoadsTheCheckedFileBeforeAnUncheckedOne)
{
    o.dobryZapis();
    DataOkrsku jina = o.data;
    jina.T3.ZapsOsoby = 123;
    ASSERT_TRUE(
        UlozDataOkrsku(o.adresare.AdresarDat, 'E', kOkrsek, jina, Poznamky(), testsupport::klic("KlicDat")).ok());
    ASSERT_TRUE(
        UlozDataOkrsku(o.adresare.AdresarDat, 'O', kOkrsek, o.data, Poznamky(), testsupport::klic("KlicDat")).ok());
    ASSERT_TRUE(o.vysledky.UlozHlaso().ok());
    ASSERT_TRUE(o.vysledky.UlozKomisi().ok());
    nacti();
    // The unchecked file says 123 voters and the checked file 400, so 400 proves that the checked
    // file was the one loaded.
    EXPECT_EQ(m.Data.T3.ZapsOsoby, 400);
    EXPECT_EQ(m.Data.HL[2].HlasyKand[12], 20);
    // Five present: rows "2." to "5." with the four stored names.
    EXPECT_EQ(m.JmenaKomise, QStringList({"Jan Novák", "Jana Nová", "Karel Dvořák", "Marie Svobodová"}));
    EXPECT_EQ(ModelVstupu::RadkuKomise(m.Vysledky.Hlaso.ClenuOVKP), 5);
}

// Each summary exit: what was typed before it, what is typed, what the edit shows and
// which message follows, in the order of the checks.
TEST_F(ModelVstupuTest, SummaryExitsStoreNormaliseAndChooseOneMessage)
{
    struct Pripad
    {
        // In the order the loop assigns them: ZapsOsoby, VydObalky, OdevzdObalky and PlatneHlasy.
        qint32 z, v, o, p; // the record before the exit
        Souhrn pole;
        const char *napsano;
        const char *zobrazeno;
        const char *hlaska;
    };
    // The shown text is always the parsed number, so an empty entry or "x" shows 0 and "00414"
    // shows 414, and each exit yields at most one message even when several checks would fail.
    const Pripad pripady[] = {
        {0, 0, 0, 0, Souhrn::ZapsOsoby, "0", "0", "06 propust. [] -> R_EdZapsOsoby"},
        {0, 0, 0, 0, Souhrn::ZapsOsoby, "", "0", "06 propust. [] -> R_EdZapsOsoby"},
        {0, 0, 0, 0, Souhrn::ZapsOsoby, "00414", "414", "-"},
        {0, 0, 0, 0, Souhrn::ZapsOsoby, "415", "415", "-"},
        {0, 0, 0, 0, Souhrn::ZapsOsoby, "330", "330", "96 upozornění [400] -> R_EdZapsOsoby"},
        {500, 0, 0, 0, Souhrn::VydObalky, "007", "7", "94 upozornění [] -> R_EdVydObalky"},
        {60, 0, 0, 0, Souhrn::VydObalky, "0050", "50", "-"},
        {500, 0, 0, 0, Souhrn::VydObalky, "0", "0", "07 propust. [] -> R_EdVydObalky"},
        {500, 0, 0, 0, Souhrn::VydObalky, "600", "600", "08 propust. [] -> R_EdVydObalky"},
        {500, 0, 0, 0, Souhrn::VydObalky, "500", "500", "91 upozornění [] -> R_EdVydObalky"},
        {1000, 0, 0, 0, Souhrn::VydObalky, "905", "905", "97 upozornění [] -> R_EdVydObalky"},
        {1000, 0, 0, 0, Souhrn::VydObalky, "50", "50", "94 upozornění [] -> R_EdVydObalky"},
        {500, 100, 0, 0, Souhrn::OdevzdObalky, "0", "0", "09 propust. [] -> R_EdOdevzdObalky"},
        {500, 100, 0, 0, Souhrn::OdevzdObalky, "101", "101", "10 propust. [] -> R_EdOdevzdObalky"},
        {500, 100, 0, 0, Souhrn::OdevzdObalky, "80", "80", "92 upozornění [] -> R_EdOdevzdObalky"},
        {500, 50, 0, 0, Souhrn::OdevzdObalky, "40", "40", "-"},
        {500, 100, 98, 0, Souhrn::PlatneHlasy, "0", "0", "11 propust. [] -> R_EdPlatneHlasy"},
        {500, 100, 10, 0, Souhrn::PlatneHlasy, "51", "51", "12 propust. [] -> R_EdPlatneHlasy"},
        {500, 100, 10, 0, Souhrn::PlatneHlasy, "50", "50", "-"},
        {500, 100, 10, 0, Souhrn::PlatneHlasy, "x", "0", "11 propust. [] -> R_EdPlatneHlasy"},
    };
    nacti();
    // Only the four summary fields are reset for each case, so the rest of the model, including
    // the recorded warning codes, carries over from one case to the next.
    for (const Pripad &p : pripady) {
        m.Data.T3.ZapsOsoby = p.z;
        m.Data.T3.VydObalky = quint16(p.v);
        m.Data.T3.OdevzdObalky = quint16(p.o);
        m.Data.T3.PlatneHlasy = p.p;
        const VysledekPole r = m.OpustSouhrn(p.pole, QString::fromUtf8(p.napsano), false);
        EXPECT_EQ(r.text, QString::fromUtf8(p.zobrazeno)) << p.napsano;
        EXPECT_EQ(popis(r.hlaska), QString::fromUtf8(p.hlaska)) << p.napsano;
        // Every exit recomputes KC2 from the stored summary, so it matches SpoctiKC2 whatever the
        // message was.
        EXPECT_EQ(m.Data.T3.KC2, SpoctiKC2(m.Data.T3)) << p.napsano;
    }
    // The warnings found on the way are recorded as the check run would record them.
    EXPECT_TRUE(m.Data.TS.ChybyKody.contains(QStringLiteral("96")));
}

TEST_F(ModelVstupuTest, WarningNinetyThreeOnlyWithoutARegisteredVoterCount)
{
    // Without a registered voter count warning 93 is used instead of 96, and the two exits below
    // show that it starts at 2000 voters.
    o.registr.vRvok = false;
    o.zapisANactiRegistr();
    nacti();
    EXPECT_EQ(popis(m.OpustSouhrn(Souhrn::ZapsOsoby, "2000", false).hlaska),
              QStringLiteral("93 upozornění [] -> R_EdZapsOsoby"));
    EXPECT_EQ(popis(m.OpustSouhrn(Souhrn::ZapsOsoby, "1999", false).hlaska), QStringLiteral("-"));
}

TEST_F(ModelVstupuTest, ValidVotesLeftWithEnterRecomputesEveryParty)
{
    nacti();
    m.Data.HL[3].HlasyKand[1] = 7;
    // Leaving without Enter stores the valid votes but leaves the party totals alone; only the
    // Enter exit recomputes them.
    m.OpustSouhrn(Souhrn::PlatneHlasy, "7", false);
    EXPECT_EQ(m.Data.HL[3].Hlasy, 0);
    m.OpustSouhrn(Souhrn::PlatneHlasy, "7", true);
    EXPECT_EQ(m.Data.HL[3].Hlasy, 7);
    // KC here is the party number plus its votes, 3 + 7, as it is 1 + 8 for party 1 in the
    // candidate test.
    EXPECT_EQ(m.Data.HL[3].KC, 3 + 7);
    EXPECT_EQ(m.Data.T3.PocVSHL, 1);
}

TEST_F(ModelVstupuTest, PartyPageShowsValidCandidatesAndMarksTheOthers)
{
    nacti();
    // predchozi receives the last active candidate of the page shown before the call: 0 on the
    // first fill and 12 after party 2 was shown.
    int predchozi = -1;
    QList<RadekKandidata> radky = m.NaplnStranu(1, &predchozi);
    EXPECT_EQ(predchozi, 0);
    ASSERT_EQ(radky.size(), 12);
    EXPECT_EQ(radky.at(0).jmeno, QStringLiteral("J. Kandidátová 2-1"));
    EXPECT_TRUE(radky.at(0).povolen);
    // The withdrawn 7th candidate keeps its row, shows "N" and cannot be edited, while the last
    // active candidate is still the 12th.
    EXPECT_EQ(radky.at(6).hodnota, QStringLiteral("N"));
    EXPECT_FALSE(radky.at(6).povolen);
    EXPECT_EQ(m.PosledniAktivniKand, 12);
    radky = m.NaplnStranu(2, &predchozi);
    EXPECT_EQ(predchozi, 12);
    EXPECT_EQ(radky.size(), 2);
}

TEST_F(ModelVstupuTest, CandidateExitsComputeTheParty)
{
    nacti();
    // 100 returned envelopes keeps the typed votes under the limit that check 24 enforces.
    m.Data.T3.OdevzdObalky = 100;
    m.NaplnStranu(0);
    for (auto [c, text] : {std::pair{1, "3"}, {2, "0"}, {3, "005"}})
        EXPECT_EQ(m.OpustKandidata(c, text, false, stranka::HL).text, QString::number(QString(text).toInt()));
    const TVetaHL &hl = m.Data.HL[1];
    EXPECT_EQ(hl.Hlasy, 8);
    EXPECT_EQ(hl.KC, 1 + 8);
    EXPECT_EQ(hl.PoslKand, 3);
    EXPECT_EQ(m.Data.T3.PocVSHL, 1);
}

TEST_F(ModelVstupuTest, CandidateChecksAndEnterNavigation)
{
    struct Pripad
    {
        int polozka, c, stranka;
        const char *napsano;
        bool enter;
        Navigace navigace;
        const char *hlaska;
    };
    // The cases run in order on one model, so the votes add up to 100 + 1 for party 1, 5 for party
    // 2 and 4 for party 3, which makes 110.
    const Pripad pripady[] = {
        // More votes than returned envelopes.
        {0, 1, 3, "101", false, Navigace::Zadna, "24 chyba [] -> R_EdKand_1"},
        {0, 1, 3, "100", true, Navigace::Zadna, "-"},
        // The last valid candidate of a party goes to the next party.
        {0, 3, 3, "1", true, Navigace::DalsiStrana, "-"},
        {0, 3, 3, "1", false, Navigace::Zadna, "-"},
        {1, 12, 3, "5", true, Navigace::DalsiStrana, "-"},
        // ... and of the last party to section III, with check 22 of the valid votes.
        {2, 2, 3, "4", true, Navigace::OddilIII, "22 chyba [] -> R_EdPlatneHlasy"},
    };
    nacti();
    m.Data.T3.OdevzdObalky = 100;
    // 115 differs on purpose from the 110 typed, so the last candidate's Enter raises check 22.
    m.Data.T3.PlatneHlasy = 115;
    for (const Pripad &p : pripady) {
        m.NaplnStranu(p.polozka);
        const VysledekPole r = m.OpustKandidata(p.c, QString::fromLatin1(p.napsano), p.enter, p.stranka);
        EXPECT_EQ(r.navigace, p.navigace) << p.polozka << "/" << p.c;
        EXPECT_EQ(popis(r.hlaska), QString::fromUtf8(p.hlaska)) << p.polozka << "/" << p.c;
    }
    // With the votes matching the valid votes check 22 passes.
    m.Data.T3.PlatneHlasy = 100 + 1 + 5 + 4;
    m.NaplnStranu(2);
    // The exit of candidate 2 of party 3 is repeated with the valid votes now equal to the typed
    // 110, and this time no message follows.
    EXPECT_EQ(popis(m.OpustKandidata(2, "4", true, stranka::HL).hlaska), QStringLiteral("-"));
}

TEST_F(ModelVstupuTest, FortyCandidatesCrossToTheSecondPage)
{
    // One party of 40 candidates crosses to the continuation page after the 34th, while a party of
    // exactly 34 ends on the first page.
    o.registr.kandidatu = {40, 34};
    o.registr.neplatni = {};
    o.zapisANactiRegistr();
    nacti();
    m.NaplnStranu(0);
    EXPECT_EQ(m.OpustKandidata(34, "1", true, stranka::HL).navigace, Navigace::Kandidat35);
    EXPECT_EQ(m.CilVstupuStranky(stranka::HLPokracovani), QStringLiteral("R_EdKand_35"));
    EXPECT_EQ(m.OpustKandidata(40, "1", true, stranka::HLPokracovani).navigace, Navigace::DalsiStranaStrana3);
    m.NaplnStranu(1);
    EXPECT_EQ(m.OpustKandidata(34, "1", true, stranka::HL).navigace, Navigace::OddilIII);
    // With no candidates past the 34th, the continuation page's entry target points to R_TN_T3HL
    // instead of a candidate field.
    EXPECT_EQ(m.CilVstupuStranky(stranka::HLPokracovani), QStringLiteral("R_TN_T3HL"));
}

TEST_F(ModelVstupuTest, APartyWithoutValidCandidatesIsSkipped)
{
    // Party 1 keeps both its candidates, party 2 loses its only one and party 3 loses both of its
    // two.
    o.registr.kandidatu = {2, 1, 2};
    o.registr.neplatni = {{2, 1}, {3, 1}, {3, 2}};
    o.zapisANactiRegistr();
    nacti();
    m.NaplnStranu(0);
    // Party 1 has valid candidates, so leaving its choice stays on the page, while the empty
    // parties are skipped, the last one to section III.
    EXPECT_EQ(m.OpustVolbu(), Navigace::Zadna);
    m.NaplnStranu(1);
    EXPECT_EQ(m.OpustVolbu(), Navigace::DalsiStrana);
    m.NaplnStranu(2);
    EXPECT_EQ(m.OpustVolbu(), Navigace::OddilIII);
}

TEST_F(ModelVstupuTest, TextFieldsAreCutAndZeroHoursStoredEmpty)
{
    nacti();
    // Looks up a section field by name; an unknown name records a failure and returns the first
    // field so that the test can go on.
    auto pole = [](const char *nazev) {
        for (const PoleOddilu &p : PoleOddilu1a3())
            if (QLatin1String(p.nazev) == QLatin1String(nazev))
                return p;
        ADD_FAILURE() << nazev;
        return PoleOddilu1a3().first();
    };
    const THlaso &h = m.Vysledky.Hlaso;
    // In the hour and minute fields a lone zero, even with a leading space, is stored empty, while
    // "00" and the "0" of R_SEdStizListu are kept.
    m.UlozText(pole("R_SEdOdrocenoH"), "0");
    EXPECT_EQ(h.OdrocenoH, QString());
    m.UlozText(pole("R_SEdProdlouzM"), " 0");
    EXPECT_EQ(h.ProdlouzM, QString());
    m.UlozText(pole("R_SEdOdrocenoM"), "00");
    EXPECT_EQ(h.OdrocenoM, QStringLiteral("00"));
    m.UlozText(pole("R_SEdStizListu"), "0");
    EXPECT_EQ(h.StizListu, QStringLiteral("0"));
    // Text longer than its field is cut: "7:30 hod" keeps 5 characters and the recorder's name
    // keeps 35.
    m.UlozText(pole("R_SEdZahajeno1"), "7:30 hod");
    EXPECT_EQ(h.Zahajeno1, QStringLiteral("7:30 "));
    m.UlozText(pole("R_SEdZapisovat"), QString(40, QLatin1Char('z')));
    EXPECT_EQ(h.Zapisovatel.size(), 35);
    m.UlozVolbu(VolbyOddilu1().at(2), true);
    EXPECT_EQ(h.Preruseno, QStringLiteral("B"));
}

TEST_F(ModelVstupuTest, IntermediateSaveStoresEveryFileAndMarksTheStation)
{
    // Export1 starts as "A" so that the save can be seen setting it to "N".
    o.stanice.Export1 = QStringLiteral("A");
    ASSERT_TRUE(ZapisStanici(o.adresare.AdresarStanice + "STANICE.RCD", o.stanice).ok());
    o.dobryZapis();
    ASSERT_TRUE(
        UlozDataOkrsku(o.adresare.AdresarDat, 'O', kOkrsek, o.data, Poznamky(), testsupport::klic("KlicDat")).ok());
    nacti();
    m.Vysledky.Hlaso.ClenuOVKP = QStringLiteral("3");
    m.Vysledky.Hlaso.Zapisovatel = QStringLiteral("Žofie Řeháková");
    const QString dlouhe = QString(60, QLatin1Char('x'));
    // Two names give two commission records, and the 60-character name is cut to 50.
    ASSERT_TRUE(m.UlozPrubezne({QStringLiteral("Jan Novák"), dlouhe}).ok());

    EXPECT_TRUE(existuje('E'));
    // The save writes the unchecked file and removes the checked one.
    EXPECT_FALSE(existuje('O'));
    DataOkrsku d;
    Poznamky pozn;
    ASSERT_TRUE(NactiDataOkrsku(o.adresare.AdresarDat, 'E', kOkrsek, d, pozn, testsupport::klic("KlicDat")).ok());
    EXPECT_EQ(d.T3.ZapsOsoby, 400);
    EXPECT_EQ(d.TS.TypVety, 3);
    EXPECT_EQ(d.TS.ZapisTN, 1);
    VysledkoveSoubory v(o.adresare.AdresarDat);
    ASSERT_TRUE(v.NactiHlaso().ok());
    EXPECT_EQ(v.Hlaso.Zapisovatel, QStringLiteral("Žofie Řeháková"));
    ASSERT_TRUE(v.NactiKomisi().ok());
    ASSERT_EQ(v.Komise.size(), 2);
    EXPECT_EQ(v.Komise.at(1).clen, dlouhe.left(50));
    EXPECT_EQ(NactiStanici(o.adresare.AdresarStanice + "STANICE.RCD").value().Export1, QStringLiteral("N"));
}

TEST_F(ModelVstupuTest, FewerThanTwoPresentLeaveTheCommissionFileAlone)
{
    // A commission file holding a single empty record, whose size the saves below must leave
    // unchanged.
    ASSERT_TRUE(
        RecordFile::writeAll(o.adresare.AdresarDat + "KOMISE.RCD", TKomise::Velikost, {RecordBuffer(TKomise::Velikost)})
            .ok());
    nacti();
    for (const char *pritomno : {"", "0", "1"}) {
        m.Vysledky.Hlaso.ClenuOVKP = QString::fromLatin1(pritomno);
        ASSERT_TRUE(m.UlozPrubezne({QStringLiteral("Jan Novák")}).ok());
        EXPECT_EQ(QFileInfo(o.adresare.AdresarDat + "KOMISE.RCD").size(), TKomise::Velikost) << pritomno;
        // An empty, zero or one member count still shows two commission rows.
        EXPECT_EQ(ModelVstupu::RadkuKomise(QString::fromLatin1(pritomno)), 2);
    }
}

// The unchecked file is written before the checked one is deleted: when writing fails,
// the checked data stay where they were and the failure names the file.
TEST_F(ModelVstupuTest, AFailedSaveKeepsTheCheckedFile)
{
    o.dobryZapis();
    ASSERT_TRUE(
        UlozDataOkrsku(o.adresare.AdresarDat, 'O', kOkrsek, o.data, Poznamky(), testsupport::klic("KlicDat")).ok());
    nacti();
    const QString eSoubor = o.adresare.AdresarDat + NazevDatovehoSouboru('E', kOkrsek);
    // A directory where the unchecked file should be written makes the save fail before the
    // checked file is removed.
    ASSERT_TRUE(QDir().mkpath(eSoubor + "/blokuje")); // a directory where the file should go
    const Status s = m.UlozPrubezne({});
    ASSERT_FALSE(s.ok());
    EXPECT_TRUE(s.error().contains(NazevDatovehoSouboru('E', kOkrsek))) << qPrintable(s.error());
    EXPECT_TRUE(existuje('O'));
}

TEST(ModelVstupu, PageKeysWrapAround)
{
    // Six pages are numbered from 0 to 5, and paging forward from the last one or backward from
    // the first one wraps around.
    EXPECT_EQ(ModelVstupu::DalsiStranka(5), 0);
    EXPECT_EQ(ModelVstupu::PredchoziStranka(0), 5);
    EXPECT_EQ(ModelVstupu::DalsiStranka(2), 3);
}

TEST(ModelVstupu, CandidateLabelTakesTheInitialAfterTheTitles)
{
    const struct
    {
        const char *jmeno, *prijmeni, *popis;
    } pripady[] = {
        {"Zdeněk", "Šimek", "Z. Šimek"},
        {"Bc. Zdeněk", "Šimek", "Z. Šimek"},
        {"Ing. Mgr. Přemysl", "Šimek ", "P. Šimek"},
        {" Marie Anna", "Nová", "M. Nová"},
        {"Jan st.", "Novák", "J. Novák"},
        {"Ing.", "Novák", "I. Novák"}, // titles alone: nothing else to take
        {"", "Novák", ". Novák"},
    };
    // The label is the first letter of the first name that follows the titles, then the trimmed
    // surname; a trailing word such as "st." is ignored.
    for (const auto &p : pripady)
        EXPECT_EQ(ModelVstupu::PopisKandidata(QString::fromUtf8(p.jmeno), QString::fromUtf8(p.prijmeni)),
                  QString::fromUtf8(p.popis))
            << p.jmeno;
}
