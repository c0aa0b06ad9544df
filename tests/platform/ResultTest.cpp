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

TEST(Result, MadeFromASuccessfulStatusStopsTheProgram)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // A function returning Result<T> that passes on the Status of a step that succeeded
    // has forgotten its value: that is a fault of the program, never an empty failure.
    EXPECT_DEATH((void)Result<int>(Status()), "successful Status");
    const Result<int> chyba(Status::failure(QStringLiteral("Disk je plný")));
    EXPECT_FALSE(chyba.ok());
    EXPECT_EQ(chyba.error(), QStringLiteral("Disk je plný"));
}

namespace {
enum class DruhChyby { Jina, Chybi, Poskozen };
}

TEST(Result, AFailureKeepsItsKindThroughStatusAndResult)
{
    const Status chybi = Status::failure(DruhChyby::Chybi, QStringLiteral("Soubor chybí"));
    EXPECT_EQ(chybi.kind<DruhChyby>(), DruhChyby::Chybi);
    const Result<int> r(chybi);
    EXPECT_EQ(r.kind<DruhChyby>(), DruhChyby::Chybi);
    EXPECT_EQ(r.status().kind<DruhChyby>(), DruhChyby::Chybi);
    EXPECT_EQ(r.status().error(), QStringLiteral("Soubor chybí"));
    EXPECT_EQ(Result<int>::failure(DruhChyby::Poskozen, QStringLiteral("x")).kind<DruhChyby>(), DruhChyby::Poskozen);
    // Without a kind, and on success, the kind is the enum's first value.
    EXPECT_EQ(Status::failure(QStringLiteral("x")).kind<DruhChyby>(), DruhChyby::Jina);
    EXPECT_EQ(Status().kind<DruhChyby>(), DruhChyby::Jina);
    EXPECT_EQ(Result<int>(5).kind<DruhChyby>(), DruhChyby::Jina);
}
