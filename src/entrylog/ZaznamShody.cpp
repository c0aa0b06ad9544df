/*
 * Keeps the note that a precinct's votes were typed twice and agreed: its name and path beside the
 * unchecked data file, a SHA-256 fingerprint of the compared votes, and the conversion between the
 * note and its name-value text. Loading runs the file checks of NactiZaznamShody and then
 * RozeberZaznamShody. Saving composes with SestavZaznamShody and replaces the file as a whole.
 * ShodaPlati compares the stored fingerprint with one computed from the current data, so a note
 * counts only for the votes it was made for. ZrusShodu rewrites a standing note as voided.
 */
#include "entrylog/ZaznamShody.h"

#include "data/NameValueText.h"
#include "platform/AtomicWrite.h"
#include "platform/IoError.h"
#include "platform/PathResolver.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

namespace {

// The line names of the note, shared by writer and reader; the last two appear only in a voided
// note.
const QString kShoda = QStringLiteral("Hlasy pořízeny dvakrát a porovnány");
const QString kPorovnano = QStringLiteral("Porovnáno");
const QString kPorovnanych = QStringLiteral("Porovnaných polí");
const QString kOpravenych = QStringLiteral("Opravených polí");
const QString kOtisk = QStringLiteral("Otisk hlasů");
const QString kZruseno = QStringLiteral("Shoda zrušena");
const QString kDuvod = QStringLiteral("Důvod zrušení");

// A note is a few hundred bytes; anything far larger is not one.
constexpr qint64 kNejvetsi = 64 * 1024;

// Callers first check that NazevZaznamuShody is not empty, since an invalid precinct yields no
// name to resolve.
QString cesta(const QString &adresarDat, const IdentifikaceOkrsku &okrsek)
{
    return platform::resolvePath(platform::withSlash(adresarDat), NazevZaznamuShody(okrsek));
}

} // namespace

QString NazevZaznamuShody(const IdentifikaceOkrsku &okrsek)
{
    // An empty data file name means the precinct identification is invalid, and the note then has
    // no name either; the loader and the writer test for that.
    const QString data = NazevDatovehoSouboru(QLatin1Char('E'), okrsek);
    return data.isEmpty() ? QString() : data + QStringLiteral(".shoda");
}

QString OtiskHlasu(const DataOkrsku &data)
{
    // The hashed text holds the four summary numbers joined by ';', then, for each party slot,
    // '|p:' and all PocetKandidatuHL candidate counts, each followed by ','; e.g. 100 registered,
    // 80 issued, 79 returned and 75 valid give '100;80;79;75' before '|1:'.
    QByteArray text;
    const TVetaT3 &t3 = data.T3;
    text += QByteArray::number(t3.ZapsOsoby) + ';' + QByteArray::number(t3.VydObalky) + ';' +
            QByteArray::number(t3.OdevzdObalky) + ';' + QByteArray::number(t3.PlatneHlasy);
    // PocetVS is clamped so no slot beyond PocetSlotuHL is read; slots past the party count do not
    // enter, so votes left in them do not change the fingerprint.
    const int n = qMin<int>(t3.PocetVS, PocetSlotuHL);
    for (int p = 1; p <= n; ++p) {
        text += '|' + QByteArray::number(p) + ':';
        for (int c = 1; c <= PocetKandidatuHL; ++c)
            text += QByteArray::number(data.HL[size_t(p)].HlasyKand[size_t(c)]) + ',';
    }
    // Lowercase hex of the 32-byte digest, always 64 characters, which the reader checks.
    return QString::fromLatin1(QCryptographicHash::hash(text, QCryptographicHash::Sha256).toHex());
}

QByteArray SestavZaznamShody(const ZaznamShody &z)
{
    // The five lines every note carries; counts and fingerprint are written as given, without
    // checks.
    QList<std::pair<QString, QString>> r{
        {kShoda, z.Plati ? QStringLiteral("ano") : QStringLiteral("ne")},
        {kPorovnano, NameValueText::time(z.Porovnano)},
        {kPorovnanych, QString::number(z.PorovnanychPoli)},
        {kOpravenych, QString::number(z.OpravenychPoli)},
        {kOtisk, z.Otisk},
    };
    // An invalid Zruseno leaves out both voiding lines, which the reader takes as never voided.
    if (z.Zruseno.isValid())
        r << std::pair(kZruseno, NameValueText::time(z.Zruseno)) << std::pair(kDuvod, z.DuvodZruseni);
    return NameValueText::compose(r);
}

Result<ZaznamShody> RozeberZaznamShody(const QByteArray &text, const QString &nazev)
{
    // Wraps each reason into one failure naming the file, so every rejection below reads alike.
    auto vadny = [&nazev](const QString &co) {
        return Result<ZaznamShody>::failure(
            QStringLiteral("Záznam o dvojím pořízení hlasů „%1“ je poškozen: %2.").arg(nazev, co));
    };
    const Result<NameValueText> hodnoty = NameValueText::parse(text);
    if (!hodnoty.ok())
        return vadny(hodnoty.error());
    // The voiding lines are optional; these five are not.
    if (Status s = hodnoty->require({kShoda, kPorovnano, kPorovnanych, kOpravenych, kOtisk}); !s.ok())
        return vadny(s.error());

    ZaznamShody z;
    const QString shoda = hodnoty->value(kShoda);
    // Only the exact, case-sensitive words 'ano' and 'ne' pass.
    if (shoda != QLatin1String("ano") && shoda != QLatin1String("ne"))
        return vadny(QStringLiteral("„%1“ není „ano“ ani „ne“").arg(kShoda));
    z.Plati = shoda == QLatin1String("ano");
    const Result<QDateTime> porovnano = hodnoty->timeOf(kPorovnano);
    if (!porovnano.ok())
        return vadny(porovnano.error());
    z.Porovnano = porovnano.value();
    bool ok1 = false, ok2 = false;
    z.PorovnanychPoli = hodnoty->value(kPorovnanych).toInt(&ok1);
    z.OpravenychPoli = hodnoty->value(kOpravenych).toInt(&ok2);
    // Counts must be non-negative and settled fields cannot outnumber compared ones: 12 compared
    // with 3 settled passes, 3 compared with 12 settled fails.
    if (!ok1 || !ok2 || z.PorovnanychPoli < 0 || z.OpravenychPoli < 0 || z.OpravenychPoli > z.PorovnanychPoli)
        return vadny(QStringLiteral("počty polí nejsou platná čísla"));
    z.Otisk = hodnoty->value(kOtisk);
    // 64 characters that survive a hex round trip: fromHex skips non-hex characters and toHex
    // writes lowercase, so an uppercase or non-hex fingerprint is refused.
    if (z.Otisk.size() != 64 || QByteArray::fromHex(z.Otisk.toLatin1()).toHex() != z.Otisk.toLatin1())
        return vadny(QStringLiteral("„%1“ není platný otisk").arg(kOtisk));
    // Only the voiding time is validated; the reason is taken as written.
    if (hodnoty->has(kZruseno)) {
        const Result<QDateTime> zruseno = hodnoty->timeOf(kZruseno);
        if (!zruseno.ok())
            return vadny(zruseno.error());
        z.Zruseno = zruseno.value();
        z.DuvodZruseni = hodnoty->value(kDuvod);
    }
    // A note cannot say both: an agreement that stands was never voided.
    if (z.Plati && z.Zruseno.isValid())
        return vadny(QStringLiteral("shoda platí i je zrušena"));
    return z;
}

Result<std::optional<ZaznamShody>> NactiZaznamShody(const QString &adresarDat, const IdentifikaceOkrsku &okrsek)
{
    using R = Result<std::optional<ZaznamShody>>;
    if (NazevZaznamuShody(okrsek).isEmpty())
        return R::failure(QStringLiteral("Neplatná identifikace okrsku pro záznam o dvojím pořízení hlasů."));
    const QString soubor = cesta(adresarDat, okrsek);
    const QFileInfo info(soubor);
    // A missing file means no note; a dangling symbolic link is not missing and is refused by the
    // check below.
    if (!info.exists() && !info.isSymLink())
        return std::optional<ZaznamShody>();
    if (!info.isFile() || info.size() > kNejvetsi)
        return R::failure(QStringLiteral("Záznam o dvojím pořízení hlasů „%1“ není malý obyčejný soubor.").arg(soubor));
    QFile f(soubor);
    if (!f.open(QIODevice::ReadOnly))
        return R::failure(ioerror::text(ioerror::Operation::Open, soubor, f.errorString()));
    // At most one byte past the limit is read, which bounds memory even if the file grew after the
    // size check.
    const QByteArray text = f.read(kNejvetsi + 1);
    if (f.error() != QFileDevice::NoError)
        return R::failure(ioerror::text(ioerror::Operation::Read, soubor, f.errorString()));
    Result<ZaznamShody> z = RozeberZaznamShody(text, soubor);
    // A damaged note is an error, not an absent note.
    if (!z.ok())
        return z.status();
    return std::optional<ZaznamShody>(z.value());
}

Status UlozZaznamShody(const QString &adresarDat, const IdentifikaceOkrsku &okrsek, const ZaznamShody &zaznam)
{
    if (NazevZaznamuShody(okrsek).isEmpty())
        return Status::failure(QStringLiteral("Neplatná identifikace okrsku pro záznam o dvojím pořízení hlasů."));
    return platform::writeFileAtomically(cesta(adresarDat, okrsek), SestavZaznamShody(zaznam));
}

bool ShodaPlati(const std::optional<ZaznamShody> &zaznam, const DataOkrsku &data)
{
    // An absent note, a voided one, or votes changed since agreement all give false; the
    // fingerprint is recomputed from the current data on each call.
    return zaznam && zaznam->Plati && zaznam->Otisk == OtiskHlasu(data);
}

Status ZrusShodu(const QString &adresarDat, const IdentifikaceOkrsku &okrsek, const QDateTime &kdy,
                 const QString &duvod, const DataOkrsku *data)
{
    const Result<std::optional<ZaznamShody>> z = NactiZaznamShody(adresarDat, okrsek);
    // A damaged note proves no agreement (ShodaPlati is false for it): the work goes on.
    if (!z.ok() || !z.value() || !z.value()->Plati)
        return Status();
    // Current votes that still hash to the agreed fingerprint mean no compared field changed, so
    // the agreement stands.
    if (data && z.value()->Otisk == OtiskHlasu(*data))
        return Status();
    // The original time and counts are kept; once Plati is false, a later call returns early and
    // leaves the first voiding time and reason in place.
    ZaznamShody zruseny = *z.value();
    zruseny.Plati = false;
    zruseny.Zruseno = kdy;
    zruseny.DuvodZruseni = duvod;
    return UlozZaznamShody(adresarDat, okrsek, zruseny);
}
