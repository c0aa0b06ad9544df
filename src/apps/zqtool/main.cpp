#include "Prikazy.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

void printOverview(QTextStream &out)
{
    out << "zqtool – nástroj příkazové řádky pro data okrskových volebních komisí\n\n"
        << "Použití: zqtool PŘÍKAZ [VOLBY] [ARGUMENTY]\n"
        << "         zqtool PŘÍKAZ --help   podrobnosti k příkazu\n\n"
        << "Příkazy:\n";
    QList<Prikaz> prikazy = vsechnyPrikazy();
    std::sort(prikazy.begin(), prikazy.end(), [](const Prikaz &a, const Prikaz &b) { return a.nazev < b.nazev; });
    for (const Prikaz &p : prikazy)
        out << "  " << p.nazev.leftJustified(18) << p.popis << "\n";
}

// The GUI application asks for the user's runtime folder and warns in English on the
// error output when the session has none (a cron job, a remote shell). Give it the
// folder it would fall back to, when that is safely ours (kept, as Qt keeps it).
void zajistiBehovyAdresar()
{
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        return;
    const uid_t uid = ::geteuid();
    auto nasAdresar = [uid](const QByteArray &cesta) {
        struct stat st;
        return ::lstat(cesta.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == uid &&
               (st.st_mode & 0777) == 0700;
    };
    const QByteArray cesta = QFile::encodeName(QDir::tempPath()) + "/runtime-" + QByteArray::number(uid);
    // A folder of that name that is not ours stays unused: Qt's own warning then tells.
    if (nasAdresar(cesta) || (::mkdir(cesta.constData(), 0700) == 0 && nasAdresar(cesta)))
        qputenv("XDG_RUNTIME_DIR", cesta);
}

// Commands that draw need the GUI application object, the others do not.
std::unique_ptr<QCoreApplication> vytvorAplikaci(int &argc, char *argv[])
{
    bool grafika = false;
    if (argc > 1) {
        const QString nazev = QString::fromLocal8Bit(argv[1]);
        for (const Prikaz &p : vsechnyPrikazy())
            grafika = grafika || (p.nazev == nazev && (p.priznaky & PrikazGrafika));
    }
    if (!grafika)
        return std::make_unique<QCoreApplication>(argc, argv);
    zajistiBehovyAdresar();
    // A command-line tool shows nothing: offscreen, whether a display is there or not.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    return std::make_unique<QGuiApplication>(argc, argv);
}

} // namespace

int main(int argc, char *argv[])
{
    const std::unique_ptr<QCoreApplication> aplikace = vytvorAplikaci(argc, argv);
    QCoreApplication &app = *aplikace;
    QTextStream out(stdout);
    QTextStream err(stderr);
    QStringList args = app.arguments().mid(1);

    if (args.isEmpty()) {
        printOverview(err);
        return KodChybnePouziti;
    }
    const QString name = args.takeFirst();
    if (name == QLatin1String("--help") || name == QLatin1String("-h") || name == QLatin1String("napoveda")) {
        printOverview(out);
        return 0;
    }
    for (const Prikaz &p : vsechnyPrikazy()) {
        if (p.nazev != name)
            continue;
        if (!(p.priznaky & PrikazVlastniNapoveda) &&
            (args.contains(QLatin1String("--help")) || args.contains(QLatin1String("-h")))) {
            out << "Použití: " << p.pouziti << "\n\n" << p.popis << "\n";
            return 0;
        }
        return p.spust(args, out, err);
    }
    err << "Neznámý příkaz „" << name << "“.\n\n";
    printOverview(err);
    return KodChybnePouziti;
}
