/*
 * Turns system error numbers and libzip error codes into short Czech reasons, and builds the
 * one-line Czech messages the platform code returns in a failed Status. describeErrno and
 * describeZipError give the reason. The text function puts that reason into one sentence naming
 * the operation and the path. fromErrno and shortRead are shortcuts over text. The write code
 * (FdDevice, prepare, the file-set renames) passes the errno it saved right after the failing
 * call.
 */
#include "platform/IoError.h"

#include "platform/ZipError.h"

#include <QDir>
#include <cerrno>
#include <zip.h>

namespace ioerror {

// Only the errors a user is likely to meet get their own wording. EACCES/EPERM, EMFILE/ENFILE and
// ENODEV/ENXIO each share one text. Zero gives the unknown-error text, and any other number is
// shown as it is: 40 gives "systémová chyba 40". FdDevice gets ENOSPC from a write that returned
// zero bytes, so that case reads as a full disk.
QString describeErrno(int err)
{
    switch (err) {
    case ENOENT:
        return QStringLiteral("soubor nebo adresář neexistuje");
    case EACCES:
    case EPERM:
        return QStringLiteral("přístup byl odepřen");
    case ENOSPC:
        return QStringLiteral("na disku není volné místo");
    case EDQUOT:
        return QStringLiteral("byla překročena kvóta disku");
    case EROFS:
        return QStringLiteral("disk je chráněn proti zápisu");
    case EISDIR:
        return QStringLiteral("cesta vede na adresář");
    case ENOTDIR:
        return QStringLiteral("část cesty není adresář");
    case EIO:
        return QStringLiteral("chyba zařízení");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("je otevřeno příliš mnoho souborů");
    case EBUSY:
        return QStringLiteral("soubor nebo zařízení je používáno");
    case EEXIST:
        return QStringLiteral("soubor již existuje");
    case ENAMETOOLONG:
        return QStringLiteral("název souboru je příliš dlouhý");
    case ENODEV:
    case ENXIO:
        return QStringLiteral("zařízení není k dispozici");
    case EFBIG:
        return QStringLiteral("soubor je příliš velký");
    case 0:
        return QStringLiteral("neznámá chyba");
    default:
        return QStringLiteral("systémová chyba %1").arg(err);
    }
}

// ZIP_ER_OK returns at once and never gets a system suffix. Every other code picks a base text
// first, and an unlisted code shows its number, like describeErrno's default.
QString describeZipError(int zipError, int systemError)
{
    QString text;
    switch (zipError) {
    case ZIP_ER_OK:
        return QStringLiteral("bez chyby");
    case ZIP_ER_MULTIDISK:
        text = QStringLiteral("archiv rozdělený na více částí není podporován");
        break;
    case ZIP_ER_RENAME:
        text = QStringLiteral("dočasný soubor nelze přejmenovat");
        break;
    case ZIP_ER_CLOSE:
        text = QStringLiteral("archiv nelze uzavřít");
        break;
    case ZIP_ER_SEEK:
        text = QStringLiteral("chyba při posunu v archivu");
        break;
    case ZIP_ER_READ:
        text = QStringLiteral("chyba při čtení archivu");
        break;
    case ZIP_ER_WRITE:
        text = QStringLiteral("chyba při zápisu archivu");
        break;
    case ZIP_ER_CRC:
        text = QStringLiteral("kontrolní součet obsahu nesouhlasí (archiv je poškozen)");
        break;
    case ZIP_ER_ZIPCLOSED:
        text = QStringLiteral("archiv byl uzavřen");
        break;
    case ZIP_ER_NOENT:
        text = QStringLiteral("soubor nebo adresář neexistuje");
        break;
    case ZIP_ER_EXISTS:
        text = QStringLiteral("soubor již existuje");
        break;
    case ZIP_ER_OPEN:
        text = QStringLiteral("archiv nelze otevřít");
        break;
    case ZIP_ER_TMPOPEN:
        text = QStringLiteral("dočasný soubor nelze vytvořit");
        break;
    case ZIP_ER_ZLIB:
        text = QStringLiteral("komprimovaná data jsou poškozena");
        break;
    case ZIP_ER_MEMORY:
        text = QStringLiteral("nedostatek paměti");
        break;
    case ZIP_ER_CHANGED:
        text = QStringLiteral("položka archivu byla změněna");
        break;
    case ZIP_ER_COMPNOTSUPP:
        text = QStringLiteral("metoda komprese není podporována");
        break;
    case ZIP_ER_EOF:
        text = QStringLiteral("archiv předčasně končí");
        break;
    case ZIP_ER_INVAL:
        text = QStringLiteral("neplatný požadavek");
        break;
    case ZIP_ER_NOZIP:
        text = QStringLiteral("soubor není archiv ZIP");
        break;
    case ZIP_ER_INTERNAL:
        text = QStringLiteral("vnitřní chyba knihovny archivů");
        break;
    case ZIP_ER_INCONS:
        text = QStringLiteral("archiv je nekonzistentní (poškozen)");
        break;
    case ZIP_ER_REMOVE:
        text = QStringLiteral("soubor nelze odstranit");
        break;
    case ZIP_ER_DELETED:
        text = QStringLiteral("položka archivu byla smazána");
        break;
    case ZIP_ER_ENCRNOTSUPP:
        text = QStringLiteral("šifrování není podporováno");
        break;
    case ZIP_ER_RDONLY:
        text = QStringLiteral("archiv je jen pro čtení");
        break;
    case ZIP_ER_NOPASSWD:
        text = QStringLiteral("archiv vyžaduje heslo");
        break;
    case ZIP_ER_WRONGPASSWD:
        text = QStringLiteral("chybné heslo archivu");
        break;
    default:
        text = QStringLiteral("chyba archivu %1").arg(zipError);
        break;
    }
    // The system number is added only when it is positive, and never for ZLIB or CRC errors. For
    // example, ZIP_ER_WRITE with ENOSPC gives the archive-write text followed by "(na disku není
    // volné místo)".
    if (systemError > 0 && zipError != ZIP_ER_ZLIB && zipError != ZIP_ER_CRC)
        text += QStringLiteral(" (") + describeErrno(systemError) + QLatin1Char(')');
    return text;
}

// Each phrase is worded to stand between "při" and "souboru" in the sentence text builds. That is
// why Seek and MakeDir end in a preposition. The empty return after the switch covers a value
// outside the enum.
static QString operationText(Operation op)
{
    switch (op) {
    case Operation::Open:
        return QStringLiteral("otevírání");
    case Operation::Create:
        return QStringLiteral("vytváření");
    case Operation::Read:
        return QStringLiteral("čtení");
    case Operation::Write:
        return QStringLiteral("zápisu");
    case Operation::Seek:
        return QStringLiteral("posunu v");
    case Operation::Close:
        return QStringLiteral("uzavírání");
    case Operation::Delete:
        return QStringLiteral("mazání");
    case Operation::Rename:
        return QStringLiteral("přejmenování");
    case Operation::Sync:
        return QStringLiteral("ukládání na disk");
    case Operation::MakeDir:
        return QStringLiteral("vytváření adresáře pro");
    case Operation::Copy:
        return QStringLiteral("kopírování");
    }
    return QString();
}

// The reason should come without a final full stop, because the sentence adds one. The path is
// shown with native separators. Example: Rename of /a/b with describeErrno(EXDEV) reads "Chyba
// vstupu/výstupu při přejmenování souboru „/a/b“: systémová chyba 18."
QString text(Operation op, const QString &path, const QString &reason)
{
    return QStringLiteral("Chyba vstupu/výstupu při %1 souboru „%2“: %3.")
        .arg(operationText(op), QDir::toNativeSeparators(path), reason);
}

// The err passed in must be the errno saved right after the failing call. A later system call
// could overwrite the live errno.
QString fromErrno(Operation op, const QString &path, int err)
{
    return text(op, path, describeErrno(err));
}

// Used when a file ends before a whole record could be read. No system error exists then, so a
// fixed reason stands in its place.
QString shortRead(const QString &path)
{
    return text(Operation::Read, path, QStringLiteral("soubor je kratší, než je délka záznamu"));
}

} // namespace ioerror
