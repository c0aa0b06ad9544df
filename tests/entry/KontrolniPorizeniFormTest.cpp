// The blind second entry of the votes opened from the main window and typed by keys:
// where it is offered, the blind typing, two typing differences settled by keys in the
// list of differences, the stored record, and a later ordinary edit that voids the
// agreement.

#include "Psani.h"
#include "support/VelomirFixture.h"

#include "entry/PorizeniDat.h"
#include "entry/THlaskaF.h"
#include "entry/TR_Rozdily_Form.h"
#include "entry/TR_Vstupni_Form.h"
#include "entrylog/ZaznamShody.h"
#include "platform/widgets/Klavesnice.h"
#include "platform/widgets/TSEdit.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTableWidget>
#include <functional>

using namespace psani;

namespace {

const IdentifikaceOkrsku kOkrsek{QStringLiteral("500011"), 3, 1};

class KontrolniPorizeniForm : public VelomirFixture
{
protected:
    KontrolniPorizeniForm() { pripojOkno = PripojPorizeniDat; }
    void TearDown() override
    {
        klavesnice::nastavPauzuPsani(klavesnice::PauzaPsani);
        THlaskaF::nastavTestovaciRezim(false);
        THlaskaF::vymazZobrazene();
        TR_Rozdily_Form::zrusPriZobrazeni();
        VelomirFixture::TearDown();
    }

    // Every message form of a field check would be a fault here: answered with
    // "Opravit" and recorded (THlaskaF::zobrazene()).
    void hlidejZpravy()
    {
        // Answered at once, not after a pause in the typing.
        klavesnice::nastavPauzuPsani(0);
        THlaskaF::nastavTestovaciRezim(true);
    }

    QAction *polozka() const { return w->findChild<QAction *>(QStringLiteral("KontrolniPorizeni_MI")); }
    bool nabizena() const
    {
        w->obnovKontrolniPorizeni();
        return polozka()->isEnabled();
    }

    // The main window over a stored unchecked record, the messages watched.
    void pripravOkno()
    {
        ASSERT_TRUE(instaluj());
        w = spust();
        ASSERT_TRUE(w);
        ASSERT_TRUE(uloz('E'));
        ASSERT_TRUE(nabizena());
        hlidejZpravy();
    }

    // Opens the second entry from the main window and runs `v` in the form once it has
    // the keyboard; returns when the form is closed again.
    void vKontrolnimPorizeni(const std::function<void()> &v)
    {
        bool probehlo = false;
        QTimer::singleShot(0, w, [&] {
            form = w->findChild<TR_Vstupni_Form *>();
            ASSERT_TRUE(form);
            EXPECT_TRUE(QTest::qWaitForWindowActive(form));
            EXPECT_TRUE(QTest::qWaitFor([] { return fokus() == "R_EdZapsOsoby"; }));
            v();
            probehlo = true;
        });
        polozka()->trigger();
        EXPECT_TRUE(probehlo);
        ASSERT_TRUE(form);
    }

    // The second entry typed by keys with two typos: candidate 3 of party 1 (40 typed as
    // 44), candidate 12 of party 2 (20 as 2). The sums then disagree, but no check
    // interrupts the blind entry.
    void napisSPreklepy()
    {
        for (const char *cislo : {"400", "100", "98", "480"})
            pole(QString::fromLatin1(cislo));
        EXPECT_EQ(fokus(), "R_Dalsi2_Btn");
        klavesa(Qt::Key_Return);
        const QList<QList<int>> hlasy = {{90, 50, 44}, {20, 20, 20, 20, 20, 20, -1, 20, 20, 20, 20, 2}, {40, 40}};
        for (const QList<int> &strana : hlasy) {
            EXPECT_EQ(fokus(), "R_CBHL_1");
            klavesa(Qt::Key_Return);
            EXPECT_EQ(form->findChild<TSEdit *>("R_EdKand_1")->text(), "");
            for (int h : strana)
                if (h >= 0)
                    pole(QString::number(h));
        }
        EXPECT_EQ(fokus(), "UlozitOkrBtn");
    }

    // The list of differences of the two typos: the first settled with "1" (the first
    // entry was right), the second typed a third time, then saved with Enter on "Uložit
    // shodné hlasy". `seznam` gets the list's rows as shown.
    void rozhodniPreklepy()
    {
        TR_Rozdily_Form::nastavPriZobrazeni([this](TR_Rozdily_Form &r) {
            rozhodnuto = true;
            EXPECT_TRUE(QTest::qWaitForWindowActive(&r));
            EXPECT_TRUE(QTest::qWaitFor([] { return fokus() == "R_Rozdily_SG"; }));
            QTableWidget *t = r.R_Rozdily_SG;
            for (int i = 0; i < t->rowCount(); ++i) {
                QStringList bunky;
                for (int s = 0; s < t->columnCount(); ++s)
                    bunky << t->item(i, s)->text();
                seznam << bunky.join(" | ");
            }
            EXPECT_FALSE(r.R_Ulozit_Btn->isEnabled());
            EXPECT_EQ(t->currentRow(), 0);
            klavesa(Qt::Key_1);
            EXPECT_EQ(t->currentRow(), 1);
            klavesa(Qt::Key_Return);
            EXPECT_EQ(fokus(), "R_Treti_Ed");
            napis("2x1"); // the letter never gets in
            EXPECT_EQ(r.R_Treti_Ed->text(), "21");
            klavesa(Qt::Key_Return);
            EXPECT_TRUE(r.R_Ulozit_Btn->isEnabled());
            EXPECT_EQ(fokus(), "R_Ulozit_Btn");
            EXPECT_EQ(t->item(0, 5)->text(), "40 (1.)");
            EXPECT_EQ(t->item(1, 5)->text(), "21 (zadáno)");
            klavesa(Qt::Key_Return);
        });
    }

    // The whole second entry of the two typos, settled and stored.
    void ulozShodu()
    {
        rozhodniPreklepy();
        vKontrolnimPorizeni([this] {
            napisSPreklepy();
            klavesa(Qt::Key_F2);
        });
        ASSERT_TRUE(rozhodnuto);
        ASSERT_FALSE(form->isVisible());
    }

    DataOkrsku ulozena() const
    {
        DataOkrsku d;
        Poznamky p;
        EXPECT_TRUE(NactiDataOkrsku(o.adresare.AdresarDat, 'E', kOkrsek, d, p, testsupport::klic("KlicDat")).ok());
        return d;
    }
    std::optional<ZaznamShody> zaznam() const
    {
        Result<std::optional<ZaznamShody>> z = NactiZaznamShody(o.adresare.AdresarDat, kOkrsek);
        EXPECT_TRUE(z.ok()) << qPrintable(z.error());
        return z.ok() ? z.value() : std::nullopt;
    }

    TZQ_menu *w = nullptr;
    // The form is made when it first opens.
    TR_Vstupni_Form *form = nullptr;
    bool rozhodnuto = false;
    QStringList seznam;
};

} // namespace

TEST_F(KontrolniPorizeniForm, IsOfferedOnlyOverAStoredRecord)
{
    ASSERT_TRUE(instaluj());
    w = spust();
    ASSERT_TRUE(w);
    // Nothing stored yet: nothing to compare with.
    ASSERT_TRUE(polozka());
    EXPECT_EQ(polozka()->text().remove('&'), "Kontrolní pořízení hlasů");
    EXPECT_FALSE(nabizena());
    ASSERT_TRUE(uloz('E'));
    EXPECT_TRUE(nabizena());
}

TEST_F(KontrolniPorizeniForm, IsTypedBlindAndNoCheckInterruptsIt)
{
    pripravOkno();
    vKontrolnimPorizeni([this] {
        EXPECT_EQ(form->windowTitle(), "Kontrolní pořízení hlasů - " + w->windowTitle());
        EXPECT_TRUE(form->findChild<QLabel *>("R_LabKontrolni")->isVisible());
        // Blind: nothing of the first entry shows.
        EXPECT_EQ(form->findChild<TSEdit *>("R_EdZapsOsoby")->text(), "");
        EXPECT_EQ(form->findChild<TSEdit *>("R_EdPlatneHlasy")->text(), "");
        napisSPreklepy();
        EXPECT_EQ(form->findChild<QPushButton *>("UlozitOkrBtn")->text(), "Porovnat");
        // Nothing of the second entry was stored on the way.
        EXPECT_EQ(ulozena().HL[1].HlasyKand[3], 40);
        hlaseni::nastavDalsiOdpoved(hlaseni::Odpoved::Ano);
        klavesa(Qt::Key_Escape);
    });
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(THlaskaF::zobrazene().isEmpty()) << qPrintable(THlaskaF::zobrazene().join('\n'));
}

TEST_F(KontrolniPorizeniForm, TwoTyposSettledByKeysStoreTheAgreedRecordAndItsNote)
{
    pripravOkno();
    ulozShodu();
    EXPECT_TRUE(THlaskaF::zobrazene().isEmpty()) << qPrintable(THlaskaF::zobrazene().join('\n'));
    EXPECT_EQ(seznam, QStringList({"1: Strana 1 | 3. J. Kandidátová 1-3 | 40 | 44 | 180 / 184 | ?",
                                   "2: Strana 2 | 12. J. Kandidátová 2-12 | 20 | 2 | 220 / 202 | ?"}));
    EXPECT_TRUE(texty().contains("Hlasy pořízeny dvakrát a porovnány: ano.\nPorovnáno polí: 20, opraveno: 2.\n\n"
                                 "Zápis je uložen jako nezkontrolovaný; spusťte Kontroly (F3)."))
        << qPrintable(texty().join('\n'));

    // The agreed record, unchecked, and the note beside it.
    EXPECT_EQ(datoveSoubory(), QStringList({"EO500011.00003", "EO500011.00003.shoda"}));
    const DataOkrsku d = ulozena();
    EXPECT_EQ(d.HL[1].HlasyKand[3], 40);
    EXPECT_EQ(d.HL[2].HlasyKand[12], 21);
    EXPECT_EQ(d.HL[2].Hlasy, 221);
    EXPECT_EQ(d.T3.PlatneHlasy, 480);
    ASSERT_TRUE(zaznam());
    EXPECT_TRUE(ShodaPlati(zaznam(), d));
    EXPECT_EQ(zaznam()->OpravenychPoli, 2);
}

TEST_F(KontrolniPorizeniForm, ALaterOrdinaryEditOfAVoteVoidsTheAgreement)
{
    pripravOkno();
    ulozShodu();
    ASSERT_TRUE(zaznam());
    ASSERT_TRUE(zaznam()->Plati);

    // The voiding comes at the next page change after the edit.
    hlaseni::vymazZobrazene();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    bool opraveno = false;
    QTimer::singleShot(0, form, [&] {
        EXPECT_TRUE(QTest::qWaitForWindowActive(form));
        EXPECT_TRUE(QTest::qWaitFor([] { return fokus() == "R_SEdZahajeno1"; }));
        EXPECT_EQ(form->windowTitle(), "Vstup dat za okrsek - " + w->windowTitle());
        EXPECT_FALSE(form->findChild<QLabel *>("R_LabKontrolni")->isVisible());
        EXPECT_EQ(form->findChild<QPushButton *>("UlozitOkrBtn")->text(), "Uložit");
        klavesa(Qt::Key_PageDown);
        EXPECT_EQ(form->findChild<TSEdit *>("R_EdZapsOsoby")->text(), "400");
        EXPECT_TRUE(zaznam()->Plati); // a page change without a changed vote keeps it
        klavesa(Qt::Key_PageDown);
        klavesa(Qt::Key_PageDown);
        EXPECT_EQ(fokus(), "R_CBHL_1");
        klavesa(Qt::Key_Return);
        EXPECT_EQ(form->findChild<TSEdit *>("R_EdKand_1")->text(), "90");
        pole("91");
        klavesa(Qt::Key_PageDown);
        opraveno = true;
        hlaseni::nastavDalsiOdpoved(hlaseni::Odpoved::Ano);
        klavesa(Qt::Key_Escape);
    });
    QTest::keyClick(w, Qt::Key_F2);
    ASSERT_TRUE(opraveno);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(ulozena().HL[1].HlasyKand[1], 91);
    const std::optional<ZaznamShody> z = zaznam();
    ASSERT_TRUE(z);
    EXPECT_FALSE(z->Plati);
    EXPECT_EQ(z->DuvodZruseni, DuvodZmenaHlasu);
}

// Esc in the list of differences goes back to the typing and keeps what was decided; the
// question before the comparison counts exactly the fields never typed (one only left by
// F2 is not typed) and words the count in Czech.
TEST_F(KontrolniPorizeniForm, EscInTheDifferencesKeepsTheDecisionsForTheNextComparison)
{
    pripravOkno();

    int otevreni = 0;
    QStringList plati; // the column "Platí" of the first row at each opening
    QStringList zbyva;
    const auto rozdily = [&](TR_Rozdily_Form &r) {
        ++otevreni;
        EXPECT_TRUE(QTest::qWaitForWindowActive(&r));
        EXPECT_TRUE(QTest::qWaitFor([] { return fokus() == "R_Rozdily_SG"; }));
        QTableWidget *t = r.R_Rozdily_SG;
        plati << t->item(0, 5)->text();
        if (otevreni == 1) {
            EXPECT_EQ(t->currentRow(), 0);
            klavesa(Qt::Key_1);
            klavesa(Qt::Key_2);
            EXPECT_EQ(t->item(1, 5)->text(), "0 (2.)");
        } else {
            EXPECT_EQ(t->currentRow(), 2) << "the first difference still open";
        }
        zbyva << r.findChild<QLabel *>("R_Zbyva_Lbl")->text();
        klavesa(Qt::Key_Escape);
    };
    TR_Rozdily_Form::nastavPriZobrazeni(rozdily);
    TR_Rozdily_Form::nastavPriZobrazeni(rozdily);

    bool typovano = false;
    vKontrolnimPorizeni([&] {
        for (const char *cislo : {"400", "100", "98", "480"})
            pole(QString::fromLatin1(cislo));
        klavesa(Qt::Key_Return);
        // The first party with a typo in its third candidate; the second typed as far as
        // its fifth candidate; the sixth entered and left by F2 alone.
        EXPECT_EQ(fokus(), "R_CBHL_1");
        klavesa(Qt::Key_Return);
        for (const char *h : {"90", "50", "44"})
            pole(QString::fromLatin1(h));
        EXPECT_EQ(fokus(), "R_CBHL_1");
        klavesa(Qt::Key_Return);
        for (int c = 1; c <= 5; ++c)
            pole(QStringLiteral("20"));
        EXPECT_EQ(fokus(), "R_EdKand_6");
        typovano = true;
        // Never typed: candidates 6, 8 to 12 of the second party (7 withdrew), both of the third.
        hlaseni::nastavDalsiOdpoved(hlaseni::Odpoved::Ano);
        klavesa(Qt::Key_F2);
        EXPECT_EQ(otevreni, 1);
        EXPECT_TRUE(form->isVisible()) << "Esc goes back to the typing";
        EXPECT_TRUE(QTest::qWaitForWindowActive(form));
        EXPECT_EQ(fokus(), "UlozitOkrBtn");
        EXPECT_EQ(ulozena().HL[1].HlasyKand[3], 40) << "nothing is stored";
        hlaseni::nastavDalsiOdpoved(hlaseni::Odpoved::Ano);
        klavesa(Qt::Key_F2);
        EXPECT_EQ(otevreni, 2);
        hlaseni::nastavDalsiOdpoved(hlaseni::Odpoved::Ano);
        klavesa(Qt::Key_Escape);
    });
    ASSERT_TRUE(typovano);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(plati, QStringList({"?", "40 (1.)"}));
    EXPECT_EQ(zbyva, QStringList({"Zbývá rozhodnout: 7 z 9", "Zbývá rozhodnout: 7 z 9"}));
    const QString otazka =
        QStringLiteral("Ve druhém pořízení nebylo zadáno 8 polí; porovnají se jako 0.\nPorovnat přesto?");
    EXPECT_EQ(texty().count(otazka), 2) << qPrintable(texty().join('\n'));
    EXPECT_TRUE(THlaskaF::zobrazene().isEmpty()) << qPrintable(THlaskaF::zobrazene().join('\n'));
}
