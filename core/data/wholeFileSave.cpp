#include "wholeFileSave.h"

#include "appPlatformQuitSignals.h"
#include "diagnostics.h"

#include <QFile>
#include <QList>
#include <QRandomGenerator>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <optional>
#include <tuple>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>
#include <utility>

namespace wholeFile {

namespace {

std::atomic<BeforeReplaceHook> g_beforeReplace{nullptr};
std::atomic<SaveStepHook> g_saveStep{nullptr};

void stepDone(SaveStep step, const QString& name)
{
    if (const SaveStepHook hook = g_saveStep.load())
        hook(step, name);
}

// A descriptor closed when it goes.
class OwnedFd
{
public:
    explicit OwnedFd(int fd = -1) : m_fd(fd) {}
    OwnedFd(const OwnedFd&) = delete;
    OwnedFd& operator=(const OwnedFd&) = delete;
    ~OwnedFd() { reset(); }
    void reset(int fd = -1)
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = fd;
    }
    int get() const { return m_fd; }
    bool valid() const { return m_fd >= 0; }
    int release() { return std::exchange(m_fd, -1); }

private:
    int m_fd;
};

QString plantedLinkReason()
{
    return QStringLiteral("a link of another user, in a folder others can write");
}

// The folder part and the name part of a path as the kernel splits it: a
// name alone is in the current folder.
std::pair<QByteArray, QByteArray> splitPath(const QByteArray& path)
{
    const int slash = path.lastIndexOf('/');
    if (slash < 0)
        return {QByteArray(), path};
    return {path.left(slash + 1), path.mid(slash + 1)};
}

// The names of the folders in a path, in order; empty names and "." change
// nothing and are left out.
QList<QByteArray> folderNames(const QByteArray& path)
{
    QList<QByteArray> names = path.split('/');
    names.removeAll(QByteArray());
    names.removeAll(QByteArray("."));
    return names;
}

// What a link's target is, as it stands in the link.
std::optional<QByteArray> linkText(int folder, const QByteArray& name)
{
    QByteArray text(PATH_MAX, Qt::Uninitialized);
    const ssize_t n = ::readlinkat(folder, name.constData(), text.data(), std::size_t(text.size()));
    if (n < 0 || n >= text.size()) {
        if (n >= 0)
            errno = ENAMETOOLONG;
        return std::nullopt;
    }
    text.truncate(int(n));
    return text;
}

// A path walked one name at a time on descriptors, as the kernel would walk
// it, but with each link met looked at before it is followed. Steps return 0,
// an errno value, or kPlanted for a link the rule refuses.
constexpr int kPlanted = -1;

class PathWalk
{
public:
    // Where the path (or a link's text) starts: the root for an absolute
    // one, else the folder the walk stands in (at first the current folder).
    int startAt(const QByteArray& path)
    {
        if (path.startsWith('/') || !m_folder.valid()) {
            const int fd = ::open(path.startsWith('/') ? "/" : ".", O_PATH | O_DIRECTORY | O_CLOEXEC);
            if (fd < 0)
                return errno;
            m_folder.reset(fd);
        }
        return 0;
    }

    // Goes down the folders named, one at a time, following links by the
    // rule; with make, a folder not there is made (the last one for the user
    // alone).
    int down(QList<QByteArray> names, bool make = false)
    {
        while (!names.isEmpty()) {
            const QByteArray next = names.takeFirst();
            int fd = ::openat(m_folder.get(), next.constData(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (fd < 0 && errno == ENOENT && make
                && (::mkdirat(m_folder.get(), next.constData(), names.isEmpty() ? 0700 : 0777) == 0 || errno == EEXIST))
                fd = ::openat(m_folder.get(), next.constData(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (fd >= 0) {
                m_folder.reset(fd);
                continue;
            }
            // A link is refused as a folder when it is not followed: ENOTDIR
            // with O_PATH, ELOOP without.
            const int error = errno;
            struct stat at {};
            if ((error != ENOTDIR && error != ELOOP)
                || ::fstatat(m_folder.get(), next.constData(), &at, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISLNK(at.st_mode))
                return error;
            // The kernel's own links (a process's folder, its descriptors)
            // lead to what is open, not to a text: walking their text again
            // would find whatever stands at that path now.
            if (inKernelFolder()) {
                if (const int refused = trusted(at))
                    return refused;
                fd = ::openat(m_folder.get(), next.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
                if (fd < 0)
                    return errno;
                m_folder.reset(fd);
                continue;
            }
            QByteArray text;
            if (const int refused = follow(next, at, &text))
                return refused;
            names = folderNames(text) + names;
        }
        return 0;
    }

    // Whether the link at name, which stat describes, may be followed from
    // the folder the walk stands in; when it may, text is what it leads to,
    // and the walk stands where that text starts.
    int follow(const QByteArray& name, const struct stat& link, QByteArray* text)
    {
        if (const int refused = trusted(link))
            return refused;
        const std::optional<QByteArray> leadsTo = linkText(m_folder.get(), name);
        if (!leadsTo)
            return errno;
        *text = *leadsTo;
        return startAt(*text);
    }

    int folder() const { return m_folder.get(); }
    int takeFolder() { return m_folder.release(); }

private:
    // Whether a link in the folder the walk stands in is one the user may
    // follow, as the kernel tells it in a sticky folder: the user's own, or
    // one of the folder's owner (root's link in root's /tmp); another user's
    // link in a folder others can write is refused, sticky or not. Counts
    // the links followed, as many as the kernel follows in one path.
    int trusted(const struct stat& link)
    {
        constexpr int kMaxLinks = 40;
        struct stat folder {};
        if (link.st_uid != ::geteuid()
            && (::fstat(m_folder.get(), &folder) != 0
                || (link.st_uid != folder.st_uid && (folder.st_mode & (S_IWGRP | S_IWOTH)) != 0)))
            return kPlanted;
        if (++m_links > kMaxLinks)
            return ELOOP;
        return 0;
    }

    bool inKernelFolder() const
    {
        struct statfs fs {};
        return ::fstatfs(m_folder.get(), &fs) == 0 && fs.f_type == PROC_SUPER_MAGIC;
    }

    OwnedFd m_folder;
    int m_links = 0;
};

QString walkReason(int error)
{
    return error == kPlanted ? plantedLinkReason() : diagnostics::errnoText(error);
}

// The file a save replaces: the folder it is in, held open, its name there,
// and what stood at that name when it was looked at.
struct SaveTarget {
    OwnedFd folder;
    QByteArray name;
    bool exists = false;
    mode_t mode = 0;
};

// Whether the user may write the file at name: the system's answer, and for
// a process that may write anything (root), whether the user left a write
// bit on it at all.
bool writable(int folder, const QByteArray& name, const struct stat& file)
{
    return ::faccessat(folder, name.constData(), W_OK, AT_EACCESS) == 0
        && (file.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0;
}

// Finds the file a save of path replaces, one folder at a time on
// descriptors. A link the user made is followed, as a save always followed
// it: the file it leads to is replaced and the link stays. A link of another
// user in a folder others can write is not, wherever it stands: that user
// chose where it leads, and a later swap of it changes nothing, for only the
// file found here is replaced (a rename replaces a name and never writes
// through a link standing there). Returns the reason when there is no such
// file to replace.
QString findTarget(const QByteArray& path, SaveTarget* target)
{
    const QString shown = QFile::decodeName(path);
    PathWalk walk;
    auto [folderPart, name] = splitPath(path);
    if (const int error = walk.startAt(path))
        return walkReason(error);
    for (;;) {
        if (const int error = walk.down(folderNames(folderPart)))
            return walkReason(error);
        const int folder = walk.folder();
        stepDone(SaveStep::FolderOpened, shown);
        if (name.isEmpty() || name == "." || name == "..")
            return QStringLiteral("not a file name");
        struct stat at {};
        if (::fstatat(folder, name.constData(), &at, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno != ENOENT)
                return diagnostics::errnoText(errno);
            target->folder.reset(walk.takeFolder());
            target->name = name;
            return QString();
        }
        if (!S_ISLNK(at.st_mode)) {
            if (!S_ISREG(at.st_mode))
                return QStringLiteral("not a regular file");
            if (!writable(folder, name, at))
                return QStringLiteral("Existing file %1 is not writable").arg(shown);
            target->folder.reset(walk.takeFolder());
            target->name = name;
            target->exists = true;
            target->mode = at.st_mode & 07777;
            return QString();
        }
        QByteArray text;
        if (const int error = walk.follow(name, at, &text))
            return walkReason(error);
        std::tie(folderPart, name) = splitPath(text);
    }
}

// The side file's name: hidden, and marked as the program's own, so that the
// start after a kill knows it by its name and nobody would choose it.
constexpr char kSideFileMark[] = ".quorix-save-";
constexpr int kSideFileLetters = 6;

} // namespace

QByteArray sideFileName(const QByteArray& of)
{
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QByteArray tail(kSideFileLetters, Qt::Uninitialized);
    for (char& c : tail)
        c = letters[QRandomGenerator::global()->bounded(int(sizeof letters - 1))];
    // Within the longest name a folder holds.
    const int room = NAME_MAX - 1 - int(sizeof kSideFileMark - 1) - kSideFileLetters;
    return '.' + of.left(room) + kSideFileMark + tail;
}

namespace {

// Writes the whole text to the descriptor; the system's reason when it falls
// short.
QString writeAll(int fd, const QByteArray& text)
{
    const char* p = text.constData();
    std::size_t left = std::size_t(text.size());
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return diagnostics::errnoText(n < 0 ? errno : EIO);
        p += n;
        left -= std::size_t(n);
    }
    return QString();
}

// A side file under a fresh name of its own; side is set to the name.
int makeNamedSideFile(int folder, const QByteArray& of, mode_t mode, QByteArray* side)
{
    for (int tries = 0; tries < 100; ++tries) {
        *side = sideFileName(of);
        const int fd = ::openat(folder, side->constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

// Gives an unnamed side file a fresh name in its folder; side is set to it.
bool nameSideFile(int fd, int folder, const QByteArray& of, QByteArray* side)
{
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd);
    for (int tries = 0; tries < 100; ++tries) {
        *side = sideFileName(of);
        if (::linkat(AT_FDCWD, self.constData(), folder, side->constData(), AT_SYMLINK_FOLLOW) == 0)
            return true;
        if (errno != EEXIST)
            return false;
    }
    return false;
}

QString octal(mode_t mode)
{
    return QStringLiteral("%1").arg(mode & 07777, 4, 8, QLatin1Char('0'));
}

// The side file of one save: made, written whole with its mode set, on disk
// and named, ready for the rename. Made unnamed (O_TMPFILE) where the file
// system can, so a kill while it is written leaves nothing; a kill between
// its naming and the rename leaves it under its name, which the next start
// knows. It is removed when the save ends short of the rename.
class SideFile
{
public:
    explicit SideFile(const SaveTarget& target) : m_target(target) {}
    SideFile(const SideFile&) = delete;
    SideFile& operator=(const SideFile&) = delete;
    ~SideFile() { drop(); }

    // The reason when it could not be made so; unnamed asks for an unnamed one.
    QString make(bool unnamed, const QByteArray& text, Access access, const QString& name)
    {
        const int folder = m_target.folder.get();
        // A new file gets what the umask leaves; else it is set below.
        const mode_t mode = access == Access::AsBefore && !m_target.exists ? 0666 : S_IRUSR | S_IWUSR;
        m_file.reset(unnamed ? ::openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode)
                             : makeNamedSideFile(folder, m_target.name, mode, &m_name));
        if (!m_file.valid()) {
            m_unnamedRefused = unnamed && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL);
            return diagnostics::errnoText(errno);
        }
        if (::fstat(m_file.get(), &m_made) != 0)
            return diagnostics::errnoText(errno);
        if (!S_ISREG(m_made.st_mode) || m_made.st_nlink != (unnamed ? 0u : 1u))
            return QStringLiteral("the side file is not the one made");
        // Set before a byte of the text is in it.
        const bool ownerOnly = access == Access::OwnerOnly;
        if (ownerOnly || m_target.exists) {
            const QString refused = setMode(ownerOnly ? S_IRUSR | S_IWUSR : m_target.mode, ownerOnly);
            if (!refused.isNull())
                return refused;
        }
        stepDone(SaveStep::SideFileOpened, name);
        QString reason = writeAll(m_file.get(), text);
        if (reason.isNull() && ::fsync(m_file.get()) != 0)
            reason = diagnostics::errnoText(errno);
        if (reason.isNull() && unnamed && !nameSideFile(m_file.get(), folder, m_target.name, &m_name)) {
            m_name.clear();
            m_unnamedRefused = true;
            reason = diagnostics::errnoText(errno);
        }
        return reason;
    }

    // Whether an unnamed side file could not be made or named here, where a
    // named one may do.
    bool unnamedRefused() const { return m_unnamedRefused; }

    // The mode asked for that the file system would not set, and why; null
    // when the side file has the mode asked for.
    const QString& modeNotKept() const { return m_modeNotKept; }

    // Replaces the target's name with the side file.
    bool replace()
    {
        if (::renameat(m_target.folder.get(), m_name.constData(), m_target.folder.get(), m_target.name.constData())
            != 0)
            return false;
        m_name.clear();
        return true;
    }

    // Removes the side file's name, if it still names the file this save made.
    void drop()
    {
        struct stat now {};
        if (!m_name.isEmpty()
            && ::fstatat(m_target.folder.get(), m_name.constData(), &now, AT_SYMLINK_NOFOLLOW) == 0
            && now.st_ino == m_made.st_ino && now.st_dev == m_made.st_dev)
            ::unlinkat(m_target.folder.get(), m_name.constData(), 0);
        m_name.clear();
    }

private:
    // Some file systems set no modes (a FUSE mount that refuses chmod, a vfat
    // stick mounted for another user): the user's text matters more than the
    // mode it would have had, so the save goes on with the mode the file
    // system gave. A file meant for its owner alone is the exception: it is
    // not written where others may read it. A file system that answers
    // chmod with success and sets nothing is one that refuses it.
    QString setMode(mode_t wanted, bool ownerOnly)
    {
        const int error = ::fchmod(m_file.get(), wanted) == 0 ? 0 : errno;
        struct stat now {};
        if (::fstat(m_file.get(), &now) != 0)
            return diagnostics::errnoText(error != 0 ? error : errno);
        if ((now.st_mode & 07777) == wanted)
            return QString();
        // Answered with success and nothing set: no errno says why.
        const QString why = error != 0 ? diagnostics::errnoText(error) : QStringLiteral("the file system did not set it");
        if (ownerOnly && (now.st_mode & (S_IRWXG | S_IRWXO)) != 0)
            return QStringLiteral("the file system cannot keep the owner-only mode")
                + (error != 0 ? QStringLiteral(": ") + why : QString());
        m_modeNotKept = QStringLiteral("%1 asked, %2 set: %3").arg(octal(wanted), octal(now.st_mode), why);
        return QString();
    }

    const SaveTarget& m_target;
    OwnedFd m_file;
    QByteArray m_name;
    struct stat m_made {};
    bool m_unnamedRefused = false;
    QString m_modeNotKept;
};

SaveResult replaceWith(SideFile& side, const QString& name)
{
    stepDone(SaveStep::SideFileWritten, name);
    const BeforeReplaceHook hook = g_beforeReplace.load();
    if (hook && !hook(name))
        return {false, QString()};
    if (!side.replace())
        return {false, diagnostics::errnoText(errno)};
    if (!side.modeNotKept().isNull())
        diagnostics::logFailure(QStringLiteral("File mode not kept"), name, side.modeNotKept());
    return {true, QString()};
}

} // namespace

SaveResult save(const QByteArray& path, const QByteArray& text, Access access)
{
    if (path.isEmpty())
        return {false, QStringLiteral("no path")};
    // A quit signal during a slow sync waits for the save, rather than
    // ending the program with the user's text in a side file.
    const appPlatform::SaveUnderway underway;
    const QString name = QFile::decodeName(path);
    SaveTarget target;
    const QString notFound = findTarget(path, &target);
    if (!notFound.isNull())
        return {false, notFound};
    stepDone(SaveStep::NameChecked, name);
    SideFile side(target);
    const QString unwritten = side.make(true, text, access, name);
    if (unwritten.isNull())
        return replaceWith(side, name);
    if (!side.unnamedRefused())
        return {false, unwritten};
    // Not every file system makes unnamed files, nor can every process name
    // one (without /proc): once more, under a name from the start.
    side.drop();
    SideFile named(target);
    const QString namedUnwritten = named.make(false, text, access, name);
    if (!namedUnwritten.isNull())
        return {false, namedUnwritten};
    return replaceWith(named, name);
}

namespace {

// The start's look at a data folder; with make, what is not there of it is
// made, and the folder found is handed over in held.
QString lookAtFolder(const QByteArray& path, bool make, OwnedFd* held)
{
    PathWalk walk;
    int error = walk.startAt(path);
    if (error == 0)
        error = walk.down(folderNames(path), make);
    if (error == kPlanted)
        return plantedLinkReason();
    struct stat folder {};
    if (error != 0 || ::fstat(walk.folder(), &folder) != 0)
        return QString();
    if (folder.st_uid != ::geteuid())
        return QStringLiteral("a folder of another user");
    if (held)
        held->reset(walk.takeFolder());
    return QString();
}

} // namespace

QString folderRefusal(const QByteArray& path)
{
    return lookAtFolder(path, false, nullptr);
}

HeldFolder holdFolder(const QByteArray& path)
{
    OwnedFd held;
    HeldFolder result;
    result.refused = lookAtFolder(path, true, &held);
    result.fd = held.release();
    return result;
}

bool isSideFileOf(const QByteArray& fileName, const QByteArray& of)
{
    const QByteArray stem = '.' + of + kSideFileMark;
    if (fileName.size() != stem.size() + kSideFileLetters || !fileName.startsWith(stem))
        return false;
    return std::all_of(fileName.end() - kSideFileLetters, fileName.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    });
}

void setBeforeReplaceHook(BeforeReplaceHook hook)
{
    g_beforeReplace.store(hook);
}

void setSaveStepHook(SaveStepHook hook)
{
    g_saveStep.store(hook);
}

} // namespace wholeFile
