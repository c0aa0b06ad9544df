#pragma once

#include <QList>
#include <QString>

namespace testsupport {

// A small precinct installation for tests, written with the project's own record
// writers: program folder with Data/<five digits>/ holding STANICE.RCD, OKRSKY.RCD
// (one record per council type), STRANY.RCD, KANDIDAT.RCD, HLASO.RCD and INFOK83.RCD,
// and the error catalogue CISCHYB.RCD in the program folder.
struct InstalaceOkrsku
{
    QString obec = QStringLiteral("999999");
    QString nazevObce = QStringLiteral("Ukázkov");
    int okrsek = 999;
    QString okres = QStringLiteral("9999");
    QString nazevOkresu = QStringLiteral("Ukázkový okres");
    QList<int> typy = {1};
    QString export1;
    QString export2;
    // Also writes a small error catalogue CISCHYB.RCD into the program folder.
    bool katalog = true;

    // Writes the installation below `adresarProgramu`; returns the precinct directory.
    // A failed write returns an empty path with the reason (naming the file) in `chyba`;
    // without `chyba` it ends the program with that reason, so that no test goes on with
    // a half-written installation.
    QString zapis(const QString &adresarProgramu, QString *chyba = nullptr) const;
};

} // namespace testsupport
