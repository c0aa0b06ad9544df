#include "data/VysledkoveSoubory.h"

#include "data/RecordBuffer.h"
#include "data/RecordFile.h"
#include "platform/PathResolver.h"

namespace {

struct HlasoPole
{
    QString THlaso::*pole;
    int offset;
    int kapacita;
};

const HlasoPole kHlasoPole[] = {
    {&THlaso::DatumVoleb, 0, 10},   {&THlaso::Zahajeno1, 11, 5},    {&THlaso::Ukonceno1, 17, 5},
    {&THlaso::Zahajeno2, 23, 5},    {&THlaso::Ukonceno2, 29, 5},    {&THlaso::Odroceno, 35, 1},
    {&THlaso::OdrocenoD, 37, 23},   {&THlaso::OdrocenoH, 61, 2},    {&THlaso::OdrocenoM, 64, 2},
    {&THlaso::DuvodOdroc, 67, 200}, {&THlaso::Prodlouzeno, 268, 1}, {&THlaso::ProdlouzD, 270, 23},
    {&THlaso::ProdlouzH, 294, 2},   {&THlaso::ProdlouzM, 297, 2},   {&THlaso::DuvodProdl, 300, 200},
    {&THlaso::Preruseno, 501, 1},   {&THlaso::PrerusD, 503, 23},    {&THlaso::PrerusOd, 527, 5},
    {&THlaso::PrerusDo, 533, 5},    {&THlaso::DuvodPrer, 539, 200}, {&THlaso::Stiznosti, 740, 1},
    {&THlaso::StizListu, 742, 2},   {&THlaso::Schranka, 745, 1},    {&THlaso::ClenuOVKC, 750, 2},
    {&THlaso::ClenuOVKP, 753, 2},   {&THlaso::Ostatni, 756, 200},   {&THlaso::PoverPred, 957, 200},
    {&THlaso::Zapisovatel, 1158, 35},
};

} // namespace

THlaso THlaso::fromBytes(const QByteArray &bytes)
{
    RecordBuffer r(bytes);
    THlaso h;
    h.raw = bytes;
    for (const HlasoPole &p : kHlasoPole)
        h.*(p.pole) = r.str(p.offset);
    return h;
}

Result<QByteArray> THlaso::toBytes() const
{
    RecordBuffer r(raw.size() == Velikost ? RecordBuffer(raw) : RecordBuffer(Velikost));
    for (const HlasoPole &p : kHlasoPole)
        r.setStr(p.offset, p.kapacita, this->*(p.pole));
    if (!r.ok())
        return Result<QByteArray>::failure(r.error());
    return r.bytes();
}

TInfoK83 TInfoK83::fromBytes(const QByteArray &bytes)
{
    RecordBuffer r(bytes);
    TInfoK83 i;
    i.Obec = r.i32(0);
    i.Okrsek = r.i32(4);
    i.TypZastup = r.i16(8);
    i.ZapsOsoby = r.i32(12);
    i.VydObalky = r.u16(16);
    i.OdevzdObalky = r.u16(18);
    return i;
}

QByteArray TInfoK83::toBytes() const
{
    RecordBuffer r(Velikost);
    r.setI32(0, Obec);
    r.setI32(4, Okrsek);
    r.setI16(8, TypZastup);
    r.setI32(12, ZapsOsoby);
    r.setU16(16, VydObalky);
    r.setU16(18, OdevzdObalky);
    return r.bytes();
}

TMonitorZaznam TMonitorZaznam::fromBytes(const QByteArray &bytes)
{
    RecordBuffer r(bytes);
    TMonitorZaznam m;
    m.Akce = r.str(0);
    m.Datum = r.str(3);
    m.Cas = r.str(12);
    m.UzivJmeno = r.str(21);
    m.Text = r.str(37);
    return m;
}

Result<QByteArray> TMonitorZaznam::toBytes() const
{
    RecordBuffer r(Velikost);
    r.setStr(0, 2, Akce);
    r.setStr(3, 8, Datum);
    r.setStr(12, 8, Cas);
    r.setStr(21, 15, UzivJmeno);
    r.setStr(37, 17, Text);
    if (!r.ok())
        return Result<QByteArray>::failure(r.error());
    return r.bytes();
}

Status ZapisDoMonitoru(const QString &path, const QString &akce, const QString &uzivatel, const QString &text,
                       const QDateTime &kdy)
{
    const QDateTime t = kdy.isValid() ? kdy : QDateTime::currentDateTime();
    TMonitorZaznam m;
    m.Akce = akce;
    m.Datum = t.toString(QStringLiteral("yyyyMMdd"));
    m.Cas = t.toString(QStringLiteral("HH:mm:ss"));
    m.UzivJmeno = uzivatel;
    m.Text = text;
    Result<QByteArray> bytes = m.toBytes();
    if (!bytes.ok())
        return bytes.status();
    RecordFile f(path, TMonitorZaznam::Velikost);
    if (Status s = f.openAppend(); !s.ok())
        return s;
    if (Status s = f.write(RecordBuffer(bytes.value())); !s.ok())
        return s;
    return f.close();
}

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
    Komise.resize(qBound(0, n, 255));
}

Status VysledkoveSoubory::UlozKomisi()
{
    QList<RecordBuffer> records;
    for (const TKomise &k : Komise) {
        RecordBuffer r(TKomise::Velikost);
        r.setStr(0, 50, k.clen);
        if (!r.ok())
            return Status::failure(r.error());
        records.append(r);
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
        Komise.append(TKomise{r.str(0).left(50)});
    return Status();
}

Result<bool> VysledkoveSoubory::NactiInfoK83(int typ)
{
    const int jiny = typ == 1 ? 2 : 1;
    RecordFile f(cestaInfoK83(), TInfoK83::Velikost);
    if (Status s = f.openRead(); !s.ok())
        return s;
    bool found = false;
    while (!found && !f.atEnd()) {
        RecordBuffer r(TInfoK83::Velikost);
        if (Status s = f.read(r); !s.ok())
            return s;
        Porovnani = TInfoK83::fromBytes(r.bytes());
        found = Porovnani.TypZastup == jiny;
    }
    if (Status s = f.close(); !s.ok())
        return s;
    m_porovnaniNalezeno = found;
    return found;
}

Status VysledkoveSoubory::UlozInfoK83(const TVetaT3 &t3)
{
    QList<RecordBuffer> records;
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
    const QString p = Hlaso.ClenuOVKP.trimmed();
    return !p.isEmpty() && p != QLatin1String("0") && p != QLatin1String("1");
}
