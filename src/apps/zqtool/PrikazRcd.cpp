// zqtool rcd: the records of any record file as JSON, every field under its own name.

#include "Prikazy.h"

#include "data/RecordFile.h"
#include "data/RegistrZaznamy.h"
#include "data/TAkceRec.h"
#include "data/TChybaInfo.h"
#include "data/TMonitorZaznam.h"
#include "data/TStanice.h"
#include "data/VysledkoveSoubory.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <functional>

namespace {

// One entry of the file table. The name is matched case-insensitively against the file's name, the
// fixed record length in bytes serves both the size check and splitting the file, and the
// converter is applied to each record's bytes.
struct TypSouboru
{
    const char *nazev;
    int velikost;
    std::function<QJsonObject(const QByteArray &)> prevod;
};

// Every field of the record's declared layout under its own name.
template <typename R> QJsonObject jakoJson(const QByteArray &b)
{
    // Decodes the bytes with the record type's fromBytes, then lets the same type's layout turn
    // the decoded record into a JSON object.
    return R::layout().toJson(R::fromBytes(b));
}

const QList<TypSouboru> &typy()
{
    // Built once on the first call and shared by every later call. A new record file must be added
    // here and also to the list of names in the help text, which is written separately.
    static const QList<TypSouboru> t{
        {"STANICE.RCD", TStanice::Velikost, jakoJson<TStanice>},
        {"OKRSKY.RCD", TOkrsekRec::Velikost, jakoJson<TOkrsekRec>},
        {"STRANY.RCD", TStranaRec::Velikost, jakoJson<TStranaRec>},
        {"KANDIDAT.RCD", TKandidatRec::Velikost, jakoJson<TKandidatRec>},
        {"ZQRVOK.RCD", TRvokRec::Velikost, jakoJson<TRvokRec>},
        {"HLASO.RCD", THlaso::Velikost, jakoJson<THlaso>},
        {"KOMISE.RCD", TKomise::Velikost, jakoJson<TKomise>},
        {"INFOK83.RCD", TInfoK83::Velikost, jakoJson<TInfoK83>},
        {"MONITOR.RCD", TMonitorZaznam::Velikost, jakoJson<TMonitorZaznam>},
        {"CISCHYB.RCD", TChybaInfo::Velikost, jakoJson<TChybaInfo>},
        {"CISAKCE.RCD", TAkceRec::Velikost, jakoJson<TAkceRec>},
    };
    return t;
}

int spustRcd(const Volani &v, QTextStream &out, QTextStream &err)
{
    const QString cesta = v.argument(0);
    const QString jmeno = QFileInfo(cesta).fileName();
    const TypSouboru *typ = nullptr;
    // There is no break, so if two entries had the same name the last one would win; names must
    // stay unique.
    for (const TypSouboru &t : typy()) {
        if (jmeno.compare(QLatin1String(t.nazev), Qt::CaseInsensitive) == 0)
            typ = &t;
    }
    if (!typ) {
        QStringList znama;
        for (const TypSouboru &t : typy())
            znama << QLatin1String(t.nazev);
        // The known names are listed in table order.
        return v.chybnePouziti(QStringLiteral("Soubor „%1“ není žádný ze známých souborů záznamů (%2).")
                                   .arg(jmeno, znama.join(QStringLiteral(", "))));
    }
    const qint64 velikost = QFileInfo(cesta).size();
    // Checked only for an existing regular file; a missing path falls through to readAll, whose
    // error is reported instead. Example: 1000 bytes with 64-byte records leave a remainder of 40,
    // so the file is refused with exit 1.
    if (QFileInfo(cesta).isFile() && velikost % typ->velikost != 0) {
        err << "Soubor „" << cesta << "“ má " << velikost << " bajtů, což není násobek délky záznamu " << typ->velikost
            << " bajtů.\n";
        return 1;
    }
    Result<QList<RecordBuffer>> zaznamy = RecordFile::readAll(cesta, typ->velikost);
    if (!zaznamy.ok()) {
        err << zaznamy.error() << "\n";
        return 1;
    }
    QJsonArray pole;
    for (const RecordBuffer &r : *zaznamy)
        pole.append(typ->prevod(r.bytes()));
    // The whole array is built in memory and written at once, indented; a file with no records
    // gives an empty array.
    out << QString::fromUtf8(QJsonDocument(pole).toJson(QJsonDocument::Indented));
    return 0;
}

PrikazRegistrace registrace{{
    .nazev = QStringLiteral("rcd"),
    .popis = QStringLiteral("vypíše záznamy souboru záznamů (STANICE.RCD, OKRSKY.RCD, CISCHYB.RCD, …) jako JSON"),
    .argumenty = {{"SOUBOR", "soubor záznamů"}},
    .podrobnosti =
        QStringLiteral("Druh souboru určuje jeho jméno (velikost písmen nerozhoduje): STANICE.RCD, OKRSKY.RCD,\n"
                       "STRANY.RCD, KANDIDAT.RCD, ZQRVOK.RCD, HLASO.RCD, KOMISE.RCD, INFOK83.RCD, MONITOR.RCD,\n"
                       "CISCHYB.RCD, CISAKCE.RCD. Každý záznam je objekt JSON s poli pod jejich jmény."),
    .spust = &spustRcd,
}};

} // namespace
