#pragma once

#include "platform/Result.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QIODevice>
#include <QString>
#include <vector>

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

// A record file collected in memory and put in place only when asked: until then the
// file of that name (if any) stays as it was. A set of them is replaced as one through
// the platform's atomic write (PotvrdSadu).
class SouborZaznamu
{
public:
    SouborZaznamu(const QString &cesta, int velikost);
    ~SouborZaznamu();

    SouborZaznamu(const SouborZaznamu &) = delete;
    SouborZaznamu &operator=(const SouborZaznamu &) = delete;

    // Starts an empty file.
    [[nodiscard]] Status vytvor();
    [[nodiscard]] Status zapis(const QByteArray &zaznam) { return m_zapisovac.zapis(zaznam); }
    // Ends the writing; nothing is on the disk yet.
    [[nodiscard]] Status zavri();
    // Puts this file alone in place.
    [[nodiscard]] Status potvrd();
    ZapisovacZaznamu &zapisovac() { return m_zapisovac; }
    qint64 pocet() const { return m_zapisovac.pocet(); }
    // Where the file goes, and what it holds so far (after zavri(): all of it).
    const QString &cesta() const { return m_cesta; }
    const QByteArray &obsah() const { return m_obsah; }

private:
    friend Status PotvrdSadu(const std::vector<SouborZaznamu *> &soubory, const QString &adresarZaznamu);

    QString m_cesta;
    QByteArray m_obsah;
    QBuffer m_zarizeni;
    ZapisovacZaznamu m_zapisovac;
    bool m_vytvoren = false;
};

// Closes the files and puts them in place as one set once all of them have been written
// (platform::writeFilesAtomically): a failure while writing leaves every file as it was,
// and a set cut short after its commit record (in `adresarZaznamu`, by default the first
// file's folder) is finished by platform::finishFileSet before the files are read again.
[[nodiscard]] Status PotvrdSadu(const std::vector<SouborZaznamu *> &soubory, const QString &adresarZaznamu = {});
