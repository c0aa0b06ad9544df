// zqtool tisk on the demonstration precinct (installed with zqtool instalace from
// the delivered registers), with data files written by zqtool data --zapis.
#include "checks/Dopocty.h"
#include "data/VysledkoveSoubory.h"
#include "export/DataOkrskuJson.h"
#include "print/TiskoveFunkce.h"

#include "TestPaths.h"
#include "support/DemoOkrsek.h"
#include "support/TestSupport.h"
#include "support/TiskTestSupport.h"
#include "support/Zqtool.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

using testsupport::Beh;
using testsupport::TempDir;
using testsupport::zqtool;
namespace demo = testsupport::demo;

// Adds nothing of its own. The tests use `dir`, `okrsek` and `Uloz` from DemoSKomisiTest for the
// temporary installation, the precinct folder and the stored data files.
class DemoTisk : public testsupport::demo::DemoSKomisiTest
{
};

TEST_F(DemoTisk, ProtocolOfARunWithErrorsByParty)
{
    DataOkrsku d = demo::Zapis();
    d.HL[4].HlasyKand[14] = 5;  // list 4 has 12 candidates
    d.HL[1].HlasyKand[3] = 600; // more than the 598 envelopes returned
    // Adds the 500 + 5 votes given above to the valid-vote total, so that total stays in step with
    // the candidate votes.
    d.T3.PlatneHlasy += 500 + 5;
    // Prepocitej computes the derived fields first. KC2 is bumped afterwards, so the stored value
    // stays wrong and check 18 is reported.
    demo::Prepocitej(d);
    d.T3.KC2 += 1;
    // The file name carries precinct 999999/999, which the expected identification and footer
    // lines name.
    Uloz(QStringLiteral("EO999999.00999"), d);

    const QString pdf = dir.file("protokol.pdf");
    // Type 1 selects the council that the demonstration registers elect. The path of the written
    // PDF is echoed on standard output.
    Beh b = zqtool({QStringLiteral("tisk"), QStringLiteral("protokol"), okrsek, QStringLiteral("--typ"),
                    QStringLiteral("1"), QStringLiteral("--pdf"), pdf});
    ASSERT_EQ(b.kod, 0) << b.err.toStdString();
    EXPECT_TRUE(b.out.contains(pdf)) << b.out.toStdString();

    const QStringList r = printtest::pdfRadky(pdf);
    const QStringList ocekavane = {
        QStringLiteral("List č.: 1"),
        QStringLiteral("PROTOKOL O KONTROLÁCH ZA OKRSEK"),
        QStringLiteral("Obec Okrsek KČ1 Název obce"),
        QStringLiteral("Identifikace okrsku: 999999 999 %1 Věžná Lhota").arg((999999LL * 100000 + 999) % 7),
        QStringLiteral("Zastupitelstvo: Zastupitelstvo obce Věžná Lhota"),
        QString(80, QLatin1Char('-')),
        QStringLiteral("18 - Chybné kontrolní číslo KČ2"),
        QStringLiteral("Pořadové číslo strany: 1"),
        QStringLiteral("24 - Kandidát má více hlasů než je odevzdaných obálek (kand. č. 3)"),
        QStringLiteral("Pořadové číslo strany: 4"),
        QStringLiteral("26 - Hlasy u čísla kandidáta, které strana nemá (14)"),
        QString(80, QLatin1Char('-')),
        QStringLiteral("Datum: "),
        QStringLiteral("Čas : "),
        QStringLiteral("999999 - 999 - 1 - ZQ"),
    };
    // Ordered prefix search: each expected text must start some PDF line after the previous match.
    // Unrelated lines in between are allowed, and the first missing text stops the test with the
    // whole text dumped.
    int od = 0;
    for (const QString &o : ocekavane) {
        int i = od;
        while (i < r.size() && !r[i].startsWith(o))
            ++i;
        ASSERT_LT(i, r.size()) << "missing after line " << od << ": " << o.toStdString() << "\n"
                               << r.join(QLatin1Char('\n')).toStdString();
        od = i + 1;
    }
    // All of this must fit on a single page.
    EXPECT_EQ(printtest::pdfInfo(pdf, QStringLiteral("Pages")), QStringLiteral("1"));
}

TEST_F(DemoTisk, LongProtocolGoesOnToASecondPage)
{
    DataOkrsku d = demo::Zapis();
    // Votes for candidate numbers that list 2 does not have: one entry each.
    for (int c = 9; c <= 70; ++c)
        d.HL[2].HlasyKand[c] = 1;
    // One valid vote for each of the 62 numbers from 9 to 70.
    d.T3.PlatneHlasy += 62;
    demo::Prepocitej(d);
    Uloz(QStringLiteral("EO999999.00999"), d);
    // Reads the stored files, then replaces the commission with one member before saving.
    VysledkoveSoubory v(okrsek);
    ASSERT_TRUE(v.NactiHlaso().ok());
    v.Komise = {{QStringLiteral("Jen jeden člen")}};
    ASSERT_TRUE(v.UlozKomisi().ok()); // check 39 with its long explanation

    const QString pdf = dir.file("dlouhy.pdf");
    Beh b = zqtool({QStringLiteral("tisk"), QStringLiteral("protokol"), okrsek, QStringLiteral("--typ"),
                    QStringLiteral("1"), QStringLiteral("--pdf"), pdf});
    ASSERT_EQ(b.kod, 0) << b.err.toStdString();
    EXPECT_EQ(printtest::pdfInfo(pdf, QStringLiteral("Pages")), QStringLiteral("2"));
    // The extracted text is split at form feeds, giving one string per page.
    const QStringList stranky = printtest::pdfText(pdf).split(QLatin1Char('\f'));
    ASSERT_GE(stranky.size(), 2);
    EXPECT_TRUE(stranky[1].contains(QStringLiteral("PROTOKOL O KONTROLÁCH ZA OKRSEK - pokračování")));
    // simplified() folds the gap between the label and the number, whatever its width.
    EXPECT_TRUE(stranky[1].simplified().contains(QStringLiteral("List č.: 2")));
    // Across the pages there must be exactly 62 check-26 lines, one per candidate number, with
    // none lost or repeated at the page break.
    int polozek = 0;
    for (const QString &s : stranky)
        polozek += s.count(QStringLiteral("26 - Hlasy u čísla kandidáta, které strana nemá"));
    EXPECT_EQ(polozek, 62);

    // Check 39's text with its explanation is longer than a line: it goes on after
    // five blanks.
    const QStringList r = printtest::pdfText(pdf).split(QLatin1Char('\n'));
    int i = 0;
    while (i < r.size() && !r[i].contains(QStringLiteral("39 - Neúplné údaje")))
        ++i;
    // The continuation is looked for on the line right after the check-39 line.
    ASSERT_LT(i + 1, r.size());
    const auto odsazeni = [](const QString &s) {
        // Counts leading blanks. The length lost to trimmed() covers both ends, and the part cut
        // off the end by OrizniVpravo is subtracted. For "  ab " with one trailing blank cut: 5 -
        // 2 - 1 = 2.
        return int(s.size() - QString(s).trimmed().size() - (s.size() - OrizniVpravo(s).size()));
    };
    EXPECT_EQ(odsazeni(r[i + 1]), odsazeni(r[i]) + 5) << r[i].toStdString() << "\n" << r[i + 1].toStdString();
}

TEST_F(DemoTisk, TestPageFromTheInstallation)
{
    const QString pdf = dir.file("zkusebni.pdf");
    Beh b = zqtool({QStringLiteral("tisk"), QStringLiteral("zkusebni"), QStringLiteral("--pdf"), pdf, okrsek});
    ASSERT_EQ(b.kod, 0) << b.err.toStdString();
    // simplified() joins wrapped lines, so phrases split across lines still match.
    const QString text = printtest::pdfText(pdf).simplified();
    EXPECT_TRUE(
        text.contains(QStringLiteral("Volby do zastupitelstva obce konané ve dnech (dne): 23.09.2022 - 24.09.2022")))
        << text.toStdString();
    // The printer line names the file passed with --pdf.
    EXPECT_TRUE(text.contains(QStringLiteral("Defaultní tiskárna PDF: zkusebni.pdf"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Seznam fontů použitých pro tisk Arial, Courier New,")))
        << text.toStdString();
    // Only the text before the address is checked here, since the address comes from the installed
    // settings.
    EXPECT_TRUE(text.contains(QStringLiteral("a naskenované pošlete na e-mail "))) << text.toStdString();
    EXPECT_EQ(printtest::pdfInfo(pdf, QStringLiteral("Pages")), QStringLiteral("1"));
    EXPECT_EQ(printtest::pdfInfo(pdf, QStringLiteral("Title")), QStringLiteral("VYPIS"));

    // The support address is a setting.
    const QString ini = dir.file("jiny.ini");
    // Starts from the installed velo.ini. With (?m), ^ and $ match at each line, so only the
    // EmailPodpory line is replaced and every other setting stays as installed.
    QByteArray obsah = testsupport::readFile(QStringLiteral(VELO_BIN_DIR "/velo.ini"));
    ASSERT_FALSE(obsah.isEmpty());
    QString s = QString::fromUtf8(obsah);
    s.replace(QRegularExpression(QStringLiteral("(?m)^EmailPodpory=.*$")),
              QStringLiteral("EmailPodpory=pomoc@obec.example"));
    ASSERT_TRUE(testsupport::writeFile(ini, s.toUtf8()));
    // This run names no precinct folder, so the test page is printed from the settings file given
    // with --nastaveni.
    b = zqtool({QStringLiteral("tisk"), QStringLiteral("zkusebni"), QStringLiteral("--pdf"), pdf,
                QStringLiteral("--nastaveni"), ini});
    ASSERT_EQ(b.kod, 0) << b.err.toStdString();
    // The new address must appear, followed by the sentence's full stop.
    EXPECT_TRUE(
        printtest::pdfText(pdf).contains(QStringLiteral("a naskenované pošlete na e-mail pomoc@obec.example.")));
}

// Run from a session without a runtime folder (a cron job, a remote shell): nothing but
// our own messages on the error output.
TEST_F(DemoTisk, NoForeignWarningsWithoutARuntimeFolder)
{
    // A private TMPDIR inside the test folder, with XDG_RUNTIME_DIR removed, imitates such a
    // session.
    const QString docasny = dir.file("tmp");
    ASSERT_TRUE(QDir().mkpath(docasny));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    env.insert(QStringLiteral("TMPDIR"), docasny);
    // Two runs with the same environment, so a second start that meets whatever the first left in
    // TMPDIR is checked too.
    for (int beh = 0; beh < 2; ++beh) {
        // QProcess is used directly rather than the zqtool helper so that the changed environment
        // can be passed.
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(VELO_BIN_DIR "/zqtool"), {QStringLiteral("tisk"), QStringLiteral("zkusebni"),
                                                         QStringLiteral("--pdf"), dir.file("z.pdf"), okrsek});
        // Gives up after 60 seconds.
        ASSERT_TRUE(p.waitForFinished(60000));
        EXPECT_EQ(p.exitCode(), 0);
        // Standard error must be empty; the run index is shown on failure.
        EXPECT_EQ(QString::fromUtf8(p.readAllStandardError()), QString()) << beh;
    }
}

TEST_F(DemoTisk, RunsThatCannotPrint)
{
    // One failing call: the arguments after "tisk", the expected exit code and a piece of the
    // expected error text.
    struct Pripad
    {
        QStringList args;
        int kod;
        const char *hlaska;
    };
    const QString pdf = dir.file("x.pdf");
    // Exit code 1 marks data or file failures and 2 marks wrong usage. The first case runs before
    // any data are stored, and Data/00001 is a precinct folder that does not exist.
    const Pripad pripady[] = {
        {{QStringLiteral("protokol"), okrsek, QStringLiteral("--typ"), QStringLiteral("1"), QStringLiteral("--pdf"),
          pdf},
         1,
         "Data nejsou pořízena!!!"},
        {{QStringLiteral("protokol"), okrsek, QStringLiteral("--typ"), QStringLiteral("1")}, 2, "--pdf"},
        {{QStringLiteral("protokol"), okrsek, QStringLiteral("--pdf"), pdf}, 2, "--typ"},
        {{QStringLiteral("protokol"), dir.file("Data/00001"), QStringLiteral("--typ"), QStringLiteral("1"),
          QStringLiteral("--pdf"), pdf},
         1,
         "neexistuje"},
        {{QStringLiteral("protokol"), okrsek, QStringLiteral("--typ"), QStringLiteral("1"), QStringLiteral("--pdf")},
         2,
         "vyžaduje hodnotu"},
        {{QStringLiteral("protokol"), okrsek, QStringLiteral("--kopie"), QStringLiteral("2")}, 2, "Neznámá volba"},
        {{QStringLiteral("obalka")}, 2, "Neznámý dokument"},
        {{}, 2, "Chybí název dokumentu"},
        // The file and the reason are named.
        {{QStringLiteral("zkusebni"), QStringLiteral("--pdf"), dir.file("neni/x.pdf")},
         1,
         "neni/x.pdf“: soubor nebo adresář neexistuje"},
    };
    // Each case runs with "tisk" put in front.
    for (const Pripad &p : pripady) {
        Beh b = zqtool(QStringList{QStringLiteral("tisk")} + p.args);
        EXPECT_EQ(b.kod, p.kod) << p.hlaska;
        EXPECT_TRUE(b.err.contains(QString::fromUtf8(p.hlaska))) << p.hlaska << ": " << b.err.toStdString();
    }
    // No failing case may have created the PDF.
    EXPECT_FALSE(QFileInfo::exists(pdf));

    // Council type 2 is not elected in the demonstration precinct: no protocol.
    Uloz(QStringLiteral("OC999999.00999"), demo::Zapis());
    Beh b = zqtool({QStringLiteral("tisk"), QStringLiteral("protokol"), okrsek, QStringLiteral("--typ"),
                    QStringLiteral("2"), QStringLiteral("--pdf"), pdf});
    EXPECT_EQ(b.kod, 1);
    EXPECT_TRUE(b.err.contains(QStringLiteral("není v registru"))) << b.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(pdf));

    // Help of the documents.
    b = zqtool({QStringLiteral("tisk"), QStringLiteral("--help")});
    // Help is not an error: it exits with 0 and lists the documents on standard output.
    EXPECT_EQ(b.kod, 0);
    EXPECT_TRUE(b.out.contains(QStringLiteral("protokol")) && b.out.contains(QStringLiteral("zkusebni")));
    b = zqtool({QStringLiteral("tisk"), QStringLiteral("protokol"), QStringLiteral("--help")});
    EXPECT_EQ(b.kod, 0);
    // Per-document help prints the usage line with its required options.
    EXPECT_TRUE(b.out.contains(QStringLiteral("zqtool tisk protokol ADRESAR_OKRSKU --typ 1|2 --pdf SOUBOR")));
}

} // namespace
