/*
 * Tests the row-by-row register reader on small in-memory documents. The cases cover which
 * elements count as rows and fields, text decoding and escapes, the messages for broken documents
 * and bad rows, and the integer parsing of field texts. precti drives a reader to its end and
 * collects each row's texts in the order of the requested names, plus the final error text, so
 * each test only compares lists and messages.
 */
#include "setup/RegistrXml.h"
#include "support/QtTisk.h"
#include "support/TestSupport.h"

#include <QBuffer>
#include <gtest/gtest.h>

using testsupport::s;

namespace {

struct Cteni
{
    QList<QStringList> radky;
    QString chyba;
};

// By default the fields are A and B, in that order, whatever order the document has.
Cteni precti(const QByteArray &xml, const QStringList &prvky = {QStringLiteral("A"), QStringLiteral("B")})
{
    // QBuffer needs a non-const array, hence the copy.
    QByteArray data = xml;
    QBuffer b(&data);
    b.open(QIODevice::ReadOnly);
    RegistrXml r(&b, QStringLiteral("REG.XML"), prvky);
    Cteni c;
    // dalsi stops at the end of the document or at the first error; rows read before an error stay
    // collected.
    while (r.dalsi()) {
        QStringList radek;
        for (int i = 0; i < prvky.size(); ++i)
            radek << r.text(i);
        c.radky << radek;
    }
    // After a clean read the error text is empty, which the tests check with isEmpty.
    c.chyba = r.chyba().error();
    return c;
}

TEST(RegistrXml, RowsAndFields)
{
    // Any names for the document and row elements; unknown fields, comments and
    // processing instructions are passed over; the first of repeated fields counts.
    const Cteni c = precti("<?xml version=\"1.0\"?>\n<!-- registr -->\n<X><R><B>2</B><C><D>x</D></C><A>1</A></R>"
                           "<?pi data?><Q><A></A><B/><A>9</A></Q><R><A>a&amp;b</A><B><![CDATA[<c>]]></B></R></X>");
    EXPECT_TRUE(c.chyba.isEmpty()) << c.chyba.toStdString();
    // Texts come out in the order of prvky, not the document's: the first row has B before A. Both
    // an empty element and a self-closing one give "", and the entity and CDATA come back as their
    // text.
    EXPECT_EQ(c.radky, (QList<QStringList>{{"1", "2"}, {"", ""}, {"a&b", "<c>"}}));
}

TEST(RegistrXml, DocumentWithoutRows)
{
    // The three forms are a self-closing root, a root holding only whitespace, and a declaration
    // with a comment after the root.
    for (const char *xml : {"<X/>", "<X>\n  </X>", "<?xml version=\"1.0\"?><X></X>\n<!-- konec -->\n"}) {
        const Cteni c = precti(xml);
        EXPECT_TRUE(c.chyba.isEmpty()) << xml << ": " << c.chyba.toStdString();
        EXPECT_TRUE(c.radky.isEmpty());
    }
}

TEST(RegistrXml, DeclaredEncodingsAreDecoded)
{
    // The field bytes are in the declared single-byte encoding and must come out as the characters
    // expected below, not read as UTF-8.
    QByteArray cp1250("<?xml version=\"1.0\" encoding=\"windows-1250\"?><X><R><A>\x8e\x9d\xe1r</A><B>\xf8</B></R></X>");
    const Cteni c = precti(cp1250);
    ASSERT_TRUE(c.chyba.isEmpty()) << c.chyba.toStdString();
    EXPECT_EQ(c.radky, (QList<QStringList>{{s("Žťár"), s("ř")}}));
}

TEST(RegistrXml, BrokenDocuments)
{
    // chyba is the stable part of the message; radku is how many rows were delivered before the
    // error.
    struct Pripad
    {
        const char *nazev;
        QByteArray xml;
        const char *chyba;
        int radku;
    };
    const QList<Pripad> pripady{
        {"missing element", "<X><R><A>1</A><B>2</B></R>\n<R><A>1</A></R></X>",
         "Soubor „REG.XML“, řádek registru 2 (řádek 2 souboru): chybí prvek B.", 1},
        {"empty file", "", "Soubor „REG.XML“ není platný dokument XML: dokument předčasně končí (řádek 1, sloupec 0).",
         0},
        {"truncated", "<X><R><A>1</A><B>2</B></R><R><A>",
         "Soubor „REG.XML“ není platný dokument XML: dokument předčasně končí", 1},
        {"mismatched tags", "<X><R><A>1</B></R></X>",
         "Soubor „REG.XML“ není platný dokument XML: dokument není správně utvořený (řádek 1, sloupec", 0},
        {"second document element", "<X><R><A>1</A><B>2</B></R></X><Y/>", "není platný dokument XML", 1},
        {"garbage after the end", "<X></X>junk", "není platný dokument XML", 0},
        {"element inside a field", "<X><R><A><i>1</i></A><B>2</B></R></X>",
         "Soubor „REG.XML“, řádek registru 1 (řádek 1 souboru): prvek A obsahuje místo textu vnořený prvek i.", 0},
        {"undeclared entity", "<X><R><A>&nbsp;</A><B>2</B></R></X>", "není platný dokument XML", 0},
        {"text only", "registr", "není platný dokument XML", 0},
    };
    for (const Pripad &p : pripady) {
        SCOPED_TRACE(p.nazev);
        const Cteni c = precti(p.xml);
        // A substring match lets a case leave out unstable tails such as the column; "truncated"
        // checks the message and one whole row.
        EXPECT_TRUE(c.chyba.startsWith(s(p.chyba)) || c.chyba.contains(s(p.chyba))) << c.chyba.toStdString();
        EXPECT_EQ(c.radky.size(), p.radku);
    }
}

TEST(RegistrXml, NumbersAndRowErrors)
{
    QByteArray data("<X>\n<R><A> 42 </A><B>4x</B></R>\n</X>");
    QBuffer b(&data);
    b.open(QIODevice::ReadOnly);
    RegistrXml r(&b, QStringLiteral("REG.XML"), {QStringLiteral("A"), QStringLiteral("B")});
    ASSERT_TRUE(r.dalsi());
    EXPECT_EQ(r.poradiRadku(), 1);
    EXPECT_EQ(r.radekSouboru(), 2);
    Result<int> a = r.cislo(0);
    ASSERT_TRUE(a.ok());
    EXPECT_EQ(*a, 42);
    // A text that is not a number comes out as zero from cisloNeboNula.
    EXPECT_EQ(r.cisloNeboNula(1), 0);
    Result<int> bb = r.cislo(1);
    ASSERT_FALSE(bb.ok());
    EXPECT_EQ(bb.error(),
              s("Soubor „REG.XML“, řádek registru 1 (řádek 2 souboru): prvek B s hodnotou „4x“ není celé číslo."));
    // A failed cislo leaves the reader marked as having an error.
    EXPECT_TRUE(r.maChybu());
}

TEST(RegistrXml, IntegerTexts)
{
    struct Pripad
    {
        const char *text;
        bool ok;
        int hodnota;
    };
    // Spaces around a number are accepted but not inside it; a sign is allowed; the range is
    // exactly that of a 32-bit int. The minimum is written as -2147483647 - 1 because 2147483648
    // does not fit an int literal. Hex, a decimal point and a full-width digit are refused.
    const QList<Pripad> pripady{
        {"0", true, 0},
        {"007", true, 7},
        {"  12", true, 12},
        {"12  ", true, 12},
        {"-5", true, -5},
        {"+5", true, 5},
        {"2147483647", true, 2147483647},
        {"-2147483648", true, -2147483647 - 1},
        {"2147483648", false, 0},
        {"", false, 0},
        {" ", false, 0},
        {"1 2", false, 0},
        {"0x10", false, 0},
        {"1.0", false, 0},
        {"-", false, 0},
        {"１", false, 0},
        {"99999999999999999999", false, 0},
    };
    for (const Pripad &p : pripady) {
        // The value is checked only for accepted texts; for a refused text the test does not check
        // what celeCislo leaves in v.
        int v = 0;
        EXPECT_EQ(celeCislo(s(p.text), &v), p.ok) << p.text;
        if (p.ok) {
            EXPECT_EQ(v, p.hodnota) << p.text;
        }
    }
}

} // namespace
