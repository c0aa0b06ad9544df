/*
 * Checks how UrciAdresare picks the program, station and data directories from a program directory
 * and the start arguments. A stanice.rcd beside the program gives a single-precinct layout whose
 * data lie in data/. Otherwise exactly one argument must name a precinct folder below Data that
 * holds STANICE.RCD. The result codes for bad starts and the five-digit folder names from
 * NazevAdresareOkrsku are checked too.
 */
#include "data/Adresare.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using testsupport::TempDir;
using V = RozhodnutiAdresaru::Vysledek;

TEST(Adresare, SinglePrecinctLayoutIgnoresArguments)
{
    TempDir dir;
    ASSERT_TRUE(testsupport::writeFile(dir.file("stanice.rcd"), QByteArray(256, '\0')));
    // No arguments, one precinct number and two arguments all succeed alike, although no arguments
    // and two arguments are bad starts when no stanice.rcd lies beside the program.
    for (const QStringList &args : {QStringList(), QStringList{"00999"}, QStringList{"a", "b"}}) {
        RozhodnutiAdresaru r = UrciAdresare(dir.path(), args);
        EXPECT_EQ(r.vysledek, V::Ok);
        EXPECT_EQ(r.adresare.AdresarStanice, dir.path());
        // dir.path() ends with a slash, so the data directory is the program directory plus
        // "data/".
        EXPECT_EQ(r.adresare.AdresarDat, dir.path() + "data/");
    }
}

TEST(Adresare, SeveralPrecinctsFindTheirDirectoryCaseInsensitively)
{
    TempDir dir;
    // The folder is written as "Data" and the file as "STANICE.RCD"; both are found by the
    // precinct number alone.
    ASSERT_TRUE(testsupport::writeFile(dir.file("Data/00012/STANICE.RCD"), QByteArray(256, '\0')));
    RozhodnutiAdresaru r = UrciAdresare(dir.path(), {"00012"});
    EXPECT_EQ(r.vysledek, V::Ok);
    EXPECT_EQ(r.adresare.AdresarProgramu, dir.path());
    EXPECT_EQ(r.adresare.AdresarStanice, dir.path() + "Data/00012/");
    EXPECT_EQ(r.adresare.AdresarDat, dir.path() + "Data/00012/");
}

TEST(Adresare, StartFailures)
{
    TempDir dir;
    ASSERT_TRUE(testsupport::writeFile(dir.file("data/00012/STANICE.RCD"), QByteArray(256, '\0')));
    // STANICE.RCD exists outside Data as well, so every ChybiKonfigurace case below shows the
    // argument is refused even where it leads to a real file.
    ASSERT_TRUE(testsupport::writeFile(dir.file("elsewhere/STANICE.RCD"), QByteArray(256, '\0')));
    struct Case
    {
        QStringList args;
        V expected;
    };
    // Zero or two arguments are SpatneSpusteni. An unknown number, an empty string, "..", a
    // relative path out of Data, a trailing slash or an absolute path are all ChybiKonfigurace.
    const Case cases[] = {
        {{}, V::SpatneSpusteni},           {{"00012", "00013"}, V::SpatneSpusteni},
        {{"00013"}, V::ChybiKonfigurace},  {{""}, V::ChybiKonfigurace},
        {{".."}, V::ChybiKonfigurace},     {{"../elsewhere"}, V::ChybiKonfigurace},
        {{"00012/"}, V::ChybiKonfigurace}, {{dir.path() + "elsewhere"}, V::ChybiKonfigurace},
    };
    for (const Case &c : cases)
        EXPECT_EQ(UrciAdresare(dir.path(), c.args).vysledek, c.expected) << c.args.join(',').toStdString();
}

TEST(Adresare, PrecinctDirectoryNameHasFiveDigits)
{
    EXPECT_EQ(NazevAdresareOkrsku(12), QStringLiteral("00012"));
    // Numbers are zero-padded on the left to five digits: 999 gives "00999", and 12345 is left as
    // it is.
    EXPECT_EQ(NazevAdresareOkrsku(999), QStringLiteral("00999"));
    EXPECT_EQ(NazevAdresareOkrsku(12345), QStringLiteral("12345"));
}
