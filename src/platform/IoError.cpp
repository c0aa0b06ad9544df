#include "platform/IoError.h"

#include <QDir>
#include <cerrno>

namespace ioerror {

QString describeErrno(int err)
{
    switch (err) {
    case ENOENT: return QStringLiteral("soubor nebo adresář neexistuje");
    case EACCES:
    case EPERM: return QStringLiteral("přístup byl odepřen");
    case ENOSPC: return QStringLiteral("na disku není volné místo");
    case EDQUOT: return QStringLiteral("byla překročena kvóta disku");
    case EROFS: return QStringLiteral("disk je chráněn proti zápisu");
    case EISDIR: return QStringLiteral("cesta vede na adresář");
    case ENOTDIR: return QStringLiteral("část cesty není adresář");
    case EIO: return QStringLiteral("chyba zařízení");
    case EMFILE:
    case ENFILE: return QStringLiteral("je otevřeno příliš mnoho souborů");
    case EBUSY: return QStringLiteral("soubor nebo zařízení je používáno");
    case EEXIST: return QStringLiteral("soubor již existuje");
    case ENAMETOOLONG: return QStringLiteral("název souboru je příliš dlouhý");
    case ENODEV:
    case ENXIO: return QStringLiteral("zařízení není k dispozici");
    case EFBIG: return QStringLiteral("soubor je příliš velký");
    case 0: return QStringLiteral("neznámá chyba");
    default: return QStringLiteral("systémová chyba %1").arg(err);
    }
}

static QString operationText(Operation op)
{
    switch (op) {
    case Operation::Open: return QStringLiteral("otevírání");
    case Operation::Create: return QStringLiteral("vytváření");
    case Operation::Read: return QStringLiteral("čtení");
    case Operation::Write: return QStringLiteral("zápisu");
    case Operation::Seek: return QStringLiteral("posunu v");
    case Operation::Close: return QStringLiteral("uzavírání");
    case Operation::Delete: return QStringLiteral("mazání");
    case Operation::Rename: return QStringLiteral("přejmenování");
    case Operation::Sync: return QStringLiteral("ukládání na disk");
    case Operation::MakeDir: return QStringLiteral("vytváření adresáře pro");
    case Operation::Copy: return QStringLiteral("kopírování");
    }
    return QString();
}

QString text(Operation op, const QString &path, const QString &reason)
{
    return QStringLiteral("Chyba vstupu/výstupu při %1 souboru „%2“: %3.")
        .arg(operationText(op), QDir::toNativeSeparators(path), reason);
}

QString fromErrno(Operation op, const QString &path, int err)
{
    return text(op, path, describeErrno(err));
}

QString shortRead(const QString &path)
{
    return text(Operation::Read, path, QStringLiteral("soubor je kratší, než je délka záznamu"));
}

} // namespace ioerror
