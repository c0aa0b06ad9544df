#pragma once

#include "platform/Result.h"

#include <QIODevice>
#include <QString>
#include <QStringList>
#include <QXmlStreamReader>
#include <memory>
#include <vector>

// Reads a register delivered as XML one row at a time: the document element's child
// elements are the rows, and each row holds one child element per field. Which names
// the document element and the rows carry does not matter; the fields are found by
// their element names, and every field asked for must be present in every row.
//
// The document is streamed, never held whole, so that a national register costs no
// more memory than one row. Every error names the file, the row and the element.
//
// A field's text is at most MaxDelkaHodnoty characters: the longest record field holds
// 120. Since the XML reader keeps a whole text in memory before handing it over, the
// bytes are watched on their way in too, and a run of more than MaxBehTextu bytes
// without markup ends the reading before it is held.
// The reader's error in Czech (its own texts are English).
QString PopisChybyXml(QXmlStreamReader::Error chyba);

class RegistrXml
{
public:
    static constexpr int MaxDelkaHodnoty = 4096;
    static constexpr qint64 MaxBehTextu = 64 * 1024;

    // `nazevSouboru` is only used in messages.
    RegistrXml(QIODevice *zarizeni, const QString &nazevSouboru, const QStringList &prvky);
    ~RegistrXml();

    RegistrXml(const RegistrXml &) = delete;
    RegistrXml &operator=(const RegistrXml &) = delete;

    // Moves to the next row. False at the end of the document and on an error; tell the
    // two apart with chyba(). After the last row the rest of the document is read too,
    // so that a document that does not parse is never taken for a complete one.
    bool dalsi();

    bool maChybu() const { return !m_chyba.isEmpty(); }
    Status chyba() const { return maChybu() ? Status::failure(m_chyba) : Status(); }

    // Text of field `prvek` (index into the names given) in the current row.
    const QString &text(int prvek) const { return m_hodnoty[size_t(prvek)]; }
    // The field as a decimal integer (blanks around it allowed). Anything else is an
    // error naming the file, the row and the element; it is also kept as chyba().
    Result<int> cislo(int prvek);
    // Integer value, or 0 when the text is no integer.
    int cisloNeboNula(int prvek) const;

    // Fails with a message naming the file, the current row and the element.
    Status chybaPrvku(int prvek, const QString &popis);
    // Fails with a message naming the file and the current row.
    Status chybaRadku(const QString &popis);

    // Ordinal of the current row (from 1) and the line of the file where it starts.
    int poradiRadku() const { return m_poradi; }
    qint64 radekSouboru() const { return m_radekSouboru; }
    const QString &nazevSouboru() const { return m_nazevSouboru; }
    const QStringList &prvky() const { return m_prvky; }

private:
    bool chybaCteni();
    bool nactiRadek();
    bool dokonciDokument();
    QString misto() const;

    class HlidanyVstup;
    std::unique_ptr<HlidanyVstup> m_vstup;
    QXmlStreamReader m_xml;
    QString m_nazevSouboru;
    QStringList m_prvky;
    std::vector<QString> m_hodnoty;
    std::vector<bool> m_nalezeno;
    QString m_chyba;
    int m_poradi = 0;
    qint64 m_radekSouboru = 0;
    bool m_zacatek = true;
    bool m_konec = false;
};

// Decimal integer as the registers deliver numbers: optional blanks around, an optional
// sign, digits, within 32 bits.
bool celeCislo(const QString &text, int *hodnota);
