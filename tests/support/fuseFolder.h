#pragma once
// A FUSE file system over a folder of the test's own that does what the
// folder does, but as a file system the test chooses: one that refuses every
// change of mode or owner (some FUSE file systems, a vfat stick mounted for
// another user), one that answers chmod with success and sets nothing (others
// do), or one whose sync takes its time (a slow USB disk, a network
// home), or one that holds a write the test names until the test lets it
// go (a disk that stopped answering). It is mounted in a mount namespace of the calling thread's own, which
// the processes that thread starts from then on inherit; no other process
// sees it. Needs root; a test skips without it.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

struct fuse;

namespace quorixtest {

class FuseFolder
{
public:
    FuseFolder() = default;
    // Unmounts it, after the call it is serving.
    ~FuseFolder();
    FuseFolder(const FuseFolder&) = delete;
    FuseFolder& operator=(const FuseFolder&) = delete;

    // What it does with a change of mode or owner.
    enum class Modes {
        Kept,      // as the folder below does
        Refused,   // chmod and chown fail with EPERM
        Ignored,   // every file made 0644, chmod answered with success and nothing changed
    };
    struct Behaviour {
        Modes modes = Modes::Kept;
    };

    // Mounts the file system over backing at mountPoint, served by a thread
    // of this process. False when that cannot be done here.
    bool mount(const QString& backing, const QString& mountPoint, Behaviour behaviour);

    // From now on each sync waits this long before it is made.
    void setSyncDelay(std::chrono::milliseconds delay) { m_syncDelayMs.store(int(delay.count())); }
    // The syncs asked of it so far.
    int syncsAsked() const { return m_syncsAsked.load(); }
    // The syncs it has made and is answering, the delay over.
    int syncsAnswered() const { return m_syncsAnswered.load(); }
    // From now on a write whose bytes hold `text` waits, before it is made,
    // until releaseWrites() or the unmount; one thread serves every call, so
    // every other call of the file system waits behind it meanwhile.
    void holdWritesOf(const QByteArray& text);
    void releaseWrites();
    // The writes held so far, those let go included.
    int writesHeld() const { return m_writesHeld.load(); }
    // The file of each sync asked so far, in order: its path below the
    // mount point, from "/".
    QStringList syncedFiles() const
    {
        const std::lock_guard<std::mutex> lock(m_syncedMutex);
        return m_synced;
    }

private:
    friend struct FuseFolderOps;
    QByteArray m_backing;
    Behaviour m_behaviour;
    std::atomic<int> m_syncDelayMs{0};
    std::atomic<int> m_syncsAsked{0};
    std::atomic<int> m_syncsAnswered{0};
    mutable std::mutex m_syncedMutex;
    QStringList m_synced;
    std::mutex m_holdMutex;
    std::condition_variable m_released;
    QByteArray m_heldText;   // guarded by m_holdMutex; empty: none held
    std::atomic<int> m_writesHeld{0};
    fuse* m_fs = nullptr;
    std::thread m_server;
};

} // namespace quorixtest
