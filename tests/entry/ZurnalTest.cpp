// The field journal under the entry form: its lines, its writer, and the replay of a
// journal onto a loaded record, without any widget.

#include "InstalaceVstupu.h"
#include "OkrsekFixture.h"

#include "TestPaths.h"
#include "entry/core/ModelVstupu.h"
#include "export/DatovySouborOkrsku.h"
#include "export/ZurnalOkrsku.h"
#include "support/SouborovyLimit.h"
#include "support/TestSupport.h"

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
        ASSERT_TRUE(pripravInstalaciVstupu(o));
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

    checksfixture::Okrsek o;
    PostupOkrsku postup{o.adresare};
};

} // namespace

TEST(ZurnalRadky, LinesCarryTheirChecksumAndEscapes)
{
    const ZaznamZurnalu z{2, 0, QStringLiteral("R_SEdDuvodOdroc"), QStringLiteral("porucha \\ světla\r\nve 14:00 ")};
    const QByteArray r = RadekZaznamu(z);
    EXPECT_TRUE(r.endsWith('\n'));
    EXPECT_EQ(r.count('\n'), 1);
    EXPECT_TRUE(r.mid(9).startsWith("2 0 R_SEdDuvodOdroc porucha \\\\ sv")) << r.constData();
    const HlavickaZurnalu h{IdentifikaceOkrsku{QStringLiteral("500011"), 3, 2}, QStringLiteral("-"),
                            QStringLiteral("abc")};
    const ObsahZurnalu o = RozeberZurnal(RadekHlavicky(h) + r);
    EXPECT_TRUE(o.maHlavicku);
    EXPECT_EQ(o.hlavicka, h);
    ASSERT_EQ(o.zaznamy.size(), 1);
    EXPECT_EQ(o.zaznamy.at(0), z);
    EXPECT_EQ(o.poskozenyRadek, 0);
    EXPECT_EQ(NazevZurnalu(IdentifikaceOkrsku{QStringLiteral("500011"), 3, 2}),
              QStringLiteral("EC500011.00003.zurnal"));
}

// Any single changed byte of a line is seen; on the last line it is the torn write of a
// crash, before whole lines it stops the replay.
TEST(ZurnalRadky, EveryChangedByteIsDamage)
{
    const HlavickaZurnalu h{kOkrsek, QStringLiteral("-"), QStringLiteral("abc")};
    const QByteArray a = RadekZaznamu({1, 2, QStringLiteral("R_EdKand_5"), QStringLiteral("17")});
    const QByteArray b = RadekZaznamu({1, 0, QStringLiteral("R_EdZapsOsoby"), QStringLiteral("400")});
    const QByteArray zahlavi = RadekHlavicky(h);
    for (qsizetype i = 0; i + 1 < a.size(); ++i) {
        QByteArray zmena = a;
        zmena[i] = char(zmena[i] ^ 0x04);
        const ObsahZurnalu uprostred = RozeberZurnal(zahlavi + zmena + b);
        EXPECT_EQ(uprostred.zaznamy.size(), 0) << i;
        EXPECT_EQ(uprostred.poskozenyRadek, 2) << i;
        const ObsahZurnalu naKonci = RozeberZurnal(zahlavi + b + zmena);
        EXPECT_EQ(naKonci.zaznamy.size(), 1) << i;
        EXPECT_EQ(naKonci.poskozenyRadek, 0) << i;
    }
}

TEST_F(Zurnal, WriterCreatesAppendsSyncsAndEmpties)
{
    ZapisovacZurnalu w;
    w.nastav(cestaZurnalu(), hlavicka(), false);
    EXPECT_FALSE(QFileInfo::exists(cestaZurnalu()));
    ASSERT_TRUE(w.pripis({1, 0, QStringLiteral("R_EdZapsOsoby"), QStringLiteral("400")}).ok());
    ASSERT_TRUE(w.pripis({1, 1, QStringLiteral("R_EdKand_1"), QStringLiteral("3")}).ok());
    ObsahZurnalu z = RozeberZurnal(cti(cestaZurnalu()));
    EXPECT_EQ(z.hlavicka, hlavicka());
    EXPECT_EQ(z.zaznamy.size(), 2);
    EXPECT_TRUE(ExistujeZurnal(o.adresare.AdresarDat, kOkrsek));
    ASSERT_TRUE(w.vyprazdni().ok());
    EXPECT_FALSE(QFileInfo::exists(cestaZurnalu()));
    // The next line starts a new journal.
    ASSERT_TRUE(w.pripis({1, 1, QStringLiteral("R_EdKand_2"), QStringLiteral("4")}).ok());
    EXPECT_EQ(RozeberZurnal(cti(cestaZurnalu())).zaznamy.size(), 1);

    // A journal that cannot be created is an error naming it.
    ZapisovacZurnalu spatny;
    spatny.nastav(o.adresare.AdresarDat + "neni/EO500011.00003.zurnal", hlavicka(), false);
    const Status s = spatny.pripis({1, 0, QStringLiteral("R_EdZapsOsoby"), QStringLiteral("1")});
    ASSERT_FALSE(s.ok());
    EXPECT_TRUE(s.error().contains("EO500011.00003.zurnal")) << qPrintable(s.error());
}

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
    const CilObnovy c = m->cilObnovy();
    EXPECT_EQ(c.stranka, stranka::OddilIII);
    EXPECT_EQ(c.nazev, QStringLiteral("R_JmenaKomise_SG"));
    EXPECT_EQ(c.radek, 2);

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
    const QByteArray a = RadekZaznamu({1, 0, QStringLiteral("R_EdZapsOsoby"), QStringLiteral("401")});
    const QByteArray b = RadekZaznamu({1, 2, QStringLiteral("R_EdKand_12"), QStringLiteral("33")});
    const QByteArray c = RadekZaznamu({1, 0, QStringLiteral("R_SEdZahajeno1"), QStringLiteral("14:00")});
    QByteArray poskozeneB = b;
    poskozeneB[12] = 'X';
    HlavickaZurnalu stara = h;
    stara.otiskDat = QStringLiteral("E:0123456789abcdef0123456789abcdef");
    HlavickaZurnalu jinyTyp = h;
    jinyTyp.okrsek.TypZastup = 2;

    struct Pripad
    {
        const char *nazev;
        QByteArray obsah;
        int obnoveno;
        qint32 zapsOsoby;
        quint16 kandidat12;
        const char *zahajeno;
        int poskozenyRadek; // 0: no message
        bool zurnalZustane;
    };
    const qint32 z0 = o.data.T3.ZapsOsoby;
    const quint16 k0 = o.data.HL[2].HlasyKand[12];
    const QString zah0 = o.vysledky.Hlaso.Zahajeno1;
    const Pripad pripady[] = {
        {"complete", RadekHlavicky(h) + a + b + c, 3, 401, 33, "14:00", 0, true},
        {"torn last line", RadekHlavicky(h) + a + b + c.left(c.size() - 4), 2, 401, 33, nullptr, 0, true},
        {"damaged last line", RadekHlavicky(h) + a + poskozeneB, 1, 401, k0, nullptr, 0, true},
        {"damaged middle line", RadekHlavicky(h) + a + poskozeneB + c, 1, 401, k0, nullptr, 3, true},
        {"line of another council type", RadekHlavicky(h) + a + RadekZaznamu({2, 0, "R_EdZapsOsoby", "9"}) + c, 1, 401,
         k0, nullptr, 3, true},
        {"journal of the other council type", RadekHlavicky(jinyTyp) + RadekZaznamu({2, 0, "R_EdZapsOsoby", "9"}), 0,
         z0, k0, nullptr, 1, false},
        {"older than the data file", RadekHlavicky(stara) + a + b, 0, z0, k0, nullptr, 0, false},
        // Sections I and III build on HLASO.RCD, which the older data file does not change.
        {"older data, current sections", RadekHlavicky(stara) + a + c, 1, z0, k0, "14:00", 0, true},
        {"unknown field", RadekHlavicky(h) + a + RadekZaznamu({1, 0, "R_EdNic", "1"}) + b, 1, 401, k0, nullptr, 3,
         true},
        {"header only", RadekHlavicky(h), 0, z0, k0, nullptr, 0, false},
        {"torn header", RadekHlavicky(h).left(20), 0, z0, k0, nullptr, 0, false},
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
        if (p.poskozenyRadek) {
            EXPECT_TRUE(m->ZpravaZurnalu.contains(cestaZurnalu())) << qPrintable(m->ZpravaZurnalu);
            EXPECT_TRUE(m->ZpravaZurnalu.contains(QStringLiteral("na řádku %1").arg(p.poskozenyRadek)))
                << qPrintable(m->ZpravaZurnalu);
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
            EXPECT_EQ(z.poskozenyRadek, 0);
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
