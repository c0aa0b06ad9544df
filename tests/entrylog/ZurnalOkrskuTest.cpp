// The field journal's lines, its reader and its writer.

#include "entrylog/ZurnalOkrsku.h"
#include "support/TestSupport.h"

#include <QDate>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

const IdentifikaceOkrsku kOkrsek{QStringLiteral("500011"), 3, 1};

// A journal in a folder of its own.
class JournalWriter : public ::testing::Test
{
protected:
    QString cestaZurnalu() const { return CestaZurnalu(dir.path(), kOkrsek); }

    // The header over the files as they are now.
    HlavickaZurnalu hlavicka() const
    {
        return HlavickaZurnalu{kOkrsek, OtiskDat(dir.path(), kOkrsek).value(), OtiskOddilu(dir.path()).value()};
    }

    testsupport::TempDir dir;
};

} // namespace

TEST(ZurnalRadky, LinesCarryTheirChecksumTimeAndEscapes)
{
    ZaznamZurnalu z{2, 0, QStringLiteral("R_SEdDuvodOdroc"), QStringLiteral("porucha \\ světla\r\nve 14:00 ")};
    z.cas = QDateTime(QDate(2026, 12, 17), QTime(14, 0, 5));
    const QByteArray r = RadekZaznamu(z);
    EXPECT_TRUE(r.endsWith('\n'));
    EXPECT_EQ(r.count('\n'), 1);
    EXPECT_TRUE(r.mid(18).startsWith("2026-12-17T14:00:05 2 0 R_SEdDuvodOdroc porucha \\\\ sv")) << r.constData();
    const HlavickaZurnalu h{IdentifikaceOkrsku{QStringLiteral("500011"), 3, 2}, QStringLiteral("-"),
                            QStringLiteral("abc")};
    const ObsahZurnalu o = RozeberZurnal(RadekHlavicky(h) + r);
    EXPECT_TRUE(o.maHlavicku);
    EXPECT_EQ(o.hlavicka, h);
    ASSERT_EQ(o.zaznamy.size(), 1);
    EXPECT_EQ(o.zaznamy.at(0), z);
    EXPECT_TRUE(o.poskozene.isEmpty());
    EXPECT_EQ(NazevZurnalu(IdentifikaceOkrsku{QStringLiteral("500011"), 3, 2}),
              QStringLiteral("EC500011.00003.zurnal"));
    // A line written without a time gets the time of writing.
    const ObsahZurnalu bezCasu = RozeberZurnal(RadekHlavicky(h) + RadekZaznamu({2, 0, "R_SEdOstatni", "x"}));
    ASSERT_EQ(bezCasu.zaznamy.size(), 1);
    EXPECT_LE(qAbs(bezCasu.zaznamy.at(0).cas.secsTo(QDateTime::currentDateTime())), 5);
}

// A journal written by the program's first format (no time, no key checksum), as it may
// lie on a computer that is updated between a crash and the next start.
TEST(ZurnalRadky, JournalsOfTheFirstFormatAreStillRead)
{
    const QByteArray stary = "80b3bb77 ZURNAL 1 500011 3 1 - abc\n"
                             "a29a27a3 1 2 R_EdKand_5 17\n"
                             "00ead5d0 1 0 R_SEdZahajeno1 7:30\n";
    const ObsahZurnalu o = RozeberZurnal(stary);
    EXPECT_TRUE(o.maHlavicku);
    EXPECT_EQ(o.verze, 1);
    EXPECT_EQ(o.hlavicka, (HlavickaZurnalu{kOkrsek, QStringLiteral("-"), QStringLiteral("abc")}));
    ASSERT_EQ(o.zaznamy.size(), 2);
    EXPECT_EQ(o.zaznamy.at(0), (ZaznamZurnalu{1, 2, QStringLiteral("R_EdKand_5"), QStringLiteral("17")}));
    EXPECT_EQ(o.zaznamy.at(1), (ZaznamZurnalu{1, 0, QStringLiteral("R_SEdZahajeno1"), QStringLiteral("7:30")}));
    EXPECT_TRUE(o.poskozene.isEmpty());
    // Its damaged middle line is reported too; nothing names its field.
    QByteArray poskozeny = stary;
    poskozeny[40] = 'X';
    const ObsahZurnalu p = RozeberZurnal(poskozeny);
    ASSERT_EQ(p.zaznamy.size(), 1);
    ASSERT_EQ(p.poskozene.size(), 1);
    EXPECT_EQ(p.poskozene.at(0).radek, 2);
    EXPECT_FALSE(p.poskozene.at(0).zaznam);
}

// Any single changed byte of a line is seen. On the last line it is the torn write of a
// crash; before whole lines it is damage: the whole lines around it still count, and where
// the damage spares the line's key its field is named, never another one.
TEST(ZurnalRadky, EveryChangedByteIsDamageAndNeverNamesAnotherField)
{
    const HlavickaZurnalu h{kOkrsek, QStringLiteral("-"), QStringLiteral("abc")};
    ZaznamZurnalu za{1, 2, QStringLiteral("R_EdKand_5"), QStringLiteral("17")};
    za.cas = QDateTime(QDate(2026, 12, 17), QTime(14, 0, 1));
    ZaznamZurnalu zb{1, 0, QStringLiteral("R_EdZapsOsoby"), QStringLiteral("400")};
    zb.cas = QDateTime(QDate(2026, 12, 17), QTime(14, 0, 2));
    const QByteArray a = RadekZaznamu(za);
    const QByteArray b = RadekZaznamu(zb);
    const QByteArray zahlavi = RadekHlavicky(h);
    int pojmenovanych = 0;
    for (qsizetype i = 0; i + 1 < a.size(); ++i) {
        QByteArray zmena = a;
        zmena[i] = char(zmena[i] ^ 0x04);
        const ObsahZurnalu uprostred = RozeberZurnal(zahlavi + zmena + b);
        ASSERT_EQ(uprostred.zaznamy.size(), 1) << i;
        EXPECT_EQ(uprostred.zaznamy.at(0), zb) << i;
        ASSERT_EQ(uprostred.poskozene.size(), 1) << i;
        const PoskozenyRadekZurnalu &p = uprostred.poskozene.at(0);
        EXPECT_EQ(p.radek, 2) << i;
        EXPECT_EQ(p.pred, zb.cas) << i;
        if (p.zaznam) {
            ++pojmenovanych;
            EXPECT_EQ(p.zaznam->pole, za.pole) << i;
            EXPECT_EQ(p.zaznam->strana, za.strana) << i;
        }
        const ObsahZurnalu naKonci = RozeberZurnal(zahlavi + b + zmena);
        EXPECT_EQ(naKonci.zaznamy.size(), 1) << i;
        EXPECT_TRUE(naKonci.poskozene.isEmpty()) << i;
    }
    // The value and the line's own checksum: the field is still known.
    EXPECT_GE(pojmenovanych, 8 + 2);
}

TEST_F(JournalWriter, WriterCreatesAppendsSyncsAndEmpties)
{
    ZapisovacZurnalu w;
    w.nastav(cestaZurnalu(), hlavicka(), false);
    EXPECT_FALSE(QFileInfo::exists(cestaZurnalu()));
    ASSERT_TRUE(w.pripis({1, 0, QStringLiteral("R_EdZapsOsoby"), QStringLiteral("400")}).ok());
    ASSERT_TRUE(w.pripis({1, 1, QStringLiteral("R_EdKand_1"), QStringLiteral("3")}).ok());
    ObsahZurnalu z = RozeberZurnal(testsupport::readFile(cestaZurnalu()));
    EXPECT_EQ(z.hlavicka, hlavicka());
    EXPECT_EQ(z.zaznamy.size(), 2);
    EXPECT_TRUE(ExistujeZurnal(dir.path(), kOkrsek));
    ASSERT_TRUE(w.vyprazdni().ok());
    EXPECT_FALSE(QFileInfo::exists(cestaZurnalu()));
    // The next line starts a new journal.
    ASSERT_TRUE(w.pripis({1, 1, QStringLiteral("R_EdKand_2"), QStringLiteral("4")}).ok());
    EXPECT_EQ(RozeberZurnal(testsupport::readFile(cestaZurnalu())).zaznamy.size(), 1);

    // A journal that cannot be created is an error naming it.
    ZapisovacZurnalu spatny;
    spatny.nastav(dir.path() + "neni/EO500011.00003.zurnal", hlavicka(), false);
    const Status s = spatny.pripis({1, 0, QStringLiteral("R_EdZapsOsoby"), QStringLiteral("1")});
    ASSERT_FALSE(s.ok());
    EXPECT_TRUE(s.error().contains("EO500011.00003.zurnal")) << qPrintable(s.error());
}
