#pragma once

#include "data/CteniSouboru.h"
#include "platform/Result.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>

// Container files: the bytes of one file, packed with zlib, encrypted with Blowfish
// CFB-8 under a key text and an all-zero initial block, written as Base64 text with
// CR LF after every 76 characters.
//
// Pack layout (little-endian): int32 1, int32 8, "data.dmp", int32 length of the
// packed bytes, zlib stream (default level, window 15, memory level 8).
//
// Every operation returns its error as a value with a Czech text; nothing throws.

namespace unlib {

// The key text as cipher key bytes: 1 to 16 characters of code page 1250.
Result<QByteArray> KlicZTextu(const QString &klic);

// Pack and unpack in memory. Unpacking inflates the whole zlib stream and checks its
// Adler-32 checksum; the stream must yield exactly the stored length, which must lie
// within the limit of the kind of content. Whatever follows the stream's end is ignored
// (the fill of the last cipher chunk). Anything else is an error.
Result<QByteArray> Zabal(const QByteArray &obsah);
Result<QByteArray> Rozbal(const QByteArray &pack, const cteni::DruhSouboru &obsah = cteni::ObsahKontejneru);

// Encrypts bytes (normally a pack) into the container's Base64 text, and back. The
// ciphertext is the input's length rounded up to a multiple of 8 (the last chunk is
// filled from the preceding chunk's ciphertext); decryption returns all of it.
Result<QByteArray> Zasifruj(const QByteArray &data, const QString &klic);
Result<QByteArray> Rozsifruj(const QByteArray &text, const QString &klic);

// Base64 with CR LF after every 76 output characters (also after the last line when
// it is full), and its strict inverse (only CR and LF may separate the groups).
QByteArray Base64SRadky(const QByteArray &data);
Result<QByteArray> Base64ZRadku(const QByteArray &text);

// Whole containers: pack + encrypt, and decrypt + unpack.
Result<QByteArray> VytvorKontejner(const QByteArray &obsah, const QString &klic);
Result<QByteArray> OtevriKontejner(const QByteArray &kontejner, const QString &klic,
                                   const cteni::DruhSouboru &obsah = cteni::ObsahKontejneru);

// The same on devices (the writer writes the whole container or reports the failure).
[[nodiscard]] Status ZapisKontejner(QIODevice &vystup, const QByteArray &obsah, const QString &klic);
Result<QByteArray> CtiKontejner(QIODevice &vstup, const QString &klic,
                                const cteni::DruhSouboru &soubor = cteni::Kontejner,
                                const cteni::DruhSouboru &obsah = cteni::ObsahKontejneru);

// Files are replaced through platform::writeFileAtomically (platform/AtomicWrite.h).
// A regular file read whole, within the limit of its kind (see data/CteniSouboru.h).
Result<QByteArray> CtiSoubor(const QString &cesta, const cteni::DruhSouboru &druh = cteni::Kontejner);

} // namespace unlib

// The file operations of the container format; full path names. Targets are replaced
// atomically.
[[nodiscard]] Status SifrujSoubor(const QString &zdroj, const QString &cil, const QString &klic);
// The output keeps the up to 7 bytes of the last chunk's fill.
[[nodiscard]] Status DesifrujSoubor(const QString &zdroj, const QString &cil, const QString &klic);
[[nodiscard]] Status KomprimujSoubor(const QString &zdroj, const QString &cil);
[[nodiscard]] Status DekomprimujSoubor(const QString &zdroj, const QString &cil);

// Stores a single-byte text (one line, no line end) in container `cil`, and loads the
// first line (up to the first CR or LF) of a container's text. Both run in memory: no
// work files hold the plain text.
[[nodiscard]] Status UlozTextDoKontejneru(const QString &cil, const QByteArray &text, const QString &klic);
Result<QByteArray> NactiTextZKontejneru(const QString &zdroj, const QString &klic,
                                        const cteni::DruhSouboru &soubor = cteni::Kontejner,
                                        const cteni::DruhSouboru &obsah = cteni::ObsahKontejneru);
// The same for a container's bytes already read from `zdroj` (named in messages).
Result<QByteArray> TextZKontejneru(const QByteArray &kontejner, const QString &zdroj, const QString &klic,
                                   const cteni::DruhSouboru &obsah = cteni::ObsahKontejneru);

// Extracts every entry of a zip archive into `adresar` (existing files are replaced).
// An entry whose name is absolute, contains "..", would land outside `adresar`, or is a
// symbolic link is not extracted and makes the extraction fail; so does any other
// failure. The other entries are still extracted; the failure names the first problem.
[[nodiscard]] Status RozbalArchiv(const QString &archiv, const QString &adresar);
