#pragma once

#include "platform/Result.h"

#include <QHash>
#include <QString>

// The installation's settings file placed beside each program: the container keys,
// the password-hash affixes, the information web address and the support e-mail.
// Plain INI: "[Section]" lines and "name=value" lines; the value is everything after
// the first "=" taken literally (keys contain characters that other INI readers
// treat as escapes or comments).
class Nastaveni
{
public:
    static constexpr const char *NazevSouboru = "velo.ini";

    static Result<Nastaveni> nacti(const QString &path);
    static Result<Nastaveni> zTextu(const QString &text, const QString &path = QString());
    // The settings file beside the running executable.
    static Result<Nastaveni> besideProgram();

    QString path() const { return m_path; }
    bool contains(const QString &section, const QString &name) const;
    QString value(const QString &section, const QString &name) const;

    // A required value; a missing one is an error that names the file, section and key.
    Result<QString> pozadovana(const QString &section, const QString &name) const;

    // Named accessors of the values the programs need.
    Result<QString> klic(const QString &jmeno) const; // KlicDat, KlicSeznamu, KlicRegistru, KlicRegistruPM
    Result<QString> prefixHesla() const;
    Result<QString> suffixHesla() const;
    Result<QString> adresaInformaci() const;
    Result<QString> emailPodpory() const;

private:
    QString m_path;
    QHash<QString, QString> m_values; // "section/name" (lower case) -> value
};
