/*
 * Reads and writes one precinct's HLASO.RCD, KOMISE.RCD and INFOK83.RCD, with paths resolved
 * against the data directory on each call, and holds their contents in Hlaso, Komise and
 * Porovnani. Each save encodes all records first and then writes the whole file through
 * RecordFile::writeAll. NactiInfoK83 has to run before UlozInfoK83, which copies the other council
 * type's record only when that read found one.
 */
#include "data/VysledkoveSoubory.h"

#include "data/RecordBuffer.h"
#include "data/RecordFile.h"
#include "platform/PathResolver.h"

VysledkoveSoubory::VysledkoveSoubory(const QString &adresarDat) : m_adresarDat(adresarDat) {}

void VysledkoveSoubory::setAdresarDat(const QString &adresarDat)
{
    m_adresarDat = adresarDat;
}

QString VysledkoveSoubory::cestaHlaso() const
{
    return platform::resolvePath(m_adresarDat, QStringLiteral("HLASO.RCD"));
}

QString VysledkoveSoubory::cestaKomise() const
{
    return platform::resolvePath(m_adresarDat, QStringLiteral("KOMISE.RCD"));
}

QString VysledkoveSoubory::cestaInfoK83() const
{
    return platform::resolvePath(m_adresarDat, QStringLiteral("INFOK83.RCD"));
}

Status VysledkoveSoubory::UlozHlaso()
{
    Result<QByteArray> bytes = Hlaso.toBytes();
    if (!bytes.ok())
        return bytes.status();
    return RecordFile::writeAll(cestaHlaso(), THlaso::Velikost, {RecordBuffer(bytes.value())});
}

Status VysledkoveSoubory::NactiHlaso()
{
    RecordFile f(cestaHlaso(), THlaso::Velikost);
    if (Status s = f.openRead(); !s.ok())
        return s;
    RecordBuffer r(THlaso::Velikost);
    if (Status s = f.read(r); !s.ok())
        return s;
    if (Status s = f.close(); !s.ok())
        return s;
    Hlaso = THlaso::fromBytes(r.bytes());
    return Status();
}

void VysledkoveSoubory::NastavPocetClenu(int n)
{
    // Clamps to 0..255, so -3 gives no members and 300 gives 255; existing entries are kept when
    // the list grows.
    Komise.resize(qBound(0, n, 255));
}

Status VysledkoveSoubory::UlozKomisi()
{
    QList<RecordBuffer> records;
    for (const TKomise &k : Komise) {
        Result<QByteArray> bytes = k.toBytes();
        if (!bytes.ok())
            return bytes.status();
        records.append(RecordBuffer(bytes.value()));
    }
    return RecordFile::writeAll(cestaKomise(), TKomise::Velikost, records);
}

Status VysledkoveSoubory::NactiKomisi()
{
    Result<QList<RecordBuffer>> all = RecordFile::readAll(cestaKomise(), TKomise::Velikost);
    if (!all.ok())
        return all.status();
    Komise.clear();
    for (const RecordBuffer &r : all.value())
        Komise.append(TKomise::fromBytes(r.bytes()));
    return Status();
}

Status VysledkoveSoubory::NactiInfoK83(int typ)
{
    // Type 1 looks for type 2; any other typ, 2 included, looks for type 1.
    const int jiny = typ == 1 ? 2 : 1;
    RecordFile f(cestaInfoK83(), TInfoK83::Velikost);
    if (Status s = f.openRead(); !s.ok())
        return s;
    bool found = false;
    while (!found && !f.atEnd()) {
        RecordBuffer r(TInfoK83::Velikost);
        if (Status s = f.read(r); !s.ok())
            return s;
        // Overwritten with each record read, so when no match is found Porovnani holds the file's
        // last record, or its earlier value when the file is empty.
        Porovnani = TInfoK83::fromBytes(r.bytes());
        found = Porovnani.TypZastup == jiny;
    }
    if (Status s = f.close(); !s.ok())
        return s;
    // Set only after a clean close; an earlier failure returns and leaves the previous flag in
    // place.
    m_porovnaniNalezeno = found;
    return Status();
}

Status VysledkoveSoubory::UlozInfoK83(const TVetaT3 &t3)
{
    QList<RecordBuffer> records;
    // The other type's record goes first and this type's second, so the file ends with two records
    // or one.
    if (m_porovnaniNalezeno)
        records.append(RecordBuffer(Porovnani.toBytes()));
    TInfoK83 vlastni;
    vlastni.Obec = t3.Obec;
    vlastni.Okrsek = t3.Okrsek;
    vlastni.TypZastup = qint16(t3.TypZastup);
    vlastni.ZapsOsoby = t3.ZapsOsoby;
    vlastni.VydObalky = t3.VydObalky;
    vlastni.OdevzdObalky = t3.OdevzdObalky;
    records.append(RecordBuffer(vlastni.toBytes()));
    return RecordFile::writeAll(cestaInfoK83(), TInfoK83::Velikost, records);
}

bool VysledkoveSoubory::maKomisi() const
{
    // Empty, "0" and "1" after trimming give false; " 2 " trims to "2" and gives true.
    const QString p = Hlaso.ClenuOVKP.trimmed();
    return !p.isEmpty() && p != QLatin1String("0") && p != QLatin1String("1");
}
