// A whole record typed into the entry form opened from the main window with F2, from
// section I to the final save (F2 again), and the files it leaves.

#include "Psani.h"
#include "support/VelomirFixture.h"

#include "entry/PorizeniDat.h"
#include "entry/THlaskaF.h"
#include "entry/TR_Vstupni_Form.h"
#include "platform/widgets/Klavesnice.h"
#include "shell/NapovedaOkno.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QTextBrowser>
#include <QTimer>

using namespace psani;

namespace {

class PorizeniDat : public VelomirFixture
{
protected:
    PorizeniDat() { pripojOkno = PripojPorizeniDat; }

    // Answers every message form of a field check with "Opravit" and records them.
    void hlidejZpravy() { THlaskaF::nastavTestovaciRezim(true); }
    void TearDown() override
    {
        THlaskaF::nastavTestovaciRezim(false);
        THlaskaF::vymazZobrazene();
        VelomirFixture::TearDown();
    }

    // The record of the fixture's registers, as its paper form says.
    void napisZapis()
    {
        EXPECT_EQ(fokus(), "R_SEdZahajeno1");
        for (const char *cas : {"7:00", "22:00", "8:00", "14:00"})
            pole(QString::fromLatin1(cas));
        klavesa(Qt::Key_Return); // not postponed
        for (int i = 0; i < 4; ++i)
            pole("");
        klavesa(Qt::Key_Return); // not extended
        for (int i = 0; i < 4; ++i)
            pole("");
        klavesa(Qt::Key_Return); // not interrupted
        for (int i = 0; i < 4; ++i)
            pole("");
        klavesa(Qt::Key_Return); // no complaints
        pole("");
        klavesa(Qt::Key_Left); // the portable box: "byla", left of "nebyla"
        klavesa(Qt::Key_Return);
        EXPECT_EQ(fokus(), "Dalsi_Btn");
        klavesa(Qt::Key_Return);

        EXPECT_EQ(fokus(), "R_EdZapsOsoby");
        for (const char *cislo : {"400", "100", "98", "480"})
            pole(QString::fromLatin1(cislo));
        EXPECT_EQ(fokus(), "R_Dalsi2_Btn");
        klavesa(Qt::Key_Return);

        const QList<QList<int>> hlasy = {{90, 50, 40}, {20, 20, 20, 20, 20, 20, -1, 20, 20, 20, 20, 20}, {40, 40}};
        for (const QList<int> &strana : hlasy) {
            EXPECT_EQ(fokus(), "R_CBHL_1");
            klavesa(Qt::Key_Return);
            for (int h : strana)
                if (h >= 0)
                    pole(QString::number(h));
        }

        EXPECT_EQ(fokus(), "R_SEdClenuOVKC");
        pole("7");
        pole("5");
        pole("Eva Malá");
        for (const char *jmeno : {"Jan Novák", "Jana Nová", "Karel Dvořák", "Marie Svobodová"})
            pole(QString::fromUtf8(jmeno));
        EXPECT_EQ(fokus(), "R_SEdPoverPred");
        pole("Petr Velký");
        pole("");
        EXPECT_EQ(fokus(), "UlozitOkrBtn");
    }

    // The installation with the help the program ships.
    bool instalujSNapovedou()
    {
        return instaluj() && QDir().mkpath(o.adresare.AdresarProgramu + "napoveda") &&
               QFile::copy(QStringLiteral(VELO_RESOURCES_DIR "/napoveda/index.html"),
                           o.adresare.AdresarProgramu + "napoveda/index.html");
    }

    const QStringList &zpravy = THlaskaF::zobrazene();
};

} // namespace

TEST_F(PorizeniDat, WholeRecordTypedFromSectionOneToTheFinalSave)
{
    ASSERT_TRUE(instaluj());
    ASSERT_TRUE(
        RecordFile::writeAll(o.adresare.AdresarDat + "HLASO.RCD", THlaso::Velikost, {RecordBuffer(THlaso::Velikost)})
            .ok());
    QFile::remove(o.adresare.AdresarDat + "KOMISE.RCD");
    TZQ_menu *w = spust();
    ASSERT_TRUE(w);
    hlidejZpravy();
    // The form is made when F2 first opens it.
    EXPECT_EQ(w->findChild<TR_Vstupni_Form *>(), nullptr);

    bool typovano = false;
    TR_Vstupni_Form *form = nullptr;
    QTimer::singleShot(0, w, [&] {
        form = w->findChild<TR_Vstupni_Form *>();
        ASSERT_TRUE(form);
        EXPECT_TRUE(form->isVisible());
        EXPECT_TRUE(QTest::qWaitForWindowActive(form));
        EXPECT_TRUE(QTest::qWaitFor([] { return fokus() == "R_SEdZahajeno1"; }));
        EXPECT_EQ(form->windowTitle(), "Vstup dat za okrsek - " + w->windowTitle());
        napisZapis();
        // After the page changes on the way: an unchecked record, the texts and the names;
        // what was typed on the last page waits in the journal.
        EXPECT_EQ(datoveSoubory(), QStringList({"EO500011.00003", "EO500011.00003.zurnal"}));
        VysledkoveSoubory v(o.adresare.AdresarDat);
        EXPECT_TRUE(v.NactiHlaso().ok());
        EXPECT_EQ(v.Hlaso.Zahajeno1, "7:00");
        EXPECT_EQ(v.Hlaso.Schranka, "B");
        EXPECT_EQ(stanice().Export1, "N");
        typovano = true;
        klavesa(Qt::Key_F2);
    });
    QTest::keyClick(w, Qt::Key_F2);
    ASSERT_TRUE(typovano);
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(zpravy.isEmpty()) << qPrintable(zpravy.join('\n'));

    // The check run found nothing blocking: the checked file, the protocol, the question.
    EXPECT_EQ(datoveSoubory(), QStringList({"OO500011.00003"}));
    EXPECT_EQ(tisk.nahledy.size(), 1);
    EXPECT_TRUE(texty().contains("Chcete pokračovat exportem dat a tiskem zápisu?")) << qPrintable(texty().join('\n'));
    EXPECT_TRUE(w->stav().KontrolyOK);

    DataOkrsku d;
    Poznamky p;
    ASSERT_TRUE(NactiDataOkrsku(o.adresare.AdresarDat, 'O', IdentifikaceOkrsku{"500011", 3, 1}, d, p,
                                testsupport::klic("KlicDat"))
                    .ok());
    EXPECT_EQ(d.T3.ZapsOsoby, 400);
    EXPECT_EQ(d.T3.VydObalky, 100);
    EXPECT_EQ(d.T3.OdevzdObalky, 98);
    EXPECT_EQ(d.T3.PlatneHlasy, 480);
    EXPECT_EQ(d.T3.PocVSHL, 3);
    EXPECT_EQ(d.HL[1].HlasyKand[1], 90);
    EXPECT_EQ(d.HL[2].Hlasy, 220);
    EXPECT_EQ(d.HL[2].HlasyKand[7], 0);
    EXPECT_EQ(d.HL[3].PoslKand, 2);
    // The same record as the fixture's correct one, but for the time of the save.
    EXPECT_EQ(d.T3, o.data.T3);
    for (int s = 1; s <= 3; ++s)
        EXPECT_EQ(d.HL[s], o.data.HL[s]) << s;

    VysledkoveSoubory v(o.adresare.AdresarDat);
    ASSERT_TRUE(v.NactiHlaso().ok());
    EXPECT_EQ(v.Hlaso.Zapisovatel, "Eva Malá");
    EXPECT_EQ(v.Hlaso.PoverPred, "Petr Velký");
    EXPECT_EQ(v.Hlaso.ClenuOVKP, "5");
    ASSERT_TRUE(v.NactiKomisi().ok());
    ASSERT_EQ(v.Komise.size(), 4);
    EXPECT_EQ(v.Komise.at(2).clen, "Karel Dvořák");
}

TEST_F(PorizeniDat, ExportedDataAreOpenedOnlyAfterTheQuestion)
{
    ASSERT_TRUE(instaluj({1}, QStringLiteral("A")));
    TZQ_menu *w = spust();
    ASSERT_TRUE(w);
    QTest::keyClick(w, Qt::Key_F2); // "Ne" in the test mode
    const auto *form = w->findChild<TR_Vstupni_Form *>();
    EXPECT_TRUE(!form || !form->isVisible());
    ASSERT_EQ(texty().size(), 1);
    EXPECT_TRUE(texty().at(0).startsWith("Data okrsku byla již vyexportována.")) << qPrintable(texty().at(0));
    EXPECT_EQ(stanice().Export1, "A");
}

// Values typed after the last save are only in the entry form's journal: F3 and F4 open
// the form first when the user agrees, and otherwise change nothing.
TEST_F(PorizeniDat, ARecordBeingTypedOpensTheEntryFormBeforeTheCheckRunAndTheExport)
{
    ASSERT_TRUE(instaluj());
    ASSERT_TRUE(uloz('O'));
    const QString zurnal = o.adresare.AdresarDat + "EO500011.00003.zurnal";
    const QByteArray pred = testsupport::readFile(o.adresare.AdresarDat + "OO500011.00003");
    TZQ_menu *w = spust();
    ASSERT_NE(w, nullptr);
    for (const char *akce : {"Kontroly_MI", "ExportTisk_MI"}) {
        SCOPED_TRACE(akce);
        // A journal whose only line the crash cut short: nothing to give back.
        ASSERT_TRUE(testsupport::writeFile(zurnal, "0123abcd 1 0 R_EdZapsOs"));
        hlaseni::vymazZobrazene();
        hlaseni::nastavDalsiOdpoved(hlaseni::Odpoved::Ne);
        w->findChild<QAction *>(akce)->trigger();
        ASSERT_EQ(hlaseni::zobrazene().size(), 1);
        EXPECT_TRUE(hlaseni::zobrazene()[0].text.contains("EO500011.00003.zurnal"));
        EXPECT_TRUE(QFileInfo::exists(zurnal));

        bool otevren = false;
        QTimer::singleShot(0, w, [&] {
            auto *form = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            otevren = form && form->objectName() == "R_Vstupni_Form";
            if (form) {
                hlaseni::nastavDalsiOdpoved(hlaseni::Odpoved::Ano);
                form->reject();
            }
        });
        hlaseni::nastavDalsiOdpoved(hlaseni::Odpoved::Ano);
        w->findChild<QAction *>(akce)->trigger();
        EXPECT_TRUE(otevren);
        EXPECT_FALSE(QFileInfo::exists(zurnal));
        EXPECT_TRUE(tisk.nahledy.isEmpty()) << "no check run, no export";
        EXPECT_EQ(testsupport::readFile(o.adresare.AdresarDat + "OO500011.00003"), pred);
    }
}

// The messages of field checks shown for real: F1 in one opens the help at that error's
// section over it, and the message stays open and usable beside the help; F1 in the next
// message turns the help still open to the next error.
TEST_F(PorizeniDat, F1InTheMessageOfACheckOpensTheHelpAtThatError)
{
    ASSERT_TRUE(instalujSNapovedou());
    TZQ_menu *w = spust();
    ASSERT_TRUE(w);

    QStringList videno; // heading of the message | section of the help
    NapovedaOkno *prvniNapoveda = nullptr;
    // The messages are answered at once, not after a pause in the typing.
    klavesnice::nastavPauzuPsani(0);
    struct Pauza
    {
        ~Pauza() { klavesnice::nastavPauzuPsani(klavesnice::PauzaPsani); }
    } pauza;
    QTimer hlidac;
    hlidac.setInterval(10);
    QObject::connect(&hlidac, &QTimer::timeout, w, [&] {
        auto *h = qobject_cast<THlaskaF *>(QApplication::activeModalWidget());
        if (!h || !h->isVisible() || QApplication::activeWindow() != h)
            return;
        QTest::keyClick(h, Qt::Key_F1);
        auto *napoveda = h->findChild<NapovedaOkno *>();
        ASSERT_TRUE(napoveda && napoveda->isVisible());
        videno << h->nadpis() + " | " + napoveda->prohlizec()->source().fragment();
        EXPECT_FALSE(napoveda->isModal());
        // The message is still the one to answer, and it answers.
        EXPECT_TRUE(h->isVisible());
        EXPECT_EQ(QApplication::activeModalWidget(), h);
        if (!prvniNapoveda) {
            prvniNapoveda = napoveda;
        } else {
            EXPECT_EQ(napoveda, prvniNapoveda) << "one help window per message form";
            QTest::keyClick(napoveda, Qt::Key_Escape);
            EXPECT_FALSE(napoveda->isVisible());
        }
        h->activateWindow();
        QTest::keyClick(h, Qt::Key_Escape); // "Opravit"
    });

    bool hotovo = false;
    QTimer::singleShot(0, w, [&] {
        auto *form = w->findChild<TR_Vstupni_Form *>();
        ASSERT_TRUE(form);
        EXPECT_TRUE(QTest::qWaitForWindowActive(form));
        EXPECT_TRUE(QTest::qWaitFor([] { return fokus() == "R_SEdZahajeno1"; }));
        hlidac.start();
        klavesa(Qt::Key_PageDown);
        ASSERT_EQ(fokus(), "R_EdZapsOsoby");
        pole("0"); // no voters: passable error 6
        EXPECT_TRUE(QTest::qWaitFor([&] { return videno.size() == 1; }));
        EXPECT_EQ(fokus(), "R_EdZapsOsoby");
        // The help opened over the first message stays open after it.
        EXPECT_TRUE(prvniNapoveda && prvniNapoveda->isVisible());
        form->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(form));
        pole("400");
        pole("500"); // more envelopes than voters: passable error 8
        EXPECT_TRUE(QTest::qWaitFor([&] { return videno.size() == 2; }));
        EXPECT_EQ(fokus(), "R_EdVydObalky");
        hlidac.stop();
        form->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(form));
        hlaseni::nastavDalsiOdpoved(hlaseni::Odpoved::Ano);
        klavesa(Qt::Key_Escape);
        hotovo = true;
    });
    QTest::keyClick(w, Qt::Key_F2);
    EXPECT_TRUE(hotovo);
    EXPECT_EQ(videno, QStringList({"Chyba č. 6 | chyba-6", "Chyba č. 8 | chyba-8"}));
}

TEST_F(PorizeniDat, F1OpensTheHelpAtThePageOfTheForm)
{
    ASSERT_TRUE(instalujSNapovedou());
    TZQ_menu *w = spust();
    ASSERT_TRUE(w);
    // The form is made when F2 first opens it.
    TR_Vstupni_Form *form = nullptr;
    bool videno = false;
    QTimer cekani;
    cekani.setInterval(10);
    QObject::connect(&cekani, &QTimer::timeout, w, [&] {
        form = w->findChild<TR_Vstupni_Form *>();
        if (!form || !form->isVisible() || QApplication::activeWindow() != form || fokus() != "R_SEdZahajeno1")
            return;
        cekani.stop();
        klavesa(Qt::Key_F1);
        auto *napoveda = form->findChild<NapovedaOkno *>();
        EXPECT_TRUE(napoveda && napoveda->isVisible());
        if (napoveda) {
            EXPECT_EQ(napoveda->prohlizec()->source().fragment(), "porizeni");
            napoveda->close();
        }
        videno = true;
        form->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(form));
        hlaseni::nastavDalsiOdpoved(hlaseni::Odpoved::Ano);
        klavesa(Qt::Key_Escape);
    });
    cekani.start();
    QTest::keyClick(w, Qt::Key_F2);
    EXPECT_TRUE(videno);
    ASSERT_TRUE(form);
    EXPECT_FALSE(form->isVisible());
}
