/*
 * Lists the places the precinct's "O" data file can be exported to, copies it to the chosen one
 * and accepts the copy only after reading it back, and ejects a removable volume afterwards.
 * CileExportu builds the choices from the volumes found plus the program's Export folder.
 * ExportujData copies with KopirujDataOkrsku, compares the fingerprints of the stored file and the
 * read-back copy, decodes the copy and builds the user's message. OdeberJednotku runs an external
 * helper on a worker thread and then lists the volumes again.
 */
#include "export/ExportDat.h"

#include "data/CteniSouboru.h"
#include "export/DatovySouborOkrsku.h"
#include "export/OtiskSouboru.h"
#include "platform/PathResolver.h"
#include "platform/TExecuteThread.h"

#include <QFile>
#include <QFileInfo>
#include <atomic>

namespace {

// Line break of the user texts; InfoText joins its lines with it, and two in a row leave an empty
// line.
const QChar CR(13);
const QString kZarizeni = QStringLiteral("vyjímatelné zařízení");

QString dovetek()
{
    return QString(CR) + CR + QStringLiteral("S tímto souborem je nutno na PM předat jen zápis,") + CR +
           QStringLiteral(" který bude nyní vytisknut.") + CR +
           QStringLiteral("Zápis je nutno vytisknout ve 2 kopiích.");
}

} // namespace

QString NazevSouboruExportu(const TStanice &stanice, int typZastup)
{
    // The letter 'O' is the same kind that RozeberDatovySoubor is told to expect when the copy is
    // decoded.
    return NazevDatovehoSouboru(QLatin1Char('O'), typZastup, stanice.Obec, stanice.Okrsek);
}

QList<CilExportu> CileExportu(const QString &adresarProgramu, const QList<platform::TZarExp> &zarizeni)
{
    QList<CilExportu> cile;
    for (const platform::TZarExp &z : zarizeni) {
        if (z.Size <= 0)
            continue; // no medium in the drive
        cile.append(CilExportu{platform::withoutSlash(z.Pozice) + QStringLiteral(" - ") + kZarizeni, z.Pozice, false});
    }
    const QString program = platform::withSlash(adresarProgramu);
    // The Export folder is always offered, last, and it is the only item with pevnyDisk set. For
    // example, two volumes of which one has no medium give two items.
    cile.append(CilExportu{QStringLiteral("do adresáře ") + program + QStringLiteral("Export "),
                           platform::resolvePath(program, QStringLiteral("Export/")), true});
    return cile;
}

Result<InfoExportu> ExportujData(const CilExportu &cil, const Adresare &adresare, const TStanice &stanice,
                                 int typZastup, const QString &klicDat,
                                 const std::function<void(const QString &)> &predCtenim)
{
    const QString nazev = NazevSouboruExportu(stanice, typZastup);
    // A failed copy returns before anything is read, and the copy's own status is passed on
    // unchanged.
    if (const auto kopie = KopirujDataOkrsku(adresare.AdresarDat, cil.adresar, stanice.Obec, stanice.Okrsek, typZastup);
        !kopie.ok())
        return kopie.status();

    // The commission cannot see a half-written stick: read the copy back, compare its
    // fingerprint with the stored file's and decode what was read. The record printed
    // afterwards carries the fingerprint of exactly these bytes.
    const QString zdroj = platform::resolvePath(adresare.AdresarDat, nazev);
    const QString kopie = cil.adresar + nazev;
    // Every failure after the copy goes through here, so a copy that was not verified is deleted
    // from the target.
    const auto odmitni = [&kopie](const QString &proc) {
        QFile::remove(kopie);
        return Result<InfoExportu>::failure(proc);
    };
    if (predCtenim)
        predCtenim(kopie);
    // The stored file is read too, within the data file's limit, because its fingerprint is what
    // the copy must match.
    const Result<QByteArray> ulozeno = cteni::CtiCelySoubor(zdroj, cteni::DatovySoubor);
    if (!ulozeno.ok())
        return odmitni(ulozeno.error());
    const Result<QByteArray> precteno = cteni::CtiCelySoubor(kopie, cteni::DatovySoubor);
    if (!precteno.ok())
        return odmitni(precteno.error());
    const QString otisk = OtiskDat(precteno.value());
    const QString otiskUlozeneho = OtiskDat(ulozeno.value());
    if (otisk != otiskUlozeneho)
        return odmitni(QStringLiteral("Soubor „%1“ přečtený zpět z cíle má jiný otisk než uložená data:\r%2\r"
                                      "otisk uložených dat „%3“:\r%4")
                           .arg(kopie, otisk, zdroj, otiskUlozeneho));
    DataOkrsku data;
    Poznamky poznamky;
    // Decoding with the data key checks that the bytes read back form a valid "O" file. data and
    // poznamky are filled only for this check and are then dropped.
    if (Status s = RozeberDatovySoubor(precteno.value(), kopie, QLatin1Char('O'), data, poznamky, klicDat); !s.ok())
        return odmitni(s.error());

    InfoExportu v;
    if (cil.pevnyDisk) {
        v.InfoTitulek = QStringLiteral("Export dat na pevný disk proveden.");
        v.InfoText = QStringLiteral("Soubor ") + nazev + CR + QStringLiteral("je uložen v adresáři ") +
                     platform::withSlash(adresare.AdresarProgramu) + QStringLiteral("Export.") + CR +
                     QStringLiteral("Soubor překopírujte na technický nosič.") + dovetek();
    } else {
        v.InfoTitulek = QStringLiteral("Export dat na ") + kZarizeni + QStringLiteral(" proveden.");
        v.InfoText = QStringLiteral("Soubor ") + nazev + CR + QStringLiteral("je uložen na ") + kZarizeni +
                     QStringLiteral(" v jednotce ") + platform::withoutSlash(cil.adresar) + QStringLiteral(".") +
                     dovetek();
    }
    v.Soubor = nazev;
    v.Otisk = otisk;
    const auto [prvni, druhy] = RadkyOtisku(otisk);
    v.InfoText += QString(CR) + CR + QStringLiteral("Otisk datového souboru:") + CR + prvni + CR + druhy;
    return v;
}

bool OdeberJednotku(const QString &adresarProgramu, const QString &pozice,
                    const platform::VyjimatelneJednotky &jednotky, const std::function<void(int)> &pockej,
                    const LimityOdebrani &limity)
{
    const QString helper = platform::resolvePath(adresarProgramu, QStringLiteral("removedrive"));
    if (QFileInfo(helper).isFile()) {
        // The worker sets this flag when the helper ends. Shared ownership keeps it alive if the
        // worker finishes after this function has returned.
        auto dobehl = std::make_shared<std::atomic<bool>>(false);
        auto *vlakno = new platform::TExecuteThread(helper, {pozice}, limity.limitProgramuMs, dobehl);
        // The worker may outlive our wait; it ends by itself within its own limit.
        QObject::connect(vlakno, &QThread::finished, vlakno, &QObject::deleteLater);
        vlakno->start();
        // The defaults give 31 polls of 500 ms, 15.5 s, just past the helper's 15 s limit. The
        // loop ends early once the worker reports completion.
        for (int i = 0; i < limity.kroku && !dobehl->load(); ++i)
            pockej(limity.krokMs);
    }
    // The answer comes from a fresh listing, compared in the slash-ended form of the mount point.
    // A volume still present, including when the helper is missing, gives false.
    return !jednotky.Pozice().contains(platform::withSlash(pozice));
}
