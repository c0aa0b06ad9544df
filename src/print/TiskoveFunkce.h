#pragma once

#include <QChar>
#include <QString>

// String operations of the printouts that do not depend on a font.

// `text` repeated `n` times; empty for n <= 0.
QString Opakuj(const QString &text, int n);
// `n` in decimal, right-aligned with spaces in a field of `sirka` characters; a number
// longer than the field keeps its last `sirka` characters.
QString ZarovnejCislo(qint64 n, int sirka);
// `text` without trailing blanks (and other characters up to the blank, like the
// register fields' filler).
QString OrizniVpravo(const QString &text);
// One character with Czech diacritics removed ("ž" -> "z"); other characters unchanged.
QChar BezHacku(QChar znak);
// Every character of `text` through BezHacku.
QString BezHacku(const QString &text);
