// zqtool instalace as an official runs it on a machine of the municipality.
#include "setup/Odinstalace.h"

#include "TestPaths.h"
#include "support/MediumFixture.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>
#include <unistd.h>

using testsupport::readFile;
using testsupport::s;
using testsupport::TempDir;

// zqtool instalace: three precincts of one municipality in one command; a receiving
// point refused with a wrong installation password.
TEST(ZqtoolInstalace, ThreePrecinctsOfAMunicipalityAndAReceivingPoint)
{
    TempDir dir;
    QString chyba;
    // An installation medium is built in the temporary folder; on failure the path is empty and
    // `chyba` says why.
    const QString medium = testsupport::vyrobMedium(dir.path(), &chyba);
    ASSERT_FALSE(medium.isEmpty()) << chyba.toStdString();
    const QString adresar = dir.path() + s("Volby");
    const QString program = adresar + s("/Velomir/");
    // This runner waits up to 120 seconds and reports a crash as -1 instead of an exit code.
    auto zqtool = [](const QStringList &args, QString *err) {
        QProcess p;
        p.start(s(VELO_BIN_DIR "/zqtool"), args);
        p.waitForFinished(120000);
        *err = QString::fromUtf8(p.readAllStandardError());
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    };
    // The arguments every call shares: the medium, the target folder and the folders given as
    // --nabidka and --plocha, which Odinstalace reads back below.
    const QStringList zaklad{s("instalace"), s("--medium"),       medium,        s("--adresar"),    adresar,
                             s("--nabidka"), dir.file("nabidka"), s("--plocha"), dir.file("plocha")};
    QString err;
    // Municipality 999999 with precincts 1, 2 and 999 in one command, and a protocol written as a
    // PDF.
    ASSERT_EQ(zqtool(zaklad + QStringList{s("--okrsek"), s("999999"), s("1"), s("2"), s("999"), s("--protokol"),
                                          dir.file("p.pdf")},
                     &err),
              0)
        << err.toStdString();
    // Each precinct gets its own folder named with five digits, so precinct 1 goes to Data/00001.
    for (const char *o : {"00001", "00002", "00999"})
        EXPECT_TRUE(QFileInfo(program + "Data/" + o + "/STANICE.RCD").isFile()) << o;
    // Odinstalace must find one entry for each of the three installed precincts.
    EXPECT_EQ(Odinstalace(s("2022"), dir.file("nabidka"), dir.file("plocha")).Polozky().size(), 3);

    // Precinct 3 is refused with code 1.
    EXPECT_EQ(zqtool(zaklad + QStringList{s("--okrsek"), s("999999"), s("3")}, &err), 1);
    EXPECT_TRUE(err.contains(s("Chybně zadané číslo okrsku"))) << err.toStdString();
    // The receiving point's arguments, sent once with a wrong password and once with the medium's.
    const QStringList pm =
        zaklad + QStringList{s("--pm"), s("7"), s("--heslo-spravce"), s("spravce1"), s("--instaluje"), s("Novák")};
    EXPECT_EQ(zqtool(pm + QStringList{s("--heslo"), s("spatne")}, &err), 1);
    EXPECT_TRUE(err.contains(s("Chybné instalační heslo"))) << err.toStdString();
    // The refused installation must not leave the Velosber folder behind.
    EXPECT_FALSE(QFileInfo::exists(adresar + "/Velosber"));
    ASSERT_EQ(zqtool(pm + QStringList{s("--heslo"), testsupport::HesloMedia}, &err), 0) << err.toStdString();
    EXPECT_TRUE(QFileInfo(adresar + "/Velosber/PRISTUPY.T").isFile());
    // A medium without the other arguments is a usage error (code 2).
    EXPECT_EQ(zqtool(QStringList{s("instalace"), s("--medium"), medium}, &err), 2);
}

// A write-protected medium (a CD, a locked stick, a folder the user cannot write): the
// copy of the uninstaller beside the setup program is a convenience, the installation
// goes on and says so in its log. Run as an ordinary user, as officials install.
TEST(ZqtoolInstalace, ReadOnlyMediumAsAnOrdinaryUser)
{
    // Only root can chown the home folder and switch users with setpriv.
    if (::getuid() != 0)
        GTEST_SKIP() << "Test mění uživatele, potřebuje práva správce.";
    TempDir d;
    // Others may read and traverse the temporary folder, so the switched user can reach the medium
    // inside it.
    QFile::setPermissions(d.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                        QFileDevice::ReadOther | QFileDevice::ExeOther | QFileDevice::ReadGroup |
                                        QFileDevice::ExeGroup);
    QString chyba;
    const QString medium = testsupport::vyrobMedium(d.path(), &chyba);
    ASSERT_FALSE(medium.isEmpty()) << chyba.toStdString();
    // The medium loses every write permission, so the copy of the uninstaller onto it must fail.
    ASSERT_TRUE(QFile::setPermissions(medium, QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                                  QFileDevice::ExeOther | QFileDevice::ReadGroup |
                                                  QFileDevice::ExeGroup));
    const QString domov = d.file("domov");
    ASSERT_TRUE(QDir().mkpath(domov));
    // The home folder goes to uid and gid 65534, the identity setpriv switches to below, so the
    // installation can write there.
    ASSERT_EQ(::chown(QFile::encodeName(domov).constData(), 65534, 65534), 0);
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(s("HOME"), domov);
    p.setProcessEnvironment(env);
    // setpriv runs zqtool as uid and gid 65534 with no supplementary groups, with HOME set to that
    // user's folder.
    p.start(s("setpriv"), {s("--reuid=65534"), s("--regid=65534"), s("--clear-groups"), s(VELO_BIN_DIR "/zqtool"),
                           s("instalace"), s("--medium"), medium, s("--adresar"), domov + s("/Volby"), s("--nabidka"),
                           domov + s("/nabidka"), s("--plocha"), domov + s("/plocha"), s("--protokol"),
                           domov + s("/protokol.pdf"), s("--okrsek"), s("999999"), s("999")});
    ASSERT_TRUE(p.waitForFinished(120000));
    const QString err = QString::fromUtf8(p.readAllStandardError());
    // A failure whose message names setpriv means the user could not be switched, so the test is
    // skipped instead of failed.
    if (p.exitCode() != 0 && err.contains(s("setpriv")))
        GTEST_SKIP() << "Uživatele nelze změnit: " << err.toStdString();
    ASSERT_EQ(p.exitCode(), 0) << err.toStdString();
    EXPECT_TRUE(QString::fromUtf8(p.readAllStandardOutput()).endsWith(s("Konec instalace\n")));
    // The uninstaller is missing from the medium but stored in the target folder.
    EXPECT_FALSE(QFileInfo::exists(medium + s("Direrud2022")));
    EXPECT_TRUE(QFileInfo(domov + s("/Volby/Direrud2022")).isFile());
    const QString log = QString::fromUtf8(readFile(domov + s("/Volby/Velomir/setup.log")));
    // The log must record both the failed copy and the denied access.
    EXPECT_TRUE(log.contains(s("Odinstalační program nebyl uložen na instalační médium: ")) &&
                log.contains(s("přístup byl odepřen")))
        << log.toStdString();
}
