/*
 * String helpers for the printouts that work on characters alone: repeating text, right-aligning
 * numbers in a fixed field, trimming trailing blank and control characters, and mapping Czech
 * accented letters to plain ones one UTF-16 unit at a time.
 */
#include "print/TiskoveFunkce.h"

QString Opakuj(const QString &text, int n)
{
    return n > 0 ? text.repeated(n) : QString();
}

QString ZarovnejCislo(qint64 n, int sirka)
{
    if (sirka <= 0)
        return QString();
    // A full field of spaces goes in front before the right end is taken, which covers both cases:
    // 42 in a field of 5 gives "   42", and 123456 in a field of 3 gives "456".
    const QString s = QString(sirka, QLatin1Char(' ')) + QString::number(n);
    return s.right(sirka);
}

QString OrizniVpravo(const QString &text)
{
    qsizetype n = text.size();
    // Every code up to U+0020 counts as a blank, control characters included, so a text made only
    // of these becomes empty.
    while (n > 0 && text.at(n - 1).unicode() <= ' ')
        --n;
    return text.left(n);
}

QChar BezHacku(QChar znak)
{
    // Only the precomposed letters listed here are mapped; a base letter followed by a separate
    // combining mark passes through unchanged.
    switch (znak.unicode()) {
    case u'Á':
    case u'Ä':
        return QLatin1Char('A');
    case u'É':
    case u'Ë':
    case u'Ě':
        return QLatin1Char('E');
    case u'Í':
        return QLatin1Char('I');
    case u'Ó':
    case u'Ö':
        return QLatin1Char('O');
    case u'Ú':
    case u'Ü':
    case u'Ů':
        return QLatin1Char('U');
    case u'Ý':
        return QLatin1Char('Y');
    case u'á':
    case u'ä':
        return QLatin1Char('a');
    case u'é':
    case u'ë':
    case u'ě':
        return QLatin1Char('e');
    case u'í':
        return QLatin1Char('i');
    case u'ó':
    case u'ö':
        return QLatin1Char('o');
    case u'ú':
    case u'ü':
    case u'ů':
        return QLatin1Char('u');
    case u'ý':
        return QLatin1Char('y');
    case u'Č':
        return QLatin1Char('C');
    case u'č':
        return QLatin1Char('c');
    case u'Ď':
        return QLatin1Char('D');
    case u'ď':
        return QLatin1Char('d');
    case u'Ň':
        return QLatin1Char('N');
    case u'ň':
        return QLatin1Char('n');
    case u'Ř':
        return QLatin1Char('R');
    case u'ř':
        return QLatin1Char('r');
    case u'Š':
        return QLatin1Char('S');
    case u'š':
        return QLatin1Char('s');
    case u'Ť':
        return QLatin1Char('T');
    case u'ť':
        return QLatin1Char('t');
    case u'Ž':
        return QLatin1Char('Z');
    case u'ž':
        return QLatin1Char('z');
    default:
        return znak;
    }
}

QString BezHacku(const QString &text)
{
    QString s = text;
    // The copy is changed in place, so the length never changes.
    for (QChar &c : s)
        c = BezHacku(c);
    return s;
}
