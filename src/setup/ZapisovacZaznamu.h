#pragma once

#include "data/Result.h"

#include <QByteArray>
#include <QFile>
#include <QIODevice>
#include <QString>

// Appends fixed-size records to a device, collecting them into larger writes: a national
// register has hundreds of thousands of records, and one system call each would cost
// more than the conversion itself.
class ZapisovacZaznamu
{
public:
    // `cesta` names the file in error messages.
    ZapisovacZaznamu(QIODevice *zarizeni, const QString &cesta, int velikost);

    [[nodiscard]] Status zapis(const QByteArray &zaznam);
    // Writes what is collected; call before the device is closed.
    [[nodiscard]] Status dokonci();
    qint64 pocet() const { return m_pocet; }
    const QString &cesta() const { return m_cesta; }

private:
    Status vyprazdni();

    QIODevice *m_zarizeni;
    QString m_cesta;
    int m_velikost;
    QByteArray m_buffer;
    qint64 m_pocet = 0;
};

// A record file created (or emptied) for writing.
class SouborZaznamu
{
public:
    SouborZaznamu(const QString &cesta, int velikost);
    ~SouborZaznamu();

    // Creates the file, or empties an existing one.
    [[nodiscard]] Status vytvor();
    [[nodiscard]] Status zapis(const QByteArray &zaznam) { return m_zapisovac.zapis(zaznam); }
    [[nodiscard]] Status zavri();
    ZapisovacZaznamu &zapisovac() { return m_zapisovac; }
    qint64 pocet() const { return m_zapisovac.pocet(); }
    const QString &cesta() const { return m_cesta; }

private:
    QString m_cesta;
    QFile m_soubor;
    ZapisovacZaznamu m_zapisovac;
};
