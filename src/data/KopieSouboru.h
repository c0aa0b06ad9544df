#pragma once

#include "data/CteniSouboru.h"
#include "platform/Result.h"

#include <QString>

namespace cteni {

// Copies a regular file piece by piece (never the whole file in memory) into a temporary
// file beside `cil`, which then replaces `cil` as a whole. Refuses, naming the file, what
// is no regular file and a file larger than the kind's limit (also one that grows past
// it while it is copied); `cil` then stays as it was. `prava`: the new file's permission
// bits, negative for those of `zdroj`.
[[nodiscard]] Status KopirujSoubor(const QString &zdroj, const QString &cil, const DruhSouboru &druh, int prava = -1);

// The message for a file too large to copy.
QString TextPrilisVelkyKKopii(const QString &cesta, qint64 velikost, const DruhSouboru &druh);

} // namespace cteni
