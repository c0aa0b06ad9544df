/*
 * Implements Blowfish on a TBlowfishKontext: BlowfishStart derives the P-array and S-boxes from
 * the key and loads the feedback register. After that, whole blocks or CFB-8 byte streams go
 * through the shared round function. The CFB-8 calls advance ZpetnaVazba, so successive calls on
 * one context continue one stream.
 */
#include "export/Blowfish.h"

#include "export/BlowfishTabulky.h"

#include <cstring>

namespace {

inline quint32 F(const TBlowfishKontext &k, quint32 x)
{
    // Each byte of x, most significant first, indexes boxes 0 to 3; x is unsigned, so x >> 24
    // stays within 0..255.
    return ((k.SBoxy[0][x >> 24] + k.SBoxy[1][(x >> 16) & 0xFF]) ^ k.SBoxy[2][(x >> 8) & 0xFF]) + k.SBoxy[3][x & 0xFF];
}

inline void sifruj(const TBlowfishKontext &k, quint32 &l, quint32 &r)
{
    for (int i = 0; i < 16; ++i) {
        l ^= k.PPole[i];
        r ^= F(k, l);
        std::swap(l, r);
    }
    // Undoes the swap of the sixteenth round before the output whitening with P[16] and P[17].
    std::swap(l, r);
    r ^= k.PPole[16];
    l ^= k.PPole[17];
}

inline void desifruj(const TBlowfishKontext &k, quint32 &l, quint32 &r)
{
    // The same network with the P-array run backwards, P[17] down to P[2], then P[1] and P[0] as
    // whitening.
    for (int i = 17; i > 1; --i) {
        l ^= k.PPole[i];
        r ^= F(k, l);
        std::swap(l, r);
    }
    std::swap(l, r);
    r ^= k.PPole[1];
    l ^= k.PPole[0];
}

inline quint32 nactiBE(const quint8 *p)
{
    return (quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | quint32(p[3]);
}

inline void zapisBE(quint8 *p, quint32 v)
{
    p[0] = quint8(v >> 24);
    p[1] = quint8(v >> 16);
    p[2] = quint8(v >> 8);
    p[3] = quint8(v);
}

// One CFB-8 step: the keystream byte is the first byte of the encrypted register.
inline quint8 klicovyBajt(const TBlowfishKontext &k)
{
    quint32 l = nactiBE(k.ZpetnaVazba);
    quint32 r = nactiBE(k.ZpetnaVazba + 4);
    sifruj(k, l, r);
    return quint8(l >> 24);
}

inline void posun(TBlowfishKontext &k, quint8 sifrovy)
{
    // The oldest byte drops out and the ciphertext byte enters, so after eight bytes the register
    // holds only ciphertext.
    std::memmove(k.ZpetnaVazba, k.ZpetnaVazba + 1, 7);
    k.ZpetnaVazba[7] = sifrovy;
}

} // namespace

QString BlowfishChybaKlice()
{
    return QStringLiteral("Blowfish: Key must be between 1 and 56 bytes long");
}

Status BlowfishStart(TBlowfishKontext &kontext, const quint8 *klic, int delka, const quint8 *iv)
{
    // Checked before any write, so a failure leaves the context as it was.
    if (delka < 1 || delka > 56 || klic == nullptr)
        return Status::failure(BlowfishChybaKlice());

    if (iv)
        std::memcpy(kontext.PocatecniBlok, iv, 8);
    else
        std::memset(kontext.PocatecniBlok, 0, 8);
    std::memcpy(kontext.ZpetnaVazba, kontext.PocatecniBlok, 8);
    std::memcpy(kontext.SBoxy, BlowfishPocatecniS, sizeof kontext.SBoxy);

    int j = 0;
    for (int i = 0; i < 18; ++i) {
        quint32 slovo = 0;
        for (int b = 0; b < 4; ++b) {
            // Key bytes repeat cyclically: a 3-byte key a b c gives the words abca, bcab, cabc and
            // so on.
            slovo = (slovo << 8) | klic[j];
            j = (j + 1) % delka;
        }
        kontext.PPole[i] = BlowfishPocatecniP[i] ^ slovo;
    }

    // Each encryption of the running block uses the tables as replaced so far, and its halves
    // replace the next two entries: 9 encryptions for the P-array and 128 per S-box.
    quint32 l = 0, r = 0;
    for (int i = 0; i < 18; i += 2) {
        sifruj(kontext, l, r);
        kontext.PPole[i] = l;
        kontext.PPole[i + 1] = r;
    }
    for (auto &box : kontext.SBoxy) {
        for (int i = 0; i < 256; i += 2) {
            sifruj(kontext, l, r);
            box[i] = l;
            box[i + 1] = r;
        }
    }
    return Status();
}

void BlowfishBlok(const TBlowfishKontext &kontext, const quint8 *vstup, quint8 *vystup)
{
    quint32 l = nactiBE(vstup);
    quint32 r = nactiBE(vstup + 4);
    sifruj(kontext, l, r);
    zapisBE(vystup, l);
    zapisBE(vystup + 4, r);
}

void BlowfishDesifrujBlok(const TBlowfishKontext &kontext, const quint8 *vstup, quint8 *vystup)
{
    quint32 l = nactiBE(vstup);
    quint32 r = nactiBE(vstup + 4);
    desifruj(kontext, l, r);
    zapisBE(vystup, l);
    zapisBE(vystup + 4, r);
}

void BlowfishSifrujCFB8(TBlowfishKontext &kontext, const quint8 *vstup, quint8 *vystup, qsizetype n)
{
    for (qsizetype i = 0; i < n; ++i) {
        const quint8 c = vstup[i] ^ klicovyBajt(kontext);
        vystup[i] = c;
        posun(kontext, c);
    }
}

void BlowfishDesifrujCFB8(TBlowfishKontext &kontext, const quint8 *vstup, quint8 *vystup, qsizetype n)
{
    for (qsizetype i = 0; i < n; ++i) {
        // The ciphertext byte is read before vystup[i] is written, so in-place use still feeds the
        // register as the encrypting side did.
        const quint8 c = vstup[i];
        vystup[i] = c ^ klicovyBajt(kontext);
        posun(kontext, c);
    }
}

void BlowfishVymaz(TBlowfishKontext &kontext)
{
    // A volatile pointer keeps the compiler from dropping a store to memory that is
    // about to go out of scope.
    volatile quint8 *p = reinterpret_cast<volatile quint8 *>(&kontext);
    for (size_t i = 0; i < sizeof kontext; ++i)
        p[i] = 0;
}
