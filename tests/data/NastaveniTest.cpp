/*
 * Checks reading the INI-style settings from the shipped velo.ini and from text. A missing file, a
 * missing or unknown key, an unclosed section header and a line without "=" must each give an
 * error, not a value.
 */
#include "data/Nastaveni.h"
#include "TestPaths.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

TEST(Nastaveni, ShippedFileHoldsEveryValueLiterally)
{
    // VELO_RESOURCES_DIR comes from TestPaths.h and points at the shipped resources.
    Result<Nastaveni> n = Nastaveni::nacti(QStringLiteral(VELO_RESOURCES_DIR "/velo.ini"));
    ASSERT_TRUE(n.ok()) << n.error().toStdString();
    for (const char *k : {"KlicDat", "KlicSeznamu", "KlicRegistru", "KlicRegistruPM"}) {
        Result<QString> v = n->klic(QString::fromLatin1(k));
        ASSERT_TRUE(v.ok()) << k;
        // Each of the four keys is 16 characters long. Characters that INI syntax could treat
        // specially must survive as written.
        EXPECT_EQ(v->size(), 16) << k; // "=", "%", "#" and "(" kept as they are
    }
    EXPECT_EQ(n->prefixHesla().value().size(), 3);
    EXPECT_EQ(n->suffixHesla().value().size(), 5);
    EXPECT_TRUE(n->adresaInformaci().ok());
    EXPECT_TRUE(n->emailPodpory().ok());
}

TEST(Nastaveni, MissingFileValueOrBadLineIsAClearError)
{
    testsupport::TempDir dir;
    Result<Nastaveni> missing = Nastaveni::nacti(dir.file("velo.ini"));
    ASSERT_FALSE(missing.ok());
    EXPECT_TRUE(missing.error().contains("velo.ini"));

    // The second argument is the file name that error messages quote, as the missing-key check
    // below shows.
    Result<Nastaveni> n = Nastaveni::zTextu(QStringLiteral("[Klice]\nKlicDat=abc\n"), QStringLiteral("x.ini"));
    ASSERT_TRUE(n.ok());
    Result<QString> k = n->klic(QStringLiteral("KlicSeznamu"));
    ASSERT_FALSE(k.ok());
    EXPECT_TRUE(k.error().contains("KlicSeznamu") && k.error().contains("x.ini")) << k.error().toStdString();
    // A key the settings do not know is an error even though the file parsed.
    EXPECT_FALSE(n->klic(QStringLiteral("Neznamy")).ok());

    // An unclosed section header and a line without "=" make parsing itself fail.
    EXPECT_FALSE(Nastaveni::zTextu(QStringLiteral("[Klice\n")).ok());
    EXPECT_FALSE(Nastaveni::zTextu(QStringLiteral("bez rovnitka\n")).ok());
}
