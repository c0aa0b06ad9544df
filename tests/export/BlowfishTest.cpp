/*
 * Checks the Blowfish block cipher and its 8-bit cipher-feedback mode against fixed vectors. Each
 * test keys a TBlowfishKontext with BlowfishStart and then either turns single 8-byte blocks with
 * BlowfishBlok and BlowfishDesifrujBlok, or streams bytes through BlowfishSifrujCFB8 and
 * BlowfishDesifrujCFB8. The context carries the feedback register between stream calls, so a
 * stream can be fed in pieces, but it must be keyed again before decrypting what it encrypted.
 * Keys are accepted only between 1 and 56 bytes, and the context can be wiped by a guard when it
 * leaves scope.
 */
#include "export/Blowfish.h"

#include "support/TestSupport.h"
#include <QByteArray>

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Turns the hex strings of the tables into raw bytes. Results are compared after toHex().toUpper()
// because the tables are written in upper case.
QByteArray hex(const char *h)
{
    return QByteArray::fromHex(h);
}

// A view of the array's bytes as quint8; it is valid only while b lives and is unchanged.
const quint8 *u8(const QByteArray &b)
{
    return reinterpret_cast<const quint8 *>(b.constData());
}

// Keys a fresh context with the whole key and encrypts exactly one 8-byte block, so block must
// hold at least 8 bytes. EXPECT rather than ASSERT is used because the helper returns a value.
QByteArray encrypt(const QByteArray &key, const QByteArray &block)
{
    TBlowfishKontext k;
    EXPECT_TRUE(BlowfishStart(k, u8(key), int(key.size())).ok());
    quint8 out[8];
    BlowfishBlok(k, u8(block), out);
    return QByteArray(reinterpret_cast<const char *>(out), 8);
}

// The key, plaintext and ciphertext of one vector, each 16 hex digits, that is 8 bytes.
struct Vector
{
    const char *key;
    const char *plain;
    const char *cipher;
};

// Eric Young's published table of 8-byte-key vectors.
const Vector kEightByteKeys[] = {
    {"0000000000000000", "0000000000000000", "4EF997456198DD78"},
    {"FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF", "51866FD5B85ECB8A"},
    {"3000000000000000", "1000000000000001", "7D856F9A613063F2"},
    {"1111111111111111", "1111111111111111", "2466DD878B963C9D"},
    {"0123456789ABCDEF", "1111111111111111", "61F9C3802281B096"},
    {"1111111111111111", "0123456789ABCDEF", "7D0CC630AFDA1EC7"},
    {"0000000000000000", "0000000000000000", "4EF997456198DD78"},
    {"FEDCBA9876543210", "0123456789ABCDEF", "0ACEAB0FC6A0A28D"},
    {"7CA110454A1A6E57", "01A1D6D039776742", "59C68245EB05282B"},
    {"0131D9619DC1376E", "5CD54CA83DEF57DA", "B1B8CC0B250F09A0"},
    {"07A1133E4A0B2686", "0248D43806F67172", "1730E5778BEA1DA4"},
    {"3849674C2602319E", "51454B582DDF440A", "A25E7856CF2651EB"},
    {"04B915BA43FEB5B6", "42FD443059577FA2", "353882B109CE8F1A"},
    {"0113B970FD34F2CE", "059B5E0851CF143A", "48F4D0884C379918"},
    {"0170F175468FB5E6", "0756D8E0774761D2", "432193B78951FC98"},
    {"43297FAD38E373FE", "762514B829BF486A", "13F04154D69D1AE5"},
    {"07A7137045DA2A16", "3BDD119049372802", "2EEDDA93FFD39C79"},
    {"04689104C2FD3B2F", "26955F6835AF609A", "D887E0393C2DA6E3"},
    {"37D06BB516CB7546", "164D5E404F275232", "5F99D04F5B163969"},
    {"1F08260D1AC2465E", "6B056E18759F5CCA", "4A057A3B24D3977B"},
    {"584023641ABA6176", "004BD6EF09176062", "452031C1E4FADA8E"},
    {"025816164629B007", "480D39006EE762F2", "7555AE39F59B87BD"},
    {"49793EBC79B3258F", "437540C8698F3CFA", "53C55F9CB49FC019"},
    {"4FB05E1515AB73A7", "072D43A077075292", "7A8E7BFA937E89A3"},
    {"49E95D6D4CA229BF", "02FE55778117F12A", "CF9C5D7A4986ADB5"},
    {"018310DC409B26D6", "1D9D5C5018F728C2", "D1ABB290658BC778"},
    {"1C587F1C13924FEF", "305532286D6F295A", "55CB3774D13EF201"},
    {"0101010101010101", "0123456789ABCDEF", "FA34EC4847B268B2"},
    {"1F1F1F1F0E0E0E0E", "0123456789ABCDEF", "A790795108EA3CAE"},
    {"E0FEE0FEF1FEF1FE", "0123456789ABCDEF", "C39E072D9FAC631D"},
    {"0000000000000000", "FFFFFFFFFFFFFFFF", "014933E0CDAFF6E4"},
    {"FFFFFFFFFFFFFFFF", "0000000000000000", "F21E9A77B71C49BC"},
    {"0123456789ABCDEF", "0000000000000000", "245946885754369A"},
    {"FEDCBA9876543210", "FFFFFFFFFFFFFFFF", "6B5C5A9C5D9E0A5A"},
};

// The variable-key-length set: this key cut to 1..24 bytes, plaintext FEDCBA9876543210.
const char *kVariableKey = "F0E1D2C3B4A5968778695A4B3C2D1E0F0011223344556677";
// Entry len-1 is the cipher block for the first len bytes of kVariableKey; for example, entry 0
// belongs to the one-byte key F0.
const char *kVariableKeyCiphers[] = {
    "F9AD597C49DB005E", "E91D21C1D961A6D6", "E9C2B70A1BC65CF3", "BE1E639408640F05", "B39E44481BDB1E6E",
    "9457AA83B1928C0D", "8BB77032F960629D", "E87A244E2CC85E82", "15750E7A4F4EC577", "122BA70B3AB64AE0",
    "3A833C9AFFC537F6", "9409DA87A90F6BF2", "884F80625060B8B4", "1F85031C19E11968", "79D9373A714CA34F",
    "93142887EE3BE15C", "03429E838CE2D14B", "A4299E27469FF67B", "AFD5AED1C1BC96A8", "10851C0E3858DA9F",
    "E6F51ED79B9DB21F", "64A6E14AFD36B46F", "80C7D7D45A5479AD", "05044B62FA52D080",
};

} // namespace

TEST(Blowfish, PublishedEightByteKeyVectorsEncryptAndDecrypt)
{
    for (const Vector &v : kEightByteKeys) {
        SCOPED_TRACE(v.key);
        TBlowfishKontext k;
        const QByteArray key = hex(v.key);
        ASSERT_TRUE(BlowfishStart(k, u8(key), 8).ok());
        quint8 block[8];
        std::memcpy(block, hex(v.plain).constData(), 8);
        // Input and output may be the same buffer; the block is encrypted where it lies.
        BlowfishBlok(k, block, block); // in place
        EXPECT_EQ(QByteArray(reinterpret_cast<char *>(block), 8).toHex().toUpper(), QByteArray(v.cipher));
        // Decrypting the cipher block in place must give back the plaintext, checking both
        // directions with one context.
        BlowfishDesifrujBlok(k, block, block);
        EXPECT_EQ(QByteArray(reinterpret_cast<char *>(block), 8).toHex().toUpper(), QByteArray(v.plain));
    }
}

TEST(Blowfish, PublishedVariableKeyLengthVectors)
{
    const QByteArray full = hex(kVariableKey);
    // Key lengths 1 through 24, cut from the 24-byte kVariableKey.
    for (int len = 1; len <= 24; ++len) {
        SCOPED_TRACE(len);
        EXPECT_EQ(encrypt(full.left(len), hex("FEDCBA9876543210")).toHex().toUpper(),
                  QByteArray(kVariableKeyCiphers[len - 1]));
    }
}

TEST(Blowfish, KeyLengthOutsideOneTo56FailsWithTheFixedText)
{
    // The buffer holds 57 bytes, so every length tried, including 56 and 57, is read within it.
    // Lengths 0, -1 and 57 must be refused, while 1 and 56, the ends of the allowed range, must be
    // accepted.
    const QByteArray key(57, 'k');
    for (int len : {0, 57, -1}) {
        TBlowfishKontext k;
        const Status s = BlowfishStart(k, u8(key), len);
        ASSERT_FALSE(s.ok()) << "no failure for length " << len;
        EXPECT_EQ(s.error(), QStringLiteral("Blowfish: Key must be between 1 and 56 bytes long"));
    }
    TBlowfishKontext k;
    EXPECT_TRUE(BlowfishStart(k, u8(key), 56).ok());
    EXPECT_TRUE(BlowfishStart(k, u8(key), 1).ok());
}

TEST(Blowfish, Cfb8MatchesAnIndependentImplementation)
{
    // Computed with OpenSSL's Blowfish block function and a separate CFB-8 loop (zero IV).
    const QByteArray key = testsupport::klic("KlicDat").toLatin1();
    // The plaintext is the bytes 0 through 39.
    QByteArray plain(40, 0);
    for (int i = 0; i < plain.size(); ++i)
        plain[i] = char(i);
    const QByteArray expected = hex("e1f8163c0eee4b5a3c55328dad113ab7d51d1c893326ef945d72632c07b9a5d0ac100a926a63341c");

    TBlowfishKontext k;
    ASSERT_TRUE(BlowfishStart(k, u8(key), int(key.size())).ok());
    QByteArray out(plain.size(), 0);
    auto *o = reinterpret_cast<quint8 *>(out.data());
    // In uneven pieces: the shift register carries over between calls.
    BlowfishSifrujCFB8(k, u8(plain), o, 3);
    BlowfishSifrujCFB8(k, u8(plain) + 3, o + 3, 13);
    BlowfishSifrujCFB8(k, u8(plain) + 16, o + 16, 24);
    EXPECT_EQ(out.toHex(), expected.toHex());

    // Keying again resets the feedback register to the initial block, which is zero here, so
    // decryption starts from the state encryption started from.
    ASSERT_TRUE(BlowfishStart(k, u8(key), int(key.size())).ok());
    BlowfishDesifrujCFB8(k, o, o, out.size()); // in place
    EXPECT_EQ(out, plain);
}

TEST(Blowfish, InitialBlockSeedsTheRegisterAndAbsentMeansZero)
{
    const QByteArray key("klic");
    const quint8 zero[8] = {};
    const quint8 iv[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    const quint8 data[5] = {'a', 'b', 'c', 'd', 'e'};
    quint8 a[5], b[5], c[5];

    TBlowfishKontext k;
    ASSERT_TRUE(BlowfishStart(k, u8(key), 4).ok());
    // Without an initial block, both the stored initial block and the feedback register are all
    // zeros.
    EXPECT_EQ(std::memcmp(k.PocatecniBlok, zero, 8), 0);
    EXPECT_EQ(std::memcmp(k.ZpetnaVazba, zero, 8), 0);
    BlowfishSifrujCFB8(k, data, a, 5);
    // Passing an explicit zero block must behave as passing none; a and b are compared at the end.
    ASSERT_TRUE(BlowfishStart(k, u8(key), 4, zero).ok());
    BlowfishSifrujCFB8(k, data, b, 5);
    // A given initial block is copied into both the stored block and the register.
    ASSERT_TRUE(BlowfishStart(k, u8(key), 4, iv).ok());
    EXPECT_EQ(std::memcmp(k.PocatecniBlok, iv, 8), 0);
    EXPECT_EQ(std::memcmp(k.ZpetnaVazba, iv, 8), 0);
    BlowfishSifrujCFB8(k, data, c, 5);
    EXPECT_EQ(std::memcmp(a, b, 5), 0);
    // A non-zero initial block changes the stream output for the same key and data.
    EXPECT_NE(std::memcmp(a, c, 5), 0);
}

TEST(Blowfish, EraseZeroesEveryByteAndTheGuardErasesOnScopeExit)
{
    // Raw storage with the context's alignment, so that every byte, padding included, can still be
    // read after the guard has wiped the object built in it.
    alignas(TBlowfishKontext) unsigned char storage[sizeof(TBlowfishKontext)];
    auto *k = new (storage) TBlowfishKontext;
    {
        // The guard wipes the context when this block ends, after it has been keyed.
        BlowfishStrazce guard(*k);
        ASSERT_TRUE(BlowfishStart(*k, reinterpret_cast<const quint8 *>("secret"), 6).ok());
    }
    // Each byte of the storage must be zero, not just the fields the test can name.
    for (size_t i = 0; i < sizeof storage; ++i)
        ASSERT_EQ(storage[i], 0) << "byte " << i;
}
