/*
 * Writes, reads and voids the note of a precinct's last export, a UTF-8 text of "name: value"
 * lines beside the data files. SestavZaznamExportu and RozeberZaznamExportu turn the struct into
 * text and back with the same labels and time format. NactiZaznamExportu and UlozZaznamExportu
 * find the file through NazevZaznamuExportu and refuse an identification it cannot name.
 * ZrusZaznamExportu reads the note and rewrites it as void only when a valid one stands.
 */
#include "export/ZaznamExportu.h"

#include "data/CteniSouboru.h"
#include "export/OtiskSouboru.h"
#include "platform/AtomicWrite.h"
#include "platform/PathResolver.h"

#include <QFileInfo>
#include <QHash>
#include <QStringList>

namespace {

const QString kExportovano = QStringLiteral("Exportováno");
const QString kSoubor = QStringLiteral("Soubor");
const QString kOtisk = QStringLiteral("Otisk datového souboru");
const QString kZruseno = QStringLiteral("Zrušeno");
const QString kDuvod = QStringLiteral("Důvod zrušení");
// The format stops at seconds, so a time with milliseconds does not compare equal after a write
// and a read.
const QString kFormatCasu = QStringLiteral("dd.MM.yyyy hh:mm:ss");

// A note is a few hundred bytes; anything far larger is not one.
constexpr cteni::DruhSouboru kZaznam{64 * 1024, "záznam o exportu"};

QString cesta(const QString &adresarDat, const IdentifikaceOkrsku &okrsek)
{
    // The name may be empty for an invalid identification; the public functions check that before
    // calling this.
    return platform::resolvePath(platform::withSlash(adresarDat), NazevZaznamuExportu(okrsek));
}

Status neplatnaIdentifikace()
{
    return Status::failure(QStringLiteral("Neplatná identifikace okrsku pro záznam o exportu."));
}

} // namespace

QString NazevZaznamuExportu(const IdentifikaceOkrsku &okrsek)
{
    // The name reuses the data file name of kind 'O'; an empty name marks an invalid
    // identification and is passed on as it is.
    const QString data = NazevDatovehoSouboru(QLatin1Char('O'), okrsek);
    return data.isEmpty() ? QString() : data + QStringLiteral(".export");
}

QByteArray SestavZaznamExportu(const ZaznamExportu &z)
{
    QStringList r;
    r << kExportovano + QStringLiteral(": ") + z.Exportovano.toString(kFormatCasu);
    r << kSoubor + QStringLiteral(": ") + z.Soubor;
    r << kOtisk + QStringLiteral(": ") + z.Otisk;
    if (!z.Plati) {
        r << kZruseno + QStringLiteral(": ") + z.Zruseno.toString(kFormatCasu);
        r << kDuvod + QStringLiteral(": ") + z.DuvodZruseni;
    }
    // Every line ends with '\n', the last one included; the two voiding lines appear only when
    // Plati is false.
    return (r.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8();
}

Result<ZaznamExportu> RozeberZaznamExportu(const QByteArray &text, const QString &nazev)
{
    const auto vadny = [&nazev](const QString &co) {
        return Result<ZaznamExportu>::failure(QStringLiteral("Záznam o exportu „%1“ je poškozen: %2.").arg(nazev, co));
    };
    QHash<QString, QString> h;
    // Blank lines are skipped. Each line splits at the first ": ", so a value may itself contain
    // ": ". A label given twice keeps its later value.
    for (const QString &radek : QString::fromUtf8(text).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const qsizetype i = radek.indexOf(QStringLiteral(": "));
        // -1 means there is no separator, and 0 means an empty label.
        if (i <= 0)
            return vadny(QStringLiteral("řádek „%1“ nemá tvar „název: hodnota“").arg(radek.left(60)));
        h.insert(radek.left(i), radek.mid(i + 2).trimmed());
    }
    for (const QString &k : {kExportovano, kSoubor, kOtisk})
        if (!h.contains(k))
            return vadny(QStringLiteral("chybí řádek „%1“").arg(k));

    ZaznamExportu z;
    z.Exportovano = QDateTime::fromString(h.value(kExportovano), kFormatCasu);
    if (!z.Exportovano.isValid())
        return vadny(QStringLiteral("„%1“ není datum a čas").arg(kExportovano));
    z.Soubor = h.value(kSoubor);
    const Result<QString> otisk = RozeberOtisk(h.value(kOtisk));
    // The stored text must come back from RozeberOtisk unchanged, so only the exact form the
    // parser produces is accepted.
    if (!otisk.ok() || otisk.value() != h.value(kOtisk))
        return vadny(QStringLiteral("„%1“ není platný otisk").arg(kOtisk));
    z.Otisk = otisk.value();
    // Only the presence of the "Zrušeno" line decides whether the note is void; a missing reason
    // line leaves DuvodZruseni empty.
    z.Plati = !h.contains(kZruseno);
    if (!z.Plati) {
        z.Zruseno = QDateTime::fromString(h.value(kZruseno), kFormatCasu);
        if (!z.Zruseno.isValid())
            return vadny(QStringLiteral("„%1“ není datum a čas").arg(kZruseno));
        z.DuvodZruseni = h.value(kDuvod);
    }
    return z;
}

Result<std::optional<ZaznamExportu>> NactiZaznamExportu(const QString &adresarDat, const IdentifikaceOkrsku &okrsek)
{
    using R = Result<std::optional<ZaznamExportu>>;
    if (NazevZaznamuExportu(okrsek).isEmpty())
        return neplatnaIdentifikace();
    const QString soubor = cesta(adresarDat, okrsek);
    const QFileInfo info(soubor);
    // A dangling symbolic link fails exists() but is still read, so it ends as a read error rather
    // than as "never exported".
    if (!info.exists() && !info.isSymLink())
        return std::optional<ZaznamExportu>();
    const Result<QByteArray> text = cteni::CtiCelySoubor(soubor, kZaznam);
    if (!text.ok())
        return text.status();
    Result<ZaznamExportu> z = RozeberZaznamExportu(text.value(), soubor);
    if (!z.ok())
        return z.status();
    return R(std::optional<ZaznamExportu>(z.value()));
}

Status UlozZaznamExportu(const QString &adresarDat, const IdentifikaceOkrsku &okrsek, const ZaznamExportu &zaznam)
{
    if (NazevZaznamuExportu(okrsek).isEmpty())
        return neplatnaIdentifikace();
    return platform::writeFileAtomically(cesta(adresarDat, okrsek), SestavZaznamExportu(zaznam));
}

Status ZrusZaznamExportu(const QString &adresarDat, const IdentifikaceOkrsku &okrsek, const QDateTime &kdy,
                         const QString &duvod)
{
    const Result<std::optional<ZaznamExportu>> z = NactiZaznamExportu(adresarDat, okrsek);
    // A missing, unreadable or damaged note, or one that is already void, is left alone and
    // reported as success; a void note keeps its first time and reason.
    if (!z.ok() || !z.value() || !z.value()->Plati)
        return Status();
    ZaznamExportu zruseny = *z.value();
    zruseny.Plati = false;
    zruseny.Zruseno = kdy;
    zruseny.DuvodZruseni = duvod;
    return UlozZaznamExportu(adresarDat, okrsek, zruseny);
}
