#pragma once

#include "platform/Result.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <initializer_list>
#include <utility>

// The small text notes this program keeps beside a precinct's data file (the note of
// the last export, the note of the second entry): UTF-8, one "name: value" line each,
// times as "dd.MM.yyyy hh:mm:ss". Nothing the receiving point reads refers to them.
//
// The reasons the reader gives are the middle of a message: the caller names its note
// and the file ("Záznam … „file“ je poškozen: <reason>.").
class NameValueText
{
public:
    // The lines in order, each "name: value", and a line end after the last.
    static QByteArray compose(const QList<std::pair<QString, QString>> &lines);
    // A time as the notes write it.
    static QString time(const QDateTime &t);

    // The lines of a note; a line that is not "name: value" (a name before ": ") is refused.
    static Result<NameValueText> parse(const QByteArray &text);

    bool has(const QString &name) const { return m_values.contains(name); }
    // The value with its surrounding blanks trimmed (empty for a missing line).
    QString value(const QString &name) const { return m_values.value(name); }
    // The first of `names` that has no line: "chybí řádek „name“".
    [[nodiscard]] Status require(std::initializer_list<QString> names) const;
    // The value as a time: "„name“ není datum a čas".
    Result<QDateTime> timeOf(const QString &name) const;

private:
    QHash<QString, QString> m_values;
};
