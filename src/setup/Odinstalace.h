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

    struct Vysledek
    {
        // A failure stops the removal there; the form stays.
        Status stav;
        // Nothing is installed any more: the program ends after `zprava`.
        bool konec = false;
        QString zprava;
        // Entries whose trees were refused by the deletion guard (they stay).
        QStringList ponechano;
    };
    // Removes the ticked entries; when none is left, the installation as a whole.
    Vysledek Odeber(const QStringList &zaskrtnute) const;

private:
    QString m_rok;
    QString m_nabidka;
    QString m_plocha;
};
