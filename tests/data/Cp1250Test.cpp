/*
 * Checks the conversion between QString and Windows-1250 bytes, which refuses and names text it
 * cannot encode. It also checks RecordBuffer, which keeps short strings as a length byte followed
 * by characters, and numbers as right-aligned text.
 */
#include "data/Cp1250.h"
#include "data/RecordBuffer.h"

#include <gtest/gtest.h>

TEST(Cp1250, EncodesCzechLettersToTheirCodePageBytes)
{
    Result<QByteArray> r = cp1250::encode(QStringLiteral("žťůĚ"));
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.value(), QByteArray("\x9e\x9d\xf9\xcc"));
    // Decoding the encoded bytes must give back the same four letters.
    EXPECT_EQ(cp1250::decode(r.value()), QStringLiteral("žťůĚ"));
}

TEST(Cp1250, RefusesCharactersOutsideTheCodePageAndNamesThem)
{
    // The last text holds a character outside the Basic Multilingual Plane, which QString stores
    // as a surrogate pair.
    for (const QString &text : {QStringLiteral("Kovář €uro Ω"), QStringLiteral("数"), QStringLiteral("a\U0001F600")}) {
        Result<QByteArray> r = cp1250::encode(text);
        // "€" exists in cp1250, so the first failure there is the omega.
        EXPECT_FALSE(r.ok()) << text.toStdString();
        EXPECT_TRUE(r.error().contains(QStringLiteral("Windows-1250"))) << r.error().toStdString();
    }
    EXPECT_TRUE(cp1250::encode(QStringLiteral("€")).ok());
}

TEST(RecordBuffer, ShortStringsAreCutToCapacityAndKeepBytesAfterTheirLength)
{
    RecordBuffer r(QByteArray(12, 'x'));
    // The capacity is 5, so only "Příli" is written after the length byte 5, with "ř" and "í"
    // taking one byte each.
    r.setStr(0, 5, QStringLiteral("Příliš dlouhé"));
    EXPECT_EQ(r.bytes().left(6), QByteArray("\x05P\xf8\xedli"));
    r.setStr(0, 5, QStringLiteral("ab"));
    // Only the length and the new characters change, as with an in-memory record.
    EXPECT_EQ(r.bytes().left(6), QByteArray("\x02"
                                            "ab\xedli"));
    EXPECT_EQ(r.str(0), QStringLiteral("ab"));
    EXPECT_TRUE(r.ok());

    // With the last argument true, the unused capacity is filled with spaces: length 1, "x", then
    // four blanks fill bytes 6 to 11.
    r.setStr(6, 5, QStringLiteral("x"), true);
    EXPECT_EQ(r.bytes().mid(6), QByteArray("\x01x    "));
}

TEST(RecordBuffer, AnUnencodableTextBecomesTheBuffersError)
{
    RecordBuffer r(8);
    r.setStr(0, 6, QStringLiteral("Ωmega"));
    EXPECT_FALSE(r.ok());
    // The buffer starts zeroed, and the length byte stays 0 when the text cannot be encoded.
    EXPECT_EQ(r.bytes().at(0), 0);
}

TEST(RecordBuffer, NumberFieldsAreRightAlignedTextComparedByValue)
{
    RecordBuffer r(4);
    // A width of 3 gives the length byte 3 followed by " 12", right-aligned.
    r.setNum(0, 3, 12);
    EXPECT_EQ(r.bytes(), QByteArray("\x03 12", 4));
    bool ok = false;
    EXPECT_EQ(r.strInt(0, &ok), 12);
    EXPECT_TRUE(ok);
    // Numeric text is compared by value, so "01" reads as 1. Text that is not a number gives 0 and
    // clears the flag.
    EXPECT_EQ(textToInt(QStringLiteral("01")), 1);
    EXPECT_EQ(textToInt(QStringLiteral(" x"), &ok), 0);
    EXPECT_FALSE(ok);
}
