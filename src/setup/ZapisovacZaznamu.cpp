/*
 * Records written through ZapisovacZaznamu gather in a buffer and reach the device in one write
 * once 64 KiB or more have gathered, or when dokonci() is called. SouborZaznamu aims such a writer
 * at a QBuffer over its own byte array, so nothing touches the disk while records are written.
 * PotvrdSadu closes each file, which flushes its last batch, and hands the ones started by
 * vytvor() to platform::writeFilesAtomically. The calls go in this order: vytvor(), zapis() as
 * often as needed, then potvrd() or PotvrdSadu().
 */
#include "setup/ZapisovacZaznamu.h"

#include "platform/AtomicWrite.h"
#include "platform/FileSet.h"
#include "platform/IoError.h"

#include <QFileInfo>
#include <QList>
#include <QStringList>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

using ioerror::Operation;

namespace {

// The batch is flushed once it reaches this size, not at exactly this size. With 100-byte records,
// 655 records make 65500 bytes and stay buffered; the 656th makes 65600 bytes and triggers the
// write.
constexpr qsizetype VelikostDavky = 1 << 16;

// An errno saved from the write wins. Without one, a QFileDevice's error is mapped to a close
// errno, and any other device, such as the QBuffer of SouborZaznamu, reports EIO.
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
    // The count rises as soon as a record is buffered, before it reaches the device.
    ++m_pocet;
    if (m_buffer.size() >= VelikostDavky)
        return vyprazdni();
    return Status();
}

Status ZapisovacZaznamu::vyprazdni()
{
    if (m_buffer.isEmpty())
        return Status();
    // errno is cleared first, so a value left over from an earlier call is not reported as the
    // cause of this write.
    errno = 0;
    const qint64 n = m_zarizeni->write(m_buffer);
    if (n != m_buffer.size()) {
        const int err = kodChyby(errno, qobject_cast<QFileDevice *>(m_zarizeni), m_cesta);
        // The batch is dropped on failure as well, so a later flush does not send it again.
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
    : m_cesta(cesta), m_zarizeni(&m_obsah), m_zapisovac(&m_zarizeni, cesta, velikost)
{
}

SouborZaznamu::~SouborZaznamu() = default;

Status SouborZaznamu::vytvor()
{
    // Starting again throws away anything collected earlier. m_vytvoren marks the file for the
    // next commit.
    m_obsah.clear();
    m_zarizeni.close();
    m_zarizeni.setBuffer(&m_obsah);
    if (!m_zarizeni.open(QIODevice::WriteOnly))
        return Status::failure(ioerror::fromErrno(Operation::Create, m_cesta, ENOMEM));
    m_vytvoren = true;
    return Status();
}

Status SouborZaznamu::zavri()
{
    // A closed device has nothing left to flush, so calling this a second time succeeds without
    // writing.
    if (!m_zarizeni.isOpen())
        return Status();
    Status s = m_zapisovac.dokonci();
    m_zarizeni.close();
    return s;
}

Status SouborZaznamu::potvrd()
{
    return PotvrdSadu({this}, QString());
}

// Every file is closed before anything touches the disk, and the first failure stops the set. Only
// files started by vytvor() are written. m_vytvoren is cleared only after success, so a call that
// follows a failure writes the same contents again.
Status PotvrdSadu(const std::vector<SouborZaznamu *> &soubory, const QString &adresarZaznamu)
{
    QList<platform::AtomicFile> sada;
    for (SouborZaznamu *s : soubory) {
        if (Status z = s->zavri(); !z.ok())
            return z;
        if (s->m_vytvoren)
            sada.append({s->cesta(), s->obsah()});
    }
    const QString zaznam = adresarZaznamu.isEmpty() && !soubory.empty()
                               ? QFileInfo(soubory.front()->cesta()).absolutePath()
                               : adresarZaznamu;
    if (Status z = platform::writeFilesAtomically(sada, zaznam); !z.ok())
        return z;
    for (SouborZaznamu *s : soubory)
        s->m_vytvoren = false;
    return Status();
}
