#include "platform/SingleInstance.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QStorageInfo>
#include <QThread>

#include "platform/DataFolder.h"

namespace quendra {

namespace {
// No room for even a small file on the folder's disk.
bool diskFull(const QString& folder)
{
    const QStorageInfo disk(folder);
    return disk.isValid() && disk.isReady() && disk.bytesAvailable() < 64 * 1024;
}
}  // namespace

SingleInstance::SingleInstance(const QString& folder)
{
    m_folder = QDir::cleanPath(folder.isEmpty() ? dataFolder() : folder);
    QDir().mkpath(m_folder);
    m_fileName = QDir(m_folder).filePath(QStringLiteral("Quendra.lock"));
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
    m_failure = Failure::None;
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (m_lock->tryLock(0)) {
            m_acquired = true;
            return true;
        }
        if (m_lock->error() != QLockFile::LockFailedError) {
            // No lock file could be made: the folder is missing, not a folder, read-only, or
            // its disk is full (which the user mends differently).
            m_failure = m_lock->error() != QLockFile::PermissionError && diskFull(m_folder) ? Failure::DiskFull
                                                                                          : Failure::FolderUnusable;
            return false;
        }
        qint64 pid = 0;
        QString host, app;
        if (m_lock->getLockInfo(&pid, &host, &app) && pid > 0) {
            // A readable lock that QLockFile did not take over: its owner is alive.
            m_failure = Failure::HeldByRunningProgram;
            return false;
        }
        // A lock file without an owner: the run that made it ended while writing it, or is
        // writing it this very moment. Give a starting program time to finish, then take it.
        if (attempt == 0) {
            QThread::msleep(200);
            if (m_lock->getLockInfo(&pid, &host, &app) && pid > 0) {
                m_failure = Failure::HeldByRunningProgram;
                return false;
            }
            m_lock->removeStaleLockFile();
        }
    }
    m_failure = QFileInfo(m_fileName).exists() ? Failure::HeldByRunningProgram
                                               : Failure::FolderUnusable;
    return false;
}

void SingleInstance::release()
{
    if (m_acquired)
        m_lock->unlock();
    m_acquired = false;
}

}  // namespace quendra
