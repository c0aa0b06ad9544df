// The blind second entry of the votes without widgets: the comparison of two entries,
// the list of differences, the commission's choices and what is finally stored.

#include "support/Okrsek.h"

#include "TestPaths.h"
#include "entry/core/KontrolniPorizeni.h"
#include "entry/core/ModelVstupu.h"
#include "entrylog/ZaznamShody.h"
#include "entrylog/ZurnalOkrsku.h"
#include "export/DatovySouborOkrsku.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

const IdentifikaceOkrsku kOkrsek{QStringLiteral("500011"), 3, 1};

// One row of the difference list as the commission reads it.
QString radek(const RozdilPorizeni &r)
{
    QString s = QStringLiteral("%1 | %2 | %3 / %4").arg(r.strana, r.kandidat).arg(r.prvni).arg(r.druhe);
    if (!r.pole.souhrn())
        s += QStringLiteral(" | strana %1 / %2").arg(r.hlasyStranyPrvni).arg(r.hlasyStranyDruhe);
    return s;
}

QStringList seznam(const KontrolniPorizeni &k)
{
    QStringList l;
    for (const RozdilPorizeni &r : k.Rozdily())
        l << radek(r);
    return l;
}

// A choice of the commission: "1" or "2" takes that entry's value, anything else is
// typed as the third value. After it: the open differences and the stored value of the
// field, and the party's votes (or the summary number) the stored record then has.
struct Volba
{
    int rozdil;
    const char *volba;
    int zbyva;
    qint64 hodnota;
    qint64 hlasyStrany;
};

struct Pripad
{
    const char *nazev;
    std::function<void(DataOkrsku &)> druhe;
    QStringList rozdily;
    QList<Volba> volby;
};

class KontrolniPorizeniTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        o.zapisANactiRegistr();
        o.dobryZapis();
    }
    testsupport::Okrsek o;
};

} // namespace

TEST_F(KontrolniPorizeniTest, TheFieldsTypedTwiceAreTheSummaryAndEveryValidCandidate)
{
    const QList<PolePorizeni> pole = KontrolniPorizeni::PoleKPorizeni(o.reg);
    // 4 summary numbers, 3 + 11 (the 7th withdrawn) + 2 candidates.
    ASSERT_EQ(pole.size(), 4 + 3 + 11 + 2);
    EXPECT_EQ(pole.at(0), (PolePorizeni{0, 0}));
    EXPECT_EQ(pole.at(4), (PolePorizeni{1, 1}));
    EXPECT_FALSE(pole.contains(PolePorizeni{2, 7}));
    EXPECT_EQ(pole.last(), (PolePorizeni{3, 2}));

    // The second entry starts with all of them empty; what is not typed twice stays.
    DataOkrsku d = o.data;
    d.HL[2].HlasyKand[7] = 3;
    KontrolniPorizeni::VymazHlasy(d, o.reg);
    for (const PolePorizeni &p : pole)
        EXPECT_EQ(KontrolniPorizeni::Hodnota(d, p), 0);
    EXPECT_EQ(d.HL[1].Hlasy, 0);
    EXPECT_EQ(d.HL[2].HlasyKand[7], 3);
    EXPECT_EQ(d.T3.PocetVS, 3);
}

TEST_F(KontrolniPorizeniTest, ComparisonListsTheDifferencesAndStoresWhatTheCommissionChose)
{
    const QString k12 = QStringLiteral("1: Strana 1 | 2. J. Kandidátová 1-2");
    const QString k13 = QStringLiteral("1: Strana 1 | 3. J. Kandidátová 1-3");
    const Pripad pripady[] = {
        {"equal", [](DataOkrsku &) {}, {}, {}},
        {"one candidate differs",
         [](DataOkrsku &d) { d.HL[1].HlasyKand[2] = 55; },
         {k12 + " | 50 / 55 | strana 180 / 185"},
         {{0, "2", 0, 55, 185}}},
        // 21 typed as 12 and 12 as 21 keeps every sum: only the comparison sees it.
        {"swap of two candidates",
         [](DataOkrsku &d) { std::swap(d.HL[1].HlasyKand[2], d.HL[1].HlasyKand[3]); },
         {k12 + " | 50 / 40 | strana 180 / 180", k13 + " | 40 / 50 | strana 180 / 180"},
         {{0, "1", 1, 50, 180}, {1, "040", 0, 40, 180}}},
        {"party total differs",
         [](DataOkrsku &d) {
             d.HL[3].HlasyKand[1] = 41;
             d.HL[3].HlasyKand[2] = 44;
             d.T3.PlatneHlasy = 485;
         },
         {"T/3 - odd. II | Platné hlasy celkem | 480 / 485",
          "3: Strana 3 | 1. J. Kandidátová 3-1 | 40 / 41 | strana 80 / 85",
          "3: Strana 3 | 2. J. Kandidátová 3-2 | 40 / 44 | strana 80 / 85"},
         {{2, "2", 2, 44, 84}, {0, "1", 1, 480, 480}, {1, "1", 0, 40, 84}}},
    };
    for (const Pripad &p : pripady) {
        SCOPED_TRACE(p.nazev);
        DataOkrsku druhe = o.data;
        p.druhe(druhe);
        KontrolniPorizeni k;
        k.Porovnej(o.data, druhe, o.reg);
        EXPECT_EQ(k.PorovnanychPoli(), 20);
        EXPECT_EQ(seznam(k), p.rozdily);
        EXPECT_EQ(k.Zbyva(), p.rozdily.size());
        EXPECT_EQ(k.Shoda(), p.rozdily.isEmpty());
        for (const Volba &v : p.volby) {
            SCOPED_TRACE(v.volba);
            if (QLatin1String(v.volba) == QLatin1String("1"))
                k.Vyber(v.rozdil, ZdrojHodnoty::Prvni);
            else if (QLatin1String(v.volba) == QLatin1String("2"))
                k.Vyber(v.rozdil, ZdrojHodnoty::Druhe);
            else
                ASSERT_TRUE(k.Zadej(v.rozdil, QString::fromLatin1(v.volba)).ok());
            EXPECT_EQ(k.Zbyva(), v.zbyva);
            const PolePorizeni pole = k.Rozdily().at(v.rozdil).pole;
            const DataOkrsku d = k.Vysledek();
            EXPECT_EQ(KontrolniPorizeni::Hodnota(d, pole), v.hodnota);
            EXPECT_EQ(pole.souhrn() ? d.T3.PlatneHlasy : d.HL[size_t(pole.strana)].Hlasy, v.hlasyStrany);
        }
        ASSERT_TRUE(k.Shoda());
        // What is stored: the first entry with the settled values, every derived field
        // recomputed as the entry form recomputes it.
        DataOkrsku ocekavana = o.data;
        for (const RozdilPorizeni &r : k.Rozdily())
            KontrolniPorizeni::NastavHodnotu(ocekavana, r.pole, r.plati);
        o.data = ocekavana;
        o.prepocitejVse();
        const DataOkrsku vysledek = k.Vysledek();
        EXPECT_EQ(vysledek.T3, o.data.T3);
        for (int s = 1; s <= 3; ++s)
            EXPECT_EQ(vysledek.HL[size_t(s)], o.data.HL[size_t(s)]) << s;
        o.dobryZapis();
    }
}

TEST_F(KontrolniPorizeniTest, EveryFieldDiffersAndTheSecondEntryWinsEverywhere)
{
    DataOkrsku druhe = o.data;
    for (const PolePorizeni &p : KontrolniPorizeni::PoleKPorizeni(o.reg))
        KontrolniPorizeni::NastavHodnotu(druhe, p, KontrolniPorizeni::Hodnota(o.data, p) + 1);
    KontrolniPorizeni k;
    k.Porovnej(o.data, druhe, o.reg);
    ASSERT_EQ(k.Rozdily().size(), 20);
    EXPECT_EQ(radek(k.Rozdily().at(0)), "T/3 - odd. II | Voliči zapsaní ve výpisu ze seznamu | 400 / 401");
    EXPECT_EQ(radek(k.Rozdily().at(4)), "1: Strana 1 | 1. J. Kandidátová 1-1 | 90 / 91 | strana 180 / 183");
    EXPECT_EQ(radek(k.Rozdily().at(19)), "3: Strana 3 | 2. J. Kandidátová 3-2 | 40 / 41 | strana 80 / 82");
    for (int i = 0; i < 20; ++i) {
        EXPECT_FALSE(k.Shoda());
        k.Vyber(i, ZdrojHodnoty::Druhe);
        EXPECT_EQ(k.Zbyva(), 19 - i);
    }
    const DataOkrsku d = k.Vysledek();
    for (const PolePorizeni &p : KontrolniPorizeni::PoleKPorizeni(o.reg))
        EXPECT_EQ(KontrolniPorizeni::Hodnota(d, p), KontrolniPorizeni::Hodnota(druhe, p));
    EXPECT_EQ(d.HL[2].Hlasy, 220 + 11);
    const ZaznamShody z = k.Zaznam(d, testsupport::Okrsek::pevnyCas());
    EXPECT_TRUE(z.Plati);
    EXPECT_EQ(z.PorovnanychPoli, 20);
    EXPECT_EQ(z.OpravenychPoli, 20);
    EXPECT_EQ(z.Otisk, OtiskHlasu(d));

    // Undoing a choice opens the field again.
    k.Vyber(3, ZdrojHodnoty::Nerozhodnuto);
    EXPECT_EQ(k.Zbyva(), 1);
}

TEST_F(KontrolniPorizeniTest, AThirdValueTakesDigitsUpToTheFieldsCapacityOnly)
{
    DataOkrsku druhe = o.data;
    druhe.T3.PlatneHlasy = 481;
    druhe.HL[1].HlasyKand[1] = 91;
    KontrolniPorizeni k;
    k.Porovnej(o.data, druhe, o.reg);
    ASSERT_EQ(k.Rozdily().size(), 2);
    struct Zadani
    {
        int rozdil;
        QString text;
        bool prijato;
        qint64 plati;
    };
    const Zadani zadani[] = {
        {1, "", false, 0},       {1, "9a", false, 0},   {1, "-5", false, 0},      {1, "12345", false, 0},
        {1, "ěšč", false, 0},    {1, "0092", true, 92}, {0, "1234567", false, 0}, {0, "482", true, 482},
        {0, " 483 ", true, 483}, {5, "1", false, 0},
    };
    for (const Zadani &z : zadani) {
        SCOPED_TRACE(z.text.toStdString());
        const qint64 predtim = z.rozdil < 2 ? k.Rozdily().at(z.rozdil).plati : 0;
        const Status s = k.Zadej(z.rozdil, z.text);
        EXPECT_EQ(s.ok(), z.prijato) << qPrintable(s.error());
        if (z.prijato) {
            EXPECT_EQ(k.Rozdily().at(z.rozdil).plati, z.plati);
            EXPECT_EQ(k.Rozdily().at(z.rozdil).zdroj, ZdrojHodnoty::Treti);
        } else {
            EXPECT_FALSE(s.error().isEmpty());
            if (z.rozdil < 2) {
                EXPECT_EQ(k.Rozdily().at(z.rozdil).plati, predtim);
            }
        }
    }
    EXPECT_TRUE(k.Shoda());
}

// The model of the entry form in its second-entry mode, on an installation with a
// stored record.
class DruhePorizeni : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(o.instaluj());
        o.dobryZapis();
        ASSERT_TRUE(UlozDataOkrsku(o.adresare.AdresarDat, 'E', kOkrsek, o.data, Poznamky(), klic()).ok());
        ASSERT_TRUE(o.vysledky.UlozHlaso().ok());
        ASSERT_TRUE(o.vysledky.UlozKomisi().ok());
        postup.setSouborNastaveni(QStringLiteral(VELO_RESOURCES_DIR "/velo.ini"));
        ASSERT_TRUE(postup.otevri().ok());
    }
    static QString klic() { return testsupport::klic("KlicDat"); }
    void nacti(ModelVstupu &m, bool kontrolni)
    {
        m.nastav(postup, 1);
        m.NastavKontrolniPorizeni(kontrolni);
        const Status s = m.Nacti();
        ASSERT_TRUE(s.ok()) << qPrintable(s.error());
    }
    DataOkrsku ulozena(char druh = 'E') const
    {
        DataOkrsku d;
        Poznamky p;
        EXPECT_TRUE(NactiDataOkrsku(o.adresare.AdresarDat, QLatin1Char(druh), kOkrsek, d, p, klic()).ok());
        return d;
    }
    std::optional<ZaznamShody> zaznam() const
    {
        Result<std::optional<ZaznamShody>> z = NactiZaznamShody(o.adresare.AdresarDat, kOkrsek);
        EXPECT_TRUE(z.ok()) << qPrintable(z.error());
        return z.ok() ? z.value() : std::nullopt;
    }
    // Types the whole second entry as the form's field exits do, the candidates' votes
    // from `hlasy` (party slot, candidate) -> votes, otherwise as in the first entry.
    void napisVse(ModelVstupu &m, const QMap<QPair<int, int>, int> &jinak)
    {
        const TVetaT3 &t = o.data.T3;
        EXPECT_FALSE(m.OpustSouhrn(Souhrn::ZapsOsoby, QString::number(t.ZapsOsoby), true).hlaska);
        EXPECT_FALSE(m.OpustSouhrn(Souhrn::VydObalky, QString::number(t.VydObalky), true).hlaska);
        EXPECT_FALSE(m.OpustSouhrn(Souhrn::OdevzdObalky, QString::number(t.OdevzdObalky), true).hlaska);
        EXPECT_FALSE(m.OpustSouhrn(Souhrn::PlatneHlasy, QString::number(t.PlatneHlasy), true).hlaska);
        for (int polozka = 0; polozka < m.PoradiStrany.size(); ++polozka) {
            m.NaplnStranu(polozka);
            const int p = m.VybranaStrana();
            for (int c = 1; c <= m.PocetKandStrany; ++c) {
                if (c == 7 && p == 2)
                    continue; // withdrawn
                const int v = jinak.value({p, c}, o.data.HL[size_t(p)].HlasyKand[size_t(c)]);
                // No cross-field check interrupts the blind entry.
                EXPECT_FALSE(m.OpustKandidata(c, QString::number(v), true, c <= 34 ? 3 : 4).hlaska);
            }
        }
    }

    testsupport::Okrsek o;
    PostupOkrsku postup{o.adresare};
};

TEST_F(DruhePorizeni, StartsBlindStoresNothingUntilAgreedThenTheAgreedRecordAndTheNote)
{
    ModelVstupu m;
    nacti(m, true);
    // Blind: the summary and the votes start empty, the first entry waits aside.
    EXPECT_EQ(m.TextSouhrnu(Souhrn::ZapsOsoby), "");
    EXPECT_EQ(m.Data.HL[1].HlasyKand[1], 0);
    EXPECT_EQ(m.PrvniPorizeni.HL[1].HlasyKand[1], 90);
    EXPECT_EQ(m.NaplnStranu(0).at(0).hodnota, "");
    EXPECT_EQ(m.NezadanychPoli(), 20);
    EXPECT_EQ(m.CilVstupuStranky(stranka::OddilI), "Dalsi_Btn");
    EXPECT_EQ(m.CilVstupuStranky(stranka::OddilIII), "UlozitOkrBtn");

    napisVse(m, {{{1, 2}, 40}, {{1, 3}, 50}});
    EXPECT_EQ(m.NezadanychPoli(), 0);
    EXPECT_EQ(m.TextSouhrnu(Souhrn::ZapsOsoby), "400");
    // A page change of the second entry writes nothing.
    const QByteArray predtim = [&] {
        QFile f(o.adresare.AdresarDat + NazevDatovehoSouboru('E', kOkrsek));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    ASSERT_TRUE(m.UlozPrubezne(m.JmenaKomise).ok());
    {
        QFile f(o.adresare.AdresarDat + NazevDatovehoSouboru('E', kOkrsek));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), predtim);
    }

    m.Porovnej();
    ASSERT_EQ(m.Porovnani.Rozdily().size(), 2);
    const Status odmitnuto = m.UlozShodu(testsupport::Okrsek::pevnyCas());
    EXPECT_FALSE(odmitnuto.ok());
    EXPECT_TRUE(odmitnuto.error().contains("Zbývá rozhodnout 2"));
    EXPECT_FALSE(zaznam());

    m.Porovnani.Vyber(0, ZdrojHodnoty::Prvni);
    ASSERT_TRUE(m.Porovnani.Zadej(1, QStringLiteral("41")).ok());
    const Status s = m.UlozShodu(testsupport::Okrsek::pevnyCas());
    ASSERT_TRUE(s.ok()) << qPrintable(s.error());

    // The unchecked record with the agreed votes; no checked file beside it.
    EXPECT_FALSE(ExistujeDatovySoubor(o.adresare.AdresarDat, 'O', kOkrsek));
    const DataOkrsku d = ulozena();
    EXPECT_EQ(d.HL[1].HlasyKand[2], 50);
    EXPECT_EQ(d.HL[1].HlasyKand[3], 41);
    EXPECT_EQ(d.HL[1].Hlasy, 90 + 50 + 41);
    EXPECT_EQ(d.T3.ZapsOsoby, 400);
    EXPECT_EQ(NactiStanici(o.adresare.AdresarStanice + "STANICE.RCD").value().Export1, "N");
    const std::optional<ZaznamShody> z = zaznam();
    ASSERT_TRUE(z);
    EXPECT_TRUE(z->Plati);
    EXPECT_EQ(z->Porovnano, testsupport::Okrsek::pevnyCas());
    EXPECT_EQ(z->PorovnanychPoli, 20);
    EXPECT_EQ(z->OpravenychPoli, 2);
    EXPECT_TRUE(ShodaPlati(z, d));
    // Sections I and III and the commission are those of the first entry.
    VysledkoveSoubory v(o.adresare.AdresarDat);
    ASSERT_TRUE(v.NactiHlaso().ok());
    EXPECT_EQ(v.Hlaso.Zapisovatel, "Eva Malá");
    ASSERT_TRUE(v.NactiKomisi().ok());
    EXPECT_EQ(v.Komise.size(), 4);
}

// F2 of the second entry as the model leads it: the question about fields never typed,
// the comparison that says whether differences wait, and the stored agreement's message.
TEST_F(DruhePorizeni, F2AsksAboutUntypedFieldsListsTheDifferencesAndSaysWhatWasStored)
{
    ModelVstupu m;
    nacti(m, true);
    EXPECT_EQ(m.DotazPredPorovnanim(),
              "Ve druhém pořízení nebylo zadáno 20 polí; porovnají se jako 0.\rPorovnat přesto?");
    EXPECT_FALSE(m.OpustSouhrn(Souhrn::ZapsOsoby, QStringLiteral("400"), true).hlaska);
    EXPECT_EQ(m.DotazPredPorovnanim(),
              "Ve druhém pořízení nebylo zadáno 19 polí; porovnají se jako 0.\rPorovnat přesto?");

    napisVse(m, {{{1, 3}, 44}});
    EXPECT_EQ(m.DotazPredPorovnanim(), "");
    ASSERT_TRUE(m.Porovnej());
    ASSERT_EQ(m.Porovnani.Rozdily().size(), 1);
    // Nothing is stored while the difference is open.
    const Result<QString> odmitnuto = m.DokonciPorovnani(testsupport::Okrsek::pevnyCas());
    ASSERT_FALSE(odmitnuto.ok());
    EXPECT_TRUE(odmitnuto.error().contains("Zbývá rozhodnout 1 rozdíl")) << qPrintable(odmitnuto.error());
    EXPECT_FALSE(zaznam());

    m.Porovnani.Vyber(0, ZdrojHodnoty::Prvni);
    const Result<QString> ulozeno = m.DokonciPorovnani(testsupport::Okrsek::pevnyCas());
    ASSERT_TRUE(ulozeno.ok()) << qPrintable(ulozeno.error());
    EXPECT_EQ(ulozeno.value(), "Hlasy pořízeny dvakrát a porovnány: ano.\rPorovnáno polí: 20, opraveno: 1.\r\r"
                               "Zápis je uložen jako nezkontrolovaný; spusťte Kontroly (F3).");
    ASSERT_TRUE(zaznam());
    EXPECT_TRUE(ShodaPlati(zaznam(), ulozena()));
    // Compared again, the entries agree: no list of differences is shown.
    EXPECT_FALSE(m.Porovnej());
}

TEST_F(DruhePorizeni, AnOrdinaryEditOfAVoteVoidsTheAgreementAndAnUnchangedSaveKeepsIt)
{
    {
        ModelVstupu m;
        nacti(m, true);
        napisVse(m, {});
        m.Porovnej();
        ASSERT_TRUE(m.Porovnani.Shoda());
        ASSERT_TRUE(m.UlozShodu(testsupport::Okrsek::pevnyCas()).ok());
        EXPECT_EQ(zaznam()->OpravenychPoli, 0);
    }
    ModelVstupu m;
    nacti(m, false);
    ASSERT_TRUE(m.UlozPrubezne(m.JmenaKomise).ok());
    ASSERT_TRUE(zaznam()->Plati);

    m.NaplnStranu(1);
    m.OpustKandidata(3, QStringLiteral("21"), true, 3);
    ASSERT_TRUE(m.UlozPrubezne(m.JmenaKomise).ok());
    const std::optional<ZaznamShody> z = zaznam();
    ASSERT_TRUE(z);
    EXPECT_FALSE(z->Plati);
    EXPECT_EQ(z->DuvodZruseni, DuvodZmenaHlasu);
    EXPECT_TRUE(z->Zruseno.isValid());
    EXPECT_FALSE(ShodaPlati(z, ulozena()));
    // Typing the old value again does not bring the agreement back.
    m.OpustKandidata(3, QStringLiteral("20"), true, 3);
    ASSERT_TRUE(m.UlozPrubezne(m.JmenaKomise).ok());
    EXPECT_FALSE(zaznam()->Plati);
}

// The journal belongs to the first entry: the second entry replays nothing of it, adds
// nothing to it and leaves it whole when it is closed.
TEST_F(DruhePorizeni, LeavesTheFirstEntrysJournalAlone)
{
    const QString zurnal = CestaZurnalu(o.adresare.AdresarDat, kOkrsek);
    auto obsah = [&] {
        QFile f(zurnal);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    {
        ModelVstupu prvni;
        nacti(prvni, false);
        prvni.NaplnStranu(0);
        prvni.OpustKandidata(1, QStringLiteral("77"), true, 3);
    }
    const QByteArray predtim = obsah();
    ASSERT_TRUE(predtim.contains("77"));
    EXPECT_TRUE(postup.rozepsano(1));

    ModelVstupu m;
    nacti(m, true);
    EXPECT_EQ(m.PrvniPorizeni.HL[1].HlasyKand[1], 90);
    EXPECT_EQ(m.Obnoveno, 0);
    napisVse(m, {{{1, 1}, 55}});
    EXPECT_EQ(obsah(), predtim);
    ASSERT_TRUE(m.ZahodZurnal().ok());
    EXPECT_EQ(obsah(), predtim);

    // The ordinary form still gets the typed value back.
    ModelVstupu dalsi;
    nacti(dalsi, false);
    EXPECT_EQ(dalsi.Data.HL[1].HlasyKand[1], 77);
}
