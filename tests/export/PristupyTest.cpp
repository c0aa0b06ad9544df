/*
 * Tests the access list. Passwords are hashed with SHA-256 using affixes taken from the settings.
 * Records of fixed width are kept in the container file PRISTUPY.T, which can be read back with
 * the KlicSeznamu key. When a station file exists, each save also writes the MD5 of PRISTUPY.T
 * into it. Every test loads the list with NactiPristupy before saving, and that load creates the
 * empty file when it is missing.
 */
#include "export/Pristupy.h"

#include "TestPaths.h"
#include "data/Nastaveni.h"
#include "data/TStanice.h"
#include "export/Unlib.h"
#include "support/TestSupport.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <gtest/gtest.h>

using testsupport::readFile;
using testsupport::TempDir;

namespace {

// Builds the list from the shipped settings file. EXPECT is used here rather than ASSERT because
// gtest's ASSERT macros only work in functions that return void.
SeznamPristupu shipped()
{
    Result<Nastaveni> n = Nastaveni::nacti(QStringLiteral(VELO_RESOURCES_DIR "/velo.ini"));
    EXPECT_TRUE(n.ok());
    Result<SeznamPristupu> s = SeznamPristupu::zNastaveni(n.value());
    EXPECT_TRUE(s.ok());
    return s.value();
}

// Makes one access record with the given name, password hash and single-character level; whether
// the level is valid is left to the code under test.
TPristup pristup(const QString &jmeno, const QString &hash, char uroven)
{
    TPristup p;
    p.Jmeno = jmeno;
    p.Heslo = hash;
    p.Uroven = QLatin1Char(uroven);
    return p;
}

} // namespace

TEST(Pristupy, PasswordHashUsesTheAffixesFromTheSettings)
{
    const SeznamPristupu s = shipped();
    // SHA-256 of the settings' prefix, the password and the suffix, computed independently.
    EXPECT_EQ(s.HashHesla(QStringLiteral("HESLO123")),
              QStringLiteral("2fe9f2578aaf8a91567efb163831e09e4d4da80688ebffb2cb3d72346da14ffa"));
    EXPECT_EQ(s.HashHesla(QStringLiteral("PŘÍLIŠ")), // UTF-8 bytes, not code page 1250
              QStringLiteral("5f789911c3792110aed54d05df9d5d5ea5b35dc0095dae4a925cc66694f608de"));
    // The same password hashed by a list built from other constructor values gives another result,
    // so the hash depends on what the list was built with.
    EXPECT_NE(SeznamPristupu(QStringLiteral("k"), QStringLiteral("A"), QStringLiteral("B"))
                  .HashHesla(QStringLiteral("HESLO123")),
              s.HashHesla(QStringLiteral("HESLO123")));

    // These settings hold only the list key and no affixes, so building the list must fail with an
    // error that names the missing Prefix.
    Result<Nastaveni> incomplete =
        Nastaveni::zTextu(QStringLiteral("[Klice]\nKlicSeznamu=abc\n"), QStringLiteral("v.ini"));
    ASSERT_TRUE(incomplete.ok());
    Result<SeznamPristupu> r = SeznamPristupu::zNastaveni(incomplete.value());
    ASSERT_FALSE(r.ok());
    EXPECT_TRUE(r.error().contains(QStringLiteral("Prefix"))) << r.error().toStdString();
}

TEST(Pristupy, ListIsCreatedAppendedAndUpdatedInPlace)
{
    TempDir dir;
    SeznamPristupu s = shipped();
    // Loading from an empty directory creates a zero-byte PRISTUPY.T and leaves the text empty.
    ASSERT_TRUE(s.NactiPristupy(dir.path()).ok());
    EXPECT_TRUE(s.text().isEmpty());
    ASSERT_TRUE(QFileInfo::exists(dir.file("PRISTUPY.T")));
    EXPECT_EQ(QFileInfo(dir.file("PRISTUPY.T")).size(), 0);
    ASSERT_TRUE(s.NactiPristupy(dir.path()).ok()); // a zero-byte file is an empty list

    const QString h1 = s.HashHesla(QStringLiteral("A"));
    const QString h2 = s.HashHesla(QStringLiteral("B"));
    ASSERT_TRUE(s.UlozPristup(dir.path(), dir.path(), pristup(QStringLiteral("SPRAVCE"), h1, '2')).ok());
    // One record is 83 bytes: the name padded with blanks to 15, the 64-digit hash, the level,
    // "00" and the closing ";" (15 + 64 + 1 + 2 + 1).
    ASSERT_EQ(s.text().size(), 83);
    EXPECT_EQ(s.text(), QByteArray("SPRAVCE        ") + h1.toLatin1() + "200;");

    ASSERT_TRUE(s.UlozPristup(dir.path(), dir.path(), pristup(QStringLiteral("NOVAK"), h2, '1')).ok());
    // Saving a name that is already listed replaces its record where it stands. After three saves
    // there are two records (2 × 83 = 166): SPRAVCE is still first with the new hash and level,
    // and NOVAK starts at offset 83.
    ASSERT_TRUE(s.UlozPristup(dir.path(), dir.path(), pristup(QStringLiteral("SPRAVCE"), h2, '3')).ok());
    ASSERT_EQ(s.text().size(), 166);
    EXPECT_TRUE(s.text().startsWith(QByteArray("SPRAVCE        ") + h2.toLatin1() + "300;"));
    EXPECT_TRUE(s.text().mid(83).startsWith("NOVAK          "));

    // What is stored is what a fresh load reads.
    SeznamPristupu again = shipped();
    ASSERT_TRUE(again.NactiPristupy(dir.path()).ok());
    EXPECT_EQ(again.text(), s.text());
    // The file is a container; opened with the KlicSeznamu key, it holds exactly the text kept in
    // memory.
    Result<QByteArray> raw = NactiTextZKontejneru(dir.file("PRISTUPY.T"), testsupport::klic("KlicSeznamu"));
    ASSERT_TRUE(raw.ok());
    EXPECT_EQ(raw.value(), s.text());

    // zaznam refuses a name longer than 15 characters (this one has 18) and a level equal to the
    // record separator ";".
    EXPECT_FALSE(SeznamPristupu::zaznam(pristup(QStringLiteral("JMENO_DELSI_NEZ_15"), h1, '2')).ok());
    EXPECT_FALSE(SeznamPristupu::zaznam(pristup(QStringLiteral("X"), h1, ';')).ok());
}

TEST(Pristupy, DigestOfTheStoredListGoesIntoTheStationFile)
{
    TempDir dir;
    SeznamPristupu s = shipped();
    ASSERT_TRUE(s.NactiPristupy(dir.path()).ok());
    // Without a station file nothing else happens.
    ASSERT_TRUE(s.UlozPristup(dir.path(), dir.path(), pristup(QStringLiteral("SPRAVCE"), s.HashHesla("x"), '2')).ok());
    // Without a station file, the save still succeeds and does not create one.
    EXPECT_FALSE(QFileInfo::exists(dir.file("STANICE.RCD")));

    TStanice st;
    st.Stanice = QStringLiteral("01");
    st.Nazev = QStringLiteral("Přebírací místo");
    ASSERT_TRUE(ZapisStanici(dir.file("STANICE.RCD"), st).ok());
    ASSERT_TRUE(s.UlozPristup(dir.path(), dir.path(), pristup(QStringLiteral("NOVAK"), s.HashHesla("y"), '1')).ok());

    // The digest is taken over the stored bytes of PRISTUPY.T as lowercase hex. The name read back
    // shows the rest of the station record is kept, and the file stays at 256 bytes.
    const QString md5 = QString::fromLatin1(
        QCryptographicHash::hash(readFile(dir.file("PRISTUPY.T")), QCryptographicHash::Md5).toHex());
    Result<TStanice> back = NactiStanici(dir.file("STANICE.RCD"));
    ASSERT_TRUE(back.ok());
    EXPECT_EQ(back->MD5Pristupy, md5);
    EXPECT_EQ(back->Nazev, st.Nazev);
    EXPECT_EQ(QFileInfo(dir.file("STANICE.RCD")).size(), 256);
}

TEST(Pristupy, DamagedListIsAnError)
{
    TempDir dir;
    ASSERT_TRUE(testsupport::writeFile(dir.file("PRISTUPY.T"), "garbage that is not a container"));
    SeznamPristupu s = shipped();
    // Bytes that are not a container make loading fail.
    EXPECT_FALSE(s.NactiPristupy(dir.path()).ok());
}
