/*
 * Looks up precinct, list, candidate and voter-count records in register files of fixed-size
 * records. The single-record lookups stream through a RecordFile and compare field bytes or
 * decoded texts at offsets taken from each record's layout. The list, candidate and voter lookups
 * load the whole file with RecordFile::readAll and filter it. TabulkaKandidatu is the grid the
 * candidate lookup fills, indexed by list and candidate number.
 */
#include "data/Registr.h"

#include "data/Cp1250.h"
#include "data/RecordFile.h"

#include <algorithm>

// Row 0 and column 0 are unused, so the grid holds (PocetSlotuHL + 1) × (PocetKandidatuHL + 1)
// entries. index() maps list 2, candidate 3 to 2 × (PocetKandidatuHL + 1) + 3.
TabulkaKandidatu::TabulkaKandidatu() : m_entries(size_t(PocetSlotuHL + 1) * (PocetKandidatuHL + 1))
{
    reset();
}

void TabulkaKandidatu::reset()
{
    // One shared empty entry: the table has thousands of entries, and copies of it share
    // its texts instead of allocating four new ones each (this runs at every start).
    static const TKandidatRec prazdny = [] {
        TKandidatRec k;
        k.Jmeno = QString(15, QLatin1Char('-'));
        k.Prijmeni = QString(20, QLatin1Char('-'));
        k.Vek = QStringLiteral("---");
        k.Platnost = QStringLiteral("-");
        return k;
    }();
    // The static entry is built on the first call only; every later reset just copies it.
    std::fill(m_entries.begin(), m_entries.end(), prazdny);
}

namespace {

// Exact comparison of a short string (length and bytes) with a text.
bool sameShortString(const RecordBuffer &r, int offset, const QByteArray &encoded)
{
    // strBytes stops at the length byte, so a stored "ab" does not equal an encoded "abc", and
    // trailing blanks count.
    return r.strBytes(offset) == encoded;
}

// When the text cannot be encoded, the result is empty and `valid` is false. Callers test `valid`
// before comparing, since an empty byte string would otherwise match every empty field.
QByteArray encodedOrInvalid(const QString &text, bool &valid)
{
    Result<QByteArray> e = cp1250::encode(text);
    valid = e.ok();
    return valid ? e.value() : QByteArray();
}

} // namespace

Result<bool> NajdiOkrsek(const QString &okrskyPath, TOkrsekRec &okrsek)
{
    RecordFile f(okrskyPath, TOkrsekRec::Velikost);
    if (Status s = f.openRead(); !s.ok())
        return s;
    bool obecValid = false, typValid = false;
    // The keys are cut to the field capacities (6 and 1 characters), the same way setStr stores
    // them, so a longer key can still match its stored form.
    const QByteArray obec = encodedOrInvalid(okrsek.Obec.left(6), obecValid);
    const QByteArray typ = encodedOrInvalid(okrsek.TypZastup.left(1), typValid);
    const bool valid = obecValid && typValid;
    const RecordLayout<TOkrsekRec> &L = TOkrsekRec::layout();
    const int oObec = L.offsetOf(&TOkrsekRec::Obec), oOkrsek = L.offsetOf(&TOkrsekRec::Okrsek),
              oTyp = L.offsetOf(&TOkrsekRec::TypZastup);
    RecordBuffer r(TOkrsekRec::Velikost);
    bool found = false;
    // Read, test, then test for the end: an empty file is an input/output error.
    do {
        if (Status s = f.read(r); !s.ok())
            return s;
        // The fields are compared as raw bytes and a stored integer, without decoding the record.
        // After the loop, r holds the match or the file's last record.
        found = valid && sameShortString(r, oObec, obec) && r.i32(oOkrsek) == okrsek.Okrsek &&
                sameShortString(r, oTyp, typ);
    } while (!found && !f.atEnd());
    if (Status s = f.close(); !s.ok())
        return s;
    const TOkrsekRec last = TOkrsekRec::fromBytes(r.bytes());
    okrsek.NazevObce = last.NazevObce;
    okrsek.KodZastup = last.KodZastup;
    okrsek.NazevZast = last.NazevZast;
    okrsek.CObvodu = last.CObvodu;
    okrsek.Mandaty = last.Mandaty;
    okrsek.PocetVS = last.PocetVS;
    okrsek.StavObce = last.StavObce;
    okrsek.PocetOkrsku = last.PocetOkrsku;
    okrsek.Obvody = last.Obvody;
    okrsek.NumNuts = last.NumNuts;
    okrsek.NazevNuts = last.NazevNuts;
    // The key fields stay the caller's: raw keeps its bytes before NazevObce's offset (14) and
    // takes the rest from the file's record. It is first sized to a whole record if it was not
    // one.
    if (okrsek.raw.size() != TOkrsekRec::Velikost)
        okrsek.raw = QByteArray(TOkrsekRec::Velikost, '\0');
    const int oNazevObce = L.offsetOf(&TOkrsekRec::NazevObce);
    okrsek.raw.replace(oNazevObce, TOkrsekRec::Velikost - oNazevObce, last.raw.mid(oNazevObce));
    return found;
}

Result<bool> NajdiObec(const QString &okrskyPath, const QString &obec, TOkrsekRec &zaznam)
{
    RecordFile f(okrskyPath, TOkrsekRec::Velikost);
    if (Status s = f.openRead(); !s.ok())
        return s;
    bool valid = false;
    const QByteArray kod = encodedOrInvalid(obec.left(6), valid);
    const int oObec = TOkrsekRec::layout().offsetOf(&TOkrsekRec::Obec);
    RecordBuffer r(TOkrsekRec::Velikost);
    bool found = false;
    // As in NajdiOkrsek, an empty file fails at the first read. The whole record, raw bytes
    // included, then replaces zaznam.
    do {
        if (Status s = f.read(r); !s.ok())
            return s;
        found = valid && sameShortString(r, oObec, kod);
    } while (!found && !f.atEnd());
    if (Status s = f.close(); !s.ok())
        return s;
    zaznam = TOkrsekRec::fromBytes(r.bytes());
    return found;
}

Result<bool> ExistujeObec(const QString &okrskyPath, const QString &obec)
{
    RecordFile f(okrskyPath, TOkrsekRec::Velikost);
    if (Status s = f.openRead(); !s.ok())
        return s;
    const int oObec = TOkrsekRec::layout().offsetOf(&TOkrsekRec::Obec);
    RecordBuffer r(TOkrsekRec::Velikost);
    bool found = false;
    // Here the end is tested first, so an empty file yields false instead of an error. The decoded
    // field is compared with the whole text.
    while (!found && !f.atEnd()) {
        if (Status s = f.read(r); !s.ok())
            return s;
        found = r.str(oObec) == obec;
    }
    if (Status s = f.close(); !s.ok())
        return s;
    return found;
}

Result<QList<TStranaRec>> NactiStrany(const QString &stranyPath, const TOkrsekRec &okrsek)
{
    Result<QList<RecordBuffer>> all = RecordFile::readAll(stranyPath, TStranaRec::Velikost);
    if (!all.ok())
        return all.status();
    // Both sides are compared as integers, so " 5" and "5" match; a text that is not an integer
    // counts as 0.
    const int kod = textToInt(okrsek.KodZastup);
    const int obvod = textToInt(okrsek.CObvodu);
    const RecordLayout<TStranaRec> &L = TStranaRec::layout();
    const int oKod = L.offsetOf(&TStranaRec::KodZastup), oObvod = L.offsetOf(&TStranaRec::CObvodu);
    QList<TStranaRec> strany;
    for (const RecordBuffer &r : all.value()) {
        if (r.strInt(oKod) == kod && r.strInt(oObvod) == obvod) {
            // The limit is checked before storing, so at most PocetSlotuHL lists are returned and
            // later matches are ignored.
            if (strany.size() == PocetSlotuHL)
                break;
            strany.append(TStranaRec::fromBytes(r.bytes()));
        }
    }
    return strany;
}

Result<int> NactiKandidaty(const QString &kandidatPath, const TOkrsekRec &okrsek, TabulkaKandidatu &tabulka)
{
    // The table is reset before the read, so it is emptied even when the file cannot be read.
    tabulka.reset();
    Result<QList<RecordBuffer>> all = RecordFile::readAll(kandidatPath, TKandidatRec::Velikost);
    if (!all.ok())
        return all.status();
    const int kod = textToInt(okrsek.KodZastup);
    const int obvod = textToInt(okrsek.CObvodu);
    const RecordLayout<TKandidatRec> &L = TKandidatRec::layout();
    const int oKod = L.offsetOf(&TKandidatRec::KodZastup), oObvod = L.offsetOf(&TKandidatRec::CObvodu),
              oStrana = L.offsetOf(&TKandidatRec::PorStrHL), oCislo = L.offsetOf(&TKandidatRec::PorCislo);
    int platnych = 0;
    for (const RecordBuffer &r : all.value()) {
        if (r.strInt(oKod) != kod || r.strInt(oObvod) != obvod)
            continue;
        const int strana = r.strInt(oStrana);
        const int cislo = r.strInt(oCislo);
        // The registers never hold such records; one that did must not land elsewhere.
        if (strana < 1 || strana > PocetSlotuHL || cislo < 1 || cislo > PocetKandidatuHL)
            continue;
        const TKandidatRec k = TKandidatRec::fromBytes(r.bytes());
        // A later record for the same list and number replaces the earlier one.
        tabulka.at(strana, cislo) = k;
        if (k.Platnost == QLatin1String("A"))
            ++platnych;
    }
    return platnych;
}

Result<qint32> PocetVolicu(const QString &rvokPath, const QString &obec, qint32 okrsek)
{
    Result<QList<RecordBuffer>> all = RecordFile::readAll(rvokPath, TRvokRec::Velikost);
    if (!all.ok())
        return all.status();
    const RecordLayout<TRvokRec> &L = TRvokRec::layout();
    const int oObec = L.offsetOf(&TRvokRec::Obec), oOkrsek = L.offsetOf(&TRvokRec::Okrsek),
              oPocet = L.offsetOf(&TRvokRec::VolSeznam);
    qint32 pocet = 0;
    for (const RecordBuffer &r : all.value()) {
        // Obec is compared decoded and in full; Okrsek is compared as the stored 32-bit integer.
        if (r.str(oObec) == obec && r.i32(oOkrsek) == okrsek)
            pocet = r.i32(oPocet);
    }
    return pocet;
}
