#include "data/VysledkoveSoubory.h"

#include "data/RecordBuffer.h"
#include "data/RecordFile.h"
#include "platform/PathResolver.h"

const RecordLayout<THlaso> &THlaso::layout()
{
    using R = THlaso;
    static const RecordField<R> pole[] = {
        field::str("DatumVoleb", 0, &R::DatumVoleb, 10),    field::str("Zahajeno1", 11, &R::Zahajeno1, 5),
        field::str("Ukonceno1", 17, &R::Ukonceno1, 5),      field::str("Zahajeno2", 23, &R::Zahajeno2, 5),
        field::str("Ukonceno2", 29, &R::Ukonceno2, 5),      field::str("Odroceno", 35, &R::Odroceno, 1),
        field::str("OdrocenoD", 37, &R::OdrocenoD, 23),     field::str("OdrocenoH", 61, &R::OdrocenoH, 2),
        field::str("OdrocenoM", 64, &R::OdrocenoM, 2),      field::str("DuvodOdroc", 67, &R::DuvodOdroc, 200),
        field::str("Prodlouzeno", 268, &R::Prodlouzeno, 1), field::str("ProdlouzD", 270, &R::ProdlouzD, 23),
        field::str("ProdlouzH", 294, &R::ProdlouzH, 2),     field::str("ProdlouzM", 297, &R::ProdlouzM, 2),
        field::str("DuvodProdl", 300, &R::DuvodProdl, 200), field::str("Preruseno", 501, &R::Preruseno, 1),
        field::str("PrerusD", 503, &R::PrerusD, 23),        field::str("PrerusOd", 527, &R::PrerusOd, 5),
        field::str("PrerusDo", 533, &R::PrerusDo, 5),       field::str("DuvodPrer", 539, &R::DuvodPrer, 200),
        field::str("Stiznosti", 740, &R::Stiznosti, 1),     field::str("StizListu", 742, &R::StizListu, 2),
        field::str("Schranka", 745, &R::Schranka, 1),       field::str("ClenuOVKC", 750, &R::ClenuOVKC, 2),
        field::str("ClenuOVKP", 753, &R::ClenuOVKP, 2),     field::str("Ostatni", 756, &R::Ostatni, 200),
        field::str("PoverPred", 957, &R::PoverPred, 200),   field::str("Zapisovatel", 1158, &R::Zapisovatel, 35),
    };
    static const RecordLayout<R> l(Velikost, pole);
    return l;
}

THlaso THlaso::fromBytes(const QByteArray &bytes)
{
    THlaso h;
    h.raw = bytes;
    layout().read(bytes, h);
    return h;
}

Result<QByteArray> THlaso::toBytes() const
{
    return layout().write(*this, raw);
}

const RecordLayout<TKomise> &TKomise::layout()
{
    static const RecordField<TKomise> pole[] = {field::str("clen", 0, &TKomise::clen, 50)};
    static const RecordLayout<TKomise> l(Velikost, pole);
    return l;
}

TKomise TKomise::fromBytes(const QByteArray &bytes)
{
    TKomise k;
    layout().read(bytes, k);
    return k;
}

Result<QByteArray> TKomise::toBytes() const
{
    return layout().write(*this);
}

const RecordLayout<TInfoK83> &TInfoK83::layout()
{
    using R = TInfoK83;
    // Bytes 10 and 11 are reserved and stay zero.
    static const RecordField<R> pole[] = {
        field::i32("Obec", 0, &R::Obec),
        field::i32("Okrsek", 4, &R::Okrsek),
        field::i16("TypZastup", 8, &R::TypZastup),
        field::i32("ZapsOsoby", 12, &R::ZapsOsoby),
        field::u16("VydObalky", 16, &R::VydObalky),
        field::u16("OdevzdObalky", 18, &R::OdevzdObalky),
    };
    static const RecordLayout<R> l(Velikost, pole);
    return l;
}

TInfoK83 TInfoK83::fromBytes(const QByteArray &bytes)
{
    TInfoK83 i;
    layout().read(bytes, i);
    return i;
}

QByteArray TInfoK83::toBytes() const
{
    // Numbers only: nothing that could fail to encode.
    return layout().write(*this).value();
}

const RecordLayout<TMonitorZaznam> &TMonitorZaznam::layout()
{
    using R = TMonitorZaznam;
    static const RecordField<R> pole[] = {
        field::str("Akce", 0, &R::Akce, 2),   field::str("Datum", 3, &R::Datum, 8),
        field::str("Cas", 12, &R::Cas, 8),    field::str("UzivJmeno", 21, &R::UzivJmeno, 15),
        field::str("Text", 37, &R::Text, 17),
    };
    static const RecordLayout<R> l(Velikost, pole);
    return l;
}

TMonitorZaznam TMonitorZaznam::fromBytes(const QByteArray &bytes)
{
    TMonitorZaznam m;
    layout().read(bytes, m);
    return m;
}

Result<QByteArray> TMonitorZaznam::toBytes() const
{
    return layout().write(*this);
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
    return Status();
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
