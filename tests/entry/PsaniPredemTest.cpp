// The entry form typed faster than it moves: a real window system hands the program every
// key that arrived while it was busy (syncing the journal, storing the record at a party
// change) in one go, before anything the program posted to itself. Here the keys go to
// whatever has the focus at that moment with no event processing in between, as such a
// batch is delivered, and every typed vote must arrive in its own field.

#include "Psani.h"
#include "TestPaths.h"
#include "support/Okrsek.h"

#include "entry/THlaskaF.h"
#include "entry/TR_Vstupni_Form.h"
#include "export/DatovySouborOkrsku.h"
#include "platform/widgets/Hlaseni.h"
#include "platform/widgets/Klavesnice.h"
#include "platform/widgets/TSEdit.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <random>

namespace {

const IdentifikaceOkrsku kOkrsek{QStringLiteral("500011"), 3, 1};

// One key as the window system delivers it: to the focused control, nothing processed.
void stiskBezCekani(QChar z)
{
    QWidget *w = QApplication::focusWidget();
    if (!w)
        w = QApplication::activeWindow();
    ASSERT_TRUE(w) << "nothing has the focus";
    if (z == QLatin1Char('\r'))
        QTest::keyClick(w, Qt::Key_Return);
    else if (z == QLatin1Char('\t'))
        QTest::keyClick(w, Qt::Key_Tab);
    else if (z == QLatin1Char('v'))
        QTest::keyClick(w, Qt::Key_PageDown);
    else
        QTest::sendKeyEvent(QTest::Click, w, Qt::Key(Qt::Key_0 + z.digitValue()), QString(z), Qt::NoModifier);
}

class PsaniPredem : public ::testing::TestWithParam<int>
{
protected:
    void SetUp() override
    {
        hlaseni::vymazZobrazene();
        hlaseni::nastavTestovaciRezim(true);
        // Party 1 runs over both candidate pages, party 2 ends the ballot.
        o.registr.kandidatu = {40, 3};
        o.registr.neplatni = {};
        ASSERT_TRUE(o.instaluj());
        Result<TCisChyb> k = TCisChyb::Create(o.adresare.AdresarProgramu);
        ASSERT_TRUE(k.ok()) << qPrintable(k.error());
        katalog = k.value();
        // The votes to type, of one to four digits and different in every field, so that a
        // digit in the wrong field or a lost one changes a value.
        std::mt19937 nahoda(4711 + GetParam());
        std::uniform_int_distribution<int> cislo(1, 9999);
        for (int c = 1; c <= 40; ++c)
            strana1 << cislo(nahoda) % (c % 4 == 0 ? 10 : c % 4 == 1 ? 100 : c % 4 == 2 ? 1000 : 10000);
        for (int c = 1; c <= 3; ++c)
            strana2 << cislo(nahoda) % 1000;
        ASSERT_TRUE(o.ulozZapisProHlasy(strana1, strana2));
        postup.setSouborNastaveni(QStringLiteral(VELO_RESOURCES_DIR "/velo.ini"));
        ASSERT_TRUE(postup.otevri().ok());
        // A message form would wait for an answer: noted and answered "Opravit" at once.
        klavesnice::nastavPauzuPsani(0);
        hlidac.setInterval(5);
        QObject::connect(&hlidac, &QTimer::timeout, [this] {
            auto *h = qobject_cast<THlaskaF *>(QApplication::activeModalWidget());
            if (!h || !h->isVisible())
                return;
            zpravy << h->nadpis() + " | " + h->text();
            QTest::keyClick(h, Qt::Key_Escape);
        });
        hlidac.start();
        form = std::make_unique<TR_Vstupni_Form>(QStringLiteral("Volby"));
        form->setKatalog(&katalog);
        const Status s = form->Priprav(postup, 1);
        ASSERT_TRUE(s.ok()) << qPrintable(s.error());
        form->show();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        ASSERT_TRUE(QTest::qWaitFor([] { return psani::fokus() == "R_SEdZahajeno1"; }));
        for (int i = 0; i < 3; ++i)
            psani::klavesa(Qt::Key_PageUp); // page 0 wraps to the party page
        ASSERT_EQ(psani::fokus(), "R_CBHL_1");
    }
    void TearDown() override
    {
        hlidac.stop();
        klavesnice::nastavPauzuPsani(klavesnice::PauzaPsani);
        form.reset();
        hlaseni::nastavTestovaciRezim(false);
        hlaseni::vymazZobrazene();
    }

    // Types `keys`, letting the program run only after every `davka` keys (0: never
    // until all are typed), then until it has done everything the keys asked for.
    void napis(const QString &keys, int davka)
    {
        int odPosledni = 0;
        for (QChar z : keys) {
            stiskBezCekani(z);
            if (davka > 0 && ++odPosledni == davka) {
                odPosledni = 0;
                QCoreApplication::processEvents();
            }
        }
    }

    testsupport::Okrsek o;
    PostupOkrsku postup{o.adresare};
    TCisChyb katalog;
    std::unique_ptr<TR_Vstupni_Form> form;
    QList<int> strana1, strana2;
    QTimer hlidac;
    QStringList zpravy; // heading | text of every message form shown
};

TEST_P(PsaniPredem, EveryVoteReachesItsFieldHoweverTheKeysAreBatched)
{
    QString keys = QStringLiteral("\r"); // the selector: on to candidate 1
    for (int v : strana1)
        keys += QString::number(v) + QLatin1Char('\r');
    // After the last candidate the selector shows the next party; Enter goes into it.
    keys += QLatin1Char('\r');
    for (int v : strana2)
        keys += QString::number(v) + QLatin1Char('\r');
    napis(keys, GetParam());
    // The last candidate of the last party leads to section III.
    EXPECT_TRUE(QTest::qWaitFor([] { return psani::fokus() == "R_SEdClenuOVKC"; }, 5000))
        << "focus: " << qPrintable(psani::fokus());
    psani::dokonci();

    const ModelVstupu &m = form->model();
    QStringList chyby;
    for (int c = 1; c <= 40; ++c)
        if (m.Data.HL[1].HlasyKand[size_t(c)] != strana1.at(c - 1))
            chyby << QStringLiteral("1/%1: %2 instead of %3")
                         .arg(c)
                         .arg(m.Data.HL[1].HlasyKand[size_t(c)])
                         .arg(strana1.at(c - 1));
    for (int c = 1; c <= 3; ++c)
        if (m.Data.HL[2].HlasyKand[size_t(c)] != strana2.at(c - 1))
            chyby << QStringLiteral("2/%1: %2 instead of %3")
                         .arg(c)
                         .arg(m.Data.HL[2].HlasyKand[size_t(c)])
                         .arg(strana2.at(c - 1));
    EXPECT_TRUE(chyby.isEmpty()) << qPrintable(chyby.join(QLatin1Char('\n')));
    EXPECT_TRUE(zpravy.isEmpty()) << qPrintable(zpravy.join(QLatin1Char('\n')));

    // The page change stored what the form holds.
    DataOkrsku d;
    Poznamky p;
    ASSERT_TRUE(NactiDataOkrsku(o.adresare.AdresarDat, 'E', kOkrsek, d, p, testsupport::klic("KlicDat")).ok());
    EXPECT_EQ(d.HL[1].HlasyKand, m.Data.HL[1].HlasyKand);
    EXPECT_EQ(d.HL[2].HlasyKand, m.Data.HL[2].HlasyKand);
}

TEST_P(PsaniPredem, PageDownTypedRightAfterEnterWaitsUntilTheNextFieldIsEntered)
{
    // Candidate 1, then at once the next page: the page changes from candidate 2, so page 4
    // opens on candidate 35 and no field is skipped or changed on the way.
    napis(QStringLiteral("\r12\rv"), GetParam());
    EXPECT_TRUE(QTest::qWaitFor([this] { return form->aktualniStranka() == stranka::HLPokracovani; }, 5000));
    psani::dokonci();
    EXPECT_EQ(psani::fokus(), "R_EdKand_35");
    EXPECT_EQ(form->model().Data.HL[1].HlasyKand[1], 12);
    EXPECT_EQ(form->model().Data.HL[1].HlasyKand[2], 50);
    EXPECT_EQ(form->findChild<QLineEdit *>("R_EdKand_2")->text(), "50");
    EXPECT_TRUE(zpravy.isEmpty()) << qPrintable(zpravy.join(QLatin1Char('\n')));
}

// 1: every key on its own (a slow typist); 2, 3, 5, 8: the program busy now and then;
// 0: the whole party typed before the program gets to run at all.
INSTANTIATE_TEST_SUITE_P(Batches, PsaniPredem, ::testing::Values(1, 2, 3, 5, 8, 0));

} // namespace
