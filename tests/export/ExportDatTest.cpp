#include "export/ExportDat.h"
#include "TestPaths.h"
#include "data/Nastaveni.h"
#include "export/DatovySouborOkrsku.h"
#include "support/TestSupport.h"
#include "support/VzorovaData.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <gtest/gtest.h>

using testsupport::TempDir;

namespace {

QString klicDat()
{
    return Nastaveni::nacti(QStringLiteral(VELO_RESOURCES_DIR "/velo.ini"))
        .value()
        .klic(QStringLiteral("KlicDat"))
        .value();
}

TStanice stanice()
{
    TStanice s;
    s.Obec = QStringLiteral("123456");
    s.Okrsek = 2;
    return s;
}

class ExportDat : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QDir().mkpath(program.path() + "Data");
        QDir().mkpath(program.path() + "Export");
        adresare = Adresare{program.path(), program.path() + "Data/", program.path() + "Data/"};
        data = vzorovaData(3, 5);
        IdentifikaceOkrsku id{QStringLiteral("123456"), 2, 1};
        ASSERT_TRUE(UlozDataOkrsku(adresare.AdresarDat, QLatin1Char('O'), id, data, Poznamky(), klicDat()).ok());
    }
    TempDir program;
    Adresare adresare;
    DataOkrsku data;
};

} // namespace

TEST_F(ExportDat, TargetsAreTheVolumesWithAMediumThenTheExportFolder)
{
    QList<platform::TZarExp> z = {
        {"/media/a/", "/dev/sdb1", 1000, 10}, {"/media/b/", "/dev/sdc", -1, -1}, {"/media/c/", "/dev/sdd", 0, 0}};
    const QList<CilExportu> cile = CileExportu("/opt/Volby/Velomir/", z);
    ASSERT_EQ(cile.size(), 2);
    EXPECT_EQ(cile[0].text, QStringLiteral("/media/a - vyjímatelné zařízení"));
    EXPECT_FALSE(cile[0].pevnyDisk);
    EXPECT_EQ(cile[1].text, QStringLiteral("do adresáře /opt/Volby/Velomir/Export "));
    EXPECT_TRUE(cile[1].pevnyDisk);
    EXPECT_EQ(CileExportu("/opt/x/", {}).size(), 1);
    EXPECT_EQ(NazevSouboruExportu(stanice(), 1), QStringLiteral("OO123456.00002"));
    EXPECT_EQ(NazevSouboruExportu(stanice(), 2), QStringLiteral("OC123456.00002"));
}

TEST_F(ExportDat, CopyToTheExportFolderIsTheStoredFileAndSaysWhere)
{
    const QList<CilExportu> cile = CileExportu(program.path(), {});
    // A file of the same name is replaced.
    ASSERT_TRUE(testsupport::writeFile(program.path() + "Export/OO123456.00002", "stale"));
    const Result<InfoExportu> r = ExportujData(cile.last(), adresare, stanice(), 1, klicDat());
    ASSERT_TRUE(r.ok()) << r.error().toStdString();
    const InfoExportu &v = r.value();
    EXPECT_EQ(testsupport::readFile(program.path() + "Export/OO123456.00002"),
              testsupport::readFile(program.path() + "Data/OO123456.00002"));
    EXPECT_EQ(v.InfoTitulek, QStringLiteral("Export dat na pevný disk proveden."));
    EXPECT_EQ(v.InfoText, QStringLiteral("Soubor OO123456.00002\rje uložen v adresáři ") + program.path() +
                              QStringLiteral("Export.\rSoubor překopírujte na technický nosič.\r\rS tímto souborem je "
                                             "nutno na PM předat jen zápis,\r který bude nyní vytisknut.\rZápis je "
                                             "nutno vytisknout ve 2 kopiích.\r\rOtisk datového souboru:\r") +
                              v.Otisk.left(39) + QLatin1Char('\r') + v.Otisk.mid(40));
    // The fingerprint of the copy: SHA-256 of its bytes in 16 groups of 4 digits.
    const QByteArray sha = QCryptographicHash::hash(testsupport::readFile(program.path() + "Export/OO123456.00002"),
                                                    QCryptographicHash::Sha256);
    EXPECT_EQ(QString(v.Otisk).remove(QLatin1Char(' ')), QString::fromLatin1(sha.toHex().toUpper()));
    EXPECT_EQ(v.Otisk.split(QLatin1Char(' ')).size(), 16);
    EXPECT_EQ(v.Soubor, QStringLiteral("OO123456.00002"));
}

TEST_F(ExportDat, CopyToARemovableVolumeNamesTheVolume)
{
    TempDir usb;
    const QList<CilExportu> cile = CileExportu(program.path(), {{usb.path(), QString(), 1 << 20, 1 << 20}});
    ASSERT_EQ(cile.size(), 2);
    const Result<InfoExportu> r = ExportujData(cile.first(), adresare, stanice(), 1, klicDat());
    ASSERT_TRUE(r.ok()) << r.error().toStdString();
    const InfoExportu &v = r.value();
    EXPECT_TRUE(QFileInfo::exists(usb.path() + "OO123456.00002"));
    EXPECT_EQ(v.InfoTitulek, QStringLiteral("Export dat na vyjímatelné zařízení proveden."));
    // The mount point is shown without its trailing "/".
    QString bod = usb.path();
    while (bod.endsWith(QLatin1Char('/')))
        bod.chop(1);
    EXPECT_TRUE(v.InfoText.startsWith(
        QStringLiteral("Soubor OO123456.00002\rje uložen na vyjímatelné zařízení v jednotce ") + bod + "."))
        << v.InfoText.toStdString();
}

TEST_F(ExportDat, AFailedOrDamagedCopyDoesNotCount)
{
    // A target that cannot be written (a missing directory fails even for root).
    const CilExportu chybi{QStringLiteral("x"), program.path() + "neni/", false};
    const Result<InfoExportu> v = ExportujData(chybi, adresare, stanice(), 1, klicDat());
    ASSERT_FALSE(v.ok());
    // The reason names the target.
    EXPECT_TRUE(v.error().contains(QStringLiteral("neni"))) << v.error().toStdString();
    EXPECT_FALSE(QFileInfo::exists(program.path() + "neni/OO123456.00002"));

    // A target that gives back other bytes than it took: the fingerprints differ, the
    // copy is not left there.
    const CilExportu slozka = CileExportu(program.path(), {}).last();
    const Result<InfoExportu> jina = ExportujData(slozka, adresare, stanice(), 1, klicDat(), [](const QString &kopie) {
        QByteArray b = testsupport::readFile(kopie);
        b[5] = b.at(5) == 'A' ? 'B' : 'A';
        ASSERT_TRUE(testsupport::writeFile(kopie, b));
    });
    ASSERT_FALSE(jina.ok());
    EXPECT_TRUE(jina.error().contains(QStringLiteral("má jiný otisk než uložená data"))) << jina.error().toStdString();
    EXPECT_FALSE(QFileInfo::exists(program.path() + "Export/OO123456.00002"));

    // Without an "O" file there is nothing to export.
    QFile::remove(program.path() + "Data/OO123456.00002");
    const Result<InfoExportu> w =
        ExportujData(CileExportu(program.path(), {}).last(), adresare, stanice(), 1, klicDat());
    ASSERT_FALSE(w.ok());
    EXPECT_TRUE(w.error().contains(QStringLiteral("OO123456.00002"))) << w.error().toStdString();
    EXPECT_FALSE(QFileInfo::exists(program.path() + "Export/OO123456.00002"));
}

TEST(VyjimatelneJednotky, RemovableFlagOfTheDeviceOrItsDiskOrAUsbPath)
{
    TempDir sys;
    auto dev = [&](const QString &real, const char *removable) {
        QDir().mkpath(sys.path() + real);
        if (removable)
            testsupport::writeFile(sys.path() + real + "/removable", removable);
    };
    dev("devices/pci0/usb1/1-1/host6/block/sdb", "1\n");
    dev("devices/pci0/usb1/1-1/host6/block/sdb/sdb1", nullptr);
    dev("devices/pci0/ata1/block/sda", "0\n");
    dev("devices/pci0/ata1/block/sda/sda1", nullptr);
    dev("devices/pci0/mmc0/block/mmcblk0", "1\n");
    dev("devices/pci0/usb2/2-1/block/sdc", "0\n"); // a USB disk that calls itself fixed
    dev("devices/virtual/block/loop0", "0\n");
    QDir().mkpath(sys.path() + "class/block");
    for (const char *link :
         {"devices/pci0/usb1/1-1/host6/block/sdb", "devices/pci0/usb1/1-1/host6/block/sdb/sdb1",
          "devices/pci0/ata1/block/sda", "devices/pci0/ata1/block/sda/sda1", "devices/pci0/mmc0/block/mmcblk0",
          "devices/pci0/usb2/2-1/block/sdc", "devices/virtual/block/loop0"}) {
        const QString target = sys.path() + link;
        QFile::link(target, sys.path() + "class/block/" + QFileInfo(target).fileName());
    }
    struct Case
    {
        const char *dev;
        bool removable;
    };
    const Case cases[] = {{"/dev/sdb", true},     {"/dev/sdb1", true}, {"sda", false},        {"/dev/sda1", false},
                          {"/dev/mmcblk0", true}, {"/dev/sdc", true},  {"/dev/loop0", false}, {"/dev/nvme0n1", false}};
    for (const Case &c : cases)
        EXPECT_EQ(platform::VyjimatelneJednotky::jeVyjimatelne(sys.path().chopped(1), QString::fromLatin1(c.dev)),
                  c.removable)
            << c.dev;
}

namespace {

// A stand-in for the removal helper, written into the program folder.
void helper(const QString &program, const QByteArray &body)
{
    const QString path = program + "removedrive";
    ASSERT_TRUE(testsupport::writeFile(path, "#!/bin/sh\n" + body));
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

bool processAlive(const QString &pidFile)
{
    const QByteArray pid = testsupport::readFile(pidFile).trimmed();
    return !pid.isEmpty() && QFileInfo::exists("/proc/" + pid);
}

} // namespace

TEST(OdeberJednotku, HelperThatUnplugsHangsOrIsMissing)
{
    TempDir program;
    TempDir media;
    const QString usb = media.path() + "usb";
    QDir().mkpath(usb);
    const platform::VyjimatelneJednotky jednotky(QStringLiteral("/nonexistent"), {usb});
    int cekano = 0;
    auto pockej = [&](int ms) {
        cekano += ms;
        QThread::msleep(ulong(ms));
    };
    const LimityOdebrani rychle{1500, 100, 31};

    // Missing helper: nothing runs, the volume is still there.
    EXPECT_FALSE(OdeberJednotku(program.path(), usb, jednotky, pockej, rychle));
    EXPECT_EQ(cekano, 0);

    // A helper that removes the volume quickly; it gets the mount point as its argument.
    helper(program.path(), "echo \"$1\" > \"$(dirname \"$0\")/arg\"; rmdir \"$1\"\n");
    EXPECT_TRUE(OdeberJednotku(program.path(), usb, jednotky, pockej, rychle));
    EXPECT_EQ(testsupport::readFile(program.path() + "arg").trimmed(), usb.toUtf8());
    EXPECT_LT(cekano, 1000);

    // A helper that hangs with a child of its own: bounded by the limit, killed as a group.
    QDir().mkpath(usb);
    helper(program.path(),
           "sleep 60 & echo $! > \"$(dirname \"$0\")/child\"; echo $$ > \"$(dirname \"$0\")/self\"; wait\n");
    cekano = 0;
    QElapsedTimer t;
    t.start();
    EXPECT_FALSE(OdeberJednotku(program.path(), usb, jednotky, pockej, rychle));
    // The helper only ends when the limit kills it, so the real time passed is at least the limit;
    // the polled time may lag behind it on a loaded machine and is not compared with the limit.
    EXPECT_GE(t.elapsed(), 1500);
    EXPECT_LT(t.elapsed(), 5000);
    EXPECT_GT(cekano, 0);
    // The worker ends by itself once its limit has killed the helper and its child.
    QElapsedTimer konec;
    konec.start();
    while ((processAlive(program.path() + "self") || processAlive(program.path() + "child")) && konec.elapsed() < 5000)
        QThread::msleep(50);
    EXPECT_FALSE(processAlive(program.path() + "self"));
    EXPECT_FALSE(processAlive(program.path() + "child"));
}
