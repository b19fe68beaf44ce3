#pragma once
// One running instance of the program: a lock file in the data folder.
//
//   SingleInstance instance;
//   if (!instance.tryAcquire()) {
//       instance.failure() == HeldByRunningProgram: show "Quendra is running!"
//       instance.failure() == FolderUnusable: say that instance.folder() cannot be written
//       instance.failure() == DiskFull: say that the disk of instance.folder() is full
//   }
//
// The lock is held until the object is destroyed (or release()). Only a lock whose owner is a
// live program refuses: a lock left behind by a run that crashed (its process no longer exists,
// or the file was left half written) is taken over.
#include <QString>
#include <memory>

class QLockFile;

namespace quendra {

class SingleInstance {
public:
    enum class Failure {
        None,
        HeldByRunningProgram,  // another live program holds the lock
        FolderUnusable,        // the folder cannot be created or written
        DiskFull,              // the folder's disk has no room left for the lock file
    };

    // The lock file lies in `folder` (default: the data folder).
    explicit SingleInstance(const QString& folder = QString());
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // True when this is now the only running instance; otherwise failure() says why.
    bool tryAcquire();
    void release();
    bool isAcquired() const { return m_acquired; }
    Failure failure() const { return m_failure; }
    QString folder() const { return m_folder; }
    QString lockFileName() const { return m_fileName; }

private:
    QString m_folder;
    QString m_fileName;
    std::unique_ptr<QLockFile> m_lock;
    bool m_acquired = false;
    Failure m_failure = Failure::None;
};

}  // namespace quendra
