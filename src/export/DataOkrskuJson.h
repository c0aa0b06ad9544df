#pragma once

#include "data/VetyOkrsku.h"
#include "export/Poznamky.h"
#include "platform/Result.h"

#include <QByteArray>
#include <QChar>

// The precinct result as JSON, for inspecting and repairing data files:
//
//   { "TVetaT3": { "TypVety": 1, ... },
//     "TVetaHL": [ { "TypVety": 2, ..., "HlasyKand": [70 numbers], ... }, ... ],  // PocetVS
//     "TVetaTS": { ..., "ChybyKody": "...", ... },
//     "Poznamky": [ { "Cislo": 1, "Text": "..." }, ... ] }                         // not for 'O'
//
// Every field appears under its record field name, in the order of the record.

// Writes the records (and, unless `druh` is 'O', the non-empty remarks) as indented
// JSON text (UTF-8).
QByteArray DataOkrskuDoJson(QChar druh, const DataOkrsku &data, const Poznamky &poznamky);

// Reads such JSON. Unknown names, values of the wrong type or out of range, a TVetaHL
// list whose length differs from PocetVS, and remarks outside 1..99 are errors naming
// the place; missing fields are zero or empty.
[[nodiscard]] Status DataOkrskuZJson(const QByteArray &json, DataOkrsku &data, Poznamky &poznamky);
