#pragma once

// zqtool tisk: the printed documents written as PDF files. Each document is a command
// "tisk DOKUMENT" declared in its own file, and may use the shared declarations and
// steps below (arguments and options, the installation, the check run).

#include "Prikazy.h"

#include "data/Adresare.h"
#include "data/Nastaveni.h"
#include "data/TStanice.h"
#include "platform/Result.h"
#include "shell/core/PostupOkrsku.h"

#include <QString>
#include <memory>

// Exit status of a document that could not be written (bad usage is KodChybnePouziti).
constexpr int KodTiskSelhal = 1;

namespace tisk {

// The arguments and options the documents and `zqtool kontroly` share.
inline constexpr ArgumentPrikazu ArgumentOkrsku{"ADRESAR_OKRSKU", "adresář instalovaného okrsku (…/Data/00999/)"};
inline constexpr VolbaPrikazu VolbaTypu{"typ", "1|2", "typ zastupitelstva", true};
inline constexpr VolbaPrikazu VolbaPdf{"pdf", "SOUBOR", "výstupní soubor PDF", true};
inline constexpr VolbaPrikazu VolbaProgramu{
    "program", "ADRESAR", "adresář programu s CISCHYB.RCD a ZQRVOK.RCD (výchozí: dvě úrovně nad adresářem okrsku)"};
inline constexpr VolbaPrikazu VolbaNastaveni{
    "nastaveni", "SOUBOR", "soubor nastavení s klíči (výchozí: velo.ini adresáře programu, jinak vedle zqtool)"};

// The council type of "--typ" (1 or 2); 0 when it is another value.
int TypZastupitelstva(const Volani &volani);
QString ChybaTypu();

// The directories of an installed precinct: AdresarStanice = AdresarDat = the precinct
// directory, AdresarProgramu = `program` or two levels above it (<program>/Data/00999/).
Result<Adresare> AdresareOkrsku(const QString &okrsek, const QString &program);

// The installation's settings file (velo.ini of the program folder), else `soubor`
// when given, else the one beside zqtool.
Result<Nastaveni> NastaveniInstalace(const Adresare &adresare, const QString &soubor);

// An installed precinct opened as the main window opens it, with the settings file of
// NastaveniInstalace.
struct KontrolaOkrsku
{
    explicit KontrolaOkrsku(const Adresare &adresare) : postup(adresare) {}
    PostupOkrsku postup;
    Nastaveni nastaveni;
};
Result<std::shared_ptr<KontrolaOkrsku>> OtevriOkrsek(const QString &okrsek, const QString &program,
                                                     const QString &nastaveni);

// The check run of an installed precinct as `zqtool kontroly` runs it (started by the
// user, the records' error marks reset), changing no file: the workflow's
// KontrolaBezZmen, its refusals as errors.
Result<std::shared_ptr<KontrolaOkrsku>> ProvedKontrolu(const QString &okrsek, const QString &program,
                                                       const QString &nastaveni, int typZastup);

} // namespace tisk
