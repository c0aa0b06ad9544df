#pragma once

// zqtool tisk: the printed documents written as PDF files. Each document is a
// subcommand that registers itself here from its own file:
//
//   static TiskPodprikazRegistrace reg{"protokol", "protokol o kontrolách za okrsek",
//                                      "zqtool tisk protokol ADRESAR_OKRSKU --typ 1|2 --pdf SOUBOR", &spustProtokol};
//
// and may use the shared steps below (options, the installation, the check run).

#include "data/Adresare.h"
#include "data/Nastaveni.h"
#include "data/Result.h"
#include "data/TStanice.h"
#include "shell/core/PostupOkrsku.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTextStream>
#include <functional>
#include <memory>

struct TiskPodprikaz
{
    QString nazev;
    QString popis;
    QString pouziti;
    std::function<int(const QStringList &args, QTextStream &out, QTextStream &err)> spust;
};

QList<TiskPodprikaz> &tiskPodprikazy();

struct TiskPodprikazRegistrace
{
    TiskPodprikazRegistrace(const char *nazev, const char *popis, const char *pouziti,
                            std::function<int(const QStringList &, QTextStream &, QTextStream &)> spust);
};

// Exit status of a document that could not be written (bad usage is KodChybnePouziti).
constexpr int KodTiskSelhal = 1;

namespace tisk {

// Command-line options: positional arguments and "--name value" pairs.
struct Volby
{
    QStringList pozicni;
    QHash<QString, QString> hodnoty; // "--typ" -> "1"

    QString value(const QString &nazev) const { return hodnoty.value(nazev); }
    bool contains(const QString &nazev) const { return hodnoty.contains(nazev); }
};

// Reads `args` taking the options named in `sHodnotou` with one value each; anything
// else that starts with "--" is an error. False with a Czech message on `err`.
bool RozeberVolby(const QStringList &args, const QStringList &sHodnotou, const QString &podprikaz, Volby &volby,
                  QTextStream &err);

// The council type of "--typ" (1 or 2); 0 with a message when missing or other.
int TypZastupitelstva(const Volby &volby, QTextStream &err);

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
