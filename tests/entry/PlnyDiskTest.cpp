// The entry form on a data folder that fills up or turns read-only while the commission
// types from the paper, keys batched ahead of the program as a real window system hands
// them over: no box at the fields left, one lasting line in the form, one box per page
// change that cannot store the record, no key of the typing taken as a box's answer, no
// value lost or moved to another field, and once the disk takes data again the journal
// holds everything the stored files lack.

#include "Psani.h"
#include "TestPaths.h"
#include "support/Okrsek.h"

#include "entry/THlaskaF.h"
#include "entry/TR_Vstupni_Form.h"
#include "entrylog/ZurnalOkrsku.h"
#include "export/DatovySouborOkrsku.h"
#include "platform/widgets/Hlaseni.h"
#include "platform/widgets/Klavesnice.h"
#include "support/PlnyDisk.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <cstdio>
#include <gtest/gtest.h>

namespace {

const IdentifikaceOkrsku kOkrsek{QStringLiteral("500011"), 3, 1};

enum class Porucha { Plny, JenProCteni };

struct Pripad
{
    Porucha porucha;
    int davka; // keys typed between two turns of the program (0: all of them at once)
};

// A typist with the eyes on the paper: every turn of the program's event loop, `davka`
// more keys go to the window that has the focus then, through the window system's entry
// as a real one delivers them (a window a message box blocks gets none), to a message box
// that has just appeared as well. Nothing waits for the program.
class Psac : public QObject
{
public:
    explicit Psac(int davka) : m_davka(davka)
    {
        m_tik.setInterval(0);
        connect(&m_tik, &QTimer::timeout, this, [this] { tik(); });
    }
    void napis(const QString &klavesy)
    {
        m_klavesy += klavesy;
        m_tik.start();
    }
    // Called right before the key at `index` (of everything typed so far) is pressed.
    void priKlavese(int index, std::function<void()> f) { m_udalosti.insert(index, std::move(f)); }
    bool hotovo() const { return m_klavesy.isEmpty(); }
    qint64 odPosledni() const { return m_posledni.isValid() ? m_posledni.elapsed() : 1 << 30; }

private:
    void tik()
    {
        for (int i = 0; (m_davka == 0 || i < m_davka) && !m_klavesy.isEmpty(); ++i) {
            if (auto f = m_udalosti.take(m_stisknuto))
                f();
            const QChar z = m_klavesy.front();
            m_klavesy.remove(0, 1);
            ++m_stisknuto;
            QWidget *w = cil();
            if (!w)
                continue;
            if (z == QLatin1Char('\r'))
                QTest::keyClick(w, Qt::Key_Return);
            else
                QTest::sendKeyEvent(QTest::Click, w, Qt::Key(Qt::Key_0 + z.digitValue()), QString(z), Qt::NoModifier);
            m_posledni.start();
        }
        if (m_klavesy.isEmpty())
            m_tik.stop();
    }

    // Where the window system hands a key: the focus of the window it counts as focused,
    // nowhere when a modal box blocks that window (Qt drops the key then).
    static QWidget *cil()
    {
        QWindow *okno = QGuiApplication::focusWindow();
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (!okno || w->windowHandle() != okno)
                continue;
            QWidget *modalni = QApplication::activeModalWidget();
            if (modalni && modalni != w)
                return nullptr;
            return w->focusWidget() ? w->focusWidget() : w;
        }
        return nullptr;
    }

    int m_davka;
    QString m_klavesy;
    int m_stisknuto = 0;
    QHash<int, std::function<void()>> m_udalosti;
    QTimer m_tik;
    QElapsedTimer m_posledni;
};

class FormularNaDisku : public ::testing::Test
{
protected:
    static constexpr int kPauza = 80; // ms without a key before a key answers a box

    void SetUp() override
    {
        hlaseni::vymazZobrazene();
        hlaseni::nastavTestovaciRezim(false);
        klavesnice::nastavPauzuPsani(kPauza);
        o.registr.kandidatu = {40, 3};
        o.registr.neplatni = {};
        ASSERT_TRUE(o.instaluj());
        for (int c = 1; c <= 40; ++c)
            strana1 << (c * 37) % 1000 + c;
        strana2 = {11, 222, 3};
        ASSERT_TRUE(o.ulozZapisProHlasy(strana1, strana2));
        postup.setSouborNastaveni(QStringLiteral(VELO_RESOURCES_DIR "/velo.ini"));
        ASSERT_TRUE(postup.otevri().ok());
        plnydisk::sleduj(o.adresare.AdresarDat);

        // Every message box: noted once, and answered with Enter only once the typing has
        // stopped for a while, as the commission answers it when it looks up.
        // A check message is answered with Esc ("Opravit").
        odpovidac.setInterval(10);
        QObject::connect(&odpovidac, &QTimer::timeout, [this] {
            QWidget *box = QApplication::activeModalWidget();
            auto *zprava = qobject_cast<QMessageBox *>(box);
            auto *hlaska = qobject_cast<THlaskaF *>(box);
            if ((!zprava && !hlaska) || !box->isVisible())
                return;
            if (box != posledniBox) {
                posledniBox = box;
                boxy << (zprava ? zprava->text() : hlaska->nadpis() + " | " + hlaska->text());
                boxOd.start();
            }
            // (Longer while pictures are taken.)
            const int cekani = qEnvironmentVariableIntValue("VELO_SNIMEK_PAUZA_MS") > 0 ? 3000 : 3 * kPauza;
            if ((psac && (!psac->hotovo() || psac->odPosledni() < 3 * kPauza)) || boxOd.elapsed() < cekani)
                return;
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : box,
                            zprava ? Qt::Key_Return : Qt::Key_Escape);
        });
        odpovidac.start();
    }
    void TearDown() override
    {
        plnydisk::uvolni();
        plnydisk::sleduj(QString());
        odpovidac.stop();
        form.reset();
        klavesnice::nastavPauzuPsani(klavesnice::PauzaPsani);
        hlaseni::nastavTestovaciRezim(false);
        hlaseni::vymazZobrazene();
    }

    void otevri(const char *fokus = "R_SEdZahajeno1")
    {
        form = std::make_unique<TR_Vstupni_Form>(QStringLiteral("Volby"));
        const Status s = form->Priprav(postup, 1);
        ASSERT_TRUE(s.ok()) << qPrintable(s.error());
        form->show();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        ASSERT_TRUE(QTest::qWaitFor([fokus] { return psani::fokus() == fokus; })) << qPrintable(psani::fokus());
    }

    QLabel *varovani() const { return form->findChild<QLabel *>("R_LabVarovaniZapisu"); }

    QStringList rozdily(const DataOkrsku &d) const
    {
        QStringList r;
        for (int c = 1; c <= 40; ++c)
            if (d.HL[1].HlasyKand[size_t(c)] != strana1.at(c - 1))
                r << QStringLiteral("1/%1: %2 instead of %3")
                         .arg(c)
                         .arg(d.HL[1].HlasyKand[size_t(c)])
                         .arg(strana1.at(c - 1));
        for (int c = 1; c <= 3; ++c)
            if (d.HL[2].HlasyKand[size_t(c)] != strana2.at(c - 1))
                r << QStringLiteral("2/%1: %2 instead of %3")
                         .arg(c)
                         .arg(d.HL[2].HlasyKand[size_t(c)])
                         .arg(strana2.at(c - 1));
        return r;
    }

    testsupport::Okrsek o;
    PostupOkrsku postup{o.adresare};
    std::unique_ptr<TR_Vstupni_Form> form;
    std::unique_ptr<Psac> psac;
    QList<int> strana1, strana2;
    QTimer odpovidac;
    QPointer<QWidget> posledniBox;
    QElapsedTimer boxOd;
    QStringList boxy;
};

class PlnyDisk : public FormularNaDisku, public ::testing::WithParamInterface<Pripad>
{
protected:
    void porucha()
    {
        if (GetParam().porucha == Porucha::Plny)
            plnydisk::zaplnPo(30); // the next journal line is cut short
        else
            plnydisk::jenProCteni();
    }
};

TEST_P(PlnyDisk, TypingAheadThroughFailedWritesLosesNoValueAndTheJournalCatchesUp)
{
    otevri();
    for (int i = 0; i < 3; ++i)
        psani::klavesa(Qt::Key_PageUp); // page 0 wraps to the party page
    ASSERT_EQ(psani::fokus(), "R_CBHL_1");

    QString keys = QStringLiteral("\r"); // the selector: on to candidate 1
    for (int v : strana1)
        keys += QString::number(v) + QLatin1Char('\r');
    // The last candidate leads to the next party, whose selector Enter leaves.
    keys += QLatin1Char('\r');
    for (int v : strana2)
        keys += QString::number(v) + QLatin1Char('\r');
    psac = std::make_unique<Psac>(GetParam().davka);
    // The disk fails in the middle of the first party's candidates.
    psac->priKlavese(12, [this] { porucha(); });
    psac->napis(keys);

    // The party change cannot store the record, nor can the change to section III after
    // the last candidate of the last party: no box while the keys come, one once they stop.
    ASSERT_TRUE(QTest::qWaitFor(
        [this] { return psac->hotovo() && boxy.size() == 1 && !QApplication::activeModalWidget(); }, 20000))
        << "boxes: " << boxy.size() << ", focus: " << qPrintable(psani::fokus());
    EXPECT_TRUE(QTest::qWaitFor([] { return psani::fokus() == "R_SEdClenuOVKC"; }, 5000))
        << "focus: " << qPrintable(psani::fokus());
    QTest::qWait(10 * kPauza);
    psani::dokonci();
    EXPECT_EQ(boxy.size(), 1);

    const QString soubor = NazevDatovehoSouboru('E', kOkrsek);
    for (const QString &b : boxy) {
        EXPECT_TRUE(b.contains(soubor)) << qPrintable(b);
        EXPECT_TRUE(b.contains(QStringLiteral("jsou zatím jen ve formuláři"))) << qPrintable(b);
        EXPECT_TRUE(b.contains(GetParam().porucha == Porucha::Plny ? QStringLiteral("Uvolněte místo na disku")
                                                                   : QStringLiteral("Povolte zápis na disk")))
            << qPrintable(b);
        EXPECT_TRUE(b.contains(QStringLiteral("Předchozí obsah souboru")) &&
                    !b.contains(QStringLiteral("nebyl vytvořen")))
            << qPrintable(b);
    }
    // Every vote in its own field, and the lasting line says where they are.
    EXPECT_EQ(rozdily(form->model().Data), QStringList());
    ASSERT_TRUE(varovani()->isVisible());
    EXPECT_TRUE(varovani()->text().startsWith(GetParam().porucha == Porucha::Plny
                                                  ? QStringLiteral("Údaje se nedaří ukládat: disk je plný. Zadané "
                                                                   "hodnoty jsou zatím jen ve formuláři.")
                                                  : QStringLiteral("Údaje se nedaří ukládat: disk je chráněn proti "
                                                                   "zápisu.")))
        << qPrintable(varovani()->text());

    // F2 cannot store the record either: one box for the key, at once.
    psani::klavesa(Qt::Key_F2);
    ASSERT_TRUE(QTest::qWaitFor([this] { return boxy.size() == 2 && !QApplication::activeModalWidget(); }, 10000));
    psani::dokonci();
    EXPECT_EQ(boxy.size(), 2);
    EXPECT_TRUE(boxy.value(1).contains(soubor)) << qPrintable(boxy.value(1));
    EXPECT_TRUE(varovani()->isVisible());

    // Time for a picture of the form under a real X server (docs/vstup-plny-disk.png).
    if (const int pauza = qEnvironmentVariableIntValue("VELO_SNIMEK_PAUZA_MS"); pauza > 0) {
        std::fprintf(stderr, "SNIMEK\n");
        QTest::qWait(pauza);
    }

    // Writing works again. The next field left first brings the journal up to the form:
    // were the program killed right then, the journal gives every vote back over the stored
    // file, which still holds the old ones.
    plnydisk::uvolni();
    const QString zurnal = CestaZurnalu(o.adresare.AdresarDat, kOkrsek);
    const QString eSoubor = o.adresare.AdresarDat + NazevDatovehoSouboru('E', kOkrsek);
    const QString hlaso = o.adresare.AdresarDat + QStringLiteral("HLASO.RCD");
    QByteArray zurnalPriZabiti, ePriZabiti, hlasoPriZabiti;
    auto cti = [](const QString &cesta) {
        QFile f(cesta);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    form->model().setPoZapisu([&](const ZaznamZurnalu &, bool zapsano) {
        if (!zapsano || !zurnalPriZabiti.isEmpty())
            return;
        zurnalPriZabiti = cti(zurnal);
        ePriZabiti = cti(eSoubor);
        hlasoPriZabiti = cti(hlaso);
    });
    ASSERT_EQ(psani::fokus(), "R_SEdZahajeno1");
    psani::pole(QStringLiteral("7:00"));
    ASSERT_FALSE(zurnalPriZabiti.isEmpty());
    EXPECT_TRUE(zurnalPriZabiti.endsWith(" 0 R_SEdZahajeno1 7:00\n")) << zurnalPriZabiti.constData();
    // And the line goes once the record is stored too, without a key.
    EXPECT_TRUE(QTest::qWaitFor([this] { return !varovani()->isVisible(); }, 8000)) << qPrintable(varovani()->text());
    EXPECT_EQ(boxy.size(), 2);
    form.reset();
    {
        DataOkrsku d;
        Poznamky p;
        ASSERT_TRUE(NactiDataOkrsku(o.adresare.AdresarDat, 'E', kOkrsek, d, p, testsupport::klic("KlicDat")).ok());
        EXPECT_EQ(rozdily(d), QStringList());
    }
    // The disk as the kill would have left it.
    auto prepis = [](const QString &cesta, const QByteArray &obsah) {
        QFile f(cesta);
        return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(obsah) == obsah.size();
    };
    ASSERT_TRUE(prepis(zurnal, zurnalPriZabiti));
    ASSERT_TRUE(prepis(eSoubor, ePriZabiti));
    ASSERT_TRUE(prepis(hlaso, hlasoPriZabiti));
    hlaseni::nastavTestovaciRezim(true);
    // The restore opens after the value typed last, where the typing stopped.
    otevri("R_SEdUkonceno1");
    EXPECT_EQ(rozdily(form->model().Data), QStringList());
    int zmenenych = 1; // the start of the vote
    for (int c = 1; c <= 40; ++c)
        zmenenych += o.data.HL[1].HlasyKand[size_t(c)] != strana1.at(c - 1);
    for (int c = 1; c <= 3; ++c)
        zmenenych += o.data.HL[2].HlasyKand[size_t(c)] != strana2.at(c - 1);
    EXPECT_EQ(form->model().Obnoveno, zmenenych);
    // No temporary file of a failed write is left.
    QStringList zbytky = QDir(o.adresare.AdresarDat).entryList(QDir::Files | QDir::Hidden);
    zbytky = zbytky.filter(QStringLiteral(".tmp"));
    EXPECT_EQ(zbytky, QStringList());
}

TEST_F(FormularNaDisku, KeysTypedAheadOfACheckMessageNeitherAnswerItNorLandInTheFieldCorrected)
{
    otevri();
    psani::klavesa(Qt::Key_PageDown);
    ASSERT_EQ(psani::fokus(), "R_EdZapsOsoby");
    const QString vydane = form->findChild<QLineEdit *>("R_EdVydObalky")->text();
    const QString odevzdane = form->findChild<QLineEdit *>("R_EdOdevzdObalky")->text();
    // No voters in the list is an error; the next two numbers were typed from the paper
    // before its message appeared. Its Enter would answer "Opravit", and the second number
    // would land in the field being corrected.
    // One key per turn of the program: the message is up while they arrive.
    psac = std::make_unique<Psac>(1);
    psac->napis(QStringLiteral("0\r17\r18\r"));
    ASSERT_TRUE(QTest::qWaitFor([this] { return boxy.size() == 1 && !QApplication::activeModalWidget(); }, 10000));
    psani::dokonci();
    EXPECT_TRUE(boxy.value(0).startsWith(QStringLiteral("Chyba č. 6 | "))) << qPrintable(boxy.value(0));
    // Answered once, deliberately: back in the field, which holds what was typed into it.
    EXPECT_EQ(psani::fokus(), "R_EdZapsOsoby");
    EXPECT_EQ(form->model().Data.T3.ZapsOsoby, 0);
    EXPECT_EQ(form->findChild<QLineEdit *>("R_EdVydObalky")->text(), vydane);
    EXPECT_EQ(form->findChild<QLineEdit *>("R_EdOdevzdObalky")->text(), odevzdane);
    EXPECT_EQ(boxy.size(), 1);
}

INSTANTIATE_TEST_SUITE_P(Faults, PlnyDisk,
                         ::testing::Values(Pripad{Porucha::Plny, 1}, Pripad{Porucha::Plny, 3}, Pripad{Porucha::Plny, 0},
                                           Pripad{Porucha::JenProCteni, 1}, Pripad{Porucha::JenProCteni, 0}));

} // namespace
