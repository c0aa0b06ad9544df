// zqtool tisk zapis and tisk arch on the demonstration precinct (installed with zqtool
// instalace from the delivered registers), with data files written by zqtool data.
#include "checks/Dopocty.h"
#include "data/VysledkoveSoubory.h"
#include "export/DataOkrskuJson.h"

#include "TestPaths.h"
#include "support/DemoOkrsek.h"
#include "support/TestSupport.h"
#include "support/TiskTestSupport.h"
#include "support/Zqtool.h"

#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

using testsupport::Beh;
using testsupport::TempDir;
using testsupport::zqtool;
namespace demo = testsupport::demo;

// With VELO_RENDER_DIR set, the documents are also kept there for looking at.
void Uschovej(const QString &pdf)
{
    // Copies a written PDF into VELO_RENDER_DIR under its own file name. When the variable is
    // unset or empty, nothing happens.
    const QString dir = qEnvironmentVariable("VELO_RENDER_DIR");
    if (dir.isEmpty())
        return;
    const QString cil = dir + QLatin1Char('/') + QFileInfo(pdf).fileName();
    // QFile::copy does not overwrite an existing file, so an older copy is removed first. Failures
    // of either call are ignored.
    QFile::remove(cil);
    QFile::copy(pdf, cil);
}

// The numbers after "Chyby č.: " on a page; empty when it has no such line.
QString ChybyVPate(const QString &stranka)
{
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("Chyby č\\.: ([0-9]+(, [0-9]+)*)")).match(stranka);
    return m.hasMatch() ? m.captured(1) : QString();
}

// The demonstration precinct; each test stores its own commission.
class DemoZapis : public testsupport::demo::DemoOkrsekTest
{
protected:
    // Writes the record's header data: fixed times, an interruption from 16:10 to 16:40 with its
    // reason, and `clenu` members named "Člen komise 1" up to "Člen komise n". The tests look for
    // these on the printed sheets.
    void komise(int clenu)
    {
        VysledkoveSoubory v(okrsek);
        THlaso &h = v.Hlaso;
        h.DatumVoleb = QStringLiteral("23.09.2022");
        h.Zahajeno1 = QStringLiteral("14:00");
        h.Ukonceno1 = QStringLiteral("22:00");
        h.Zahajeno2 = QStringLiteral("08:00");
        h.Ukonceno2 = QStringLiteral("14:00");
        h.Odroceno = QStringLiteral("N");
        h.Prodlouzeno = QStringLiteral("N");
        h.Preruseno = QStringLiteral("B");
        h.PrerusD = QStringLiteral("23.09.2022");
        h.PrerusOd = QStringLiteral("16:10");
        h.PrerusDo = QStringLiteral("16:40");
        h.DuvodPrer = QStringLiteral("Výpadek elektrického proudu v budově");
        h.Stiznosti = QStringLiteral("N");
        h.Schranka = QStringLiteral("B");
        // Stored as text: for 6 members these are "8" and "7".
        h.ClenuOVKC = QString::number(clenu + 2);
        h.ClenuOVKP = QString::number(clenu + 1);
        h.Ostatni = QStringLiteral("Jan Pozorovatel");
        h.PoverPred = QStringLiteral("Petr Pověřený");
        h.Zapisovatel = QStringLiteral("Eva Zapisovatelová");
        for (int i = 1; i <= clenu; ++i)
            v.Komise.append(TKomise{QStringLiteral("Člen komise %1").arg(i)});
        // Both files are saved into the precinct folder before any print run reads it.
        ASSERT_TRUE(v.UlozHlaso().ok());
        ASSERT_TRUE(v.UlozKomisi().ok());
    }

    // Votes for every valid candidate; `zapsanych` voters, `obalek` envelopes issued and
    // returned; the derived fields computed.
    static DataOkrsku zapis(qint32 zapsanych = 847, int obalek = 600, int hlasu = 100)
    {
        // Issued and returned envelopes are equal, and each of the six lists gets `hlasu` votes
        // per candidate.
        DataOkrsku d = demo::Zapis({.zapsanych = zapsanych,
                                    .vydanych = obalek,
                                    .odevzdanych = obalek,
                                    .hlasu = {hlasu, hlasu, hlasu, hlasu, hlasu, hlasu}});
        demo::Prepocitej(d);
        return d;
    }

    Beh tiskZapisu(const QString &pdf, const QStringList &dalsi = {})
    {
        // A fixed --cas makes the time on every sheet and in section III predictable. `dalsi`
        // appends further options.
        return zqtool(QStringList{QStringLiteral("tisk"), QStringLiteral("zapis"), okrsek, QStringLiteral("--typ"),
                                  QStringLiteral("1"), QStringLiteral("--pdf"), pdf, QStringLiteral("--cas"),
                                  QStringLiteral("24.09.2022 14:35:12")} +
                      dalsi);
    }
};

TEST_F(DemoZapis, RecordOfTheDemonstrationPrecinct)
{
    komise(6);
    Uloz(QStringLiteral("OO999999.00999"), zapis());
    const QString pdf = dir.file("demo-zapis.pdf");
    // Three copies are asked for. The message reports 5 sheets and 3 copies, while the PDF checked
    // below holds the five pages once.
    Beh b = tiskZapisu(pdf, {QStringLiteral("--kopie"), QStringLiteral("3")});
    ASSERT_EQ(b.kod, 0) << b.err.toStdString();
    Uschovej(pdf);
    EXPECT_TRUE(b.out.contains(QStringLiteral("(5 listů, kopií 3)"))) << b.out.toStdString();

    const QStringList s = printtest::pdfStranky(pdf);
    // The closing block of the ballot copy does not fit below list 6: a sheet of its own.
    ASSERT_EQ(s.size(), 5);
    EXPECT_EQ(printtest::pdfInfo(pdf, QStringLiteral("Title")), QStringLiteral("ZQT3.pdf"));
    // 595 x 842 points is A4 portrait.
    EXPECT_TRUE(printtest::pdfInfo(pdf, QStringLiteral("Page size")).startsWith(QStringLiteral("595 x 842 pts (A4)")));
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i + 1);
        // \d+ accepts any number in that place. The sheet number and total follow as "List: n/5".
        EXPECT_TRUE(
            QRegularExpression(QStringLiteral("999999-999-1- \\d+ List: %1/5 - ZQ").arg(i + 1)).match(s[i]).hasMatch())
            << s[i].toStdString();
        // The --cas time appears with milliseconds added.
        EXPECT_TRUE(s[i].contains(QStringLiteral("24.09.2022 14:35:12,000")));
        EXPECT_TRUE(s[i].contains(QStringLiteral("DEMO VERZE - nelze použít pro zpracování oficiálního zápisu")));
        EXPECT_TRUE(s[i].contains(
            QStringLiteral("Další informace o okrskovém programu najdete na https://www.volby.example/okrsky")));
        // The demonstration lists have few valid votes per envelope (warning 95): the
        // first footer lists it.
        EXPECT_EQ(ChybyVPate(s[i]), i == 0 ? QStringLiteral("95") : QString());
    }
    // First sheet: heading data from the registers and the station, section I, II.
    for (const char *t :
         {"ZÁPIS O PRŮBĚHU A VÝSLEDKU HLASOVÁNÍ VE VOLEBNÍM OKRSKU", "T/3", "Věžná Lhota",
          "Zastupitelstvo obce Věžná Lhota", "23.09.2022 - 24.09.2022", "14:00", "22:00", "08:00", "16:10", "16:40",
          "Výpadek", "elektrického proudu v budově", "Identifikace volebního okrsku 999999 999", "Kontrolní číslo 2"})
        EXPECT_TRUE(s[0].contains(QString::fromUtf8(t))) << t << "\n" << s[0].toStdString();
    // Continuation sheet: votes, control number and last candidate of every list (list 2
    // has a withdrawn candidate), the rows after list 6 crossed out.
    EXPECT_TRUE(s[1].contains(QStringLiteral("1. 3700 3701 37"))) << s[1].toStdString();
    EXPECT_TRUE(s[1].contains(QStringLiteral("2. 700 702 8"))) << s[1].toStdString();
    EXPECT_TRUE(s[1].contains(QStringLiteral("6. 300 306 3"))) << s[1].toStdString();
    EXPECT_TRUE(s[1].contains(QStringLiteral("7. ____")));
    for (const char *t :
         {"III.", "Eva Zapisovatelová", "Petr Pověřený", "Jan Pozorovatel", "Člen komise 6", "14:35 hod., 24.09.2022"})
        EXPECT_TRUE(s[1].contains(QString::fromUtf8(t))) << t;
    // Ballot copy: every list and candidate from the register.
    const QString listek = s[2] + QLatin1Char(' ') + s[3] + QLatin1Char(' ') + s[4];
    EXPECT_TRUE(listek.contains(QStringLiteral("HLASOVACÍ LÍSTEK")));
    EXPECT_TRUE(listek.contains(QStringLiteral("1. Ing. Přemysl Čeněk Hřebíček-Úlehla"))) << listek.toStdString();
    EXPECT_TRUE(listek.contains(QStringLiteral("Strana zahrádkářů a včelařů Věžné Lhoty")));
    EXPECT_TRUE(listek.contains(QStringLiteral(" N 4. "))) << listek.toStdString();
    // The closing block, with its signature line, lands on the last sheet.
    EXPECT_TRUE(s[4].contains(QStringLiteral("Hodina, den, měsíc a rok vyhotovení opisu hlasovacího lístku")));
    EXPECT_TRUE(s[4].contains(QStringLiteral("Člen komise 6")));
}

TEST_F(DemoZapis, WarningsInTheFirstFooterAndBlockingErrorsRefused)
{
    // Thirteen members, more than the second sheet can hold.
    komise(13);
    // 2500 voters: warning 93; the other numbers as usual.
    Uloz(QStringLiteral("OO999999.00999"), zapis(2500));
    const QString pdf = dir.file("zapis.pdf");
    Beh b = tiskZapisu(pdf);
    ASSERT_EQ(b.kod, 0) << b.err.toStdString();
    const QStringList s = printtest::pdfStranky(pdf);
    // 13 further members: section III goes on to a third sheet.
    ASSERT_EQ(s.size(), 6);
    EXPECT_TRUE(s[2].contains(QStringLiteral("III. - pokračování")));
    // The warnings in the protocol's order, on the first footer only.
    EXPECT_EQ(ChybyVPate(s[0]), QStringLiteral("93, 95, 96")); // 96: far from the voters register
    for (int i = 1; i < s.size(); ++i)
        EXPECT_EQ(ChybyVPate(s[i]), QString()) << i;
    EXPECT_TRUE(s[0].contains(QStringLiteral("List: 1/6 - ZQ")));

    // A wrong control number 2: a blocking error, no record.
    QFile::remove(pdf);
    DataOkrsku chybna = zapis();
    // zapis() has already computed the derived fields, so this bump stays in the stored file.
    chybna.T3.KC2 += 1;
    Uloz(QStringLiteral("OO999999.00999"), chybna);
    b = tiskZapisu(pdf);
    // Expects exit code 1, the refusal message and no PDF.
    EXPECT_EQ(b.kod, 1);
    EXPECT_TRUE(b.err.contains(QStringLiteral("NELZE VYTVOŘIT EXPORT DAT ANI VYTISKNOUT ZÁPIS!!!")))
        << b.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(pdf));
}

TEST_F(DemoZapis, CountingSheets)
{
    // The paper name given to --papir, the expected page size in points, and the number heading
    // the last column.
    struct Pripad
    {
        const char *papir;
        const char *velikost;
        const char *posledniSloupec;
    };
    const Pripad pripady[] = {
        {"A4-na-sirku", "842 x 595", "150"},
        {"A4-na-vysku", "595 x 842", "80"},
        {"A3-na-vysku", "842 x 1191", "150"},
    };
    for (const Pripad &p : pripady) {
        SCOPED_TRACE(p.papir);
        // One file per paper size, so the three runs do not overwrite each other and Uschovej
        // keeps all three.
        const QString pdf = dir.file(QStringLiteral("arch-%1.pdf").arg(QString::fromLatin1(p.papir)));
        Beh b = zqtool({QStringLiteral("tisk"), QStringLiteral("arch"), okrsek, QStringLiteral("--typ"),
                        QStringLiteral("1"), QStringLiteral("--papir"), QString::fromLatin1(p.papir),
                        QStringLiteral("--pdf"), pdf});
        ASSERT_EQ(b.kod, 0) << b.err.toStdString();
        Uschovej(pdf);
        EXPECT_TRUE(b.out.contains(QStringLiteral("Tisk pomocného sčítacího archu obsahuje 6 volebních stran.")));
        const QStringList s = printtest::pdfStranky(pdf);
        ASSERT_GE(s.size(), 6);
        // The size reported for page 1 is compared by prefix; landscape A4 swaps the portrait 595
        // x 842.
        EXPECT_TRUE(printtest::pdfInfo(pdf, QString(), 1).startsWith(QString::fromLatin1(p.velikost)))
            << printtest::pdfInfo(pdf, QString(), 1).toStdString();
        for (int i = 0; i < s.size(); ++i) {
            EXPECT_TRUE(s[i].contains(QStringLiteral("Pomocný sčítací arch pro sčítání hlasů kandidátů")));
            // arg(i + 1, 2) pads the sheet number to two places (" 1"), giving "List:  1".
            // simplified() folds that double blank, so the text looked for is "List: 1".
            EXPECT_TRUE(s[i].contains(QStringLiteral("999999-999 List: %1 - ZQ").arg(i + 1, 2).simplified()));
            EXPECT_TRUE(s[i].contains(QStringLiteral("Obec: Věžná Lhota")));
            EXPECT_TRUE(s[i].contains(QStringLiteral("VZOR")));
            // Blanks on both sides keep "150" from matching inside a longer number such as 1500.
            EXPECT_TRUE(s[i].contains(QStringLiteral(" %1 ").arg(QString::fromLatin1(p.posledniSloupec))));
        }
        // The first candidate of list 1 must appear on the first sheet.
        EXPECT_TRUE(s[0].contains(QStringLiteral("1. Ing. Přemysl Čeněk Hřebíček-Úlehla")));
    }
}

TEST_F(DemoZapis, UsageAndFailures)
{
    struct Pripad
    {
        QStringList args;
        int kod;
        const char *hlaska;
    };
    const QString pdf = dir.file("x.pdf");
    const QString o = okrsek;
    const QString typ = QStringLiteral("--typ");
    const QString p = QStringLiteral("--pdf");
    // The same code scheme as in ZqtoolTiskTest: 1 for data and register failures, 2 for bad
    // options. zapis rejects type 3, --kopie 10, a --cas that is not a date, and --papir. arch
    // needs --papir and does not accept A3 landscape.
    const Pripad pripady[] = {
        {{QStringLiteral("zapis"), o, typ, QStringLiteral("1"), p, pdf}, 1, "Data nejsou pořízena!!!"},
        {{QStringLiteral("zapis"), o, typ, QStringLiteral("1")}, 2, "--pdf"},
        {{QStringLiteral("zapis"), o, typ, QStringLiteral("3"), p, pdf}, 2, "--typ"},
        {{QStringLiteral("zapis"), o, typ, QStringLiteral("1"), p, pdf, QStringLiteral("--kopie"),
          QStringLiteral("10")},
         2,
         "--kopie"},
        {{QStringLiteral("zapis"), o, typ, QStringLiteral("1"), p, pdf, QStringLiteral("--cas"),
          QStringLiteral("zítra")},
         2,
         "--cas"},
        {{QStringLiteral("zapis"), o, typ, QStringLiteral("1"), p, pdf, QStringLiteral("--papir"),
          QStringLiteral("A4")},
         2,
         "Neznámá volba"},
        {{QStringLiteral("arch"), o, typ, QStringLiteral("1"), p, pdf}, 2, "--papir"},
        {{QStringLiteral("arch"), o, typ, QStringLiteral("1"), p, pdf, QStringLiteral("--papir"),
          QStringLiteral("A3-na-sirku")},
         2,
         "--papir"},
        {{QStringLiteral("arch"), o, typ, QStringLiteral("2"), p, pdf, QStringLiteral("--papir"),
          QStringLiteral("A4-na-vysku")},
         1,
         "není v registru"},
        {{QStringLiteral("arch"), dir.file("Data/00001"), typ, QStringLiteral("1"), p, pdf, QStringLiteral("--papir"),
          QStringLiteral("A4-na-vysku")},
         1,
         "neexistuje"},
    };
    for (const Pripad &c : pripady) {
        // The case's arguments label every failure message.
        SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString());
        Beh b = zqtool(QStringList{QStringLiteral("tisk")} + c.args);
        EXPECT_EQ(b.kod, c.kod) << b.err.toStdString();
        EXPECT_TRUE(b.err.contains(QString::fromUtf8(c.hlaska))) << b.err.toStdString();
    }
    // No case may have written the PDF.
    EXPECT_FALSE(QFileInfo::exists(pdf));

    Beh b = zqtool({QStringLiteral("tisk"), QStringLiteral("--help")});
    EXPECT_TRUE(b.out.contains(QStringLiteral("zapis")) && b.out.contains(QStringLiteral("arch")));
    b = zqtool({QStringLiteral("tisk"), QStringLiteral("arch"), QStringLiteral("--help")});
    EXPECT_EQ(b.kod, 0);
    // The arch help lists the three paper sizes it accepts.
    EXPECT_TRUE(b.out.contains(QStringLiteral("A4-na-sirku|A4-na-vysku|A3-na-vysku")));
}

} // namespace
