#pragma once

#include <QString>
#include <QStringList>
#include <QThread>
#include <atomic>
#include <memory>

namespace platform {

// Runs an outside program hidden on a worker thread: no shell (arguments as a list),
// standard input from the null device, in its own process group, which is killed as a
// whole when the time limit runs out.
class TExecuteThread : public QThread
{
    Q_OBJECT
public:
    // `dobehl` is set when the program has ended or was killed (not when it never started).
    TExecuteThread(QString program, QStringList argumenty, int limitMs, std::shared_ptr<std::atomic<bool>> dobehl,
                   QObject *parent = nullptr);

    // -1: the program could not be started; 0: it ended with exit code 0; 1: any other
    // end (other exit code, crash, killed after the time limit).
    int Result() const { return m_result.load(); }

protected:
    void run() override;

private:
    QString m_program;
    QStringList m_argumenty;
    int m_limitMs;
    std::shared_ptr<std::atomic<bool>> m_dobehl;
    std::atomic<int> m_result{-1};
};

} // namespace platform
