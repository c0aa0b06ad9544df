/*
 * Checks the text helpers that printing relies on. They repeat a text, right-align a number in a
 * fixed width, cut trailing blanks and replace Czech accented letters with plain ones. The last
 * case checks the replacement through Tisk::TextKTisku, where it depends on the BezDiakritiky
 * flag.
 */
#include "print/TiskoveFunkce.h"
#include "print/Tisk.h"

#include <gtest/gtest.h>

namespace {

TEST(TiskoveFunkce, OpakujRepeatsTheTextAGivenNumberOfTimes)
{
    EXPECT_EQ(Opakuj(QStringLiteral("-"), 80), QString(80, QLatin1Char('-')));
    EXPECT_EQ(Opakuj(QStringLiteral("ab"), 3), QStringLiteral("ababab"));
    // A count of zero or below gives an empty string rather than an error.
    EXPECT_EQ(Opakuj(QStringLiteral("ab"), 0), QString());
    EXPECT_EQ(Opakuj(QStringLiteral("ab"), -2), QString());
}

TEST(TiskoveFunkce, ZarovnejCisloPadsAndKeepsTheLastDigits)
{
    struct Pripad
    {
        qint64 n;
        int sirka;
        const char *ocekavano;
    };
    // Each case is (number, width, expected). A number wider than its width keeps its rightmost
    // digits, so 12345 in 3 gives "345". A width of 0 gives an empty string, and a minus sign
    // takes one place of the width, so -5 in 4 gives "  -5".
    const Pripad pripady[] = {
        {7, 3, "  7"}, {123, 3, "123"},       {12345, 3, "345"}, // too long: the last digits stay
        {1, 2, " 1"},  {0, 5, "    0"},       {-5, 4, "  -5"},
        {7, 0, ""},    {123456, 6, "123456"}, {1234567, 12, "     1234567"},
    };
    for (const Pripad &p : pripady)
        EXPECT_EQ(ZarovnejCislo(p.n, p.sirka), QString::fromUtf8(p.ocekavano)) << p.n << " in " << p.sirka;
}

TEST(TiskoveFunkce, OrizniVpravoCutsOnlyTrailingBlanks)
{
    EXPECT_EQ(OrizniVpravo(QStringLiteral("  Praha   ")), QStringLiteral("  Praha"));
    // A string of blanks only trims to nothing, the same result as a null string; inner blanks
    // stay, as "a b" shows.
    EXPECT_EQ(OrizniVpravo(QStringLiteral("   ")), QString());
    EXPECT_EQ(OrizniVpravo(QString()), QString());
    EXPECT_EQ(OrizniVpravo(QStringLiteral("a b")), QStringLiteral("a b"));
}

TEST(TiskoveFunkce, BezHackuMapsTheCzechLettersAndNothingElse)
{
    const QString s = QStringLiteral("ÁÄÉËĚÍÓÖÚÜŮÝáäéëěíóöúüůýČčĎďŇňŘřŠšŤťŽž");
    const QString t = QStringLiteral("AAEEEIOOUUUYaaeeeioouuuyCcDdNnRrSsTtZz");
    // The two strings pair letter by letter, so equal length is required before t is indexed with
    // s's positions.
    ASSERT_EQ(s.size(), t.size());
    for (int i = 0; i < s.size(); ++i)
        EXPECT_EQ(BezHacku(s.at(i)), t.at(i)) << QString(s.at(i)).toStdString();
    // Letters outside the table pass unchanged (Slovak, German, Polish).
    for (QChar c : QStringLiteral("ĹĺŔŕľĽßłŁxX09 .-"))
        EXPECT_EQ(BezHacku(c), c) << QString(c).toStdString();
}

TEST(TiskoveFunkce, TextKTiskuRemovesDiacriticsOnlyInThatMode)
{
    Tisk t;
    const QString text = QStringLiteral("žluťoučký kůň úpěl Ĺ");
    // A fresh Tisk leaves the text as it is, so BezDiakritiky starts out off.
    EXPECT_EQ(t.TextKTisku(text), text);
    t.BezDiakritiky = true;
    // Ĺ is not in the replacement table and stays even in this mode.
    EXPECT_EQ(t.TextKTisku(text), QStringLiteral("zlutoucky kun upel Ĺ"));
    EXPECT_EQ(t.TextKTisku(QStringLiteral("ž ť ů ň")), QStringLiteral("z t u n"));
}

} // namespace
