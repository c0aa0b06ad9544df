/*
 * Loads and stores a receiving point's access list, an encrypted container of fixed 83-byte
 * entries, and records the list's MD5 in the station file. The list text lives in m_text.
 * NactiPristupy fills it, and UlozPristup edits a copy, writes that copy and only then replaces
 * m_text, so memory matches what was stored.
 */
#include "export/Pristupy.h"

#include "data/Cp1250.h"
#include "data/Nastaveni.h"
#include "data/TStanice.h"
#include "export/Unlib.h"
#include "platform/IoError.h"
#include "platform/PathResolver.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

using ioerror::Operation;

namespace {

constexpr int DelkaJmena = 15;
constexpr int DelkaHesla = 64;

QString soubor(const QString &adresar)
{
    return platform::resolvePath(platform::withSlash(adresar), QString::fromLatin1(SeznamPristupu::NazevSouboru));
}

// Encodes to code page 1250 and blank-pads to exactly sirka bytes; the limit counts encoded bytes.
// For example, "novak" at width 15 becomes 5 bytes plus 10 blanks.
Result<QByteArray> pole(const QString &nazev, const QString &hodnota, int sirka)
{
    Result<QByteArray> b = cp1250::encode(hodnota);
    if (!b.ok())
        return Result<QByteArray>::failure(
            QStringLiteral("Položka %1 přístupu obsahuje znak mimo kódovou stránku 1250.").arg(nazev));
    if (b->size() > sirka)
        return Result<QByteArray>::failure(
            QStringLiteral("Položka %1 přístupu je delší než %2 znaků.").arg(nazev).arg(sirka));
    QByteArray t = b.value();
    t.append(QByteArray(sirka - t.size(), ' '));
    return t;
}

} // namespace

SeznamPristupu::SeznamPristupu(QString klicSeznamu, QString prefixHesla, QString suffixHesla)
    : m_klic(std::move(klicSeznamu)), m_prefix(std::move(prefixHesla)), m_suffix(std::move(suffixHesla))
{
}

Result<SeznamPristupu> SeznamPristupu::zNastaveni(const Nastaveni &nastaveni)
{
    Result<QString> klic = nastaveni.klic(QStringLiteral("KlicSeznamu"));
    if (!klic.ok())
        return klic.status();
    Result<QString> prefix = nastaveni.prefixHesla();
    if (!prefix.ok())
        return prefix.status();
    Result<QString> suffix = nastaveni.suffixHesla();
    if (!suffix.ok())
        return suffix.status();
    return SeznamPristupu(klic.value(), prefix.value(), suffix.value());
}

Status SeznamPristupu::NactiPristupy(const QString &adresar)
{
    const QString cesta = soubor(adresar);
    // Cleared first, so any failure below leaves an empty list rather than the previous one.
    m_text.clear();
    QFileInfo info(cesta);
    if (!info.exists()) {
        QFile f(cesta);
        // errno is reset so that a stale value is not reported; EIO is reported when open sets
        // none.
        errno = 0;
        if (!f.open(QIODevice::WriteOnly))
            return Status::failure(ioerror::fromErrno(Operation::Create, cesta, errno ? errno : EIO));
        return Status();
    }
    if (info.size() == 0)
        return Status();
    // The access-list limits apply both to the file and to its unpacked text, and the list key
    // opens it.
    Result<QByteArray> text = NactiTextZKontejneru(cesta, m_klic, cteni::SeznamPristupu, cteni::SeznamPristupu);
    if (!text.ok())
        return text.status();
    m_text = text.value();
    return Status();
}

QString SeznamPristupu::HashHesla(const QString &heslo) const
{
    const QByteArray vstup = (m_prefix + heslo + m_suffix).toUtf8();
    // toHex gives 64 lowercase digits, which exactly fill the 64-byte password field of an entry.
    return QString::fromLatin1(QCryptographicHash::hash(vstup, QCryptographicHash::Sha256).toHex());
}

Result<QByteArray> SeznamPristupu::zaznam(const TPristup &p)
{
    Result<QByteArray> jmeno = pole(QStringLiteral("Jmeno"), p.Jmeno, DelkaJmena);
    if (!jmeno.ok())
        return jmeno;
    Result<QByteArray> heslo = pole(QStringLiteral("Heslo"), p.Heslo, DelkaHesla);
    if (!heslo.ok())
        return heslo;
    QByteArray z = jmeno.value() + heslo.value();
    // Each one-character field takes one byte, so 15 + 64 + 3 + the ";" make the 83 bytes of
    // DelkaZaznamu.
    for (const auto &[nazev, znak] :
         {std::pair{"Uroven", p.Uroven}, std::pair{"Novy", p.Novy}, std::pair{"Blok", p.Blok}}) {
        Result<QByteArray> b = pole(QString::fromLatin1(nazev), QString(znak), 1);
        if (!b.ok())
            return b;
        // ";" ends an entry and a line break would split the text, so a flag byte may be neither.
        if (b->at(0) == ';' || b->at(0) == '\r' || b->at(0) == '\n')
            return Result<QByteArray>::failure(
                QStringLiteral("Položka %1 přístupu nesmí být „;“ ani konec řádku.").arg(QString::fromLatin1(nazev)));
        z.append(b.value());
    }
    z.append(';');
    return z;
}

Status SeznamPristupu::UlozPristup(const QString &adresar, const QString &adresarStanice, const TPristup &pristup)
{
    Result<QByteArray> z = zaznam(pristup);
    if (!z.ok())
        return z.status();
    if (z->contains('\r') || z->contains('\n'))
        return Status::failure(QStringLiteral("Přístup nesmí obsahovat konec řádku."));
    QByteArray text = m_text;
    // The lookup matches the padded name bytes anywhere in the text. When found, the 83 bytes
    // starting there are overwritten.
    const qsizetype pozice = text.indexOf(z->left(DelkaJmena));
    if (pozice < 0)
        text.append(z.value());
    else
        text.replace(pozice, DelkaZaznamu, z.value());
    Status s = UlozTextDoKontejneru(soubor(adresar), text, m_klic);
    if (!s.ok())
        return s;
    // Updated only after the container was written, so a failed write leaves memory as it was.
    m_text = text;
    return UlozOtiskPristupu(adresar, adresarStanice);
}

Status SeznamPristupu::UlozOtiskPristupu(const QString &adresar, const QString &adresarStanice)
{
    const QString stanice = platform::resolvePath(platform::withSlash(adresarStanice), QStringLiteral("STANICE.RCD"));
    if (!QFileInfo::exists(stanice))
        return Status();
    Result<QByteArray> obsah = unlib::CtiSoubor(soubor(adresar), cteni::SeznamPristupu);
    if (!obsah.ok())
        return obsah.status();
    // The digest is taken of the file's bytes as stored, the encrypted container, not of the list
    // text.
    const QString md5 = QString::fromLatin1(QCryptographicHash::hash(obsah.value(), QCryptographicHash::Md5).toHex());
    return UpravStanici(stanice, [&](TStanice &s) { s.MD5Pristupy = md5; });
}
