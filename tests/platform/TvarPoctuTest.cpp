// The Czech form of a count in a message.

#include "platform/TvarPoctu.h"

#include <gtest/gtest.h>

// Only exactly 1 and 2 to 4 have their own forms; 0, negative counts, 11, 21 and 22 all take the
// third.
TEST(TvarPoctu, OneTwoToFourAndTheRest)
{
    const struct
    {
        qint64 pocet;
        const char *text;
    } pripady[] = {
        {0, "0 polí"},   {1, "1 pole"},   {2, "2 pole"},   {4, "4 pole"},   {5, "5 polí"},
        {11, "11 polí"}, {21, "21 polí"}, {22, "22 polí"}, {-1, "-1 polí"}, {1000000, "1000000 polí"},
    };
    // Both first forms are the same text here, so this loop only tells the third form apart; the
    // messages below separate 1 from 3.
    for (const auto &p : pripady)
        EXPECT_EQ(TvarPoctu(p.pocet, QStringLiteral("%1 pole"), QStringLiteral("%1 pole"), QStringLiteral("%1 polí")),
                  QString::fromUtf8(p.text))
            << p.pocet;
    // The words around the number agree with it as well.
    const auto obnoveno = [](qint64 n) {
        return TvarPoctu(n, QStringLiteral("Obnoven %1 údaj."), QStringLiteral("Obnoveny %1 údaje."),
                         QStringLiteral("Obnoveno %1 údajů."));
    };
    EXPECT_EQ(obnoveno(1), QStringLiteral("Obnoven 1 údaj."));
    EXPECT_EQ(obnoveno(3), QStringLiteral("Obnoveny 3 údaje."));
    EXPECT_EQ(obnoveno(5), QStringLiteral("Obnoveno 5 údajů."));
}
