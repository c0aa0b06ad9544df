/*
 * Runs the built zqtool as a child process, feeds it the input, waits up to three minutes for it
 * to end and collects its output. A failure to start or to end in time is reported as a test
 * failure.
 */
#include "support/Zqtool.h"

#include "TestPaths.h"

#include <QProcess>
#include <gtest/gtest.h>

namespace testsupport {

Beh zqtool(const QStringList &args, const QByteArray &vstup)
{
    QProcess p;
    p.start(QStringLiteral(VELO_BIN_DIR "/zqtool"), args);
    Beh b;
    if (!p.waitForStarted()) {
        ADD_FAILURE() << "zqtool did not start: " << p.errorString().toStdString();
        return b;
    }
    if (!vstup.isEmpty())
        p.write(vstup);
    // Closing the write channel ends the child's input.
    p.closeWriteChannel();
    // Printing the whole demonstration record takes a while on a loaded machine.
    if (!p.waitForFinished(180000)) {
        ADD_FAILURE() << "zqtool " << args.join(QLatin1Char(' ')).toStdString() << " did not end";
        p.kill();
        p.waitForFinished();
    } else if (p.exitStatus() == QProcess::NormalExit) {
        b.kod = p.exitCode();
    }
    b.bajty = p.readAllStandardOutput();
    b.out = QString::fromUtf8(b.bajty);
    b.err = QString::fromUtf8(p.readAllStandardError());
    return b;
}

} // namespace testsupport
