#pragma once

#include "platform/Result.h"

#include <QByteArray>
#include <QString>

// Every text in our record and data files is single-byte code page 1250.
namespace cp1250 {

// Fails, naming the first character, when the text holds a character the code page
// cannot represent (it would otherwise turn into garbage in files read by others).
Result<QByteArray> encode(const QString &text);
QString decode(const QByteArray &bytes);
QString decode(const char *data, int size);

// True when every character of `text` has a code page 1250 byte.
bool canEncode(const QString &text);

} // namespace cp1250
