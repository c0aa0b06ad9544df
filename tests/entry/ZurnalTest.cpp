// The field journal under the entry form: what the field exits append and the replay of
// a journal onto a loaded record, without any widget.

#include "support/Okrsek.h"

#include "TestPaths.h"
#include "entry/core/ModelVstupu.h"
#include "entrylog/ZurnalOkrsku.h"
#include "export/DatovySouborOkrsku.h"
#include "support/SouborovyLimit.h"
#include "support/TestSupport.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

const IdentifikaceOkrsku kOkrsek{QStringLiteral("500011"), 3, 1};

QByteArray cti(const QString &cesta)
{
    QFile f(cesta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool zapis(const QString &cesta, const QByteArray &obsah)
{
    QFile f(cesta);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(obsah) == obsah.size();
}

class Zurnal : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(o.instaluj());
        postup.setSouborNastaveni(QStringLiteral(VELO_RESOURCES_DIR "/velo.ini"));
        const Status p = postup.otevri();
        ASSERT_TRUE(p.ok()) << qPrintable(p.error());
    }

    // A model loaded as the form loads it (the journal replayed).
    std::unique_ptr<ModelVstupu> nacti(int typ = 1)
    {
        auto m = std::make_unique<ModelVstupu>();
        m->nastav(postup, typ);
        const Status s = m->Nacti();
        EXPECT_TRUE(s.ok()) << qPrintable(s.error());
        return m;
    }

    QString cestaZurnalu() const { return CestaZurnalu(o.adresare.AdresarDat, kOkrsek); }

    // The header over the files as they are now.
    HlavickaZurnalu hlavicka() const
    {
        return HlavickaZurnalu{kOkrsek, OtiskDat(o.adresare.AdresarDat, kOkrsek).value(),
                               OtiskOddilu(o.adresare.AdresarDat).value()};
    }

    void ulozE(const DataOkrsku &d)
    {
        ASSERT_TRUE(
            UlozDataOkrsku(o.adresare.AdresarDat, 'E', kOkrsek, d, Poznamky(), testsupport::klic("KlicDat")).ok());
    }

    testsupport::Okrsek o;
    PostupOkrsku postup{o.adresare};
};

} // namespace

// What a field exit stores is in the journal before the exit returns; a model loaded
// afterwards (the program started again) has it, and the save empties the journal.
TEST_F(Zurnal, TypedValuesSurviveUntilTheSaveStoresThem)
{
    {
        auto m = nacti();
        QList<ZaznamZurnalu> zapsane;
        m->setPoZapisu([&](const ZaznamZurnalu &z, bool zapsano) {
            if (zapsano)
                zapsane << z;
        });
        m->OpustSouhrn(Souhrn::ZapsOsoby, "0412", false);
        m->NaplnStranu(1);
        m->OpustKandidata(3, "21", true, stranka::HL);
        m->UlozText(PoleOddilu1a3().at(0), QStringLiteral("7:00"));
        m->UlozVolbu(VolbyOddilu1().at(0), true);
        m->UlozText(PoleOddilu1a3().at(18), QStringLiteral("3")); // present members
        m->UlozJmeno(2, QStringLiteral("Marie Svobodová"));
        EXPECT_EQ(zapsane.size(), 6);
        EXPECT_EQ(zapsane.at(1), (ZaznamZurnalu{1, 2, QStringLiteral("R_EdKand_3"), QStringLiteral("21")}));
        // The model is dropped as a killed program drops it: nothing saved.
    }
    EXPECT_TRUE(postup.rozepsano(1));
    EXPECT_FALSE(postup.rozepsano(2));
    auto m = nacti();
    EXPECT_EQ(m->Obnoveno, 6);
    EXPECT_TRUE(m->ZpravaZurnalu.isEmpty());
    EXPECT_EQ(m->Data.T3.ZapsOsoby, 412);
    EXPECT_EQ(m->Data.HL[2].HlasyKand[3], 21);
    EXPECT_EQ(m->Data.HL[2].Hlasy, 21);
    EXPECT_EQ(m->Vysledky.Hlaso.Zahajeno1, QStringLiteral("7:00"));
    EXPECT_EQ(m->Vysledky.Hlaso.Odroceno, QStringLiteral("B"));
    EXPECT_EQ(m->JmenaKomise, QStringList({QString(), QStringLiteral("Marie Svobodová")}));
    // The form opens where the typing stopped: after the grid's last row.
    const CilObnovy c = m->cilObnovy();
    EXPECT_EQ(c.stranka, stranka::OddilIII);
    EXPECT_EQ(c.nazev, QStringLiteral("R_SEdPoverPred"));
    EXPECT_FALSE(c.obnoveno);

    // Typing goes on in the same journal after the replay.
    m->OpustSouhrn(Souhrn::VydObalky, "300", false);
    EXPECT_EQ(nacti()->Obnoveno, 7);

    ASSERT_TRUE(m->UlozPrubezne(m->JmenaKomise).ok());
    EXPECT_FALSE(QFileInfo::exists(cestaZurnalu()));
    EXPECT_FALSE(postup.rozepsano(1));
    auto znovu = nacti();
    EXPECT_EQ(znovu->Obnoveno, 0);
    EXPECT_EQ(znovu->Data.T3.VydObalky, 300);
    EXPECT_EQ(znovu->Data.HL[2].HlasyKand[3], 21);
}

// Values typed while the journal cannot be written are in the record only; the first
// field left once it can be written again brings the journal up to the form, so that a
// crash afterwards gives every one of them back. The form hears of the failure once and
// of the recovery once.
TEST_F(Zurnal, AJournalThatFailedCatchesUpOnceItCanBeWrittenAgain)
{
    {
        auto m = nacti();
        QList<bool> stavy;
        m->setChybaZurnalu([&](const Status &s) { stavy << s.ok(); });
        m->NaplnStranu(1);
        m->OpustKandidata(1, "50", false, stranka::HL);
        const qint64 delka = QFileInfo(cestaZurnalu()).size();
        ASSERT_GT(delka, 0);
        {
            // No file may grow any more: the journal's appends and its rewrite fail.
            SouborovyLimit limit(rlim_t(delka + 10));
            ASSERT_TRUE(limit.ok());
            m->OpustKandidata(2, "51", false, stranka::HL);
            m->OpustKandidata(3, "52", false, stranka::HL);
            m->UlozText(PoleOddilu1a3().at(0), QStringLiteral("7:00"));
            m->DozurnalujZnovu();
        }
        EXPECT_EQ(stavy, QList<bool>{false});
        EXPECT_TRUE(m->ZurnalSelhava());
        EXPECT_TRUE(m->TextVarovaniZapisu().startsWith(QStringLiteral("Údaje se nedaří ukládat: ")));
        EXPECT_EQ(QFileInfo(cestaZurnalu()).size(), delka);
        EXPECT_EQ(QDir(o.adresare.AdresarDat).entryList({QStringLiteral("*.tmp")}, QDir::Files | QDir::Hidden),
                  QStringList());

        m->OpustKandidata(5, "55", false, stranka::HL);
        EXPECT_EQ(stavy, (QList<bool>{false, true}));
        EXPECT_FALSE(m->ZurnalSelhava());
        EXPECT_TRUE(m->TextVarovaniZapisu().isEmpty());
        // The typing goes on in the journal written anew.
        m->OpustKandidata(6, "56", false, stranka::HL);
    }
    auto m = nacti();
    EXPECT_EQ(m->Obnoveno, 6);
    EXPECT_EQ(m->Data.HL[2].HlasyKand[1], 50);
    EXPECT_EQ(m->Data.HL[2].HlasyKand[2], 51);
    EXPECT_EQ(m->Data.HL[2].HlasyKand[3], 52);
    EXPECT_EQ(m->Data.HL[2].HlasyKand[5], 55);
    EXPECT_EQ(m->Data.HL[2].HlasyKand[6], 56);
    EXPECT_EQ(m->Vysledky.Hlaso.Zahajeno1, QStringLiteral("7:00"));
}

// A table of journals replayed onto a stored record: what is replayed, what the message
// says and what is left on disk.
TEST_F(Zurnal, ReplayOfJournals)
{
    o.dobryZapis();
    ulozE(o.data);
    const HlavickaZurnalu h = hlavicka();
    const QDate dnes = QDate::currentDate();
    auto radek = [&](int typ, int strana, const char *pole, const char *hodnota, int sekunda) {
        ZaznamZurnalu z{typ, strana, QString::fromLatin1(pole), QString::fromUtf8(hodnota)};
        z.cas = QDateTime(dnes, QTime(14, 0, sekunda));
        return RadekZaznamu(z);
    };
    const QByteArray a = radek(1, 0, "R_EdZapsOsoby", "401", 1);
    const QByteArray b = radek(1, 2, "R_EdKand_12", "33", 2);
    const QByteArray c = radek(1, 0, "R_SEdZahajeno1", "14:00", 3);
    // The value damaged: the key still names the field.
    QByteArray hodnotaB = b;
    hodnotaB[b.size() - 2] = 'X';
    // The key damaged: only the times of the lines around it say what to check.
    QByteArray klicB = b;
    klicB[12] = 'X';
    HlavickaZurnalu stara = h;
    stara.otiskDat = QStringLiteral("E:0123456789abcdef0123456789abcdef");
    HlavickaZurnalu jinyTyp = h;
    jinyTyp.okrsek.TypZastup = 2;
    QByteArray hlavickaPoskozena = RadekHlavicky(h);
    hlavickaPoskozena[3] = 'X';

    struct Pripad
    {
        const char *nazev;
        QByteArray obsah;
        int obnoveno;
        qint32 zapsOsoby;
        quint16 kandidat12;
        const char *zahajeno;
        QStringList zprava; // what the message says; empty: no message
        bool zurnalZustane;
    };
    const qint32 z0 = o.data.T3.ZapsOsoby;
    const quint16 k0 = o.data.HL[2].HlasyKand[12];
    const QString zah0 = o.vysledky.Hlaso.Zahajeno1;
    const Pripad pripady[] = {
        {"complete", RadekHlavicky(h) + a + b + c, 3, 401, 33, "14:00", {}, true},
        {"torn last line", RadekHlavicky(h) + a + b + c.left(c.size() - 4), 2, 401, 33, nullptr, {}, true},
        {"damaged last line", RadekHlavicky(h) + a + hodnotaB, 1, 401, k0, nullptr, {}, true},
        {"damaged value of a middle line",
         RadekHlavicky(h) + a + hodnotaB + c,
         2,
         401,
         k0,
         "14:00",
         {"1 řádek obnovit nešlo", "– strana 2: Strana 2, kandidát 12. J. Kandidátová 2-12 (hodnota je poškozena)"},
         true},
        {"damaged key of a middle line",
         RadekHlavicky(h) + a + klicB + c,
         2,
         401,
         k0,
         "14:00",
         {"– údaje zadané mezi 14:00:01 a 14:00:03 (řádek 3 žurnálu nelze přečíst)"},
         true},
        {"two damaged lines",
         RadekHlavicky(h) + klicB + a + hodnotaB + c,
         2,
         401,
         k0,
         "14:00",
         {"2 řádky obnovit nešlo", "– údaje zadané před 14:00:01 (řádek 2", "kandidát 12"},
         true},
        {"line of another council type",
         RadekHlavicky(h) + a + radek(2, 0, "R_EdZapsOsoby", "9", 2) + c,
         2,
         401,
         k0,
         "14:00",
         {"údaj patří k typu zastupitelstva 2"},
         true},
        {"journal of the other council type",
         RadekHlavicky(jinyTyp) + radek(2, 0, "R_EdZapsOsoby", "9", 2),
         0,
         z0,
         k0,
         nullptr,
         {"nelze použít (patří k jinému okrsku nebo typu zastupitelstva)"},
         false},
        {"damaged header",
         hlavickaPoskozena + a + b,
         0,
         z0,
         k0,
         nullptr,
         {"nelze použít (záhlaví žurnálu je poškozeno)"},
         false},
        {"older than the data file", RadekHlavicky(stara) + a + b, 0, z0, k0, nullptr, {}, false},
        // Sections I and III build on HLASO.RCD, which the older data file does not change.
        {"older data, current sections", RadekHlavicky(stara) + a + c, 1, z0, k0, "14:00", {}, true},
        {"unknown field",
         RadekHlavicky(h) + a + radek(1, 0, "R_EdNic", "1", 2) + b,
         2,
         401,
         33,
         nullptr,
         {"údaj „R_EdNic“ (formulář takový údaj nezná)"},
         true},
        {"header only", RadekHlavicky(h), 0, z0, k0, nullptr, {}, false},
        {"torn header", RadekHlavicky(h).left(20), 0, z0, k0, nullptr, {}, false},
    };
    const QString kopie = CestaPoskozenehoZurnalu(o.adresare.AdresarDat, kOkrsek);
    for (const Pripad &p : pripady) {
        SCOPED_TRACE(p.nazev);
        QFile::remove(kopie);
        ASSERT_TRUE(zapis(cestaZurnalu(), p.obsah));
        auto m = nacti();
        EXPECT_EQ(m->Obnoveno, p.obnoveno);
        EXPECT_EQ(m->Data.T3.ZapsOsoby, p.zapsOsoby);
        EXPECT_EQ(m->Data.HL[2].HlasyKand[12], p.kandidat12);
        EXPECT_EQ(m->Vysledky.Hlaso.Zahajeno1, p.zahajeno ? QString::fromUtf8(p.zahajeno) : zah0);
        if (!p.zprava.isEmpty()) {
            EXPECT_TRUE(m->ZpravaZurnalu.contains(cestaZurnalu())) << qPrintable(m->ZpravaZurnalu);
            for (const QString &cast : p.zprava)
                EXPECT_TRUE(m->ZpravaZurnalu.contains(cast)) << qPrintable(m->ZpravaZurnalu);
            EXPECT_TRUE(m->ZpravaZurnalu.contains(kopie)) << qPrintable(m->ZpravaZurnalu);
            // The damaged journal is kept as it was.
            EXPECT_EQ(cti(kopie), p.obsah);
        } else {
            EXPECT_TRUE(m->ZpravaZurnalu.isEmpty()) << qPrintable(m->ZpravaZurnalu);
            EXPECT_FALSE(QFileInfo::exists(kopie));
        }
        // What stays is exactly what was replayed, over the files as they are now.
        EXPECT_EQ(QFileInfo::exists(cestaZurnalu()), p.zurnalZustane);
        if (p.zurnalZustane) {
            const ObsahZurnalu z = RozeberZurnal(cti(cestaZurnalu()));
            EXPECT_EQ(z.hlavicka, h);
            EXPECT_EQ(z.zaznamy.size(), p.obnoveno);
            EXPECT_TRUE(z.poskozene.isEmpty());
        }
        QFile::remove(cestaZurnalu());
    }
}

// The journal belongs to its council type: the other type's form neither replays nor
// empties it.
TEST_F(Zurnal, EachCouncilTypeHasItsOwnJournal)
{
    {
        auto m = nacti(1);
        m->OpustSouhrn(Souhrn::ZapsOsoby, "77", false);
    }
    const QByteArray pred = cti(cestaZurnalu());
    auto m2 = nacti(2);
    EXPECT_EQ(m2->Obnoveno, 0);
    EXPECT_EQ(cti(cestaZurnalu()), pred);
    EXPECT_EQ(nacti(1)->Data.T3.ZapsOsoby, 77);
}

// Closing the form without saving drops what was typed since the last save.
TEST_F(Zurnal, ClosingWithoutSavingDropsTheJournal)
{
    auto m = nacti();
    m->OpustSouhrn(Souhrn::ZapsOsoby, "77", false);
    ASSERT_TRUE(m->ZahodZurnal().ok());
    EXPECT_FALSE(postup.rozepsano(1));
    EXPECT_EQ(nacti()->Data.T3.ZapsOsoby, 0);
}

// After a replay the form opens at the field after the last one committed, in the form's
// own order: the next field of the page, past a withdrawn candidate, the next party, the
// next page. A field whose value came back is entered without offering it for overwriting.
TEST_F(Zurnal, ReplayOpensAfterTheLastCommittedField)
{
    o.dobryZapis();
    ulozE(o.data);
    struct Pripad
    {
        QList<ZaznamZurnalu> radky;
        int stranka;
        int polozka;
        const char *nazev;
        int radek;
        bool obnoveno;
    };
    const QString osm = QStringLiteral("8:00");
    const Pripad pripady[] = {
        {{{1, 0, "R_SEdZahajeno1", "7:00"}, {1, 0, "R_SEdUkonceno1", "22:00"}, {1, 0, "R_SEdZahajeno2", osm}},
         stranka::OddilI,
         -1,
         "R_SEdUkonceno2",
         0,
         false},
        {{{1, 0, "R_SEdUkonceno2", "14:00"}}, stranka::OddilI, -1, "R_OdrocNRB", 0, false},
        {{{1, 0, "R_OdrocBRB", "B"}}, stranka::OddilI, -1, "R_SEdOdrocenoD", 0, false},
        {{{1, 0, "R_SchrankaBRB", "N"}}, stranka::OddilI, -1, "Dalsi_Btn", 0, false},
        {{{1, 0, "R_EdVydObalky", "100"}}, stranka::OddilII, -1, "R_EdOdevzdObalky", 0, false},
        {{{1, 0, "R_EdPlatneHlasy", "480"}}, stranka::OddilII, -1, "R_Dalsi2_Btn", 0, false},
        {{{1, 2, "R_EdKand_5", "50"}}, stranka::HL, 1, "R_EdKand_6", 0, false},
        // Candidate 7 of the second party withdrew.
        {{{1, 2, "R_EdKand_6", "60"}}, stranka::HL, 1, "R_EdKand_8", 0, false},
        {{{1, 2, "R_EdKand_12", "2"}}, stranka::HL, 2, "R_CBHL_1", 0, false},
        {{{1, 3, "R_EdKand_2", "40"}}, stranka::OddilIII, -1, "R_SEdClenuOVKC", 0, false},
        {{{1, 0, "R_SEdClenuOVKP", "3"}}, stranka::OddilIII, -1, "R_SEdZapisovat", 0, false},
        {{{1, 0, "R_SEdClenuOVKP", "3"}, {1, 0, "R_SEdZapisovat", "Eva"}},
         stranka::OddilIII,
         -1,
         "R_JmenaKomise_SG",
         1,
         false},
        {{{1, 0, "R_SEdClenuOVKP", "3"}, {1, 0, "R_JmenaKomise_SG.1", "Jan"}},
         stranka::OddilIII,
         -1,
         "R_JmenaKomise_SG",
         2,
         false},
        {{{1, 0, "R_SEdOstatni", "nikdo"}}, stranka::OddilIII, -1, "UlozitOkrBtn", 0, false},
        // Back to an earlier candidate: the next one holds a value given back.
        {{{1, 2, "R_EdKand_6", "60"}, {1, 2, "R_EdKand_5", "50"}}, stranka::HL, 1, "R_EdKand_6", 0, true},
    };
    for (const Pripad &p : pripady) {
        SCOPED_TRACE(p.radky.constLast().pole.toStdString());
        QByteArray obsah = RadekHlavicky(hlavicka());
        for (const ZaznamZurnalu &z : p.radky)
            obsah += RadekZaznamu(z);
        ASSERT_TRUE(zapis(cestaZurnalu(), obsah));
        auto m = nacti();
        ASSERT_EQ(m->Obnoveno, p.radky.size());
        const CilObnovy c = m->cilObnovy();
        EXPECT_EQ(c.stranka, p.stranka);
        EXPECT_EQ(c.polozka, p.polozka);
        EXPECT_EQ(c.nazev, QString::fromLatin1(p.nazev));
        EXPECT_EQ(c.radek, p.radek);
        EXPECT_EQ(c.obnoveno, p.obnoveno);
        QFile::remove(cestaZurnalu());
    }
}
