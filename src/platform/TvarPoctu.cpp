#include "platform/TvarPoctu.h"

QString TvarPoctu(qint64 pocet, const QString &jeden, const QString &dvaAzCtyri, const QString &petAVic)
{
    // Czech agrees with the whole number, not its last digit: "21 polí", "22 polí".
    const QString &tvar = pocet == 1 ? jeden : (pocet >= 2 && pocet <= 4 ? dvaAzCtyri : petAVic);
    return QString(tvar).replace(QLatin1String("%1"), QString::number(pocet));
}
