// The note beside a data file that the votes were typed twice and agreed.
#include "entrylog/ZaznamShody.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // The note's times are local: no hour of a clock change may make one unreadable.
    setenv("TZ", "UTC", 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray text(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString nazev = QStringLiteral("EO500011.00003.shoda");
    const Result<ZaznamShody> z = RozeberZaznamShody(text, nazev);
    if (!z.ok()) {
        // A refusal names the file.
        if (!z.error().contains(nazev))
            __builtin_trap();
        return 0;
    }
    const ZaznamShody &zaznam = z.value();
    if (zaznam.Plati && zaznam.Zruseno.isValid())
        __builtin_trap();
    if (zaznam.OpravenychPoli < 0 || zaznam.OpravenychPoli > zaznam.PorovnanychPoli || zaznam.Otisk.size() != 64)
        __builtin_trap();
    // An accepted note, written again, reads back the same and is written the same.
    const QByteArray znovu = SestavZaznamShody(zaznam);
    const Result<ZaznamShody> z2 = RozeberZaznamShody(znovu, nazev);
    if (!z2.ok() || !(z2.value() == zaznam) || SestavZaznamShody(z2.value()) != znovu)
        __builtin_trap();
    return 0;
}
