// Kill tests: the program under test is killed right before each of its renames,
// unlinks, mkdirs and rmdirs in turn (a preloaded library counts them), and what it
// leaves behind must be the state before or the state after, never a mix; the next run
// must then succeed. VELO_ZABITI_VSE=1 tries every kill point (make zabiti); without it
// a spread of them is tried.
#include "TestPaths.h"
#include "data/TMonitorZaznam.h"
#include "data/TStanice.h"
#include "data/VysledkoveSoubory.h"
#include "export/Unlib.h"
#include "platform/FileSet.h"
#include "setup/VyrobaMedia.h"
#include "support/MediumFixture.h"
#include "support/TestSupport.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <algorithm>
#include <gtest/gtest.h>

using testsupport::readFile;
using testsupport::s;
using testsupport::TempDir;
using testsupport::writeFile;

namespace {

struct Beh
{
    bool zabit = false;
    int kod = -1;
    QString err;
};

// Runs zqtool with the kill library; `zabitPred` 0 means never.
[[maybe_unused]] Beh spust(const QStringList &args, int zabitPred, const QString &zapisVolani = QString())
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(s("LD_PRELOAD"), s(VELO_BIN_DIR "/libvelo_zabiti.so"));
    if (zabitPred > 0)
        env.insert(s("VELO_ZABIT_PRED"), QString::number(zabitPred));
    if (!zapisVolani.isEmpty())
        env.insert(s("VELO_ZAPIS_VOLANI"), zapisVolani);
    p.setProcessEnvironment(env);
    p.start(s(VELO_BIN_DIR "/zqtool"), args);
    Beh b;
    if (!p.waitForStarted() || !p.waitForFinished(120000)) {
        ADD_FAILURE() << "zqtool did not run";
        p.kill();
        p.waitForFinished();
        return b;
    }
    b.zabit = p.exitStatus() == QProcess::CrashExit;
    b.kod = b.zabit ? -1 : p.exitCode();
    b.err = QString::fromUtf8(p.readAllStandardError());
    return b;
}

// Every regular file below `koren` with its digest (relative names).
QMap<QString, QByteArray> strom(const QString &koren)
{
    QMap<QString, QByteArray> out;
    QDirIterator it(koren, QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString f = it.next();
        out.insert(QDir(koren).relativeFilePath(f),
                   QCryptographicHash::hash(readFile(f), QCryptographicHash::Sha1).toHex());
    }
    return out;
}

void kopirujStrom(const QString &z, const QString &na)
{
    QDir().mkpath(na);
    QDirIterator it(z, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString f = it.next();
        const QString cil = na + QLatin1Char('/') + QDir(z).relativeFilePath(f);
        QDir().mkpath(QFileInfo(cil).absolutePath());
        QFile::copy(f, cil);
    }
}

// The names whose content differs between two trees (or that only one has).
QStringList rozdil(const QMap<QString, QByteArray> &a, const QMap<QString, QByteArray> &b)
{
    QStringList out;
    for (auto it = a.cbegin(); it != a.cend(); ++it)
        if (b.value(it.key()) != it.value())
            out << it.key();
    for (auto it = b.cbegin(); it != b.cend(); ++it)
        if (!a.contains(it.key()))
            out << it.key();
    return out;
}

int pocetRadku(const QString &soubor)
{
    return int(readFile(soubor).count('\n'));
}

// The kill point `k` as the counting run in `koren` recorded it: its number, the call
// and its path below that folder ("12: rename …/Velomir/Data/00999/STRANY.RCD").
QString bodZabiti(const QString &volani, int k, const QString &koren)
{
    const QList<QByteArray> radky = readFile(volani).split('\n');
    QString radek = k >= 1 && k <= radky.size() ? QString::fromUtf8(radky.at(k - 1)) : QString();
    radek.replace(koren, QStringLiteral("…/"));
    return QString::number(k) + QStringLiteral(": ") + radek;
}

// The kill points to try out of `n`: all of them, or an even spread of about `kolik`
// and the named points `vzdy`.
QList<int> bodyZabiti(int n, int kolik, const QList<int> &vzdy = {})
{
    QList<int> out;
    const bool vse = qEnvironmentVariableIntValue("VELO_ZABITI_VSE") != 0;
    const int krok = vse || n <= kolik ? 1 : (n + kolik - 1) / kolik;
    for (int i = 1; i <= n; i += krok)
        out << i;
    if (!out.contains(n))
        out << n;
    for (int i : vzdy)
        if (i >= 1 && i <= n && !out.contains(i))
            out << i;
    std::sort(out.begin(), out.end());
    return out;
}

// The kill points right after each call of the counting run whose line matches `vzor`
// (the state the call made, before anything after it).
QList<int> bodyPo(const QString &volani, const QString &vzor)
{
    const QRegularExpression re(vzor);
    QList<int> out;
    const QList<QByteArray> radky = readFile(volani).split('\n');
    for (int i = 0; i < radky.size(); ++i)
        if (!radky.at(i).isEmpty() && re.match(QString::fromUtf8(radky.at(i))).hasMatch())
            out << i + 2;
    return out;
}

// The record files of one conversion, and where they lie.
const QStringList kSoubory{s("Velomir/Data/00999/OKRSKY.RCD"),
                           s("Velomir/Data/00999/STRANY.RCD"),
                           s("Velomir/Data/00999/KANDIDAT.RCD"),
                           s("Velomir/ZQRVOK.RCD"),
                           s("Velomir/CISCHYB.RCD"),
                           s("Velomir/CISAKCE.RCD")};

QMap<QString, QByteArray> sada(const QString &koren)
{
    QMap<QString, QByteArray> out;
    for (const QString &f : kSoubory)
        out.insert(f, QFileInfo::exists(koren + f)
                          ? QCryptographicHash::hash(readFile(koren + f), QCryptographicHash::Sha1).toHex()
                          : QByteArray("-"));
    return out;
}

// Every text of `prvek` in an XML register, changed (a number stays a number).
void zmenRegistr(const QString &soubor, const char *prvek, const char *pridat)
{
    QByteArray t = readFile(soubor);
    const QByteArray zacatek = QByteArray("<") + prvek + ">";
    int zmen = 0;
    for (qsizetype i = t.indexOf(zacatek); i >= 0; i = t.indexOf(zacatek, i + 1)) {
        t.insert(t.indexOf('<', i + zacatek.size()), pridat);
        ++zmen;
    }
    ASSERT_GT(zmen, 0) << prvek;
    ASSERT_TRUE(writeFile(soubor, t));
}

QStringList argumentyPrevodu(const QString &koren)
{
    return {s("prevod-registru"), s("--okrsek"),         s("999999"), s("999"),
            s("--registry"),      koren + s("Velomir/"), s("--cil"),  koren + s("Velomir/Data/00999")};
}

} // namespace

TEST(ZabitiPrevoduRegistru, TheSetOfRecordsIsOldOrNewNeverMixed)
{
    TempDir d;
    // The old set: a conversion of the registers as delivered.
    const QString vzor = d.file("vzor/");
    kopirujStrom(s(VELO_RESOURCES_DIR "/registry"), vzor + s("Velomir"));
    ASSERT_EQ(spust(argumentyPrevodu(vzor), 0).kod, 0);
    const QMap<QString, QByteArray> stara = sada(vzor);
    // The new registers differ in every file the conversion writes.
    zmenRegistr(vzor + s("Velomir/ZQRZ9999.XML"), "NAZEVZAST", "X");
    zmenRegistr(vzor + s("Velomir/ZQRS9999.XML"), "NAZEVCELK", "X");
    zmenRegistr(vzor + s("Velomir/ZQRK9999.XML"), "PRIJMENI", "X");
    zmenRegistr(vzor + s("Velomir/ZQRVOK9999.XML"), "VOL_SEZNAM", "1");
    zmenRegistr(vzor + s("Velomir/CISCHYBY.XML"), "ZKRTEXT", "X");
    zmenRegistr(vzor + s("Velomir/CISAKCE.XML"), "NAZEVAKCE", "X");

    // The new set, and how many kill points its conversion has.
    const QString cela = d.file("cela/");
    kopirujStrom(vzor, cela);
    const QString volani = d.file("volani.txt");
    ASSERT_EQ(spust(argumentyPrevodu(cela), 0, volani).kod, 0);
    const QMap<QString, QByteArray> nova = sada(cela);
    for (const QString &f : kSoubory)
        EXPECT_NE(stara.value(f), nova.value(f)) << f.toStdString() << " does not tell the sets apart";
    const int n = pocetRadku(volani);
    ASSERT_GT(n, 6) << readFile(volani).constData();

    int zkouseno = 0, smisenych = 0;
    // Between the renames of the set above all.
    for (int k : bodyZabiti(n, 12, bodyPo(volani, s("^rename.*\\.RCD$")))) {
        SCOPED_TRACE(bodZabiti(volani, k, cela).toStdString());
        const QString koren = d.file(QStringLiteral("beh%1/").arg(k));
        kopirujStrom(vzor, koren);
        const Beh b = spust(argumentyPrevodu(koren), k);
        ASSERT_TRUE(b.zabit) << "kill point " << k << " not reached: " << b.err.toStdString();
        ++zkouseno;
        // The check run reads the set next. It stops there, this tree having no station
        // file, but what lies on the disk when it reads must be one set.
        (void)spust({s("kontroly"), koren + s("Velomir/Data/00999"), s("--typ"), s("1")}, 0);
        const QMap<QString, QByteArray> po = sada(koren);
        if (po != stara && po != nova)
            ++smisenych;
        EXPECT_TRUE(po == stara || po == nova)
            << "a mixed set after a kill at " << bodZabiti(volani, k, cela).toStdString();
        // The next conversion succeeds and leaves the new set and no stray files.
        ASSERT_EQ(spust(argumentyPrevodu(koren), 0).kod, 0);
        EXPECT_EQ(sada(koren), nova);
        QMap<QString, QByteArray> poDalsim = strom(koren);
        QMap<QString, QByteArray> ocekavano = strom(cela);
        EXPECT_EQ(poDalsim.keys(), ocekavano.keys());
        QDir(koren).removeRecursively();
    }
    std::printf("[ kill points tried: %d of %d, mixed sets: %d ]\n", zkouseno, n, smisenych);
}

TEST(FileSet, ARecordWithoutItsPreparedFilesOverwritesNothing)
{
    TempDir d;
    ASSERT_TRUE(writeFile(d.file("A.RCD"), "stary"));
    ASSERT_TRUE(writeFile(d.file("cizi.txt"), "cizi"));
    // A record that names anything but a staged file of ours beside its place is refused.
    ASSERT_TRUE(writeFile(d.file(".velo-sada"), "cizi.txt\tA.RCD\n"));
    EXPECT_FALSE(platform::finishFileSet(d.path()).ok());
    EXPECT_EQ(readFile(d.file("A.RCD")), QByteArray("stary"));
    EXPECT_EQ(readFile(d.file("cizi.txt")), QByteArray("cizi"));
    // A committed set is finished: both files, then the record goes.
    ASSERT_TRUE(QDir().mkpath(d.file("pod")));
    ASSERT_TRUE(writeFile(d.file(".A.RCD.123-0.sada"), "novy A"));
    ASSERT_TRUE(writeFile(d.file("pod/.B.RCD.123-0.sada"), "novy B"));
    ASSERT_TRUE(writeFile(d.file(".velo-sada"), ".A.RCD.123-0.sada\tA.RCD\npod/.B.RCD.123-0.sada\tpod/B.RCD\n"));
    ASSERT_TRUE(platform::finishFileSet(d.path()).ok());
    EXPECT_EQ(readFile(d.file("A.RCD")), QByteArray("novy A"));
    EXPECT_EQ(readFile(d.file("pod/B.RCD")), QByteArray("novy B"));
    EXPECT_FALSE(platform::fileSetPending(d.path()));
    // Finished once more (a reader that died after the renames): nothing changes.
    EXPECT_TRUE(platform::finishFileSet(d.path()).ok());
}

namespace {

// --- The installation ----------------------------------------------------------------

QStringList argumentyInstalace(const QString &koren, const QString &medium, const QStringList &okrsky)
{
    return QStringList{s("instalace"), s("--medium"),        medium,        s("--adresar"),      koren + s("Volby"),
                       s("--nabidka"), koren + s("nabidka"), s("--plocha"), koren + s("plocha"), s("--okrsek"),
                       s("999999")} +
           okrsky;
}

// A precinct directory is whole (everything the precinct program reads, its station
// file complete) or absent; anything else is half-installed.
enum class Stav { Chybi, Cely, Polovicaty };

Stav stavOkrsku(const QString &adresar, int okrsek)
{
    if (!QFileInfo::exists(adresar))
        return Stav::Chybi;
    for (const char *f : {"OKRSKY.RCD", "STRANY.RCD", "KANDIDAT.RCD", "HLASO.RCD", "INFOK83.RCD"})
        if (!QFileInfo(adresar + s(f)).isFile())
            return Stav::Polovicaty;
    if (QFileInfo(adresar + s("OKRSKY.RCD")).size() == 0)
        return Stav::Polovicaty;
    Result<TStanice> st = NactiStanici(adresar + s("STANICE.RCD"));
    if (!st.ok() || st->Okrsek != okrsek || st->Okres.isEmpty() || st->NazevOkresu.isEmpty() ||
        st->DatumVoleb.isEmpty())
        return Stav::Polovicaty;
    return Stav::Cely;
}

// The typed results of precinct 999: in its folder, or in a backup of it.
bool vysledkyZachovany(const QString &volby, const QByteArray &vysledky)
{
    if (readFile(volby + s("Velomir/Data/00999/OO999999.00999")) == vysledky)
        return true;
    for (const QString &z : QDir(volby + s("zalohy")).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        if (readFile(volby + s("zalohy/") + z + s("/OO999999.00999")) == vysledky)
            return true;
    return false;
}

class InstalaceZabiti : public ::testing::Test
{
public:
    void SetUp() override
    {
        QString chyba;
        medium = testsupport::vyrobMedium(d.path(), &chyba);
        ASSERT_FALSE(medium.isEmpty()) << chyba.toStdString();
        // An earlier installation of precinct 999 with what its commission typed.
        vzor = d.file("vzor/");
        const Beh b = spust(argumentyInstalace(vzor, medium, {s("999")}), 0);
        ASSERT_EQ(b.kod, 0) << b.err.toStdString();
        ASSERT_TRUE(writeFile(vzor + s("Volby/Velomir/Data/00999/OO999999.00999"), vysledky));
    }

    // The medium with its archive's entries changed by `zmen`.
    void zmenArchiv(const std::function<void(QMap<QString, QByteArray> &)> &zmen)
    {
        const QString rozbaleny = d.file("rozbaleny/");
        QDir(rozbaleny).removeRecursively();
        const Status rozbaleno = RozbalArchiv(medium + s("ZQarchvo.compress"), rozbaleny);
        ASSERT_TRUE(rozbaleno.ok()) << rozbaleno.error().toStdString();
        QMap<QString, QByteArray> polozky;
        QDirIterator it(rozbaleny, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString f = it.next();
            polozky.insert(QDir(rozbaleny).relativeFilePath(f), readFile(f));
        }
        zmen(polozky);
        QList<QPair<QString, QByteArray>> seznam;
        QList<int> prava;
        for (auto [k, v] : polozky.asKeyValueRange()) {
            seznam.append({k, v});
            prava << 0755;
        }
        ASSERT_TRUE(ZapisZip(medium + s("ZQarchvo.compress"), seznam, prava).ok());
        nastavDelku(QFileInfo(medium + s("ZQarchvo.compress")).size());
    }

    // A copy of the earlier installation at `koren`, its entries pointing there.
    void kopieVzoru(const QString &koren)
    {
        kopirujStrom(vzor, koren);
        QDirIterator it(koren, {s("*.desktop")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString f = it.next();
            writeFile(f, readFile(f).replace(QFile::encodeName(vzor), QFile::encodeName(koren)));
        }
    }

    void nastavDelku(qint64 delka)
    {
        QString t = QString::fromUtf8(readFile(medium + s("VELINSTO.INI")));
        t.replace(QRegularExpression(s("DelkaArchivu=[0-9]+")), s("DelkaArchivu=") + QString::number(delka));
        ASSERT_TRUE(writeFile(medium + s("VELINSTO.INI"), t.toUtf8()));
    }

    // Installs precincts 999 and 1, killed at every kill point (or a spread of `kolik` and
    // the named ones), onto the earlier installation or into an empty folder.
    void zabijVsude(bool naPredchozi, int kolik);

    TempDir d;
    QString medium;
    QString vzor;
    const QByteArray vysledky = "vysledky, ktere komise napsala";
};

} // namespace

TEST_F(InstalaceZabiti, DamagedMediaChangeNothing)
{
    struct Pripad
    {
        const char *popis;
        std::function<void(InstalaceZabiti &)> poskod;
        const char *zprava;
        // Refused only after the program files were copied: the precincts, the entries
        // and the results stay as they were, the program files are the medium's.
        bool poSouborechProgramu = false;
    };
    const Pripad pripady[] = {
        {"an entry into Data overwriting typed results",
         [](InstalaceZabiti &t) { t.zmenArchiv([](auto &p) { p.insert(s("Data/00999/OO999999.00999"), "z media"); }); },
         "nesmějí do adresářů Data a Export"},
        {"an entry into Export",
         [](InstalaceZabiti &t) { t.zmenArchiv([](auto &p) { p.insert(s("export/x.txt"), "z media"); }); },
         "nesmějí do adresářů Data a Export"},
        {"no Velomir", [](InstalaceZabiti &t) { t.zmenArchiv([](auto &p) { p.remove(s("Velomir")); }); },
         "Instalační médium není úplné, chybí: Velomir"},
        {"no velo.ini", [](InstalaceZabiti &t) { t.zmenArchiv([](auto &p) { p.remove(s("velo.ini")); }); },
         "Instalační médium není úplné, chybí: velo.ini"},
        {"no error catalogue", [](InstalaceZabiti &t) { t.zmenArchiv([](auto &p) { p.remove(s("CISCHYBY.XML")); }); },
         "chybí: CISCHYBY.XML"},
        {"a register with broken XML",
         [](InstalaceZabiti &t) {
             t.zmenArchiv([](auto &p) {
                 Result<QByteArray> k =
                     unlib::VytvorKontejner("<ZQRS><STRANA><KODZASTUP>", testsupport::klic("KlicRegistru"));
                 ASSERT_TRUE(k.ok());
                 p.insert(s("ZQRS9999.kxml"), k.value());
             });
         },
         "ZQRS9999", true},
        {"an archive above its size limit",
         [](InstalaceZabiti &t) {
             // Sparse: 3 GiB on the disk's word, nothing written.
             QFile f(t.medium + s("ZQarchvo.compress"));
             ASSERT_TRUE(f.resize(3LL * 1024 * 1024 * 1024));
             t.nastavDelku(3LL * 1024 * 1024 * 1024);
         },
         "smí mít nejvýše"},
    };
    for (const Pripad &p : pripady) {
        SCOPED_TRACE(p.popis);
        QString chyba;
        medium = testsupport::vyrobMedium(d.path(), &chyba);
        ASSERT_FALSE(medium.isEmpty());
        p.poskod(*this);
        const QString koren = d.file(QStringLiteral("poskozene-%1/").arg(&p - pripady));
        kopieVzoru(koren);
        const auto pred = strom(koren);
        const Beh b = spust(argumentyInstalace(koren, medium, {s("999"), s("1")}), 0);
        EXPECT_NE(b.kod, 0);
        EXPECT_TRUE(b.err.contains(QString::fromUtf8(p.zprava))) << b.err.toStdString();
        // Nothing of the installation changed: no precinct, no entry, no work directory.
        auto po = strom(koren);
        auto predBez = pred;
        for (auto *t : {&po, &predBez}) {
            t->remove(s("Volby/Direrud2022")); // copied while the medium is read
            if (p.poSouborechProgramu)
                t->removeIf([](auto it) {
                    return it.key().startsWith(s("Volby/Velomir/")) && !it.key().startsWith(s("Volby/Velomir/Data/"));
                });
        }
        EXPECT_EQ(rozdil(predBez, po), QStringList());
        EXPECT_EQ(readFile(koren + s("Volby/Velomir/Data/00999/OO999999.00999")), vysledky);
    }
}

namespace {

// Every folder below `koren` that an installation makes (the program folder, the folders
// it stages beside their places, its work folder) carries the installation's marker;
// only a folder being made and marked may be empty (a later installation removes it).
QStringList neoznacene(const QString &koren)
{
    QStringList out;
    const QString volby = koren + s("Volby/");
    QStringList adresare{volby + s("Velomir")};
    for (const QString &rodic : {volby, volby + s("Velomir/Data/")})
        for (const QString &n : QDir(rodic).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot))
            if (n.startsWith(QLatin1Char('.')))
                adresare << rodic + n;
    for (const QString &a : adresare) {
        if (QFileInfo(a).fileName().startsWith(s(".velo-novy-")) &&
            QDir(a).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty())
            continue;
        if (QFileInfo(a).isDir() && !QFileInfo(a + s("/.velo-instalace")).isFile())
            out << QDir(koren).relativeFilePath(a);
    }
    return out;
}

} // namespace

void InstalaceZabiti::zabijVsude(bool naPredchozi, int kolik)
{
    const QStringList okrsky{s("999"), s("1")};
    // How many kill points a whole installation has.
    const QString cela = d.file("cela/");
    if (naPredchozi)
        kopieVzoru(cela);
    const QString volani = d.file("volani-instalace.txt");
    const Beh b = spust(argumentyInstalace(cela, medium, okrsky), 0, volani);
    ASSERT_EQ(b.kod, 0) << b.err.toStdString();
    ASSERT_EQ(stavOkrsku(cela + s("Volby/Velomir/Data/00001/"), 1), Stav::Cely);
    const int n = pocetRadku(volani);
    ASSERT_GT(n, 20);

    int zkouseno = 0, polovicatych = 0, ztracenych = 0, zablokovanych = 0;
    // Right after the program folder appears above all.
    for (int k : bodyZabiti(n, kolik, bodyPo(volani, s("/Volby/Velomir$")))) {
        const std::string bod = bodZabiti(volani, k, cela).toStdString();
        SCOPED_TRACE(bod);
        const QString koren = d.file(QStringLiteral("zabiti%1/").arg(k));
        if (naPredchozi)
            kopieVzoru(koren);
        const Beh z = spust(argumentyInstalace(koren, medium, okrsky), k);
        ASSERT_TRUE(z.zabit) << "kill point " << bod << " not reached: " << z.err.toStdString();
        ++zkouseno;
        const QString data = koren + s("Volby/Velomir/Data/");
        for (const auto &[adr, cislo] : {std::pair{s("00999/"), 999}, std::pair{s("00001/"), 1}}) {
            const Stav st = stavOkrsku(data + adr, cislo);
            if (st == Stav::Polovicaty)
                ++polovicatych;
            EXPECT_NE(st, Stav::Polovicaty) << adr.toStdString() << " half-installed after a kill at " << bod;
        }
        EXPECT_EQ(neoznacene(koren), QStringList()) << "folders without the marker after a kill at " << bod;
        if (naPredchozi) {
            if (!vysledkyZachovany(koren + s("Volby/"), vysledky))
                ++ztracenych;
            EXPECT_TRUE(vysledkyZachovany(koren + s("Volby/"), vysledky)) << "typed results lost at " << bod;
        }
        // The next installation succeeds and leaves both precincts whole.
        const Beh dalsi = spust(argumentyInstalace(koren, medium, okrsky), 0);
        if (dalsi.kod != 0)
            ++zablokovanych;
        EXPECT_EQ(dalsi.kod, 0) << "the installation after a kill at " << bod << ": " << dalsi.err.toStdString();
        EXPECT_EQ(stavOkrsku(data + s("00999/"), 999), Stav::Cely);
        EXPECT_EQ(stavOkrsku(data + s("00001/"), 1), Stav::Cely);
        if (naPredchozi) {
            EXPECT_TRUE(vysledkyZachovany(koren + s("Volby/"), vysledky));
        }
        QDir(koren).removeRecursively();
    }
    std::printf("[ installation kill points tried: %d of %d, half-installed precincts: %d, typed results lost: %d, "
                "next installation refused: %d ]\n",
                zkouseno, n, polovicatych, ztracenych, zablokovanych);
}

TEST_F(InstalaceZabiti, PrecinctIsWholeOrAbsentAfterAKillAnywhere)
{
    zabijVsude(true, 14);
}

// A first installation killed anywhere, right after it made the program folder too:
// every folder it made is its own, and the next installation takes it over.
TEST_F(InstalaceZabiti, AFirstInstallationKilledAnywhereIsTakenOverByTheNext)
{
    zabijVsude(false, 8);
}

namespace {

// --- The receiving point ---------------------------------------------------------------

QStringList argumentyPM(const QString &koren, const QString &medium)
{
    return {s("instalace"),
            s("--medium"),
            medium,
            s("--adresar"),
            koren + s("Volby"),
            s("--nabidka"),
            koren + s("nabidka"),
            s("--plocha"),
            koren + s("plocha"),
            s("--pm"),
            s("7"),
            s("--heslo"),
            testsupport::HesloMedia,
            s("--heslo-spravce"),
            s("spravce1"),
            s("--instaluje"),
            s("Novák")};
}

// A receiving point's folder after a kill: the earlier installation as it was, or a whole
// new one (its station file complete and naming the access list beside it, the two
// monitoring records, the registers and catalogues, pm.txt), or none.
enum class StavPM { Chybi, Stary, Novy, Polovicaty };

StavPM stavPM(const QString &slozka, const QMap<QString, QByteArray> &stary)
{
    if (!QFileInfo::exists(slozka))
        return StavPM::Chybi;
    if (strom(slozka) == stary)
        return StavPM::Stary;
    for (const char *f : {"Velosber", "pm.txt", "PRISTUPY.T", "MONITOR.RCD", "OKRSKY.RCD", "STRANY.RCD", "KANDIDAT.RCD",
                          "ZQRVOK.RCD", "CISCHYB.RCD", "CISAKCE.RCD", "STANICE.RCD"})
        if (!QFileInfo(slozka + s(f)).isFile())
            return StavPM::Polovicaty;
    if (QFileInfo(slozka + s("OKRSKY.RCD")).size() == 0 ||
        QFileInfo(slozka + s("MONITOR.RCD")).size() != 2 * TMonitorZaznam::Velikost)
        return StavPM::Polovicaty;
    Result<TStanice> st = NactiStanici(slozka + s("STANICE.RCD"));
    if (!st.ok() || st->CisloPM.trimmed().isEmpty() || st->DatumVoleb.isEmpty() ||
        st->MD5Pristupy !=
            QString::fromLatin1(
                QCryptographicHash::hash(readFile(slozka + s("PRISTUPY.T")), QCryptographicHash::Md5).toHex()))
        return StavPM::Polovicaty;
    return StavPM::Novy;
}

} // namespace

// A reinstallation of a receiving point killed anywhere: its folder is the earlier one or
// the whole new one, never a mix (it is built beside its place and exchanged whole), and
// the next installation succeeds.
TEST_F(InstalaceZabiti, ReceivingPointIsOldOrWholeAfterAKillAnywhere)
{
    const QString vzorPM = d.file("vzor-pm/");
    const Beh prvni = spust(argumentyPM(vzorPM, medium), 0);
    ASSERT_EQ(prvni.kod, 0) << prvni.err.toStdString();
    // What the receiving point's program received meanwhile.
    ASSERT_TRUE(writeFile(vzorPM + s("Volby/Velosber/Data/OO999999.00999"), "prijata data okrsku"));
    const auto kopie = [&](const QString &koren) {
        kopirujStrom(vzorPM, koren);
        QDirIterator it(koren, {s("*.desktop")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString f = it.next();
            writeFile(f, readFile(f).replace(QFile::encodeName(vzorPM), QFile::encodeName(koren)));
        }
    };

    const QString cela = d.file("cela-pm/");
    kopie(cela);
    const QMap<QString, QByteArray> stary = strom(cela + s("Volby/Velosber/"));
    const QString volani = d.file("volani-pm.txt");
    const Beh b = spust(argumentyPM(cela, medium), 0, volani);
    ASSERT_EQ(b.kod, 0) << b.err.toStdString();
    ASSERT_EQ(stavPM(cela + s("Volby/Velosber/"), stary), StavPM::Novy);
    const int n = pocetRadku(volani);
    ASSERT_GT(n, 20);

    int zkouseno = 0, polovicatych = 0;
    for (int k : bodyZabiti(n, 10, bodyPo(volani, s("/Volby/Velosber$")))) {
        const std::string bod = bodZabiti(volani, k, cela).toStdString();
        SCOPED_TRACE(bod);
        const QString koren = d.file(QStringLiteral("zabiti-pm%1/").arg(k));
        kopie(koren);
        const Beh z = spust(argumentyPM(koren, medium), k);
        ASSERT_TRUE(z.zabit) << "kill point " << bod << " not reached: " << z.err.toStdString();
        ++zkouseno;
        const StavPM st = stavPM(koren + s("Volby/Velosber/"), stary);
        if (st != StavPM::Stary && st != StavPM::Novy)
            ++polovicatych;
        EXPECT_TRUE(st == StavPM::Stary || st == StavPM::Novy) << "a receiving point neither old nor whole at " << bod;
        const Beh dalsi = spust(argumentyPM(koren, medium), 0);
        EXPECT_EQ(dalsi.kod, 0) << "the installation after a kill at " << bod << ": " << dalsi.err.toStdString();
        EXPECT_EQ(stavPM(koren + s("Volby/Velosber/"), stary), StavPM::Novy);
        QDir(koren).removeRecursively();
    }
    std::printf("[ receiving point kill points tried: %d of %d, neither old nor whole: %d ]\n", zkouseno, n,
                polovicatych);
}
