#pragma once

#include "platform/Result.h"

#include <QString>
#include <QStringList>

// The uninstaller: the entries of the installation's menu folder, and their removal.
class Odinstalace
{
public:
    // `rok`: the year of the uninstaller's name; the folders end in "/".
    Odinstalace(QString rok, QString slozkaNabidky, QString slozkaPlochy);

    QString slozkaNabidkyInstalace() const;

    // The installed programs and precincts: every entry of the menu folder whose name has
    // a "-" after its first character, without the extension; the uninstaller's own
    // entry is never listed.
    QStringList Polozky() const;

    // What a removal that did not fail left.
    struct Odebrano
    {
        // Nothing is installed any more: the program ends after `zprava`.
        bool konec = false;
        QString zprava;
    };
    // Removes the ticked entries; when none is left, the installation as a whole. A
    // failure stops the removal there; an entry whose tree the deletion guard refused
    // stays, and the failure names it.
    Result<Odebrano> Odeber(const QStringList &zaskrtnute) const;

private:
    QString m_rok;
    QString m_nabidka;
    QString m_plocha;
};
