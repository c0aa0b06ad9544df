/*
 * Tests the error catalogue and the error protocol. TChybaInfo turns one catalogue entry into a
 * 72-byte record and back. TCisChyb::Create reads such records from CISCHYB.RCD in a directory,
 * and NajdiChybu looks a number up, giving a fixed placeholder entry when the number is absent.
 * TChybProt takes the catalogue at construction, keeps its entries sorted by slot, number and
 * parameter, and draws its message texts from that catalogue. Tests build catalogue files by
 * joining the records from catalogueBytes.
 */
#include "checks/TChybProt.h"
#include "checks/TCisChyb.h"
#include "data/RecordFile.h"
#include "support/QtTisk.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using testsupport::TempDir;

namespace {

// The type defaults to "C" for rows that do not care about it.
TChybaInfo info(int cislo, const QString &text, const QString &typ = QStringLiteral("C"))
{
    TChybaInfo i;
    i.Chyba = cislo;
    i.TypChyby = typ;
    i.ZkrText = text;
    return i;
}

// A record that fails to encode is reported through EXPECT, and the loop goes on.
QByteArray catalogueBytes(const QList<TChybaInfo> &rows)
{
    QByteArray all;
    for (const TChybaInfo &r : rows) {
        Result<QByteArray> b = r.toBytes();
        EXPECT_TRUE(b.ok()) << qPrintable(b.error());
        all += b.value();
    }
    return all;
}

} // namespace

TEST(TChybaInfo, RecordLayoutAndBlankFill)
{
    const QByteArray b = info(23, QStringLiteral("Počet hlasů kandidáta"), QStringLiteral("E")).toBytes().value();
    ASSERT_EQ(b.size(), 72);
    // The first four bytes hold the error number as a little-endian integer.
    EXPECT_EQ(b.left(4), QByteArray::fromHex("17000000"));
    // The type is stored as a length byte followed by its character.
    EXPECT_EQ(b.mid(4, 2), QByteArray("\x01"
                                      "E",
                                      2));
    // This is the length byte for the text's 21 characters, each stored in one byte as the next
    // check shows.
    EXPECT_EQ(quint8(b.at(6)), 21);
    EXPECT_EQ(b.mid(7, 21), QByteArray("Po\xe8"
                                       "et hlas\xf9 kandid\xe1ta"));
    // The 62 bytes from offset 6 were blanks before the text: the rest of them stays so.
    EXPECT_EQ(b.mid(28, 40), QByteArray(40, ' '));
    // The record ends with four zero bytes.
    EXPECT_EQ(b.mid(68, 4), QByteArray(4, '\0'));
    EXPECT_EQ(TChybaInfo::fromBytes(b), info(23, QStringLiteral("Počet hlasů kandidáta"), QStringLiteral("E")));

    const QString dlouhy(70, QLatin1Char('x'));
    // A 70-character text comes back cut to 62.
    EXPECT_EQ(TChybaInfo::fromBytes(info(1, dlouhy).toBytes().value()).ZkrText, dlouhy.left(62));
}

TEST(TCisChyb, ReadsFileInOrderFirstNumberWinsUnknownNotFound)
{
    TempDir dir;
    ASSERT_TRUE(testsupport::writeFile(dir.file("CISCHYB.RCD"),
                                       catalogueBytes({info(6, "Nulový počet voličů"), info(91, "Všichni volili"),
                                                       info(6, "druhý záznam téhož čísla")})));
    Result<TCisChyb> c = TCisChyb::Create(dir.path());
    ASSERT_TRUE(c.ok()) << qPrintable(c.error());
    // Both records for 6 are kept, yet the lookup returns the first.
    EXPECT_EQ(c->Count(), 3);
    EXPECT_EQ(c->NajdiChybu(6).ZkrText, QStringLiteral("Nulový počet voličů"));
    EXPECT_EQ(c->NajdiChybu(91).ZkrText, QStringLiteral("Všichni volili"));
    // An unknown number gives the placeholder: number -1, an empty type and the text "Chyba
    // nenalezena".
    const TChybaInfo &nic = c->NajdiChybu(42);
    EXPECT_EQ(nic.Chyba, -1);
    EXPECT_TRUE(nic.TypChyby.isEmpty());
    EXPECT_EQ(nic.ZkrText, QStringLiteral("Chyba nenalezena"));
}

TEST(TCisChyb, FileNameIsFoundWhateverItsCase)
{
    TempDir dir;
    ASSERT_TRUE(testsupport::writeFile(dir.file("cischyb.rcd"), catalogueBytes({info(1, "Obec")})));
    Result<TCisChyb> c = TCisChyb::Create(dir.path());
    ASSERT_TRUE(c.ok()) << qPrintable(c.error());
    EXPECT_EQ(c->NajdiChybu(1).ZkrText, QStringLiteral("Obec"));
}

TEST(TCisChyb, MissingOrTornFileIsAnInputOutputError)
{
    TempDir dir;
    Result<TCisChyb> chybi = TCisChyb::Create(dir.path());
    ASSERT_FALSE(chybi.ok());
    EXPECT_TRUE(chybi.error().contains(QStringLiteral("CISCHYB.RCD"))) << qPrintable(chybi.error());

    // Three bytes past the last whole record also make Create fail.
    ASSERT_TRUE(testsupport::writeFile(dir.file("CISCHYB.RCD"), catalogueBytes({info(1, "Obec")}) + "xyz"));
    EXPECT_FALSE(TCisChyb::Create(dir.path()).ok());
}

// Parameters compare as text, so "(kand. č. 12)" sorts before "(kand. č. 5)".
TEST(TChybProt, OrderIsPartyThenNumberThenParameterText)
{
    TCisChyb katalog;
    TChybProt prot(&katalog);
    struct Vstup
    {
        int strana, cislo;
        const char *param;
    };
    // Added in this order; expected order below.
    const Vstup pridane[] = {
        {3, 23, "(kand. č. 5)"}, {0, 18, ""}, {3, 21, ""}, {3, 23, "(kand. č. 12)"}, {12, 25, ""},
        {0, 96, "(400)"},        {0, 6, ""},  {2, 29, ""},
    };
    for (const Vstup &v : pridane)
        prot.PridejChybu(v.strana, v.cislo, QString::fromUtf8(v.param));
    const Vstup ocekavane[] = {
        {0, 6, ""},
        {0, 18, ""},
        {0, 96, "(400)"},
        {2, 29, ""},
        {3, 21, ""},
        {3, 23, "(kand. č. 12)"},
        {3, 23, "(kand. č. 5)"},
        {12, 25, ""},
    };
    ASSERT_EQ(prot.Count(), int(std::size(ocekavane)));
    for (int i = 0; i < prot.Count(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(prot.VratChybu(i).Por_Str_HL, ocekavane[i].strana);
        EXPECT_EQ(prot.VratChybu(i).Chyba, ocekavane[i].cislo);
        EXPECT_EQ(prot.VratChybu(i).Param, QString::fromUtf8(ocekavane[i].param));
    }
}

TEST(TChybProt, KeyPadsToTwoCharactersAndEqualEntriesStack)
{
    // The key pads slot and number to two characters each, then appends the parameter.
    EXPECT_EQ(TChyba(3, 6, QStringLiteral("(7)")).AsString(), QStringLiteral(" 3 6(7)"));
    EXPECT_EQ(TChyba(0, 91, QString()).AsString(), QStringLiteral(" 091"));
    EXPECT_EQ(TChyba(45, 23, QString()).AsString(), QStringLiteral("4523"));

    TCisChyb katalog;
    TChybProt prot(&katalog);
    prot.PridejChybu(0, 63);
    prot.PridejChybu(0, 63);
    // Equal slot and number sort by parameter, "(T3)" before "(TS)". The two identical 63 entries
    // are both kept.
    prot.PridejChybu(0, 62, QStringLiteral("(TS)"));
    prot.PridejChybu(0, 62, QStringLiteral("(T3)"));
    ASSERT_EQ(prot.Count(), 4);
    EXPECT_EQ(prot.VratChybu(0).Param, QStringLiteral("(T3)"));
    EXPECT_EQ(prot.VratChybu(1).Param, QStringLiteral("(TS)"));
    EXPECT_EQ(prot.VratChybu(2).Chyba, 63);
    EXPECT_EQ(prot.VratChybu(3).Chyba, 63);

    prot.Clear();
    EXPECT_TRUE(prot.isEmpty());
}

TEST(TChybProt, TextsComeFromTheCatalogueWithOneBlankBeforeTheParameter)
{
    TCisChyb katalog;
    katalog.Pridej(info(23, QStringLiteral("Hlasy kandidáta větší než hlasy strany")));
    TChybProt prot(&katalog);
    prot.PridejChybu(2, 23, QStringLiteral("(kand. č. 4)"));
    prot.PridejChybu(2, 25);
    // Slot 0 sorts first, so this entry is index 0 and the two slot-2 entries follow.
    prot.PridejChybu(0, 39, QString(250, QLatin1Char('p')));

    EXPECT_EQ(prot.VratChybu(0).Param.size(), 200); // cut to its capacity
    EXPECT_EQ(prot.VratHlaskuParam(1), QStringLiteral("Hlasy kandidáta větší než hlasy strany (kand. č. 4)"));
    // 25 has no catalogue entry, so the placeholder text is used. With an empty parameter, the
    // joining blank still remains.
    EXPECT_EQ(prot.VratHlasku(2), QStringLiteral("Chyba nenalezena"));
    EXPECT_EQ(prot.VratHlaskuParam(2), QStringLiteral("Chyba nenalezena "));
}
