// Register import at national size and at two and four times that size: wall time and
// peak memory of the receiving-point import of everything and of one precinct's import.
//
//   bench_registers                         all three sizes (BENCH_NASOBKY="1,2,4")
//   bench_registers --generuj DIR [K]       only write the registers, K times national size
//
// Each import runs in a child process of its own, so that its peak memory is its own.

#include "GeneratorRegistru.h"
#include "setup/PrevodRegistru.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <cstdio>
#include <sys/resource.h>

namespace {

// The same key names the generated files and is passed to every import, so the reader opens for
// example ZQRZ100.XML; CisloPM is the receiving point that every generated council row belongs to.
const QString Klic = QStringLiteral("100");
constexpr int CisloPM = 100;

// Peak resident memory of this process, which getrusage reports in kilobytes on Linux; each
// measurement runs in its own child, so the peak covers that run alone.
long maxRssKb()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

// Processor time of this process (user and system), which a loaded machine does not
// stretch as it stretches the wall time.
qint64 cpuMs()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    // Seconds and microseconds are added up separately: user 1 s 500000 µs plus system 0 s 700000
    // µs gives 1000 + 1200000/1000 = 2200 ms.
    return (qint64(u.ru_utime.tv_sec) + u.ru_stime.tv_sec) * 1000 + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1000;
}

// Child: only tokenizes every register of the receiving-point import with
// QXmlStreamReader, the floor under any import that reads them with it.
int jenCteni(const QString &reg)
{
    const qint64 cpu0 = cpuMs();
    QElapsedTimer t;
    t.start();
    qint64 tokenu = 0;
    for (const QString &f :
         {QStringLiteral("ZQRZ"), QStringLiteral("ZQRS"), QStringLiteral("ZQRK"), QStringLiteral("ZQRVOK")}) {
        // A register that cannot be opened or fails to parse ends the child with 1, which spust
        // reports as a failed measurement.
        QFile soubor(reg + QLatin1Char('/') + f + Klic + QStringLiteral(".XML"));
        if (!soubor.open(QIODevice::ReadOnly))
            return 1;
        QXmlStreamReader x(&soubor);
        x.setNamespaceProcessing(false);
        while (!x.atEnd()) {
            x.readNext();
            ++tokenu;
        }
        if (x.hasError())
            return 1;
    }
    // The token count takes the fourth field and a constant 0 the fifth, so the line has the five
    // fields spust requires.
    std::printf("%lld %lld %ld %lld 0\n", static_cast<long long>(t.elapsed()), static_cast<long long>(cpuMs() - cpu0),
                maxRssKb(), static_cast<long long>(tokenu));
    return 0;
}

qint64 velikost(const QString &cesta)
{
    return QFileInfo(cesta).size();
}

// Child: one import, then "wall-ms cpu-ms peak-kB records-of-OKRSKY records-of-KANDIDAT".
int importuj(const QStringList &a)
{
    // The arguments are the mode ("pm", or anything else for one precinct), the registers folder
    // and, for a precinct, its municipality and precinct number.
    const bool pm = a.at(0) == QLatin1String("pm");
    const QString reg = a.at(1) + QLatin1Char('/');
    ParametryPrevodu p;
    p.adresarProgramu = reg;
    p.klicRegistru = Klic;
    if (pm) {
        p.druh = DruhInstalace::PrebiraciMisto;
        p.cilovyAdresar = reg;
        p.stanice.CisloPM = QString::number(CisloPM);
    } else {
        p.druh = DruhInstalace::Okrsek;
        // A precinct import writes into data/okrsek/ under the registers folder, which is created
        // first; the receiving point writes into the registers folder itself.
        p.cilovyAdresar = reg + QStringLiteral("data/okrsek/");
        QDir().mkpath(p.cilovyAdresar);
        p.stanice.Obec = a.at(2);
        p.stanice.Okrsek = a.at(3).toInt();
    }
    const qint64 cpu0 = cpuMs();
    QElapsedTimer t;
    t.start();
    const VysledekPrevodu v = PrevodRegistru(p);
    const qint64 ms = t.elapsed();
    const qint64 cpu = cpuMs() - cpu0;
    if (!v.ok()) {
        std::fprintf(stderr, "%s\n", qPrintable(v.stav.error()));
        return 1;
    }
    // Each record count is the file size divided by a fixed per-record byte size, so an OKRSKY.RCD
    // of 1480 bytes counts as 10 records.
    std::printf("%lld %lld %ld %lld %lld\n", static_cast<long long>(ms), static_cast<long long>(cpu), maxRssKb(),
                static_cast<long long>(velikost(p.cilovyAdresar + QStringLiteral("OKRSKY.RCD")) / 148),
                static_cast<long long>(velikost(p.cilovyAdresar + QStringLiteral("KANDIDAT.RCD")) / 95));
    return 0;
}

struct Mereni
{
    // Stays false unless the child exited with 0 and printed exactly five fields.
    bool ok = false;
    qint64 ms = 0, cpu = 0;
    long kb = 0;
    qint64 okrsky = 0, kandidati = 0;
};

Mereni spust(const QStringList &args)
{
    QProcess p;
    p.start(QCoreApplication::applicationFilePath(), args);
    Mereni m;
    // -1 waits with no time limit; on failure the child's error output is passed on and an empty
    // Mereni is returned.
    if (!p.waitForFinished(-1) || p.exitCode() != 0) {
        std::fprintf(stderr, "%s", p.readAllStandardError().constData());
        return m;
    }
    // trimmed drops the trailing newline so that the last field parses as a number.
    const QList<QByteArray> c = p.readAllStandardOutput().trimmed().split(' ');
    if (c.size() != 5)
        return m;
    m = {true, c[0].toLongLong(), c[1].toLongLong(), c[2].toLong(), c[3].toLongLong(), c[4].toLongLong()};
    return m;
}

int vsechnyVelikosti()
{
    QList<int> nasobky{1, 2, 4};
    // BENCH_NASOBKY replaces the default sizes; for example "1,2" measures national size and
    // double that size.
    if (qEnvironmentVariableIsSet("BENCH_NASOBKY")) {
        nasobky.clear();
        for (const QString &k : qEnvironmentVariable("BENCH_NASOBKY").split(QLatin1Char(',')))
            nasobky << k.toInt();
    }
    std::printf("Register import, each run in a process of its own: wall time / processor time, peak memory.\n"
                "\"reader only\" is QXmlStreamReader tokenizing the same registers and nothing else.\n");
    std::printf("%-5s %7s %7s %6s %7s %8s | %-30s | %-30s | %-18s\n", "size", "munic.", "precin.", "counc.", "lists",
                "candid.", "receiving point, everything", "one precinct", "reader only");
    int status = 0;
    for (int k : nasobky) {
        // Each size gets a fresh temporary folder, removed when the iteration ends, so one size's
        // registers and import output never meet the next size's.
        QTemporaryDir dir;
        RozsahRegistru r;
        QString chyba;
        QElapsedTimer g;
        g.start();
        // A generation failure stops the whole run, while a failed measurement below only sets
        // status to 1 and moves on to the next size.
        if (!GenerujRegistry(dir.path(), k, Klic, CisloPM, &r, &chyba)) {
            std::fprintf(stderr, "%s\n", qPrintable(chyba));
            return 1;
        }
        const qint64 msGen = g.elapsed();
        // The three children run one after another on the same folder: everything for the
        // receiving point, then the sample precinct the generator chose, then the reader alone.
        const Mereni pm = spust({QStringLiteral("--import"), QStringLiteral("pm"), dir.path()});
        const Mereni ok = spust({QStringLiteral("--import"), QStringLiteral("okrsek"), dir.path(), r.vzorovaObec,
                                 QString::number(r.vzorovyOkrsek)});
        const Mereni cteni = spust({QStringLiteral("--jen-cteni"), dir.path()});
        if (!pm.ok || !ok.ok || !cteni.ok) {
            status = 1;
            continue;
        }
        auto ms = [](qint64 v) { return static_cast<long long>(v); };
        std::printf(
            "%-5s %7d %7d %6d %7d %8d | %5lld / %5lld ms %8ld kB | %5lld / %5lld ms %8ld kB | %5lld / %5lld ms\n",
            qPrintable(QString::number(k) + QLatin1Char('x')), r.obci, r.okrsku, r.zastupitelstev, r.stran, r.kandidatu,
            ms(pm.ms), ms(pm.cpu), pm.kb, ms(ok.ms), ms(ok.cpu), ok.kb, ms(cteni.ms), ms(cteni.cpu));
        std::printf("      written: receiving point %lld precinct records and %lld candidates, precinct %lld and %lld;"
                    " registers generated in %lld ms\n",
                    ms(pm.okrsky), ms(pm.kandidati), ms(ok.okrsky), ms(ok.kandidati), ms(msGen));
        std::fflush(stdout);
    }
    return status;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // The first argument picks the role: --import and --jen-cteni are the child runs that spust
    // starts, --generuj only writes the registers (at a multiple of 1 unless one is given), and
    // anything else runs the full comparison.
    const QStringList a = app.arguments().mid(1);
    if (a.size() >= 2 && a.at(0) == QLatin1String("--import"))
        return importuj(a.mid(1));
    if (a.size() == 2 && a.at(0) == QLatin1String("--jen-cteni"))
        return jenCteni(a.at(1));
    if (a.size() >= 2 && a.at(0) == QLatin1String("--generuj")) {
        RozsahRegistru r;
        QString chyba;
        if (!GenerujRegistry(a.at(1), a.size() > 2 ? a.at(2).toInt() : 1, Klic, CisloPM, &r, &chyba)) {
            std::fprintf(stderr, "%s\n", qPrintable(chyba));
            return 1;
        }
        std::printf(
            "%d municipalities, %d precincts, %d councils, %d lists, %d candidates; key %s, receiving point %d\n",
            r.obci, r.okrsku, r.zastupitelstev, r.stran, r.kandidatu, qPrintable(Klic), CisloPM);
        return 0;
    }
    return vsechnyVelikosti();
}
