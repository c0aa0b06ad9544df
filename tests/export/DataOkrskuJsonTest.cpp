/*
 * Tests the JSON form of precinct data. DataOkrskuDoJson writes the T3, HL and TS records as one
 * object whose fields follow record order, and for 'E' it also writes the remarks. DataOkrskuZJson
 * reads that object back. A round trip must give equal records and remarks. Each damaged input
 * must be refused with an error naming the field or item, and it must leave the records passed in
 * unchanged, unlike a failed read of a data line.
 */
#include "export/DataOkrskuJson.h"

#include "export/DatovySouborOkrsku.h"
#include "support/VzorovaData.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

TEST(DataJson, RoundTripKeepsEveryFieldAndTheLine)
{
    DataOkrsku d = vzorovaData(3);
    d.TS.PM_Text1 = QStringLiteral("přijato");
    d.TS.PM_Real2 = 12;
    Poznamky p;
    // Quotes and a backslash exercise escaping on both the writing and the reading side.
    p[3] = QStringLiteral("tři \"uvozovky\" a \\");
    p[77] = QStringLiteral("sedmdesát sedm");

    const QByteArray json = DataOkrskuDoJson(QLatin1Char('E'), d, p);
    QJsonParseError pe;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &pe);
    ASSERT_EQ(pe.error, QJsonParseError::NoError) << json.toStdString();
    // 98765 is the sample's PlatneHlasy, and the second HL entry carries all 70 candidate counts.
    EXPECT_EQ(doc.object().value("TVetaT3").toObject().value("PlatneHlasy").toInt(), 98765);
    EXPECT_EQ(doc.object().value("TVetaHL").toArray().size(), 3);
    EXPECT_EQ(doc.object().value("TVetaHL").toArray().at(1).toObject().value("HlasyKand").toArray().size(), 70);
    EXPECT_EQ(doc.object().value("TVetaTS").toObject().value("Datum").toString(), QStringLiteral("20221001"));
    // Fields in record order, not sorted.
    EXPECT_LT(json.indexOf("\"TypVety\""), json.indexOf("\"Oprava\""));
    EXPECT_LT(json.indexOf("\"Hlasy\""), json.indexOf("\"HlasyKand\""));

    DataOkrsku back;
    Poznamky pb;
    ASSERT_TRUE(DataOkrskuZJson(json, back, pb).ok());
    EXPECT_EQ(back, d);
    EXPECT_EQ(pb, p);

    // "O" output carries no remarks.
    EXPECT_FALSE(DataOkrskuDoJson(QLatin1Char('O'), d, p).contains("Poznamky"));
}

TEST(DataJson, BadInputIsRefusedNamingThePlace)
{
    const QByteArray good = DataOkrskuDoJson(QLatin1Char('E'), vzorovaData(2), Poznamky());
    // Replaces the first occurrence of a fragment of the good JSON, spacing included. EXPECT_GE
    // fails the test if the output no longer contains that fragment, instead of letting the case
    // run on unchanged JSON.
    auto edit = [&good](const QByteArray &from, const QByteArray &to) {
        QByteArray j = good;
        const qsizetype at = j.indexOf(from);
        EXPECT_GE(at, 0) << from.toStdString();
        return j.replace(at, from.size(), to);
    };
    struct Case
    {
        const char *what;
        QByteArray json;
        const char *mentions;
    };
    // Numbers must be integers of the field's type and range (-1 and 70000 do not fit VydObalky).
    // PocetVS must equal the length of TVetaHL and stay within 45. Remark numbers must lie in
    // 1..99 and appear once. Prepending a value leaves HlasyKand without exactly 70 entries.
    const Case cases[] = {
        {"not JSON", QByteArray("{ broken"), "JSON"},
        {"unknown field", edit("\"Oprava\"", "\"Opravy\""), "Opravy"},
        {"text for a number", edit("\"PlatneHlasy\": 98765", "\"PlatneHlasy\": \"98765\""), "PlatneHlasy"},
        {"fraction for a number", edit("\"PlatneHlasy\": 98765", "\"PlatneHlasy\": 1.5"), "PlatneHlasy"},
        {"negative unsigned", edit("\"VydObalky\": 4321", "\"VydObalky\": -1"), "VydObalky"},
        {"out of range", edit("\"VydObalky\": 4321", "\"VydObalky\": 70000"), "VydObalky"},
        {"party count differs", edit("\"PocetVS\": 2", "\"PocetVS\": 3"), "PocetVS"},
        {"too many parties", edit("\"PocetVS\": 2", "\"PocetVS\": 46"), "46"},
        {"remark number", edit("\"Poznamky\": []", "\"Poznamky\": [{ \"Cislo\": 100, \"Text\": \"x\" }]"),
         "Poznamky[0]"},
        {"remark twice",
         edit("\"Poznamky\": []",
              "\"Poznamky\": [{ \"Cislo\": 1, \"Text\": \"x\" }, { \"Cislo\": 1, \"Text\": \"y\" }]"),
         "dvakrát"},
        {"candidate votes short", edit("\"HlasyKand\": [", "\"HlasyKand\": [1, "), "HlasyKand"},
        {"missing record", QByteArray("{ \"TVetaT3\": {}, \"TVetaHL\": [] }"), "TVetaTS"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        DataOkrsku d = vzorovaData(1);
        Poznamky p;
        Status s = DataOkrskuZJson(c.json, d, p);
        ASSERT_FALSE(s.ok());
        EXPECT_TRUE(s.error().contains(QString::fromUtf8(c.mentions))) << s.error().toStdString();
        // A refused input leaves the records as they were passed in, here vzorovaData(1).
        EXPECT_EQ(d, vzorovaData(1)) << "nothing changed on failure";
    }
}
