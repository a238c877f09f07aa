// Implements FuseFolder: each FUSE call is passed through to the same path under the backing
// folder, except that creation, chmod and chown follow the chosen Modes, each fsync is recorded
// and can be delayed, and a write holding the named text waits until it is released. mount()
// enters a mount namespace of its own, builds the operation table, creates and mounts the fuse
// instance with this object as its private data, and runs the library's loop on a thread. The
// operations find the object again through the fuse context. The destructor lets held writes go,
// stops the loop, unmounts, joins the thread and frees the instance, in that order.
// FUSE_USE_VERSION 31 selects the libfuse 3 interface whose signatures the operations follow.
#define FUSE_USE_VERSION 31

#include "fuseFolder.h"

#include <QFile>

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <fuse.h>
#include <sched.h>
#include <string>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace quorixtest {

// The file system's calls, on the folder of the FuseFolder mounted.
struct FuseFolderOps {
    // The private data is the object handed to fuse_new() in mount(), and returned again by
    // init().
    static FuseFolder& folder() { return *static_cast<FuseFolder*>(fuse_get_context()->private_data); }

    // FUSE paths start at "/", so "/a.xml" maps to the backing folder followed by "/a.xml".
    static std::string real(const char* path) { return folder().m_backing.toStdString() + path; }

    // Turns the libc convention (-1 with errno set) into FUSE's negative errno; any success
    // becomes 0, so this fits only calls whose positive result is not needed.
    static int result(int rc) { return rc < 0 ? -errno : 0; }

    static int getattr(const char* path, struct stat* st, fuse_file_info* fi)
    {
        // A call on an open file comes with its file info, and then the descriptor is used, which
        // still works once the file has been removed.
        return result(fi ? ::fstat(int(fi->fh), st) : ::lstat(real(path).c_str(), st));
    }

    static int opened(int fd, fuse_file_info* fi)
    {
        if (fd < 0)
            return -errno;
        // The descriptor kept here is what read, write, fsync, release and the other calls on an
        // open file use.
        fi->fh = uint64_t(fd);
        return 0;
    }

    static int create(const char* path, mode_t mode, fuse_file_info* fi)
    {
        // Under Ignored a new file is always made 0644, whatever mode was asked for.
        const bool ignored = folder().m_behaviour.modes == FuseFolder::Modes::Ignored;
        return opened(::open(real(path).c_str(), fi->flags, ignored ? 0644 : mode), fi);
    }

    static int open(const char* path, fuse_file_info* fi) { return opened(::open(real(path).c_str(), fi->flags), fi); }

    static int read(const char*, char* buffer, size_t size, off_t offset, fuse_file_info* fi)
    {
        const ssize_t n = ::pread(int(fi->fh), buffer, size, offset);
        // A read answers with the number of bytes read, not with 0.
        return n < 0 ? -errno : int(n);
    }

    static int write(const char*, const char* buffer, size_t size, off_t offset, fuse_file_info* fi)
    {
        FuseFolder& f = folder();
        {
            std::unique_lock<std::mutex> lock(f.m_holdMutex);
            // The held text is looked for only within the bytes of this one write.
            if (!f.m_heldText.isEmpty() && QByteArray::fromRawData(buffer, int(size)).contains(f.m_heldText)) {
                f.m_writesHeld.fetch_add(1);
                // The wait lets go of the mutex, so releaseWrites() can take it; it ends only once
                // the held text has been cleared.
                f.m_released.wait(lock, [&] { return f.m_heldText.isEmpty(); });
            }
        }
        const ssize_t n = ::pwrite(int(fi->fh), buffer, size, offset);
        return n < 0 ? -errno : int(n);
    }

    static int release(const char*, fuse_file_info* fi) { return result(::close(int(fi->fh))); }

    static int fsync(const char* path, int, fuse_file_info* fi)
    {
        FuseFolder& f = folder();
        {
            const std::lock_guard<std::mutex> lock(f.m_syncedMutex);
            // A sync without a path is recorded as an empty string.
            f.m_synced.append(path ? QFile::decodeName(path) : QString());
        }
        // Asked is counted before the delay and answered after it, so a test sees a sync in
        // progress as asked being greater than answered.
        f.m_syncsAsked.fetch_add(1);
        // The time a sync takes is what this file system is for: a slow disk.
        if (const int delay = f.m_syncDelayMs.load())
            std::this_thread::sleep_for(std::chrono::milliseconds(delay));
        const int made = result(::fsync(int(fi->fh)));
        f.m_syncsAnswered.fetch_add(1);
        return made;
    }

    static int rename(const char* from, const char* to, unsigned int flags)
    {
        // A rename with flags, such as one that must not replace its target, is refused.
        return flags != 0 ? -EINVAL : result(::rename(real(from).c_str(), real(to).c_str()));
    }

    static int unlink(const char* path) { return result(::unlink(real(path).c_str())); }

    static int chmod(const char* path, mode_t mode, fuse_file_info* fi)
    {
        switch (folder().m_behaviour.modes) {
        case FuseFolder::Modes::Refused:
            return -EPERM;
        case FuseFolder::Modes::Ignored: {
            // What the file is asked to be is of no matter here, but a file
            // that is not there is still said.
            struct stat st {};
            // Success when the file is there, otherwise the error that the stat gives.
            return result(fi ? ::fstat(int(fi->fh), &st) : ::lstat(real(path).c_str(), &st));
        }
        case FuseFolder::Modes::Kept:
            break;
        }
        return result(fi ? ::fchmod(int(fi->fh), mode) : ::chmod(real(path).c_str(), mode));
    }

    static int chown(const char* path, uid_t uid, gid_t gid, fuse_file_info* fi)
    {
        // Only Refused changes chown; under Ignored an owner change goes through to the folder
        // below.
        if (folder().m_behaviour.modes == FuseFolder::Modes::Refused)
            return -EPERM;
        return result(fi ? ::fchown(int(fi->fh), uid, gid) : ::lchown(real(path).c_str(), uid, gid));
    }

    static int mkdir(const char* path, mode_t mode) { return result(::mkdir(real(path).c_str(), mode)); }

    static int rmdir(const char* path) { return result(::rmdir(real(path).c_str())); }

    static int readdir(const char* path, void* buffer, fuse_fill_dir_t fill, off_t, fuse_file_info*,
                       fuse_readdir_flags)
    {
        DIR* dir = ::opendir(real(path).c_str());
        if (!dir)
            return -errno;
        // Each entry is given without attributes and at offset 0, so the whole listing, "." and
        // ".." included, goes out in one call.
        while (const dirent* entry = ::readdir(dir))
            fill(buffer, entry->d_name, nullptr, 0, fuse_fill_dir_flags(0));
        ::closedir(dir);
        return 0;
    }

    static int access(const char* path, int mode) { return result(::access(real(path).c_str(), mode)); }

    static int truncate(const char* path, off_t size, fuse_file_info* fi)
    {
        return result(fi ? ::ftruncate(int(fi->fh), size) : ::truncate(real(path).c_str(), size));
    }

    static int utimens(const char* path, const timespec times[2], fuse_file_info* fi)
    {
        return result(fi ? ::futimens(int(fi->fh), times) : ::utimensat(AT_FDCWD, real(path).c_str(), times, AT_SYMLINK_NOFOLLOW));
    }

    static int readlink(const char* path, char* buffer, size_t size)
    {
        // One byte is kept free for the terminating NUL that FUSE expects; a longer target is cut
        // short, and success is 0, not the length.
        const ssize_t n = ::readlink(real(path).c_str(), buffer, size - 1);
        if (n < 0)
            return -errno;
        buffer[n] = '\0';
        return 0;
    }

    static int symlink(const char* to, const char* path) { return result(::symlink(to, real(path).c_str())); }

    static int link(const char* from, const char* to) { return result(::link(real(from).c_str(), real(to).c_str())); }

    static int statfs(const char* path, struct statvfs* st) { return result(::statvfs(real(path).c_str(), st)); }

    // A file removed while open goes at once, rather than under a hidden name
    // of the library's that would stand beside the test's files.
    static void* init(fuse_conn_info*, fuse_config* config)
    {
        config->hard_remove = 1;
        // What init returns becomes the private data of every later call's context.
        return fuse_get_context()->private_data;
    }
};

bool FuseFolder::mount(const QString& backing, const QString& mountPoint, Behaviour behaviour)
{
    // A second mount on the same object fails.
    if (m_fs)
        return false;
    m_backing = QFile::encodeName(backing);
    m_behaviour = behaviour;
    // The new mount namespace is the calling thread's own; making every mount below "/" private
    // then keeps the coming FUSE mount from reaching the namespace it came from. Both calls need
    // root, hence false without it.
    if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return false;
    // Static, so the table is built once and outlives every mount made from it.
    static fuse_operations ops = [] {
        fuse_operations o{};
        o.getattr = FuseFolderOps::getattr;
        o.create = FuseFolderOps::create;
        o.open = FuseFolderOps::open;
        o.read = FuseFolderOps::read;
        o.write = FuseFolderOps::write;
        o.release = FuseFolderOps::release;
        o.fsync = FuseFolderOps::fsync;
        o.rename = FuseFolderOps::rename;
        o.unlink = FuseFolderOps::unlink;
        o.chmod = FuseFolderOps::chmod;
        o.chown = FuseFolderOps::chown;
        o.mkdir = FuseFolderOps::mkdir;
        o.rmdir = FuseFolderOps::rmdir;
        o.readdir = FuseFolderOps::readdir;
        o.access = FuseFolderOps::access;
        o.truncate = FuseFolderOps::truncate;
        o.utimens = FuseFolderOps::utimens;
        o.readlink = FuseFolderOps::readlink;
        o.symlink = FuseFolderOps::symlink;
        o.link = FuseFolderOps::link;
        o.statfs = FuseFolderOps::statfs;
        o.init = FuseFolderOps::init;
        return o;
    }();
    // The arguments are the program name alone: no options.
    static char program[] = "fuseFolder";
    static char* argv[] = {program, nullptr};
    fuse_args args = FUSE_ARGS_INIT(1, argv);
    m_fs = fuse_new(&args, &ops, sizeof ops, this);
    // The library copied the arguments it parses and keeps nothing of them.
    fuse_opt_free_args(&args);
    if (!m_fs)
        return false;
    // On a failed mount the instance is freed and m_fs reset, so a later mount() can try again.
    if (fuse_mount(m_fs, QFile::encodeName(mountPoint).constData()) != 0) {
        fuse_destroy(m_fs);
        m_fs = nullptr;
        return false;
    }
    // fuse_loop is the single-threaded loop: this one thread serves every call until fuse_exit().
    m_server = std::thread([fs = m_fs] { fuse_loop(fs); });
    return true;
}

void FuseFolder::holdWritesOf(const QByteArray& text)
{
    const std::lock_guard<std::mutex> lock(m_holdMutex);
    // An empty text means no hold, as write() checks.
    m_heldText = text;
}

void FuseFolder::releaseWrites()
{
    {
        const std::lock_guard<std::mutex> lock(m_holdMutex);
        // Cleared under the lock before the notify, so each waiting write finds its condition true
        // when it wakes.
        m_heldText.clear();
    }
    m_released.notify_all();
}

FuseFolder::~FuseFolder()
{
    // Never mounted, or the mount failed: nothing to undo.
    if (!m_fs)
        return;
    // A write held would keep the one thread that serves the calls, and the
    // unmount waits for it.
    releaseWrites();
    // The loop is stopped and the file system unmounted first; only once the thread has been
    // joined is the instance freed, since the thread still uses it until then.
    fuse_exit(m_fs);
    fuse_unmount(m_fs);
    if (m_server.joinable())
        m_server.join();
    fuse_destroy(m_fs);
}

} // namespace quorixtest
