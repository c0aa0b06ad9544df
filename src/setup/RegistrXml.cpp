/*
 * Streams an XML register row by row through a byte filter that ends the input when a run without
 * markup grows too long, before the XML reader would hold that run in memory. The constructor
 * wraps the caller's device in HlidanyVstup and points the QXmlStreamReader at it. dalsi() first
 * enters the document element. Each later child start element goes to nactiRadek(), which fills
 * m_hodnoty for the requested names and checks that all were found. The document element's end
 * goes to dokonciDokument(). The first error is kept in m_chyba, and m_konec makes every later
 * dalsi() return false.
 */
#include "setup/RegistrXml.h"

// Maps the reader's error codes to Czech text. CustomError, NoError and any code not listed all
// fall through to the generic "cannot be read" message.
QString PopisChybyXml(QXmlStreamReader::Error e)
{
    switch (e) {
    case QXmlStreamReader::PrematureEndOfDocumentError:
        return QStringLiteral("dokument předčasně končí");
    case QXmlStreamReader::NotWellFormedError:
        return QStringLiteral("dokument není správně utvořený");
    case QXmlStreamReader::UnexpectedElementError:
        return QStringLiteral("neočekávaný prvek");
    case QXmlStreamReader::CustomError:
    case QXmlStreamReader::NoError:
        break;
    }
    return QStringLiteral("dokument nelze přečíst");
}

// Works on a QStringView, so trimming copies nothing. Only spaces are trimmed, not tabs. Example:
// " -42 " trims to "-42", sets the sign and yields -42, while "+" or an all-blank text fail
// because no digit follows.
bool celeCislo(const QString &text, int *hodnota)
{
    QStringView s(text);
    while (!s.isEmpty() && s.front() == QLatin1Char(' '))
        s = s.mid(1);
    while (!s.isEmpty() && s.back() == QLatin1Char(' '))
        s.chop(1);
    qsizetype i = 0;
    bool zaporne = false;
    if (i < s.size() && (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-'))) {
        zaporne = s[i] == QLatin1Char('-');
        ++i;
    }
    if (i == s.size())
        return false;
    qint64 v = 0;
    for (; i < s.size(); ++i) {
        const char16_t c = s[i].unicode();
        if (c < u'0' || c > u'9')
            return false;
        v = v * 10 + (c - u'0');
        // Stopping as soon as the magnitude passes 2^31 keeps v from overflowing on long digit
        // strings. 2147483648 itself is let through so that -2147483648 can still be formed.
        if (v > qint64(2147483648LL))
            return false;
    }
    if (zaporne)
        v = -v;
    // Example: "2147483648" survives the loop but fails here, while "-2147483648" passes as the
    // smallest int. *hodnota is written only on success, so on failure callers keep their own
    // default, such as the 0 in cisloNeboNula.
    if (v > 2147483647LL || v < -2147483648LL)
        return false;
    *hodnota = int(v);
    return true;
}

// Passes the bytes of the register through and watches the longest run without "<" or
// ">": past the limit it ends the input, as if the file ended there.
class RegistrXml::HlidanyVstup : public QIODevice
{
public:
    // Opened read-only at once, because the XML reader reads from it as soon as it is attached.
    // m_zdroj is not owned.
    explicit HlidanyVstup(QIODevice *zdroj) : m_zdroj(zdroj) { open(QIODevice::ReadOnly); }

    bool isSequential() const override { return true; }
    // Reports the end only when Qt's own buffer is empty and either the limit has cut the input or
    // the source is exhausted. A cut input therefore looks to the XML reader like a file that ends
    // early.
    bool atEnd() const override
    {
        return QIODevice::bytesAvailable() == 0 && (m_prekroceno || !m_zdroj || m_zdroj->atEnd());
    }
    qint64 bytesAvailable() const override
    {
        return QIODevice::bytesAvailable() + (m_prekroceno || !m_zdroj ? 0 : m_zdroj->bytesAvailable());
    }
    bool prekroceno() const { return m_prekroceno; }

protected:
    // m_beh carries over between calls, so a run split across two reads still counts as one run.
    // Example with MaxBehTextu 65536: the 65537th byte in a row without < or > sets m_prekroceno
    // and only the bytes before it are returned. Every later call returns 0.
    qint64 readData(char *data, qint64 max) override
    {
        if (m_prekroceno || !m_zdroj)
            return 0;
        const qint64 n = m_zdroj->read(data, max);
        for (qint64 i = 0; i < n; ++i) {
            if (data[i] == '<' || data[i] == '>') {
                m_beh = 0;
            } else if (++m_beh > MaxBehTextu) {
                m_prekroceno = true;
                return i;
            }
        }
        return n;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QIODevice *m_zdroj;
    qint64 m_beh = 0;
    bool m_prekroceno = false;
};

// m_hodnoty and m_nalezeno are sized once to the number of requested names and are indexed by
// field position throughout.
RegistrXml::RegistrXml(QIODevice *zarizeni, const QString &nazevSouboru, const QStringList &prvky)
    : m_vstup(std::make_unique<HlidanyVstup>(zarizeni)), m_xml(m_vstup.get()), m_nazevSouboru(nazevSouboru),
      m_prvky(prvky), m_hodnoty(size_t(prvky.size())), m_nalezeno(size_t(prvky.size()), false)
{
    // With namespace processing off, qualifiedName() is the literal tag, which nactiRadek compares
    // with the requested names.
    m_xml.setNamespaceProcessing(false);
}

RegistrXml::~RegistrXml() = default;

QString RegistrXml::misto() const
{
    return QStringLiteral("Soubor „%1“, řádek registru %2 (řádek %3 souboru)")
        .arg(m_nazevSouboru)
        .arg(m_poradi)
        .arg(m_radekSouboru);
}

// Only the first error is stored, and later calls return that same message. A follow-up error
// therefore cannot hide the original one.
Status RegistrXml::chybaRadku(const QString &popis)
{
    if (m_chyba.isEmpty())
        m_chyba = misto() + QStringLiteral(": ") + popis;
    return Status::failure(m_chyba);
}

Status RegistrXml::chybaPrvku(int prvek, const QString &popis)
{
    return chybaRadku(QStringLiteral("prvek %1 %2").arg(m_prvky.at(prvek), popis));
}

// On failure the message is also stored through chybaPrvku, so chyba() reports it afterwards.
Result<int> RegistrXml::cislo(int prvek)
{
    int v = 0;
    if (!celeCislo(text(prvek), &v))
        return chybaPrvku(prvek, QStringLiteral("s hodnotou „%1“ není celé číslo.").arg(text(prvek)));
    return v;
}

int RegistrXml::cisloNeboNula(int prvek) const
{
    int v = 0;
    return celeCislo(text(prvek), &v) ? v : 0;
}

// The byte-run limit takes precedence, because a cut input reaches the XML reader as a premature
// end and would otherwise be reported as a malformed document. Without an earlier message or a
// cut, the reader's own error is reported with its position. It always ends reading and returns
// false, so callers can return its result directly.
bool RegistrXml::chybaCteni()
{
    if (m_chyba.isEmpty() && m_vstup->prekroceno()) {
        m_chyba =
            QStringLiteral("Soubor „%1“ (u řádku %2 souboru): text delší než %3 bajtů; hodnota prvku registru smí "
                           "mít nejvýše %4 znaků.")
                .arg(m_nazevSouboru)
                .arg(m_xml.lineNumber())
                .arg(MaxBehTextu)
                .arg(MaxDelkaHodnoty);
    }
    if (m_chyba.isEmpty()) {
        m_chyba = QStringLiteral("Soubor „%1“ není platný dokument XML: %2 (řádek %3, sloupec %4).")
                      .arg(m_nazevSouboru, PopisChybyXml(m_xml.error()))
                      .arg(m_xml.lineNumber())
                      .arg(m_xml.columnNumber());
    }
    m_konec = true;
    return false;
}

// The first call only enters the document element; an empty or unreadable document fails at that
// point.
bool RegistrXml::dalsi()
{
    if (m_konec)
        return false;
    if (m_zacatek) {
        m_zacatek = false;
        if (!m_xml.readNextStartElement())
            return chybaCteni();
    }
    // Inside the document element: the next start element is a row, its end is the end.
    while (!m_xml.atEnd()) {
        const QXmlStreamReader::TokenType t = m_xml.readNext();
        if (t == QXmlStreamReader::StartElement)
            return nactiRadek();
        if (t == QXmlStreamReader::EndElement)
            return dokonciDokument();
    }
    // Running out of tokens before the document element closes is an error, not a normal end.
    return chybaCteni();
}

// Called with the reader on a row's start element. It consumes that row's children up to the row's
// end element.
bool RegistrXml::nactiRadek()
{
    ++m_poradi;
    m_radekSouboru = m_xml.lineNumber();
    // The flags are reset for each row, but m_hodnoty keeps the previous row's texts until a field
    // is read again. The missing-field check at the end stops a row from silently inheriting them.
    std::fill(m_nalezeno.begin(), m_nalezeno.end(), false);
    const qsizetype pocet = m_prvky.size();
    qsizetype ocekavany = 0;
    while (!m_xml.atEnd()) {
        const QXmlStreamReader::TokenType t = m_xml.readNext();
        if (t == QXmlStreamReader::EndElement)
            break;
        if (t != QXmlStreamReader::StartElement)
            continue;
        const QStringView jmeno = m_xml.qualifiedName();
        // The fields mostly come in the order asked for: try the next one first.
        qsizetype i = ocekavany;
        // Example with fields a, b, c: after a, ocekavany is 1, so b matches at once. An
        // out-of-order c falls back to the scan from index 0, which skips fields already found.
        if (i >= pocet || m_nalezeno[size_t(i)] || jmeno != m_prvky.at(i)) {
            i = 0;
            while (i < pocet && (m_nalezeno[size_t(i)] || jmeno != m_prvky.at(i)))
                ++i;
        }
        if (i == pocet) {
            // A field nobody asked for, or a repeated one: the first occurrence counts.
            m_xml.skipCurrentElement();
            continue;
        }
        QString &hodnota = m_hodnoty[size_t(i)];
        // Reuse the field's buffer unless someone still holds the previous value.
        if (hodnota.isDetached())
            hodnota.resize(0);
        else
            hodnota = QString();
        for (;;) {
            const QXmlStreamReader::TokenType u = m_xml.readNext();
            // Text can arrive in several Characters or entity tokens. Checking after each append
            // stops a value soon after it passes MaxDelkaHodnoty characters.
            if (u == QXmlStreamReader::Characters || u == QXmlStreamReader::EntityReference) {
                hodnota.append(m_xml.text());
                if (hodnota.size() > MaxDelkaHodnoty) {
                    (void)chybaPrvku(int(i), QStringLiteral("je delší než %1 znaků.").arg(MaxDelkaHodnoty));
                    m_konec = true;
                    return false;
                }
            } else if (u == QXmlStreamReader::EndElement) {
                break;
            } else if (u == QXmlStreamReader::StartElement) {
                (void)chybaPrvku(
                    int(i),
                    QStringLiteral("obsahuje místo textu vnořený prvek %1.").arg(m_xml.qualifiedName().toString()));
                m_konec = true;
                return false;
            } else if (u == QXmlStreamReader::Invalid) {
                return chybaCteni();
            }
        }
        m_nalezeno[size_t(i)] = true;
        // The next expected field is the one after the field just read, so rows in the requested
        // order never need the scan.
        ocekavany = i + 1;
    }
    // The loop also ends when the reader fails, and that must not pass as a complete row.
    if (m_xml.hasError())
        return chybaCteni();
    // Checked after the whole row is read, so the message names the first missing field in the
    // requested order.
    for (qsizetype i = 0; i < pocet; ++i) {
        if (!m_nalezeno[size_t(i)]) {
            (void)chybaRadku(QStringLiteral("chybí prvek %1.").arg(m_prvky.at(i)));
            m_konec = true;
            return false;
        }
    }
    return true;
}

// Reads everything after the document element so that malformed trailing content is reported
// rather than taken for a clean end. A clean end returns false with no error set.
bool RegistrXml::dokonciDokument()
{
    while (!m_xml.atEnd())
        m_xml.readNext();
    if (m_xml.hasError())
        return chybaCteni();
    m_konec = true;
    return false;
}
