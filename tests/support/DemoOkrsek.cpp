/*
 * Builds records for the demo precinct, municipality 999999 and precinct 999, and stores them for
 * tests. Zapis fills a record from a voting summary, while Prepocitej and PrepocitejTS recompute
 * its derived fields. The DemoOkrsekTest fixtures install the demo into a temporary directory,
 * optionally save a commission, and write records through zqtool from JSON.
 */
#include "support/DemoOkrsek.h"

#include "checks/Dopocty.h"
#include "data/VysledkoveSoubory.h"
#include "export/DataOkrskuJson.h"
#include "support/MediumFixture.h"
#include "support/ZacatekZapisu.h"
#include "support/Zqtool.h"

#include <QFileInfo>

namespace testsupport::demo {

// Every candidate that Platny accepts gets the party's vote count. For example, a party with 3
// valid candidates and hlasu 10 adds 30 to PlatneHlasy. HL is indexed by party number from 1 and
// Kandidatu/hlasu from 0, hence p - 1.
DataOkrsku Zapis(const Hlasovani &h)
{
    DataOkrsku d =
        ZacatekZapisu({.numNuts = 9901, .obec = 999999, .okrsek = 999},
                      {.zapsanych = h.zapsanych, .vydanych = h.vydanych, .odevzdanych = h.odevzdanych}, Stran);
    d.T3.KodZastup = 999999;
    qint32 platne = 0;
    for (int p = 1; p <= Stran; ++p) {
        for (int c = 1; c <= Kandidatu[size_t(p - 1)]; ++c) {
            if (!Platny(p, c))
                continue;
            d.HL[size_t(p)].HlasyKand[size_t(c)] = quint16(h.hlasu[size_t(p - 1)]);
            platne += h.hlasu[size_t(p - 1)];
        }
    }
    d.T3.PlatneHlasy = platne;
    return d;
}

// Party records carry only the candidate count, as text. The per-party totals are recomputed
// before PrepocitejTS, which works on them.
void Prepocitej(DataOkrsku &d)
{
    QList<TStranaRec> strany;
    for (int k : Kandidatu) {
        TStranaRec s;
        s.PocetKand = QString::number(k);
        strany.append(s);
    }
    for (int p = 1; p <= Stran; ++p)
        ProcDopoctiHL(d, p, strany);
    PrepocitejTS(d);
}

// The fixed date, time and number keep the recomputed fields the same on every run.
void PrepocitejTS(DataOkrsku &d)
{
    TStanice st;
    st.VerzeWin = QStringLiteral("99");
    ProcDopoctiTS(d, Stran, st, QDateTime(QDate(2022, 9, 24), QTime(15, 30, 0)), 31337);
}

void DemoOkrsekTest::SetUp()
{
    QString chyba;
    const QString program = instalujDemo(dir.path(), &chyba);
    ASSERT_FALSE(program.isEmpty()) << chyba.toStdString();
    okrsek = program + QStringLiteral("Data/00999/");
    ASSERT_TRUE(QFileInfo(okrsek + QStringLiteral("STANICE.RCD")).isFile());
}

// Saving the commission is skipped when the base SetUp failed fatally, since there is no precinct
// directory then.
void DemoSKomisiTest::SetUp()
{
    DemoOkrsekTest::SetUp();
    if (!HasFatalFailure())
        UlozKomisi();
}

void DemoOkrsekTest::UlozKomisi()
{
    VysledkoveSoubory v(okrsek);
    v.Hlaso.ClenuOVKC = QStringLiteral("9");
    v.Hlaso.ClenuOVKP = QStringLiteral("7");
    v.Hlaso.Zapisovatel = QStringLiteral("Eva Zapisovatelová");
    v.Hlaso.PoverPred = QStringLiteral("Petr Pověřený");
    // Members 2 to 7, six records in all.
    for (int i = 2; i <= 7; ++i)
        v.Komise.append(TKomise{QStringLiteral("Člen komise %1").arg(i)});
    ASSERT_TRUE(v.UlozHlaso().ok());
    ASSERT_TRUE(v.UlozKomisi().ok());
}

// The first character of nazev is passed as the file kind. zqtool must exit with 0; otherwise its
// error output is reported.
void DemoOkrsekTest::Uloz(const QString &nazev, const DataOkrsku &d)
{
    ASSERT_TRUE(writeFile(dir.file(QStringLiteral("data.json")), DataOkrskuDoJson(nazev.at(0), d, Poznamky())));
    const Beh b = zqtool(
        {QStringLiteral("data"), QStringLiteral("--zapis"), dir.file(QStringLiteral("data.json")), okrsek + nazev});
    ASSERT_EQ(b.kod, 0) << b.err.toStdString();
}

} // namespace testsupport::demo
