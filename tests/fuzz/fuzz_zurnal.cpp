// The field journal as it may lie on the disk after a crash or damage.
#include "entrylog/ZurnalOkrsku.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // The times of the lines are local: no hour of a clock change may make one unreadable.
    setenv("TZ", "UTC", 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray obsah(reinterpret_cast<const char *>(data), qsizetype(size));
    const ObsahZurnalu o = RozeberZurnal(obsah);
    const qsizetype radku = obsah.count('\n');
    // Without a header nothing is replayed.
    if (!o.maHlavicku && !o.zaznamy.isEmpty())
        __builtin_trap();
    if (o.maHlavicku && o.verze != 1 && o.verze != 2)
        __builtin_trap();
    int predchozi = 0;
    for (const PoskozenyRadekZurnalu &p : o.poskozene) {
        if (p.radek <= predchozi || p.radek > radku || p.duvod.isEmpty())
            __builtin_trap();
        predchozi = p.radek;
    }
    for (const ZaznamZurnalu &z : o.zaznamy)
        if (z.typZastup != o.hlavicka.okrsek.TypZastup || z.pole.isEmpty() || (o.verze == 2) != z.cas.isValid())
            __builtin_trap();
    if (!o.maHlavicku)
        return 0;
    // What was read, written again, reads back the same and whole.
    QByteArray znovu = RadekHlavicky(o.hlavicka);
    for (const ZaznamZurnalu &z : o.zaznamy)
        znovu += RadekZaznamu(z);
    const ObsahZurnalu o2 = RozeberZurnal(znovu);
    if (!o2.maHlavicku || o2.verze != 2 || !(o2.hlavicka == o.hlavicka) || !o2.poskozene.isEmpty() ||
        o2.zaznamy.size() != o.zaznamy.size())
        __builtin_trap();
    for (qsizetype i = 0; i < o.zaznamy.size(); ++i) {
        ZaznamZurnalu z = o.zaznamy.at(i);
        // A line of the first format is stamped with the time of writing.
        if (!z.cas.isValid())
            z.cas = o2.zaznamy.at(i).cas;
        if (!(o2.zaznamy.at(i) == z))
            __builtin_trap();
    }
    return 0;
}
