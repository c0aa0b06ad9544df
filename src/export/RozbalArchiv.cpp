/*
 * Extracts a zip archive into a directory without letting any entry land outside it. Failures
 * before the entries (opening the archive, or creating or resolving the target) end at once. A bad
 * entry is reported and skipped while the rest are still extracted, and the first problem is
 * returned. Each file goes through the atomic writer, so an existing file is replaced rather than
 * written through.
 */
#include "export/Unlib.h"

#include "platform/AtomicWrite.h"
#include "platform/IoError.h"
#include "platform/ZipError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

using ioerror::Operation;

namespace {

// Names are checked as they stand and once more after the path is resolved, so that
// neither "..", an absolute name, nor a symbolic link already in the target directory
// can lead a write outside it.
bool jeBezpecnyNazev(const QString &nazev)
{
    if (nazev.isEmpty() || nazev.startsWith(QLatin1Char('/')) || nazev.startsWith(QLatin1Char('\\')))
        return false;
    // Any name containing two dots in a row is refused, as is one with a NUL character.
    if (nazev.contains(QLatin1String("..")) || nazev.contains(QChar(0)))
        return false;
    if (nazev.size() >= 2 && nazev.at(1) == QLatin1Char(':'))
        return false; // a drive letter
    return true;
}

bool jeUvnitr(const QString &koren, const QString &cesta)
{
    // The added "/" keeps a sibling from passing: for the root "/data/x", "/data/x2/f" is refused
    // while "/data/x/f" is accepted.
    return cesta == koren || cesta.startsWith(koren + QLatin1Char('/'));
}

class Archiv
{
public:
    // Owns the open archive; zip_discard closes it on every return path without writing anything
    // back.
    explicit Archiv(zip_t *z) : m_z(z) {}
    ~Archiv()
    {
        if (m_z)
            zip_discard(m_z);
    }
    zip_t *get() const { return m_z; }

private:
    zip_t *m_z;
};

} // namespace

Status RozbalArchiv(const QString &archiv, const QString &adresar)
{
    // The first problem; the later entries are still extracted.
    std::optional<Status> prvni;
    auto poznamenej = [&](const QString &text) {
        if (!prvni)
            prvni = Status::failure(text);
    };

    int kod = 0;
    Archiv za(zip_open(QFile::encodeName(archiv).constData(), ZIP_RDONLY, &kod));
    if (!za.get()) {
        zip_error_t e;
        zip_error_init_with_code(&e, kod);
        poznamenej(
            QStringLiteral("Archiv „%1“ nelze otevřít: %2.")
                .arg(QDir::toNativeSeparators(archiv), ioerror::describeZipError(kod, zip_error_code_system(&e))));
        zip_error_fini(&e);
        return *prvni;
    }

    if (!QDir().mkpath(adresar)) {
        poznamenej(ioerror::fromErrno(Operation::MakeDir, adresar, errno ? errno : EACCES));
        return *prvni;
    }
    // The canonical path resolves symbolic links in the target itself, and every later inside
    // check compares against it. It is empty when the path cannot be resolved.
    const QString koren = QFileInfo(adresar).canonicalFilePath();
    if (koren.isEmpty()) {
        poznamenej(ioerror::fromErrno(Operation::Open, adresar, ENOENT));
        return *prvni;
    }

    const zip_int64_t pocet = zip_get_num_entries(za.get(), 0);
    for (zip_int64_t i = 0; i < pocet; ++i) {
        const char *jmenoC = zip_get_name(za.get(), zip_uint64_t(i), ZIP_FL_ENC_GUESS);
        const QString nazev = jmenoC ? QString::fromUtf8(jmenoC) : QString();
        const QString popis = QStringLiteral("Položka „%1“ archivu „%2“").arg(nazev, QDir::toNativeSeparators(archiv));

        zip_uint8_t os = 0;
        zip_uint32_t atributy = 0;
        zip_file_get_external_attributes(za.get(), zip_uint64_t(i), 0, &os, &atributy);
        // Entries made on Unix keep the file mode in the upper 16 bits of the external attributes.
        // Other systems give 0, so neither the link check nor the permissions apply to them.
        const mode_t rezim = (os == ZIP_OPSYS_UNIX) ? mode_t(atributy >> 16) : 0;
        if (!jeBezpecnyNazev(nazev) || S_ISLNK(rezim)) {
            poznamenej(popis + QStringLiteral(" nebyla rozbalena: její název nebo druh by vedl mimo cílový adresář."));
            continue;
        }
        const QString cil = QDir::cleanPath(koren + QLatin1Char('/') + nazev);
        if (!jeUvnitr(koren, cil)) {
            poznamenej(popis + QStringLiteral(" nebyla rozbalena: vedla by mimo cílový adresář."));
            continue;
        }
        // A name ending in "/" is a directory entry, and creating it above is all it needs.
        const bool jeAdresar = nazev.endsWith(QLatin1Char('/'));
        const QString rodic = jeAdresar ? cil : QFileInfo(cil).absolutePath();
        // The parent is checked again by its canonical path after creation, which catches a
        // directory in the target that is a symbolic link leading elsewhere.
        if (!QDir().mkpath(rodic) || !jeUvnitr(koren, QFileInfo(rodic).canonicalFilePath())) {
            poznamenej(popis +
                       QStringLiteral(" nebyla rozbalena: adresář „%1“ nelze vytvořit uvnitř cíle.").arg(rodic));
            continue;
        }
        if (jeAdresar)
            continue;

        zip_file_t *zf = zip_fopen_index(za.get(), zip_uint64_t(i), 0);
        if (!zf) {
            poznamenej(popis + QStringLiteral(" nelze číst: %1.")
                                   .arg(ioerror::describeZipError(zip_error_code_zip(zip_get_error(za.get())),
                                                                  zip_error_code_system(zip_get_error(za.get())))));
            continue;
        }
        // Into a temporary file first and renamed over the target: an existing file
        // (or a symbolic link of that name) is replaced, never written through.
        platform::AtomicWriteOptions volby;
        // Example: mode 0104755 keeps 0755, and mode 0 passes -1.
        volby.permissions = (rezim & 0777) ? int(rezim & 0777) : -1; // never set-id bits from an archive
        volby.keepPermissions = false;
        const Status zapsano = platform::writeFileAtomically(
            cil,
            [&](QIODevice &vystup) {
                char buf[64 * 1024];
                for (;;) {
                    // The entry is read in 64 KiB chunks until zip_fread returns 0. A negative
                    // count means damaged data and fails this entry's write.
                    const zip_int64_t n = zip_fread(zf, buf, sizeof buf);
                    if (n < 0)
                        return Status::failure(
                            popis + QStringLiteral(" je poškozena: %1.")
                                        .arg(ioerror::describeZipError(zip_error_code_zip(zip_file_get_error(zf)),
                                                                       zip_error_code_system(zip_file_get_error(zf)))));
                    // A failed write is reported by the device.
                    if (n == 0 || vystup.write(buf, n) != n)
                        return Status();
                }
            },
            volby);
        // Closed whether or not the write succeeded, before the next entry is opened.
        zip_fclose(zf);
        if (!zapsano.ok())
            poznamenej(zapsano.error());
    }
    return prvni.value_or(Status());
}
