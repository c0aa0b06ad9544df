// The programs' runtime on the installation medium: what an installation puts beside
// the programs, what a reinstallation replaces, what the uninstaller removes, and the
// media it refuses.
#include "platform/MarkedTree.h"
#include "setup/Odinstalace.h"
#include "setup/RuntimeSet.h"

#include "TestPaths.h"
#include "support/MediumFixture.h"
#include "support/TestSupport.h"
#include "support/Zqtool.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

using testsupport::readFile;
using testsupport::s;
using testsupport::TempDir;
using testsupport::writeFile;

namespace {

// A small runtime of the medium's shape; `zmena` tells two builds of it apart.
QString vyrobRuntime(const QString &adresar, const QByteArray &zmena = QByteArray())
{
    // The runtime has five files in four folders; zmena is appended to libQt6Core only, so two
    // builds differ in that one file.
    const QString r = adresar + s("runtime-zdroj/");
    for (const char *d : {"lib", "plugins/platforms", "translations", "fonts"})
        QDir().mkpath(r + d);
    writeFile(r + s("lib/libQt6Core.so.6"), "jadro" + zmena);
    writeFile(r + s("lib/libzip.so.4"), "zip");
    writeFile(r + s("plugins/platforms/libqxcb.so"), "xcb");
    writeFile(r + s("translations/qtbase_cs.qm"), "preklad");
    writeFile(r + s("fonts/LiberationSans-Regular.ttf"), "pismo");
    return r;
}

// Every file below `adresar`, relative, with its content (markers left out).
QMap<QString, QByteArray> strom(const QString &adresar)
{
    // The map goes from relative path to contents. Hidden files are included, and files named like
    // the installation marker are skipped at any depth, so trees compare by their content alone.
    QMap<QString, QByteArray> out;
    QDirIterator it(adresar, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString f = it.next();
        if (QFileInfo(f).fileName() != QLatin1String(platform::InstallationMarker))
            out.insert(QDir(adresar).relativeFilePath(f), readFile(f));
    }
    return out;
}

struct Pocitac
{
    TempDir dir;
    QString adresar = dir.path() + s("Volby/");

    // The municipality 999999 is always passed, followed by the precinct numbers, which default to
    // 999. The menu and desktop targets sit in the temporary folder, so the test can check that no
    // menu entry was made.
    testsupport::Beh instaluj(const QString &medium, const QStringList &okrsky = {s("999")})
    {
        return testsupport::zqtool(QStringList{s("instalace"), s("--medium"), medium, s("--adresar"), adresar,
                                               s("--nabidka"), dir.file("nabidka"), s("--plocha"), dir.file("plocha"),
                                               s("--okrsek"), s("999999")} +
                                   okrsky);
    }
};

} // namespace

// The runtime beside Velomir once for several precincts and beside the uninstaller, as
// the medium brought it; a reinstallation from a newer medium replaces it as a whole;
// the uninstaller leaves nothing of it.
TEST(ZqtoolRuntime, InstalledBesideTheProgramsReplacedAndRemoved)
{
    Pocitac inst;
    QString chyba;
    const QString medium = testsupport::vyrobMedium(inst.dir.path(), &chyba, QString(), testsupport::HesloMedia,
                                                    vyrobRuntime(inst.dir.path()));
    // An empty path means the medium was not built; chyba then holds the reason.
    ASSERT_FALSE(medium.isEmpty()) << chyba.toStdString();
    // The relative prefix makes the programs look for their runtime in a runtime folder beside
    // qt.conf.
    EXPECT_EQ(readFile(medium + s("qt.conf")), QByteArray("[Paths]\nPrefix=runtime\n"));
    EXPECT_TRUE(readFile(medium + s("VELINSTO.INI")).contains("Prostredi=A"));
    const QMap<QString, QByteArray> naMediu = strom(medium + s("runtime"));
    // strom skips the marker, so six files are counted: the five built files and the SHA256SUMS
    // list.
    ASSERT_EQ(naMediu.size(), 6) << naMediu.keys().join(s(", ")).toStdString(); // five files and the list

    // Two precincts are installed, yet the checks below expect one runtime in Velomir and one
    // beside the uninstaller.
    testsupport::Beh b = inst.instaluj(medium, {s("1"), s("999")});
    ASSERT_EQ(b.kod, 0) << b.err.toStdString();
    const QString velomir = inst.adresar + s("Velomir/");
    EXPECT_EQ(strom(velomir + s("runtime")), naMediu);
    EXPECT_EQ(strom(inst.adresar + s("runtime")), naMediu); // the uninstaller's
    // One copy on the disk: the program folder's files are the uninstaller's.
    struct stat a, b2;
    ASSERT_EQ(::stat(QFile::encodeName(velomir + s("runtime/lib/libQt6Core.so.6")).constData(), &a), 0);
    ASSERT_EQ(::stat(QFile::encodeName(inst.adresar + s("runtime/lib/libQt6Core.so.6")).constData(), &b2), 0);
    // Equal inode numbers mean the two paths are hard links to one file.
    EXPECT_EQ(a.st_ino, b2.st_ino);
    for (const QString &d : {velomir, inst.adresar}) {
        EXPECT_EQ(readFile(d + s("qt.conf")), QByteArray("[Paths]\nPrefix=runtime\n")) << d.toStdString();
        // Although strom leaves the marker out of the comparison, the marker must be present in
        // both folders.
        EXPECT_TRUE(platform::isMarkedTree(d + s("runtime"))) << d.toStdString();
    }

    // A newer medium: one library changed, one gone, one new.
    TempDir novy;
    // The newer build changes libQt6Core, drops libzip and adds libicuuc, so a merge with the old
    // files would show up as a difference.
    const QString rt = vyrobRuntime(novy.path(), "-nove");
    QFile::remove(rt + s("lib/libzip.so.4"));
    writeFile(rt + s("lib/libicuuc.so.72"), "icu");
    const QString medium2 = testsupport::vyrobMedium(novy.path(), &chyba, QString(), testsupport::HesloMedia, rt);
    ASSERT_FALSE(medium2.isEmpty()) << chyba.toStdString();
    b = inst.instaluj(medium2);
    ASSERT_EQ(b.kod, 0) << b.err.toStdString();
    EXPECT_EQ(strom(velomir + s("runtime")), strom(medium2 + s("runtime")));
    EXPECT_EQ(strom(inst.adresar + s("runtime")), strom(medium2 + s("runtime")));
    // No entry whose name starts with ".runtime" may remain in either folder after the
    // replacement.
    for (const QString &d : {velomir, inst.adresar})
        for (const QString &n : QDir(d).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
            EXPECT_FALSE(n.startsWith(s(".runtime"))) << (d + n).toStdString();

    Odinstalace odinstalace(s("2022"), inst.dir.file("nabidka"), inst.dir.file("plocha"));
    // Every item the uninstaller offers is removed, and the whole installation folder must be gone
    // afterwards.
    const Result<Odinstalace::Odebrano> v = odinstalace.Odeber(odinstalace.Polozky());
    ASSERT_TRUE(v.ok()) << v.error().toStdString();
    EXPECT_EQ(v->zprava, s("Byla provedena úplná odinstalce"));
    EXPECT_FALSE(QFileInfo::exists(inst.adresar));
}

// A medium whose runtime is not whole installs nothing and names the file.
TEST(ZqtoolRuntime, IncompleteOrDamagedRuntimeInstallsNothing)
{
    // Each case damages the runtime on an otherwise good medium, and then expects status 1, a
    // message naming the file, and no installed folder or menu entry.
    const struct
    {
        const char *nazev;
        std::function<void(const QString &rt)> poskod;
        const char *hlaseni;
    } pripady[] = {
        {"knihovna chybí", [](const QString &rt) { QFile::remove(rt + s("lib/libzip.so.4")); },
         "chybí soubor „%1lib/libzip.so.4“"},
        {"knihovna poškozena",
         [](const QString &rt) {
             QByteArray b = readFile(rt + s("lib/libQt6Core.so.6"));
             // Flipping the low bit of the second byte changes the content while the size stays
             // the same.
             b[1] = char(b[1] ^ 1);
             writeFile(rt + s("lib/libQt6Core.so.6"), b);
         },
         "Soubor „%1lib/libQt6Core.so.6“ na instalačním médiu je poškozen"},
        {"plugin nahrazen odkazem",
         [](const QString &rt) {
             QFile::remove(rt + s("plugins/platforms/libqxcb.so"));
             // The plugin is replaced by a symbolic link to a system file, which must be refused
             // even if the target would read fine.
             QFile::link(s("/etc/hostname"), rt + s("plugins/platforms/libqxcb.so"));
         },
         "„%1plugins/platforms/libqxcb.so“ na instalačním médiu není obyčejný soubor"},
        {"seznam chybí", [](const QString &rt) { QFile::remove(rt + s("SHA256SUMS")); },
         "chybí seznam součástí programů „%1SHA256SUMS“"},
        {"seznam vede mimo",
         [](const QString &rt) {
             QByteArray b = readFile(rt + s("SHA256SUMS"));
             // One list entry is made to point out of the runtime folder.
             b.replace("lib/libzip.so.4", "../../../etc/passwd");
             writeFile(rt + s("SHA256SUMS"), b);
         },
         "Seznam součástí programů „%1SHA256SUMS“ je poškozen (řádek"},
        {"celé prostředí chybí", [](const QString &rt) { QDir(rt).removeRecursively(); },
         "chybí seznam součástí programů „%1SHA256SUMS“"},
    };
    for (const auto &p : pripady) {
        SCOPED_TRACE(p.nazev);
        Pocitac inst;
        QString chyba;
        const QString medium = testsupport::vyrobMedium(inst.dir.path(), &chyba, QString(), testsupport::HesloMedia,
                                                        vyrobRuntime(inst.dir.path()));
        ASSERT_FALSE(medium.isEmpty()) << chyba.toStdString();
        const QString rt = medium + s("runtime/");
        p.poskod(rt);
        const testsupport::Beh b = inst.instaluj(medium);
        EXPECT_EQ(b.kod, 1);
        // %1 is the medium's runtime path, ending in a slash, so each message names the full path
        // of the file.
        EXPECT_TRUE(b.err.contains(s(p.hlaseni).arg(rt))) << b.err.toStdString();
        EXPECT_FALSE(QFileInfo::exists(inst.adresar + s("Velomir")));
        EXPECT_FALSE(QFileInfo::exists(inst.adresar + s("Direrud2022")));
        EXPECT_FALSE(QFileInfo::exists(inst.adresar + s("runtime")));
        EXPECT_FALSE(QFileInfo::exists(inst.dir.file("nabidka")));
    }
}

// The medium changes between its check and the copy: the earlier runtime stays whole
// and nothing of the new one is left about. A runtime folder that no installation made
// is never replaced.
TEST(ZqtoolRuntime, FailedReplacementKeepsTheEarlierSet)
{
    TempDir dir;
    const QString rt = vyrobRuntime(dir.path());
    QString chyba;
    const QString medium = testsupport::vyrobMedium(dir.path(), &chyba, QString(), testsupport::HesloMedia, rt);
    ASSERT_FALSE(medium.isEmpty()) << chyba.toStdString();
    const QString cil = dir.path() + s("program/");
    QDir().mkpath(cil);
    // The set is checked against the medium when it is made, and Umisti then copies it into the
    // given folder.
    Result<RuntimeSet> sada = RuntimeSet::OverNaMediu(medium);
    ASSERT_TRUE(sada.ok()) << sada.error().toStdString();
    ASSERT_TRUE(sada->Umisti(cil).ok());
    const QMap<QString, QByteArray> puvodni = strom(cil + s("runtime"));

    // This second set is made before the medium changes, so the change is noticed only while
    // Umisti copies.
    Result<RuntimeSet> dalsi = RuntimeSet::OverNaMediu(medium);
    ASSERT_TRUE(dalsi.ok());
    writeFile(medium + s("runtime/translations/qtbase_cs.qm"), "podvrzeny");
    const Status st = dalsi->Umisti(cil);
    ASSERT_FALSE(st.ok());
    EXPECT_TRUE(st.error().contains(s("qtbase_cs.qm"))) << st.error().toStdString();
    // The failed replacement leaves the earlier runtime as it was, with only qt.conf and runtime
    // in the folder.
    EXPECT_EQ(strom(cil + s("runtime")), puvodni);
    EXPECT_EQ(QDir(cil).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{s("qt.conf"), s("runtime")}));

    const QString cizi = dir.path() + s("cizi/");
    QDir().mkpath(cizi + s("runtime"));
    writeFile(cizi + s("runtime/moje"), "moje");
    writeFile(cizi + s("qt.conf"), "[Paths]\nPrefix=/opt/qt\n");
    // The folder has a runtime and a qt.conf but no installation marker, so Umisti refuses it, and
    // Odstran succeeds while leaving both files in place.
    EXPECT_FALSE(sada->Umisti(cizi).ok());
    ASSERT_TRUE(RuntimeSet::Odstran(cizi).ok());
    EXPECT_EQ(readFile(cizi + s("runtime/moje")), QByteArray("moje"));
    EXPECT_EQ(readFile(cizi + s("qt.conf")), QByteArray("[Paths]\nPrefix=/opt/qt\n"));
}
