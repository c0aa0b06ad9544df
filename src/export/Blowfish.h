#pragma once

#include "platform/Result.h"

#include <QString>
#include <QtGlobal>

// The Blowfish block cipher (64-bit block, 16 rounds, key of 1 to 56 bytes) and its
// 8-bit cipher-feedback mode, as used by our container files. Blocks are read and
// written as two big-endian 32-bit halves, as in the published reference vectors.
//
// A context lives for one file operation and is erased (BlowfishVymaz) when the
// operation ends, on success and on failure alike.

struct TBlowfishKontext
{
    quint8 PocatecniBlok[8]; // initial block (IV)
    quint8 ZpetnaVazba[8];   // CFB-8 shift register
    quint32 SBoxy[4][256];
    quint32 PPole[18];
};

// The failure of a key length outside 1..56, as the container operations report it.
QString BlowfishChybaKlice();

// Key schedule. `iv` is 8 bytes or null (8 zero bytes); PocatecniBlok and
// ZpetnaVazba are both set to it. A key length outside 1..56 (or no key) fails with
// BlowfishChybaKlice() and leaves the context as it was.
[[nodiscard]] Status BlowfishStart(TBlowfishKontext &kontext, const quint8 *klic, int delka,
                                   const quint8 *iv = nullptr);

// Encrypts one 8-byte block; `vstup` and `vystup` may be the same buffer.
void BlowfishBlok(const TBlowfishKontext &kontext, const quint8 *vstup, quint8 *vystup);
// The inverse of BlowfishBlok (for tests and completeness; CFB needs only encryption).
void BlowfishDesifrujBlok(const TBlowfishKontext &kontext, const quint8 *vstup, quint8 *vystup);

// CFB-8 over `n` bytes, continuing from the current ZpetnaVazba; in place allowed.
void BlowfishSifrujCFB8(TBlowfishKontext &kontext, const quint8 *vstup, quint8 *vystup, qsizetype n);
void BlowfishDesifrujCFB8(TBlowfishKontext &kontext, const quint8 *vstup, quint8 *vystup, qsizetype n);

// Sets every byte of the context to zero (in a way the compiler cannot drop).
void BlowfishVymaz(TBlowfishKontext &kontext);

// Erases the context when it goes out of scope.
class BlowfishStrazce
{
public:
    explicit BlowfishStrazce(TBlowfishKontext &k) : m_k(k) {}
    ~BlowfishStrazce() { BlowfishVymaz(m_k); }
    BlowfishStrazce(const BlowfishStrazce &) = delete;
    BlowfishStrazce &operator=(const BlowfishStrazce &) = delete;

private:
    TBlowfishKontext &m_k;
};
