#include "setup/ZapisovacZaznamu.h"

#include "data/IoError.h"

#include <QFileInfo>
#include <cerrno>

using ioerror::Operation;

namespace {

constexpr qsizetype VelikostDavky = 1 << 16;

int kodChyby(int ulozeny, const QFileDevice *f, const QString &cesta)
{
    if (ulozeny != 0)
        return ulozeny;
    if (!f)
        return EIO;
    switch (f->error()) {
    case QFileDevice::PermissionsError:
        return EACCES;
    case QFileDevice::OpenError:
        return QFileInfo(cesta).isDir() ? EISDIR : (QFileInfo::exists(cesta) ? EACCES : ENOENT);
    case QFileDevice::ResourceError:
        return ENOSPC;
    default:
        return EIO;
    }
}

} // namespace

ZapisovacZaznamu::ZapisovacZaznamu(QIODevice *zarizeni, const QString &cesta, int velikost)
    : m_zarizeni(zarizeni), m_cesta(cesta), m_velikost(velikost)
{
}

Status ZapisovacZaznamu::zapis(const QByteArray &zaznam)
{
    Q_ASSERT(zaznam.size() == m_velikost);
    m_buffer.append(zaznam);
    ++m_pocet;
    if (m_buffer.size() >= VelikostDavky)
        return vyprazdni();
    return Status();
}

Status ZapisovacZaznamu::vyprazdni()
{
    if (m_buffer.isEmpty())
        return Status();
    errno = 0;
    const qint64 n = m_zarizeni->write(m_buffer);
    if (n != m_buffer.size()) {
        const int err = kodChyby(errno, qobject_cast<QFileDevice *>(m_zarizeni), m_cesta);
        m_buffer.clear();
        return Status::failure(ioerror::fromErrno(Operation::Write, m_cesta, err));
    }
    m_buffer.clear();
    return Status();
}

Status ZapisovacZaznamu::dokonci()
{
    return vyprazdni();
}

SouborZaznamu::SouborZaznamu(const QString &cesta, int velikost)
    : m_cesta(cesta), m_soubor(cesta), m_zapisovac(&m_soubor, cesta, velikost)
{
}

SouborZaznamu::~SouborZaznamu()
{
    if (m_soubor.isOpen()) {
        (void)m_zapisovac.dokonci();
        m_soubor.close();
    }
}

Status SouborZaznamu::vytvor()
{
    errno = 0;
    if (!m_soubor.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return Status::failure(ioerror::fromErrno(Operation::Create, m_cesta, kodChyby(errno, &m_soubor, m_cesta)));
    return Status();
}

Status SouborZaznamu::zavri()
{
    if (!m_soubor.isOpen())
        return Status();
    Status s = m_zapisovac.dokonci();
    errno = 0;
    const bool ok = m_soubor.flush();
    const int err = kodChyby(errno, &m_soubor, m_cesta);
    m_soubor.close();
    if (!s.ok())
        return s;
    if (!ok)
        return Status::failure(ioerror::fromErrno(Operation::Close, m_cesta, err));
    return Status();
}
