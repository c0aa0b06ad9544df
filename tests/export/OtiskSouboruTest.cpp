// The fingerprint of a data file, how it is typed back from the paper, and the note of
// the last export that keeps it beside the data file.

#include "export/OtiskSouboru.h"
#include "export/ZaznamExportu.h"
#include "support/TestSupport.h"

#include <QFileInfo>
#include <QSet>
#include <gtest/gtest.h>

using testsupport::TempDir;

namespace {

const IdentifikaceOkrsku kOkrsek{QStringLiteral("500011"), 3, 1};
// SHA-256 of "abc" (FIPS 180-2, appendix B.1) and of nothing, as the paper shows them.
const QString kAbc = QStringLiteral("BA78 16BF 8F01 CFEA 4141 40DE 5DAE 2223 B003 61A3 9617 7A9C B410 FF61 F200 15AD");
const QString kPrazdny =
    QStringLiteral("E3B0 C442 98FC 1C14 9AFB F4C8 996F B924 27AE 41E4 649B 934C A495 991B 7852 B855");

} // namespace

TEST(OtiskSouboru, OfAKnownFileAndOfBytes)
{
    TempDir d;
    ASSERT_TRUE(testsupport::writeFile(d.file("abc"), "abc"));
    ASSERT_TRUE(testsupport::writeFile(d.file("prazdny"), ""));
    EXPECT_EQ(OtiskSouboru(d.file("abc")).value(), kAbc);
    EXPECT_EQ(OtiskSouboru(d.file("prazdny")).value(), kPrazdny);
    EXPECT_EQ(OtiskDat("abc"), kAbc);
    // One byte more is another fingerprint.
    EXPECT_NE(OtiskDat("abc\n"), kAbc);

    const Result<QString> chybi = OtiskSouboru(d.file("chybi"));
    ASSERT_FALSE(chybi.ok());
    EXPECT_TRUE(chybi.error().contains(d.file("chybi"))) << chybi.error().toStdString();
    // Not a data file's size: refused before it is read.
    ASSERT_TRUE(testsupport::writeFile(d.file("velky"), QByteArray(300 * 1024, 'x')));
    EXPECT_FALSE(OtiskSouboru(d.file("velky")).ok());
}

TEST(OtiskSouboru, TypedFromThePaper)
{
    const QString bez = QString(kAbc).remove(QLatin1Char(' '));
    struct Pripad
    {
        const char *co;
        QString text;
        bool platny;
    };
    const Pripad pripady[] = {
        {"as printed", kAbc, true},
        {"lower case", kAbc.toLower(), true},
        {"without blanks", bez, true},
        {"blanks anywhere, tabs too", "  " + bez.left(7) + "\t " + bez.mid(7).toLower() + "\n", true},
        {"one digit short", bez.left(63), false},
        {"one digit more", bez + "0", false},
        {"a letter that is no digit", bez.left(63) + "G", false},
        {"empty", QString(), false},
        {"dashes between groups", QString(kAbc).replace(QLatin1Char(' '), QLatin1Char('-')), false},
    };
    for (const Pripad &p : pripady) {
        SCOPED_TRACE(p.co);
        const std::optional<QString> o = RozeberOtisk(p.text);
        EXPECT_EQ(o.has_value(), p.platny);
        if (o) {
            EXPECT_EQ(*o, kAbc);
        }
    }
    EXPECT_EQ(RozeberSkupinuOtisku(" ba 78 ").value_or(QString()), QStringLiteral("BA78"));
    EXPECT_FALSE(RozeberSkupinuOtisku("BA7").has_value());
    EXPECT_FALSE(RozeberSkupinuOtisku("BA78F").has_value());
    EXPECT_FALSE(RozeberSkupinuOtisku("").has_value());
}

TEST(OtiskSouboru, LinesAndTheGroupsToType)
{
    const auto [prvni, druhy] = RadkyOtisku(kAbc);
    EXPECT_EQ(prvni, QStringLiteral("BA78 16BF 8F01 CFEA 4141 40DE 5DAE 2223"));
    EXPECT_EQ(druhy, QStringLiteral("B003 61A3 9617 7A9C B410 FF61 F200 15AD"));

    // The last two bytes choose: 0xAD % 8 = 5 among 1-8, 0x15 % 8 = 5 among 9-16.
    EXPECT_EQ(SkupinyKOpisu(kAbc), std::make_pair(5, 13));
    EXPECT_EQ(OtiskSeSkrytymi(kAbc, {5, 13}),
              QStringLiteral("BA78 16BF 8F01 CFEA 4141 ____ 5DAE 2223 B003 61A3 9617 7A9C B410 ____ F200 15AD"));
    // Over many files every group of each half is asked for, never one outside it.
    QSet<int> prvniPul, druhaPul;
    for (int i = 0; i < 400; ++i) {
        const auto [a, b] = SkupinyKOpisu(OtiskDat(QByteArray::number(i)));
        ASSERT_TRUE(a >= 0 && a < 8 && b >= 8 && b < 16) << a << " " << b;
        prvniPul << a;
        druhaPul << b;
    }
    EXPECT_EQ(prvniPul.size(), 8);
    EXPECT_EQ(druhaPul.size(), 8);
}

TEST(ZaznamExportu, ReadsBackAndIsVoidedByALaterSave)
{
    TempDir d;
    EXPECT_EQ(NazevZaznamuExportu(kOkrsek), QStringLiteral("OO500011.00003.export"));
    EXPECT_FALSE(NactiZaznamExportu(d.path(), kOkrsek).value().has_value());
    // Nothing to void before an export.
    ASSERT_TRUE(ZrusZaznamExportu(d.path(), kOkrsek, QDateTime::currentDateTime(), DuvodUlozeniDat).ok());
    EXPECT_FALSE(QFileInfo::exists(d.file("OO500011.00003.export")));

    ZaznamExportu z;
    z.Plati = true;
    z.Exportovano = QDateTime(QDate(2022, 9, 24), QTime(14, 5, 9));
    z.Soubor = QStringLiteral("OO500011.00003");
    z.Otisk = kAbc;
    ASSERT_TRUE(UlozZaznamExportu(d.path(), kOkrsek, z).ok());
    EXPECT_EQ(testsupport::readFile(d.file("OO500011.00003.export")),
              QByteArray("Exportováno: 24.09.2022 14:05:09\nSoubor: OO500011.00003\nOtisk datového souboru: ") +
                  kAbc.toLatin1() + "\n");
    EXPECT_EQ(NactiZaznamExportu(d.path(), kOkrsek).value(), z);

    const QDateTime kdy(QDate(2022, 9, 24), QTime(15, 0, 0));
    ASSERT_TRUE(ZrusZaznamExportu(d.path(), kOkrsek, kdy, DuvodUlozeniDat).ok());
    const ZaznamExportu zrusen = *NactiZaznamExportu(d.path(), kOkrsek).value();
    EXPECT_FALSE(zrusen.Plati);
    EXPECT_EQ(zrusen.Zruseno, kdy);
    EXPECT_EQ(zrusen.DuvodZruseni, DuvodUlozeniDat);
    EXPECT_EQ(zrusen.Otisk, kAbc);
    // A second save leaves the first voiding as it was.
    ASSERT_TRUE(ZrusZaznamExportu(d.path(), kOkrsek, kdy.addSecs(60), DuvodZruseniExportovanych).ok());
    EXPECT_EQ(*NactiZaznamExportu(d.path(), kOkrsek).value(), zrusen);

    // A damaged note is an error naming it.
    for (const QByteArray &vadny :
         {QByteArray("Exportováno: včera\nSoubor: x\nOtisk datového souboru: ") + kAbc.toLatin1() + "\n",
          QByteArray("Exportováno: 24.09.2022 14:05:09\nSoubor: x\nOtisk datového souboru: BA78\n"),
          QByteArray("nic\n")}) {
        ASSERT_TRUE(testsupport::writeFile(d.file("OO500011.00003.export"), vadny));
        const auto r = NactiZaznamExportu(d.path(), kOkrsek);
        ASSERT_FALSE(r.ok());
        EXPECT_TRUE(r.error().contains(QStringLiteral("OO500011.00003.export"))) << r.error().toStdString();
    }
}
