#include "Prikazy.h"

#include "print/Pisma.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <cstdio>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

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
    const bool grafika = argc > 1 && PotrebujeGrafiku({QString::fromLocal8Bit(argv[1])});
    if (!grafika)
        return std::make_unique<QCoreApplication>(argc, argv);
    zajistiBehovyAdresar();
    // A command-line tool shows nothing: offscreen, whether a display is there or not.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    auto app = std::make_unique<QGuiApplication>(argc, argv);
    // Printouts measure with the fonts beside the program, where it brings them.
    if (Result<int> p = pisma::NactiPismaProgramu(); !p.ok())
        QTextStream(stderr) << p.error() << Qt::endl;
    return app;
}

} // namespace

int main(int argc, char *argv[])
{
    const std::unique_ptr<QCoreApplication> aplikace = vytvorAplikaci(argc, argv);
    QCoreApplication &app = *aplikace;
    QTextStream out(stdout);
    QTextStream err(stderr);
    return SpustZqtool(app.arguments().mid(1), out, err);
}
