#include "setup/ZapisovacZaznamu.h"

#include "data/IoError.h"
#include "platform/AtomicWrite.h"
#include "platform/SadaSouboru.h"

#include <QFileInfo>
#include <QStringList>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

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
    : m_cesta(cesta), m_zapisovac(&m_soubor, cesta, velikost)
{
}

SouborZaznamu::~SouborZaznamu()
{
    if (m_soubor.isOpen())
        m_soubor.close();
    // A file that was not put in place leaves nothing behind.
    if (!m_docasny.isEmpty())
        ::unlink(QFile::encodeName(m_docasny).constData());
}

Status SouborZaznamu::vytvor()
{
    const QFileInfo info(m_cesta);
    const QString adresar = info.absolutePath();
    // A set committed here and cut short is finished first; what is left over then are
    // staged files of sets that died before their commit record. (A set whose record lies
    // in another folder is finished by the conversion before it writes anything.)
    if (Status s = platform::DokonciSadu(adresar); !s.ok())
        return s;
    platform::removeStaleTemporaries(adresar, QString::fromLatin1(platform::PriponaSady));
    int fd = -1;
    for (int pokus = 0; pokus < 100 && fd < 0; ++pokus) {
        m_docasny = adresar + QLatin1Char('/') + QLatin1Char('.') + info.fileName() +
                    QStringLiteral(".%1-%2").arg(::getpid()).arg(pokus) + QString::fromLatin1(platform::PriponaSady);
        fd = ::open(QFile::encodeName(m_docasny).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0) {
        const int err = errno;
        m_docasny.clear();
        return Status::failure(ioerror::fromErrno(Operation::Create, m_cesta, err));
    }
    if (!m_soubor.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return Status::failure(ioerror::fromErrno(Operation::Create, m_cesta, EIO));
    }
    return Status();
}

Status SouborZaznamu::zavri()
{
    if (!m_soubor.isOpen())
        return Status();
    Status s = m_zapisovac.dokonci();
    errno = 0;
    bool ok = m_soubor.flush();
    int err = kodChyby(errno, &m_soubor, m_cesta);
    // On the disk before it may replace anything.
    if (ok && ::fsync(m_soubor.handle()) != 0) {
        ok = false;
        err = errno;
    }
    m_soubor.close();
    if (!s.ok())
        return s;
    if (!ok)
        return Status::failure(ioerror::fromErrno(Operation::Close, m_cesta, err));
    return Status();
}

Status SouborZaznamu::potvrd()
{
    if (m_soubor.isOpen()) {
        if (Status s = zavri(); !s.ok())
            return s;
    }
    if (m_docasny.isEmpty())
        return Status();
    if (::rename(QFile::encodeName(m_docasny).constData(), QFile::encodeName(m_cesta).constData()) != 0)
        return Status::failure(ioerror::fromErrno(Operation::Rename, m_cesta, errno));
    m_docasny.clear();
    return Status();
}

Status PotvrdSadu(const std::vector<SouborZaznamu *> &soubory, const QString &adresarZaznamu)
{
    for (SouborZaznamu *s : soubory) {
        if (Status z = s->zavri(); !z.ok())
            return z;
    }
    std::vector<platform::PolozkaSady> polozky;
    for (SouborZaznamu *s : soubory) {
        if (!s->docasnaCesta().isEmpty())
            polozky.push_back({s->docasnaCesta(), s->cesta()});
    }
    const QString zaznam = adresarZaznamu.isEmpty() && !soubory.empty()
                               ? QFileInfo(soubory.front()->cesta()).absolutePath()
                               : adresarZaznamu;
    if (Status z = platform::NahradSadu(zaznam, polozky); !z.ok())
        return z;
    // Put in place: nothing is left for the destructors to remove.
    for (SouborZaznamu *s : soubory)
        s->oznacPotvrzeny();
    return Status();
}
