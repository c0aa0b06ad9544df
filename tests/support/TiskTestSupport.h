#pragma once

#include "print/DokumentTisku.h"
#include "support/TestSupport.h"

#include <QList>
#include <QString>
#include <QStringList>

// Reading what a composition drew, and what a PDF holds.
namespace printtest {

// The text operations of a page, in drawing order.
QList<OperaceKresleni> texty(const StranaTisku &strana);
// The first text operation whose text is `text` (exactly); nullptr when none.
const OperaceKresleni *najdiText(const StranaTisku &strana, const QString &text);
// Every text operation whose text contains `cast`.
QList<OperaceKresleni> textyObsahujici(const StranaTisku &strana, const QString &cast);
// The text operations on the line at height `y`, left to right.
QList<OperaceKresleni> naRadku(const StranaTisku &strana, int y);
// The text operation on the line at height `y` whose text is `text`; nullptr when none.
const OperaceKresleni *naRadku(const StranaTisku &strana, int y, const QString &text);
// The first text operation whose text starts with `zacatek`; nullptr when none.
const OperaceKresleni *zacina(const StranaTisku &strana, const QString &zacatek);
// The texts of a page, top to bottom, left to right.
QStringList radky(const StranaTisku &strana);

// Where documents rendered for looking at are written, ending in "/": VELO_RENDER_DIR
// (`make renders` sets it), else `docasna`, so that every test run writes them too.
QString slozkaRenderu(const testsupport::TempDir &docasna);

// `pdftotext -layout` of a PDF file (pages separated by form feeds); empty on failure.
QString pdfText(const QString &cesta);
// The lines of pdfText with runs of blanks made single (pdftotext does not keep them
// exactly); the pages stay separated by "\f".
QStringList pdfRadky(const QString &cesta);
// The pages of pdfText, each with runs of blanks and line ends made single blanks.
QStringList pdfStranky(const QString &cesta);
// `pdfinfo` line values, e.g. "Pages", "Page size", "Title".
QString pdfInfo(const QString &cesta, const QString &klic, int strana = 0);
// `pdffonts` output.
QString pdfFonty(const QString &cesta);

} // namespace printtest
