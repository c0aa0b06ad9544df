// The export-and-print road from the main window: F4, the dialogs answered with their
// own buttons and keys, the file on the target, the export state and the copies.

#include "support/VelomirFixture.h"

#include "platform/widgets/Hlaseni.h"
#include "print/preview/TZ_PocetKopii_F.h"
#include "shell/NapovedaOkno.h"
#include "shell/TZQ_menu.h"
#include "shell/TZ_ExportDat_F.h"
#include "shell/TZ_info83_F.h"
#include "shell/TZ_infoE_F.h"

#include <QApplication>
#include <QComboBox>
#include <QCryptographicHash>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// Answers modal dialogs as they come up: each handler gets the dialog on top, keyed by
// its object name; the names seen are recorded in order.
class Dialogy : public QObject
{
public:
    Dialogy()
    {
        connect(&m_timer, &QTimer::timeout, this, [this] {
            // A dialog counts again once it has been closed (the same object may reopen);
            // one still open under a dialog that has just closed is not a new one.
            m_otevrene.removeIf([](const QPointer<QWidget> &o) { return !o || !o->isVisible(); });
            QWidget *w = QApplication::activeModalWidget();
            if (!w || m_otevrene.contains(w) || !w->isVisible())
                return;
            m_otevrene << w;
            videne << w->objectName();
            // Act outside this timer's slot: a button may open the next modal loop, and a
            // timer is not delivered again while its own slot runs.
            auto it = m_obsluhy.find(w->objectName());
            if (it != m_obsluhy.end()) {
                QPointer<QWidget> dlg = w;
                auto f = it.value();
                QTimer::singleShot(0, this, [dlg, f] {
                    if (dlg && dlg->isVisible())
                        f(dlg);
                });
            }
        });
        m_timer.start(30);
    }
    void pri(const QString &nazev, std::function<void(QWidget *)> f) { m_obsluhy[nazev] = std::move(f); }
    QStringList videne;

private:
    QTimer m_timer;
    QList<QPointer<QWidget>> m_otevrene;
    QHash<QString, std::function<void(QWidget *)>> m_obsluhy;
};

void klikni(QWidget *dialog, const char *tlacitko)
{
    auto *b = dialog->findChild<QAbstractButton *>(QString::fromLatin1(tlacitko));
    ASSERT_NE(b, nullptr) << tlacitko;
    QTest::mouseClick(b, Qt::LeftButton);
}

class ExportTisk : public VelomirFixture
{
};

} // namespace

TEST_F(ExportTisk, ToTheExportFolderThenThreeCopiesAndThePreview)
{
    ASSERT_TRUE(instaluj());
    ASSERT_TRUE(uloz('O'));
    TZQ_menu *w = spust();
    ASSERT_NE(w, nullptr);
    QString infoPovoleni, infoExportu;
    Dialogy d;
    d.pri("Z_infoE_F", [&](QWidget *dlg) {
        auto *e = static_cast<TZ_infoE_F *>(dlg);
        (infoPovoleni.isEmpty() ? infoPovoleni : infoExportu) = e->infoTitulek();
        EXPECT_FALSE(dlg->findChild<QToolButton *>("Odebrat_Btn")->isVisible());
        QTest::keyClick(dlg, Qt::Key_Return);
    });
    d.pri("Z_ExportDat_F", [&](QWidget *dlg) {
        auto *cb = dlg->findChild<QComboBox *>("Z_SeznZar_CB");
        EXPECT_EQ(cb->count(), 1);
        EXPECT_EQ(cb->currentText(), "do adresáře " + o.adresare.AdresarProgramu + "Export ");
        klikni(dlg, "Z_ExportDatOK_Btn");
    });
    d.pri("TZ_PocetKopii_F", [&](QWidget *dlg) {
        auto *ed = dlg->findChild<QLineEdit *>("Z_PocetKopii_Ed");
        ed->selectAll();
        QTest::keyClick(ed, Qt::Key_3);
        QTest::keyClick(ed, Qt::Key_Return);
    });

    QTest::keyClick(w, Qt::Key_F4);
    EXPECT_EQ(texty(), QStringList());
    EXPECT_EQ(d.videne, QStringList({"Z_infoE_F", "Z_ExportDat_F", "Z_infoE_F", "TZ_PocetKopii_F"}));
    EXPECT_EQ(infoPovoleni, QStringLiteral("TISK ZÁPISU I EXPORT DAT\nZA TYP ZASTUPITELSTVA = 1 POVOLEN."));
    EXPECT_EQ(infoExportu, QStringLiteral("Export dat na pevný disk proveden."));
    EXPECT_EQ(testsupport::readFile(o.adresare.AdresarProgramu + "Export/OO500011.00003"),
              testsupport::readFile(o.adresare.AdresarDat + "OO500011.00003"));
    EXPECT_EQ(stanice().Export1, QStringLiteral("A"));
    EXPECT_EQ(tisk.tisky.size(), 3);
    EXPECT_EQ(tisk.nahledy.size(), 1); // no check protocol: the export ran the checks itself
    EXPECT_EQ(w->stav().vybrano, Vybrano::Necinny);
}

TEST_F(ExportTisk, TheWholeRoadWithTheEnterKeyAlone)
{
    ASSERT_TRUE(instaluj());
    ASSERT_TRUE(uloz('O'));
    TZQ_menu *w = spust();
    ASSERT_NE(w, nullptr);
    Dialogy d;
    // Enter goes to whatever has the focus in the dialog, as the keyboard sends it.
    const auto enter = [](QWidget *dlg) {
        QTest::keyClick(dlg->focusWidget() ? dlg->focusWidget() : dlg, Qt::Key_Return);
    };
    d.pri("Z_infoE_F", enter);
    // Enter in the list moves on to "Uložit", the second Enter saves.
    d.pri("Z_ExportDat_F", [](QWidget *dlg) {
        auto *seznam = dlg->findChild<QComboBox *>("Z_SeznZar_CB");
        EXPECT_TRUE(dlg->focusWidget() == seznam || dlg->focusWidget() == seznam->lineEdit());
        QTest::keyClick(dlg->focusWidget(), Qt::Key_Return);
        auto *ulozit = dlg->findChild<QPushButton *>("Z_ExportDatOK_Btn");
        EXPECT_EQ(dlg->focusWidget(), ulozit);
        QTest::keyClick(dlg->focusWidget(), Qt::Key_Return);
        // Should Enter not have saved, leave instead of hanging.
        if (dlg->isVisible())
            QTest::keyClick(dlg, Qt::Key_Escape);
    });
    d.pri("TZ_PocetKopii_F", enter);

    QTest::keyClick(w, Qt::Key_F4);
    EXPECT_EQ(texty(), QStringList());
    EXPECT_EQ(d.videne, QStringList({"Z_infoE_F", "Z_ExportDat_F", "Z_infoE_F", "TZ_PocetKopii_F"}));
    EXPECT_TRUE(QFileInfo::exists(o.adresare.AdresarProgramu + "Export/OO500011.00003"));
    EXPECT_EQ(stanice().Export1, QStringLiteral("A"));
    EXPECT_EQ(tisk.tisky.size(), 2);
    EXPECT_EQ(tisk.nahledy.size(), 1);
}

TEST_F(ExportTisk, ToARemovableVolumeWithSafeRemoval)
{
    ASSERT_TRUE(instaluj());
    ASSERT_TRUE(uloz('O'));
    testsupport::TempDir media;
    const QString usb = media.path() + "usb";
    QDir().mkpath(usb);
    // The removal helper: unplugs the stand-in volume.
    ASSERT_TRUE(testsupport::writeFile(o.adresare.AdresarProgramu + "removedrive", "#!/bin/sh\nrm -rf \"$1\"\n"));
    QFile::setPermissions(o.adresare.AdresarProgramu + "removedrive",
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    ASSERT_TRUE(testsupport::writeFile(o.adresare.AdresarProgramu + "napoveda/index.html", "<h1>Nápověda</h1>"));
    TZQ_menu *w = spust();
    ASSERT_NE(w, nullptr);
    w->exportDialog()->setJednotky(platform::VyjimatelneJednotky(QStringLiteral("/nonexistent"), {usb}));
    Dialogy d;
    int info = 0;
    d.pri("Z_infoE_F", [&](QWidget *dlg) {
        if (++info == 2) {
            auto *odebrat = dlg->findChild<QToolButton *>("Odebrat_Btn");
            EXPECT_TRUE(odebrat->isVisible());
            EXPECT_EQ(odebrat->toolTip(), QStringLiteral("Bezpečně odebrat USB disk"));
            QTest::mouseClick(odebrat, Qt::LeftButton);
            EXPECT_TRUE(dlg->isVisible()); // stays open after the attempt
        }
        QTest::keyClick(dlg, Qt::Key_Return);
    });
    d.pri("Z_ExportDat_F", [&](QWidget *dlg) {
        auto *cb = dlg->findChild<QComboBox *>("Z_SeznZar_CB");
        EXPECT_EQ(cb->count(), 2);
        EXPECT_EQ(cb->currentText(), usb + " - vyjímatelné zařízení");
        // F1 opens the help page over the dialog, where it can be read while the dialog waits.
        QTest::keyClick(cb, Qt::Key_F1);
        auto *napoveda = dlg->findChild<NapovedaOkno *>(QStringLiteral("NapovedaOkno"));
        ASSERT_NE(napoveda, nullptr);
        EXPECT_TRUE(napoveda->isVisible());
        EXPECT_EQ(napoveda->prohlizec()->source().fragment(), "export");
        napoveda->close();
        klikni(dlg, "Z_ExportDatOK_Btn");
    });
    d.pri("TZ_PocetKopii_F",
          [&](QWidget *dlg) { QTest::keyClick(dlg->findChild<QLineEdit *>("Z_PocetKopii_Ed"), Qt::Key_Return); });

    QTest::keyClick(w, Qt::Key_F4);
    EXPECT_EQ(texty(), QStringList({"Odebrán vyjímatelný disk " + usb + "."}));
    EXPECT_FALSE(QFileInfo::exists(usb)); // the helper took it away
    EXPECT_EQ(stanice().Export1, QStringLiteral("A"));
    EXPECT_EQ(tisk.tisky.size(), 2);
    EXPECT_EQ(tisk.nahledy.size(), 1);
}

TEST_F(ExportTisk, AnEFileBlocksEvenBesideAnOFile)
{
    ASSERT_TRUE(instaluj());
    ASSERT_TRUE(uloz('O'));
    ASSERT_TRUE(uloz('E'));
    TZQ_menu *w = spust();
    ASSERT_NE(w, nullptr);
    QTest::keyClick(w, Qt::Key_F4);
    EXPECT_EQ(texty(), QStringList({"Data obsahují chyby, nebo nebyly po editaci dat spuštěny kontroly!"}));
    EXPECT_EQ(hlaseni::zobrazene()[0].titulek, QStringLiteral("Export dat"));
    EXPECT_TRUE(stanice().Export1.isEmpty());
    EXPECT_TRUE(tisk.tisky.isEmpty() && tisk.nahledy.isEmpty());
}

TEST_F(ExportTisk, DifferingCountsOfTheTwoCouncilsAskAndNoStopsEverything)
{
    ASSERT_TRUE(instaluj({1, 2}));
    ASSERT_TRUE(uloz('O', 1));
    // The other council's counts, as its own export or save left them.
    TInfoK83 jiny;
    ASSERT_TRUE(zapisPoctyDruhehoZastupitelstva(jiny));
    TZQ_menu *w = spust();
    ASSERT_NE(w, nullptr);
    Dialogy d;
    QString nadpis, hodnoty, jine;
    d.pri("Z_info83_F", [&](QWidget *dlg) {
        nadpis = dlg->findChild<QLabel *>("Z_Nadpis_Lbl")->text();
        hodnoty = dlg->findChild<QLabel *>("Z_Hodnoty_Lbl")->text();
        jine = dlg->findChild<QLabel *>("Z_HodnotyJine_Lbl")->text();
        klikni(dlg, "Z_Ne_Btn");
    });
    w->findChild<QAction *>("exptiskT1MI")->trigger();
    EXPECT_EQ(d.videne, QStringList({"Z_info83_F"}));
    EXPECT_EQ(nadpis, QStringLiteral("    ROZDÍL V ÚDAJÍCH MEZI ZÁPISY:"));
    EXPECT_EQ(
        hodnoty,
        QStringLiteral("1\n%1\n%2\n%3").arg(o.data.T3.ZapsOsoby).arg(o.data.T3.VydObalky).arg(o.data.T3.OdevzdObalky));
    EXPECT_EQ(jine, QStringLiteral("2\n%1\n%2\n%3").arg(jiny.ZapsOsoby).arg(jiny.VydObalky).arg(jiny.OdevzdObalky));
    EXPECT_FALSE(w->stav().KontrolyOK);
    EXPECT_TRUE(w->stav().ExportOK);
    EXPECT_FALSE(QFileInfo::exists(o.adresare.AdresarProgramu + "Export/OO500011.00003"));
    EXPECT_NE(stanice().Export1, QStringLiteral("A"));
    EXPECT_TRUE(tisk.tisky.isEmpty() && tisk.nahledy.isEmpty());
    // INFOK83.RCD already holds this type's counts, after the other's.
    const QList<RecordBuffer> zaznamy =
        RecordFile::readAll(o.adresare.AdresarDat + "INFOK83.RCD", TInfoK83::Velikost).value();
    ASSERT_EQ(zaznamy.size(), 2);
    EXPECT_EQ(TInfoK83::fromBytes(zaznamy[1].bytes()).TypZastup, 1);
}

TEST_F(ExportTisk, AFailedCopySaysSoAndChangesNothing)
{
    ASSERT_TRUE(instaluj());
    ASSERT_TRUE(uloz('O'));
    QDir(o.adresare.AdresarProgramu + "Export").removeRecursively(); // nowhere to write
    TZQ_menu *w = spust();
    ASSERT_NE(w, nullptr);
    Dialogy d;
    d.pri("Z_infoE_F", [&](QWidget *dlg) { QTest::keyClick(dlg, Qt::Key_Return); });
    d.pri("Z_ExportDat_F", [&](QWidget *dlg) { klikni(dlg, "Z_ExportDatOK_Btn"); });
    QTest::keyClick(w, Qt::Key_F4);
    // The reason follows on the second line.
    ASSERT_EQ(texty().size(), 1);
    EXPECT_TRUE(texty()[0].startsWith(QStringLiteral("Export se nepovedl.\n"))) << texty()[0].toStdString();
    EXPECT_TRUE(texty()[0].contains(QStringLiteral("Export"))) << texty()[0].toStdString();
    EXPECT_EQ(stanice().Export1, QStringLiteral("N")); // the export's own check run
    EXPECT_TRUE(tisk.tisky.isEmpty() && tisk.nahledy.isEmpty());
}

TEST_F(ExportTisk, CountingSheetsTellWhatFollowsThenShowThePreview)
{
    ASSERT_TRUE(instaluj({1, 2}));
    TZQ_menu *w = spust();
    ASSERT_NE(w, nullptr);
    Dialogy d;
    QString titulek;
    d.pri("Z_infoE_F", [&](QWidget *dlg) {
        titulek = dlg->windowTitle();
        QTest::keyClick(dlg, Qt::Key_Return);
    });
    w->findChild<QAction *>("ScitaciArchS4T2MI")->trigger();
    EXPECT_EQ(d.videne, QStringList({"Z_infoE_F"}));
    EXPECT_FALSE(titulek.isEmpty());
    EXPECT_EQ(w->stav().PomTypZastup, 2);
    EXPECT_EQ(texty(), QStringList());
    EXPECT_EQ(tisk.nahledy.size(), 1);
    EXPECT_TRUE(tisk.tisky.isEmpty());
}

// The record carries the fingerprint of the file read back from the USB disk, and the
// end of the export says it; a copy that reads back otherwise is no export at all.
TEST_F(ExportTisk, TheFingerprintOfTheCopyOnTheRecordAndACopyReadBackOtherwiseRefused)
{
    ASSERT_TRUE(instaluj());
    ASSERT_TRUE(uloz('O'));
    testsupport::TempDir media;
    const QString usb = media.path() + "usb";
    QDir().mkpath(usb);
    TZQ_menu *w = spust();
    ASSERT_NE(w, nullptr);
    w->exportDialog()->setJednotky(platform::VyjimatelneJednotky(QStringLiteral("/nonexistent"), {usb}));
    bool zmenit = true;
    w->postup().setPredCtenimExportu([&zmenit](const QString &kopie) {
        if (!zmenit)
            return;
        // The stick gives back one byte other than it took.
        QByteArray b = testsupport::readFile(kopie);
        b[b.size() / 2] = b.at(b.size() / 2) == 'A' ? 'B' : 'A';
        ASSERT_TRUE(testsupport::writeFile(kopie, b));
    });
    QStringList info;
    Dialogy d;
    d.pri("Z_infoE_F", [&](QWidget *dlg) {
        info << static_cast<TZ_infoE_F *>(dlg)->infoText();
        QTest::keyClick(dlg, Qt::Key_Return);
    });
    // The USB disk is the first item: Enter moves on to "Uložit", Enter saves.
    d.pri("Z_ExportDat_F", [](QWidget *dlg) {
        QTest::keyClick(dlg->focusWidget(), Qt::Key_Return);
        QTest::keyClick(dlg->focusWidget(), Qt::Key_Return);
        if (dlg->isVisible())
            QTest::keyClick(dlg, Qt::Key_Escape);
    });
    d.pri("TZ_PocetKopii_F", [](QWidget *dlg) { QTest::keyClick(dlg->focusWidget(), Qt::Key_Return); });

    QTest::keyClick(w, Qt::Key_F4);
    ASSERT_EQ(texty().size(), 1);
    EXPECT_TRUE(texty().first().startsWith(QStringLiteral("Export se nepovedl.")));
    EXPECT_TRUE(texty().first().contains(QStringLiteral("má jiný otisk než uložená data")))
        << qPrintable(texty().first());
    EXPECT_EQ(d.videne, QStringList({"Z_infoE_F", "Z_ExportDat_F"}));
    EXPECT_FALSE(QFileInfo::exists(usb + "/OO500011.00003"));
    EXPECT_NE(stanice().Export1, QStringLiteral("A"));
    EXPECT_TRUE(tisk.tisky.isEmpty());
    EXPECT_TRUE(tisk.nahledy.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(o.adresare.AdresarDat + "OO500011.00003.export"));

    // A stick that keeps what it took: the copy's fingerprint on the screen and the record.
    zmenit = false;
    hlaseni::vymazZobrazene();
    d.videne.clear();
    info.clear();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    QTest::keyClick(w, Qt::Key_F4);
    EXPECT_EQ(texty(), QStringList());
    EXPECT_EQ(d.videne, QStringList({"Z_infoE_F", "Z_ExportDat_F", "Z_infoE_F", "TZ_PocetKopii_F"}));
    const QByteArray sha =
        QCryptographicHash::hash(testsupport::readFile(usb + "/OO500011.00003"), QCryptographicHash::Sha256);
    QStringList skupiny;
    for (int i = 0; i < 64; i += 4)
        skupiny << QString::fromLatin1(sha.toHex().toUpper().mid(i, 4));
    const QString otisk = skupiny.join(' ');
    ASSERT_EQ(info.size(), 2);
    EXPECT_TRUE(info[1].endsWith(QStringLiteral("Otisk datového souboru:\n") + skupiny.mid(0, 8).join(' ') + "\n" +
                                 skupiny.mid(8).join(' ')))
        << qPrintable(info[1]);
    EXPECT_EQ(stanice().Export1, QStringLiteral("A"));
    EXPECT_EQ(tisk.tisky.size(), 2);
    EXPECT_TRUE(tisk.textyTisku.contains(QStringLiteral("Otisk datového souboru OO500011.00003 (SHA-256):")));
    EXPECT_TRUE(tisk.textyTisku.contains(otisk)) << qPrintable(tisk.textyTisku.filter("Otisk").join('|'));
}
