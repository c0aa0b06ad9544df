/*
 * Parses the INI-style settings file into a hash keyed by lower-cased "section/name". Sections and
 * names therefore match regardless of case and surrounding blanks, while values keep their exact
 * text. nacti reads the file through the size-limited reader and insists on valid UTF-8 before
 * zTextu parses it. The accessors then look the keys up, and pozadovana turns a missing or empty
 * value into a message that names the file, section and key.
 */
#include "data/Nastaveni.h"

#include "data/CteniSouboru.h"
#include "platform/IoError.h"
#include "platform/PathResolver.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringDecoder>
#include <cerrno>

namespace {

QString keyOf(const QString &section, const QString &name)
{
    // Both parts are trimmed and lower-cased: section " Klice " and name "KLICDAT" give
    // "klice/klicdat".
    return section.trimmed().toLower() + QLatin1Char('/') + name.trimmed().toLower();
}

} // namespace

Result<Nastaveni> Nastaveni::zTextu(const QString &text, const QString &path)
{
    Nastaveni n;
    n.m_path = path;
    QString section;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        QString line = lines.at(i);
        // Removes the carriage return of Windows line ends before anything else, so it never
        // reaches a value.
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        const QString t = line.trimmed();
        if (t.isEmpty() || t.startsWith(QLatin1Char(';')) || t.startsWith(QLatin1Char('#')))
            continue;
        if (t.startsWith(QLatin1Char('['))) {
            if (!t.endsWith(QLatin1Char(']')))
                return Result<Nastaveni>::failure(
                    QStringLiteral("Soubor nastavení „%1“, řádek %2: neukončený název oddílu „%3“.")
                        .arg(path)
                        .arg(i + 1)
                        .arg(t));
            // The section name is stored as written between the brackets, and keyOf trims and
            // lower-cases it. Lines before any section header go to the empty section, with the
            // key "/name".
            section = t.mid(1, t.size() - 2);
            continue;
        }
        const int eq = line.indexOf(QLatin1Char('='));
        // -1 means there is no "=" and 0 means an empty name. Either one refuses the whole file,
        // giving the 1-based line number.
        if (eq <= 0)
            return Result<Nastaveni>::failure(
                QStringLiteral("Soubor nastavení „%1“, řádek %2: očekáván zápis „název=hodnota“.")
                    .arg(path)
                    .arg(i + 1));
        // Only the first "=" splits the line, so any later ones stay in the value. The value is
        // not trimmed, and a repeated key keeps its last value.
        n.m_values.insert(keyOf(section, line.left(eq)), line.mid(eq + 1));
    }
    return n;
}

Result<Nastaveni> Nastaveni::nacti(const QString &path)
{
    Result<QByteArray> obsah = cteni::CtiCelySoubor(path, cteni::Nastaveni);
    if (!obsah.ok())
        return obsah.status();
    const QByteArray &bytes = obsah.value();
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(bytes);
    // Invalid UTF-8 is refused instead of being decoded into replacement characters.
    if (utf8.hasError())
        return Result<Nastaveni>::failure(QStringLiteral("Soubor nastavení „%1“ není v kódování UTF-8.").arg(path));
    return zTextu(text, path);
}

Result<Nastaveni> Nastaveni::besideProgram()
{
    return nacti(platform::resolvePath(QCoreApplication::applicationDirPath(), QString::fromLatin1(NazevSouboru)));
}

bool Nastaveni::contains(const QString &section, const QString &name) const
{
    return m_values.contains(keyOf(section, name));
}

QString Nastaveni::value(const QString &section, const QString &name) const
{
    return m_values.value(keyOf(section, name));
}

Result<QString> Nastaveni::pozadovana(const QString &section, const QString &name) const
{
    auto it = m_values.constFind(keyOf(section, name));
    // An empty value counts as missing.
    if (it == m_values.constEnd() || it->isEmpty())
        return Result<QString>::failure(
            QStringLiteral("V souboru nastavení „%1“ chybí hodnota „%2“ v oddílu [%3].").arg(m_path, name, section));
    return *it;
}

Result<QString> Nastaveni::klic(const QString &jmeno) const
{
    static const QStringList known = {QStringLiteral("KlicDat"), QStringLiteral("KlicSeznamu"),
                                      QStringLiteral("KlicRegistru"), QStringLiteral("KlicRegistruPM")};
    if (!known.contains(jmeno))
        return Result<QString>::failure(
            QStringLiteral("Neznámý název klíče „%1“ (povoleno: %2).").arg(jmeno, known.join(QStringLiteral(", "))));
    return pozadovana(QStringLiteral("Klice"), jmeno);
}

Result<QString> Nastaveni::prefixHesla() const
{
    return pozadovana(QStringLiteral("Heslo"), QStringLiteral("Prefix"));
}

Result<QString> Nastaveni::suffixHesla() const
{
    return pozadovana(QStringLiteral("Heslo"), QStringLiteral("Suffix"));
}

Result<QString> Nastaveni::adresaInformaci() const
{
    return pozadovana(QStringLiteral("Informace"), QStringLiteral("AdresaInformaci"));
}

Result<QString> Nastaveni::emailPodpory() const
{
    return pozadovana(QStringLiteral("Informace"), QStringLiteral("EmailPodpory"));
}
