// An installation typed at the form on a machine with a real default printer: a private
// CUPS server whose one queue writes each job to a file. The protocol goes to that
// printer, in 12-point fixed-pitch type, and the installation ends with "Konec instalace".

#include "platform/widgets/Hlaseni.h"
#include "platform/widgets/TSEdit.h"
#include "setup/form/TVelinst_Form.h"

#include "TestPaths.h"
#include "support/MediumFixture.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <gtest/gtest.h>

using testsupport::s;
using testsupport::TempDir;

namespace {

// Runs one precinct installation through the setup form on a private CUPS print server and checks
// the job it prints. TiskovyServer starts that server with a shell script and exports its address
// in CUPS_SERVER, so printing from this process reaches it; it stops the server on destruction
// only if the start succeeded. When the script cannot start, the test is skipped rather than
// failed. The form is driven by key events from Continue through municipality, precinct and
// Install, and its messages are collected through hlaseni in test mode. The queue's output folder
// is then polled for the job file, whose word boxes give the font width.
const QString kSkript = s(VELO_SOURCE_DIR "/scripts/tiskarna-do-souboru");

// Owns the private print server for one test: spust starts it and the destructor stops it.
class TiskovyServer
{
public:
    // Empty: started; otherwise why it could not run here.
    QString spust(const QString &adresar)
    {
        // Kept so that the destructor passes the same folder to "stop".
        m_adresar = adresar;
        QProcess p;
        p.start(s("bash"), {kSkript, s("start"), adresar});
        // If the script takes longer than 30 s, m_bezi stays false, so the destructor never runs
        // "stop".
        if (!p.waitForFinished(30000))
            return s("tiskový server neodpověděl");
        // The script's stderr becomes the reason the test prints when it skips.
        if (p.exitCode() != 0)
            return QString::fromUtf8(p.readAllStandardError()).trimmed();
        m_bezi = true;
        // The script prints the server address on stdout.
        qputenv("CUPS_SERVER", QString::fromUtf8(p.readAllStandardOutput()).trimmed().toLocal8Bit());
        return QString();
    }
    // QProcess::execute blocks until the stop script ends, so the server is gone before TempDir
    // removes its folder.
    ~TiskovyServer()
    {
        if (m_bezi)
            QProcess::execute(s("bash"), {kSkript, s("stop"), m_adresar});
    }

private:
    QString m_adresar;
    bool m_bezi = false;
};

// Each character goes as its own key click with the character as event text, so the widget sees it
// typed one key at a time.
void pis(QWidget *w, const QString &text)
{
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// One processEvents pass lets the form act on Return before the caller checks focus or messages.
void enter(QWidget *w)
{
    QTest::keyClick(w, Qt::Key_Return);
    QCoreApplication::processEvents();
}

TEST(TiskProtokolu, OnTheDefaultPrinterInATwelvePointFont)
{
    TempDir dir;
    TiskovyServer server;
    // An empty reason means the server runs; anything else skips the test and appends the reason.
    if (const QString proc = server.spust(dir.file("cups")); !proc.isEmpty())
        GTEST_SKIP() << "Tiskový server CUPS zde nelze spustit: " << proc.toStdString();
    const testsupport::MediumSDiskem media(dir.path());
    const QString medium = media.medium();
    // An empty medium path means the fixture failed; chyba() says why.
    ASSERT_FALSE(medium.isEmpty()) << media.chyba().toStdString();
    // In test mode messages are recorded in hlaseni::zobrazene() instead of being shown, and
    // preset answers reply to questions.
    hlaseni::nastavTestovaciRezim(true);
    hlaseni::vymazZobrazene();

    TVelinst_Form::Prostredi p;
    p.programSetupu = medium + s("Velinst");
    p.slozkaNabidky = dir.file("nabidka/");
    p.slozkaPlochy = dir.file("plocha/");
    // The printer and the protocol's road are the real ones.
    TVelinst_Form f(p);
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    // With a printer present, the only start message expected is this question, answered Ano.
    hlaseni::nastavDalsiOdpoved(hlaseni::Odpoved::Ano); // "Okrsek"
    f.Inicializace();
    QStringList zpravy;
    for (const hlaseni::Zaznam &z : hlaseni::zobrazene())
        zpravy << z.text;
    EXPECT_EQ(zpravy, QStringList{s("Okrsek")}) << "a printer is installed: no complaint about it";
    hlaseni::vymazZobrazene();

    auto *pokracovat = f.findChild<QPushButton *>(s("BPokracovat"));
    // Each QTRY_VERIFY waits until the form itself has moved focus, so every keystroke lands where
    // a user's would.
    QTRY_VERIFY(pokracovat->hasFocus());
    enter(pokracovat);
    auto *obec = f.findChild<TSEdit *>(s("ECisloObce"));
    QTRY_VERIFY(obec->hasFocus());
    pis(obec, s("999999"));
    enter(obec);
    auto *okrsek = f.findChild<TSEdit *>(s("ECisloOkrsku"));
    QTRY_VERIFY(okrsek->hasFocus());
    pis(okrsek, s("999"));
    enter(okrsek);
    auto *instalovat = f.findChild<QPushButton *>(s("BInstalovaOkrsek"));
    QTRY_VERIFY(instalovat->hasFocus());
    enter(instalovat);
    zpravy.clear();
    for (const hlaseni::Zaznam &z : hlaseni::zobrazene())
        zpravy << z.text;
    EXPECT_EQ(zpravy, QStringList{s("Konec instalace")});
    EXPECT_TRUE(f.ukonceno());
    // Switched off here, before the ASSERTs below can return early on failure.
    hlaseni::nastavTestovaciRezim(false);

    // The job arrives at the queue's backend as a file.
    const QString tisky = dir.file("cups/tisky/");
    QStringList ulohy;
    // Up to 300 waits of 100 ms, 30 s in all, stopping at the first job file, because the backend
    // writes the job after the form has finished.
    for (int i = 0; i < 300 && ulohy.isEmpty(); ++i) {
        QTest::qWait(100);
        ulohy = QDir(tisky).entryList({s("uloha-*.pdf")}, QDir::Files);
    }
    ASSERT_EQ(ulohy.size(), 1);
    QProcess t;
    // -bbox writes an HTML page with one <word> element per word and its box in points; "-" sends
    // it to stdout.
    t.start(s("pdftotext"), {s("-bbox"), tisky + ulohy.first(), s("-")});
    ASSERT_TRUE(t.waitForFinished(30000));
    const QString html = QString::fromUtf8(t.readAllStandardOutput());
    ASSERT_TRUE(html.contains(s(">Protokol<"))) << html.left(2000).toStdString();
    // The precinct number appears padded to five digits: 999 becomes 00999.
    EXPECT_TRUE(html.contains(s(">00999<")));
    // A 12-point Courier-metric character is 7.2 points wide: "Protokol" is eight.
    static const QRegularExpression slovo(
        s("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">Protokol</word>"));
    const QRegularExpressionMatch m = slovo.match(html);
    ASSERT_TRUE(m.hasMatch()) << html.left(2000).toStdString();
    // Worked case: a box 57.6 points wide gives 57.6 / 8 = 7.2; the 0.1 tolerance accepts totals
    // from 56.8 to 58.4.
    const double sirka = m.captured(3).toDouble() - m.captured(1).toDouble();
    EXPECT_NEAR(sirka / 8, 7.2, 0.1) << "width of one character in points";
}

} // namespace
