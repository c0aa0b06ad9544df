/*
 * Reads and writes the single 256-byte station record and derives its Windows version code.
 * NactiStanici reads record 0 into a TStanice whose raw keeps the bytes; ZapisStanici creates or
 * truncates the file, PrepisStanici opens the existing one, and both write the record, encoded
 * over raw, at offset 0.
 */
#include "data/TStanice.h"

#include "data/RecordFile.h"

const RecordLayout<TStanice> &TStanice::layout()
{
    using R = TStanice;
    // Bytes outside these fields keep their values from raw: byte 55 between Obec and Okrsek, 192
    // to 242 after Rezerva1, and 254 to 255 after Export2.
    static const RecordField<R> pole[] = {
        field::str("Stanice", 0, &R::Stanice, 2),
        field::str("CisloPM", 3, &R::CisloPM, 3),
        field::str("Nazev", 7, &R::Nazev, 40),
        field::str("Obec", 48, &R::Obec, 6),
        field::i32("Okrsek", 56, &R::Okrsek),
        field::str("Okres", 60, &R::Okres, 4),
        field::str("NazevOkresu", 65, &R::NazevOkresu, 25),
        field::str("DatumVoleb", 91, &R::DatumVoleb, 23),
        field::str("MD5Prog", 115, &R::MD5Prog, 32),
        field::str("MD5Pristupy", 148, &R::MD5Pristupy, 32),
        field::str("Rezerva1", 181, &R::Rezerva1, 10),
        field::str("PismoCE", 243, &R::PismoCE, 3),
        field::str("VerzeWin", 247, &R::VerzeWin, 2),
        field::str("Export1", 250, &R::Export1, 1),
        field::str("Export2", 252, &R::Export2, 1),
    };
    static const RecordLayout<R> l(Velikost, pole);
    return l;
}

TStanice TStanice::fromBytes(const QByteArray &bytes)
{
    TStanice s;
    s.raw = bytes;
    layout().read(bytes, s);
    return s;
}

Result<QByteArray> TStanice::toBytes() const
{
    return layout().write(*this, raw);
}

void TStanice::setExportState(int typZastup, const QString &state)
{
    // Any type other than 2, including 0, sets Export1, the same choice exportState makes.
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
    // Only the first record is read; a failed open, read or close is returned instead of a record.
    return TStanice::fromBytes(r.bytes());
}

static Status writeStation(const QString &path, const TStanice &stanice, bool rewrite)
{
    // Encoded first, so an unencodable text fails before the file is opened or truncated.
    Result<QByteArray> bytes = stanice.toBytes();
    if (!bytes.ok())
        return bytes.status();
    RecordFile f(path, TStanice::Velikost);
    if (Status s = rewrite ? f.openRewrite() : f.openReadWrite(); !s.ok())
        return s;
    // The record goes at offset 0 whichever way the file was opened.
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
    // Checked by version: 10.0 gives "19" from build 22000 on and "18" below it, 6.3 gives "17",
    // and an unlisted 6.x or 5.x minor falls through to the range checks below.
    if (major == 10 && minor == 0)
        return build >= 22000 ? QStringLiteral("19") : QStringLiteral("18");
    if (major == 6) {
        switch (minor) {
        case 3:
            return QStringLiteral("17");
        case 2:
            return QStringLiteral("16");
        case 1:
            return QStringLiteral("14");
        case 0:
            return QStringLiteral("12");
        default:
            break;
        }
    }
    if (major == 5) {
        switch (minor) {
        case 2:
            return QStringLiteral("11");
        case 1:
            return QStringLiteral("10");
        case 0:
            return QStringLiteral("08");
        default:
            break;
        }
    }
    // Anything older, such as 4.0 or 5.3, gives "00"; a newer unmatched version, such as 6.4 or
    // 11.0, gives "99".
    if (major <= 5)
        return QStringLiteral("00");
    return QStringLiteral("99");
}

QString VerzeWinTohotoSystemu()
{
    return QStringLiteral("99");
}
