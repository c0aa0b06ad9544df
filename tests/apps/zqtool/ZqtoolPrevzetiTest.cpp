// zqtool prevzeti: the receiving point takes a data file only against the fingerprint
// printed on the signed record, typed whole or two groups of it from the paper.
#include "export/DataOkrskuJson.h"
#include "support/DemoOkrsek.h"
#include "support/TestSupport.h"
#include "support/Zqtool.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

using testsupport::Beh;
using testsupport::writeFile;
using testsupport::zqtool;
namespace demo = testsupport::demo;

namespace {

// The fingerprint as the paper shows it, computed here independently of the program.
QString otiskSouboru(const QString &cesta)
{
    // The SHA-256 digest as upper-case hex is always 64 digits, matching the form the test types
    // back in with --otisk.
    const QString hex = QString::fromLatin1(
        QCryptographicHash::hash(testsupport::readFile(cesta), QCryptographicHash::Sha256).toHex().toUpper());
    // The 64 digits are cut into 16 groups of four and joined by single spaces, so a whole
    // fingerprint is 16*4 + 15 = 79 characters.
    QStringList skupiny;
    for (int i = 0; i < 64; i += 4)
        skupiny << hex.mid(i, 4);
    return skupiny.join(QLatin1Char(' '));
}

// The groups the command hides: the two "____" of the line it prints.
QList<int> skryteSkupiny(const QString &vystup)
{
    // Group indices are zero-based, and every qualifying line adds its indices, so a fingerprint
    // line printed twice would double the list.
    QList<int> s;
    for (const QString &radek : vystup.split(QLatin1Char('\n'))) {
        const QStringList g = radek.split(QLatin1Char(' '));
        // Only a line that splits into exactly 16 space-separated words is taken for the
        // fingerprint line; other output lines are skipped.
        if (g.size() != 16)
            continue;
        for (int i = 0; i < g.size(); ++i)
            if (g.at(i) == QLatin1String("____"))
                s << i;
    }
    return s;
}

// Each test starts from one record written to disk in SetUp, and then reads that file back,
// damages it or copies it.
class Prevzeti : public demo::DemoSKomisiTest
{
protected:
    void SetUp() override
    {
        demo::DemoSKomisiTest::SetUp();
        // The six numbers are the votes given to the parties in the demonstration precinct.
        DataOkrsku d = demo::Zapis({.hlasu = {200, 300, 400, 150, 250, 100}});
        demo::Prepocitej(d);
        // The record is kept in memory so later tests can build altered copies of it and compare
        // the JSON totals against it.
        puvodni = d;
        Uloz(QStringLiteral("OO999999.00999"), d);
        // The tests read the file at okrsek plus its name, so Uloz has to put it in that folder.
        soubor = okrsek + QStringLiteral("OO999999.00999");
        // The fingerprint is taken after the file is written, from its bytes on disk, and is never
        // read from the program's output.
        otisk = otiskSouboru(soubor);
    }

    // The registers as a receiving point's program folder holds them side by side.
    QString registry()
    {
        // The folder is filled on the first call only; later calls return it unchanged, and the
        // last test relies on this when it passes the path directly.
        const QString r = dir.file(QStringLiteral("Velosber/"));
        if (QDir(r).exists())
            return r;
        QDir().mkpath(r);
        // The program-wide records are two folders above the precinct folder, while the three
        // precinct records sit in okrsek itself.
        const QString program = okrsek + QStringLiteral("../../");
        for (const char *f : {"OKRSKY.RCD", "STRANY.RCD", "KANDIDAT.RCD"})
            EXPECT_TRUE(QFile::copy(okrsek + QString::fromLatin1(f), r + QString::fromLatin1(f))) << f;
        for (const char *f : {"ZQRVOK.RCD", "CISCHYB.RCD"})
            EXPECT_TRUE(QFile::copy(program + QString::fromLatin1(f), r + QString::fromLatin1(f))) << f;
        return r;
    }

    DataOkrsku puvodni;
    QString soubor;
    QString otisk;
};

} // namespace

// All four inputs must be accepted. The last one is padded on both sides and split after ten
// digits, which falls inside a group, so grouping and case must not matter.
TEST_F(Prevzeti, TheWholeFingerprintTypedInAnyCaseAndSpacing)
{
    const QString bezMezer = QString(otisk).remove(QLatin1Char(' '));
    const QString pripady[] = {
        otisk,
        otisk.toLower(),
        bezMezer,
        QStringLiteral("  ") + bezMezer.left(10).toLower() + QStringLiteral("   ") + bezMezer.mid(10) +
            QStringLiteral(" "),
    };
    for (const QString &zapis : pripady) {
        SCOPED_TRACE(zapis.toStdString());
        const Beh b = zqtool({QStringLiteral("prevzeti"), soubor, QStringLiteral("--otisk"), zapis});
        EXPECT_EQ(b.kod, 0) << b.err.toStdString();
        EXPECT_TRUE(b.out.startsWith(QStringLiteral("Otisk souhlasí se zápisem\n"))) << b.out.toStdString();
        EXPECT_TRUE(b.out.contains(QStringLiteral("Okrsek: obec 999999, okrsek 999, typ zastupitelstva 1\n"
                                                  "Voliči v seznamu: 847\n"
                                                  "Vydané obálky: 600\n"
                                                  "Odevzdané obálky: 598\n")))
            << b.out.toStdString();
        // Without --program no registers are given, so the only check the command can make is the
        // file's integrity.
        EXPECT_TRUE(b.out.contains(QStringLiteral("Kontroly: jen celistvost souboru")));
    }
}

TEST_F(Prevzeti, TwoGroupsTypedFromThePaper)
{
    // Ask once to learn which groups this file asks for; the same file asks the same.
    const Beh dotaz = zqtool({QStringLiteral("prevzeti"), soubor}, QByteArray("\n"));
    const QList<int> skryte = skryteSkupiny(dotaz.out);
    // The two hidden groups are taken one from each half of the 16 groups: the first lies in
    // groups 0 to 7 and the second in groups 8 to 15.
    ASSERT_EQ(skryte.size(), 2) << dotaz.out.toStdString();
    EXPECT_LT(skryte.at(0), 8);
    EXPECT_GE(skryte.at(1), 8);
    const QStringList g = otisk.split(QLatin1Char(' '));

    struct Pripad
    {
        const char *co;
        QByteArray vstup;
        int kod;
        QString vypis; // what standard output or error holds
    };
    // The replacement is sure to differ from the real second hidden group: "0001" is used when
    // that group is "0000", and "0000" otherwise.
    const QString jinaSkupina =
        g.at(skryte.at(1)) == QLatin1String("0000") ? QStringLiteral("0001") : QStringLiteral("0000");
    // The first case types the second group in lower case, so answers are matched without regard
    // to case. The empty and missing answers both name the first hidden group, 1-based, so index 3
    // reads "Skupina 4".
    const Pripad pripady[] = {
        {"both groups right", (g.at(skryte.at(0)) + "\n" + g.at(skryte.at(1)).toLower() + "\n").toUtf8(), 0,
         QStringLiteral("Otisk souhlasí se zápisem")},
        {"one group wrong", (g.at(skryte.at(0)) + "\n" + jinaSkupina + "\n").toUtf8(), 1,
         QStringLiteral("Otisk nesouhlasí se zápisem")},
        {"an empty answer", QByteArray("\n"), 1,
         QStringLiteral("Skupina %1 otisku nebyla zadána.").arg(skryte.at(0) + 1)},
        {"no answer at all", QByteArray(), 1, QStringLiteral("Skupina %1 otisku nebyla zadána.").arg(skryte.at(0) + 1)},
        {"not a group", QByteArray("12G4\n"), 1,
         QStringLiteral("Skupina %1 otisku „12G4“ nejsou 4 šestnáctkové číslice").arg(skryte.at(0) + 1)},
    };
    for (const Pripad &p : pripady) {
        SCOPED_TRACE(p.co);
        const Beh b = zqtool({QStringLiteral("prevzeti"), soubor}, p.vstup);
        EXPECT_EQ(b.kod, p.kod) << b.err.toStdString();
        EXPECT_TRUE(b.out.contains(p.vypis) || b.err.contains(p.vypis)) << b.out.toStdString() << b.err.toStdString();
        // Every run prints the same hidden positions, which shows that the choice depends on the
        // file alone.
        EXPECT_EQ(skryteSkupiny(b.out), skryte);
    }
}

TEST_F(Prevzeti, EveryOtherFileIsRefused)
{
    // The same precinct's valid record with one vote moved between two candidates.
    DataOkrsku jiny = puvodni;
    // Moving one vote between two candidates of one party keeps every total the same, so only the
    // bytes and the fingerprint change.
    jiny.HL[1].HlasyKand[1] -= 1;
    jiny.HL[1].HlasyKand[2] += 1;
    demo::Prepocitej(jiny);
    const QString jinySoubor = dir.file(QStringLiteral("jiny/OO999999.00999"));
    QDir().mkpath(dir.file(QStringLiteral("jiny")));
    // The changed record is written through the data command from JSON, which makes it a
    // well-formed file of the same precinct.
    ASSERT_TRUE(writeFile(dir.file(QStringLiteral("data.json")), DataOkrskuDoJson(QLatin1Char('O'), jiny, Poznamky())));
    ASSERT_EQ(
        zqtool({QStringLiteral("data"), QStringLiteral("--zapis"), dir.file(QStringLiteral("data.json")), jinySoubor})
            .kod,
        0);
    // Unless the fingerprints differ, the "one vote moved" case would not test a refusal at all.
    ASSERT_NE(otiskSouboru(jinySoubor), otisk);

    // A damaged copy and a foreign file, each with its own fingerprint typed.
    QByteArray bajty = testsupport::readFile(soubor);
    // The middle byte always changes: an 'A' becomes 'B', and anything else becomes 'A'.
    bajty[bajty.size() / 2] = bajty.at(bajty.size() / 2) == 'A' ? 'B' : 'A';
    const QString poskozeny = dir.file(QStringLiteral("poskozeny/OO999999.00999"));
    QDir().mkpath(dir.file(QStringLiteral("poskozeny")));
    ASSERT_TRUE(writeFile(poskozeny, bajty));
    const QString cizi = dir.file(QStringLiteral("cizi.dat"));
    ASSERT_TRUE(writeFile(cizi, QByteArray("Toto neni datovy soubor okrsku.\n")));
    // The right file under the name of another precinct.
    const QString prejmenovany = dir.file(QStringLiteral("OO999999.00998"));
    ASSERT_TRUE(QFile::copy(soubor, prejmenovany));

    struct Pripad
    {
        const char *co;
        QString soubor;
        QString otisk;
        // Only the "one vote moved" case leaves chyba empty; it is the one where the file is read
        // but its fingerprint differs.
        QString chyba; // standard error holds it; empty: the mismatch on standard output
    };
    const Pripad pripady[] = {
        {"one vote moved", jinySoubor, otisk, QString()},
        {"damaged", poskozeny, otiskSouboru(poskozeny), QStringLiteral("Obsah kontejneru je poškozen")},
        {"foreign", cizi, otiskSouboru(cizi), QStringLiteral("cizi.dat")},
        {"named for another precinct", prejmenovany, otisk, QStringLiteral("jeho název však patří jinému okrsku")},
        {"missing", dir.file(QStringLiteral("chybi/OO999999.00999")), otisk, QStringLiteral("chybi/OO999999.00999")},
        {"empty fingerprint", soubor, QString(), QStringLiteral("Otisk ze zápisu nebyl zadán.")},
        {"malformed fingerprint", soubor, otisk.left(70), QStringLiteral("není 64 šestnáctkových číslic")},
    };
    for (const Pripad &p : pripady) {
        SCOPED_TRACE(p.co);
        const Beh b = zqtool({QStringLiteral("prevzeti"), p.soubor, QStringLiteral("--otisk"), p.otisk});
        EXPECT_EQ(b.kod, 1) << b.out.toStdString() << b.err.toStdString();
        // A refused file is never decoded, so no precinct summary may appear in the output.
        EXPECT_FALSE(b.out.contains(QStringLiteral("Okrsek:"))) << "decoded: " << b.out.toStdString();
        if (p.chyba.isEmpty()) {
            // A mismatch prints both fingerprints and then says the file was not read, all on
            // standard output.
            EXPECT_EQ(b.out, QStringLiteral("Otisk nesouhlasí se zápisem\n"
                                            "Otisk souboru:   %1\n"
                                            "Otisk ze zápisu: %2\n"
                                            "Soubor „%3“ nebyl přečten.\n")
                                 .arg(otiskSouboru(p.soubor), otisk, p.soubor));
        } else {
            EXPECT_TRUE(b.err.contains(p.chyba)) << b.err.toStdString();
        }
    }
    // A wrong command line stays 2.
    EXPECT_EQ(zqtool({QStringLiteral("prevzeti")}).kod, 2);
}

TEST_F(Prevzeti, WithTheRegistersTheChecksRunAndJsonTellsEverything)
{
    // --program points at the registers, which turns on the full checks; --json switches the
    // output to one JSON object.
    const Beh b = zqtool({QStringLiteral("prevzeti"), soubor, QStringLiteral("--otisk"), otisk,
                          QStringLiteral("--program"), registry(), QStringLiteral("--json")});
    ASSERT_EQ(b.kod, 0) << b.err.toStdString();
    const QJsonObject o = QJsonDocument::fromJson(b.bajty).object();
    EXPECT_TRUE(o.value("otiskSouhlasi").toBool());
    EXPECT_EQ(o.value("otisk").toString(), otisk);
    EXPECT_EQ(o.value("okrsek").toObject().value("obec").toInt(), 999999);
    EXPECT_EQ(o.value("okrsek").toObject().value("okrsek").toInt(), 999);
    EXPECT_EQ(o.value("souhrn").toObject().value("platneHlasy").toInt(), puvodni.T3.PlatneHlasy);
    const QJsonArray strany = o.value("strany").toArray();
    // The parties come in order, so array entry p-1 belongs to HL[p], whose index starts at 1.
    ASSERT_EQ(strany.size(), demo::Stran);
    for (int p = 1; p <= demo::Stran; ++p) {
        EXPECT_EQ(strany.at(p - 1).toObject().value("hlasy").toInt(), puvodni.HL[size_t(p)].Hlasy);
        EXPECT_FALSE(strany.at(p - 1).toObject().value("nazev").toString().isEmpty());
    }
    const QJsonObject k = o.value("kontroly").toObject();
    EXPECT_TRUE(k.value("registry").toBool());
    EXPECT_FALSE(k.value("blokujiciChyby").toBool()) << b.out.toStdString();

    // The same in text, and a record with a blocking error is not taken.
    const Beh t = zqtool({QStringLiteral("prevzeti"), soubor, QStringLiteral("--otisk"), otisk,
                          QStringLiteral("--program"), registry()});
    EXPECT_EQ(t.kod, 0) << t.err.toStdString();
    EXPECT_TRUE(t.out.contains(QStringLiteral("Blokující chyby: ne"))) << t.out.toStdString();

    DataOkrsku chybny = puvodni;
    chybny.T3.PlatneHlasy += 1; // the valid votes no longer the sum of the parties'
    // The record is saved again, so its fingerprint is taken anew from the file at the next step
    // instead of reusing otisk.
    demo::PrepocitejTS(chybny);
    Uloz(QStringLiteral("OO999999.00999"), chybny);
    // The registers folder already exists from the earlier registry() calls, so its path is passed
    // directly.
    const Beh c = zqtool({QStringLiteral("prevzeti"), soubor, QStringLiteral("--otisk"), otiskSouboru(soubor),
                          QStringLiteral("--program"), dir.file(QStringLiteral("Velosber/"))});
    // The fingerprint matches here, yet a blocking error alone makes the record refused with code
    // 1.
    EXPECT_EQ(c.kod, 1) << c.out.toStdString();
    EXPECT_TRUE(c.out.contains(QStringLiteral("Blokující chyby: ano"))) << c.out.toStdString();
}
