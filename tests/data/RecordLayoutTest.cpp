/*
 * Checks the byte layouts of the fixed-size records: offsets, alignment bytes, short strings cut
 * to capacity, blank filling and little-endian integers. Each record type's toBytes and fromBytes
 * are traced through hand-built expected bytes and round trips. RecordLayout's own check for
 * overlapping or overflowing fields and its JSON view are tested as well, along with the 1-based
 * field positions of the text line layouts.
 */
#include "data/RecordLayout.h"
#include "data/RadekVet.h"
#include "data/RegistrZaznamy.h"
#include "data/TAkceRec.h"
#include "data/TChybaInfo.h"
#include "data/TMonitorZaznam.h"
#include "data/TStanice.h"
#include "data/VysledkoveSoubory.h"
#include "support/TestSupport.h"

#include <QJsonObject>
#include <gtest/gtest.h>

using testsupport::TempDir;

namespace {

// Builds a short string as the records store it: a length byte, the text, then the fill byte up to
// capacity, making capacity + 1 bytes in all.
QByteArray shortStr(const QByteArray &text, int capacity, char fill = '\0')
{
    QByteArray b(1 + capacity, fill);
    b[0] = char(text.size());
    b.replace(1, text.size(), text);
    return b;
}

} // namespace

TEST(TStanice, PrecinctRecordHasTheFixedLayout)
{
    TStanice s;
    s.Stanice = QStringLiteral("00");
    s.CisloPM = QStringLiteral("000");
    // The name has 56 characters but its capacity is 40, so it is cut.
    s.Nazev = QStringLiteral("Horní Dolní nad Vltavou a Sázavou, obec s dlouhým názvem"); // 56 characters
    s.Obec = QStringLiteral("500011");
    s.Okrsek = 12;
    s.Okres = QStringLiteral("3703");
    s.NazevOkresu = QStringLiteral("Žďár nad Sázavou");
    s.DatumVoleb = QStringLiteral("23.09.2022 - 24.09.2022"); // exactly 23
    s.PismoCE = QString();
    s.VerzeWin = QStringLiteral("99");
    Result<QByteArray> r = s.toBytes();
    ASSERT_TRUE(r.ok());
    const QByteArray b = r.value();
    // The fields at the offsets below are the precinct name at 7, the municipality at 48 and the
    // district at 60. After them come its name at 65, the election date at 91, PismoCE at 115 and
    // VerzeWin at 247; the trailing bytes from 250 stay zero.
    ASSERT_EQ(b.size(), 256);
    EXPECT_EQ(b.mid(0, 3), shortStr("00", 2));
    EXPECT_EQ(b.mid(3, 4), shortStr("000", 3));
    EXPECT_EQ(b.at(7), 40); // cut to its capacity
    EXPECT_EQ(b.mid(8, 6), QByteArray("Horn\xed "));
    EXPECT_EQ(b.mid(48, 7), shortStr("500011", 6));
    EXPECT_EQ(b.at(55), 0); // alignment byte
    // Okrsek is a little-endian 32-bit integer, so 12 is stored as 0c 00 00 00.
    EXPECT_EQ(b.mid(56, 4), QByteArray("\x0c\x00\x00\x00", 4));
    EXPECT_EQ(b.mid(60, 5), shortStr("3703", 4));
    // The district name is 16 characters, each stored as one byte, after the length byte 16.
    EXPECT_EQ(b.mid(65, 17), QByteArray("\x10\x8e\xef\xe1r nad S\xe1zavou"));
    EXPECT_EQ(b.mid(91, 24), shortStr("23.09.2022 - 24.09.2022", 23));
    EXPECT_EQ(b.mid(115, 33), shortStr("", 32));
    EXPECT_EQ(b.mid(247, 3), shortStr("99", 2));
    EXPECT_EQ(b.mid(250, 6), QByteArray(6, '\0'));

    // Reading back gives the name cut to 40 characters, while the other fields survive whole and
    // re-encoding yields the same 256 bytes.
    const TStanice back = TStanice::fromBytes(b);
    EXPECT_EQ(back.Nazev, s.Nazev.left(40));
    EXPECT_EQ(back.Okrsek, 12);
    EXPECT_EQ(back.NazevOkresu, s.NazevOkresu);
    EXPECT_EQ(back.toBytes().value(), b);
}

TEST(TStanice, RewritingTheExportStateKeepsEveryOtherByte)
{
    TempDir dir;
    QByteArray original(256, '\0');
    // i * 7 + 3 taken modulo 256 makes every byte of the file differ from its neighbours, so any
    // byte rewritten by mistake shows up.
    for (int i = 0; i < 256; ++i)
        original[i] = char(i * 7 + 3); // garbage after every text's length
    // Valid lengths for the fields we read.
    for (int off : {0, 3, 7, 48, 60, 65, 91, 115, 148, 181, 243, 247, 250, 252})
        original[off] = 1;
    ASSERT_TRUE(testsupport::writeFile(dir.file("STANICE.RCD"), original));

    ASSERT_TRUE(
        UpravStanici(dir.file("STANICE.RCD"), [](TStanice &st) { st.setExportState(2, QStringLiteral("N")); }).ok());
    QByteArray expected = original;
    // Only byte 253 changes to 'N'. Even the length byte at 252 stays as it was, so UpravStanici
    // must write back the bytes it did not touch.
    expected[253] = 'N';
    EXPECT_EQ(testsupport::readFile(dir.file("STANICE.RCD")), expected);
}

TEST(TStanice, MissingOrShortFileIsAnInputOutputError)
{
    TempDir dir;
    Result<TStanice> missing = NactiStanici(dir.file("STANICE.RCD"));
    ASSERT_FALSE(missing.ok());
    EXPECT_TRUE(missing.error().contains(QStringLiteral("neexistuje"))) << missing.error().toStdString();

    // A 100-byte file is shorter than the 256-byte record.
    ASSERT_TRUE(testsupport::writeFile(dir.file("STANICE.RCD"), QByteArray(100, '\0')));
    Result<TStanice> shortFile = NactiStanici(dir.file("STANICE.RCD"));
    ASSERT_FALSE(shortFile.ok());
    EXPECT_TRUE(shortFile.error().contains(QStringLiteral("kratší"))) << shortFile.error().toStdString();
}

TEST(TStanice, WindowsVersionCodeTable)
{
    struct Case
    {
        int major, minor, build;
        const char *code;
    };
    // On 10.0, build 22000 and above gives "19" and lower builds give "18". Versions 6.3, 6.2,
    // 6.1, 6.0, 5.2, 5.1 and 5.0 have their own codes. 5.3 and 4.0 give "00", and versions above
    // the table (6.4, 10.1, 11.0) give "99".
    const Case cases[] = {
        {10, 0, 22000, "19"}, {10, 0, 21999, "18"}, {6, 3, 9600, "17"}, {6, 2, 0, "16"},  {6, 1, 7601, "14"},
        {6, 0, 6002, "12"},   {5, 2, 0, "11"},      {5, 1, 2600, "10"}, {5, 0, 0, "08"},  {5, 3, 0, "00"},
        {4, 0, 1381, "00"},   {6, 4, 0, "99"},      {10, 1, 0, "99"},   {11, 0, 0, "99"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(VerzeWinKod(c.major, c.minor, c.build), QString::fromLatin1(c.code))
            << c.major << "." << c.minor << "." << c.build;
}

TEST(RegistrZaznamy, OkrsekRecordLayoutWithBlankFilledNames)
{
    TOkrsekRec o;
    o.Obec = QStringLiteral("999999");
    o.Okrsek = 999;
    o.TypZastup = QStringLiteral("1");
    o.NazevObce = QStringLiteral("Ukázkov");
    o.KodZastup = QStringLiteral("999999");
    o.NazevZast = QStringLiteral("Ukázkov");
    o.CObvodu = QStringLiteral(" 1");
    o.Mandaty = QStringLiteral("15");
    o.PocetVS = QStringLiteral(" 5");
    o.StavObce = QStringLiteral("0");
    o.PocetOkrsku = QStringLiteral("   1");
    o.Obvody = QStringLiteral("N");
    o.NumNuts = QStringLiteral("9999");
    o.NazevNuts = QStringLiteral("Ukázkový okres");
    const QByteArray b = o.toBytes().value();
    ASSERT_EQ(b.size(), 148);
    EXPECT_EQ(b.mid(0, 7), shortStr("999999", 6));
    EXPECT_EQ(b.at(7), 0);
    // 999 is 0x3E7, stored little-endian as e7 03 00 00 after the alignment byte at 7.
    EXPECT_EQ(b.mid(8, 4), QByteArray("\xe7\x03\x00\x00", 4));
    EXPECT_EQ(b.mid(12, 2), shortStr("1", 1));
    // After the seven characters of the municipality name, the rest of its 40-byte capacity is
    // filled with spaces, not zeros.
    EXPECT_EQ(b.mid(14, 41), shortStr("Uk\xe1zkov", 40, ' ').replace(0, 1, "\x07"));
    // Leading spaces in numeric text fields are kept, and they count in the length byte.
    EXPECT_EQ(b.mid(103, 3), QByteArray("\x02 1"));
    EXPECT_EQ(b.mid(114, 5), QByteArray("\x04   1"));
    EXPECT_EQ(b.mid(121, 5), shortStr("9999", 4));
    EXPECT_EQ(b.mid(126, 21), shortStr("Uk\xe1zkov\xfd okres", 20, ' '));
    // The last byte of the 148-byte record is padding and stays zero.
    EXPECT_EQ(b.at(147), 0);
    EXPECT_EQ(TOkrsekRec::fromBytes(b).NazevNuts, o.NazevNuts);
}

TEST(RegistrZaznamy, CandidateNamesAreBlankFilledButForTheLastByte)
{
    TKandidatRec k;
    k.KodZastup = QStringLiteral("500011");
    k.CObvodu = QStringLiteral(" 1");
    k.PorStrHL = QStringLiteral("  3");
    k.PorCislo = QStringLiteral("12");
    k.Jmeno = QStringLiteral("Jiří");
    k.Prijmeni = QStringLiteral("Šťastný");
    k.Vek = QStringLiteral("  0");
    k.Platnost = QStringLiteral("A");
    const QByteArray b = k.toBytes().value();
    ASSERT_EQ(b.size(), 95);
    // Jmeno has its length byte at 17 and a capacity of 40 bytes (18 to 57). After the 4
    // characters, bytes 22 to 56 are spaces and byte 57 stays zero.
    EXPECT_EQ(b.mid(17, 5), QByteArray("\x04Ji\xf8\xed"));
    EXPECT_EQ(b.mid(22, 35), QByteArray(35, ' '));
    EXPECT_EQ(b.at(57), 0); // last capacity byte not filled
    // Prijmeni has its length byte at 58 and capacity up to byte 88. After its 7 characters, bytes
    // 66 to 87 are spaces and byte 88 stays zero.
    EXPECT_EQ(b.mid(58, 8), QByteArray("\x07\x8a\x9d"
                                       "astn\xfd"));
    EXPECT_EQ(b.mid(66, 22), QByteArray(22, ' '));
    EXPECT_EQ(b.at(88), 0);
    EXPECT_EQ(b.mid(89, 4), QByteArray("\x03  0"));
    EXPECT_EQ(b.mid(93, 2), shortStr("A", 1));

    TStranaRec s;
    s.KodZastup = QStringLiteral("500011");
    s.CObvodu = QStringLiteral(" 1");
    s.PorStrHL = QStringLiteral("  3");
    s.Zkratka = QStringLiteral("Strana");
    s.NazevCelk = QStringLiteral("Strana zelených luk");
    s.PocetKand = QStringLiteral("15");
    const QByteArray sb = s.toBytes().value();
    ASSERT_EQ(sb.size(), 169);
    // Unlike the candidate's names, the party abbreviation's 30-byte capacity is blank-filled to
    // its last byte.
    EXPECT_EQ(sb.mid(14, 31), shortStr("Strana", 30, ' '));
    // The literal is split so the hex escape cannot swallow the digits "15".
    EXPECT_EQ(sb.mid(166, 3), QByteArray("\x02"
                                         "15"));

    TRvokRec v;
    v.Obec = QStringLiteral("999999");
    v.Okrsek = 999;
    v.VolSeznam = 1234;
    // The record is 16 bytes: municipality, alignment byte, then Okrsek 999 (e7 03 00 00) and
    // VolSeznam 1234 (d2 04 00 00) as little-endian 32-bit integers.
    EXPECT_EQ(v.toBytes().value(), shortStr("999999", 6) + QByteArray("\0\xe7\x03\0\0\xd2\x04\0\0", 9));
}

TEST(VysledkoveZaznamy, HlasoKomiseInfoAndMonitorLayouts)
{
    THlaso h;
    h.DatumVoleb = QStringLiteral("23.9.2022");
    h.Zahajeno1 = QStringLiteral("14:00");
    h.Odroceno = QStringLiteral("N");
    // 205 characters exceed the field's capacity, so the length byte at 67 must read 200.
    h.DuvodOdroc = QString(205, QLatin1Char('x'));
    h.ClenuOVKP = QStringLiteral("7");
    h.Zapisovatel = QStringLiteral("Řehoř Ťukal");
    const QByteArray b = h.toBytes().value();
    ASSERT_EQ(b.size(), 1194);
    EXPECT_EQ(b.mid(0, 10), QByteArray("\x09"
                                       "23.9.2022"));
    EXPECT_EQ(b.mid(11, 6), QByteArray("\x05"
                                       "14:00"));
    EXPECT_EQ(b.mid(35, 2), QByteArray("\x01N"));
    EXPECT_EQ(uchar(b.at(67)), 200);
    EXPECT_EQ(b.mid(753, 2), QByteArray("\x01"
                                        "7"));
    // The recorder's name has 11 characters, each Czech letter encoded as a single byte.
    EXPECT_EQ(b.mid(1158, 12), QByteArray("\x0b\xd8"
                                          "eho\xf8 \x8dukal"));
    EXPECT_EQ(THlaso::fromBytes(b).Zapisovatel, h.Zapisovatel);

    TInfoK83 i;
    i.Obec = 999999;
    i.Okrsek = 999;
    i.TypZastup = 2;
    i.ZapsOsoby = 70000;
    i.VydObalky = 513;
    i.OdevzdObalky = 512;
    // The layout is four 32-bit integers, then two 16-bit ones, all little-endian: 999999 is 3f 42
    // 0f 00 and 70000 is 70 11 01 00. 513 is 01 02 and 512 is 00 02, making 20 bytes.
    EXPECT_EQ(i.toBytes(),
              QByteArray("\x3f\x42\x0f\x00\xe7\x03\x00\x00\x02\x00\x00\x00\x70\x11\x01\x00\x01\x02\x00\x02", 20));

    TMonitorZaznam m;
    m.Akce = QStringLiteral("IN");
    m.Datum = QStringLiteral("20261216");
    m.Cas = QStringLiteral("12:30:00");
    // The text has a capacity of 17 at offset 37, so the stored text ends with the space after
    // "okrsku" and its length byte is 17 (0x11).
    m.Text = QStringLiteral("Instalace okrsku 999"); // 20 characters, cut to 17
    const QByteArray mb = m.toBytes().value();
    ASSERT_EQ(mb.size(), 55);
    EXPECT_EQ(mb.mid(0, 3), QByteArray("\x02IN"));
    EXPECT_EQ(mb.mid(12, 9), QByteArray("\x08"
                                        "12:30:00"));
    // Byte 21, right after the time's 8 characters, stays zero.
    EXPECT_EQ(mb.mid(21, 1), QByteArray("\x00", 1));
    EXPECT_EQ(mb.mid(37, 18), QByteArray("\x11Instalace okrsku "));
}

namespace {

// A sound layout spans exactly the record's declared Velikost, and problems() returns an empty
// string when it finds nothing.
template <typename R> void expectSoundLayout(const char *name)
{
    SCOPED_TRACE(name);
    EXPECT_EQ(R::layout().size(), R::Velikost);
    EXPECT_EQ(R::layout().problems(), QString());
}

} // namespace

TEST(RecordLayouts, EveryFieldLiesInsideItsRecordAndNoneOverlaps)
{
    expectSoundLayout<TStanice>("TStanice");
    expectSoundLayout<TOkrsekRec>("TOkrsekRec");
    expectSoundLayout<TStranaRec>("TStranaRec");
    expectSoundLayout<TKandidatRec>("TKandidatRec");
    expectSoundLayout<TRvokRec>("TRvokRec");
    expectSoundLayout<THlaso>("THlaso");
    expectSoundLayout<TKomise>("TKomise");
    expectSoundLayout<TInfoK83>("TInfoK83");
    expectSoundLayout<TMonitorZaznam>("TMonitorZaznam");
    expectSoundLayout<TChybaInfo>("TChybaInfo");
    expectSoundLayout<TAkceRec>("TAkceRec");

    // The check itself finds what it is for.
    struct R
    {
        QString a;
        qint32 b = 0;
    };
    // Field a is a short string of capacity 4 at offset 0, so it takes bytes 0 to 4 and overlaps b
    // at 4.
    const RecordField<R> pole[] = {field::str("a", 0, &R::a, 4), field::i32("b", 4, &R::b)};
    // Each problem found ends with "; ".
    EXPECT_EQ(RecordLayout<R>(8, pole).problems(), QStringLiteral("a overlaps b; "));
    // With field a alone, a 5-byte record holds it exactly, while 4 bytes leave its last character
    // outside.
    EXPECT_EQ(RecordLayout<R>(5, std::span(pole, 1)).problems(), QString());
    EXPECT_EQ(RecordLayout<R>(4, std::span(pole, 1)).problems(), QStringLiteral("a reaches beyond the record; "));
}

TEST(RecordLayouts, TheJsonViewNamesEveryField)
{
    TInfoK83 i;
    i.Obec = 500011;
    i.TypZastup = 2;
    i.VydObalky = 65535;
    const QJsonObject o = TInfoK83::layout().toJson(i);
    // QJsonObject keeps its keys sorted, so they come out in alphabetical order. Fields never set
    // appear too.
    EXPECT_EQ(o.keys(), (QStringList{"Obec", "OdevzdObalky", "Okrsek", "TypZastup", "VydObalky", "ZapsOsoby"}));
    EXPECT_EQ(o.value("Obec").toInt(), 500011);
    EXPECT_EQ(o.value("TypZastup").toInt(), 2);
    // 65535 is the largest value of the 16-bit field and must come back whole.
    EXPECT_EQ(o.value("VydObalky").toInt(), 65535);

    TAkceRec a;
    a.Akce = QStringLiteral("07");
    a.NazevAkce = QStringLiteral("Převzetí dat");
    const TAkceRec back = TAkceRec::fromBytes(a.toBytes().value());
    EXPECT_EQ(TAkceRec::layout().toJson(back),
              (QJsonObject{{"Akce", QStringLiteral("07")}, {"NazevAkce", QStringLiteral("Převzetí dat")}}));
}

// Positions within each record of the precinct data file's line, as the format lists
// them (1-based), and the records' lengths.
TEST(LineLayouts, FieldsStandWhereTheFormatPutsThem)
{
    EXPECT_EQ(RadekVetyT3().length(), 59);
    EXPECT_EQ(RadekVetyHL().length(), 323);
    EXPECT_EQ(RadekVetyTS().length(), 250);
    EXPECT_EQ(RadekVetyPoznamky().length(), 215);

    EXPECT_EQ(RadekVetyT3().of(&TVetaT3::CObvodu).position, 21);
    EXPECT_EQ(RadekVetyT3().of(&TVetaT3::PocetVS).position, 42);
    EXPECT_EQ(RadekVetyT3().of(&TVetaT3::KodZastup).position, 54);
    EXPECT_EQ(RadekVetyHL().of(&TVetaHL::PorStrHL).position, 21);
    EXPECT_EQ(RadekVetyHL().of(&TVetaHL::HlasyKand).position, 30);
    // HlasyKand runs from 30 for 280 positions to 309, so KC begins at 310.
    EXPECT_EQ(RadekVetyHL().of(&TVetaHL::HlasyKand).length(), 280);
    EXPECT_EQ(RadekVetyHL().of(&TVetaHL::KC).position, 310);
    EXPECT_EQ(RadekVetyHL().of(&TVetaHL::KontrSoucet).position, 317);
    EXPECT_EQ(RadekVetyTS().of(&TVetaTS::ChybyKody).position, 21);
    EXPECT_EQ(RadekVetyTS().of(&TVetaTS::RezervaStanice).position, 85);
    EXPECT_EQ(RadekVetyTS().of(&TVetaTS::PM_Real1).position, 130);
    EXPECT_EQ(RadekVetyTS().of(&TVetaTS::SoucetKC1).position, 181);
    EXPECT_EQ(RadekVetyTS().of(&TVetaTS::Nahoda).position, 200);
    // Positions run up to 249 at most, within the 250-long TS line.
    EXPECT_EQ(RadekVetyTS().of(&TVetaTS::Kontrola).position, 218);
    EXPECT_EQ(RadekVetyTS().of(&TVetaTS::Rezerva4).position, 240);
    EXPECT_EQ(RadekVetyPoznamky().of(&TVetaPoznamky::Cislo).position, 14);
    EXPECT_EQ(RadekVetyPoznamky().of(&TVetaPoznamky::Text).position, 16);
}
