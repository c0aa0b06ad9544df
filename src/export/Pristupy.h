#pragma once

#include "platform/Result.h"

#include <QByteArray>
#include <QString>

class Nastaveni;

// The access list PRISTUPY.T of a receiving-point installation: a container (key
// KlicSeznamu) holding one single-byte text of 83-character entries:
// name (15, blank-padded) + password hash (64) + level + new + blocked + ";".

struct TPristup
{
    QString Jmeno; // at most 15 characters
    QString Heslo; // the hash from HashHesla
    QChar Uroven = QLatin1Char('0');
    QChar Novy = QLatin1Char('0');
    QChar Blok = QLatin1Char('0');
    int Pozice = 0; // position of the entry in the text, in memory only
};

class SeznamPristupu
{
public:
    static constexpr const char *NazevSouboru = "PRISTUPY.T";
    static constexpr int DelkaZaznamu = 83;

    SeznamPristupu(QString klicSeznamu, QString prefixHesla, QString suffixHesla);
    // The key and the hash affixes from the settings file.
    static Result<SeznamPristupu> zNastaveni(const Nastaveni &nastaveni);

    // Loads the list from `adresar` + PRISTUPY.T. A missing file is created empty (zero
    // bytes, not a container) and gives the empty list; so does a zero-byte file.
    [[nodiscard]] Status NactiPristupy(const QString &adresar);

    // SHA-256 of the UTF-8 bytes of prefix + heslo + suffix, 64 lowercase hex digits.
    QString HashHesla(const QString &heslo) const;

    // Replaces the entry with the same (padded) name in place, or appends it; stores the
    // list into `adresar` + PRISTUPY.T and records the list's digest in the station
    // file of `adresarStanice` (UlozOtiskPristupu).
    [[nodiscard]] Status UlozPristup(const QString &adresar, const QString &adresarStanice, const TPristup &pristup);

    // Puts the MD5 of `adresar` + PRISTUPY.T (as stored) into the field MD5Pristupy of
    // `adresarStanice` + STANICE.RCD, when that file exists.
    [[nodiscard]] static Status UlozOtiskPristupu(const QString &adresar, const QString &adresarStanice);

    // The list text in memory (single-byte, code page 1250).
    const QByteArray &text() const { return m_text; }
    // The entry form of a record; fails when a field is too long or not code page 1250.
    static Result<QByteArray> zaznam(const TPristup &pristup);

private:
    QString m_klic;
    QString m_prefix;
    QString m_suffix;
    QByteArray m_text;
};
