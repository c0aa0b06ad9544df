#include "export/ZaznamExportu.h"

#include "data/CteniSouboru.h"
#include "data/NameValueText.h"
#include "export/OtiskSouboru.h"
#include "platform/AtomicWrite.h"
#include "platform/PathResolver.h"

#include <QFileInfo>

namespace {

const QString kExportovano = QStringLiteral("Exportováno");
const QString kSoubor = QStringLiteral("Soubor");
const QString kOtisk = QStringLiteral("Otisk datového souboru");
const QString kZruseno = QStringLiteral("Zrušeno");
const QString kDuvod = QStringLiteral("Důvod zrušení");

// A note is a few hundred bytes; anything far larger is not one.
constexpr cteni::DruhSouboru kZaznam{64 * 1024, "záznam o exportu"};

QString cesta(const QString &adresarDat, const IdentifikaceOkrsku &okrsek)
{
    return platform::resolvePath(platform::withSlash(adresarDat), NazevZaznamuExportu(okrsek));
}

Status neplatnaIdentifikace()
{
    return Status::failure(QStringLiteral("Neplatná identifikace okrsku pro záznam o exportu."));
}

} // namespace

QString NazevZaznamuExportu(const IdentifikaceOkrsku &okrsek)
{
    const QString data = NazevDatovehoSouboru(QLatin1Char('O'), okrsek);
    return data.isEmpty() ? QString() : data + QStringLiteral(".export");
}

QByteArray SestavZaznamExportu(const ZaznamExportu &z)
{
    QList<std::pair<QString, QString>> r{
        {kExportovano, NameValueText::time(z.Exportovano)},
        {kSoubor, z.Soubor},
        {kOtisk, z.Otisk},
    };
    if (!z.Plati)
        r << std::pair(kZruseno, NameValueText::time(z.Zruseno)) << std::pair(kDuvod, z.DuvodZruseni);
    return NameValueText::compose(r);
}

Result<ZaznamExportu> RozeberZaznamExportu(const QByteArray &text, const QString &nazev)
{
    const auto vadny = [&nazev](const QString &co) {
        return Result<ZaznamExportu>::failure(QStringLiteral("Záznam o exportu „%1“ je poškozen: %2.").arg(nazev, co));
    };
    const Result<NameValueText> h = NameValueText::parse(text);
    if (!h.ok())
        return vadny(h.error());
    if (Status s = h->require({kExportovano, kSoubor, kOtisk}); !s.ok())
        return vadny(s.error());

    ZaznamExportu z;
    const Result<QDateTime> exportovano = h->timeOf(kExportovano);
    if (!exportovano.ok())
        return vadny(exportovano.error());
    z.Exportovano = exportovano.value();
    z.Soubor = h->value(kSoubor);
    const Result<QString> otisk = RozeberOtisk(h->value(kOtisk));
    if (!otisk.ok() || otisk.value() != h->value(kOtisk))
        return vadny(QStringLiteral("„%1“ není platný otisk").arg(kOtisk));
    z.Otisk = otisk.value();
    z.Plati = !h->has(kZruseno);
    if (!z.Plati) {
        const Result<QDateTime> zruseno = h->timeOf(kZruseno);
        if (!zruseno.ok())
            return vadny(zruseno.error());
        z.Zruseno = zruseno.value();
        z.DuvodZruseni = h->value(kDuvod);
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
    if (!z.ok() || !z.value() || !z.value()->Plati)
        return Status();
    ZaznamExportu zruseny = *z.value();
    zruseny.Plati = false;
    zruseny.Zruseno = kdy;
    zruseny.DuvodZruseni = duvod;
    return UlozZaznamExportu(adresarDat, okrsek, zruseny);
}
