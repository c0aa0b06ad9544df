/*
 * Keeps a per-precinct journal of entered values that is replayed after a crash, and computes
 * fingerprints of the data files. Each line holds the CRC-32 of the rest as 8 hex digits, a space,
 * the rest and '\n'. The first line is a header with the precinct and the fingerprints, and every
 * later line is "<type> <party> <field> <escaped value>". ZapisovacZurnalu appends one synced
 * write per line and writes the header together with a new file's first record. RozeberZurnal
 * reads the lines back in order and stops at the first one that is not whole.
 */
#include "export/ZurnalOkrsku.h"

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

const QByteArray kZnacka = QByteArrayLiteral("ZURNAL 1");

QByteArray crc(const QByteArray &zbytek)
{
    const uLong c =
        crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef *>(zbytek.constData()), uInt(zbytek.size()));
    // The hex digits are lowercase and padded to eight, so 0x1a2b becomes "00001a2b"; overRadek
    // compares against this exact spelling.
    return QByteArray::number(qulonglong(c), 16).rightJustified(8, '0');
}

QByteArray radek(const QByteArray &zbytek)
{
    return crc(zbytek) + ' ' + zbytek + '\n';
}

QByteArray zakoduj(const QString &hodnota)
{
    QByteArray r;
    // Works on the UTF-8 bytes, so multibyte characters pass unchanged. Line breaks become "\n"
    // and "\r" so a value never splits its line, and a backslash is doubled so decoding is
    // unambiguous. Spaces stay, which is why the parser takes the value as everything after the
    // third space.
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

bool dekoduj(const QByteArray &b, QString *hodnota)
{
    QByteArray r;
    for (qsizetype i = 0; i < b.size(); ++i) {
        if (b.at(i) != '\\') {
            r += b.at(i);
            continue;
        }
        // A trailing lone backslash, or an escape other than the three known ones, rejects the
        // whole value.
        if (++i >= b.size())
            return false;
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
            return false;
        }
    }
    *hodnota = QString::fromUtf8(r);
    return true;
}

// The rest of a whole line whose checksum holds, or nothing.
bool overRadek(const QByteArray &radek, QByteArray *zbytek)
{
    // Ten bytes is the minimum: 8 hex digits, the space and at least one byte of content.
    if (radek.size() < 10 || radek.at(8) != ' ')
        return false;
    *zbytek = radek.mid(9);
    return crc(*zbytek) == radek.left(8);
}

bool cislo(const QByteArray &b, int *v)
{
    bool ok = false;
    *v = b.toInt(&ok);
    // Refuses a leading '+', so that "+5" and "5" are not both read as the same number.
    return ok && !b.isEmpty() && (b.at(0) != '+');
}

QString digest(const QByteArray &obsah)
{
    // Keeps the first 32 hex digits, which are the first 128 bits of the SHA-256.
    return QString::fromLatin1(QCryptographicHash::hash(obsah, QCryptographicHash::Sha256).toHex().left(32));
}

// The bytes of a file, empty when it does not exist.
Result<QByteArray> obsahSouboru(const QString &cesta, bool *existuje)
{
    QFile f(cesta);
    *existuje = f.exists();
    // A missing file gives empty bytes with *existuje false, so callers can tell an absent file
    // from an empty one.
    if (!*existuje)
        return QByteArray();
    if (!f.open(QIODevice::ReadOnly))
        return Result<QByteArray>::failure(ioerror::text(Operation::Open, cesta, f.errorString()));
    const QByteArray b = f.readAll();
    if (f.error() != QFileDevice::NoError)
        return Result<QByteArray>::failure(ioerror::text(Operation::Read, cesta, f.errorString()));
    return b;
}

void synchronizujAdresar(const QString &cesta)
{
    // A sync of the directory makes a file's creation or removal survive a power cut; a failure
    // here is ignored.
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
    // ENOENT counts as success, so removing a journal that does not exist is not an error.
    if (::unlink(c.constData()) != 0 && errno != ENOENT)
        return Status::failure(ioerror::fromErrno(Operation::Delete, cesta, errno));
    return Status();
}

} // namespace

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
    // An empty journal file counts as no journal.
    return fi.isFile() && fi.size() > 0;
}

Status SmazZurnal(const QString &adresarDat, const IdentifikaceOkrsku &okrsek, bool jenZurnal)
{
    if (NazevZurnalu(okrsek).isEmpty())
        return Status::failure(QStringLiteral("Neplatná identifikace okrsku pro žurnál."));
    const QString zurnal = CestaZurnalu(adresarDat, okrsek);
    if (Status s = smaz(zurnal); !s.ok())
        return s;
    if (!jenZurnal) {
        // The damaged copy is removed as well unless jenZurnal asks to keep it.
        if (Status s = smaz(CestaPoskozenehoZurnalu(adresarDat, okrsek)); !s.ok())
            return s;
    }
    synchronizujAdresar(zurnal);
    return Status();
}

Result<QString> OtiskDat(const QString &adresarDat, const IdentifikaceOkrsku &okrsek)
{
    // 'O' is tried before 'E', and the first that exists gives e.g. "O:" plus 32 hex digits; "-"
    // means neither exists.
    for (const QChar druh : {QLatin1Char('O'), QLatin1Char('E')}) {
        if (!ExistujeDatovySoubor(adresarDat, druh, okrsek))
            continue;
        const QString cesta =
            platform::resolvePath(platform::withSlash(adresarDat), NazevDatovehoSouboru(druh, okrsek));
        bool existuje = false;
        Result<QByteArray> b = obsahSouboru(cesta, &existuje);
        if (!b.ok())
            return b.status();
        return QString(druh) + QLatin1Char(':') + digest(b.value());
    }
    return QStringLiteral("-");
}

Result<QString> OtiskOddilu(const QString &adresarDat)
{
    QByteArray vse;
    for (const QString &nazev : {soubory::Hlaso, soubory::Komise}) {
        bool existuje = false;
        Result<QByteArray> b = obsahSouboru(platform::resolvePath(platform::withSlash(adresarDat), nazev), &existuje);
        if (!b.ok())
            return b.status();
        // The length prefix and the '|' separator keep different splits of bytes between the two
        // files apart, and "-" keeps an absent file apart from an empty one ("0:"). For example,
        // Hlaso "ab" with Komise absent hashes "2:ab|-|".
        vse += existuje ? QByteArray::number(b->size()) + ':' + b.value() : QByteArrayLiteral("-");
        vse += '|';
    }
    return digest(vse);
}

QByteArray RadekHlavicky(const HlavickaZurnalu &h)
{
    // The parser expects exactly seven space-separated parts (the marker counts as two), so none
    // of these fields may contain a space.
    return radek(kZnacka + ' ' + h.okrsek.Obec.toLatin1() + ' ' + QByteArray::number(h.okrsek.Okrsek) + ' ' +
                 QByteArray::number(h.okrsek.TypZastup) + ' ' + h.otiskDat.toLatin1() + ' ' + h.otiskOddilu.toLatin1());
}

QByteArray RadekZaznamu(const ZaznamZurnalu &z)
{
    // The field name is taken from between the second and third spaces, so it must not contain a
    // space; only the value is escaped.
    return radek(QByteArray::number(z.typZastup) + ' ' + QByteArray::number(z.strana) + ' ' + z.pole.toLatin1() + ' ' +
                 zakoduj(z.hodnota));
}

ObsahZurnalu RozeberZurnal(const QByteArray &obsah)
{
    ObsahZurnalu r;
    // Empty content splits into one empty element, so the list is never empty when its last
    // element is removed.
    QList<QByteArray> radky = obsah.split('\n');
    // What follows the last line end is a line cut short by the crash: never whole.
    radky.removeLast();
    for (qsizetype i = 0; i < radky.size(); ++i) {
        const bool posledni = i + 1 == radky.size();
        QString duvod;
        QByteArray zbytek;
        if (!overRadek(radky.at(i), &zbytek)) {
            duvod = QStringLiteral("kontrolní součet nesouhlasí");
        } else if (i == 0) {
            const QList<QByteArray> p = zbytek.split(' ');
            int okrsek = 0, typ = 0;
            // The marker is rebuilt from its two parts because splitting at spaces cut it in two.
            if (p.size() != 7 || p.at(0) + ' ' + p.at(1) != kZnacka || !cislo(p.at(3), &okrsek) ||
                !cislo(p.at(4), &typ)) {
                duvod = QStringLiteral("záhlaví žurnálu je neplatné");
            } else {
                r.maHlavicku = true;
                r.hlavicka.okrsek = IdentifikaceOkrsku{QString::fromLatin1(p.at(2)), okrsek, typ};
                r.hlavicka.otiskDat = QString::fromLatin1(p.at(5));
                r.hlavicka.otiskOddilu = QString::fromLatin1(p.at(6));
                continue;
            }
        } else {
            // "<type> <party> <field> <value>": the value may hold spaces of its own.
            const qsizetype a = zbytek.indexOf(' ');
            const qsizetype b = a < 0 ? -1 : zbytek.indexOf(' ', a + 1);
            const qsizetype c = b < 0 ? -1 : zbytek.indexOf(' ', b + 1);
            ZaznamZurnalu z;
            if (c < 0 || !cislo(zbytek.left(a), &z.typZastup) || !cislo(zbytek.mid(a + 1, b - a - 1), &z.strana) ||
                !dekoduj(zbytek.mid(c + 1), &z.hodnota)) {
                duvod = QStringLiteral("řádek nemá tvar údaje");
            } else {
                z.pole = QString::fromLatin1(zbytek.mid(b + 1, c - b - 1));
                if (z.pole.isEmpty()) {
                    duvod = QStringLiteral("řádek nemá tvar údaje");
                } else if (z.typZastup != r.hlavicka.okrsek.TypZastup) {
                    duvod = QStringLiteral("údaj patří k typu zastupitelstva %1").arg(z.typZastup);
                } else {
                    r.zaznamy << z;
                    continue;
                }
            }
        }
        // A damaged last line is the write the crash interrupted; before whole lines it
        // is damage the replay must not step over.
        if (!posledni) {
            r.poskozenyRadek = int(i) + 1;
            r.duvod = duvod;
        }
        // Every failure ends the reading, so no line after a damaged one is used.
        break;
    }
    return r;
}

ZapisovacZurnalu::~ZapisovacZurnalu()
{
    zavri();
}

void ZapisovacZurnalu::nastav(const QString &cesta, const HlavickaZurnalu &hlavicka, bool pokracovat)
{
    // The file is not opened here; pripis opens it on its first call.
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
    // Appending keeps every write at the end. Without pokracovat, the first open truncates and
    // starts a new journal, and O_NOFOLLOW refuses a symbolic link at the path.
    const int flags = O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOFOLLOW | (m_pokracovat ? 0 : O_TRUNC);
    m_fd = ::open(c.constData(), flags, 0666);
    if (m_fd < 0)
        return Status::failure(ioerror::fromErrno(Operation::Open, m_cesta, errno));
    const off_t konec = ::lseek(m_fd, 0, SEEK_END);
    // The length decides whether the next line needs the header and is also the point a failed
    // write is cut back to.
    m_delka = konec < 0 ? 0 : qint64(konec);
    return Status();
}

Status ZapisovacZurnalu::pripis(const ZaznamZurnalu &z)
{
    if (m_cesta.isEmpty())
        return Status::failure(QStringLiteral("Žurnál okrsku není otevřen."));
    if (m_fd < 0) {
        if (Status s = otevri(); !s.ok())
            return s;
    }
    const bool novy = m_delka == 0;
    // One write per line (a new journal's header goes with its first line): a crash leaves
    // at most this line cut short, which the replay drops.
    const QByteArray r = (novy ? RadekHlavicky(m_hlavicka) : QByteArray()) + RadekZaznamu(z);
    ssize_t n;
    do {
        n = ::write(m_fd, r.constData(), size_t(r.size()));
    } while (n < 0 && errno == EINTR);
    // A short write without an errno is reported as ENOSPC.
    int chyba = n == r.size() ? 0 : (n < 0 ? errno : ENOSPC);
    Operation op = Operation::Write;
    if (chyba == 0 && ::fdatasync(m_fd) != 0) {
        chyba = errno;
        op = Operation::Sync;
    }
    if (chyba != 0) {
        // What was written of this line goes, so that the next line follows whole lines
        // only. (A journal that cannot be cut back keeps its lines: the replay stops at the
        // torn one and says so.)
        if (::ftruncate(m_fd, off_t(m_delka)) != 0)
            zavri();
        return Status::failure(ioerror::fromErrno(op, m_cesta, chyba));
    }
    m_delka += r.size();
    // From now on a reopen keeps the written lines instead of truncating them.
    m_pokracovat = true;
    // The new file's name must survive a power cut as well.
    if (novy)
        synchronizujAdresar(m_cesta);
    return Status();
}

Status ZapisovacZurnalu::vyprazdni()
{
    zavri();
    // With the file removed and pokracovat cleared, the next pripis starts a new journal with a
    // header.
    m_pokracovat = false;
    if (m_cesta.isEmpty())
        return Status();
    if (Status s = smaz(m_cesta); !s.ok())
        return s;
    synchronizujAdresar(m_cesta);
    return Status();
}
