/*
 * Converts one precinct's result records to and from a single fixed-width code-page-1250 line, and
 * stores that line in keyed container files named after the precinct. Skladac appends a record's
 * fields into bytes and Ctenar reads them back by position. zapisVetu, ctiVetu and ctiPole drive
 * both through each record layout's declared fields. SestavRadekDat and RozeberRadekDat handle the
 * whole line in order: T3, then PocetVS HL records, then TS, then remark records unless the kind
 * is 'O'. The file functions wrap the line in a container and write it atomically, and the
 * directory functions derive each path from the precinct identity.
 */
#include "export/DatovySouborOkrsku.h"

#include "data/Cp1250.h"
#include "data/RadekVet.h"
#include "export/Unlib.h"
#include "platform/AtomicWrite.h"
#include "platform/IoError.h"
#include "platform/PathResolver.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <fcntl.h>
#include <unistd.h>
#include <variant>

using ioerror::Operation;

namespace {

// A byte a text field of the line may hold: no control character (C0 or DEL), and none
// of the five bytes that code page 1250 leaves undefined.
bool jeZnakTextu(unsigned char b)
{
    // Bytes below 0x20 cover CR, LF and tab, and 0x7f is DEL; every other byte from 0x80 up passes
    // except the five listed on the next line.
    if (b < 0x20 || b == 0x7f)
        return false;
    return b != 0x81 && b != 0x83 && b != 0x88 && b != 0x90 && b != 0x98;
}

QChar velke(QChar druh)
{
    // Kind letters are accepted in either case; callers compare the uppercased letter, so 'e'
    // counts as 'E'.
    return druh.toUpper();
}

bool platnyDruh(QChar druh)
{
    // Only 'E' and 'O' are valid kinds; any other letter makes the name empty and the save and
    // load functions fail.
    return velke(druh) == QLatin1Char('E') || velke(druh) == QLatin1Char('O');
}

bool jeO(QChar druh)
{
    // Every kind other than 'O' counts as a file that carries remark records in the line functions
    // below.
    return velke(druh) == QLatin1Char('O');
}

QString cesta(const QString &path)
{
    // Paths shown in messages use the platform's separators.
    return QDir::toNativeSeparators(path);
}

// --- Writing -------------------------------------------------------------------------

class Skladac
{
public:
    // Appends fields in call order into one record; the record name only appears in the error
    // message. A failing field still appends its full width, so the record keeps its length and
    // only the first error is kept.
    explicit Skladac(QString veta) : m_veta(std::move(veta)) {}

    // Integers are right-aligned and padded with spaces: 42 in width 5 becomes "   42".
    void cislo(const char *pole, qint64 hodnota, int sirka) { doplnVpravo(pole, QByteArray::number(hodnota), sirka); }

    void realne(const char *pole, double hodnota, int sirka)
    {
        if (!std::isfinite(hodnota)) {
            chyba(pole, QStringLiteral("hodnota není konečné číslo"));
            m_radek.append(QByteArray(sirka, ' '));
            return;
        }
        // std::round rounds halves away from zero, so 2.5 becomes "3". A value such as -0.4 rounds
        // to -0, which compares equal to 0 and is replaced by plain 0 so the text is "0".
        double r = std::round(hodnota);
        if (r == 0)
            r = 0; // no "-0"
        doplnVpravo(pole, QByteArray::number(r, 'f', 0), sirka);
    }

    void text(const char *pole, const QString &hodnota, int sirka)
    {
        // Encoding comes before truncation, so the width counts bytes of the single-byte code page
        // rather than UTF-16 units.
        Result<QByteArray> b = cp1250::encode(hodnota);
        if (!b.ok()) {
            chyba(pole, QStringLiteral("text obsahuje znak, který kódová stránka 1250 nezná"));
            m_radek.append(QByteArray(sirka, ' '));
            return;
        }
        // Longer texts are cut to the width without an error; only the kept bytes are then checked
        // for line ends and control bytes.
        QByteArray t = b->left(sirka);
        if (t.contains('\r') || t.contains('\n'))
            chyba(pole, QStringLiteral("text obsahuje konec řádku"));
        else if (std::any_of(t.cbegin(), t.cend(), [](char c) { return !jeZnakTextu(static_cast<unsigned char>(c)); }))
            chyba(pole, QStringLiteral("text obsahuje řídicí znak"));
        // Texts are left-aligned and padded on the right, the opposite of numbers.
        t.append(QByteArray(sirka - t.size(), ' '));
        m_radek.append(t);
    }

    // Returns a copy of the bytes so far; callers take it only after chyba() is empty.
    QByteArray radek() const { return m_radek; }
    const QString &chyba() const { return m_chyba; }

private:
    // An oversized value is replaced by a full width of '#', so later fields keep their positions
    // even though the record is rejected.
    void doplnVpravo(const char *pole, const QByteArray &t, int sirka)
    {
        if (t.size() > sirka) {
            // A longer value would shift every later field and make the file unreadable.
            chyba(pole, QStringLiteral("hodnota %1 se nevejde do %2 znaků").arg(QString::fromLatin1(t)).arg(sirka));
            m_radek.append(QByteArray(sirka, '#'));
            return;
        }
        m_radek.append(QByteArray(sirka - t.size(), ' '));
        m_radek.append(t);
    }

    // Only the first error is recorded; later failing fields of the same record do not overwrite
    // it.
    void chyba(const char *pole, const QString &duvod)
    {
        if (m_chyba.isEmpty())
            m_chyba = QStringLiteral("Datový soubor nelze sestavit: pole %1 věty %2: %3.")
                          .arg(QString::fromLatin1(pole), m_veta, duvod);
    }

    QString m_veta;
    QByteArray m_radek;
    QString m_chyba;
};

// --- Reading -------------------------------------------------------------------------

class Ctenar
{
public:
    // Reads one record that starts at byte offset `zacatek` of the whole line. It keeps only a
    // reference to the line, so the line must outlive the reader. After the first error, every
    // later read returns zero or an empty string.
    Ctenar(const QByteArray &radek, qsizetype zacatek, QString veta)
        : m_radek(radek), m_zacatek(zacatek), m_veta(std::move(veta))
    {
    }

    // Positions are 1-based within the record, as the layout lists them.
    qint64 cislo(const char *pole, int od, int sirka, qint64 min, qint64 max)
    {
        // kus sets the error itself when the line is too short; testing m_chyba here also stops
        // reads after any earlier error.
        const QByteArray t = kus(od, sirka);
        if (!m_chyba.isEmpty())
            return 0;
        // Leading spaces and one sign are allowed, so "   -12" gives -12. Trailing spaces are not
        // allowed: "12  " is refused, which matches the right-aligned writing.
        qsizetype i = 0;
        while (i < t.size() && t.at(i) == ' ')
            ++i;
        bool zaporne = false;
        if (i < t.size() && (t.at(i) == '-' || t.at(i) == '+'))
            zaporne = t.at(i++) == '-';
        // A field made only of spaces, or only of a sign, has no digits and is an error rather
        // than zero.
        if (i == t.size()) {
            chyba(pole, od, sirka, t, QStringLiteral("neobsahuje číslo"));
            return 0;
        }
        qint64 v = 0;
        for (; i < t.size(); ++i) {
            const char c = t.at(i);
            if (c < '0' || c > '9') {
                chyba(pole, od, sirka, t, QStringLiteral("neobsahuje číslo"));
                return 0;
            }
            v = v * 10 + (c - '0');
        }
        if (zaporne)
            v = -v;
        // The range is checked after applying the sign, so "-1" read through u16 is refused.
        if (v < min || v > max) {
            chyba(pole, od, sirka, t, QStringLiteral("číslo je mimo rozsah %1 až %2").arg(min).arg(max));
            return 0;
        }
        return v;
    }

    quint16 u16(const char *pole, int od, int sirka) { return quint16(cislo(pole, od, sirka, 0, 65535)); }
    qint32 i32(const char *pole, int od, int sirka)
    {
        return qint32(cislo(pole, od, sirka, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()));
    }

    double realne(const char *pole, int od, int sirka)
    {
        const QByteArray t = kus(od, sirka);
        if (!m_chyba.isEmpty())
            return 0;
        QByteArray s = t.trimmed();
        s.replace(',', '.');
        bool ok = !s.isEmpty();
        for (char c : s)
            ok = ok && ((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E');
        const double v = ok ? QLocale::c().toDouble(QString::fromLatin1(s), &ok) : 0;
        if (!ok || !std::isfinite(v)) {
            chyba(pole, od, sirka, t, QStringLiteral("neobsahuje číslo"));
            return 0;
        }
        return v;
    }

    QString text(const char *pole, int od, int sirka)
    {
        // The raw bytes are checked before decoding, and the padding spaces are passed to decode
        // as well.
        const QByteArray t = kus(od, sirka);
        if (!m_chyba.isEmpty())
            return QString();
        // A control character or a byte the code page leaves undefined never comes from
        // a typed text: the line was made by something else, and is refused rather than
        // shown as invisible characters.
        for (const char b : t) {
            if (!jeZnakTextu(static_cast<unsigned char>(b))) {
                chyba(pole, od, sirka, t,
                      QStringLiteral("obsahuje řídicí znak nebo bajt, který kódová stránka 1250 nezná (0x%1)")
                          .arg(static_cast<unsigned char>(b), 2, 16, QLatin1Char('0')));
                return QString();
            }
        }
        return cp1250::decode(t);
    }

    const QString &chyba() const { return m_chyba; }

private:
    // `od` is 1-based. For example, HL record 2 starts at 59 + 323 = 382, so its field at position
    // 3 is read from byte 384.
    QByteArray kus(int od, int sirka)
    {
        const qsizetype pozice = m_zacatek + od - 1;
        if (pozice + sirka > m_radek.size()) {
            if (m_chyba.isEmpty())
                m_chyba = QStringLiteral("řádek dat končí uvnitř věty %1 (pozice %2)").arg(m_veta).arg(pozice + 1);
            return QByteArray();
        }
        return m_radek.mid(pozice, sirka);
    }

    void chyba(const char *pole, int od, int sirka, const QByteArray &t, const QString &duvod)
    {
        // Message positions are 1-based positions in the line: a field at od 1 with width 5 in a
        // record starting at 0 is reported as characters 1–5.
        if (m_chyba.isEmpty())
            m_chyba = QStringLiteral("pole %1 věty %2 (znaky %3–%4 řádku) %5: „%6“")
                          .arg(QString::fromLatin1(pole), m_veta)
                          .arg(m_zacatek + od)
                          .arg(m_zacatek + od + sirka - 1)
                          .arg(duvod, cp1250::decode(t));
    }

    // A reference to the caller's line; no copy is taken.
    const QByteArray &m_radek;
    qsizetype m_zacatek;
    QString m_veta;
    QString m_chyba;
};

// --- The records through their declared fields ----------------------------------------

template <typename R> void zapisVetu(Skladac &s, const R &r, const LineLayout<R> &rozlozeni)
{
    // Writing only appends, so the layout's field order must match the positions the reader uses.
    // The member type selects the writer: text, real number, a run of vote counts, or integer for
    // every other type.
    for (const LineField<R> &f : rozlozeni.fields()) {
        std::visit(
            [&](auto m) {
                using T = std::remove_cvref_t<decltype(r.*m)>;
                if constexpr (std::is_same_v<T, QString>) {
                    s.text(f.name, r.*m, f.width);
                } else if constexpr (std::is_same_v<T, double>) {
                    s.realne(f.name, r.*m, f.width);
                } else if constexpr (std::is_same_v<T, HlasyKandidatu>) {
                    // Vote slots are indexed from 1; count() consecutive fields of the same width
                    // are written.
                    for (int k = 1; k <= f.count(); ++k)
                        s.cislo(f.name, (r.*m)[size_t(k)], f.width);
                } else {
                    s.cislo(f.name, r.*m, f.width);
                }
            },
            f.member);
    }
}

// Reads a field at its declared position regardless of order, so a single field can be read on its
// own, as the remark records are.
template <typename R> void ctiPole(Ctenar &c, R &r, const LineField<R> &f)
{
    std::visit(
        [&](auto m) {
            using T = std::remove_cvref_t<decltype(r.*m)>;
            if constexpr (std::is_same_v<T, QString>) {
                r.*m = c.text(f.name, f.position, f.width);
            } else if constexpr (std::is_same_v<T, double>) {
                r.*m = c.realne(f.name, f.position, f.width);
            } else if constexpr (std::is_same_v<T, HlasyKandidatu>) {
                for (int k = 1; k <= f.count(); ++k)
                    (r.*m)[size_t(k)] = c.u16(f.name, f.position + (k - 1) * f.width, f.width);
            } else if constexpr (std::is_same_v<T, quint16>) {
                r.*m = c.u16(f.name, f.position, f.width);
            } else {
                // Every integer member that is not quint16 is read with the full qint32 range.
                r.*m = c.i32(f.name, f.position, f.width);
            }
        },
        f.member);
}

template <typename R> void ctiVetu(Ctenar &c, R &r, const LineLayout<R> &rozlozeni)
{
    for (const LineField<R> &f : rozlozeni.fields())
        ctiPole(c, r, f);
}

// Fails for an invalid kind, or for any identity that NazevDatovehoSouboru rejects, so later path
// building never receives an empty name.
Status overIdentifikaci(QChar druh, const IdentifikaceOkrsku &o)
{
    if (!platnyDruh(druh))
        return Status::failure(QStringLiteral("Neplatný druh datového souboru „%1“ (povoleno E nebo O).").arg(druh));
    if (NazevDatovehoSouboru(druh, o).isEmpty())
        return Status::failure(
            QStringLiteral(
                "Neplatná identifikace okrsku pro název datového souboru: obec „%1“, okrsek %2, typ zastupitelstva %3.")
                .arg(o.Obec)
                .arg(o.Okrsek)
                .arg(o.TypZastup));
    return Status();
}

QString cestaSouboru(const QString &adresarDat, QChar druh, const IdentifikaceOkrsku &o)
{
    return platform::resolvePath(platform::withSlash(adresarDat), NazevDatovehoSouboru(druh, o));
}

} // namespace

// For example, 'e', 2, "ABC12", 7 gives "EC" + "ABC12" + ".00007" = "ECABC12.00007".
QString NazevDatovehoSouboru(QChar druh, int typZastup, const QString &obec, int okrsek)
{
    if (!platnyDruh(druh) || (typZastup != 1 && typZastup != 2) || okrsek < 0 || okrsek > 99999)
        return QString();
    if (obec.isEmpty() || obec.size() > 6)
        return QString();
    // The unicode() > 127 test limits the code to ASCII letters and digits, which isLetterOrNumber
    // alone would not do.
    for (QChar c : obec)
        if (c.unicode() > 127 || !c.isLetterOrNumber())
            return QString();
    return QString(velke(druh)) + (typZastup == 1 ? QLatin1Char('O') : QLatin1Char('C')) + obec + QLatin1Char('.') +
           QStringLiteral("%1").arg(okrsek, 5, 10, QLatin1Char('0'));
}

QString NazevDatovehoSouboru(QChar druh, const IdentifikaceOkrsku &okrsek)
{
    return NazevDatovehoSouboru(druh, okrsek.TypZastup, okrsek.Obec, okrsek.Okrsek);
}

QChar DruhZNazvu(const QString &cestaNeboNazev)
{
    // Only the last path component counts; a path ending in a separator has an empty name and
    // yields a null QChar.
    const QString nazev = QFileInfo(cestaNeboNazev).fileName();
    if (nazev.isEmpty())
        return QChar();
    const QChar d = velke(nazev.at(0));
    return platnyDruh(d) ? d : QChar();
}

Result<QByteArray> SestavRadekDat(QChar druh, const DataOkrsku &data, const Poznamky &poznamky)
{
    const TVetaT3 &t3 = data.T3;
    // Checked before composing because data.HL has only PocetSlotuHL slots to read from.
    if (t3.PocetVS > PocetSlotuHL)
        return Result<QByteArray>::failure(
            QStringLiteral("Datový soubor nelze sestavit: počet volebních stran %1 je větší než %2.")
                .arg(t3.PocetVS)
                .arg(PocetSlotuHL));

    QByteArray radek;
    // Reserves the exact length of the line without remarks, which may follow.
    radek.reserve(DelkaVetyT3 + t3.PocetVS * DelkaVetyHL + DelkaVetyTS);

    Skladac a(QStringLiteral("T3"));
    zapisVetu(a, t3, RadekVetyT3());
    if (!a.chyba().isEmpty())
        return Result<QByteArray>::failure(a.chyba());
    radek.append(a.radek());

    for (int p = 1; p <= t3.PocetVS; ++p) {
        // A copy, so PorStrHL can be set to the record's place p without changing `data`; reading
        // the line back then gives record p the number p.
        TVetaHL hl = data.HL[size_t(p)];
        hl.PorStrHL = quint16(p);
        Skladac b(QStringLiteral("HL strany %1").arg(p));
        zapisVetu(b, hl, RadekVetyHL());
        if (!b.chyba().isEmpty())
            return Result<QByteArray>::failure(b.chyba());
        radek.append(b.radek());
    }

    Skladac c(QStringLiteral("TS"));
    zapisVetu(c, data.TS, RadekVetyTS());
    if (!c.chyba().isEmpty())
        return Result<QByteArray>::failure(c.chyba());
    radek.append(c.radek());

    // Empty remarks are skipped, so remark numbers in the line can have gaps; the reader puts each
    // remark back under its own number.
    if (!jeO(druh)) {
        for (int n = 1; n <= Poznamky::Pocet; ++n) {
            if (poznamky[n].isEmpty())
                continue;
            TVetaPoznamky v;
            // Each remark record repeats the municipality, precinct and council type of T3.
            v.Obec = t3.Obec;
            v.Okrsek = t3.Okrsek;
            v.TypZastup = t3.TypZastup;
            v.Cislo = n;
            v.Text = poznamky[n];
            Skladac d(QStringLiteral("poznámky %1").arg(n));
            zapisVetu(d, v, RadekVetyPoznamky());
            if (!d.chyba().isEmpty())
                return Result<QByteArray>::failure(d.chyba());
            radek.append(d.radek());
        }
    }
    return radek;
}

Status RozeberRadekDat(const QByteArray &radek, QChar druh, DataOkrsku &data, Poznamky &poznamky)
{
    // Parsing goes into the locals d and pozn and is copied out only at the end. On failure
    // selhani clears the outputs again, so they are never left half-filled.
    data.vymaz();
    const bool spoznamkami = !jeO(druh);
    if (spoznamkami)
        poznamky.vymaz();

    DataOkrsku d;
    Poznamky pozn;
    auto selhani = [&](const QString &duvod) {
        data.vymaz();
        if (spoznamkami)
            poznamky.vymaz();
        return Status::failure(QStringLiteral("Datový soubor je poškozen: %1.").arg(duvod));
    };

    // T3 is read first because its PocetVS decides the length of the rest of the line.
    if (radek.size() < DelkaVetyT3)
        return selhani(
            QStringLiteral("řádek dat má jen %1 znaků, věta T3 jich potřebuje %2").arg(radek.size()).arg(DelkaVetyT3));

    Ctenar a(radek, 0, QStringLiteral("T3"));
    TVetaT3 &t3 = d.T3;
    ctiVetu(a, t3, RadekVetyT3());
    if (!a.chyba().isEmpty())
        return selhani(a.chyba());

    const int n = t3.PocetVS;
    if (n > PocetSlotuHL)
        return selhani(QStringLiteral("počet volebních stran %1 je větší než %2").arg(n).arg(PocetSlotuHL));
    // For example, PocetVS 3 needs 59 + 3·323 + 250 = 1278 bytes before any remarks.
    const qsizetype potreba = DelkaVetyT3 + qsizetype(n) * DelkaVetyHL + DelkaVetyTS;
    if (radek.size() < potreba)
        return selhani(QStringLiteral("řádek dat má %1 znaků, pro PocetVS = %2 jich potřebuje %3")
                           .arg(radek.size())
                           .arg(n)
                           .arg(potreba));

    for (int p = 1; p <= n; ++p) {
        // HL record p starts right after T3 and the p−1 HL records before it.
        Ctenar b(radek, DelkaVetyT3 + qsizetype(p - 1) * DelkaVetyHL, QStringLiteral("HL strany %1").arg(p));
        ctiVetu(b, d.HL[size_t(p)], RadekVetyHL());
        if (!b.chyba().isEmpty())
            return selhani(b.chyba());
    }

    const qsizetype zacatekTS = DelkaVetyT3 + qsizetype(n) * DelkaVetyHL;
    Ctenar c(radek, zacatekTS, QStringLiteral("TS"));
    ctiVetu(c, d.TS, RadekVetyTS());
    if (!c.chyba().isEmpty())
        return selhani(c.chyba());

    // Whatever follows the summary record is remark records, whole ones, and only in an
    // unchecked file: a tail that is none would be dropped by the next save unseen.
    const qsizetype zacatek = zacatekTS + DelkaVetyTS;
    if (!spoznamkami && radek.size() > zacatek)
        return selhani(QStringLiteral("za větou TS (konec na pozici %1) následuje %2 znaků, ale soubor O nemá věty "
                                      "poznámek")
                           .arg(zacatek)
                           .arg(radek.size() - zacatek));
    if (spoznamkami) {
        // For example, a line of 1278 + 2·215 + 100 bytes leaves 100, reported as remark 3 having
        // 100 of 215 characters.
        const qsizetype zbytek = (radek.size() - zacatek) % DelkaVetyPoznamky;
        if (zbytek != 0)
            return selhani(QStringLiteral("řádek dat končí uvnitř věty poznámky %1 (má jen %2 z %3 znaků)")
                               .arg((radek.size() - zacatek) / DelkaVetyPoznamky + 1)
                               .arg(zbytek)
                               .arg(DelkaVetyPoznamky));
        const qsizetype pocet = (radek.size() - zacatek) / DelkaVetyPoznamky;
        // The number field's name, position and width are taken from the layout, but it is read
        // with the range 1..Poznamky::Pocet instead of the full qint32 range.
        const LineField<TVetaPoznamky> &poleCisla = RadekVetyPoznamky().of(&TVetaPoznamky::Cislo);
        for (qsizetype i = 0; i < pocet; ++i) {
            Ctenar e(radek, zacatek + i * DelkaVetyPoznamky, QStringLiteral("poznámky %1").arg(i + 1));
            // Only the number and the text are taken; the rest repeats TVetaT3. A number
            // outside 1..99 has no place to be kept, so the next save would lose it.
            TVetaPoznamky v;
            v.Cislo = qint32(e.cislo(poleCisla.name, poleCisla.position, poleCisla.width, 1, Poznamky::Pocet));
            ctiPole(e, v, RadekVetyPoznamky().of(&TVetaPoznamky::Text));
            if (!e.chyba().isEmpty())
                return selhani(e.chyba());
            qsizetype s = 0;
            // Leading spaces are stripped from the remark text.
            while (s < v.Text.size() && v.Text.at(s) == QLatin1Char(' '))
                ++s;
            // When two records carry the same number, the later one replaces the earlier.
            pozn[v.Cislo] = v.Text.mid(s);
        }
        // Remarks are assigned only after every record has parsed.
        poznamky = pozn;
    }
    data = d;
    return Status();
}

// Writes the container straight to the device, with none of the atomic replacement of the path
// variant.
Status ZapisDatovySoubor(QIODevice &vystup, QChar druh, const DataOkrsku &data, const Poznamky &poznamky,
                         const QString &klicDat)
{
    if (!platnyDruh(druh))
        return Status::failure(QStringLiteral("Neplatný druh datového souboru „%1“ (povoleno E nebo O).").arg(druh));
    Result<QByteArray> radek = SestavRadekDat(druh, data, poznamky);
    if (!radek.ok())
        return radek.status();
    return unlib::ZapisKontejner(vystup, radek.value(), klicDat);
}

Status ZapisDatovySoubor(const QString &cesta_, QChar druh, const DataOkrsku &data, const Poznamky &poznamky,
                         const QString &klicDat)
{
    if (!platnyDruh(druh))
        return Status::failure(QStringLiteral("Neplatný druh datového souboru „%1“ (povoleno E nebo O).").arg(druh));
    Result<QByteArray> radek = SestavRadekDat(druh, data, poznamky);
    if (!radek.ok())
        return radek.status();
    Result<QByteArray> kontejner = unlib::VytvorKontejner(radek.value(), klicDat);
    if (!kontejner.ok())
        return kontejner.status();
    // Existence is checked before writing so the failure message can say whether an old file is
    // unchanged or no file was created.
    const bool existoval = QFileInfo::exists(cesta_);
    Status s = platform::writeFileAtomically(cesta_, kontejner.value());
    if (!s.ok())
        return Status::failure((existoval ? QStringLiteral("%1\nPředchozí obsah souboru „%2“ zůstal beze změny.")
                                          : QStringLiteral("%1\nSoubor „%2“ nebyl vytvořen."))
                                   .arg(s.error(), cesta(cesta_)));
    return s;
}

Status CtiDatovySoubor(const QString &cesta_, QChar druh, DataOkrsku &data, Poznamky &poznamky, const QString &klicDat)
{
    data.vymaz();
    if (!jeO(druh))
        poznamky.vymaz();
    Result<QByteArray> kontejner = unlib::CtiSoubor(cesta_, cteni::DatovySoubor);
    if (!kontejner.ok())
        return kontejner.status();
    return RozeberDatovySoubor(kontejner.value(), cesta_, druh, data, poznamky, klicDat);
}

Status RozeberDatovySoubor(const QByteArray &kontejner, const QString &cesta_, QChar druh, DataOkrsku &data,
                           Poznamky &poznamky, const QString &klicDat)
{
    data.vymaz();
    if (!jeO(druh))
        poznamky.vymaz();
    // The container is opened with the key, and its text is taken as the data line.
    Result<QByteArray> radek = TextZKontejneru(kontejner, cesta_, klicDat, cteni::RadekDat);
    if (!radek.ok())
        return radek.status();
    Status s = RozeberRadekDat(radek.value(), druh, data, poznamky);
    // Parse errors are prefixed with the file's path.
    if (!s.ok())
        return Status::failure(QStringLiteral("Soubor „%1“: %2").arg(cesta(cesta_), s.error()));
    return s;
}

Status UlozDataOkrsku(const QString &adresarDat, QChar druh, const IdentifikaceOkrsku &okrsek, const DataOkrsku &data,
                      const Poznamky &poznamky, const QString &klicDat)
{
    Status platne = overIdentifikaci(druh, okrsek);
    if (!platne.ok())
        return platne;
    const QString cil = cestaSouboru(adresarDat, druh, okrsek);
    // Checked before the write, because after a successful write the target always exists.
    const bool cilExistoval = QFileInfo::exists(cil);

    Status s = ZapisDatovySoubor(cil, druh, data, poznamky, klicDat);
    if (!s.ok())
        return s;

    // Only now that the new file is safely in place may the unchecked file go: a
    // checked result saved for the first time replaces the precinct's "E" file.
    if (jeO(druh) && !cilExistoval) {
        const QString eSoubor = cestaSouboru(adresarDat, QLatin1Char('E'), okrsek);
        // errno is passed on immediately after the failed unlink, before anything else can change
        // it.
        if (QFileInfo::exists(eSoubor) && ::unlink(QFile::encodeName(eSoubor).constData()) != 0)
            return Status::failure(QStringLiteral("Data byla uložena do souboru „%1“, ale %2")
                                       .arg(cesta(cil), ioerror::fromErrno(Operation::Delete, eSoubor, errno)));
    }
    return Status();
}

Result<bool> NactiDataOkrsku(const QString &adresarDat, QChar druh, const IdentifikaceOkrsku &okrsek, DataOkrsku &data,
                             Poznamky &poznamky, const QString &klicDat)
{
    data.vymaz();
    Status platne = overIdentifikaci(druh, okrsek);
    if (!platne.ok())
        return platne;
    const QString soubor = cestaSouboru(adresarDat, druh, okrsek);
    // A missing file is not an error: the result is false, `data` is cleared and the remarks are
    // untouched.
    if (!QFileInfo::exists(soubor))
        return false;
    if (Status s = CtiDatovySoubor(soubor, druh, data, poznamky, klicDat); !s.ok())
        return s;
    return true;
}

bool ExistujeDatovySoubor(const QString &adresarDat, QChar druh, const IdentifikaceOkrsku &okrsek)
{
    if (!overIdentifikaci(druh, okrsek).ok())
        return false;
    // isFile, so a directory of that name counts as no file here, unlike the exists checks
    // elsewhere.
    return QFileInfo(cestaSouboru(adresarDat, druh, okrsek)).isFile();
}

Status SmazDatovySoubor(const QString &adresarDat, QChar druh, const IdentifikaceOkrsku &okrsek)
{
    Status platne = overIdentifikaci(druh, okrsek);
    if (!platne.ok())
        return platne;
    const QString soubor = cestaSouboru(adresarDat, druh, okrsek);
    // Deleting a file that is not there succeeds.
    if (!QFileInfo::exists(soubor))
        return Status();
    if (::unlink(QFile::encodeName(soubor).constData()) != 0)
        return Status::failure(ioerror::fromErrno(Operation::Delete, soubor, errno));
    return Status();
}

namespace {

// The block copy of the fallback path: 4096-byte blocks, read whole before the target
// is replaced.
Status kopirujPoBlocich(const QString &zdroj, const QString &cil)
{
    const QByteArray zdrojN = QFile::encodeName(zdroj);
    // O_CLOEXEC keeps the descriptor from passing into child processes.
    const int in = ::open(zdrojN.constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return Status::failure(ioerror::fromErrno(Operation::Open, zdroj, errno));
    QByteArray obsah;
    char blok[4096];
    for (;;) {
        const ssize_t n = ::read(in, blok, sizeof blok);
        if (n < 0) {
            // A read interrupted by a signal is retried and not reported.
            if (errno == EINTR)
                continue;
            // errno is saved first because close may change it.
            const int chyba = errno;
            ::close(in);
            return Status::failure(ioerror::fromErrno(Operation::Read, zdroj, chyba));
        }
        if (n == 0)
            break;
        obsah.append(blok, n);
    }
    ::close(in);
    // The whole source is held in memory and written in one atomic replacement.
    return platform::writeFileAtomically(cil, obsah);
}

// The system's copy, streamed from the source into the replacement of the target.
bool kopirujSoubor(const QString &zdroj, const QString &cil)
{
    // The source is streamed in 64 KiB blocks into the device that writeFileAtomically provides
    // for the target's replacement.
    const Status s = platform::writeFileAtomically(cil, [&zdroj](QIODevice &vystup) {
        QFile vstup(zdroj);
        if (!vstup.open(QIODevice::ReadOnly))
            return Status::failure(vstup.errorString());
        char blok[64 * 1024];
        for (;;) {
            const qint64 n = vstup.read(blok, sizeof blok);
            if (n < 0)
                return Status::failure(vstup.errorString());
            // A failed write is reported by the device.
            if (n == 0 || vystup.write(blok, n) != n)
                return Status();
        }
    });
    // Only success or failure is returned; the reason is discarded, and the block copy then
    // reports its own error.
    return s.ok();
}

} // namespace

Result<ZpusobKopie> KopirujDataOkrsku(const QString &adresarDat, const QString &cil, const QString &obec, int okrsek,
                                      int typZastup)
{
    // Only the 'O' file is copied; the name check also validates the precinct identity.
    const QString nazev = NazevDatovehoSouboru(QLatin1Char('O'), typZastup, obec, okrsek);
    if (nazev.isEmpty())
        return Result<ZpusobKopie>::failure(
            QStringLiteral("Neplatná identifikace okrsku: obec „%1“, okrsek %2, typ zastupitelstva %3.")
                .arg(obec)
                .arg(okrsek)
                .arg(typZastup));
    const QString zdroj = platform::resolvePath(platform::withSlash(adresarDat), nazev);
    const QString adresarCile = platform::withSlash(cil);
    const QString cilova = platform::resolvePath(adresarCile, nazev);

    // The streamed copy is tried first and the block copy only after it fails; the result says
    // which one succeeded.
    if (kopirujSoubor(zdroj, cilova))
        return ZpusobKopie::Systemova;
    if (Status s = kopirujPoBlocich(zdroj, cilova); !s.ok())
        return s;
    return ZpusobKopie::PoBlocich;
}
