#pragma once

#include "data/Result.h"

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

// A record file written beside its place and put there only when asked: until then
// the file of that name (if any) stays as it was, and a file never put in place is
// removed when the object goes.
class SouborZaznamu
{
public:
    SouborZaznamu(const QString &cesta, int velikost);
    ~SouborZaznamu();

    SouborZaznamu(const SouborZaznamu &) = delete;
    SouborZaznamu &operator=(const SouborZaznamu &) = delete;

    // Creates the staged file beside `cesta` (".NAME.PID-N.sada").
    [[nodiscard]] Status vytvor();
    [[nodiscard]] Status zapis(const QByteArray &zaznam) { return m_zapisovac.zapis(zaznam); }
    // Writes what is collected, syncs and closes the temporary file.
    [[nodiscard]] Status zavri();
    // Renames the (closed) temporary file over `cesta`.
    [[nodiscard]] Status potvrd();
    ZapisovacZaznamu &zapisovac() { return m_zapisovac; }
    // The staged file was put in place by its set.
    void oznacPotvrzeny() { m_docasny.clear(); }
    qint64 pocet() const { return m_zapisovac.pocet(); }
    // Where the file goes, and where it is written meanwhile.
    const QString &cesta() const { return m_cesta; }
    const QString &docasnaCesta() const { return m_docasny; }

private:
    QString m_cesta;
    QString m_docasny;
    QFile m_soubor;
    ZapisovacZaznamu m_zapisovac;
};

// Closes the files and puts them in place as one set (platform::NahradSadu), once all of
// them have been written; the commit record goes into `adresarZaznamu` (by default the
// first file's folder), where platform::DokonciSadu finishes a set that was cut short.
[[nodiscard]] Status PotvrdSadu(const std::vector<SouborZaznamu *> &soubory, const QString &adresarZaznamu = {});
