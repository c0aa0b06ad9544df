#pragma once

#include <QLockFile>
#include <QString>
#include <memory>

namespace platform {

// Guarantees that two instances of a program never run at once. The lock lives in
// the user's runtime directory; a lock left behind by a crashed instance is taken over.
class SingleInstance
{
public:
    // `name` identifies the program; `directory` overrides the runtime location (tests).
    explicit SingleInstance(const QString &name, const QString &directory = QString());
    ~SingleInstance();

    // True when this process now holds the lock.
    bool tryLock();

private:
    std::unique_ptr<QLockFile> m_lock;
};

} // namespace platform
