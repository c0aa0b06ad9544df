/*
 * Keeps a per-precinct journal of typed fields as an append-only text file beside the data, whose
 * lines RozeberZurnal reads back for replay. Each line starts with a CRC-32 of the rest. A header
 * line names the precinct and carries two fingerprint strings; record lines carry time, type,
 * party, field and an escaped value, and the key has its own checksum. ZapisovacZurnalu appends
 * and syncs one line per write, prefixing the header to a new file's first line. RozeberZurnal
 * drops a torn last line and reports damaged ones with the nearest readable times around them.
 */
#include "entrylog/ZurnalOkrsku.h"

#include "data/NazvySouboru.h"
#include "platform/IoError.h"
#include "platform/PathResolver.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#include <zlib.h>

using ioerror::Operation;

namespace {

// Only the second format is written; the first, whose records have no time or key checksum, is
// still read.
const QByteArray kZnacka = QByteArrayLiteral("ZURNAL 2");
const QByteArray kZnacka1 = QByteArrayLiteral("ZURNAL 1");
const QString kFormatCasu = QStringLiteral("yyyy-MM-ddTHH:mm:ss");

// CRC-32 as 8 lowercase hex digits, zero-padded: 0x1a2b becomes '00001a2b', so each line's
// checksum field has a fixed width that overRadek cuts at position 8.
QByteArray crc(const QByteArray &zbytek)
{
    const uLong c =
        crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef *>(zbytek.constData()), uInt(zbytek.size()));
    return QByteArray::number(qulonglong(c), 16).rightJustified(8, '0');
}

QByteArray radek(const QByteArray &zbytek)
{
    return crc(zbytek) + ' ' + zbytek + '\n';
}

// Only backslash, line feed and carriage return are escaped, so a value never breaks its line;
// every other UTF-8 byte, spaces included, passes unchanged.
QByteArray zakoduj(const QString &hodnota)
{
    QByteArray r;
    for (const char c : hodnota.toUtf8()) {
        if (c == '\\')
            r += "\\\\";
        else if (c == '\n')
            r += "\\n";
        else if (c == '\r')
            r += "\\r";
        else
            r += c;
    }
    return r;
}

// The value of a line; nothing for an escape the writer never writes.
std::optional<QString> dekoduj(const QByteArray &b)
{
    QByteArray r;
    for (qsizetype i = 0; i < b.size(); ++i) {
        if (b.at(i) != '\\') {
            r += b.at(i);
            continue;
        }
        // A trailing lone backslash has nothing to escape, so the value is refused.
        if (++i >= b.size())
            return std::nullopt;
        switch (b.at(i)) {
        case '\\':
            r += '\\';
            break;
        case 'n':
            r += '\n';
            break;
        case 'r':
            r += '\r';
            break;
        default:
            return std::nullopt;
        }
    }
    return QString::fromUtf8(r);
}

// The rest of a whole line whose checksum holds, or nothing.
std::optional<QByteArray> overRadek(const QByteArray &radek)
{
    // Needs 8 checksum digits, a space and at least one byte; the checksum covers exactly what
    // follows the space, without the line end, as radek wrote it.
    if (radek.size() < 10 || radek.at(8) != ' ')
        return std::nullopt;
    QByteArray zbytek = radek.mid(9);
    if (crc(zbytek) != radek.left(8))
        return std::nullopt;
    return zbytek;
}

std::optional<int> cislo(const QByteArray &b)
{
    bool ok = false;
    const int v = b.toInt(&ok);
    // Besides what toInt refuses, an empty field and a leading '+' are refused; the writer
    // produces neither.
    if (!ok || b.isEmpty() || b.at(0) == '+')
        return std::nullopt;
    return v;
}

QString digest(const QByteArray &obsah)
{
    // Keeps 128 bits of the SHA-256 as 32 hex digits.
    return QString::fromLatin1(QCryptographicHash::hash(obsah, QCryptographicHash::Sha256).toHex().left(32));
}

// The bytes of a file; nothing when it does not exist.
Result<std::optional<QByteArray>> obsahSouboru(const QString &cesta)
{
    using R = Result<std::optional<QByteArray>>;
    QFile f(cesta);
    // A missing file is not an error; one that exists but cannot be opened or read is.
    if (!f.exists())
        return std::optional<QByteArray>();
    if (!f.open(QIODevice::ReadOnly))
        return R::failure(ioerror::text(Operation::Open, cesta, f.errorString()));
    const QByteArray b = f.readAll();
    if (f.error() != QFileDevice::NoError)
        return R::failure(ioerror::text(Operation::Read, cesta, f.errorString()));
    return std::optional<QByteArray>(b);
}

// Syncs the directory holding the path so a created or removed entry persists; failure to open or
// sync it is ignored.
void synchronizujAdresar(const QString &cesta)
{
    const int dfd =
        ::open(QFile::encodeName(QFileInfo(cesta).absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        (void)::fsync(dfd);
        ::close(dfd);
    }
}

Status smaz(const QString &cesta)
{
    const QByteArray c = QFile::encodeName(cesta);
    // A file already gone counts as deleted, so deleting twice succeeds.
    if (::unlink(c.constData()) != 0 && errno != ENOENT)
        return Status::failure(ioerror::fromErrno(Operation::Delete, cesta, errno));
    return Status();
}

} // namespace

// An invalid precinct gives an empty name, which ExistujeZurnal and SmazZurnal test before
// building a path.
QString NazevZurnalu(const IdentifikaceOkrsku &okrsek)
{
    const QString data = NazevDatovehoSouboru(QLatin1Char('E'), okrsek);
    return data.isEmpty() ? QString() : data + QStringLiteral(".zurnal");
}

QString CestaZurnalu(const QString &adresarDat, const IdentifikaceOkrsku &okrsek)
{
    return platform::resolvePath(platform::withSlash(adresarDat), NazevZurnalu(okrsek));
}

QString CestaPoskozenehoZurnalu(const QString &adresarDat, const IdentifikaceOkrsku &okrsek)
{
    return platform::resolvePath(platform::withSlash(adresarDat), NazevZurnalu(okrsek) + QStringLiteral(".poskozeny"));
}

bool ExistujeZurnal(const QString &adresarDat, const IdentifikaceOkrsku &okrsek)
{
    if (NazevZurnalu(okrsek).isEmpty())
        return false;
    const QFileInfo fi(CestaZurnalu(adresarDat, okrsek));
    // An empty file counts as no journal: the header is written only with the first record, so an
    // empty file holds nothing to replay.
    return fi.isFile() && fi.size() > 0;
}

Status SmazZurnal(const QString &adresarDat, const IdentifikaceOkrsku &okrsek, bool jenZurnal)
{
    if (NazevZurnalu(okrsek).isEmpty())
        return Status::failure(QStringLiteral("Neplatná identifikace okrsku pro žurnál."));
    const QString zurnal = CestaZurnalu(adresarDat, okrsek);
    if (Status s = smaz(zurnal); !s.ok())
        return s;
    // The damaged copy is deleted too unless only the journal is asked for; one directory sync
    // covers both removals.
    if (!jenZurnal) {
        if (Status s = smaz(CestaPoskozenehoZurnalu(adresarDat, okrsek)); !s.ok())
            return s;
    }
    synchronizujAdresar(zurnal);
    return Status();
}

Result<QString> OtiskDat(const QString &adresarDat, const IdentifikaceOkrsku &okrsek)
{
    // The 'O' file wins over 'E' when both exist; the result is its letter, ':' and a 32-digit
    // digest, or '-' when neither exists.
    for (const QChar druh : {QLatin1Char('O'), QLatin1Char('E')}) {
        if (!ExistujeDatovySoubor(adresarDat, druh, okrsek))
            continue;
        const QString cesta =
            platform::resolvePath(platform::withSlash(adresarDat), NazevDatovehoSouboru(druh, okrsek));
        const Result<std::optional<QByteArray>> b = obsahSouboru(cesta);
        if (!b.ok())
            return b.status();
        // A file that vanished between the existence check and the read is hashed as empty.
        return QString(druh) + QLatin1Char(':') + digest(b.value().value_or(QByteArray()));
    }
    return QStringLiteral("-");
}

Result<QString> OtiskOddilu(const QString &adresarDat)
{
    QByteArray vse;
    for (const QString &nazev : {soubory::Hlaso, soubory::Komise}) {
        const Result<std::optional<QByteArray>> b =
            obsahSouboru(platform::resolvePath(platform::withSlash(adresarDat), nazev));
        if (!b.ok())
            return b.status();
        // Each file enters as its size, ':' and its bytes, or '-' when missing, then '|'; the size
        // prefix fixes the boundary, so bytes moved from one file to the other change the digest.
        vse += b.value() ? QByteArray::number(b.value()->size()) + ':' + *b.value() : QByteArrayLiteral("-");
        vse += '|';
    }
    return digest(vse);
}

QByteArray RadekHlavicky(const HlavickaZurnalu &h)
{
    // Seven space-separated parts, the count RozeberZurnal requires of a header.
    return radek(kZnacka + ' ' + h.okrsek.Obec.toLatin1() + ' ' + QByteArray::number(h.okrsek.Okrsek) + ' ' +
                 QByteArray::number(h.okrsek.TypZastup) + ' ' + h.otiskDat.toLatin1() + ' ' + h.otiskOddilu.toLatin1());
}

QByteArray RadekZaznamu(const ZaznamZurnalu &z)
{
    // A record without a valid time gets the current time, so every written line has one.
    const QDateTime cas = z.cas.isValid() ? z.cas : QDateTime::currentDateTime();
    const QByteArray klic = cas.toString(kFormatCasu).toLatin1() + ' ' + QByteArray::number(z.typZastup) + ' ' +
                            QByteArray::number(z.strana) + ' ' + z.pole.toLatin1();
    // The key's own checksum lets the reader name the field and time when only the value is
    // damaged; the line's outer checksum covers key and value together.
    return radek(crc(klic) + ' ' + klic + ' ' + zakoduj(z.hodnota));
}

namespace {

// "<type> <party> <field> <value>" (the value may hold spaces of its own), completing `z`.
std::optional<ZaznamZurnalu> rozeberUdaj(const QByteArray &b, bool sHodnotou, ZaznamZurnalu z = {})
{
    // a, c and d are the first three spaces: '2 5 R_EdKand_3 17' gives type 2, party 5, field
    // R_EdKand_3 and value 17, and any later spaces belong to the value.
    const qsizetype a = b.indexOf(' ');
    const qsizetype c = a < 0 ? -1 : b.indexOf(' ', a + 1);
    qsizetype d = c < 0 ? -1 : b.indexOf(' ', c + 1);
    // Without a value, the field runs to the end of the text.
    if (!sHodnotou && c >= 0 && d < 0)
        d = b.size();
    if (d < 0)
        return std::nullopt;
    const std::optional<int> typ = cislo(b.left(a));
    const std::optional<int> strana = cislo(b.mid(a + 1, c - a - 1));
    if (!typ || !strana)
        return std::nullopt;
    z.typZastup = *typ;
    z.strana = *strana;
    z.pole = QString::fromLatin1(b.mid(c + 1, d - c - 1));
    // An empty field name, as from two adjacent spaces, means the line is no record.
    if (z.pole.isEmpty())
        return std::nullopt;
    if (sHodnotou) {
        const std::optional<QString> hodnota = dekoduj(b.mid(d + 1));
        if (!hodnota)
            return std::nullopt;
        z.hodnota = *hodnota;
    }
    return z;
}

// A record line of the second format: "<key checksum> <time> <type> <party> <field> <value>".
// `zbytek` is the line without its own checksum. With `jenKlic` the value is not read
// (the line is damaged), and the key alone must hold.
std::optional<ZaznamZurnalu> rozeberRadek2(const QByteArray &zbytek, bool jenKlic)
{
    // Parts 1 to 4 are time, type, party and field; a value with spaces spreads over parts 5
    // onward, and an empty value still yields an empty sixth part.
    const QList<QByteArray> p = zbytek.split(' ');
    if (p.size() < 6 || p.at(0).size() != 8)
        return std::nullopt;
    const QByteArray klic = p.at(1) + ' ' + p.at(2) + ' ' + p.at(3) + ' ' + p.at(4);
    if (crc(klic) != p.at(0))
        return std::nullopt;
    ZaznamZurnalu z;
    z.cas = QDateTime::fromString(QString::fromLatin1(p.at(1)), kFormatCasu);
    if (!z.cas.isValid())
        return std::nullopt;
    if (jenKlic)
        return rozeberUdaj(p.at(2) + ' ' + p.at(3) + ' ' + p.at(4), false, z);
    // The value starts after the 8-digit key checksum, a space, the time and a space, so
    // rozeberUdaj gets the original bytes, spaces included, not the split parts.
    return rozeberUdaj(zbytek.mid(9 + p.at(1).size() + 1), true, z);
}

} // namespace

ObsahZurnalu RozeberZurnal(const QByteArray &obsah)
{
    ObsahZurnalu r;
    QList<QByteArray> radky = obsah.split('\n');
    // What follows the last line end is a line cut short by the crash: never whole.
    radky.removeLast();
    QDateTime posledniCas; // of the last readable line
    for (qsizetype i = 0; i < radky.size(); ++i) {
        const bool posledni = i + 1 == radky.size();
        PoskozenyRadekZurnalu poskozeny;
        poskozeny.radek = int(i) + 1;
        const std::optional<QByteArray> zbytek = overRadek(radky.at(i));
        // The first line must be a readable header of either format with numeric precinct and
        // type; otherwise no record line is read.
        if (i == 0) {
            const QList<QByteArray> p = zbytek ? zbytek->split(' ') : QList<QByteArray>();
            const QByteArray znacka = p.size() >= 2 ? p.at(0) + ' ' + p.at(1) : QByteArray();
            const std::optional<int> okrsek = p.size() == 7 ? cislo(p.at(3)) : std::nullopt;
            const std::optional<int> typ = p.size() == 7 ? cislo(p.at(4)) : std::nullopt;
            if (!zbytek) {
                poskozeny.duvod = QStringLiteral("záhlaví žurnálu je poškozeno");
            } else if (p.size() != 7 || (znacka != kZnacka && znacka != kZnacka1) || !okrsek || !typ) {
                poskozeny.duvod = QStringLiteral("záhlaví žurnálu je neplatné");
            } else {
                r.maHlavicku = true;
                // The format decides how every following record line is parsed.
                r.verze = znacka == kZnacka ? 2 : 1;
                r.hlavicka.okrsek = IdentifikaceOkrsku{QString::fromLatin1(p.at(2)), *okrsek, *typ};
                r.hlavicka.otiskDat = QString::fromLatin1(p.at(5));
                r.hlavicka.otiskOddilu = QString::fromLatin1(p.at(6));
                continue;
            }
            // Without its header nothing says which stored files the lines build on.
            if (!posledni)
                r.poskozene << poskozeny;
            break;
        }
        const std::optional<ZaznamZurnalu> z =
            !zbytek ? std::nullopt : (r.verze == 2 ? rozeberRadek2(*zbytek, false) : rozeberUdaj(*zbytek, true));
        if (z) {
            // A record of another representative type than the header's is not replayed but
            // reported with the record attached.
            if (z->typZastup == r.hlavicka.okrsek.TypZastup) {
                r.zaznamy << *z;
                posledniCas = z->cas.isValid() ? z->cas : posledniCas;
                continue;
            }
            poskozeny.duvod = QStringLiteral("údaj patří k typu zastupitelstva %1").arg(z->typZastup);
            poskozeny.zaznam = z;
        } else {
            // The reason tells a failed checksum from a checksummed line that has no record shape.
            poskozeny.duvod =
                zbytek ? QStringLiteral("řádek nemá tvar údaje") : QStringLiteral("kontrolní součet nesouhlasí");
            // The field of a line whose value is damaged can still be named.
            if (const std::optional<ZaznamZurnalu> klic =
                    r.verze == 2 ? rozeberRadek2(radky.at(i).mid(9), true) : std::nullopt) {
                // The key is parsed after the line's checksum without checking it; it counts only
                // when its own key checksum holds, which first-format lines lack.
                poskozeny.zaznam = klic;
                poskozeny.duvod = QStringLiteral("hodnota je poškozena");
            }
        }
        // A damaged last line is the write the crash interrupted; before whole lines it
        // is damage: the whole lines after it are replayed, and it is reported.
        if (posledni)
            break;
        // po is the time of the last readable line before the damage; a damaged line whose key
        // gives a time moves it forward for later damaged lines.
        poskozeny.po = posledniCas;
        if (poskozeny.zaznam && poskozeny.zaznam->cas.isValid())
            posledniCas = poskozeny.zaznam->cas;
        r.poskozene << poskozeny;
    }
    // The next readable time after each damaged line.
    for (PoskozenyRadekZurnalu &p : r.poskozene) {
        // radek is 1-based, so j starts at the line right after the damaged one; the first later
        // line whose key parses gives pred, which stays invalid for the first format.
        for (qsizetype j = p.radek; j < radky.size() && !p.pred.isValid(); ++j) {
            if (const std::optional<ZaznamZurnalu> z =
                    r.verze == 2 ? rozeberRadek2(radky.at(j).mid(9), true) : std::nullopt)
                p.pred = z->cas;
        }
    }
    return r;
}

// Releases the descriptor; the file stays.
ZapisovacZurnalu::~ZapisovacZurnalu()
{
    zavri();
}

void ZapisovacZurnalu::nastav(const QString &cesta, const HlavickaZurnalu &hlavicka, bool pokracovat)
{
    // Closes any open descriptor, so the next pripis opens the new path; nothing is created here.
    zavri();
    m_cesta = cesta;
    m_hlavicka = hlavicka;
    m_pokracovat = pokracovat;
}

void ZapisovacZurnalu::zavri()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

Status ZapisovacZurnalu::otevri()
{
    const QByteArray c = QFile::encodeName(m_cesta);
    // O_APPEND puts each write at the end; O_NOFOLLOW refuses a symbolic link as the last name;
    // without pokracovat an existing file is truncated on open.
    const int flags = O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOFOLLOW | (m_pokracovat ? 0 : O_TRUNC);
    m_fd = ::open(c.constData(), flags, 0666);
    if (m_fd < 0)
        return Status::failure(ioerror::fromErrno(Operation::Open, m_cesta, errno));
    const off_t konec = ::lseek(m_fd, 0, SEEK_END);
    // m_delka is the length of whole lines so far: pripis truncates back to it on failure and
    // writes the header when it is zero.
    m_delka = konec < 0 ? 0 : qint64(konec);
    return Status();
}

Status ZapisovacZurnalu::pripis(const ZaznamZurnalu &z)
{
    // nastav must have set a path; the file opens lazily on the first line.
    if (m_cesta.isEmpty())
        return Status::failure(QStringLiteral("Žurnál okrsku není otevřen."));
    if (m_fd < 0) {
        if (Status s = otevri(); !s.ok())
            return s;
    }
    // Zero length covers both a new file and one truncated on open, so the header is always the
    // first line.
    const bool novy = m_delka == 0;
    // One write per line (a new journal's header goes with its first line): a crash leaves
    // at most this line cut short, which the replay drops.
    const QByteArray r = (novy ? RadekHlavicky(m_hlavicka) : QByteArray()) + RadekZaznamu(z);
    ssize_t n;
    do {
        n = ::write(m_fd, r.constData(), size_t(r.size()));
    } while (n < 0 && errno == EINTR);
    // A short write sets no errno, so it is reported as a full disk.
    int chyba = n == r.size() ? 0 : (n < 0 ? errno : ENOSPC);
    Operation op = Operation::Write;
    // The line is made durable before success is returned; a sync failure is reported as such.
    if (chyba == 0 && ::fdatasync(m_fd) != 0) {
        chyba = errno;
        op = Operation::Sync;
    }
    // m_delka stays unchanged on failure, so a retry still writes the header if the file was new;
    // if truncating fails, the descriptor closes and the next pripis reopens and measures the file
    // again.
    if (chyba != 0) {
        // What was written of this line goes, so that the next line follows whole lines
        // only. (A journal that cannot be cut back keeps its lines: the replay stops at the
        // torn one and says so.)
        if (::ftruncate(m_fd, off_t(m_delka)) != 0)
            zavri();
        return Status::failure(ioerror::fromErrno(op, m_cesta, chyba));
    }
    m_delka += r.size();
    // After the first line, a reopen following zavri appends instead of truncating what was
    // written.
    m_pokracovat = true;
    // The new file's name must survive a power cut as well.
    if (novy)
        synchronizujAdresar(m_cesta);
    return Status();
}

Status ZapisovacZurnalu::vyprazdni()
{
    // After deletion the next pripis creates the file again with O_TRUNC and, as its length starts
    // at zero, with a header.
    zavri();
    m_pokracovat = false;
    if (m_cesta.isEmpty())
        return Status();
    if (Status s = smaz(m_cesta); !s.ok())
        return s;
    synchronizujAdresar(m_cesta);
    return Status();
}
