#include "platform/TExecuteThread.h"

#include <QProcess>
#include <csignal>
#include <unistd.h>

namespace platform {

TExecuteThread::TExecuteThread(QString program, QStringList argumenty, int limitMs,
                               std::shared_ptr<std::atomic<bool>> dobehl, QObject *parent)
    : QThread(parent), m_program(std::move(program)), m_argumenty(std::move(argumenty)), m_limitMs(limitMs),
      m_dobehl(std::move(dobehl))
{
}

void TExecuteThread::run()
{
    QProcess p;
    p.setProgram(m_program);
    p.setArguments(m_argumenty);
    p.setStandardInputFile(QProcess::nullDevice());
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    // Its own process group, so that a helper's own children go with it on a kill.
    p.setChildProcessModifier([] { ::setpgid(0, 0); });
    p.start();
    if (!p.waitForStarted(5000)) {
        m_result = -1;
        return; // the caller waits its full time, as for a program that never ends
    }
    const qint64 pid = p.processId();
    if (!p.waitForFinished(m_limitMs)) {
        ::kill(-pid_t(pid), SIGKILL);
        p.waitForFinished(2000);
        m_result = 1;
    } else {
        m_result = p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0 ? 0 : 1;
    }
    if (m_dobehl)
        m_dobehl->store(true);
}

} // namespace platform
