/*
 * Tests the zqtool commands sifruj, desifruj and data through the built binary, comparing files
 * byte for byte. Each call goes through testsupport::zqtool, which returns the exit code and the
 * captured output and error. In the cases shown, 0 is success, 1 is a failure of the key, settings
 * or input, and 2 is a usage error. The data command must print a file as exactly
 * DataOkrskuDoJson's JSON and write JSON back to identical bytes. It must also refuse special or
 * oversized input at once, with nothing on standard output and the target left untouched.
 */
#include "TestPaths.h"
#include "export/DataOkrskuJson.h"
#include "export/DatovySouborOkrsku.h"
#include "support/TestSupport.h"
#include "support/VzorovaData.h"
#include "support/Zqtool.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using testsupport::Beh;
using testsupport::readFile;
using testsupport::TempDir;
using testsupport::writeFile;
using testsupport::zqtool;

namespace {

// The data key's value, used to write and read data files directly with the library so the tool's
// results can be compared with it.
const QString kKlic = testsupport::klic("KlicDat");

} // namespace

TEST(Zqtool, EncryptAndDecryptAnyFileWithANamedKey)
{
    TempDir dir;
    QByteArray data;
    // Because 7 is odd, i*7 covers all 256 byte values within any 256 steps, so the payload is
    // binary and not only text.
    for (int i = 0; i < 3000; ++i)
        data.append(char(i * 7));
    ASSERT_TRUE(writeFile(dir.file("in.xml"), data));
    // Each of the four named keys must round-trip the same bytes.
    for (const char *key : {"KlicDat", "KlicSeznamu", "KlicRegistru", "KlicRegistruPM"}) {
        SCOPED_TRACE(key);
        Beh a = zqtool({"sifruj", "--klic", key, dir.file("in.xml"), dir.file("box.kxml")});
        ASSERT_EQ(a.kod, 0) << a.err.toStdString();
        Beh b = zqtool({"desifruj", "--klic", key, dir.file("box.kxml"), dir.file("out.xml")});
        ASSERT_EQ(b.kod, 0) << b.err.toStdString();
        EXPECT_EQ(readFile(dir.file("out.xml")), data);
    }
    // A different key's container does not open.
    ASSERT_EQ(zqtool({"sifruj", "--klic", "KlicDat", dir.file("in.xml"), dir.file("box.kxml")}).kod, 0);
    // A container made with KlicDat and opened with KlicRegistru must fail with code 1 and a
    // message that mentions the key.
    Beh wrong = zqtool({"desifruj", "--klic", "KlicRegistru", dir.file("box.kxml"), dir.file("x")});
    EXPECT_EQ(wrong.kod, 1);
    EXPECT_TRUE(wrong.err.contains(QStringLiteral("klíč"))) << wrong.err.toStdString();
}

TEST(Zqtool, UsageAndSettingsErrorsAreReportedInCzech)
{
    TempDir dir;
    ASSERT_TRUE(writeFile(dir.file("in"), "x"));
    struct Case
    {
        QStringList args;
        int code;
        const char *mentions;
    };
    // Each case gives the arguments, the expected code and a text the error must contain. Missing
    // --klic, a missing output, an unknown option and a data file without a usable --druh give 2.
    // An unknown key, a missing settings file or a missing input gives 1.
    const Case cases[] = {
        {{"sifruj", dir.file("in"), dir.file("out")}, 2, "--klic"},
        {{"sifruj", "--klic", "KlicNeznamy", dir.file("in"), dir.file("out")}, 1, "KlicNeznamy"},
        {{"sifruj", "--klic", "KlicDat", dir.file("in")}, 2, "VSTUP VYSTUP"},
        {{"sifruj", "--klic", "KlicDat", "--nastaveni", dir.file("none.ini"), dir.file("in"), dir.file("out")},
         1,
         "none.ini"},
        {{"desifruj", "--klic", "KlicDat", dir.file("missing"), dir.file("out")}, 1, "missing"},
        {{"sifruj", "--bogus", "--klic", "KlicDat", dir.file("in"), dir.file("out")}, 2, "--bogus"},
        {{"data", dir.file("in")}, 2, "--druh"},
        {{"data", "--druh", "X", dir.file("EO1.00001")}, 2, "--druh"},
        {{"data", dir.file("EO999999.00999")}, 1, "EO999999.00999"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        Beh r = zqtool(c.args);
        EXPECT_EQ(r.kod, c.code);
        EXPECT_TRUE(r.err.contains(QLatin1String(c.mentions))) << r.err.toStdString();
    }
    // None of the failed runs may create the output file.
    EXPECT_FALSE(QFileInfo::exists(dir.file("out")));

    // Another settings file: its key is used.
    ASSERT_TRUE(writeFile(dir.file("other.ini"), "[Klice]\nKlicDat=jinyklic\n"));
    ASSERT_EQ(
        zqtool({"sifruj", "--klic", "KlicDat", "--nastaveni", dir.file("other.ini"), dir.file("in"), dir.file("c")})
            .kod,
        0);
    // Without --nastaveni the default key is used, so the container made with other.ini does not
    // open (code 1).
    EXPECT_EQ(zqtool({"desifruj", "--klic", "KlicDat", dir.file("c"), dir.file("d")}).kod, 1);
    EXPECT_EQ(
        zqtool({"desifruj", "--klic", "KlicDat", "--nastaveni", dir.file("other.ini"), dir.file("c"), dir.file("d")})
            .kod,
        0);
}

TEST(Zqtool, DataFilePrintsAsJsonAndWritesBackByteForByte)
{
    TempDir dir;
    DataOkrsku d = vzorovaData(4);
    Poznamky p;
    // A remark under key 12 makes the JSON carry a "Poznamky" part.
    p[12] = QStringLiteral("Volební místnost otevřena v 7:05");
    const QString e = dir.file("EO123456.00002");
    ASSERT_TRUE(ZapisDatovySoubor(e, QLatin1Char('E'), d, p, kKlic).ok());

    Beh show = zqtool({"data", e});
    ASSERT_EQ(show.kod, 0) << show.err.toStdString();
    DataOkrsku read;
    Poznamky readRemarks;
    ASSERT_TRUE(CtiDatovySoubor(e, QLatin1Char('E'), read, readRemarks, kKlic).ok());
    // The printed JSON must equal, byte for byte, the library's JSON of what the library reads
    // from the same file.
    EXPECT_EQ(show.bajty, DataOkrskuDoJson(QLatin1Char('E'), read, readRemarks));
    EXPECT_TRUE(show.bajty.contains("\"Poznamky\""));
    EXPECT_TRUE(show.bajty.contains("Volební místnost"));

    // Read, write back under a new name: the same bytes.
    ASSERT_TRUE(writeFile(dir.file("e.json"), show.bajty));
    const QString copy = dir.file("copy/EO123456.00002");
    QDir().mkpath(dir.file("copy"));
    // Writing the JSON back under the same name in another folder must give the original file's
    // exact bytes.
    Beh zapis = zqtool({"data", "--zapis", dir.file("e.json"), copy});
    ASSERT_EQ(zapis.kod, 0) << zapis.err.toStdString();
    EXPECT_EQ(readFile(copy), readFile(e));

    // From standard input into an "O" file: no remarks.
    const QString o = dir.file("OO123456.00002");
    // "-" makes the tool read the JSON from standard input, here the JSON printed earlier, remarks
    // included.
    Beh toO = zqtool({"data", "--zapis", "-", o}, show.bajty);
    ASSERT_EQ(toO.kod, 0) << toO.err.toStdString();
    Beh showO = zqtool({"data", o});
    ASSERT_EQ(showO.kod, 0);
    // The "O" file drops the remarks even though the JSON carried them, while T/3 survives.
    EXPECT_FALSE(showO.out.contains("Poznamky"));
    DataOkrsku fromO;
    Poznamky none;
    ASSERT_TRUE(CtiDatovySoubor(o, QLatin1Char('O'), fromO, none, kKlic).ok());
    EXPECT_EQ(fromO.T3, d.T3);

    // Bad JSON: an error, and the file is left as it was.
    const QByteArray before = readFile(o);
    // TVetaT3 is a number where the tool expects its record, so the write fails and the error
    // names that field.
    ASSERT_TRUE(writeFile(dir.file("bad.json"), "{ \"TVetaT3\": 5, \"TVetaHL\": [], \"TVetaTS\": {} }"));
    Beh bad = zqtool({"data", "--zapis", dir.file("bad.json"), o});
    EXPECT_EQ(bad.kod, 1);
    EXPECT_TRUE(bad.err.contains("TVetaT3")) << bad.err.toStdString();
    // The failed write must leave the existing file as it was.
    EXPECT_EQ(readFile(o), before);
}

// The data command on what is no data file or no JSON of one: an error at once, never
// a hang or an abort.
TEST(Zqtool, DataCommandRefusesWhatItMustNotReadWhole)
{
    TempDir dir;
    const QString e = dir.file("EO123456.00002");
    ASSERT_TRUE(ZapisDatovySoubor(e, QLatin1Char('E'), vzorovaData(2), Poznamky(), kKlic).ok());
    // A named pipe with nobody writing would block a reader that waits for the end of the file.
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir.file("EO123456.00003")).constData(), 0600), 0);
    ASSERT_TRUE(QDir().mkpath(dir.file("EO123456.00004")));
    // The link points at /dev/zero, which never ends.
    ASSERT_EQ(::symlink("/dev/zero", QFile::encodeName(dir.file("EO123456.00005")).constData()), 0);
    {
        QFile f(dir.file("EO123456.00006"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // resize sets a size of 4*1024^3 = 4294967296 bytes without writing data, far over the
        // 262144-byte limit in the expected message.
        ASSERT_TRUE(f.resize(qint64(4) * 1024 * 1024 * 1024));
    }
    // 2*1024*1024 = 2097152 bytes of JSON, twice the 1048576-byte limit.
    ASSERT_TRUE(writeFile(dir.file("velky.json"), QByteArray(2 * 1024 * 1024, ' ')));
    const QByteArray before = readFile(e);

    struct Case
    {
        QStringList args;
        QByteArray input;
        QString message;
    };
    // The shared end of the message for a path that is not a regular file; the path and its
    // opening quote mark come before it.
    const QString neniSoubor = QStringLiteral("“ nelze načíst: nejde o obyčejný soubor (je to zařízení, pojmenovaná "
                                              "roura nebo soket).");
    const Case cases[] = {
        {{"data", dir.file("EO123456.00003")}, {}, dir.file("EO123456.00003") + neniSoubor},
        {{"data", dir.file("EO123456.00004")},
         {},
         dir.file("EO123456.00004") + QStringLiteral("“: cesta vede na adresář.")},
        {{"data", dir.file("EO123456.00005")}, {}, dir.file("EO123456.00005") + neniSoubor},
        {{"data", dir.file("EO123456.00006")},
         {},
         QStringLiteral("má 4294967296 bajtů, datový soubor okrsku smí mít nejvýše 262144 bajtů.")},
        {{"data", "--zapis", "/dev/urandom", e}, {}, QStringLiteral("/dev/urandom") + neniSoubor},
        {{"data", "--zapis", dir.file("velky.json"), e},
         {},
         QStringLiteral("má 2097152 bajtů, datový soubor okrsku ve formátu JSON smí mít nejvýše 1048576 bajtů.")},
        {{"data", "--zapis", "-", e},
         QByteArray(2 * 1024 * 1024, ' '),
         QStringLiteral("Standardní vstup nelze načíst: datový soubor okrsku ve formátu JSON smí mít nejvýše 1048576 "
                        "bajtů.")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        Beh r = zqtool(c.args, c.input);
        EXPECT_EQ(r.kod, 1);
        EXPECT_TRUE(r.err.contains(c.message)) << r.err.toStdString();
        // A refused run prints nothing on standard output.
        EXPECT_TRUE(r.out.isEmpty());
    }
    // None of the refused --zapis runs may touch the target file.
    EXPECT_EQ(readFile(e), before);
}
