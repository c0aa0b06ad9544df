#pragma once

#include <QString>
#include <ostream>

// Readable QString values in assertion messages. Every test file of a binary includes
// this before its assertions, so that all of them print QStrings the same way.
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}
