#!/usr/bin/env python3
"""An independent reader and writer of our container files, for interoperability
tests: the Blowfish block function comes from OpenSSL's libcrypto (through ctypes),
CFB-8, the pack, zlib and Base64 from Python. Nothing here uses the program's code.

  nezavisly_kontejner.py zasifruj KLIC VSTUP VYSTUP     pack + encrypt
  nezavisly_kontejner.py desifruj KLIC VSTUP VYSTUP     decrypt + unpack
  nezavisly_kontejner.py radek    KLIC VSTUP            prints the data file's fields

Exits 77 when libcrypto offers no Blowfish (the test is then skipped)."""
import base64
import ctypes
import ctypes.util
import struct
import sys
import zlib

SKIP = 77


def nacti_libcrypto():
    jmeno = ctypes.util.find_library("crypto")
    if not jmeno:
        sys.exit(SKIP)
    try:
        lib = ctypes.CDLL(jmeno)
        lib.BF_set_key
        lib.BF_ecb_encrypt
    except (OSError, AttributeError):
        sys.exit(SKIP)
    return lib


LIB = nacti_libcrypto()


class Blowfish:
    def __init__(self, klic: bytes):
        self.kontext = ctypes.create_string_buffer(4168 + 64)
        LIB.BF_set_key(self.kontext, len(klic), klic)

    def blok(self, data: bytes) -> bytes:
        out = ctypes.create_string_buffer(8)
        LIB.BF_ecb_encrypt(data, out, self.kontext, 1)
        return out.raw


def cfb8(bf: Blowfish, data: bytes, sifrovat: bool) -> bytes:
    registr = bytearray(8)  # all-zero initial block
    out = bytearray()
    for b in data:
        k = bf.blok(bytes(registr))[0]
        o = b ^ k
        out.append(o)
        registr = registr[1:] + bytes([o if sifrovat else b])
    return bytes(out)


def zabal(obsah: bytes) -> bytes:
    z = zlib.compressobj(-1, zlib.DEFLATED, 15, 8, zlib.Z_DEFAULT_STRATEGY)
    return struct.pack("<ii", 1, 8) + b"data.dmp" + struct.pack("<I", len(obsah) & 0xFFFFFFFF) + z.compress(obsah) + z.flush()


def rozbal(pack: bytes) -> bytes:
    n = struct.unpack_from("<i", pack, 4)[0]
    poz = 8 + min(n, 255)
    delka = struct.unpack_from("<i", pack, poz)[0]
    d = zlib.decompressobj(15)
    out = d.decompress(pack[poz + 4:], delka)
    if len(out) != delka:
        raise ValueError("stream shorter than the stored length")
    return out


def zasifruj(obsah: bytes, klic: bytes) -> bytes:
    pack = zabal(obsah)
    bf = Blowfish(klic)
    # CFB-8 over whole 8-byte chunks through one register; a short last chunk is
    # filled with the preceding chunk's ciphertext at the same positions.
    sifra = bytearray()
    blok = bytearray(8)
    registr = bytearray(8)
    for i in range(0, len(pack), 8):
        kus = pack[i:i + 8]
        blok[:len(kus)] = kus
        for j in range(8):
            k = bf.blok(bytes(registr))[0]
            blok[j] ^= k
            registr = registr[1:] + bytes([blok[j]])
        sifra += blok
    text = base64.b64encode(bytes(sifra))
    radky = b""
    for i in range(0, len(text), 76):
        radek = text[i:i + 76]
        radky += radek + (b"\r\n" if len(radek) == 76 else b"")
    return radky


def desifruj(kontejner: bytes, klic: bytes) -> bytes:
    sifra = base64.b64decode(kontejner.replace(b"\r", b"").replace(b"\n", b""), validate=True)
    return rozbal(cfb8(Blowfish(klic), sifra, False))


def main():
    prikaz, klic = sys.argv[1], sys.argv[2].encode("cp1250")
    data = open(sys.argv[3], "rb").read()
    if prikaz == "zasifruj":
        open(sys.argv[4], "wb").write(zasifruj(data, klic))
    elif prikaz == "desifruj":
        open(sys.argv[4], "wb").write(desifruj(data, klic))
    elif prikaz == "radek":
        # As the receiving point reads it: PocetVS from positions 42-44.
        radek = desifruj(data, klic).split(b"\r")[0].split(b"\n")[0]
        pocet = int(radek[41:44])
        print("PocetVS", pocet)
        print("PlatneHlasy", int(radek[35:41]))
        for p in range(pocet):
            hl = radek[59 + 323 * p: 59 + 323 * (p + 1)]
            print("HL", int(hl[20:23]), "Hlasy", int(hl[23:29]), "Kand1", int(hl[29:33]))
        ts = radek[59 + 323 * pocet: 59 + 323 * pocet + 250]
        print("TS Datum", ts[70:78].decode("cp1250"), "Kontrola", int(ts[217:228]))
        print("Zbytek", len(radek) - (59 + 323 * pocet + 250))
    else:
        sys.exit(2)


if __name__ == "__main__":
    main()
