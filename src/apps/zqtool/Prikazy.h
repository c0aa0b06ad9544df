#pragma once

#include "platform/Result.h"

#include <QCommandLineParser>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTextStream>
#include <functional>

// The command table of zqtool. A command file declares its command once: its arguments
// and options (from which the parser, the usage line and the help are made) and the
// function that runs it:
//
//   PrikazRegistrace reg{{
//       .nazev = "data",
//       .popis = "vypíše datový soubor okrsku jako JSON nebo jej z JSON zapíše",
//       .argumenty = {{"SOUBOR", "datový soubor okrsku"}},
//       .volby = {{"zapis", "JSON", "zapíše SOUBOR z JSON („-“: standardní vstup)"}},
//       .podrobnosti = "…",
//       .spust = &spustData,
//   }};
//
// A document of `zqtool tisk` is a command named "tisk DOKUMENT". A command prints its
// results to `out` and Czech error messages to `err` and returns the exit status; a wrong
// use (Volani::chybnePouziti) prints the error and the usage and returns KodChybnePouziti.

// Exit status for bad usage (unknown option, missing argument or value).
constexpr int KodChybnePouziti = 2;

struct ArgumentPrikazu
{
    const char *nazev; // as the usage shows it: "ADRESAR_OKRSKU"
    const char *popis;
    // How many the command takes: 1..1 by default; 0..1 is shown as [NAZEV], 1..-1 as
    // NAZEV… (any number from `nejmene`).
    int nejmene = 1;
    int nejvice = 1;
    // The synopsis shows the argument after this option ("--okrsek OBEC CISLO_OKRSKU…"),
    // where it belongs for the reader, and as needed with it; the parser takes it
    // anywhere, and the command checks that it comes with the option.
    const char *zaVolbou = nullptr;
};

struct VolbaPrikazu
{
    const char *nazev;   // "typ" for --typ
    const char *hodnota; // the value's name ("1|2", "SOUBOR"); nullptr for a switch
    const char *popis;
    bool povinna = false;
    // An option followed by two values ("--okrsek OBEC CISLO_OKRSKU"); `hodnota` names
    // both.
    int hodnot = 1;
    // Options of one group are alternatives: exactly one of them must be given.
    const char *jednaZ = nullptr;
};

class Volani;

struct Prikaz
{
    QString nazev; // "kontroly", "tisk zapis"
    QString popis; // one line for the overview
    QList<ArgumentPrikazu> argumenty;
    QList<VolbaPrikazu> volby;
    QString podrobnosti; // paragraphs printed after the usage and the options
    std::function<int(const Volani &volani, QTextStream &out, QTextStream &err)> spust;
    int priznaky = 0; // PrikazGrafika, PrikazSkupina
};

// The command draws (fonts, PDF output) and needs the GUI application object; it runs
// on the offscreen platform and shows nothing.
constexpr int PrikazGrafika = 1;
// The command only groups others ("tisk" of "tisk zapis", "tisk arch", ...).
constexpr int PrikazSkupina = 2;

QList<Prikaz> &vsechnyPrikazy();

struct PrikazRegistrace
{
    explicit PrikazRegistrace(Prikaz prikaz);
};

// The usage text of a command: "Použití:" with its synopsis, the arguments and options
// with their descriptions, and the details.
QString PouzitiPrikazu(const Prikaz &prikaz);

// A command's command line, parsed against its declaration.
class Volani
{
public:
    Volani(const Prikaz &prikaz, QTextStream &err) : m_prikaz(prikaz), m_err(err) {}

    // Parses `args` (after the command's name); a wrong use is a failure that says what
    // is wrong (chybnePouziti prints it with the usage).
    [[nodiscard]] Status rozeber(const QStringList &args);

    bool je(const char *volba) const { return m_parser.isSet(QString::fromLatin1(volba)); }
    QString hodnota(const char *volba) const { return m_parser.value(QString::fromLatin1(volba)); }
    QStringList hodnoty(const char *volba) const { return m_parser.values(QString::fromLatin1(volba)); }
    const QStringList &argumenty() const { return m_argumenty; }
    QString argument(int i) const { return m_argumenty.value(i); }

    // A wrong use the command found itself: prints `zprava` and the usage, returns
    // KodChybnePouziti.
    int chybnePouziti(const QString &zprava) const;

private:
    const Prikaz &m_prikaz;
    QTextStream &m_err;
    QCommandLineParser m_parser;
    QStringList m_argumenty;
};

// A message of the workflow, written for a message box ("\r" breaks its lines, an empty
// line parts its paragraphs), as lines of the console: one line per line of text.
QString RadkyHlasky(const QString &text);

// Runs zqtool on its arguments (without the program name).
int SpustZqtool(const QStringList &args, QTextStream &out, QTextStream &err);
// True when the command named by the first argument draws (PrikazGrafika).
bool PotrebujeGrafiku(const QStringList &args);
