#pragma once

#include <QString>
#include <QStringList>
#include <QTextStream>
#include <functional>

// The command table of zqtool. A command file registers itself with a static
// PrikazRegistrace object:
//
//   static PrikazRegistrace reg{"data", "přečte nebo zapíše datový soubor okrsku",
//                              "zqtool data SOUBOR | zqtool data --zapis JSON SOUBOR", &spustData};
//
// A command gets its arguments (without the command name) and returns the exit status.
// It prints results to `out` and Czech error messages to `err`.
struct Prikaz
{
    QString nazev;
    QString popis;   // one line for the overview
    QString pouziti; // usage lines for `zqtool NAZEV --help`
    std::function<int(const QStringList &args, QTextStream &out, QTextStream &err)> spust;
    int priznaky = 0; // PrikazGrafika, PrikazVlastniNapoveda
};

// The command draws (fonts, PDF output) and needs the GUI application object; it runs
// on the offscreen platform and shows nothing.
constexpr int PrikazGrafika = 1;
// The command answers "--help" itself (it has subcommands with their own help).
constexpr int PrikazVlastniNapoveda = 2;

QList<Prikaz> &vsechnyPrikazy();

struct PrikazRegistrace
{
    PrikazRegistrace(const char *nazev, const char *popis, const char *pouziti,
                     std::function<int(const QStringList &, QTextStream &, QTextStream &)> spust, int priznaky = 0);
};

// Exit status for bad usage (unknown option, missing argument).
constexpr int KodChybnePouziti = 2;
