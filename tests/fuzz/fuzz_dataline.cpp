// The fixed-width line of the precinct data file.
#include "export/DatovySouborOkrsku.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray line(reinterpret_cast<const char *>(data), qsizetype(size));
    for (QChar druh : {QLatin1Char('E'), QLatin1Char('O')}) {
        DataOkrsku d;
        d.T3.PlatneHlasy = 1; // must be cleared by a failed read
        Poznamky p;
        if (!RozeberRadekDat(line, druh, d, p).ok()) {
            if (!(d == DataOkrsku()))
                __builtin_trap();
            continue;
        }
        // An accepted line is whole records: nothing after TS in an "O" line, only whole
        // remark records in an "E" line.
        const qsizetype zaTS = line.size() - (DelkaVetyT3 + qsizetype(d.T3.PocetVS) * DelkaVetyHL + DelkaVetyTS);
        if (zaTS < 0 || (druh == QLatin1Char('O') ? zaTS != 0 : zaTS % DelkaVetyPoznamky != 0))
            __builtin_trap();
        // What was read and can be written reads back and writes the same line again.
        Result<QByteArray> l2 = SestavRadekDat(druh, d, p);
        if (!l2.ok())
            continue;
        DataOkrsku d2;
        Poznamky p2;
        if (!RozeberRadekDat(l2.value(), druh, d2, p2).ok())
            __builtin_trap();
        Result<QByteArray> l3 = SestavRadekDat(druh, d2, p2);
        if (!l3.ok() || l3.value() != l2.value())
            __builtin_trap();
    }
    return 0;
}
