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
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <sys/resource.h>

namespace {

const QString Klic = QStringLiteral("100");
constexpr int CisloPM = 100;

long maxRssKb()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

qint64 velikost(const QString &cesta)
{
    return QFileInfo(cesta).size();
}

// Child: one import, then "milliseconds peak-kB records-of-OKRSKY records-of-KANDIDAT".
int importuj(const QStringList &a)
{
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
        p.cilovyAdresar = reg + QStringLiteral("data/okrsek/");
        QDir().mkpath(p.cilovyAdresar);
        p.stanice.Obec = a.at(2);
        p.stanice.Okrsek = a.at(3).toInt();
    }
    QElapsedTimer t;
    t.start();
    const VysledekPrevodu v = PrevodRegistru(p);
    const qint64 ms = t.elapsed();
    if (!v.ok()) {
        std::fprintf(stderr, "%s\n", qPrintable(v.stav.error()));
        return 1;
    }
    std::printf("%lld %ld %lld %lld\n", static_cast<long long>(ms), maxRssKb(),
                static_cast<long long>(velikost(p.cilovyAdresar + QStringLiteral("OKRSKY.RCD")) / 148),
                static_cast<long long>(velikost(p.cilovyAdresar + QStringLiteral("KANDIDAT.RCD")) / 95));
    return 0;
}

struct Mereni
{
    bool ok = false;
    qint64 ms = 0;
    long kb = 0;
    qint64 okrsky = 0, kandidati = 0;
};

Mereni spust(const QStringList &args)
{
    QProcess p;
    p.start(QCoreApplication::applicationFilePath(), QStringList{QStringLiteral("--import")} + args);
    Mereni m;
    if (!p.waitForFinished(-1) || p.exitCode() != 0) {
        std::fprintf(stderr, "%s", p.readAllStandardError().constData());
        return m;
    }
    const QList<QByteArray> c = p.readAllStandardOutput().trimmed().split(' ');
    if (c.size() != 4)
        return m;
    m = {true, c[0].toLongLong(), c[1].toLong(), c[2].toLongLong(), c[3].toLongLong()};
    return m;
}

int vsechnyVelikosti()
{
    QList<int> nasobky{1, 2, 4};
    if (qEnvironmentVariableIsSet("BENCH_NASOBKY")) {
        nasobky.clear();
        for (const QString &k : qEnvironmentVariable("BENCH_NASOBKY").split(QLatin1Char(',')))
            nasobky << k.toInt();
    }
    std::printf("Register import (one core, each import in its own process)\n");
    std::printf("%-6s %8s %8s %7s %8s %9s | %-24s | %-24s\n", "size", "munic.", "precin.", "counc.", "lists",
                "candid.", "receiving point: time, peak", "precinct: time, peak");
    int status = 0;
    for (int k : nasobky) {
        QTemporaryDir dir;
        RozsahRegistru r;
        QString chyba;
        QElapsedTimer g;
        g.start();
        if (!GenerujRegistry(dir.path(), k, Klic, CisloPM, &r, &chyba)) {
            std::fprintf(stderr, "%s\n", qPrintable(chyba));
            return 1;
        }
        const qint64 msGen = g.elapsed();
        const Mereni pm = spust({QStringLiteral("pm"), dir.path()});
        const Mereni ok = spust({QStringLiteral("okrsek"), dir.path(), r.vzorovaObec, QString::number(r.vzorovyOkrsek)});
        if (!pm.ok || !ok.ok) {
            status = 1;
            continue;
        }
        std::printf("%-6s %8d %8d %7d %8d %9d | %8lld ms %9ld kB | %8lld ms %9ld kB\n",
                    qPrintable(QString::number(k) + QLatin1Char('x')), r.obci, r.okrsku, r.zastupitelstev, r.stran,
                    r.kandidatu, static_cast<long long>(pm.ms), pm.kb, static_cast<long long>(ok.ms), ok.kb);
        std::printf("       written: receiving point %lld precinct records, %lld candidates; precinct %lld and %lld"
                    " (registers generated in %lld ms)\n",
                    static_cast<long long>(pm.okrsky), static_cast<long long>(pm.kandidati),
                    static_cast<long long>(ok.okrsky), static_cast<long long>(ok.kandidati),
                    static_cast<long long>(msGen));
        std::fflush(stdout);
    }
    return status;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments().mid(1);
    if (a.size() >= 2 && a.at(0) == QLatin1String("--import"))
        return importuj(a.mid(1));
    if (a.size() >= 2 && a.at(0) == QLatin1String("--generuj")) {
        RozsahRegistru r;
        QString chyba;
        if (!GenerujRegistry(a.at(1), a.size() > 2 ? a.at(2).toInt() : 1, Klic, CisloPM, &r, &chyba)) {
            std::fprintf(stderr, "%s\n", qPrintable(chyba));
            return 1;
        }
        std::printf("%d municipalities, %d precincts, %d councils, %d lists, %d candidates; key %s, receiving point %d\n",
                    r.obci, r.okrsku, r.zastupitelstev, r.stran, r.kandidatu, qPrintable(Klic), CisloPM);
        return 0;
    }
    return vsechnyVelikosti();
}
