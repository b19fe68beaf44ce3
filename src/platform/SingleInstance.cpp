#include "platform/SingleInstance.h"

#include <QDir>
#include <QLockFile>

#include "platform/DataFolder.h"

namespace quendra {

SingleInstance::SingleInstance(const QString& folder)
{
    const QString dir = folder.isEmpty() ? dataFolder() : folder;
    QDir().mkpath(dir);
    m_fileName = QDir(dir).filePath(QStringLiteral("Quendra.lock"));
    m_lock = std::make_unique<QLockFile>(m_fileName);
    // Never stale by age: a long session keeps its lock. A lock whose process is gone is still
    // recognised as stale (QLockFile checks the owner's process) and taken over.
    m_lock->setStaleLockTime(0);
}

SingleInstance::~SingleInstance()
{
    release();
}

bool SingleInstance::tryAcquire()
{
    if (m_acquired)
        return true;
    m_acquired = m_lock->tryLock(0);
    return m_acquired;
}

void SingleInstance::release()
{
    if (m_acquired)
        m_lock->unlock();
    m_acquired = false;
}

}  // namespace quendra
