/*
 * Builds and opens the encrypted containers the program stores text in, and offers whole-file
 * conversions on top of them. Building packs the content (a little-endian header naming "data.dmp"
 * and the length, then a zlib stream). It then encrypts the pack with Blowfish in 8-bit CFB under
 * a code-page-1250 key of 1 to 16 bytes, and writes the ciphertext as Base64 in 76-character CRLF
 * lines. Opening runs the same steps backwards and checks the stream against the stated length and
 * a size limit. Both directions wipe the intermediate pack.
 */
#include "export/Unlib.h"

#include "data/Cp1250.h"
#include "data/CteniSouboru.h"
#include "export/Blowfish.h"
#include "platform/AtomicWrite.h"
#include "platform/IoError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <zlib.h>

using ioerror::Operation;

namespace unlib {

namespace {

constexpr int DelkaRadkuBase64 = 76;
constexpr int MaxDelkaKlice = 16;
const QByteArray JmenoVBalicku = QByteArrayLiteral("data.dmp");

// Little-endian, low byte first: 1 is written as 01 00 00 00.
void zapisI32(QByteArray &out, qint32 v)
{
    const quint32 u = quint32(v);
    const char b[4] = {char(u & 0xFF), char((u >> 8) & 0xFF), char((u >> 16) & 0xFF), char((u >> 24) & 0xFF)};
    out.append(b, 4);
}

// Reads four bytes at pos, little-endian; the caller must have checked that pos + 4 lies within
// the array.
qint32 cteniI32(const QByteArray &in, qsizetype pos)
{
    const auto *p = reinterpret_cast<const quint8 *>(in.constData() + pos);
    return qint32(quint32(p[0]) | (quint32(p[1]) << 8) | (quint32(p[2]) << 16) | (quint32(p[3]) << 24));
}

QString poskozeno(const QString &duvod)
{
    return QStringLiteral("Obsah kontejneru je poškozen nebo byl použit nesprávný klíč (%1).").arg(duvod);
}

// Erases a byte array that held plain text or key material before it is freed.
void vymazBajty(QByteArray &b)
{
    // A shared buffer is left alone, because data() would detach it and wipe only the new copy.
    // volatile keeps the stores from being dropped as dead writes.
    if (b.isEmpty() || !b.isDetached())
        return;
    volatile char *p = b.data();
    for (qsizetype i = 0; i < b.size(); ++i)
        p[i] = 0;
}

} // namespace

Result<QByteArray> KlicZTextu(const QString &klic)
{
    Result<QByteArray> b = cp1250::encode(klic);
    if (!b.ok())
        return Result<QByteArray>::failure(QStringLiteral("Klíč kontejneru obsahuje znak mimo kódovou stránku 1250."));
    // An empty key is refused with the Blowfish module's own message, and the 16-byte limit counts
    // encoded bytes.
    if (b->isEmpty())
        return Result<QByteArray>::failure(BlowfishChybaKlice());
    if (b->size() > MaxDelkaKlice)
        return Result<QByteArray>::failure(
            QStringLiteral("Klíč kontejneru je delší než %1 znaků (%2).").arg(MaxDelkaKlice).arg(b->size()));
    return b;
}

Result<QByteArray> Zabal(const QByteArray &obsah)
{
    QByteArray out;
    // The header holds 1, the name length 8, the 8 name bytes and the content length: 20 bytes
    // before the compressed data.
    zapisI32(out, 1);
    zapisI32(out, qint32(JmenoVBalicku.size()));
    out.append(JmenoVBalicku);
    // Only the low 32 bits of the size are stored.
    zapisI32(out, qint32(quint32(quint64(obsah.size()) & 0xFFFFFFFFu)));

    z_stream z{};
    // Window bits 15 selects the zlib format, whose trailer carries the Adler-32 sum that Rozbal
    // checks.
    if (deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return Result<QByteArray>::failure(QStringLiteral("Kompresi dat nelze zahájit (nedostatek paměti)."));
    const qsizetype hlavicka = out.size();
    // deflateBound sizes the buffer for the worst case, so one deflate call with Z_FINISH must
    // reach the stream end. Any other result is an error, not a request for more space.
    out.resize(hlavicka + qsizetype(deflateBound(&z, uLong(obsah.size()))));
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(obsah.constData()));
    z.avail_in = uInt(obsah.size());
    z.next_out = reinterpret_cast<Bytef *>(out.data() + hlavicka);
    z.avail_out = uInt(out.size() - hlavicka);
    const int rc = deflate(&z, Z_FINISH);
    const qsizetype vyrobeno = qsizetype(z.total_out);
    deflateEnd(&z);
    if (rc != Z_STREAM_END)
        return Result<QByteArray>::failure(QStringLiteral("Kompresi dat nelze dokončit (chyba zlib %1).").arg(rc));
    // Shrinks the worst-case buffer to the bytes produced.
    out.resize(hlavicka + vyrobeno);
    return out;
}

Result<QByteArray> Rozbal(const QByteArray &pack, const cteni::DruhSouboru &obsah)
{
    if (pack.size() < 8)
        return Result<QByteArray>::failure(poskozeno(QStringLiteral("balík je kratší než jeho hlavička")));
    const qint32 delkaJmena = cteniI32(pack, 4);
    if (delkaJmena < 0)
        return Result<QByteArray>::failure(poskozeno(QStringLiteral("záporná délka jména v hlavičce balíku")));
    // The name is taken as at most 255 bytes when locating the length field. With the usual 8, the
    // length field is at 16 and the data start at 20.
    const qsizetype pozDelky = 8 + qMin<qint32>(delkaJmena, 255);
    if (pack.size() < pozDelky + 4)
        return Result<QByteArray>::failure(poskozeno(QStringLiteral("balík je kratší než jeho hlavička")));
    const qint32 delka = cteniI32(pack, pozDelky);
    if (delka < 0)
        return Result<QByteArray>::failure(poskozeno(QStringLiteral("záporná délka dat v hlavičce balíku")));
    // Refused before anything is inflated; a wrong key gives such a length as well.
    if (delka > obsah.limit)
        return Result<QByteArray>::failure(poskozeno(QStringLiteral("hlavička uvádí %1 bajtů dat, %2 smí mít nejvýše "
                                                                    "%3 bajtů")
                                                         .arg(delka)
                                                         .arg(QString::fromUtf8(obsah.nazev))
                                                         .arg(obsah.limit)));

    z_stream z{};
    if (inflateInit2(&z, 15) != Z_OK)
        return Result<QByteArray>::failure(QStringLiteral("Dekompresi dat nelze zahájit (nedostatek paměti)."));
    const qsizetype zacatek = pozDelky + 4;
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(pack.constData() + zacatek));
    z.avail_in = uInt(pack.size() - zacatek);

    // The whole stream is inflated, up to its end and its Adler-32 checksum: stopping at
    // the stored length would take damaged data for good data. The stored length comes
    // from the file, so the buffer grows with what the stream really yields, and one
    // byte past the stored length is room enough to see a stream that yields more.
    const qsizetype strop = qsizetype(delka) + 1;
    QByteArray out;
    constexpr qsizetype Krok = 64 * 1024;
    int rc = Z_OK;
    for (;;) {
        // The buffer grows only when inflate has filled it, and once it holds strop bytes the loop
        // stops without reaching the stream end.
        if (qsizetype(z.total_out) == out.size()) {
            if (out.size() >= strop)
                break;
            // Grows by doubling, by at least 64 KiB, and never beyond strop. For a stated 100000
            // bytes the buffer is 65536, then 100001.
            out.resize(qMin<qsizetype>(strop, out.size() + qMax<qsizetype>(Krok, out.size())));
        }
        z.next_out = reinterpret_cast<Bytef *>(out.data() + z.total_out);
        z.avail_out = uInt(out.size() - qsizetype(z.total_out));
        rc = inflate(&z, Z_NO_FLUSH);
        if (rc == Z_STREAM_END)
            break;
        if (rc == Z_NEED_DICT || rc == Z_DATA_ERROR || rc == Z_MEM_ERROR || rc == Z_STREAM_ERROR) {
            // zlib reports an Adler-32 mismatch with this message, so the mismatch is told apart
            // from other damage to the stream.
            const bool soucet = z.msg && std::strcmp(z.msg, "incorrect data check") == 0;
            inflateEnd(&z);
            return Result<QByteArray>::failure(poskozeno(soucet ? QStringLiteral("kontrolní součet dat nesouhlasí")
                                                                : QStringLiteral("datový proud zlib je porušen")));
        }
        if (rc == Z_BUF_ERROR && z.avail_out > 0)
            break; // no input left before the stream's end
    }
    const qsizetype ziskano = qsizetype(z.total_out);
    inflateEnd(&z);
    if (rc != Z_STREAM_END) {
        // Without a stream end, a full buffer of strop bytes means the data ran past the stated
        // length; otherwise the input ran out first.
        if (ziskano > delka)
            return Result<QByteArray>::failure(
                poskozeno(QStringLiteral("datový proud obsahuje víc než %1 bajtů uvedených v hlavičce").arg(delka)));
        return Result<QByteArray>::failure(
            poskozeno(QStringLiteral("datový proud končí předčasně, po %1 z %2 bajtů").arg(ziskano).arg(delka)));
    }
    // A stream that ends cleanly must also match the header, so ending at 99999 of 100000 stated
    // bytes is refused.
    if (ziskano != delka)
        return Result<QByteArray>::failure(
            poskozeno(QStringLiteral("datový proud obsahuje %1 bajtů, hlavička uvádí %2").arg(ziskano).arg(delka)));
    out.truncate(ziskano);
    return out;
}

QByteArray Base64SRadky(const QByteArray &data)
{
    const QByteArray b64 = data.toBase64();
    QByteArray out;
    // Reserves room for a CRLF after each line.
    out.reserve(b64.size() + (b64.size() / DelkaRadkuBase64 + 1) * 2);
    for (qsizetype i = 0; i < b64.size(); i += DelkaRadkuBase64) {
        const qsizetype n = qMin<qsizetype>(DelkaRadkuBase64, b64.size() - i);
        out.append(b64.constData() + i, n);
        // Only full lines get a CRLF: 100 characters become 76 + CRLF + 24, while exactly 152 end
        // with a CRLF.
        if (n == DelkaRadkuBase64)
            out.append("\r\n", 2);
    }
    return out;
}

Result<QByteArray> Base64ZRadku(const QByteArray &text)
{
    QByteArray cisty;
    cisty.reserve(text.size());
    // Line breaks are dropped wherever they appear. Any other byte outside the Base64 alphabet is
    // refused with its hex value and its 1-based position in the original text.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text.at(i);
        if (c == '\r' || c == '\n')
            continue;
        const bool platny = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
                            c == '/' || c == '=';
        if (!platny)
            return Result<QByteArray>::failure(
                QStringLiteral("Text kontejneru není platný zápis Base64 (nepovolený bajt 0x%1 na pozici %2).")
                    .arg(quint8(c), 2, 16, QLatin1Char('0'))
                    .arg(i + 1));
        cisty.append(c);
    }
    if (cisty.size() % 4 != 0)
        return Result<QByteArray>::failure(
            QStringLiteral(
                "Text kontejneru není platný zápis Base64 (délka %1 není násobkem 4; soubor je zřejmě zkrácen).")
                .arg(cisty.size()));
    const qsizetype prvniRovnitko = cisty.indexOf('=');
    if (prvniRovnitko >= 0) {
        // Padding may start only in the last two places and must run to the end: "QQ==" passes,
        // while "Q=Q=" and "Q===" do not.
        bool jenKonec = prvniRovnitko >= cisty.size() - 2;
        for (qsizetype i = prvniRovnitko; jenKonec && i < cisty.size(); ++i)
            jenKonec = cisty.at(i) == '=';
        if (!jenKonec)
            return Result<QByteArray>::failure(
                QStringLiteral("Text kontejneru není platný zápis Base64 (znak „=“ uprostřed textu)."));
    }
    auto r = QByteArray::fromBase64Encoding(cisty, QByteArray::AbortOnBase64DecodingErrors);
    if (r.decodingStatus != QByteArray::Base64DecodingStatus::Ok)
        return Result<QByteArray>::failure(QStringLiteral("Text kontejneru není platný zápis Base64."));
    return r.decoded;
}

Result<QByteArray> Zasifruj(const QByteArray &data, const QString &klic)
{
    Result<QByteArray> k = KlicZTextu(klic);
    if (!k.ok())
        return k.status();
    TBlowfishKontext kontext;
    BlowfishStrazce strazce(kontext);
    if (Status s = BlowfishStart(kontext, reinterpret_cast<const quint8 *>(k->constData()), int(k->size())); !s.ok())
        return s;
    QByteArray sifra;
    // The ciphertext is a whole number of 8-byte blocks, so 13 bytes of pack give 16.
    sifra.reserve((data.size() + 7) / 8 * 8);
    // The chunk buffer is reused: after a short read its tail still holds the
    // preceding chunk's ciphertext, which is encrypted again with the new bytes.
    quint8 blok[8] = {};
    for (qsizetype i = 0; i < data.size(); i += 8) {
        const qsizetype n = qMin<qsizetype>(8, data.size() - i);
        std::memcpy(blok, data.constData() + i, size_t(n));
        BlowfishSifrujCFB8(kontext, blok, blok, 8);
        sifra.append(reinterpret_cast<const char *>(blok), 8);
    }
    // The chunk buffer is cleared once the plain text has passed through it.
    std::memset(blok, 0, sizeof blok);
    return Base64SRadky(sifra);
}

Result<QByteArray> Rozsifruj(const QByteArray &text, const QString &klic)
{
    Result<QByteArray> k = KlicZTextu(klic);
    if (!k.ok())
        return k.status();
    Result<QByteArray> sifra = Base64ZRadku(text);
    if (!sifra.ok())
        return sifra;
    TBlowfishKontext kontext;
    BlowfishStrazce strazce(kontext);
    if (Status s = BlowfishStart(kontext, reinterpret_cast<const quint8 *>(k->constData()), int(k->size())); !s.ok())
        return s;
    QByteArray out = sifra.value();
    auto *p = reinterpret_cast<quint8 *>(out.data());
    // The whole decoded text is decrypted in place, including the bytes that filled the last
    // block. Rozbal reads only up to the stream end.
    BlowfishDesifrujCFB8(kontext, p, p, out.size());
    return out;
}

Result<QByteArray> VytvorKontejner(const QByteArray &obsah, const QString &klic)
{
    Result<QByteArray> pack = Zabal(obsah);
    if (!pack.ok())
        return pack;
    Result<QByteArray> text = Zasifruj(pack.value(), klic);
    // The pack is wiped whether or not encryption succeeded.
    vymazBajty(pack.value());
    return text;
}

Result<QByteArray> OtevriKontejner(const QByteArray &kontejner, const QString &klic, const cteni::DruhSouboru &druh)
{
    Result<QByteArray> pack = Rozsifruj(kontejner, klic);
    if (!pack.ok())
        return pack;
    // druh sets the size limit for the unpacked content.
    Result<QByteArray> obsah = Rozbal(pack.value(), druh);
    vymazBajty(pack.value());
    return obsah;
}

Status ZapisKontejner(QIODevice &vystup, const QByteArray &obsah, const QString &klic)
{
    Result<QByteArray> text = VytvorKontejner(obsah, klic);
    if (!text.ok())
        return text.status();
    qsizetype zapsano = 0;
    // QIODevice::write may take less than asked, so the loop writes the rest. A return of 0 or
    // less ends with the device's error text.
    while (zapsano < text->size()) {
        const qint64 n = vystup.write(text->constData() + zapsano, text->size() - zapsano);
        if (n <= 0)
            return Status::failure(
                QStringLiteral("Kontejner nelze zapsat: %1.")
                    .arg(vystup.errorString().isEmpty() ? QStringLiteral("zápis selhal") : vystup.errorString()));
        zapsano += qsizetype(n);
    }
    return Status();
}

Result<QByteArray> CtiKontejner(QIODevice &vstup, const QString &klic, const cteni::DruhSouboru &soubor,
                                const cteni::DruhSouboru &obsah)
{
    // soubor limits the container as read, and obsah limits the content after unpacking.
    Result<QByteArray> text = cteni::CtiCeleZarizeni(vstup, QStringLiteral("Kontejner"), soubor);
    if (!text.ok())
        return text;
    return OtevriKontejner(text.value(), klic, obsah);
}

Result<QByteArray> CtiSoubor(const QString &cesta, const cteni::DruhSouboru &druh)
{
    return cteni::CtiCelySoubor(cesta, druh);
}

} // namespace unlib

using namespace unlib;

namespace {

Status sPrefixem(const QString &cesta, const Status &s)
{
    // The path is added in native form only when the message does not already name it.
    if (s.ok() || s.error().contains(QDir::toNativeSeparators(cesta)))
        return s;
    return Status::failure(QStringLiteral("Soubor „%1“: %2").arg(QDir::toNativeSeparators(cesta), s.error()));
}

template <typename F> Status prevedSoubor(const QString &zdroj, const QString &cil, F prevod)
{
    // Read errors return as they are; only a failed conversion gets the source path added.
    Result<QByteArray> vstup = CtiSoubor(zdroj);
    if (!vstup.ok())
        return vstup.status();
    Result<QByteArray> vystup = prevod(vstup.value());
    if (!vystup.ok())
        return sPrefixem(zdroj, vystup.status());
    // The result goes through the atomic writer, so the target is replaced as a whole.
    return platform::writeFileAtomically(cil, vystup.value());
}

} // namespace

Status SifrujSoubor(const QString &zdroj, const QString &cil, const QString &klic)
{
    return prevedSoubor(zdroj, cil, [&](const QByteArray &b) { return Zasifruj(b, klic); });
}

Status DesifrujSoubor(const QString &zdroj, const QString &cil, const QString &klic)
{
    return prevedSoubor(zdroj, cil, [&](const QByteArray &b) { return Rozsifruj(b, klic); });
}

Status KomprimujSoubor(const QString &zdroj, const QString &cil)
{
    return prevedSoubor(zdroj, cil, [](const QByteArray &b) { return Zabal(b); });
}

Status DekomprimujSoubor(const QString &zdroj, const QString &cil)
{
    return prevedSoubor(zdroj, cil, [](const QByteArray &b) { return Rozbal(b); });
}

Status UlozTextDoKontejneru(const QString &cil, const QByteArray &text, const QString &klic)
{
    Result<QByteArray> kontejner = VytvorKontejner(text, klic);
    if (!kontejner.ok())
        return kontejner.status();
    return platform::writeFileAtomically(cil, kontejner.value());
}

Result<QByteArray> NactiTextZKontejneru(const QString &zdroj, const QString &klic, const cteni::DruhSouboru &soubor,
                                        const cteni::DruhSouboru &obsahu)
{
    Result<QByteArray> kontejner = CtiSoubor(zdroj, soubor);
    if (!kontejner.ok())
        return kontejner;
    return TextZKontejneru(kontejner.value(), zdroj, klic, obsahu);
}

Result<QByteArray> TextZKontejneru(const QByteArray &kontejner, const QString &zdroj, const QString &klic,
                                   const cteni::DruhSouboru &obsahu)
{
    Result<QByteArray> obsah = OtevriKontejner(kontejner, klic, obsahu);
    if (!obsah.ok())
        return sPrefixem(zdroj, obsah.status());
    QByteArray text = obsah.value();
    qsizetype konec = text.size();
    // Only the first line is kept: "abc\r\nxyz" gives "abc", and a text with no break is returned
    // whole.
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == '\r' || text.at(i) == '\n') {
            konec = i;
            break;
        }
    }
    text.truncate(konec);
    return text;
}
