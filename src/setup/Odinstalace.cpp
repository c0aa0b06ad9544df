/*
 * Lists and removes what the setup program installed by reading the shortcut entries in the
 * installation's menu folder. `Polozky` scans that folder and returns the entry names. `Odeber`
 * first reads the uninstaller's own shortcut to learn the installation directory. It then reads
 * each ticked entry's shortcut, checks that its working directory is a direct child of that
 * directory, removes the program folder or one precinct's Data subfolder, and deletes the entry's
 * desktop and menu shortcuts. Once no entries remain, it removes the work folders, the menu
 * folder, the uninstaller copy, its runtime and, if only the marker is left, the installation
 * directory itself.
 */
#include "setup/Odinstalace.h"

#include "platform/MarkedTree.h"
#include "platform/OdkazProgramu.h"
#include "platform/PathResolver.h"
#include "setup/Instalace.h"
#include "setup/NastaveniInstalace.h"
#include "setup/PracovniAdresar.h"
#include "setup/RuntimeSet.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using platform::withSlash;

namespace {

// The shortcut extension from `platform::PriponaOdkazu`. It is used both as the name filter and as
// the suffix cut off entry names.
QString pripona()
{
    return QString::fromLatin1(platform::PriponaOdkazu);
}

// Empty apart from the installation's marker.
bool jePrazdny(const QString &adresar)
{
    // Hidden and system entries are listed too, so a hidden leftover file also counts as content.
    for (const QFileInfo &fi :
         QDir(adresar).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        if (fi.fileName() != QLatin1String(platform::InstallationMarker))
            return false;
    return true;
}

} // namespace

Odinstalace::Odinstalace(QString rok, QString slozkaNabidky, QString slozkaPlochy)
    : m_rok(std::move(rok)), m_nabidka(withSlash(slozkaNabidky)), m_plocha(withSlash(slozkaPlochy))
{
}

// `m_nabidka` already ends in "/" (`withSlash` in the constructor). The result is the menu folder,
// then `Instalace::SlozkaNabidkyInstalace`, then the year, with a trailing "/".
QString Odinstalace::slozkaNabidkyInstalace() const
{
    return m_nabidka + QString::fromLatin1(Instalace::SlozkaNabidkyInstalace) + m_rok + QLatin1Char('/');
}

QStringList Odinstalace::Polozky() const
{
    QStringList out;
    QDir d(slozkaNabidkyInstalace());
    d.setNameFilters({QStringLiteral("*") + pripona()});
    for (const QFileInfo &fi : d.entryInfoList(QDir::Files, QDir::Name)) {
        const QString nazev = fi.fileName().left(fi.fileName().size() - pripona().size());
        // A "-" at index 0 does not count. "Direrud2022" has no "-", so the uninstaller's entry is
        // skipped. An entry named "X-1" is listed.
        if (nazev.indexOf(QLatin1Char('-')) > 0)
            out << nazev;
    }
    return out;
}

Result<Odinstalace::Odebrano> Odinstalace::Odeber(const QStringList &zaskrtnute) const
{
    Odebrano v;
    QStringList ponechano;
    const QString nabidka = slozkaNabidkyInstalace();
    // An empty menu folder ends the program with no message, before the uninstaller's shortcut is
    // read.
    if (Polozky().isEmpty()) {
        v.konec = true;
        return v;
    }
    // The uninstaller's own entry names the installation; every tree removed below lies
    // inside that folder, opened without following links (platform::removeTreeInInstallation).
    const QString odkaz = nabidka + QString::fromLatin1(JmenoOdinstalatoru) + m_rok + pripona();
    Result<platform::OdkazProgramu> odinstalator = platform::NactiOdkaz(odkaz);
    if (!odinstalator.ok())
        return odinstalator.status();
    // A relative working directory would resolve against the current directory, so it is refused
    // like an empty one.
    if (odinstalator->pracovniAdresar.isEmpty() || QDir::isRelativePath(odinstalator->pracovniAdresar))
        return Status::failure(QStringLiteral("Zástupce „%1“ neuvádí adresář instalace.").arg(odkaz));
    // `cleanPath` drops a trailing "/" and resolves "." and "..", so the parent comparison below
    // matches textually.
    const QString instalace = QDir::cleanPath(odinstalator->pracovniAdresar);

    for (const QString &polozka : zaskrtnute) {
        Result<platform::OdkazProgramu> o = platform::NactiOdkaz(nabidka + polozka + pripona());
        if (!o.ok())
            return o.status();
        const QString argument = o->argument.trimmed();
        if (o->pracovniAdresar.isEmpty())
            return Status::failure(QStringLiteral("Zástupce „%1“ neuvádí adresář programu.").arg(polozka));
        // Example: the working directory "/opt/Volby/PROG/" cleans to "/opt/Volby/PROG". That
        // gives the program "PROG" and the parent "/opt/Volby", which must equal `instalace`.
        const QFileInfo w(QDir::cleanPath(o->pracovniAdresar));
        const QString program = w.fileName();
        Status s;
        if (QDir::isRelativePath(o->pracovniAdresar) || w.absolutePath() != instalace || program.isEmpty()) {
            s = Status::failure(QStringLiteral("Zástupce „%1“ ukazuje na adresář „%2“ mimo instalaci „%3“.")
                                    .arg(polozka, o->pracovniAdresar, instalace));
        } else if (argument.isEmpty()) {
            // An entry without an argument stands for a whole program, so its entire folder is
            // removed.
            s = platform::removeTreeInInstallation(instalace, {program});
        } else if (argument.contains(QLatin1Char('/')) || argument == QLatin1String(".") ||
                   argument == QLatin1String("..")) {
            s = Status::failure(QStringLiteral("Zástupce „%1“ má chybný argument „%2“.").arg(polozka, argument));
        } else {
            s = platform::removeTreeInInstallation(instalace, {program, QStringLiteral("Data"), argument});
            // The last precinct gone: the whole program folder goes too.
            if (s.ok()) {
                // When this reports true, the program's folder is removed as well. Its failure
                // status becomes the entry's status.
                const Result<bool> posledni =
                    platform::removeEmptyFolderInInstallation(instalace, {program, QStringLiteral("Data")});
                s = posledni.status();
                if (posledni.ok() && posledni.value())
                    s = platform::removeTreeInInstallation(instalace, {program});
            }
        }
        if (!s.ok()) {
            // The tree stays; so do its entries, so that nothing pretends to be removed.
            ponechano << polozka + QStringLiteral(": ") + s.error();
            continue;
        }
        // The return values are not checked: an entry may have no desktop shortcut.
        QFile::remove(m_plocha + polozka + pripona());
        QFile::remove(nabidka + polozka + pripona());
    }
    if (!ponechano.isEmpty())
        return Status::failure(QStringLiteral("Některé položky nebyly odebrány:\r") +
                               ponechano.join(QLatin1Char('\r')));
    // Entries remain: `konec` stays false and `zprava` stays empty.
    if (!Polozky().isEmpty())
        return v;

    // Nothing installed any more: the installation as a whole. Work folders that an
    // installation made and could not remove (it was killed) go with it.
    for (const QString &prac : pracovni::Nalezene(instalace)) {
        if (Status s = platform::removeTreeInInstallation(instalace, {prac}); !s.ok())
            return s;
    }
    // `cleanPath` strips the trailing "/" of the menu folder before its tree is removed.
    if (Status s = platform::removeTree(QDir::cleanPath(nabidka)); !s.ok())
        return s;
    const QString adresar = withSlash(instalace);
    // The uninstaller's own copy in the installation directory: the name "Direrud" plus the year,
    // with no extension.
    QFile::remove(adresar + QString::fromLatin1(JmenoOdinstalatoru) + m_rok);
    // The uninstaller's runtime goes with it (a running uninstaller keeps what it loaded).
    if (Status s = RuntimeSet::Odstran(adresar); !s.ok())
        return s;
    // From here on nothing returns a failure, so the result always ends the program.
    v.konec = true;
    // The marker is removed only when it is the sole entry left. `rmdir` then removes the
    // now-empty directory.
    if (QFileInfo(adresar).isDir() && jePrazdny(adresar)) {
        QFile::remove(adresar + QString::fromLatin1(platform::InstallationMarker));
        QDir().rmdir(adresar);
    }
    // The message reports whether the directory is really gone.
    if (!QFileInfo::exists(adresar))
        v.zprava = QStringLiteral("Byla provedena úplná odinstalce");
    else
        v.zprava = QStringLiteral("Pro úplnou odinstalaci odeberte adresář ") + adresar;
    return v;
}
