// Kill tests: the program under test is killed right before each of its renames,
// unlinks, mkdirs and rmdirs in turn (a preloaded library counts them), and what it
// leaves behind must be the state before or the state after, never a mix; the next run
// must then succeed. VELO_ZABITI_VSE=1 tries every kill point (make zabiti); without it
// a spread of them is tried.
#include "TestPaths.h"
#include "platform/SadaSouboru.h"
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
#include <gtest/gtest.h>

using testsupport::readFile;
using testsupport::TempDir;
using testsupport::writeFile;

namespace {

QString s(const char *t)
{
    return QString::fromUtf8(t);
}

struct Beh
{
    bool zabit = false;
    int kod = -1;
    QString err;
};

// Runs zqtool with the kill library; `zabitPred` 0 means never.
Beh spust(const QStringList &args, int zabitPred, const QString &zapisVolani = QString())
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

int pocetRadku(const QString &soubor)
{
    return int(readFile(soubor).count('\n'));
}

// The kill points to try out of `n`: all of them, or an even spread of about `kolik`.
QList<int> bodyZabiti(int n, int kolik)
{
    QList<int> out;
    const bool vse = qEnvironmentVariableIntValue("VELO_ZABITI_VSE") != 0;
    const int krok = vse || n <= kolik ? 1 : (n + kolik - 1) / kolik;
    for (int i = 1; i <= n; i += krok)
        out << i;
    if (!out.contains(n))
        out << n;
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

TEST(ZabitiPrevoduRegistru, SadaZaznamuJeStaraNeboNovaNikdyNeSmisena)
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
    for (int k : bodyZabiti(n, 12)) {
        SCOPED_TRACE(k);
        const QString koren = d.file(QStringLiteral("beh%1/").arg(k));
        kopirujStrom(vzor, koren);
        const Beh b = spust(argumentyPrevodu(koren), k);
        ASSERT_TRUE(b.zabit) << "kill point " << k << " not reached: " << b.err.toStdString();
        ++zkouseno;
        // A reader finishes a committed set before it reads (the precinct program at its
        // start, the next conversion).
        ASSERT_TRUE(platform::DokonciSadu(koren + s("Velomir/")).ok());
        const QMap<QString, QByteArray> po = sada(koren);
        if (po != stara && po != nova)
            ++smisenych;
        EXPECT_TRUE(po == stara || po == nova) << "a mixed set after a kill before call " << k;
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

TEST(SadaSouboru, ZaznamBezPripravenychSouboruNicNeprepise)
{
    TempDir d;
    ASSERT_TRUE(writeFile(d.file("A.RCD"), "stary"));
    ASSERT_TRUE(writeFile(d.file("cizi.txt"), "cizi"));
    // A record that names anything but a staged file of ours beside its place is refused.
    ASSERT_TRUE(writeFile(d.file(".velo-sada"), "cizi.txt\tA.RCD\n"));
    EXPECT_FALSE(platform::DokonciSadu(d.path()).ok());
    EXPECT_EQ(readFile(d.file("A.RCD")), QByteArray("stary"));
    EXPECT_EQ(readFile(d.file("cizi.txt")), QByteArray("cizi"));
    // A committed set is finished: both files, then the record goes.
    ASSERT_TRUE(QDir().mkpath(d.file("pod")));
    ASSERT_TRUE(writeFile(d.file(".A.RCD.123-0.sada"), "novy A"));
    ASSERT_TRUE(writeFile(d.file("pod/.B.RCD.123-0.sada"), "novy B"));
    ASSERT_TRUE(writeFile(d.file(".velo-sada"), ".A.RCD.123-0.sada\tA.RCD\npod/.B.RCD.123-0.sada\tpod/B.RCD\n"));
    ASSERT_TRUE(platform::DokonciSadu(d.path()).ok());
    EXPECT_EQ(readFile(d.file("A.RCD")), QByteArray("novy A"));
    EXPECT_EQ(readFile(d.file("pod/B.RCD")), QByteArray("novy B"));
    EXPECT_FALSE(platform::CekaSada(d.path()));
    // Finished once more (a reader that died after the renames): nothing changes.
    EXPECT_TRUE(platform::DokonciSadu(d.path()).ok());
}
