#pragma once

#include <QString>
#include <QStringList>

namespace testsupport {

// Installation password of the test media.
inline const QString HesloMedia = QStringLiteral("TAJNEHESLO");

// Builds an installation medium into `adresar` + "medium/" from `registry` (default: the
// demonstration registers), with small stand-in files for the programs. Returns the
// medium's folder (ending in "/"), or an empty text with `chyba` set.
// `runtime`: a folder of the programs' runtime to put on the medium (none by default).
QString vyrobMedium(const QString &adresar, QString *chyba, const QString &registry = QString(),
                    const QString &heslo = HesloMedia, const QString &runtime = QString());

// Builds a medium and installs precincts of municipality 999999 with `zqtool instalace`
// below `adresar` + "Volby/" (menu entries below `adresar`). Returns the program folder
// ("…/Volby/Velomir/"), or an empty text with `chyba` set.
QString instalujDemo(const QString &adresar, QString *chyba, const QStringList &okrsky = {QStringLiteral("999")});

// An installation medium built in `adresar` + "medium/", and `adresar` + "disk/" as the
// machine's only fixed disk while the object lives, so that the setup offers its folder
// there and never the test machine's own disks.
class MediumSDiskem
{
public:
    explicit MediumSDiskem(const QString &adresar);
    ~MediumSDiskem();
    MediumSDiskem(const MediumSDiskem &) = delete;
    MediumSDiskem &operator=(const MediumSDiskem &) = delete;

    // The medium's folder (ending in "/"); empty when it could not be built, with chyba().
    const QString &medium() const { return m_medium; }
    const QString &chyba() const { return m_chyba; }

private:
    QString m_medium;
    QString m_chyba;
};

} // namespace testsupport
