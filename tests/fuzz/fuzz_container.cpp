// Container decoding: Base64 text, decryption, the pack header and the zlib stream.
#include "export/Unlib.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const QString klic = QStringLiteral("fuzz-klic-16zn.");
    const QByteArray in(reinterpret_cast<const char *>(data), qsizetype(size));

    // The input as a container file.
    (void)unlib::OtevriKontejner(in, klic);

    // The input as a pack: parsed directly, and through a real encryption so that the
    // decryption path meets every shape of pack.
    // Whatever is unpacked stays within its kind's limit, and is what a fresh pack of it
    // unpacks to.
    Result<QByteArray> obsah = unlib::Rozbal(in, cteni::RadekDat);
    if (obsah.ok()) {
        if (obsah->size() > cteni::RadekDat.limit)
            __builtin_trap();
        Result<QByteArray> znovu = unlib::Rozbal(unlib::Zabal(obsah.value()).value(), cteni::RadekDat);
        if (!znovu.ok() || znovu.value() != obsah.value())
            __builtin_trap();
    }
    Result<QByteArray> text = unlib::Zasifruj(in, klic);
    if (!text.ok())
        __builtin_trap();
    Result<QByteArray> back = unlib::Rozsifruj(text.value(), klic);
    if (!back.ok() || back->size() != (in.size() + 7) / 8 * 8 || back->left(in.size()) != in)
        __builtin_trap();
    (void)unlib::Rozbal(back.value());

    // Whatever decodes must encode back to the same bytes (modulo line ends).
    Result<QByteArray> raw = unlib::Base64ZRadku(in);
    if (raw.ok()) {
        Result<QByteArray> again = unlib::Base64ZRadku(unlib::Base64SRadky(raw.value()));
        if (!again.ok() || again.value() != raw.value())
            __builtin_trap();
    }
    return 0;
}
