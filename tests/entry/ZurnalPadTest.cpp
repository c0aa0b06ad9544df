// The journal against crashes: a child process types a record into the real entry form
// and is killed (SIGKILL) at a random moment; the form opened again must hold every
// value whose field exit had completed, a value typed on where it opens must change none
// of them, the next save must store them, and nothing else may have changed. ZURNAL_PADY
// sets the number of kills (a few by default, `make crash-test` runs 200), ZURNAL_SEMINKO
// the seed; the seed is printed.

#include "TestPaths.h"
#include "support/Okrsek.h"

#include "Psani.h"

#include "entry/THlaskaF.h"
#include "entry/TR_Vstupni_Form.h"
#include "entrylog/ZurnalOkrsku.h"
#include "export/DatovySouborOkrsku.h"
#include "platform/widgets/Hlaseni.h"
#include "support/TestSupport.h"

#include <QAction>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QRandomGenerator>
#include <QTabWidget>
#include <QTest>
#include <QThread>
#include <csignal>
#include <gtest/gtest.h>

namespace {

const IdentifikaceOkrsku kOkrsek{QStringLiteral("500011"), 3, 1};
const QString kNastaveni = QStringLiteral(VELO_RESOURCES_DIR "/velo.ini");

using Projekce = QMap<QString, QString>;

QString klic(const QString &pole, int strana)
{
    return pole + QLatin1Char('/') + QString::number(strana);
}

// Every value the commission can type into the fields the child uses, and more: sections
// I and III, the summary numbers and every candidate of every party.
Projekce projekce(const DataOkrsku &d, const THlaso &h)
{
    Projekce p;
    for (const PoleOddilu &x : PoleOddilu1a3())
        p[klic(QString::fromLatin1(x.nazev), 0)] = h.*(x.pole);
    for (const VolbaOddilu &x : VolbyOddilu1())
        p[klic(QString::fromLatin1(x.kladne), 0)] = h.*(x.pole);
    p[klic("R_EdZapsOsoby", 0)] = QString::number(d.T3.ZapsOsoby);
    p[klic("R_EdVydObalky", 0)] = QString::number(d.T3.VydObalky);
    p[klic("R_EdOdevzdObalky", 0)] = QString::number(d.T3.OdevzdObalky);
    p[klic("R_EdPlatneHlasy", 0)] = QString::number(d.T3.PlatneHlasy);
    for (int s = 1; s <= 3; ++s)
        for (int c = 1; c <= PocetKandidatuHL; ++c)
            p[klic(PoleVstupu::Kandidat(c), s)] = QString::number(d.HL[size_t(s)].HlasyKand[size_t(c)]);
    return p;
}

struct Udaj
{
    QString pole;
    int strana = 0;
    QString hodnota;
};

// "P|Z <party> <field> <value>"
std::optional<std::pair<char, Udaj>> rozeber(const QString &radek)
{
    const QStringList c = radek.split(QLatin1Char(' '));
    if (c.size() < 3 || (c[0] != "P" && c[0] != "Z"))
        return std::nullopt;
    return std::pair{c[0].at(0).toLatin1(), Udaj{c[2], c[1].toInt(), c.mid(3).join(QLatin1Char(' '))}};
}

class ZurnalPad : public ::testing::Test
{
protected:
    void SetUp() override
    {
        hlaseni::nastavTestovaciRezim(true);
        THlaskaF::nastavTestovaciRezim(true);
    }
    void TearDown() override
    {
        THlaskaF::nastavTestovaciRezim(false);
        THlaskaF::vymazZobrazene();
        hlaseni::nastavTestovaciRezim(false);
        hlaseni::vymazZobrazene();
    }

    // A precinct whose correct record was stored before the child starts typing.
    static ::testing::AssertionResult priprav(testsupport::Okrsek &o)
    {
        if (::testing::AssertionResult r = o.instaluj(); !r)
            return r;
        o.dobryZapis();
        if (!UlozDataOkrsku(o.adresare.AdresarDat, 'E', kOkrsek, o.data, Poznamky(), testsupport::klic("KlicDat"))
                 .ok() ||
            !o.vysledky.UlozHlaso().ok() || !o.vysledky.UlozKomisi().ok())
            return ::testing::AssertionFailure() << "the stored record could not be written";
        return ::testing::AssertionSuccess();
    }

    // Starts the child typing and kills it `poMs` after it is ready (never: it finishes and
    // is killed then). Returns its report lines; `trvani` gets how long the typing took.
    static QStringList spust(const testsupport::Okrsek &o, int beh, int poMs, qint64 *trvani = nullptr)
    {
        QProcess p;
        p.setProgram(QStringLiteral(ZURNAL_DITE));
        p.setArguments({o.adresare.AdresarProgramu, o.adresare.AdresarStanice, o.adresare.AdresarDat, kNastaveni,
                        QString::number(beh)});
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start();
        if (!p.waitForStarted(10000))
            return {QStringLiteral("!start")};
        QByteArray vystup;
        while (!vystup.contains("PRIPRAVEN\n")) {
            if (!p.waitForReadyRead(20000))
                return {QStringLiteral("!ready")};
            vystup += p.readAllStandardOutput();
        }
        QElapsedTimer t;
        t.start();
        if (poMs < 0) {
            while (!vystup.contains("HOTOVO\n") && p.waitForReadyRead(60000))
                vystup += p.readAllStandardOutput();
        } else {
            QThread::usleep(qulonglong(poMs) * 1000);
        }
        if (trvani)
            *trvani = t.elapsed();
        ::kill(pid_t(p.processId()), SIGKILL);
        p.waitForFinished(10000);
        vystup += p.readAllStandardOutput();
        return QString::fromUtf8(vystup).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    // Checks one killed run: the form opened again, the values it shows, the next save.
    void over(testsupport::Okrsek &o, const Projekce &pred, const QStringList &hlaseni_)
    {
        Projekce ocekavana = pred;
        std::optional<Udaj> rozepsany; // announced, not known to be on the device
        int zapsanych = 0;
        for (const QString &r : hlaseni_) {
            const auto u = rozeber(r);
            if (!u)
                continue;
            if (u->first == 'P') {
                rozepsany = u->second;
            } else {
                ocekavana[klic(u->second.pole, u->second.strana)] = u->second.hodnota;
                rozepsany.reset();
                ++zapsanych;
            }
        }
        Projekce sRozepsanym = ocekavana;
        if (rozepsany)
            sRozepsanym[klic(rozepsany->pole, rozepsany->strana)] = rozepsany->hodnota;

        PostupOkrsku postup(o.adresare);
        postup.setSouborNastaveni(kNastaveni);
        ASSERT_TRUE(postup.otevri().ok());
        TR_Vstupni_Form form(QStringLiteral("Volby"));
        const Status s = form.Priprav(postup, 1);
        ASSERT_TRUE(s.ok()) << qPrintable(s.error());
        EXPECT_TRUE(form.model().ZpravaZurnalu.isEmpty()) << qPrintable(form.model().ZpravaZurnalu);
        const Projekce znovu = projekce(form.model().Data, form.model().Vysledky.Hlaso);
        EXPECT_TRUE(znovu == ocekavana || znovu == sRozepsanym)
            << zapsanych << " values reported written; " << qPrintable(rozdil(ocekavana, znovu));

        // The commission reads on from its paper and types the next value where the form
        // opened: it lands in a field that did not come back, and changes nothing else.
        form.show();
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        psani::dokonci();
        const QString kam = psani::fokus();
        const int stranaKam = ModelVstupu::CisloKandidata(kam) != 0 ? form.model().VybranaStrana() : 0;
        const QString psanyKlic = klic(kam, stranaKam);
        EXPECT_FALSE(form.model().JeObnoveno(kam, stranaKam))
            << "opened in " << qPrintable(kam) << ", a value given back";
        psani::pole(QStringLiteral("5"));
        const Projekce poPsani = projekce(form.model().Data, form.model().Vysledky.Hlaso);
        Projekce bezPsaneho = poPsani;
        bezPsaneho.remove(psanyKlic);
        Projekce znovuBezPsaneho = znovu;
        znovuBezPsaneho.remove(psanyKlic);
        EXPECT_TRUE(bezPsaneho == znovuBezPsaneho)
            << "typed into " << qPrintable(kam) << "; " << qPrintable(rozdil(znovuBezPsaneho, bezPsaneho));

        // The next page change stores what the form holds, and the journal is empty.
        form.findChild<QAction *>(QStringLiteral("PageDownMI"))->trigger();
        QCoreApplication::processEvents();
        form.hide();
        EXPECT_FALSE(QFileInfo::exists(CestaZurnalu(o.adresare.AdresarDat, kOkrsek)));
        DataOkrsku d;
        Poznamky pozn;
        ASSERT_TRUE(NactiDataOkrsku(o.adresare.AdresarDat, 'E', kOkrsek, d, pozn, testsupport::klic("KlicDat")).ok());
        VysledkoveSoubory v(o.adresare.AdresarDat);
        ASSERT_TRUE(v.NactiHlaso().ok());
        EXPECT_EQ(projekce(d, v.Hlaso), poPsani) << qPrintable(rozdil(poPsani, projekce(d, v.Hlaso)));
    }

    static QString rozdil(const Projekce &a, const Projekce &b)
    {
        QStringList r;
        for (auto i = a.cbegin(); i != a.cend(); ++i)
            if (b.value(i.key()) != i.value())
                r << i.key() + ": " + i.value() + " / " + b.value(i.key());
        return r.join(QStringLiteral(", "));
    }
};

} // namespace

TEST_F(ZurnalPad, EveryCompletedFieldExitSurvivesAKill)
{
    const int pady =
        qMax(1, qEnvironmentVariableIntValue("ZURNAL_PADY") ? qEnvironmentVariableIntValue("ZURNAL_PADY") : 4);
    const quint32 seminko = qEnvironmentVariableIsSet("ZURNAL_SEMINKO")
                                ? quint32(qEnvironmentVariableIntValue("ZURNAL_SEMINKO"))
                                : 20261217u;
    std::printf("crash test: %d kills, seed %u\n", pady, seminko);
    QRandomGenerator nahoda(seminko);

    // How long the child types when nobody stops it: the kills fall into that time.
    qint64 trvani = 0;
    {
        testsupport::Okrsek o;
        ASSERT_TRUE(priprav(o));
        const QStringList cele = spust(o, 0, -1, &trvani);
        ASSERT_TRUE(cele.contains("HOTOVO")) << qPrintable(cele.join('\n'));
        // The script commits 18 fields: two typed in section I and the third left by Page Down,
        // three summary numbers typed and the fourth left by Page Down, eleven votes.
        EXPECT_EQ(cele.filter(QRegularExpression("^Z ")).size(), 18) << qPrintable(cele.join('\n'));
    }
    std::printf("crash test: typing takes %lld ms\n", qlonglong(trvani));

    int uprostred = 0;
    for (int beh = 1; beh <= pady; ++beh) {
        testsupport::Okrsek o;
        ASSERT_TRUE(priprav(o));
        Projekce pred;
        {
            PostupOkrsku postup(o.adresare);
            postup.setSouborNastaveni(kNastaveni);
            ASSERT_TRUE(postup.otevri().ok());
            ModelVstupu m;
            m.nastav(postup, 1);
            ASSERT_TRUE(m.Nacti().ok());
            pred = projekce(m.Data, m.Vysledky.Hlaso);
        }
        const int po = int(nahoda.bounded(quint32(trvani + trvani / 10 + 1)));
        const QStringList hlaseni_ = spust(o, beh, po);
        ASSERT_TRUE(hlaseni_.contains("PRIPRAVEN")) << qPrintable(hlaseni_.join('\n'));
        const qsizetype zapsano = hlaseni_.filter(QRegularExpression("^Z ")).size();
        if (!hlaseni_.contains("HOTOVO") && hlaseni_.size() > 1)
            ++uprostred;
        std::printf("crash test: run %d killed after %d ms, %lld values written\n", beh, po, qlonglong(zapsano));
        SCOPED_TRACE(QStringLiteral("run %1, killed after %2 ms").arg(beh).arg(po).toStdString());
        over(o, pred, hlaseni_);
        if (HasFatalFailure() || HasNonfatalFailure())
            break;
    }
    std::printf("crash test: %d of %d kills fell while typing\n", uprostred, pady);
}
