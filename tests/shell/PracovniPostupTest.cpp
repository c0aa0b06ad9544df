// The main window at work on stored data: the check run, cancelling, driven by the
// menu's shortcuts and by the answers given to its message boxes.

#include "support/VelomirFixture.h"

#include "platform/widgets/Hlaseni.h"
#include "shell/TZQ_menu.h"

#include <QApplication>
#include <QDialog>
#include <QFileInfo>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

class PracovniPostup : public VelomirFixture
{
};

} // namespace

// The record is stored with kind 'E'. After the F3 check run with no blocking error, the only data
// file left is "OO500011.00003". The run also sets Export1 to "N", shows no message box, previews
// the PROTOKOL job and ends in the idle state.
TEST_F(PracovniPostup, CheckRunWithoutBlockingErrorLeavesOneOFileAndShowsTheProtocol)
{
    ASSERT_TRUE(instaluj());
    ASSERT_TRUE(uloz('E'));
    TZQ_menu *w = spust();
    ASSERT_NE(w, nullptr);
    QTest::keyClick(w, Qt::Key_F3);
    EXPECT_EQ(texty(), QStringList());
    EXPECT_EQ(datoveSoubory(), QStringList({"OO500011.00003"}));
    EXPECT_EQ(stanice().Export1, QStringLiteral("N"));
    EXPECT_TRUE(w->stav().KontrolyOK);
    EXPECT_TRUE(w->stav().ExportOK);
    EXPECT_EQ(tisk.nahledy, QStringList({"PROTOKOL"}));
    EXPECT_EQ(w->stav().vybrano, Vybrano::Necinny);
}

// With spatne set, the fixture breaks control number 2 and recomputes the totals. The 'O' file
// then ends up as the single "EO" file and KontrolyOK is false. The protocol is still previewed,
// and its first error is number 18.
TEST_F(PracovniPostup, CheckRunWithABlockingErrorLeavesOneEFile)
{
    ASSERT_TRUE(instaluj({1}, {}, true));
    ASSERT_TRUE(uloz('O'));
    TZQ_menu *w = spust();
    ASSERT_NE(w, nullptr);
    QTest::keyClick(w, Qt::Key_F3);
    EXPECT_EQ(datoveSoubory(), QStringList({"EO500011.00003"}));
    EXPECT_FALSE(w->stav().KontrolyOK);
    EXPECT_EQ(stanice().Export1, QStringLiteral("N"));
    EXPECT_EQ(tisk.nahledy, QStringList({"PROTOKOL"}));
    ASSERT_GT(w->chybProt().Count(), 0);
    EXPECT_EQ(w->chybProt().VratChybu(0).Chyba, 18);
}

// Export1 "A" marks the data as already exported, so F3 first asks for confirmation. The answer is
// queued before the key press because the test mode answers the next box from that queue.
// Answering No leaves the file bytes, Export1 and the previews exactly as they were.
TEST_F(PracovniPostup, DecliningToRecheckExportedDataChangesNothing)
{
    ASSERT_TRUE(instaluj({1}, QStringLiteral("A")));
    ASSERT_TRUE(uloz('O'));
    const QByteArray pred = testsupport::readFile(o.adresare.AdresarDat + "OO500011.00003");
    TZQ_menu *w = spust();
    ASSERT_NE(w, nullptr);
    hlaseni::nastavDalsiOdpoved(hlaseni::Odpoved::Ne);
    QTest::keyClick(w, Qt::Key_F3);
    ASSERT_EQ(hlaseni::zobrazene().size(), 1);
    EXPECT_EQ(hlaseni::zobrazene()[0].titulek, QStringLiteral("Vstup dat za okrsek"));
    EXPECT_TRUE(hlaseni::zobrazene()[0].text.startsWith(QStringLiteral("Data okrsku byla již vyexportována.\nV případě "
                                                                       "opakovaných kontrol")));
    EXPECT_EQ(stanice().Export1, QStringLiteral("A"));
    EXPECT_EQ(testsupport::readFile(o.adresare.AdresarDat + "OO500011.00003"), pred);
    EXPECT_TRUE(tisk.nahledy.isEmpty());
}

// With no data file stored, F3 stops at one message box and sets DataOK false. Nothing is
// previewed.
TEST_F(PracovniPostup, NoStoredDataIsReported)
{
    ASSERT_TRUE(instaluj());
    TZQ_menu *w = spust();
    ASSERT_NE(w, nullptr);
    QTest::keyClick(w, Qt::Key_F3);
    EXPECT_EQ(texty(), QStringList({"Data nejsou pořízena!!!"}));
    EXPECT_EQ(hlaseni::zobrazene()[0].titulek, QStringLiteral("Kontrola dat"));
    EXPECT_FALSE(w->stav().DataOK);
    EXPECT_TRUE(tisk.nahledy.isEmpty());
}

// Each trigger asks the same question. No keeps the file; Yes deletes it. Cancelling deletes only
// the data file and leaves HLASO.RCD byte-for-byte unchanged and Export1 still "A". Once no data
// is left, a third trigger reports that directly, without asking.
TEST_F(PracovniPostup, CancellingExportedDataDeletesOnlyTheFile)
{
    ASSERT_TRUE(instaluj({1}, QStringLiteral("A")));
    ASSERT_TRUE(uloz('O'));
    const QByteArray hlaso = testsupport::readFile(o.adresare.AdresarDat + "HLASO.RCD");
    TZQ_menu *w = spust();
    ASSERT_NE(w, nullptr);

    hlaseni::nastavDalsiOdpoved(hlaseni::Odpoved::Ne);
    w->findChild<QAction *>(QStringLiteral("ZrusitData_MI"))->trigger();
    EXPECT_EQ(datoveSoubory(), QStringList({"OO500011.00003"}));

    hlaseni::nastavDalsiOdpoved(hlaseni::Odpoved::Ano);
    w->findChild<QAction *>(QStringLiteral("ZrusitData_MI"))->trigger();
    EXPECT_EQ(datoveSoubory(), QStringList());
    EXPECT_EQ(texty(), QStringList({"Opravdu chcete zrušit pořízená data?", "Opravdu chcete zrušit pořízená data?",
                                    "Data jsou zrušena."}));
    for (const hlaseni::Zaznam &z : hlaseni::zobrazene())
        EXPECT_EQ(z.titulek, QStringLiteral("Rušení dat"));
    EXPECT_EQ(stanice().Export1, QStringLiteral("A"));
    EXPECT_EQ(testsupport::readFile(o.adresare.AdresarDat + "HLASO.RCD"), hlaso);

    hlaseni::vymazZobrazene();
    w->findChild<QAction *>(QStringLiteral("ZrusitData_MI"))->trigger();
    EXPECT_EQ(texty(), QStringList({"Data nejsou pořízena!"}));
}

// The test page goes straight to the preview, with no message box on the way.
TEST_F(PracovniPostup, TestPageGoesToThePreview)
{
    ASSERT_TRUE(instaluj());
    TZQ_menu *w = spust();
    ASSERT_NE(w, nullptr);
    w->findChild<QAction *>(QStringLiteral("ZkusebniTisk_MI"))->trigger();
    EXPECT_EQ(texty(), QStringList());
    EXPECT_EQ(tisk.nahledy.size(), 1);
}
