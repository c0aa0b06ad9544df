/*
 * Tests the plain data line of a precinct and the files that carry it. SestavRadekDat lays the
 * records out at fixed positions: T3 in 59 characters, one HL of 323 per party, TS in 250, and for
 * 'E' one 215-character record per remark. RozeberRadekDat reads such a line back. UlozDataOkrsku,
 * NactiDataOkrsku and ZapisDatovySoubor store the line encrypted, in a file named by
 * NazevDatovehoSouboru. In the cases below a read either succeeds completely or leaves the records
 * cleared, and a failed save leaves the previous file as it was.
 */
#include "export/DatovySouborOkrsku.h"

#include "data/Cp1250.h"
#include "export/Unlib.h"
#include "support/FailDevice.h"
#include "support/SouborovyLimit.h"
#include "support/TestSupport.h"
#include "support/VzorovaData.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using testsupport::readFile;
using testsupport::TempDir;
using testsupport::writeFile;

namespace {

const QString kKlic = testsupport::klic("KlicDat");
const IdentifikaceOkrsku kOkrsek{QStringLiteral("123456"), 2, 1};

// Builds the line and turns a refusal into a test failure plus an empty line, so later comparisons
// fail visibly instead of calling value() on an error.
QByteArray line(QChar druh, const DataOkrsku &d, const Poznamky &p = Poznamky())
{
    Result<QByteArray> r = SestavRadekDat(druh, d, p);
    EXPECT_TRUE(r.ok()) << (r.ok() ? "" : r.error().toStdString());
    return r.ok() ? r.value() : QByteArray();
}

QByteArray spaces(int n)
{
    return QByteArray(n, ' ');
}

// The line of a data file as stored (decrypted and unpacked by the container code).
QByteArray storedLine(const QString &path)
{
    // Reads back what a save wrote without the line parser, so a test can compare raw lines.
    Result<QByteArray> r = NactiTextZKontejneru(path, kKlic);
    EXPECT_TRUE(r.ok()) << (r.ok() ? "" : r.error().toStdString());
    return r.ok() ? r.value() : QByteArray();
}

} // namespace

TEST(DataFileName, FollowsKindCouncilMunicipalityAndPrecinct)
{
    struct Case
    {
        QChar druh;
        int typ;
        QString obec;
        int okrsek;
        QString expected;
    };
    // The kind O or E, lower case accepted, is the first letter. Council type 1 gives O and 2
    // gives C. Then come the six digits of the municipality and the precinct padded to five
    // digits: 2 becomes 00002, and 99999 still fits. Each invalid part here yields an empty name,
    // including a path separator in the municipality, seven digits, 100000 or a negative precinct.
    const Case cases[] = {
        {QLatin1Char('O'), 1, QStringLiteral("123456"), 2, QStringLiteral("OO123456.00002")},
        {QLatin1Char('E'), 1, QStringLiteral("123456"), 2, QStringLiteral("EO123456.00002")},
        {QLatin1Char('E'), 2, QStringLiteral("999999"), 999, QStringLiteral("EC999999.00999")},
        {QLatin1Char('o'), 2, QStringLiteral("500011"), 99999, QStringLiteral("OC500011.99999")},
        // Invalid identifications never become a path.
        {QLatin1Char('X'), 1, QStringLiteral("123456"), 2, QString()},
        {QLatin1Char('O'), 3, QStringLiteral("123456"), 2, QString()},
        {QLatin1Char('O'), 1, QStringLiteral("../../x"), 2, QString()},
        {QLatin1Char('O'), 1, QStringLiteral("12/456"), 2, QString()},
        {QLatin1Char('O'), 1, QString(), 2, QString()},
        {QLatin1Char('O'), 1, QStringLiteral("1234567"), 2, QString()},
        {QLatin1Char('O'), 1, QStringLiteral("123456"), 100000, QString()},
        {QLatin1Char('O'), 1, QStringLiteral("123456"), -1, QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.expected.toStdString() + " " + c.obec.toStdString());
        EXPECT_EQ(NazevDatovehoSouboru(c.druh, c.typ, c.obec, c.okrsek), c.expected);
    }
    // DruhZNazvu looks at the file name without its directory and ignores case; a name of another
    // form gives a null QChar.
    EXPECT_EQ(DruhZNazvu(QStringLiteral("/a/b/eo123456.00002")), QLatin1Char('E'));
    EXPECT_EQ(DruhZNazvu(QStringLiteral("OC1.00001")), QLatin1Char('O'));
    EXPECT_TRUE(DruhZNazvu(QStringLiteral("data.json")).isNull());
}

TEST(DataLine, FieldsStandAtTheirPositions)
{
    const QByteArray l = line(QLatin1Char('O'), vzorovaData(3));
    // Three parties: 59 + 3 × 323 + 250 = 1278 characters.
    ASSERT_EQ(l.size(), 59 + 3 * 323 + 250); // 1278

    // Numbers are right-aligned with spaces to their width: precinct 2 is "    2", PlatneHlasy "
    // 98765" starts at 35, and the "  3" at 41 is PocetVS.
    const QByteArray t3 = "1"
                          "0"
                          "1"
                          "3703"
                          "123456"
                          "    2"
                          "5"
                          "1"
                          " 3"
                          "45678"
                          "4321"
                          "4320"
                          " 98765"
                          "  3"
                          "  3"
                          "654321"
                          "500011";
    EXPECT_EQ(l.left(59), t3);

    // The second party's HL starts at 59 + 323. Its first 20 characters follow T3's layout with
    // record type 2, and the party's order number follows in three characters.
    const QByteArray hl2 = l.mid(59 + 323, 323);
    EXPECT_EQ(hl2.left(23), QByteArray("2"
                                       "0"
                                       "0"
                                       "3703"
                                       "123456"
                                       "    2"
                                       "5"
                                       "1"
                                       "  2"));
    // A copy: a reference into the temporary record would dangle after this line.
    const TVetaHL h = vzorovaData(3).HL[2];
    // Hlasy sits at 23 in six characters, and candidate k at 29 + 4 × (k − 1) in four, so
    // candidate 70 starts at 305. From 309 come KC in five characters, the count 70 and seven more
    // characters, ending the record at 323.
    EXPECT_EQ(hl2.mid(23, 6), QByteArray::number(h.Hlasy).rightJustified(6, ' '));
    EXPECT_EQ(hl2.mid(29, 4), QByteArray::number(h.HlasyKand[1]).rightJustified(4, ' '));
    EXPECT_EQ(hl2.mid(29 + 69 * 4, 4), QByteArray::number(h.HlasyKand[70]).rightJustified(4, ' '));
    EXPECT_EQ(hl2.mid(309), QByteArray::number(h.KC).rightJustified(5, ' ') + "70" + "1000002");

    // TS fills the rest from 1028 = 59 + 3 × 323. ChybyKody is "0691" padded with 46 spaces to 50
    // characters, and the last three fields are reals in eleven characters each.
    const QByteArray ts = l.mid(59 + 3 * 323);
    const QByteArray expectedTs = "3"
                                  "0"
                                  "0"
                                  "3703"
                                  "123456"
                                  "    2"
                                  "5"
                                  "1" +
                                  QByteArray("0691") + spaces(46) +
                                  "20221001"
                                  "142530"
                                  "        17"
                                  "1"
                                  "99" +
                                  " "
                                  " 0" +
                                  spaces(15 + 8 + 6) +
                                  "         0"
                                  " 0" +
                                  spaces(15 + 8 + 6) +
                                  "         0"
                                  " 25"
                                  "1234567"
                                  "123456789"
                                  "424242"
                                  "     0"
                                  "     0" +
                                  "   20787790"
                                  "          0"
                                  "          0";
    EXPECT_EQ(ts, expectedTs);
}

TEST(DataLine, EdgeShapesOfTheLine)
{
    // No parties: the summary starts at position 60.
    DataOkrsku none = vzorovaData(0);
    const QByteArray l0 = line(QLatin1Char('O'), none);
    // With no parties the line is T3 and TS only, 59 + 250 = 309, and the TS record type '3'
    // stands at index 59.
    ASSERT_EQ(l0.size(), 309);
    EXPECT_EQ(l0.at(59), '3');

    // A party without votes is written all the same.
    DataOkrsku d = vzorovaData(2);
    // A default HL still takes its slot: the order field shows the slot number 2, and every count
    // is written as zero.
    d.HL[2] = TVetaHL();
    const QByteArray hl = line(QLatin1Char('O'), d).mid(59 + 323, 323);
    EXPECT_EQ(hl.mid(20, 3), QByteArray("  2")); // its place, even with PorStrHL 0
    EXPECT_EQ(hl.mid(23, 6), QByteArray("     0"));
    QByteArray zeros;
    for (int k = 0; k < 70; ++k)
        zeros += "   0";
    EXPECT_EQ(hl.mid(29, 280), zeros);

    // Slots above PocetVS are never written.
    DataOkrsku extra = vzorovaData(2);
    // A filled slot above PocetVS, here slot 3 with PocetVS 2, changes nothing in the line.
    extra.HL[3] = vzorovaData(3).HL[3];
    EXPECT_EQ(line(QLatin1Char('O'), extra), line(QLatin1Char('O'), vzorovaData(2)));

    // Negative numbers carry their sign within the width; reals are rounded.
    DataOkrsku neg = vzorovaData(1);
    // KC2 at 47 holds -12345 in exactly six characters. SoucetKC at TS offset 183 rounds 2.5 up to
    // 3, and Kontrola at 217 rounds -0.4 to a plain 0 without a minus sign.
    neg.T3.KC2 = -12345;
    neg.TS.SoucetKC = 2.5;
    neg.TS.Kontrola = -0.4;
    const QByteArray ln = line(QLatin1Char('O'), neg);
    EXPECT_EQ(ln.mid(47, 6), QByteArray("-12345"));
    EXPECT_EQ(ln.mid(59 + 323 + 183, 7), QByteArray("      3"));
    EXPECT_EQ(ln.mid(59 + 323 + 217, 11), QByteArray("          0"));
}

TEST(DataLine, RemarksOnlyInUncheckedFilesInAscendingOrder)
{
    DataOkrsku d = vzorovaData(1);
    Poznamky p;
    // Remarks are set out of order, and the line must list them as 7, 42, 99.
    p[42] = QStringLiteral("Žádné námitky");
    p[7] = QStringLiteral("Komise začala pozdě");
    p[99] = QStringLiteral("x");

    // An 'O' line is the same with or without remarks.
    EXPECT_EQ(line(QLatin1Char('O'), d, p), line(QLatin1Char('O'), d));

    const QByteArray e = line(QLatin1Char('E'), d, p);
    const int base = 59 + 323 + 250;
    // T3, one HL and TS end at 632; the three remarks add 3 × 215 characters.
    ASSERT_EQ(e.size(), base + 3 * 215);
    // A remark record holds type 6, the municipality, the precinct and one more character. The
    // number follows in two characters at 13, then the text in 200 characters from 15, encoded in
    // code page 1250 and padded with spaces. "Komise začala pozdě" has 19 characters, so 181
    // spaces follow it.
    const QByteArray r1 = e.mid(base, 215);
    EXPECT_EQ(r1.left(15), QByteArray("6"
                                      "123456"
                                      "    2"
                                      "1"
                                      " 7"));
    EXPECT_EQ(r1.mid(15), cp1250::encode(p[7]).value() + spaces(200 - 19));
    EXPECT_EQ(e.mid(base + 215 + 13, 2), QByteArray("42"));
    EXPECT_EQ(e.mid(base + 430 + 13, 2), QByteArray("99"));

    // Read back: leading spaces go. (Numbers outside 1..99 and a partial record at the
    // end are refused, see BrokenLinesStopWithAClearErrorAndClearedRecords.)
    QByteArray edited = e;
    // Blanks the first three text characters of remark 7. Reading drops leading spaces, so "Kom"
    // is lost, but the trailing padding stays, which is why remark 42 is compared trimmed.
    edited.replace(base + 15, 3, "   ");
    DataOkrsku back;
    Poznamky pb;
    // An 'E' read replaces all remarks, so remark 5, absent from the line, ends up empty.
    pb[5] = QStringLiteral("stale remark");
    ASSERT_TRUE(RozeberRadekDat(edited, QLatin1Char('E'), back, pb).ok());
    EXPECT_TRUE(pb[5].isEmpty());
    EXPECT_EQ(pb[7], QStringLiteral("ise začala pozdě") + QString(181, QLatin1Char(' ')));
    EXPECT_EQ(pb[42].trimmed(), p[42]);
    for (int n : {1, 6, 8, 41, 43, 98})
        EXPECT_TRUE(pb[n].isEmpty()) << n;

    // An "O" read leaves the remarks in memory alone.
    Poznamky kept;
    kept[3] = QStringLiteral("kept");
    // 'O' lines carry no remarks, so reading one leaves the remarks map as it was.
    ASSERT_TRUE(RozeberRadekDat(line(QLatin1Char('O'), d, p), QLatin1Char('O'), back, kept).ok());
    EXPECT_EQ(kept[3], QStringLiteral("kept"));
}

TEST(DataLine, WritingThenReadingGivesTheSameLine)
{
    // Zero, one, three and the maximum of 45 parties, each in both kinds. The last check rebuilds
    // the line from what was read, so every field, padding included, must survive the trip.
    for (int strany : {0, 1, 3, 45}) {
        SCOPED_TRACE(strany);
        Poznamky p;
        p[1] = QStringLiteral("první");
        p[50] = QStringLiteral("padesátá poznámka");
        for (QChar druh : {QLatin1Char('E'), QLatin1Char('O')}) {
            const QByteArray l = line(druh, vzorovaData(strany), p);
            DataOkrsku d;
            Poznamky pb;
            ASSERT_TRUE(RozeberRadekDat(l, druh, d, pb).ok());
            EXPECT_EQ(d.T3, vzorovaData(strany).T3);
            for (int s = 1; s <= strany; ++s)
                EXPECT_EQ(d.HL[size_t(s)], vzorovaData(strany).HL[size_t(s)]);
            // ChybyKody comes back padded to its 50 characters, hence the trim.
            EXPECT_EQ(d.TS.ChybyKody.trimmed(), QStringLiteral("0691"));
            EXPECT_EQ(line(druh, d, pb), l);
        }
    }
}

TEST(DataLine, ValuesThatDoNotFitAreRefusedNamingTheField)
{
    struct Case
    {
        const char *field;
        std::function<void(DataOkrsku &, Poznamky &)> change;
    };
    // Each change makes one field impossible to write. It may be a number too wide for its place:
    // 1000000 needs seven characters where PlatneHlasy has six, and 10000 needs five where a
    // candidate has four. It may be a NaN real, a control character, or a character outside code
    // page 1250. The error must name that field.
    const Case cases[] = {
        {"PlatneHlasy", [](DataOkrsku &d, Poznamky &) { d.T3.PlatneHlasy = 1000000; }},
        {"ZapsOsoby", [](DataOkrsku &d, Poznamky &) { d.T3.ZapsOsoby = -10000; }},
        {"HlasyKand", [](DataOkrsku &d, Poznamky &) { d.HL[1].HlasyKand[70] = 10000; }},
        {"KontrSoucet", [](DataOkrsku &d, Poznamky &) { d.HL[1].KontrSoucet = 24850000; }},
        {"SoucetKC1", [](DataOkrsku &d, Poznamky &) { d.TS.SoucetKC1 = 999.5; }},
        {"Kontrola", [](DataOkrsku &d, Poznamky &) { d.TS.Kontrola = std::nan(""); }},
        {"ChybyKody", [](DataOkrsku &d, Poznamky &) { d.TS.ChybyKody = QStringLiteral("06\n91"); }},
        {"Datum", [](DataOkrsku &d, Poznamky &) { d.TS.Datum = QStringLiteral("2022\u4e2d"); }},
        {"Text", [](DataOkrsku &, Poznamky &p) { p[4] = QStringLiteral("line\rbreak"); }},
        {"PM_Text1", [](DataOkrsku &d, Poznamky &) { d.TS.PM_Text1 = QStringLiteral("a\tb"); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.field);
        DataOkrsku d = vzorovaData(1);
        Poznamky p;
        c.change(d, p);
        Result<QByteArray> r = SestavRadekDat(QLatin1Char('E'), d, p);
        ASSERT_FALSE(r.ok());
        EXPECT_TRUE(r.error().contains(QLatin1String(c.field))) << r.error().toStdString();
    }
    // More than 45 parties is refused even for an 'O' line.
    DataOkrsku tooMany = vzorovaData(1);
    tooMany.T3.PocetVS = 46;
    EXPECT_FALSE(SestavRadekDat(QLatin1Char('O'), tooMany, Poznamky()).ok());
    // Texts longer than their field are cut, as short strings are.
    DataOkrsku longText = vzorovaData(1);
    // A too-long text is cut to its width instead of refused: the 8-character time keeps its first
    // six characters at TS offset 78.
    longText.TS.Cas = QStringLiteral("14253099");
    EXPECT_EQ(line(QLatin1Char('O'), longText).mid(59 + 323 + 78, 6), QByteArray("142530"));
}

TEST(DataLine, BrokenLinesStopWithAClearErrorAndClearedRecords)
{
    // A three-party 'E' line without remarks, 1278 characters long; with() overwrites characters
    // at a position without changing the length.
    const QByteArray good = line(QLatin1Char('E'), vzorovaData(3));
    auto with = [&good](int pos, const QByteArray &text) { return QByteArray(good).replace(pos, text.size(), text); };
    struct Case
    {
        const char *what;
        QByteArray line;
        const char *mentions;
    };
    // An empty line reports the 59 characters T3 needs, and a 58-character line reports its own
    // length. PocetVS 4 asks for a party the line lacks. Messages count characters from 1: the
    // first remark's number at index 1291 is reported as characters 1292–1293, and 15 + 150 = 165
    // of 215 characters form a partial record. Offsets 1048, 1098 and 1106 are TS's ChybyKody,
    // Datum and Cas.
    const Case cases[] = {
        {"empty", QByteArray(), "59"},
        {"shorter than T3", good.left(58), "58"},
        {"too short for PocetVS", good.left(59 + 3 * 323 + 249), "PocetVS"},
        {"too short for more parties", with(41, "  4"), "4"},
        {"PocetVS above 45", with(41, " 46"), "46"},
        {"letter in a number", with(35, " 9a765"), "PlatneHlasy"},
        {"blank number", with(3, "    "), "NumNuts"},
        {"trailing space", with(13, "  2 "), "Okrsek"},
        {"negative unsigned", with(41, " -3"), "PocetVS"},
        {"letter in a candidate field", with(59 + 29, "  x1"), "HlasyKand"},
        {"no real number", with(59 + 3 * 323 + 217, "   2078x790"), "Kontrola"},
        {"remark number not a number", good + QByteArray("6123456    21 x") + spaces(200), "Cislo"},
        // A remark the next save could not keep, or a tail that is no remark.
        {"remark number 00", good + QByteArray("6123456    2100") + spaces(200),
         "pole Cislo věty poznámky 1 (znaky 1292–1293 řádku) číslo je mimo rozsah 1 až 99: „00“"},
        {"negative remark number", good + QByteArray("6123456    21-1") + spaces(200),
         "pole Cislo věty poznámky 1 (znaky 1292–1293 řádku) číslo je mimo rozsah 1 až 99: „-1“"},
        {"partial remark record at the end", good + QByteArray("6123456    21 1") + spaces(150),
         "řádek dat končí uvnitř věty poznámky 1 (má jen 165 z 215 znaků)"},
        {"partial record after a whole one", good + QByteArray("6123456    21 1") + spaces(200) + "6123",
         "řádek dat končí uvnitř věty poznámky 2 (má jen 4 z 215 znaků)"},
        {"garbage after TS of an O file", good + QByteArray(100, 'x'),
         "za větou TS (konec na pozici 1278) následuje 100 znaků, ale soubor O nemá věty poznámek"},
        {"a remark record in an O file", good + QByteArray("6123456    21 1") + spaces(200),
         "za větou TS (konec na pozici 1278) následuje 215 znaků, ale soubor O nemá věty poznámek"},
        // Text fields hold what a commission can type: no control characters, no bytes
        // that code page 1250 leaves undefined.
        {"NUL in a remark", good + QByteArray("6123456    21 1ab") + QByteArray(1, '\0') + spaces(197),
         "pole Text věty poznámky 1 (znaky 1294–1493 řádku) obsahuje řídicí znak"},
        {"tab in the error codes", with(1048, QByteArray("06\t91")), "pole ChybyKody věty TS"},
        {"DEL in the date", with(1098, QByteArray("2022\x7f")), "pole Datum věty TS"},
        {"undefined byte 0x81 in the time", with(1106, QByteArray("\x81")), "pole Cas věty TS"},
        {"undefined byte 0x98 in a remark", good + QByteArray("6123456    21 1\x98") + spaces(199), "(0x98)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        DataOkrsku d = vzorovaData(5);
        Poznamky p;
        p[9] = QStringLiteral("old");
        // Cases whose name contains "O file" are read as 'O', all others as 'E'.
        const QChar druh = QByteArray(c.what).contains("O file") ? QLatin1Char('O') : QLatin1Char('E');
        Status s = RozeberRadekDat(c.line, druh, d, p);
        ASSERT_FALSE(s.ok());
        EXPECT_TRUE(s.error().contains(QString::fromUtf8(c.mentions))) << s.error().toStdString();
        // After a failure the records must equal the defaults, and after an 'E' failure the
        // remarks too, so the stale remark 9 has to go.
        EXPECT_EQ(d, DataOkrsku()) << "records must be cleared, not half-filled";
        if (druh == QLatin1Char('E')) {
            EXPECT_EQ(p, Poznamky());
        }
    }
    // Reals may carry decimals; numbers a sign.
    DataOkrsku d;
    Poznamky p;
    // Kontrola written as "     1234.5" is accepted with its decimals.
    ASSERT_TRUE(RozeberRadekDat(with(59 + 3 * 323 + 217, "     1234.5"), QLatin1Char('O'), d, p).ok());
    EXPECT_EQ(d.TS.Kontrola, 1234.5);
}

TEST(DataFile, SaveAndLoadFollowTheKindsOfFile)
{
    TempDir dir;
    const QString adr = dir.path();
    DataOkrsku d = vzorovaData(3);
    Poznamky p;
    p[2] = QStringLiteral("poznámka");

    // Unchecked save, then load.
    ASSERT_TRUE(UlozDataOkrsku(adr, QLatin1Char('E'), kOkrsek, d, p, kKlic).ok());
    EXPECT_TRUE(QFileInfo::exists(dir.file("EO123456.00002")));
    // back starts with other data, so the checks below show the load replaced it; found reports
    // that the file was there.
    DataOkrsku back = vzorovaData(1);
    Poznamky pb;
    bool found = false;
    ASSERT_TRUE(NactiDataOkrsku(adr, QLatin1Char('E'), kOkrsek, back, pb, kKlic, &found).ok());
    EXPECT_TRUE(found);
    EXPECT_EQ(back.T3, d.T3);
    EXPECT_EQ(pb[2].trimmed(), p[2]);

    // The first checked save removes the unchecked file.
    ASSERT_TRUE(UlozDataOkrsku(adr, QLatin1Char('O'), kOkrsek, d, p, kKlic).ok());
    // Saving 'O' when no 'O' file existed deletes the precinct's 'E' file, and the 'O' file holds
    // the line without remarks.
    EXPECT_TRUE(QFileInfo::exists(dir.file("OO123456.00002")));
    EXPECT_FALSE(QFileInfo::exists(dir.file("EO123456.00002")));
    EXPECT_EQ(storedLine(dir.file("OO123456.00002")), line(QLatin1Char('O'), d));

    // An unchecked save never removes the checked file; a later checked save that
    // replaces an existing checked file leaves the unchecked one.
    ASSERT_TRUE(UlozDataOkrsku(adr, QLatin1Char('E'), kOkrsek, d, p, kKlic).ok());
    EXPECT_TRUE(QFileInfo::exists(dir.file("OO123456.00002")));
    // An 'O' save over an existing 'O' file leaves the 'E' file written just before.
    ASSERT_TRUE(UlozDataOkrsku(adr, QLatin1Char('O'), kOkrsek, d, p, kKlic).ok());
    EXPECT_TRUE(QFileInfo::exists(dir.file("EO123456.00002")));

    // Same records, same bytes.
    const QByteArray first = readFile(dir.file("OO123456.00002"));
    // Saving the same records again gives byte-identical content, so a container depends only on
    // the line and the key.
    ASSERT_TRUE(UlozDataOkrsku(adr, QLatin1Char('O'), kOkrsek, d, p, kKlic).ok());
    EXPECT_EQ(readFile(dir.file("OO123456.00002")), first);

    // The other council type has its own file.
    const IdentifikaceOkrsku typ2{QStringLiteral("123456"), 2, 2};
    // Council type 2 uses its own file, OC123456.00002, apart from the type 1 files.
    EXPECT_FALSE(ExistujeDatovySoubor(adr, QLatin1Char('O'), typ2));
    ASSERT_TRUE(UlozDataOkrsku(adr, QLatin1Char('O'), typ2, d, p, kKlic).ok());
    EXPECT_TRUE(QFileInfo::exists(dir.file("OC123456.00002")));

    ASSERT_TRUE(SmazDatovySoubor(adr, QLatin1Char('O'), kOkrsek).ok());
    EXPECT_FALSE(ExistujeDatovySoubor(adr, QLatin1Char('O'), kOkrsek));
    // Deleting a file that is already gone also succeeds.
    EXPECT_TRUE(SmazDatovySoubor(adr, QLatin1Char('O'), kOkrsek).ok());

    // EO123456.00002 and OC123456.00002 remain; QDir::Hidden makes a hidden leftover count too.
    EXPECT_EQ(QDir(adr).entryList(QDir::Files | QDir::Hidden).size(), 2) << "no temporary files left";
}

TEST(DataFile, FilesAreFoundWhateverTheCaseOfTheirNames)
{
    TempDir dir;
    // Writes the file under a lower-case name directly, bypassing the naming done by
    // UlozDataOkrsku.
    ASSERT_TRUE(
        ZapisDatovySoubor(dir.file("eo123456.00002"), QLatin1Char('E'), vzorovaData(2), Poznamky(), kKlic).ok());
    DataOkrsku d;
    Poznamky p;
    bool found = false;
    ASSERT_TRUE(NactiDataOkrsku(dir.path(), QLatin1Char('E'), kOkrsek, d, p, kKlic, &found).ok());
    EXPECT_TRUE(found);
    // The two-party sample came from the lower-case file.
    EXPECT_EQ(d.T3.PocetVS, 2);
    // Saving replaces that file rather than adding a second spelling.
    ASSERT_TRUE(UlozDataOkrsku(dir.path(), QLatin1Char('E'), kOkrsek, vzorovaData(1), p, kKlic).ok());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("eo123456.00002")});
}

TEST(DataFile, MissingOrBrokenFilesLeaveTheRecordsCleared)
{
    TempDir dir;
    DataOkrsku d = vzorovaData(2);
    Poznamky p;
    p[1] = QStringLiteral("kept");
    // found starts true, so the test sees the load reset it.
    bool found = true;
    // A missing file is no error: found becomes false, the records are cleared and the remarks are
    // kept.
    ASSERT_TRUE(NactiDataOkrsku(dir.path(), QLatin1Char('E'), kOkrsek, d, p, kKlic, &found).ok());
    EXPECT_FALSE(found);
    EXPECT_EQ(d, DataOkrsku());
    EXPECT_EQ(p[1], QStringLiteral("kept"));

    ASSERT_TRUE(UlozDataOkrsku(dir.path(), QLatin1Char('E'), kOkrsek, vzorovaData(2), p, kKlic).ok());
    const QByteArray good = readFile(dir.file("EO123456.00002"));
    struct Case
    {
        const char *what;
        QByteArray file;
        QString key;
    };
    // A wrong key, half a file, an empty file and text that is not Base64 must each fail with the
    // file's name in the error.
    const Case cases[] = {
        {"wrong key", good, testsupport::klic("KlicRegistru")},
        {"truncated", good.left(good.size() / 2), kKlic},
        {"empty", QByteArray(), kKlic},
        {"not Base64", QByteArray("%%%%"), kKlic},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(writeFile(dir.file("EO123456.00002"), c.file));
        d = vzorovaData(2);
        Status s = NactiDataOkrsku(dir.path(), QLatin1Char('E'), kOkrsek, d, p, c.key);
        ASSERT_FALSE(s.ok());
        EXPECT_TRUE(s.error().contains(QStringLiteral("EO123456.00002"))) << s.error().toStdString();
        EXPECT_EQ(d, DataOkrsku());
    }

    // A container that is fine but holds a broken line.
    ASSERT_TRUE(UlozTextDoKontejneru(dir.file("EO123456.00002"), "1013703", kKlic).ok());
    d = vzorovaData(2);
    Status s = NactiDataOkrsku(dir.path(), QLatin1Char('E'), kOkrsek, d, p, kKlic);
    ASSERT_FALSE(s.ok());
    EXPECT_TRUE(s.error().contains(QStringLiteral("poškozen"))) << s.error().toStdString();
    EXPECT_EQ(d, DataOkrsku());

    // A municipality containing a path part, or an unknown kind, is refused for saving and for
    // loading.
    IdentifikaceOkrsku bad = kOkrsek;
    bad.Obec = QStringLiteral("../x");
    EXPECT_FALSE(UlozDataOkrsku(dir.path(), QLatin1Char('E'), bad, vzorovaData(1), p, kKlic).ok());
    EXPECT_FALSE(NactiDataOkrsku(dir.path(), QLatin1Char('E'), bad, d, p, kKlic).ok());
    EXPECT_FALSE(UlozDataOkrsku(dir.path(), QLatin1Char('X'), kOkrsek, vzorovaData(1), p, kKlic).ok());
}

TEST(DataFile, AFailedSaveLosesNothing)
{
    TempDir dir;
    Poznamky p;
    ASSERT_TRUE(UlozDataOkrsku(dir.path(), QLatin1Char('E'), kOkrsek, vzorovaData(1), p, kKlic).ok());
    const QByteArray before = readFile(dir.file("EO123456.00002"));
    ASSERT_GT(before.size(), 200);

    {
        // The file system fills up after 200 bytes of the new file.
        SouborovyLimit limit(200);
        ASSERT_TRUE(limit.ok());
        Status e = UlozDataOkrsku(dir.path(), QLatin1Char('E'), kOkrsek, vzorovaData(45), p, kKlic);
        ASSERT_FALSE(e.ok());
        EXPECT_TRUE(e.error().contains(QStringLiteral("zůstal beze změny"))) << e.error().toStdString();
        // A first checked save that fails must not cost the unchecked file either.
        Status o = UlozDataOkrsku(dir.path(), QLatin1Char('O'), kOkrsek, vzorovaData(45), p, kKlic);
        ASSERT_FALSE(o.ok());
        // There was no checked file: nothing "stayed unchanged", it was not created.
        EXPECT_FALSE(o.error().contains(QStringLiteral("zůstal beze změny"))) << o.error().toStdString();
        EXPECT_TRUE(o.error().contains(QStringLiteral("nebyl vytvořen"))) << o.error().toStdString();
    }
    // Once the limit is gone, the old 'E' file is intact, no 'O' file exists and no temporary file
    // remains.
    EXPECT_EQ(readFile(dir.file("EO123456.00002")), before);
    EXPECT_FALSE(QFileInfo::exists(dir.file("OO123456.00002")));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("EO123456.00002")});

    DataOkrsku d;
    // The old one-party data still load.
    ASSERT_TRUE(NactiDataOkrsku(dir.path(), QLatin1Char('E'), kOkrsek, d, p, kKlic).ok());
    EXPECT_EQ(d.T3, vzorovaData(1).T3);

    // Through a device that fails after N bytes: the failure is reported, never success.
    for (qint64 n : {0, 10, 500}) {
        // FailDevice fails after n bytes, at the very first byte when n is 0.
        FailDevice dev(n);
        EXPECT_FALSE(ZapisDatovySoubor(dev, QLatin1Char('E'), vzorovaData(45), p, kKlic).ok()) << n;
    }
}

TEST(DataFile, CopyToAnotherDirectory)
{
    TempDir data, usb;
    Poznamky p;
    ASSERT_TRUE(UlozDataOkrsku(data.path(), QLatin1Char('O'), kOkrsek, vzorovaData(2), p, kKlic).ok());
    const QByteArray original = readFile(data.file("OO123456.00002"));

    ASSERT_TRUE(writeFile(usb.file("OO123456.00002"), "old export"));
    // Copies the checked 'O' file of municipality 123456, precinct 2 and council type 1 to the
    // other directory, replacing the file already there.
    const Result<ZpusobKopie> kopie = KopirujDataOkrsku(data.path(), usb.path(), QStringLiteral("123456"), 2, 1);
    ASSERT_TRUE(kopie.ok()) << kopie.error().toStdString();
    EXPECT_EQ(kopie.value(), ZpusobKopie::Systemova);
    EXPECT_EQ(readFile(usb.file("OO123456.00002")), original);
    // Only the copied file is in the target; no temporary file is left.
    EXPECT_EQ(QDir(usb.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);

    // No "O" file of type 2, a missing target directory: failure, nothing written.
    for (const auto &[cil, obec, typ] : {std::tuple{usb.path(), QStringLiteral("123456"), 2},
                                         std::tuple{usb.file("missing/"), QStringLiteral("123456"), 1},
                                         std::tuple{usb.path(), QStringLiteral("../1"), 1}}) {
        const Result<ZpusobKopie> r = KopirujDataOkrsku(data.path(), cil, obec, 2, typ);
        EXPECT_FALSE(r.ok()) << cil.toStdString();
        EXPECT_FALSE(r.error().isEmpty());
    }
    // The target still holds only the earlier copy.
    EXPECT_EQ(QDir(usb.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}
