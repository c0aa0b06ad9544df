#pragma once

#include "platform/Result.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <utility>

// The fingerprint of a precinct data file: SHA-256 of the file's exact bytes, written
// as 64 hexadecimal digits in 16 groups of 4, upper case, separated by single spaces
// ("A1B2 C3D4 … 9F0E"). The record "T/3" prints it beside the commission's signatures
// and the receiving point compares it with the file it reads, so a file swapped,
// replaced by an older export or altered on the way no longer passes for the signed
// result. Every place that shows, prints or compares one gets it from here.

// Groups of a fingerprint and digits of a group.
constexpr int SkupinOtisku = 16;
constexpr int CisticSkupiny = 4;

// The fingerprint of `bajty`.
QString OtiskDat(const QByteArray &bajty);

// The fingerprint of the file at `cesta`, read whole within the data file's size limit;
// a file that cannot be read is an error naming it and why.
Result<QString> OtiskSouboru(const QString &cesta);

// A fingerprint as typed from the paper: blanks anywhere and either case are fine. The
// fingerprint in its written form; a text that is not 64 hexadecimal digits is refused
// with a message that starts with `co` (what was typed, "Otisk ze zápisu") and quotes it.
Result<QString> RozeberOtisk(const QString &text, const QString &co = QStringLiteral("Otisk"));

// One group typed from the paper (blanks and case free): its 4 digits upper case; a
// text that is not 4 hexadecimal digits is refused as above.
Result<QString> RozeberSkupinuOtisku(const QString &text, const QString &co = QStringLiteral("Skupina otisku"));

// The groups of a written fingerprint (16 texts of 4 digits).
QStringList SkupinyOtisku(const QString &otisk);

// The fingerprint as two lines of 8 groups, for a place too narrow for one.
std::pair<QString, QString> RadkyOtisku(const QString &otisk);

// The two groups (0-based) a receiving point asks the operator to type from the paper:
// one among groups 1–8 and one among 9–16, chosen by the fingerprint's own last two
// bytes, so that the same file always asks for the same groups.
std::pair<int, int> SkupinyKOpisu(const QString &otisk);

// The fingerprint with the groups `skryte` (0-based) written as "____".
QString OtiskSeSkrytymi(const QString &otisk, const QList<int> &skryte);
