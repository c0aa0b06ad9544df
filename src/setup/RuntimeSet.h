#pragma once

#include "platform/Result.h"

#include <QByteArray>
#include <QList>
#include <QString>

// The runtime of an installation medium (platform/Runtime.h): the files its list names,
// each checked against its SHA-256 digest. The installation puts a copy beside every
// program it installs (the program folder, the uninstaller's folder), replacing an
// earlier copy as one set.
class RuntimeSet
{
public:
    struct Soubor
    {
        QString cesta;     // relative to the runtime folder
        QByteArray sha256; // lower-case hex
    };

    // Reads the list of the runtime lying in `medium` (the folder of the setup program)
    // and checks every file it names: present, a regular file, its digest as listed. A
    // missing or damaged file is refused with its path.
    static Result<RuntimeSet> OverNaMediu(const QString &medium);

    // Puts the set into `adresar` (ending in "/"): the runtime folder is built beside
    // its place, every file checked again as it is copied, and swapped with an earlier
    // one in one step (the earlier one then goes); qt.conf follows. A folder of that
    // name that no installation made, or a link, is refused and left alone. A failure
    // leaves the earlier set as it was. `vzor`: a runtime folder of this set placed
    // already on the same disk; a file of it that is still as listed is linked instead
    // of copied, so that two copies take the room of one.
    [[nodiscard]] Status Umisti(const QString &adresar, const QString &vzor = QString()) const;

    // Removes from `adresar` what Umisti put there: the runtime folder when it carries
    // the installation's marker, and qt.conf when it is the one written. Nothing else.
    [[nodiscard]] static Status Odstran(const QString &adresar);

    const QList<Soubor> &soubory() const { return m_soubory; }

private:
    QString m_zdroj; // the medium's runtime folder, ending in "/"
    QByteArray m_seznam;
    QList<Soubor> m_soubory;
};
