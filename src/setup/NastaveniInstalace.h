#pragma once

#include "platform/Result.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

// The settings file of the setup program: section "Instalace" (kind, demonstration,
// log mode, archive length, election date, program digest, protocol, the installation
// password's salted hash) and section "Registry" (file masks "0".."n-1").
struct NastaveniInstalace
{
    QString cesta;
    QString Misto;
    QString demo;
    QString Log;
    QString DelkaArchivu;
    QString Datum;
    QString MD5Prog;
    QString Protokol;
    // "pbkdf2-sha256$<iterations>$<salt, hex>$<hash, hex>"
    QString InstalacniHeslo;
    // "A": the medium brings the programs' runtime (platform/Runtime.h), which every
    // installation must find whole.
    QString Prostredi;
    QStringList Registry;

    bool jePrebiraciMisto() const { return Misto == QLatin1String("PrebiraciMisto"); }
    bool jeDemo() const { return demo == QLatin1String("A"); }
    bool jeLog() const { return Log == QLatin1String("A"); }
    bool tiskProtokolu() const { return Protokol == QLatin1String("A"); }
    bool sProstredim() const { return Prostredi == QLatin1String("A"); }

    static Result<NastaveniInstalace> nacti(const QString &cesta);
    static Result<NastaveniInstalace> zTextu(const QString &text, const QString &cesta);
};

// Which settings file a setup program of the given file name reads in its directory.
// A name ending in "O" (the precinct edition) reads NAMEO.INI; otherwise, when a
// NAMEO.INI lies there too, the user is asked "Okrsek" (Yes: cestaO, No: cesta).
struct VolbaNastaveni
{
    QString cesta;
    QString cestaO;
    bool otazka = false;
};
VolbaNastaveni ZvolSouborNastaveni(const QString &nazevProgramu, const QString &adresar);

// Uninstall mode: the program runs under the uninstaller's name "Direrud" + year; the
// year (four digits at the end of the name) names its menu folder and its own copy.
std::optional<QString> RokOdinstalatoru(const QString &nazevProgramu);
inline constexpr const char *JmenoOdinstalatoru = "Direrud";
inline constexpr const char *RokVoleb = "2022";

// The installation password: PBKDF2-HMAC-SHA256 with a random salt, kept in the setup
// settings, never the password itself.
QString ZaznamHesla(const QString &heslo, const QByteArray &sul, int iteraci = 100000);
// True when `heslo` matches; an unreadable record is an error.
Result<bool> OverHeslo(const QString &zaznam, const QString &heslo);
QByteArray Pbkdf2Sha256(const QByteArray &heslo, const QByteArray &sul, int iteraci, int delka);
