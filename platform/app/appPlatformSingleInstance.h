#pragma once

#include <QString>

// The per-user single-instance lock. It is an advisory lock on a file named
// after the instance key in the user's runtime folder; the kernel drops it
// when its owner ends, however it ends, so a crashed or killed instance never
// blocks the next start.
class AppSingleInstanceLock
{
public:
    // `dataFolder` is the user's private data folder: when the session names
    // no runtime folder, the lock file goes into a folder inside it.
    AppSingleInstanceLock(const QString& key, const QString& dataFolder);
    ~AppSingleInstanceLock();

    AppSingleInstanceLock(const AppSingleInstanceLock&) = delete;
    AppSingleInstanceLock& operator=(const AppSingleInstanceLock&) = delete;

    // Takes the lock for the life of this object; false when another process
    // holds it or the lock file cannot be opened.
    bool tryLock();
    bool isLocked() const { return m_fd >= 0; }
    QString lockFilePath() const { return m_path; }

private:
    QString m_dataFolder;
    QString m_path;
    int m_fd = -1;
};
