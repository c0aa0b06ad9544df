#include "setup/Odinstalace.h"

#include "platform/MazaniStromu.h"
#include "platform/OdkazProgramu.h"
#include "platform/PathResolver.h"
#include "setup/Instalace.h"
#include "setup/NastaveniInstalace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using platform::withSlash;

namespace {

QString pripona()
{
    return QString::fromLatin1(platform::PriponaOdkazu);
}

// Empty apart from the installation's marker.
bool jePrazdny(const QString &adresar)
{
    for (const QFileInfo &fi :
         QDir(adresar).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        if (fi.fileName() != QLatin1String(platform::ZnackaInstalace))
            return false;
    return true;
}

} // namespace

Odinstalace::Odinstalace(QString rok, QString slozkaNabidky, QString slozkaPlochy)
    : m_rok(std::move(rok)), m_nabidka(withSlash(slozkaNabidky)), m_plocha(withSlash(slozkaPlochy))
{
}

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
        if (nazev.indexOf(QLatin1Char('-')) > 0)
            out << nazev;
    }
    return out;
}

Odinstalace::Vysledek Odinstalace::Odeber(const QStringList &zaskrtnute) const
{
    Vysledek v;
    const QString nabidka = slozkaNabidkyInstalace();
    if (Polozky().isEmpty()) {
        v.konec = true;
        return v;
    }
    for (const QString &polozka : zaskrtnute) {
        Result<platform::OdkazProgramu> o = platform::NactiOdkaz(nabidka + polozka + pripona());
        if (!o.ok()) {
            v.stav = o.status();
            return v;
        }
        const QString w = withSlash(QDir::cleanPath(o->pracovniAdresar));
        const QString argument = o->argument.trimmed();
        if (o->pracovniAdresar.isEmpty()) {
            v.stav = Status::failure(QStringLiteral("Zástupce „%1“ neuvádí adresář programu.").arg(polozka));
            return v;
        }
        Status s;
        if (argument.isEmpty()) {
            s = platform::SmazStrom(QDir::cleanPath(w));
        } else if (argument.contains(QLatin1Char('/')) || argument == QLatin1String(".") ||
                   argument == QLatin1String("..")) {
            s = Status::failure(QStringLiteral("Zástupce „%1“ má chybný argument „%2“.").arg(polozka, argument));
        } else {
            const QString data = platform::resolvePath(w, QStringLiteral("data"));
            s = platform::SmazStrom(data + QLatin1Char('/') + argument);
            // The last precinct gone: the whole program folder goes too.
            if (s.ok() && QDir().rmdir(data))
                s = platform::SmazStrom(QDir::cleanPath(w));
        }
        if (!s.ok()) {
            // The tree stays; so do its entries, so that nothing pretends to be removed.
            v.ponechano << polozka + QStringLiteral(": ") + s.error();
            continue;
        }
        QFile::remove(m_plocha + polozka + pripona());
        QFile::remove(nabidka + polozka + pripona());
    }
    if (!v.ponechano.isEmpty()) {
        v.stav =
            Status::failure(QStringLiteral("Některé položky nebyly odebrány:\r") + v.ponechano.join(QLatin1Char('\r')));
        return v;
    }
    if (!Polozky().isEmpty())
        return v;

    // Nothing installed any more: the installation as a whole.
    const QString odkaz = nabidka + QString::fromLatin1(JmenoOdinstalatoru) + m_rok + pripona();
    Result<platform::OdkazProgramu> o = platform::NactiOdkaz(odkaz);
    if (!o.ok()) {
        v.stav = o.status();
        return v;
    }
    const QString instalace = withSlash(QDir::cleanPath(o->pracovniAdresar));
    const QString temp = platform::resolvePath(instalace, QStringLiteral("temp"));
    if (QFileInfo(temp).isDir()) {
        if (Status s = platform::SmazStrom(temp); !s.ok()) {
            v.stav = s;
            return v;
        }
    }
    if (Status s = platform::SmazStrom(QDir::cleanPath(nabidka)); !s.ok()) {
        v.stav = s;
        return v;
    }
    QFile::remove(instalace + QString::fromLatin1(JmenoOdinstalatoru) + m_rok);
    v.konec = true;
    if (QFileInfo(instalace).isDir() && jePrazdny(instalace)) {
        QFile::remove(instalace + QString::fromLatin1(platform::ZnackaInstalace));
        QDir().rmdir(instalace);
    }
    if (!QFileInfo::exists(instalace))
        v.zprava = QStringLiteral("Byla provedena úplná odinstalce");
    else
        v.zprava = QStringLiteral("Pro úplnou odinstalaci odeberte adresář ") + instalace;
    return v;
}
