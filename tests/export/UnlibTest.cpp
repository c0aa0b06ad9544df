/*
 * Exercises the export routines end to end: Base64 text with line breaks (Base64SRadky,
 * Base64ZRadku), the pack with its little-endian header and zlib stream (Zabal, Rozbal), and
 * 8-byte-chunk encryption (Zasifruj, Rozsifruj). It then tests the container functions that chain
 * all of these, their file variants and their device variants. The helpers generate repeatable
 * data and build packs by hand with any header values, so the reader can be given headers that
 * disagree with their contents. Each failure case checks only that it fails and that the error
 * message is non-empty or names the cause.
 */
#include "export/Unlib.h"

#include "support/FailDevice.h"
#include "support/TestSupport.h"

#include <QBuffer>
#include <QDir>
#include <gtest/gtest.h>
#include <zlib.h>

using namespace unlib;
using testsupport::readFile;
using testsupport::TempDir;
using testsupport::writeFile;
using testsupport::zlibStream;

namespace {

// The key every container test encrypts under; the cases that need a wrong key pass a different
// klic text.
const QString kKlic = testsupport::klic("KlicDat");

// The same n and seed always give the same bytes, so a test can regenerate its expected data
// instead of storing it.
QByteArray bytes(int n, int seed = 0)
{
    // A small linear congruential generator: varied, hardly compressible bytes.
    QByteArray b(n, 0);
    // The multiplier is odd, so distinct seeds (mod 2^32) give distinct starting states; seed 0
    // starts at 1.
    quint32 x = quint32(seed) * 2654435761u + 1;
    for (int i = 0; i < n; ++i) {
        x = x * 1103515245u + 12345u;
        // char() keeps only bits 16 to 23 of the state.
        b[i] = char(x >> 16);
    }
    return b;
}

// Reads a little-endian signed 32-bit value at pos, with no bounds check. The top byte is widened
// to quint32 before the shift by 24, so a byte of 128 or more cannot overflow int.
qint32 le32(const QByteArray &b, int pos)
{
    return qint32(quint8(b[pos]) | (quint8(b[pos + 1]) << 8) | (quint8(b[pos + 2]) << 16) |
                  (quint32(quint8(b[pos + 3])) << 24));
}

// Lays out a pack field by field: int32 1, nameLen, the name bytes, length, then the stream.
// nameLen is never checked against name.size(), so a header can lie about the name.
QByteArray packWith(qint32 nameLen, const QByteArray &name, qint32 length, const QByteArray &stream)
{
    QByteArray p;
    // Appends v least significant byte first: 5000 = 0x1388 becomes 88 13 00 00, and -1 becomes FF
    // FF FF FF.
    auto i32 = [&p](qint32 v) {
        for (int i = 0; i < 4; ++i)
            p.append(char((quint32(v) >> (8 * i)) & 0xFF));
    };
    i32(1);
    i32(nameLen);
    p.append(name);
    i32(length);
    p.append(stream);
    return p;
}

// Lists hidden files too, removes the expected names and returns the rest; an empty result means
// no work file was left behind.
QStringList strayFiles(const TempDir &dir, const QStringList &expected)
{
    QStringList all = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString &e : expected)
        all.removeAll(e);
    return all;
}

} // namespace

// A line break comes after every 76 characters. A last line that is exactly full also ends in CR
// LF, and a short last line has no line end. For example, 60 bytes give 80 characters, split as 76
// + CR LF + 4.
TEST(Base64, LinesBreakAfterEvery76CharactersIncludingAFullLastLine)
{
    struct Case
    {
        int bytes;
        QList<int> lineLengths; // without CR LF
        bool endsWithCrLf;
    };
    const Case cases[] = {
        {0, {}, false},        {24, {32}, false},                             // one short line, no line end
        {57, {76}, true},                                                     // exactly one full line
        {60, {76, 4}, false},  {456, {76, 76, 76, 76, 76, 76, 76, 76}, true}, // 608 characters: eight full lines
        {114, {76, 76}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.bytes);
        const QByteArray text = Base64SRadky(bytes(c.bytes));
        // Splitting empty text would give one empty line, but 0 bytes must give no lines at all.
        QList<QByteArray> lines = text.isEmpty() ? QList<QByteArray>() : text.split('\n');
        if (c.endsWithCrLf)
            EXPECT_TRUE(text.endsWith("\r\n"));
        else
            EXPECT_FALSE(text.endsWith('\n'));
        // The final LF leaves an empty element after split, which is not a line.
        if (text.endsWith('\n'))
            lines.removeLast();
        ASSERT_EQ(lines.size(), c.lineLengths.size());
        for (int i = 0; i < lines.size(); ++i) {
            QByteArray l = lines[i];
            const bool hasCr = l.endsWith('\r');
            l.chop(hasCr ? 1 : 0);
            EXPECT_EQ(l.size(), c.lineLengths[i]) << "line " << i;
            // Every line but the last carries CR; the last carries it only when the case expects a
            // closing CR LF.
            EXPECT_EQ(hasCr, i + 1 < lines.size() || c.endsWithCrLf);
        }
        Result<QByteArray> back = Base64ZRadku(text);
        ASSERT_TRUE(back.ok());
        EXPECT_EQ(back.value(), bytes(c.bytes));
    }
}

TEST(Base64, BrokenTextIsAnErrorNotGarbage)
{
    const QByteArray good = Base64SRadky(bytes(100));
    struct Case
    {
        const char *what;
        QByteArray text;
    };
    // 100 bytes encode to 136 characters, a 76-character line and a 60-character line. Cutting 3
    // characters leaves a 57-character last line, which is not a whole group of 4.
    const Case cases[] = {
        {"bad character", QByteArray(good).replace(10, 1, "*")},
        {"space", QByteArray(good).replace(10, 1, " ")},
        {"cut mid-group", good.left(good.size() - 3)},
        {"padding in the middle", QByteArray("QUJD=EFG")},
        {"too much padding", QByteArray("QU===")},
        {"NUL byte", QByteArray("QUJD\0EFG", 8)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Result<QByteArray> r = Base64ZRadku(c.text);
        ASSERT_FALSE(r.ok());
        EXPECT_TRUE(r.error().contains(QStringLiteral("Base64"))) << r.error().toStdString();
    }
    // Bare LF line ends are line ends too.
    Result<QByteArray> lf = Base64ZRadku(QByteArray(good).replace("\r\n", "\n"));
    ASSERT_TRUE(lf.ok());
    EXPECT_EQ(lf.value(), bytes(100));
}

// Zabal writes offset 0: 1, offset 4: the name length 8, offset 8: the name, offset 16: the data
// length 13, offset 20: the zlib stream. Rozbal reads it back.
TEST(Pack, HeaderAndStreamAreExactlyTheFormat)
{
    const QByteArray file("Thirteen byte"); // 13 bytes
    Result<QByteArray> pack = Zabal(file);
    ASSERT_TRUE(pack.ok());
    const QByteArray &p = pack.value();
    EXPECT_EQ(le32(p, 0), 1);
    EXPECT_EQ(le32(p, 4), 8);
    EXPECT_EQ(p.mid(8, 8), QByteArray("data.dmp"));
    EXPECT_EQ(le32(p, 16), 13);
    // Default level, 32K window: the stream is what zlib's own one-shot call writes.
    EXPECT_EQ(p.mid(20), zlibStream(file));
    EXPECT_EQ(p.mid(20, 2).toHex(), QByteArray("789c"));

    Result<QByteArray> back = Rozbal(p);
    ASSERT_TRUE(back.ok()) << back.error().toStdString();
    EXPECT_EQ(back.value(), file);
}

// Rozbal stops after the stored length and ignores bytes after the stream, but fails when the
// stream and the stored length disagree in either direction. A name length above 255 is read as
// 255 bytes.
TEST(Pack, ReaderTakesExactlyTheStoredLengthAndRejectsDamage)
{
    const QByteArray data = bytes(5000);
    const QByteArray stream = zlibStream(data);
    struct Case
    {
        const char *what;
        QByteArray pack;
        bool ok;
        QByteArray expected;
    };
    QByteArray damaged = stream;
    // XOR with 0x55 changes one byte in the middle while keeping the stream's length, so only its
    // contents are damaged.
    damaged[stream.size() / 2] = char(damaged[stream.size() / 2] ^ 0x55);
    const Case cases[] = {
        {"plain", packWith(8, "data.dmp", 5000, stream), true, data},
        {"garbage after the stream", packWith(8, "data.dmp", 5000, stream + "trailing bytes"), true, data},
        // The stream yields more than the header announces: damaged, not data to cut.
        {"stored length shorter", packWith(8, "data.dmp", 100, stream), false, {}},
        {"zero length", packWith(8, "data.dmp", 0, stream), false, {}},
        {"zero length of an empty stream", packWith(8, "data.dmp", 0, zlibStream({})), true, QByteArray()},
        {"long name read as 255 bytes", packWith(300, QByteArray(255, 'n'), 5000, stream), true, data},
        {"stored length longer than the stream", packWith(8, "data.dmp", 5001, stream), false, {}},
        {"stream cut", packWith(8, "data.dmp", 5000, stream.left(stream.size() - 10)), false, {}},
        {"stream damaged", packWith(8, "data.dmp", 5000, damaged), false, {}},
        {"not zlib", packWith(8, "data.dmp", 5000, QByteArray(64, 'x')), false, {}},
        {"negative length", packWith(8, "data.dmp", -1, stream), false, {}},
        {"negative name length", packWith(-8, "", 5000, stream), false, {}},
        {"header cut", QByteArray("\x01\0\0\0\x08\0", 6), false, {}},
        {"name longer than the pack", packWith(200, "short", 1, {}), false, {}},
        {"empty", QByteArray(), false, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Result<QByteArray> r = Rozbal(c.pack);
        // Prints the error on an unexpected failure; every expected failure must still carry a
        // message.
        ASSERT_EQ(r.ok(), c.ok) << (r.ok() ? std::string() : r.error().toStdString());
        if (c.ok)
            EXPECT_EQ(r.value(), c.expected);
        else
            EXPECT_FALSE(r.error().isEmpty());
    }
}

// 17 bytes round up to three 8-byte chunks (24 bytes), and 24 bytes encode to 32 Base64
// characters, under one 76-character line.
TEST(Container, SeventeenBytesGiveTwentyFourCipherBytesOnOneLine)
{
    const QByteArray pack = bytes(17, 3);
    Result<QByteArray> text = Zasifruj(pack, kKlic);
    ASSERT_TRUE(text.ok());
    EXPECT_EQ(text->size(), 32);
    EXPECT_FALSE(text->contains('\n'));

    // The short last chunk is filled from the preceding chunk's ciphertext: after
    // decryption the 7 extra bytes are cipher bytes 9..15.
    const QByteArray cipher = Base64ZRadku(text.value()).value();
    ASSERT_EQ(cipher.size(), 24);
    Result<QByteArray> plain = Rozsifruj(text.value(), kKlic);
    ASSERT_TRUE(plain.ok());
    // Decryption returns all 24 bytes; the fill of the last chunk is not removed.
    ASSERT_EQ(plain->size(), 24);
    EXPECT_EQ(plain->left(17), pack);
    EXPECT_EQ(plain->mid(17), cipher.mid(9, 7));
}

TEST(Container, MatchesAnIndependentWriterByteForByte)
{
    // Written by an independent implementation (OpenSSL's Blowfish block function,
    // Python's zlib and Base64) from the text "Ahoj" under this key.
    Result<QByteArray> c = VytvorKontejner("Ahoj", kKlic);
    ASSERT_TRUE(c.ok());
    EXPECT_EQ(c.value(), QByteArray("4CYY0HWzEXDFheGyE6vKPMLBZa7kNAjhNjl87ppS11k="));
    Result<QByteArray> back = OtevriKontejner(c.value(), kKlic);
    ASSERT_TRUE(back.ok());
    EXPECT_EQ(back.value(), QByteArray("Ahoj"));
}

// Encrypting the same data twice must give identical text. Sizes 7, 8 and 9 straddle one chunk,
// and 0 checks empty input.
TEST(Container, RoundTripIsDeterministicForManySizes)
{
    for (int n : {0, 1, 7, 8, 9, 100, 4095, 70000}) {
        SCOPED_TRACE(n);
        const QByteArray data = bytes(n, n);
        Result<QByteArray> a = VytvorKontejner(data, kKlic);
        Result<QByteArray> b = VytvorKontejner(data, kKlic);
        ASSERT_TRUE(a.ok() && b.ok());
        EXPECT_EQ(a.value(), b.value());
        Result<QByteArray> back = OtevriKontejner(a.value(), kKlic);
        ASSERT_TRUE(back.ok()) << back.error().toStdString();
        EXPECT_EQ(back.value(), data);
    }
}

TEST(Container, WrongKeyTruncationAndDamageAreClearErrors)
{
    const QByteArray text = VytvorKontejner(bytes(3000), kKlic).value();
    QByteArray flipped = text;
    // Swaps between two Base64 letters inside the first line, so the text still decodes as Base64
    // and the failure must come from a later stage.
    flipped[40] = flipped[40] == 'A' ? 'B' : 'A';
    struct Case
    {
        const char *what;
        QByteArray text;
        QString key;
    };
    // With 78 characters per line, the first CR LF at or after 400 is at 466, so the first cut
    // keeps 468 characters, six whole lines. The 401-character cut ends 11 characters into a line.
    const Case cases[] = {
        {"wrong key", text, testsupport::klic("KlicSeznamu")},
        {"cut at a line end", text.left(text.indexOf("\r\n", 400) + 2), kKlic},
        {"cut mid-line", text.left(401), kKlic},
        {"one character changed", flipped, kKlic},
        {"empty", QByteArray(), kKlic},
        {"plain text", QByteArray("this is not a container"), kKlic},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Result<QByteArray> r = OtevriKontejner(c.text, c.key);
        ASSERT_FALSE(r.ok());
        EXPECT_FALSE(r.error().isEmpty());
    }
}

// An empty key fails with the quoted message, and 17 characters fail. "klíč" plus one CJK
// character is only five characters, so its failure comes from the character outside the code
// page, not from length.
TEST(Container, KeyTextMustBeOneToSixteenCodePageCharacters)
{
    EXPECT_EQ(Zasifruj("x", QString()).error(), QStringLiteral("Blowfish: Key must be between 1 and 56 bytes long"));
    EXPECT_FALSE(Zasifruj("x", QStringLiteral("12345678901234567")).ok());
    EXPECT_FALSE(Zasifruj("x", QStringLiteral("klíč\u4e2d")).ok());
    EXPECT_TRUE(Zasifruj("x", QStringLiteral("k")).ok());
    EXPECT_TRUE(Zasifruj("x", QStringLiteral("1234567890123456")).ok());
    // A key in code page 1250 is its single bytes.
    EXPECT_TRUE(Zasifruj("x", QStringLiteral("žluťoučký")).ok());
}

// Runs KomprimujSoubor, SifrujSoubor, DesifrujSoubor and DekomprimujSoubor in turn. The decrypted
// file keeps the chunk fill (10 bytes come back as 16), and decompression still works because
// Rozbal ignores bytes after the stream.
TEST(ContainerFiles, FileOperationsRoundTripAndReportMissingFiles)
{
    TempDir dir;
    const QByteArray data = bytes(20000, 9);
    ASSERT_TRUE(writeFile(dir.file("plain.bin"), data));

    ASSERT_TRUE(KomprimujSoubor(dir.file("plain.bin"), dir.file("data.comp")).ok());
    ASSERT_TRUE(SifrujSoubor(dir.file("data.comp"), dir.file("box.t"), kKlic).ok());
    ASSERT_TRUE(DesifrujSoubor(dir.file("box.t"), dir.file("back.comp"), kKlic).ok());
    const QByteArray comp = readFile(dir.file("data.comp"));
    const QByteArray backComp = readFile(dir.file("back.comp"));
    EXPECT_EQ(backComp.size(), (comp.size() + 7) / 8 * 8); // keeps the last chunk's fill
    EXPECT_EQ(backComp.left(comp.size()), comp);
    ASSERT_TRUE(DekomprimujSoubor(dir.file("back.comp"), dir.file("back.bin")).ok());
    EXPECT_EQ(readFile(dir.file("back.bin")), data);

    // A failure names the input path after the I/O error prefix and creates no output file.
    Status missing = SifrujSoubor(dir.file("none"), dir.file("x.t"), kKlic);
    ASSERT_FALSE(missing.ok());
    EXPECT_TRUE(missing.error().contains(QStringLiteral("none"))) << missing.error().toStdString();
    EXPECT_TRUE(missing.error().startsWith(QStringLiteral("Chyba vstupu/výstupu")));
    EXPECT_FALSE(QFileInfo::exists(dir.file("x.t")));

    Status notADir = SifrujSoubor(dir.file("plain.bin"), dir.file("no/such/dir/x.t"), kKlic);
    EXPECT_FALSE(notADir.ok());

    ASSERT_TRUE(writeFile(dir.file("bad.t"), "not base64!"));
    Status bad = DesifrujSoubor(dir.file("bad.t"), dir.file("out"), kKlic);
    ASSERT_FALSE(bad.ok());
    EXPECT_TRUE(bad.error().contains(QStringLiteral("bad.t")));
}

// UlozTextDoKontejneru stores only the first line, and CR LF, a bare LF and a bare CR each end it.
TEST(ContainerFiles, TextSequencesKeepTheFirstLineAndLeaveNoWorkFiles)
{
    TempDir dir;
    ASSERT_TRUE(UlozTextDoKontejneru(dir.file("T"), "first line", kKlic).ok());
    Result<QByteArray> t = NactiTextZKontejneru(dir.file("T"), kKlic);
    ASSERT_TRUE(t.ok());
    EXPECT_EQ(t.value(), QByteArray("first line"));

    for (const QByteArray &ending : {QByteArray("\r\nsecond"), QByteArray("\nsecond"), QByteArray("\rsecond")}) {
        ASSERT_TRUE(UlozTextDoKontejneru(dir.file("T"), "one" + ending, kKlic).ok());
        EXPECT_EQ(NactiTextZKontejneru(dir.file("T"), kKlic).value(), QByteArray("one"));
    }
    // After repeated saves over T, only T remains in the folder.
    EXPECT_EQ(strayFiles(dir, {QStringLiteral("T")}), QStringList());

    Result<QByteArray> wrong = NactiTextZKontejneru(dir.file("T"), testsupport::klic("KlicSeznamu"));
    EXPECT_FALSE(wrong.ok());
}

// bytes(3000).toHex() is 6000 characters, so the container is longer than any of the limits. Each
// FailDevice must make the write fail with the device-full text.
TEST(ContainerFiles, DeviceWriterReportsAShortDevice)
{
    for (qint64 limit : {0, 1, 31, 100}) {
        SCOPED_TRACE(limit);
        FailDevice dev(limit);
        Status s = ZapisKontejner(dev, bytes(3000).toHex(), kKlic);
        ASSERT_FALSE(s.ok());
        EXPECT_TRUE(s.error().contains(QStringLiteral("zařízení je plné"))) << s.error().toStdString();
    }
    QBuffer buf;
    buf.open(QIODevice::ReadWrite);
    ASSERT_TRUE(ZapisKontejner(buf, "abc", kKlic).ok());
    // Writing leaves the buffer's position at the end, so it is moved back to the start before
    // CtiKontejner reads.
    buf.seek(0);
    Result<QByteArray> back = CtiKontejner(buf, kKlic);
    ASSERT_TRUE(back.ok());
    EXPECT_EQ(back.value(), QByteArray("abc"));
}
