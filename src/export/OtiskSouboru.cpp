/*
 * Turns bytes into the grouped SHA-256 fingerprint, normalises whole fingerprints and single
 * groups typed by the operator, and derives printed forms from them: two lines, the groups to copy
 * and the groups hidden. All of these split and join on single spaces, so they rely on the form
 * vSkupinach produces.
 */
#include "export/OtiskSouboru.h"

#include "data/CteniSouboru.h"

#include <QCryptographicHash>

#include <optional>

namespace {

// The text without any blanks, upper case; nothing when a character is not a
// hexadecimal digit or a blank.
std::optional<QString> cisliceBezMezer(const QString &text)
{
    QString c;
    c.reserve(text.size());
    for (const QChar z : text) {
        if (z.isSpace())
            continue;
        const QChar v = z.toUpper();
        if (!((v >= QLatin1Char('0') && v <= QLatin1Char('9')) || (v >= QLatin1Char('A') && v <= QLatin1Char('F'))))
            return std::nullopt;
        c.append(v);
    }
    return c;
}

// Cuts the digits into runs of 4 joined by one space. 64 digits give 16 groups; a length not
// divisible by 4 leaves a shorter last group.
QString vSkupinach(const QString &cislice)
{
    QStringList skupiny;
    for (int i = 0; i < cislice.size(); i += CisticSkupiny)
        skupiny << cislice.mid(i, CisticSkupiny);
    return skupiny.join(QLatin1Char(' '));
}

} // namespace

QString OtiskDat(const QByteArray &bajty)
{
    return vSkupinach(
        QString::fromLatin1(QCryptographicHash::hash(bajty, QCryptographicHash::Sha256).toHex().toUpper()));
}

Result<QString> OtiskSouboru(const QString &cesta)
{
    Result<QByteArray> bajty = cteni::CtiCelySoubor(cesta, cteni::DatovySoubor);
    if (!bajty.ok())
        return bajty.status();
    return OtiskDat(bajty.value());
}

Result<QString> RozeberOtisk(const QString &text, const QString &co)
{
    const std::optional<QString> c = cisliceBezMezer(text);
    // Blanks are dropped before counting, so 64 digits in any spacing or case pass and come back
    // in the canonical grouping.
    if (!c || c->size() != SkupinOtisku * CisticSkupiny)
        return Result<QString>::failure(
            QStringLiteral("%1 „%2“ není 64 šestnáctkových číslic (0–9, A–F); mezery mohou být kdekoli.")
                .arg(co, text.trimmed().left(100)));
    return vSkupinach(*c);
}

Result<QString> RozeberSkupinuOtisku(const QString &text, const QString &co)
{
    const std::optional<QString> c = cisliceBezMezer(text);
    if (!c || c->size() != CisticSkupiny)
        return Result<QString>::failure(
            QStringLiteral("%1 „%2“ nejsou 4 šestnáctkové číslice (0–9, A–F).").arg(co, text.trimmed().left(100)));
    return *c;
}

QStringList SkupinyOtisku(const QString &otisk)
{
    return otisk.split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

std::pair<QString, QString> RadkyOtisku(const QString &otisk)
{
    const QStringList s = SkupinyOtisku(otisk);
    // Rounding up puts the odd group on the first line: 16 groups split 8 and 8, and 15 split 8
    // and 7.
    const int pul = int(s.size() + 1) / 2;
    return {s.mid(0, pul).join(QLatin1Char(' ')), s.mid(pul).join(QLatin1Char(' '))};
}

std::pair<int, int> SkupinyKOpisu(const QString &otisk)
{
    const QStringList s = SkupinyOtisku(otisk);
    // The last group holds the digest's last two bytes.
    bool ok = false;
    const uint posledni = s.isEmpty() ? 0 : s.last().toUInt(&ok, 16);
    const int pul = SkupinOtisku / 2;
    // Example: a last group of "3A7F" gives a low byte of 0x7F = 127, and 127 % 8 = 7. Its high
    // byte is 0x3A = 58, and 8 + 58 % 8 = 10, so groups 7 and 10 are chosen. An empty or
    // unreadable last group counts as 0 and gives 0 and 8.
    return {int(posledni & 0xFF) % pul, pul + int((posledni >> 8) & 0xFF) % pul};
}

QString OtiskSeSkrytymi(const QString &otisk, const QList<int> &skryte)
{
    QStringList s = SkupinyOtisku(otisk);
    // Indexes outside the list are ignored rather than refused.
    for (int i : skryte)
        if (i >= 0 && i < s.size())
            s[i] = QStringLiteral("____");
    return s.join(QLatin1Char(' '));
}
