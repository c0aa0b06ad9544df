/*
 * Builds installation media and demonstration installations for tests. vyrobMedium writes short
 * shell scripts that echo their names under programy/ and passes them, with the resource folders,
 * to VyrobMedium. instalujDemo builds such a medium and runs zqtool instalace on it for
 * municipality 999999. MediumSDiskem builds a medium and points VELO_PEVNE_DISKY at a disk folder
 * for as long as the object lives.
 */
#include "support/MediumFixture.h"

#include "TestPaths.h"
#include "setup/VyrobaMedia.h"

#include <QDir>
#include <QFile>
#include <QProcess>

namespace testsupport {

namespace {

// Returns false when the file cannot be opened, when not every byte is written, or when the
// owner's execute bit cannot be set.
bool zapisProgram(const QString &cesta, const QByteArray &text)
{
    QFile f(cesta);
    if (!f.open(QIODevice::WriteOnly) || f.write(text) != text.size())
        return false;
    f.close();
    return f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
}

} // namespace

QString vyrobMedium(const QString &adresar, QString *chyba, const QString &registry, const QString &heslo,
                    const QString &runtime)
{
    const QString programy = adresar + QStringLiteral("programy/");
    // The mkpath result is not checked; a missing folder shows up as the first script that cannot
    // be written.
    QDir().mkpath(programy);
    for (const char *jmeno : {"Velomir", "Velinst", "Velosber", "removedrive"})
        if (!zapisProgram(programy + QString::fromLatin1(jmeno), QByteArray("#!/bin/sh\necho ") + jmeno + "\n")) {
            *chyba = QStringLiteral("Zástupný program nelze zapsat.");
            return QString();
        }
    ZadaniMedia z;
    z.vystup = adresar + QStringLiteral("medium/");
    // An empty registry argument selects the demonstration registers from the resources.
    z.registry = registry.isEmpty() ? QStringLiteral(VELO_RESOURCES_DIR "/registry") : registry;
    z.velomir = programy + QStringLiteral("Velomir");
    z.velinst = programy + QStringLiteral("Velinst");
    z.velosber = programy + QStringLiteral("Velosber");
    z.removedrive = programy + QStringLiteral("removedrive");
    z.napoveda = QStringLiteral(VELO_RESOURCES_DIR "/napoveda");
    z.veloIni = QStringLiteral(VELO_RESOURCES_DIR "/velo.ini");
    z.heslo = heslo;
    z.runtime = runtime;
    // On failure the builder's reason goes to chyba; on success the output folder, ending in "/",
    // is returned.
    if (Status s = VyrobMedium(z); !s.ok()) {
        *chyba = s.error();
        return QString();
    }
    return z.vystup;
}

QString instalujDemo(const QString &adresar, QString *chyba, const QStringList &okrsky)
{
    const QString medium = vyrobMedium(adresar, chyba);
    if (medium.isEmpty())
        return QString();
    QProcess p;
    QStringList args{
        QStringLiteral("instalace"),         QStringLiteral("--medium"),        medium,
        QStringLiteral("--adresar"),         adresar + QStringLiteral("Volby"), QStringLiteral("--nabidka"),
        adresar + QStringLiteral("nabidka"), QStringLiteral("--plocha"),        adresar + QStringLiteral("plocha"),
        QStringLiteral("--okrsek"),          QStringLiteral("999999")};
    // The precinct numbers are appended after --okrsek and the municipality code.
    args << okrsky;
    p.start(QStringLiteral(VELO_BIN_DIR "/zqtool"), args);
    // zqtool gets two minutes. A timeout, a crash or a nonzero exit code returns empty, with its
    // standard error as the reason.
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        *chyba = QString::fromUtf8(p.readAllStandardError());
        return QString();
    }
    return adresar + QStringLiteral("Volby/Velomir/");
}

MediumSDiskem::MediumSDiskem(const QString &adresar)
{
    // A failed build leaves m_medium empty and the reason in m_chyba. The constructor still
    // creates the disk folder and sets the variable.
    m_medium = vyrobMedium(adresar, &m_chyba);
    QDir().mkpath(adresar + QStringLiteral("disk"));
    qputenv("VELO_PEVNE_DISKY", QString(adresar + QStringLiteral("disk")).toLocal8Bit());
}

MediumSDiskem::~MediumSDiskem()
{
    // The variable is removed, not restored to any value it had before the object existed.
    qunsetenv("VELO_PEVNE_DISKY");
}

} // namespace testsupport
