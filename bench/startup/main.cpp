// Time from process start to the main window shown, for Velomir's real start-up path
// (single-instance lock, directories, station and register files, menu) beside two
// plain Qt main windows started the same way in the same run: an empty one, and one
// with a menu, a label and a status bar. The empty window draws no text and so never
// starts the font system (fontconfig reading its configuration, the font files, text
// shaping); the one with text shows what any window with text pays for that.
//
// The parent starts itself as a child for each sample and measures the wall time until
// the child reports that its window is exposed.

#include "entry/PorizeniDat.h"
#include "platform/CeskeProstredi.h"
#include "shell/SpusteniVelomiru.h"
#include "shell/TZQ_menu.h"
#include "support/InstalaceFixture.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QProcess>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <cstdio>

namespace {

int child(int argc, char *argv[], const QString &mode, const QString &dir)
{
    QApplication app(argc, argv);
    std::unique_ptr<SpusteniVelomiru> spusteni;
    std::unique_ptr<QMainWindow> prazdne;
    QWidget *w = nullptr;
    if (mode == QLatin1String("velomir")) {
        QTextStream chyby(stderr);
        platform::nastavCeskeProstredi(app, chyby);
        SpusteniVelomiru::Volby v;
        v.adresarProgramu = dir;
        v.argumenty = {QStringLiteral("00999")};
        v.adresarZamku = dir;
        v.pripojOkno = PripojPorizeniDat;
        spusteni = std::make_unique<SpusteniVelomiru>(v);
        if (!spusteni->priprav())
            return 3;
        w = spusteni->hlavniOkno();
    } else {
        prazdne = std::make_unique<QMainWindow>();
        prazdne->resize(712, 580);
        if (mode == QLatin1String("text")) {
            prazdne->menuBar()->addMenu(QStringLiteral("Okrsek"))->addAction(QStringLiteral("Pořízení a oprava dat"));
            prazdne->setCentralWidget(new QLabel(QStringLiteral("Okrsek č. 999 obce Demo")));
            prazdne->statusBar()->showMessage(QStringLiteral("Připraveno"));
        }
        w = prazdne.get();
    }
    w->show();
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (w->windowHandle() && w->windowHandle()->isExposed()) {
            std::fputs("ukazano\n", stdout);
            std::fflush(stdout);
            std::_Exit(0); // skip teardown: only the way up is measured
        }
    });
    poll.start(0);
    return app.exec();
}

double sample(const QString &self, const QString &mode, const QString &dir)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!env.contains(QStringLiteral("QT_QPA_PLATFORM")) && !env.contains(QStringLiteral("DISPLAY")))
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(env);
    QElapsedTimer t;
    t.start();
    p.start(self, {QStringLiteral("--dite"), mode, dir});
    if (!p.waitForStarted(10000))
        return -1;
    while (!p.canReadLine()) {
        if (!p.waitForReadyRead(10000))
            return -1;
    }
    const double ms = double(t.nsecsElapsed()) / 1e6;
    p.waitForFinished(10000);
    return ms;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc == 4 && QByteArray(argv[1]) == "--dite")
        return child(argc, argv, QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));

    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString program = dir.path() + QLatin1Char('/');
    testsupport::InstalaceOkrsku inst;
    inst.typy = {1, 2};
    inst.zapis(program);

    const int runs = 15;
    std::printf("%-28s %10s %10s %10s\n", "start to window shown", "min ms", "median ms", "max ms");
    for (const char *mode : {"prazdne", "text", "velomir"}) {
        std::vector<double> times;
        for (int i = 0; i < runs; ++i) {
            const double ms = sample(QCoreApplication::applicationFilePath(), QString::fromLatin1(mode), program);
            if (ms < 0) {
                std::fprintf(stderr, "Měření „%s“ selhalo.\n", mode);
                return 1;
            }
            times.push_back(ms);
        }
        std::sort(times.begin(), times.end());
        const char *nazev = mode == QByteArray("velomir") ? "Velomir (precinct 00999)"
                            : mode == QByteArray("text")  ? "QMainWindow with text"
                                                          : "empty QMainWindow";
        std::printf("%-28s %10.1f %10.1f %10.1f\n", nazev, times.front(), times[times.size() / 2], times.back());
    }
    return 0;
}
