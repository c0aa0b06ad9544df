#include "platform/Result.h"

#include <gtest/gtest.h>

TEST(Result, ValueOfAFailureStopsTheProgram)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const Result<int> chyba = Result<int>::failure(QStringLiteral("Soubor chybí"));
    EXPECT_DEATH((void)chyba.value(), "failed result: Soubor chyb");
    EXPECT_DEATH((void)*chyba, "failed result");
    EXPECT_DEATH((void)Result<QString>::failure(QStringLiteral("x")).value(), "failed result");

    Result<QString> dobre(QStringLiteral("hodnota"));
    EXPECT_EQ(dobre.value(), QStringLiteral("hodnota"));
    EXPECT_EQ(dobre->size(), 7);
    EXPECT_EQ(std::move(dobre).value(), QStringLiteral("hodnota"));
}
