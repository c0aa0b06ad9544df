#include "data/TStanice.h"

#include "data/RecordFile.h"

TStanice TStanice::fromBytes(const QByteArray &bytes)
{
    RecordBuffer r(bytes);
    TStanice s;
    s.raw = bytes;
    s.Stanice = r.str(0);
    s.CisloPM = r.str(3);
    s.Nazev = r.str(7);
    s.Obec = r.str(48);
    s.Okrsek = r.i32(56);
    s.Okres = r.str(60);
    s.NazevOkresu = r.str(65);
    s.DatumVoleb = r.str(91);
    s.MD5Prog = r.str(115);
    s.MD5Pristupy = r.str(148);
    s.Rezerva1 = r.str(181);
    s.PismoCE = r.str(243);
    s.VerzeWin = r.str(247);
    s.Export1 = r.str(250);
    s.Export2 = r.str(252);
    return s;
}

Result<QByteArray> TStanice::toBytes() const
{
    RecordBuffer r(raw.size() == Velikost ? RecordBuffer(raw) : RecordBuffer(Velikost));
    r.setStr(0, 2, Stanice);
    r.setStr(3, 3, CisloPM);
    r.setStr(7, 40, Nazev);
    r.setStr(48, 6, Obec);
    r.setI32(56, Okrsek);
    r.setStr(60, 4, Okres);
    r.setStr(65, 25, NazevOkresu);
    r.setStr(91, 23, DatumVoleb);
    r.setStr(115, 32, MD5Prog);
    r.setStr(148, 32, MD5Pristupy);
    r.setStr(181, 10, Rezerva1);
    r.setStr(243, 3, PismoCE);
    r.setStr(247, 2, VerzeWin);
    r.setStr(250, 1, Export1);
    r.setStr(252, 1, Export2);
    if (!r.ok())
        return Result<QByteArray>::failure(r.error());
    return r.bytes();
}

void TStanice::setExportState(int typZastup, const QString &state)
{
    if (typZastup == 2)
        Export2 = state;
    else
        Export1 = state;
}

Result<TStanice> NactiStanici(const QString &path)
{
    RecordFile f(path, TStanice::Velikost);
    if (Status s = f.openRead(); !s.ok())
        return s;
    RecordBuffer r(TStanice::Velikost);
    if (Status s = f.read(r); !s.ok())
        return s;
    if (Status s = f.close(); !s.ok())
        return s;
    return TStanice::fromBytes(r.bytes());
}

static Status writeStation(const QString &path, const TStanice &stanice, bool rewrite)
{
    Result<QByteArray> bytes = stanice.toBytes();
    if (!bytes.ok())
        return bytes.status();
    RecordFile f(path, TStanice::Velikost);
    if (Status s = rewrite ? f.openRewrite() : f.openReadWrite(); !s.ok())
        return s;
    if (Status s = f.seek(0); !s.ok())
        return s;
    if (Status s = f.write(RecordBuffer(bytes.value())); !s.ok())
        return s;
    return f.close();
}

Status ZapisStanici(const QString &path, const TStanice &stanice)
{
    return writeStation(path, stanice, true);
}

Status PrepisStanici(const QString &path, const TStanice &stanice)
{
    return writeStation(path, stanice, false);
}

QString VerzeWinKod(int major, int minor, int build)
{
    if (major == 10 && minor == 0)
        return build >= 22000 ? QStringLiteral("19") : QStringLiteral("18");
    if (major == 6) {
        switch (minor) {
        case 3: return QStringLiteral("17");
        case 2: return QStringLiteral("16");
        case 1: return QStringLiteral("14");
        case 0: return QStringLiteral("12");
        default: break;
        }
    }
    if (major == 5) {
        switch (minor) {
        case 2: return QStringLiteral("11");
        case 1: return QStringLiteral("10");
        case 0: return QStringLiteral("08");
        default: break;
        }
    }
    if (major <= 5)
        return QStringLiteral("00");
    return QStringLiteral("99");
}

QString VerzeWinTohotoSystemu()
{
    return QStringLiteral("99");
}
