#include "Prikazy.h"

QList<Prikaz> &vsechnyPrikazy()
{
    static QList<Prikaz> prikazy;
    return prikazy;
}

PrikazRegistrace::PrikazRegistrace(const char *nazev, const char *popis, const char *pouziti,
                                   std::function<int(const QStringList &, QTextStream &, QTextStream &)> spust,
                                   int priznaky)
{
    vsechnyPrikazy().append(Prikaz{QString::fromUtf8(nazev), QString::fromUtf8(popis), QString::fromUtf8(pouziti),
                                   std::move(spust), priznaky});
}
