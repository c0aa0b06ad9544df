/*
 * Turns XML register rows, read one at a time through RegistrXml, into fixed-layout byte records
 * written through ZapisovacZaznamu. PrevedOkrsky filters municipality rows by council type and by
 * the installation's selection, expands each row's precinct ranges into one record per precinct,
 * and fills StavOkrsku with the sorted council codes and the (council, district) pairs it wrote.
 * PrevedStranyAKandidaty must run after it, because it merges the list and candidate registers
 * against that sorted council list and keeps only those pairs. The voter and catalogue converters
 * stand alone. Number elements are range-checked before being right-justified into fixed-width
 * text fields.
 */
#include "setup/PrevodRegistruKroky.h"

#include "data/Cp1250.h"
#include "data/Limity.h"
#include "data/RecordBuffer.h"

#include <algorithm>
#include <functional>

namespace prevod {

namespace {

// Indexes into prvkyObci().
enum PrvekObce {
    // Each value is the position of its element name in prvkyObci(), so reordering either one
    // without the other would read the wrong elements.
    KODZASTUP,
    OBEC,
    NAZEVOBCE,
    OKRES,
    TYPZASTUP,
    DRUHZASTUP,
    OBVODY,
    COBVODU,
    CPOU,
    NAZEVZAST,
    STAV_OBCE,
    MANDATY,
    POCET_VS,
    // MIN1+n and MAX1+n, for n from 0 to 9, address the nth minimum and maximum of the ten
    // precinct ranges.
    MIN1,
    MAX1 = MIN1 + 10
};
// Each enum follows the order of its prvky* list below, and each value is a column index into the
// reader's row.
enum PrvekStrany { S_KODZASTUP, S_COBVODU, S_POR_STR_HL, S_ZKRATKAO30, S_NAZEVCELK };
enum PrvekKandidata { K_KODZASTUP, K_COBVODU, K_POR_STR_HL, K_PORCISLO, K_JMENO, K_PRIJMENI, K_VEK, K_PLATNOST };
enum PrvekOkresu { NUMNUTS, NAZEVNUTS };
enum PrvekVolicu { V_OBEC, V_OKRSEK, V_VOL_SEZNAM };
enum PrvekChyby { CHYBA, TYPCHYBY, ZKRTEXT };
enum PrvekAkce { AKCE, NAZEVAKCE };

// Precinct numbers are walked as 16-bit values.
constexpr int MaxCisloOkrsku = 65535;

// Pads on the left with spaces to sirka but never cuts: nw(7, 2) gives " 7", while nw(123, 2)
// gives "123".
QString nw(qint64 hodnota, int sirka)
{
    return QString::number(hodnota).rightJustified(sirka, QLatin1Char(' '));
}

// What the record fields and the precinct program can hold: a value outside would be
// cut to its field's width, or break the data file whose field it becomes.
constexpr int MaxObvod = 99;
constexpr int MaxMandatu = 99;
constexpr int MaxVek = 999;
constexpr int MaxOkrsekVolicu = 99999;
constexpr int MaxVolicu = 99999;

// A number element whose value must lie within min..max.
Result<int> cisloVRozsahu(RegistrXml &xml, int prvek, int min, int max)
{
    // A text that is no number fails in the reader's own check. The bounds are inclusive, and a
    // value outside them gives an element error that quotes the value and the range.
    Result<int> v = xml.cislo(prvek);
    if (!v.ok())
        return v.status();
    if (*v < min || *v > max)
        return xml.chybaPrvku(
            prvek, QStringLiteral("s hodnotou %1 je mimo povolený rozsah %2 až %3.").arg(*v).arg(min).arg(max));
    return v;
}

// An n:w field from a number element within min..max.
Result<QString> cisloNW(RegistrXml &xml, int prvek, int sirka, int min, int max)
{
    Result<int> v = cisloVRozsahu(xml, prvek, min, max);
    if (!v.ok())
        return v.status();
    // The range checks keep the value within its field width: with MaxObvod 99 and width 2,
    // district 5 becomes " 5".
    return nw(*v, sirka);
}

// A municipality or council code: one to six digits, as the data file holds it.
Status kodObce(RegistrXml &xml, int prvek)
{
    const QString &t = xml.text(prvek);
    // Only ASCII digits pass: "01234" is a code, while "", "12a" and "1234567" are not.
    bool ok = !t.isEmpty() && t.size() <= 6;
    for (QChar c : t)
        ok = ok && c >= QLatin1Char('0') && c <= QLatin1Char('9');
    if (!ok)
        return xml.chybaPrvku(prvek, QStringLiteral("s hodnotou „%1“ není kód (jedna až šest číslic).").arg(t));
    return Status();
}

// A record that cannot be stored: name the element whose text code page 1250 cannot
// hold, when one of the given fields is it.
Status chybaKodovani(RegistrXml &xml, std::initializer_list<std::pair<int, int>> textovaPole, const QString &chyba)
{
    // Only the first kapacita characters of each listed element are scanned, the part that the
    // record field holds.
    for (const auto &[prvek, kapacita] : textovaPole) {
        const QString text = xml.text(prvek).left(kapacita);
        for (qsizetype i = 0; i < text.size(); ++i) {
            QString znak(text.at(i));
            // A high surrogate is tried together with its partner, so a character outside the BMP
            // is encoded as one unit.
            if (text.at(i).isHighSurrogate() && i + 1 < text.size())
                znak += text.at(i + 1);
            if (!cp1250::canEncode(znak)) {
                return xml.chybaPrvku(
                    prvek,
                    QStringLiteral("obsahuje znak „%1“ (U+%2), který nelze uložit v kódování Windows-1250.")
                        .arg(znak,
                             QString::number(text.at(i).unicode(), 16).toUpper().rightJustified(4, QLatin1Char('0'))));
            }
        }
    }
    // When none of the listed fields holds an unencodable character, the error is the row-level
    // one carrying the encoder's message.
    return xml.chybaRadku(chyba);
}

// Lets go of the texts a record took from the register row, once its bytes are built,
// so that the reader can fill its buffers in place for the next row.
void uvolni(std::initializer_list<QString *> texty)
{
    for (QString *t : texty)
        *t = QString();
}

// Key of a (council code, district) pair; short enough to stay in the string itself.
std::string klicOkrsku(QByteArrayView kodZastup, int obvod)
{
    // Code bytes, a NUL, then the district in decimal. The NUL keeps code "12" with district 34
    // apart from code "123" with district 4.
    std::string k(kodZastup.data(), size_t(kodZastup.size()));
    k.push_back('\0');
    k.append(std::to_string(obvod));
    return k;
}

// A short string of a record and, for the district, its value as a number.
QByteArrayView kratkyRetezec(const QByteArray &zaznam, int offset)
{
    // The first byte is the text's length, and the view is clamped to the bytes the record has:
    // length 6 at offset 10 of a 14-byte record gives 3 bytes.
    const int delka = static_cast<unsigned char>(zaznam.at(offset));
    return QByteArrayView(zaznam.constData() + offset + 1, qMin(delka, int(zaznam.size()) - offset - 1));
}

int hodnotaObvodu(const QByteArray &zaznam, int offset)
{
    bool ok = false;
    // The padding spaces of the n:w field are trimmed first, so " 5" gives 5. Text that does not
    // parse counts as district 0.
    const int v = kratkyRetezec(zaznam, offset).trimmed().toInt(&ok);
    return ok ? v : 0;
}

// Gives the code page 1250 byte of a character, for ordering. ASCII is its own byte; any other
// character is encoded and its first byte is used.
int bajtZnaku(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x80)
        return u;
    Result<QByteArray> b = cp1250::encode(QString(c));
    // A character the code page lacks sorts after all that it has.
    return b.ok() ? static_cast<unsigned char>(b->at(0)) : 0x100 + u;
}

// A register row and its key as the merge of lists and candidates compares them.
class Kurzor
{
public:
    // `kontrola` checks each row that becomes current.
    Kurzor(RegistrXml &xml, int kod, int obvod, int strana, const char *zarazka,
           std::function<Status(RegistrXml &)> kontrola)
        : m_xml(xml), m_iKod(kod), m_iObvod(obvod), m_iStrana(strana), m_zarazka(QString::fromLatin1(zarazka)),
          m_kontrola(std::move(kontrola))
    {
    }

    // Moves to the next row and runs the check on it. At the end of the rows, a reader error is
    // returned if there is one; otherwise the cursor becomes exhausted and the call succeeds.
    Status posun()
    {
        if (m_xml.dalsi())
            return m_kontrola(m_xml);
        if (m_xml.maChybu())
            return m_xml.chyba();
        m_vycerpan = true;
        return Status();
    }

    bool vycerpan() const { return m_vycerpan; }
    // Past the end the key is the sentinel; callers test vycerpan() first where it matters.
    const QString &kod() const { return m_vycerpan ? m_zarazka : m_xml.text(m_iKod); }
    // The key is compared as text, not as numbers: a district "01" in one register and "1" in the
    // other do not match.
    bool stejnyKlic(const Kurzor &o) const
    {
        if (m_vycerpan || o.m_vycerpan)
            return false;
        return m_xml.text(m_iKod) == o.m_xml.text(o.m_iKod) && m_xml.text(m_iObvod) == o.m_xml.text(o.m_iObvod) &&
               m_xml.text(m_iStrana) == o.m_xml.text(o.m_iStrana);
    }
    struct Klic
    {
        QString kod, obvod, strana;
    };
    // Copies of the three texts, so the key outlives the row once the reader moves on.
    Klic klic() const { return {m_xml.text(m_iKod), m_xml.text(m_iObvod), m_xml.text(m_iStrana)}; }
    // Like stejnyKlic, but against a saved key; it is false once the cursor is exhausted, which
    // ends the candidate loop of the merge.
    bool ma(const Klic &k) const
    {
        return !m_vycerpan && m_xml.text(m_iKod) == k.kod && m_xml.text(m_iObvod) == k.obvod &&
               m_xml.text(m_iStrana) == k.strana;
    }
    RegistrXml &xml() { return m_xml; }

private:
    RegistrXml &m_xml;
    // Column indexes of the council code, district and list number in the reader's rows.
    int m_iKod, m_iObvod, m_iStrana;
    // The key kod() reports after the last row.
    QString m_zarazka;
    std::function<Status(RegistrXml &)> m_kontrola;
    // Set only by posun() when the reader has no further row.
    bool m_vycerpan = false;
};

} // namespace

// Thirteen named elements, then ten minimum and ten maximum names: 33 in all, so MIN1 is 13 and
// MAX1 is 23.
QStringList prvkyObci()
{
    QStringList p{QStringLiteral("KODZASTUP"), QStringLiteral("OBEC"),      QStringLiteral("NAZEVOBCE"),
                  QStringLiteral("OKRES"),     QStringLiteral("TYPZASTUP"), QStringLiteral("DRUHZASTUP"),
                  QStringLiteral("OBVODY"),    QStringLiteral("COBVODU"),   QStringLiteral("CPOU"),
                  QStringLiteral("NAZEVZAST"), QStringLiteral("STAV_OBCE"), QStringLiteral("MANDATY"),
                  QStringLiteral("POCET_VS")};
    for (int i = 1; i <= 9; ++i)
        p << QStringLiteral("MINOKRSEK%1").arg(i);
    // The tenth name is MINOKRSE10, not MINOKRSEK10; the same holds for MAXOKRSE10 below.
    p << QStringLiteral("MINOKRSE10");
    for (int i = 1; i <= 9; ++i)
        p << QStringLiteral("MAXOKRSEK%1").arg(i);
    p << QStringLiteral("MAXOKRSE10");
    return p;
}

QStringList prvkyStran()
{
    return {QStringLiteral("KODZASTUP"), QStringLiteral("COBVODU"), QStringLiteral("POR_STR_HL"),
            QStringLiteral("ZKRATKAO30"), QStringLiteral("NAZEVCELK")};
}

QStringList prvkyKandidatu()
{
    return {QStringLiteral("KODZASTUP"), QStringLiteral("COBVODU"), QStringLiteral("POR_STR_HL"),
            QStringLiteral("PORCISLO"),  QStringLiteral("JMENO"),   QStringLiteral("PRIJMENI"),
            QStringLiteral("VEK"),       QStringLiteral("PLATNOST")};
}

QStringList prvkyOkresu()
{
    return {QStringLiteral("NUMNUTS"), QStringLiteral("NAZEVNUTS")};
}

QStringList prvkyVolicu()
{
    return {QStringLiteral("OBEC"), QStringLiteral("OKRSEK"), QStringLiteral("VOL_SEZNAM")};
}

QStringList prvkyChyb()
{
    return {QStringLiteral("CHYBA"), QStringLiteral("TYPCHYBY"), QStringLiteral("ZKRTEXT")};
}

QStringList prvkyAkci()
{
    return {QStringLiteral("AKCE"), QStringLiteral("NAZEVAKCE")};
}

// Equal characters are skipped without being encoded. When one string is a prefix of the other,
// the shorter sorts first, so "12" comes before "123".
int porovnejBajty(QStringView a, QStringView b)
{
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        if (a[i] == b[i])
            continue;
        return bajtZnaku(a[i]) < bajtZnaku(b[i]) ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

Status CiselnikOkresu::nacti(RegistrXml &xml)
{
    // The first row of each code wins, and later rows with the same code are ignored. The reader's
    // status is returned once it has no more rows.
    while (xml.dalsi()) {
        if (!m_nazvy.contains(xml.text(NUMNUTS)))
            m_nazvy.insert(xml.text(NUMNUTS), xml.text(NAZEVNUTS));
    }
    return xml.chyba();
}

const QString *CiselnikOkresu::najdi(const QString &kod) const
{
    auto it = m_nazvy.constFind(kod);
    // The pointer stays valid only while m_nazvy is not changed.
    return it == m_nazvy.constEnd() ? nullptr : &it.value();
}

void StavOkrsku::pridejZastupitelstvo(const QString &kod)
{
    // Keeping the list in porovnejBajty order lets the merge walk the councils in the registers'
    // order and lets binary_search find them. Checking equality at lower_bound keeps out
    // duplicates.
    auto mensi = [](const QString &a, const QString &b) { return porovnejBajty(a, b) < 0; };
    auto it = std::lower_bound(m_zastupitelstva.begin(), m_zastupitelstva.end(), kod, mensi);
    if (it == m_zastupitelstva.end() || *it != kod)
        m_zastupitelstva.insert(it, kod);
}

void StavOkrsku::pridejOkrsek(const QByteArray &kodZastup, int obvod)
{
    m_okrsky.insert(klicOkrsku(kodZastup, obvod));
}

bool StavOkrsku::maOkrsek(const QByteArray &kodZastup, int obvod) const
{
    return m_okrsky.count(klicOkrsku(kodZastup, obvod)) > 0;
}

void StavOkrsku::pridejOkrsek(const QByteArray &zaznam, int kodOffset, int obvodOffset)
{
    // Reads the pair back from the stored bytes, so it is the code and district as OKRSKY.RCD
    // holds them, encoded and padded. The list and candidate records are checked the same way, so
    // both sides compare alike.
    m_okrsky.insert(klicOkrsku(kratkyRetezec(zaznam, kodOffset), hodnotaObvodu(zaznam, obvodOffset)));
}

bool StavOkrsku::maOkrsek(const QByteArray &zaznam, int kodOffset, int obvodOffset) const
{
    return m_okrsky.count(klicOkrsku(kratkyRetezec(zaznam, kodOffset), hodnotaObvodu(zaznam, obvodOffset))) > 0;
}

Status PrevedOkrsky(RegistrXml &obce, const CiselnikOkresu &okresy, const Vyber &vyber, ZapisovacZaznamu &okrsky,
                    StavOkrsku &stav)
{
    const QString jedna = QStringLiteral("1"), dva = QStringLiteral("2"), nula = QStringLiteral("0");
    // One record is filled for the whole file: the bytes after a text's length are what
    // the previous record left there.
    TOkrsekRec rec;
    while (obce.dalsi()) {
        const QString &K = obce.text(KODZASTUP);
        const QString &M = obce.text(OBEC);
        const QString &T = obce.text(TYPZASTUP);
        const QString &D = obce.text(DRUHZASTUP);
        const QString &B = obce.text(OBVODY);
        const QString &E = obce.text(COBVODU);

        // Council filter: the municipality's own council, or a council of a city district.
        bool prijmout;
        // The texts are compared literally. Own council (K equal to M): type "1", or type "2" with
        // kind "5", and OBVODY "0" or "2". Any other council: OBVODY "2", or OBVODY "0" with
        // COBVODU "1".
        if (K == M)
            prijmout = (T == jedna || (T == dva && D == QLatin1String("5"))) && (B == nula || B == dva);
        else
            prijmout = B == dva || (B == nula && E == jedna);
        if (!prijmout)
            continue;
        // OBEC is checked only on rows the council filter accepted.
        if (Status st = kodObce(obce, OBEC); !st.ok())
            return st;

        // Installation filter.
        if (vyber.prebiraciMisto) {
            // A CPOU that is no number fails the whole conversion, even on a row of another
            // receiving point.
            Result<int> cpou = obce.cislo(CPOU);
            if (!cpou.ok())
                return cpou.status();
            if (*cpou != vyber.cisloPM)
                continue;
        } else {
            if (M != vyber.obec)
                continue;
            bool vRozsahu = false;
            // All ten pairs are parsed even after a match, so a bad range anywhere in the row
            // fails. Precinct 5 with ranges 1..3 and 4..8 is taken through the second pair.
            for (int n = 0; n < 10; ++n) {
                Result<int> min = obce.cislo(MIN1 + n);
                if (!min.ok())
                    return min.status();
                Result<int> max = obce.cislo(MAX1 + n);
                if (!max.ok())
                    return max.status();
                if (*min <= vyber.okrsek && vyber.okrsek <= *max)
                    vRozsahu = true;
            }
            if (!vRozsahu)
                continue;
        }

        if (Status st = kodObce(obce, KODZASTUP); !st.ok())
            return st;
        // The council is recorded before the range walk, even when that walk writes no record for
        // it.
        stav.pridejZastupitelstvo(K);

        rec.Obec = M;
        rec.TypZastup = T;
        rec.KodZastup = K;
        rec.NazevZast = obce.text(NAZEVZAST);
        Result<QString> cObvodu = cisloNW(obce, COBVODU, 2, 0, MaxObvod);
        if (!cObvodu.ok())
            return cObvodu.status();
        rec.CObvodu = *cObvodu;
        Result<QString> mandaty = cisloNW(obce, MANDATY, 2, 1, MaxMandatu);
        if (!mandaty.ok())
            return mandaty.status();
        rec.Mandaty = *mandaty;
        // The number of list slots is bounded by PocetSlotuHL, as the list numbers checked in the
        // merge are.
        Result<QString> pocetVS = cisloNW(obce, POCET_VS, 2, 0, PocetSlotuHL);
        if (!pocetVS.ok())
            return pocetVS.status();
        rec.PocetVS = *pocetVS;
        // Only the text "0" gives "N"; every other OBVODY that passed the filter gives "A".
        rec.Obvody = B == nula ? QStringLiteral("N") : QStringLiteral("A");
        rec.NazevObce = obce.text(NAZEVOBCE);
        rec.StavObce = obce.text(STAV_OBCE);

        // Texts that are no number count as 0 in the sum, and so does a range whose
        // maximum is not above 0; later ranges still count after such a one.
        qint64 soucet = 0;
        // For example, ranges 1..3 and 5..5 with the rest 0 give 3 + 1 = 4, stored as "   4".
        for (int n = 0; n < 10; ++n) {
            const qint64 max = obce.cisloNeboNula(MAX1 + n);
            if (max > 0)
                soucet += max - obce.cisloNeboNula(MIN1 + n) + 1;
        }
        rec.PocetOkrsku = nw(soucet, 4);
        // A council of type "1" whose code is not the municipality's, counted at exactly one
        // precinct, gets 9999 instead.
        if (rec.PocetOkrsku == QLatin1String("   1") && T == jedna && K != M)
            rec.PocetOkrsku = QStringLiteral("9999");

        // The walk ends at the first range whose maximum is 0.
        for (int n = 0; n < 10; ++n) {
            Result<int> max = obce.cislo(MAX1 + n);
            if (!max.ok())
                return max.status();
            if (*max == 0)
                break;
            Result<int> min = obce.cislo(MIN1 + n);
            if (!min.ok())
                return min.status();
            // Precinct numbers are 16-bit values; anything outside would wrap around
            // into other precincts' numbers.
            for (int prvek : {MIN1 + n, MAX1 + n}) {
                const int v = prvek == MIN1 + n ? *min : *max;
                if (v < 0 || v > MaxCisloOkrsku)
                    return obce.chybaPrvku(
                        prvek, QStringLiteral("s hodnotou %1 není číslo okrsku (0 až %2).").arg(v).arg(MaxCisloOkrsku));
            }
            // A reversed range writes nothing, but the walk goes on to the next pair.
            if (*max < *min)
                continue;
            int od = *min, po = *max;
            // A precinct installation narrows each range to its own precinct: range 1..8 with
            // precinct 5 writes only 5. A receiving point writes every number from od to po.
            if (!vyber.prebiraciMisto) {
                if (vyber.okrsek < od || vyber.okrsek > po)
                    continue;
                od = po = vyber.okrsek;
            }
            for (int p = od; p <= po; ++p) {
                rec.Okrsek = p;
                // The district name is looked up only when OKRES differs from the last one used
                // and is cut to 20 characters. An unknown code leaves the name empty, and stav
                // keeps both values for the caller.
                if (obce.text(OKRES) != stav.okres) {
                    stav.okres = obce.text(OKRES);
                    stav.nazevOkresu.clear();
                    if (const QString *nazev = okresy.najdi(stav.okres))
                        stav.nazevOkresu = nazev->left(20);
                }
                rec.NumNuts = stav.okres;
                rec.NazevNuts = stav.nazevOkresu;
                // On failure, the element with the unencodable character is named, using the field
                // capacity of each text element.
                Result<QByteArray> bajty = rec.toBytes();
                if (!bajty.ok())
                    return chybaKodovani(obce,
                                         {{OBEC, 6},
                                          {TYPZASTUP, 1},
                                          {NAZEVOBCE, 40},
                                          {KODZASTUP, 6},
                                          {NAZEVZAST, 40},
                                          {STAV_OBCE, 1},
                                          {OKRES, 4}},
                                         bajty.error());
                rec.raw = *bajty;
                // The pair is recorded for every record written, so lists and candidates can be
                // matched against OKRSKY.RCD.
                stav.pridejOkrsek(rec.raw, TOkrsekRec::layout().offsetOf(&TOkrsekRec::KodZastup),
                                  TOkrsekRec::layout().offsetOf(&TOkrsekRec::CObvodu));
                if (Status s = okrsky.zapis(rec.raw); !s.ok())
                    return s;
            }
        }
        // Released only after the row's last precinct record, because every record of the row
        // reuses these texts.
        uvolni({&rec.Obec, &rec.TypZastup, &rec.KodZastup, &rec.NazevZast, &rec.NazevObce, &rec.StavObce});
    }
    // The loop ends when the reader has no more rows, and its status tells a clean end from a
    // parse failure.
    return obce.chyba();
}

Status PrevedStranyAKandidaty(RegistrXml &strany, RegistrXml &kandidati, const StavOkrsku &stav,
                              ZapisovacZaznamu &zapisStran, ZapisovacZaznamu &zapisKandidatu)
{
    // Every row of a council taken is checked as it comes, matched or not: a list number
    // out of range would otherwise only make the merge drop the list and its candidates.
    auto vybrane = [&stav](const QString &kod) {
        const auto &z = stav.zastupitelstva();
        auto mensi = [](const QString &a, const QString &b) { return porovnejBajty(a, b) < 0; };
        return std::binary_search(z.begin(), z.end(), kod, mensi);
    };
    auto kontrolaStrany = [&](RegistrXml &x) -> Status {
        // Rows of councils not taken pass unchecked, so bad values in them do not stop the
        // conversion.
        if (!vybrane(x.text(S_KODZASTUP)))
            return Status();
        if (Result<int> v = cisloVRozsahu(x, S_COBVODU, 0, MaxObvod); !v.ok())
            return v.status();
        return cisloVRozsahu(x, S_POR_STR_HL, 1, PocetSlotuHL).status();
    };
    auto kontrolaKandidata = [&](RegistrXml &x) -> Status {
        if (!vybrane(x.text(K_KODZASTUP)))
            return Status();
        if (Result<int> v = cisloVRozsahu(x, K_COBVODU, 0, MaxObvod); !v.ok())
            return v.status();
        if (Result<int> v = cisloVRozsahu(x, K_POR_STR_HL, 1, PocetSlotuHL); !v.ok())
            return v.status();
        if (Result<int> v = cisloVRozsahu(x, K_PORCISLO, 1, PocetKandidatuHL); !v.ok())
            return v.status();
        // The age is optional; an empty VEK is written as 0.
        if (!x.text(K_VEK).isEmpty())
            return cisloVRozsahu(x, K_VEK, 0, MaxVek).status();
        return Status();
    };
    Kurzor L(strany, S_KODZASTUP, S_COBVODU, S_POR_STR_HL, "888888", kontrolaStrany);
    Kurzor Kd(kandidati, K_KODZASTUP, K_COBVODU, K_POR_STR_HL, "999999", kontrolaKandidata);
    // Both cursors are moved onto their first row before the merge, and a failed check on that row
    // ends the conversion.
    if (Status s = L.posun(); !s.ok())
        return s;
    if (Status s = Kd.posun(); !s.ok())
        return s;

    TStranaRec strana;
    TKandidatRec kandidat;
    // Candidates written so far for the list being collected; the list record takes this as its
    // candidate count, and the count is reset once the list is passed.
    int pocet = 0;

    auto zapisKandidata = [&]() -> Status {
        RegistrXml &x = Kd.xml();
        kandidat.KodZastup = x.text(K_KODZASTUP);
        Result<QString> obvod = cisloNW(x, K_COBVODU, 2, 0, MaxObvod);
        if (!obvod.ok())
            return obvod.status();
        kandidat.CObvodu = *obvod;
        Result<QString> por = cisloNW(x, K_POR_STR_HL, 3, 1, PocetSlotuHL);
        if (!por.ok())
            return por.status();
        kandidat.PorStrHL = *por;
        Result<QString> cislo = cisloNW(x, K_PORCISLO, 2, 1, PocetKandidatuHL);
        if (!cislo.ok())
            return cislo.status();
        kandidat.PorCislo = *cislo;
        kandidat.Jmeno = x.text(K_JMENO);
        kandidat.Prijmeni = x.text(K_PRIJMENI);
        if (x.text(K_VEK).isEmpty()) {
            kandidat.Vek = QStringLiteral("  0");
        } else {
            Result<QString> vek = cisloNW(x, K_VEK, 3, 0, MaxVek);
            if (!vek.ok())
                return vek.status();
            kandidat.Vek = *vek;
        }
        kandidat.Platnost = x.text(K_PLATNOST);
        Result<QByteArray> bajty = kandidat.toBytes();
        if (!bajty.ok())
            return chybaKodovani(x, {{K_KODZASTUP, 6}, {K_JMENO, 40}, {K_PRIJMENI, 30}, {K_PLATNOST, 1}},
                                 bajty.error());
        // Built whether written or not: the next record starts from these bytes.
        kandidat.raw = *bajty;
        uvolni({&kandidat.KodZastup, &kandidat.Jmeno, &kandidat.Prijmeni, &kandidat.Platnost});
        // A candidate whose (council, district) pair has no precinct record is neither written nor
        // counted.
        if (stav.maOkrsek(kandidat.raw, TKandidatRec::layout().offsetOf(&TKandidatRec::KodZastup),
                          TKandidatRec::layout().offsetOf(&TKandidatRec::CObvodu))) {
            if (Status s = zapisKandidatu.zapis(kandidat.raw); !s.ok())
                return s;
            ++pocet;
        }
        return Status();
    };

    auto zapisStranu = [&]() -> Status {
        RegistrXml &x = L.xml();
        strana.KodZastup = x.text(S_KODZASTUP);
        Result<QString> obvod = cisloNW(x, S_COBVODU, 2, 0, MaxObvod);
        if (!obvod.ok())
            return obvod.status();
        strana.CObvodu = *obvod;
        Result<QString> por = cisloNW(x, S_POR_STR_HL, 3, 1, PocetSlotuHL);
        if (!por.ok())
            return por.status();
        strana.PorStrHL = *por;
        strana.Zkratka = x.text(S_ZKRATKAO30);
        strana.NazevCelk = x.text(S_NAZEVCELK);
        // The count of candidates written just before this list: three candidates give " 3".
        strana.PocetKand = nw(pocet, 2);
        Result<QByteArray> bajty = strana.toBytes();
        if (!bajty.ok())
            return chybaKodovani(x, {{S_KODZASTUP, 6}, {S_ZKRATKAO30, 30}, {S_NAZEVCELK, 120}}, bajty.error());
        strana.raw = *bajty;
        uvolni({&strana.KodZastup, &strana.Zkratka, &strana.NazevCelk});
        // A list without a precinct record is not written, and the caller still resets the count.
        if (stav.maOkrsek(strana.raw, TStranaRec::layout().offsetOf(&TStranaRec::KodZastup),
                          TStranaRec::layout().offsetOf(&TStranaRec::CObvodu))) {
            if (Status s = zapisStran.zapis(strana.raw); !s.ok())
                return s;
        }
        return Status();
    };

    // Both registers must be sorted by council code in the same byte order. For each council
    // taken, rows whose code sorts before it are skipped on both sides.
    for (const QString &C : stav.zastupitelstva()) {
        while (!L.vycerpan() && porovnejBajty(L.kod(), C) < 0) {
            if (Status s = L.posun(); !s.ok())
                return s;
        }
        while (!Kd.vycerpan() && porovnejBajty(Kd.kod(), C) < 0) {
            if (Status s = Kd.posun(); !s.ok())
                return s;
        }
        // An exhausted register ends its part of the merge, whatever its sentinel key
        // would compare equal to.
        while (!L.vycerpan() && L.kod() == C) {
            // Trace: list (C,1,1) and candidate (C,1,1) match, so its candidates are written until
            // Kd reaches (C,1,2). In the next pass the keys differ, the list (C,1,1) is written
            // with its count, and L advances until it matches (C,1,2).
            if (L.stejnyKlic(Kd)) {
                const Kurzor::Klic klic = Kd.klic();
                do {
                    if (Status s = zapisKandidata(); !s.ok())
                        return s;
                    if (Status s = Kd.posun(); !s.ok())
                        return s;
                } while (Kd.ma(klic));
            } else {
                // A list that gathered no candidates is skipped without a record.
                if (pocet > 0) {
                    if (Status s = zapisStranu(); !s.ok())
                        return s;
                    pocet = 0;
                }
                do {
                    if (Status s = L.posun(); !s.ok())
                        return s;
                } while (!L.vycerpan() && L.kod() == C && !L.stejnyKlic(Kd));
            }
        }
    }
    // The rest of both registers is not needed, but it must still be a whole register:
    // a document that breaks off after the last council taken is no complete delivery.
    while (!L.vycerpan()) {
        if (Status s = L.posun(); !s.ok())
            return s;
    }
    while (!Kd.vycerpan()) {
        if (Status s = Kd.posun(); !s.ok())
            return s;
    }
    return Status();
}

// Every row becomes one record, with no filter by installation.
Status PrevedVolice(RegistrXml &volici, ZapisovacZaznamu &zapis)
{
    TRvokRec rec;
    while (volici.dalsi()) {
        rec.Obec = volici.text(V_OBEC);
        Result<int> okrsek = cisloVRozsahu(volici, V_OKRSEK, 0, MaxOkrsekVolicu);
        if (!okrsek.ok())
            return okrsek.status();
        Result<int> pocet = cisloVRozsahu(volici, V_VOL_SEZNAM, 0, MaxVolicu);
        if (!pocet.ok())
            return pocet.status();
        rec.Okrsek = *okrsek;
        rec.VolSeznam = *pocet;
        Result<QByteArray> bajty = rec.toBytes();
        if (!bajty.ok())
            return chybaKodovani(volici, {{V_OBEC, 6}}, bajty.error());
        rec.raw = *bajty;
        if (Status s = zapis.zapis(rec.raw); !s.ok())
            return s;
    }
    return volici.chyba();
}

Status PrevedChyby(RegistrXml &chyby, ZapisovacZaznamu &zapis)
{
    // One record is filled for the whole file: the byte after a shorter text keeps what
    // the previous record left there.
    TChybaInfo c;
    // The previous record's bytes, from which toBytes starts the next one; empty before the first
    // row.
    QByteArray predchozi;
    while (chyby.dalsi()) {
        Result<int> cislo = chyby.cislo(CHYBA);
        if (!cislo.ok())
            return cislo.status();
        c.Chyba = *cislo;
        // The error type is only the first character of TYPCHYBY.
        c.TypChyby = chyby.text(TYPCHYBY).left(1);
        c.ZkrText = chyby.text(ZKRTEXT);
        Result<QByteArray> bajty = c.toBytes(predchozi);
        if (!bajty.ok())
            return chybaKodovani(chyby, {{TYPCHYBY, 1}, {ZKRTEXT, 62}}, bajty.error());
        predchozi = *bajty;
        if (Status s = zapis.zapis(predchozi); !s.ok())
            return s;
    }
    if (Status s = chyby.chyba(); !s.ok())
        return s;
    // Checked after the reader's status, so a parse failure is reported before an empty catalogue.
    if (zapis.pocet() == 0)
        return Status::failure(
            QStringLiteral("Soubor „%1“ neobsahuje žádný řádek katalogu chyb.").arg(chyby.nazevSouboru()));
    return Status();
}

Status PrevedAkce(RegistrXml &akce, ZapisovacZaznamu &zapis)
{
    TAkceRec a;
    QByteArray predchozi;
    while (akce.dalsi()) {
        // The code is cut to two characters and a single character gets a leading zero: "7"
        // becomes "07" and "123" becomes "12". An empty code stays empty.
        QString kod = akce.text(AKCE).left(2);
        if (kod.size() == 1)
            kod.prepend(QLatin1Char('0'));
        a.Akce = kod;
        a.NazevAkce = akce.text(NAZEVAKCE);
        Result<QByteArray> bajty = a.toBytes(predchozi);
        if (!bajty.ok())
            return chybaKodovani(akce, {{AKCE, 2}, {NAZEVAKCE, 30}}, bajty.error());
        predchozi = *bajty;
        if (Status s = zapis.zapis(predchozi); !s.ok())
            return s;
    }
    if (Status s = akce.chyba(); !s.ok())
        return s;
    // As with the error catalogue, a catalogue without rows is an error.
    if (zapis.pocet() == 0)
        return Status::failure(
            QStringLiteral("Soubor „%1“ neobsahuje žádný řádek katalogu akcí.").arg(akce.nazevSouboru()));
    return Status();
}

} // namespace prevod
