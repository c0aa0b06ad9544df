/*
 * Writes and reads the "name: value" notes. Parsed lines are held in a hash, so lookups use the
 * exact, untrimmed name.
 */
#include "data/NameValueText.h"

#include <QStringList>

namespace {

const QString kSeparator = QStringLiteral(": ");
const QString kTimeFormat = QStringLiteral("dd.MM.yyyy hh:mm:ss");

} // namespace

QByteArray NameValueText::compose(const QList<std::pair<QString, QString>> &lines)
{
    QStringList r;
    for (const auto &[name, value] : lines)
        r << name + kSeparator + value;
    // An empty list gives just a line end.
    return (r.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8();
}

QString NameValueText::time(const QDateTime &t)
{
    return t.toString(kTimeFormat);
}

Result<NameValueText> NameValueText::parse(const QByteArray &text)
{
    NameValueText r;
    // Skipping empty parts drops blank lines and the empty piece after the final line end.
    for (const QString &line : QString::fromUtf8(text).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const qsizetype i = line.indexOf(kSeparator);
        // A position of 0 means an empty name and -1 means no separator. Either one refuses the
        // whole note, quoting at most 60 characters of the line.
        if (i <= 0)
            return Result<NameValueText>::failure(
                QStringLiteral("řádek „%1“ nemá tvar „název: hodnota“").arg(line.left(60)));
        // A repeated name keeps its last value. Trimming the value also drops a trailing carriage
        // return.
        r.m_values.insert(line.left(i), line.mid(i + 2).trimmed());
    }
    return r;
}

Status NameValueText::require(std::initializer_list<QString> names) const
{
    for (const QString &name : names)
        if (!has(name))
            return Status::failure(QStringLiteral("chybí řádek „%1“").arg(name));
    return Status();
}

Result<QDateTime> NameValueText::timeOf(const QString &name) const
{
    const QDateTime t = QDateTime::fromString(value(name), kTimeFormat);
    if (!t.isValid())
        return Result<QDateTime>::failure(QStringLiteral("„%1“ není datum a čas").arg(name));
    return t;
}
