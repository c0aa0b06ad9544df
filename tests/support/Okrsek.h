#pragma once

#include "support/QtTisk.h"

#include "checks/RegistrOkrsku.h"
#include "checks/TChybProt.h"
#include "checks/TCisChyb.h"
#include "data/Adresare.h"
#include "data/TStanice.h"
#include "data/VetyOkrsku.h"
#include "data/VysledkoveSoubory.h"
#include "support/TestSupport.h"

#include <QDateTime>
#include <QList>
#include <QPair>
#include <QSet>
#include <QString>
#include <gtest/gtest.h>

namespace testsupport {

// The registers of one small precinct, written with the record writers of the data
// layer: municipality 500011, precinct 3, council type 1, district 1, 5 seats, three
// lists with 3, 12 and 2 candidates (candidate 7 of list 2 withdrawn), 400 voters.
struct RegistrFixture
{
    QString obec = QStringLiteral("500011");
    qint32 okrsek = 3;
    QList<int> typy = {1};
    QString kodZastup = QStringLiteral("500011");
    QString cObvodu = QStringLiteral(" 1");
    QString mandaty = QStringLiteral(" 5");
    QString stavObce = QStringLiteral("0");
    QString pocetVS; // empty: the number of lists
    // Candidates written per list; the list's PocetKand says the same unless overridden.
    QList<int> kandidatu = {3, 12, 2};
    QList<QString> pocetKand; // overrides of PocetKand per list (empty: from kandidatu)
    QList<int> cislaStran;    // ballot numbers per list (empty: 1..n)
    QSet<QPair<int, int>> neplatni = {{2, 7}};
    qint32 volicu = 400;
    bool vRvok = true;

    void zapis(const Adresare &adresare) const;
};

// Precinct 3 of municipality 500011 in a temporary directory with the in-memory state
// of a check run: the records, the registers, sections I and III, a catalogue and a
// protocol. The check tests use it in memory; instaluj() puts it on disk as the entry
// form opens it, and InstalaceVelomiru adds what the main window needs.
struct Okrsek
{
    Okrsek();

    testsupport::TempDir dir;
    Adresare adresare;
    RegistrFixture registr;
    TStanice stanice;
    DataOkrsku data;
    RegistrOkrsku reg;
    VysledkoveSoubory vysledky;
    TCisChyb katalog;
    TChybProt prot{&katalog};

    // Writes the register files and reads them like the check-run step does.
    void zapisANactiRegistr();
    // The installation on disk: the registers (read as above), the station file, an empty
    // HLASO.RCD and INFOK83.RCD, and the error catalogue. Reports instead of asserting, so
    // that the caller's ASSERT stops the test.
    ::testing::AssertionResult instaluj();
    // A correct record of the registers above that passes every check.
    void dobryZapis();
    // The correct record, with summary numbers under which these votes of the two parties
    // pass every check of a candidate field, stored as the precinct's 'E' data file.
    ::testing::AssertionResult ulozZapisProHlasy(const QList<int> &strana1, const QList<int> &strana2);
    // The commission page filled in completely.
    void dobraKomise();
    // Every party recomputed, then the summary (as the entry form saves).
    void prepocitejVse();
    // Only the summary record.
    void prepocitejTS();
    // The protocol as "p/NN param; ..." for compact expectations.
    QString protokol() const;

    static QDateTime pevnyCas() { return QDateTime(QDate(2022, 9, 24), QTime(14, 5, 9)); }
};

} // namespace testsupport
