/*
 * Converts XML catalogues of errors and events into fixed-size binary records and checks the
 * resulting bytes offset by offset. katalog builds the XML in memory. chyby and akce pass it
 * through RegistrXml into a ZapisovacZaznamu that writes into a byte array, and each test then
 * inspects the returned Status and those bytes. Event records come out 34 bytes long and error
 * records 72. The last test converts the catalogue shipped in the resources folder into a
 * temporary file and checks which error numbers it holds.
 */
#include "TestPaths.h"
#include "data/RecordBuffer.h"
#include "setup/PrevodRegistru.h"
#include "setup/PrevodRegistruKroky.h"
#include "support/QtTisk.h"
#include "support/TestSupport.h"

#include <QBuffer>
#include <gtest/gtest.h>

using testsupport::s;
using testsupport::TempDir;

namespace {

QByteArray katalog(const QList<QStringList> &radky, const QStringList &prvky)
{
    QString x = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><K>");
    for (const QStringList &r : radky) {
        x += QStringLiteral("<R>");
        for (int i = 0; i < prvky.size(); ++i)
            x += QStringLiteral("<%1>%2</%1>").arg(prvky[i], r[i]);
        x += QStringLiteral("</R>");
    }
    return (x + QStringLiteral("</K>")).toUtf8();
}

struct Vysledek
{
    Status stav;
    QByteArray bajty;
};

// Runs the error conversion over an in-memory catalogue. The records land in v.bajty through the
// output buffer, and dokonci is called before returning so the written records are complete; its
// own result is discarded.
Vysledek chyby(const QList<QStringList> &radky)
{
    QByteArray xml = katalog(radky, prevod::prvkyChyb());
    QBuffer in(&xml);
    in.open(QIODevice::ReadOnly);
    RegistrXml r(&in, QStringLiteral("CISCHYBY.XML"), prevod::prvkyChyb());
    Vysledek v;
    QBuffer out(&v.bajty);
    out.open(QIODevice::WriteOnly);
    ZapisovacZaznamu z(&out, QStringLiteral("CISCHYB.RCD"), prevod::VelikostChyby);
    v.stav = prevod::PrevedChyby(r, z);
    (void)z.dokonci();
    return v;
}

// Same as chyby, with the event element names, file names and record size.
Vysledek akce(const QList<QStringList> &radky)
{
    QByteArray xml = katalog(radky, prevod::prvkyAkci());
    QBuffer in(&xml);
    in.open(QIODevice::ReadOnly);
    RegistrXml r(&in, QStringLiteral("CISAKCE.XML"), prevod::prvkyAkci());
    Vysledek v;
    QBuffer out(&v.bajty);
    out.open(QIODevice::WriteOnly);
    ZapisovacZaznamu z(&out, QStringLiteral("CISAKCE.RCD"), prevod::VelikostAkce);
    v.stav = prevod::PrevedAkce(r, z);
    (void)z.dokonci();
    return v;
}

TEST(Katalogy, EventCodes)
{
    struct Pripad
    {
        const char *kod;
        QByteArray ulozeno; // length byte and the two capacity bytes
    };
    // Codes are stored as two digits behind a length byte of 2: "9" is padded to "09" and "123" is
    // cut to "12". An empty code gives length 0, then a blank and a zero byte.
    const QList<Pripad> pripady{{"9", "\x02"
                                      "09"},
                                {"31", "\x02"
                                       "31"},
                                {"123", "\x02"
                                        "12"},
                                {"", QByteArray("\x00 \x00", 3)}};
    for (const Pripad &p : pripady) {
        SCOPED_TRACE(p.kod);
        const Vysledek v = akce({{s(p.kod), s("Název")}});
        ASSERT_TRUE(v.stav.ok()) << v.stav.error().toStdString();
        // One row gives exactly one 34-byte record.
        ASSERT_EQ(v.bajty.size(), 34);
        EXPECT_EQ(v.bajty.left(3), p.ulozeno);
    }
}

TEST(Katalogy, EventRecordBytes)
{
    // The first name is longer than 30 characters, so it is cut. The second is short, so the tail
    // of its field shows what fills unused capacity.
    const Vysledek v = akce({{s("90"), s("Instalace programu, která má dlouhý název")}, {s("7"), s("Krátký")}});
    ASSERT_TRUE(v.stav.ok());
    ASSERT_EQ(v.bajty.size(), 68);
    // The name is cut to 30; blanks cover the length byte and all capacity but the last.
    EXPECT_EQ(static_cast<unsigned char>(v.bajty.at(3)), 30u);
    const QByteArray druhy = v.bajty.mid(34);
    EXPECT_EQ(druhy.mid(0, 3), QByteArray("\x02"
                                          "07"));
    // Byte 3 is the name's length, 6 for "Krátký", followed by its six bytes; each Czech letter
    // takes one byte.
    EXPECT_EQ(druhy.mid(3, 7), QByteArray("\x06Kr\xe1tk\xfd"));
    // Offsets 10 to 32 are blanks: 23 bytes, running from after the six characters up to but not
    // including byte 33.
    EXPECT_EQ(druhy.mid(10, 23), QByteArray(23, ' '));
    // The last capacity byte is not blanked: it keeps the previous record's character.
    EXPECT_EQ(druhy.at(33), v.bajty.at(33));
    EXPECT_NE(druhy.at(33), ' ');
}

TEST(Katalogy, ErrorRecords)
{
    // Seventy characters, more than the 62 the text field holds.
    const QString sedmdesat = QString(70, QLatin1Char('x'));
    // Three rows: an over-long text; a two-letter second value with a short text; and a number
    // with blanks around it and empty other values.
    const Vysledek v =
        chyby({{s("1"), s("Z"), sedmdesat}, {s("96"), s("UP"), s("Krátký text")}, {s(" 7 "), s(""), s("")}});
    ASSERT_TRUE(v.stav.ok()) << v.stav.error().toStdString();
    ASSERT_EQ(v.bajty.size(), 3 * 72);
    // Bytes 0 to 3 hold the number 1 as a little-endian 32-bit integer, byte 4 the length of the
    // second value, and byte 5 its single character.
    EXPECT_EQ(v.bajty.mid(0, 6), QByteArray("\x01\x00\x00\x00\x01Z", 6));
    // Byte 6 is the text's length: the 70 characters are cut to 62.
    EXPECT_EQ(static_cast<unsigned char>(v.bajty.at(6)), 62u);
    EXPECT_EQ(v.bajty.mid(7, 62), QByteArray(62, 'x'));
    // Bytes 69 to 71 stay zero, completing 4 + 1 + 1 + 1 + 62 + 3 = 72.
    EXPECT_EQ(v.bajty.mid(69, 3), QByteArray(3, '\0'));
    const QByteArray druhy = v.bajty.mid(72, 72);
    // 96 is 0x60, and "UP" is cut to its first letter with length 1.
    EXPECT_EQ(druhy.mid(0, 6), QByteArray("\x60\x00\x00\x00\x01U", 6));
    // "Krátký text" is 11 characters, so its length byte is 0x0b and it ends at offset 17.
    EXPECT_EQ(druhy.mid(6, 12), QByteArray("\x0bKr\xe1tk\xfd text"));
    // Offsets 18 to 67 are blanks, 50 bytes. Offset 68 is the last of the 62 text bytes (7 + 62 -
    // 1).
    EXPECT_EQ(druhy.mid(18, 50), QByteArray(50, ' '));
    // The last capacity byte keeps the 62nd character of the previous text.
    EXPECT_EQ(druhy.at(68), 'x');
    const QByteArray treti = v.bajty.mid(144, 72);
    // " 7 " is read as 7 after trimming. The empty second value gives length 0, while byte 5 still
    // holds the "U" of the previous record.
    EXPECT_EQ(treti.mid(0, 6), QByteArray("\x07\x00\x00\x00\x00U", 6));
}

TEST(Katalogy, BrokenCatalogues)
{
    // An XML without any row is refused rather than producing an empty output.
    const Vysledek bezRadku = chyby({});
    ASSERT_FALSE(bezRadku.stav.ok());
    EXPECT_EQ(bezRadku.stav.error(), s("Soubor „CISCHYBY.XML“ neobsahuje žádný řádek katalogu chyb."));
    const Vysledek spatneCislo = chyby({{s("1"), s("Z"), s("a")}, {s("2x"), s("Z"), s("b")}});
    ASSERT_FALSE(spatneCislo.stav.ok());
    EXPECT_EQ(
        spatneCislo.stav.error(),
        s("Soubor „CISCHYBY.XML“, řádek registru 2 (řádek 1 souboru): prvek CHYBA s hodnotou „2x“ není celé číslo."));
    // A character the record cannot hold is refused, and the message names the element and the
    // character.
    const Vysledek znak = chyby({{s("1"), s("Z"), s("Chyba ☹")}});
    ASSERT_FALSE(znak.stav.ok());
    EXPECT_TRUE(znak.stav.error().contains(s("prvek ZKRTEXT obsahuje znak „☹“"))) << znak.stav.error().toStdString();
    const Vysledek akceBezRadku = akce({});
    ASSERT_FALSE(akceBezRadku.stav.ok());
    EXPECT_EQ(akceBezRadku.stav.error(), s("Soubor „CISAKCE.XML“ neobsahuje žádný řádek katalogu akcí."));
}

TEST(Katalogy, ShippedErrorCatalogueCoversEveryCheck)
{
    TempDir d;
    // Converts the real catalogue from the resources folder into a temporary file.
    ASSERT_TRUE(PrevodKataloguChyb(s(VELO_RESOURCES_DIR "/registry/CISCHYBY.XML"), d.file(s("CISCHYB.RCD"))).ok());
    const QByteArray b = testsupport::readFile(d.file(s("CISCHYB.RCD")));
    // The output must be a whole number of 72-byte records.
    ASSERT_EQ(b.size() % 72, 0);
    QList<int> cisla;
    for (qsizetype i = 0; i < b.size(); i += 72) {
        // The error number is the 32-bit integer at offset 0 of each record.
        cisla << RecordBuffer(b.mid(i, 72)).i32(0);
        // Offset 6 is the text length. Every shipped message must be longer than 10 characters,
        // and a failure reports the error number.
        const int delka = static_cast<unsigned char>(b.at(i + 6));
        EXPECT_GT(delka, 10) << cisla.last();
    }
    const QList<int> kontroly{1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16,
                              17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 39, 60,
                              62, 63, 64, 66, 67, 68, 74, 91, 92, 93, 94, 95, 96, 97};
    // Numbers must match this list exactly and in this order, so adding or removing a catalogue
    // row means changing this list as well.
    EXPECT_EQ(cisla, kontroly);
}

} // namespace
