#pragma once
// One running instance of the program: a lock file in the data folder.
//
//   SingleInstance instance;
//   if (!instance.tryAcquire()) { show "Quendra is running!"; return; }
//
// The lock is held until the object is destroyed (or release()). A lock left behind by a run
// that crashed (its process no longer exists) is taken over.
#include <QString>
#include <memory>

class QLockFile;

namespace quendra {

class SingleInstance {
public:
    // The lock file lies in `folder` (default: the data folder).
    explicit SingleInstance(const QString& folder = QString());
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // True when this is now the only running instance.
    bool tryAcquire();
    void release();
    bool isAcquired() const { return m_acquired; }
    QString lockFileName() const { return m_fileName; }

private:
    QString m_fileName;
    std::unique_ptr<QLockFile> m_lock;
    bool m_acquired = false;
};

}  // namespace quendra
