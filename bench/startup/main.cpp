// Time from process start to the main window shown, for Velomir's real start-up path
// (single-instance lock, directories, station and register files, menu) beside two
// plain Qt main windows started the same way in the same run: an empty one, and one
// with a menu, a label and a status bar. The empty window draws no text and so never
// starts the font system (fontconfig reading its configuration, the font files, text
// shaping); the one with text shows what any window with text pays for that.
//
// The parent starts itself as a child for each sample and measures the wall time until
// the child reports that its window is exposed.
//
// `bench_startup --instalace PROGRAM_FOLDER` (on an X display) also times the installed
// Velomir of an installation made from the medium (stripped, with the medium's runtime)
// against the build's own Velomir with the system's Qt, each started as the desktop
// entry starts it (precinct 00999, its folder as working directory) until its first
// window is mapped on the X server.

#include "entry/PorizeniDat.h"
#include "platform/CeskeProstredi.h"
#include "shell/SpusteniVelomiru.h"
#include "shell/TZQ_menu.h"
#include "support/InstalaceOkrsku.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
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
#include <poll.h>
#include <xcb/xcb.h>

namespace {

int child(int argc, char *argv[], const QString &mode, const QString &dir)
{
    QApplication app(argc, argv);
    std::unique_ptr<SpusteniVelomiru> spusteni;
    std::unique_ptr<QMainWindow> prazdne;
    QWidget *w = nullptr;
    if (mode == QLatin1String("velomir")) {
        QTextStream chyby(stderr);
        if (Status s = platform::nastavCeskeProstredi(app); !s.ok())
            chyby << s.error() << Qt::endl;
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

// Start of `program` until the X server maps its first top-level window.
double sampleMapped(xcb_connection_t *x, const QString &program, const QString &folder)
{
    while (xcb_generic_event_t *e = xcb_poll_for_event(x))
        std::free(e);
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(folder);
    QElapsedTimer t;
    t.start();
    p.start(program, {QStringLiteral("00999")});
    double ms = -1;
    pollfd fd{xcb_get_file_descriptor(x), POLLIN, 0};
    while (ms < 0 && t.elapsed() < 20000) {
        xcb_generic_event_t *e = xcb_poll_for_event(x);
        if (!e) {
            ::poll(&fd, 1, 5);
            continue;
        }
        if ((e->response_type & 0x7f) == XCB_MAP_NOTIFY)
            ms = double(t.nsecsElapsed()) / 1e6;
        std::free(e);
    }
    p.kill();
    p.waitForFinished(10000);
    return ms;
}

// The installed Velomir against the build's, both as their desktop entry starts them.
int compareInstalled(const QString &installed)
{
    xcb_connection_t *x = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(x)) {
        std::fprintf(stderr, "Bez displeje X nelze měřit instalovaný program.\n");
        return 1;
    }
    xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(x)).data;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(x, screen->root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(x);

    // The build's program in a copy of the installation without the medium's runtime.
    QTemporaryDir dir;
    const QString build = dir.path() + QStringLiteral("/Velomir/");
    const QDir from(installed);
    QDirIterator it(from.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString rel = from.relativeFilePath(it.next());
        if (rel.startsWith(QLatin1String("runtime/")) || rel == QLatin1String("qt.conf") ||
            rel == QLatin1String("Velomir"))
            continue;
        QDir().mkpath(QFileInfo(build + rel).absolutePath());
        QFile::copy(from.filePath(rel), build + rel);
    }
    QFile::copy(QCoreApplication::applicationDirPath() + QStringLiteral("/Velomir"), build + QStringLiteral("Velomir"));

    const int runs = 15;
    const struct
    {
        const char *name;
        QString folder;
    } programs[] = {{"Velomir installed (medium)", QDir(installed).absolutePath() + QLatin1Char('/')},
                    {"Velomir of the build tree", build}};
    std::printf("%-28s %10s %10s %10s\n", "start to window mapped", "min ms", "median ms", "max ms");
    for (const auto &p : programs) {
        std::vector<double> times;
        for (int i = 0; i < runs; ++i) {
            const double ms = sampleMapped(x, p.folder + QStringLiteral("Velomir"), p.folder);
            if (ms < 0) {
                std::fprintf(stderr, "Měření „%s“ selhalo.\n", p.name);
                return 1;
            }
            times.push_back(ms);
        }
        std::sort(times.begin(), times.end());
        std::printf("%-28s %10.1f %10.1f %10.1f\n", p.name, times.front(), times[times.size() / 2], times.back());
    }
    xcb_disconnect(x);
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc == 4 && QByteArray(argv[1]) == "--dite")
        return child(argc, argv, QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));

    QCoreApplication app(argc, argv);
    if (argc == 3 && QByteArray(argv[1]) == "--instalace")
        return compareInstalled(QString::fromLocal8Bit(argv[2]));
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
