#include "heldDataFolder.h"

#include "diagnostics.h"
#include "wholeFileSave.h"

#include <QFile>

#include <atomic>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace heldDataFolder {

namespace {

// The folder held: its path and the name of its descriptor in /proc. Set once, at the start, and kept with the
// descriptor for the whole run: the descriptor is never closed, so its name
// never comes to mean another file. Read from any thread that logs.
struct Held {
    QString path;
    QString opened;
};
std::atomic<const Held*> g_held{nullptr};

// The name the kernel resolves to the open folder itself: /proc is the
// kernel's, and its entry for the descriptor is this very folder.
QString nameInProc(int fd)
{
    const QString name = QStringLiteral("/proc/self/fd/%1").arg(fd);
    struct statfs proc {};
    struct stat held {};
    struct stat named {};
    if (::statfs("/proc", &proc) != 0 || proc.f_type != PROC_SUPER_MAGIC || ::fstat(fd, &held) != 0
        || ::stat(QFile::encodeName(name).constData(), &named) != 0 || named.st_dev != held.st_dev
        || named.st_ino != held.st_ino)
        return QString();
    return name;
}

} // namespace

QString hold(const QString& path)
{
    const wholeFile::HeldFolder found = wholeFile::holdFolder(QFile::encodeName(path));
    if (!found.refused.isNull() || found.fd < 0)
        return found.refused;
    const QString name = nameInProc(found.fd);
    if (name.isNull()) {
        ::close(found.fd);
        diagnostics::debug(QStringLiteral("The data folder is opened by its path: /proc does not name it"));
        return QString();
    }
    g_held.store(new Held{path, name});
    return QString();
}

QString opened(const QString& path)
{
    const Held* const held = g_held.load();
    return held && path == held->path ? held->opened : path;
}

QString shown(const QString& text)
{
    const Held* const held = g_held.load();
    if (!held || !text.contains(held->opened))
        return text;
    QString told;
    int from = 0;
    for (int at = text.indexOf(held->opened); at >= 0; at = text.indexOf(held->opened, at + 1)) {
        const int end = at + held->opened.size();
        // Followed by a digit, it is another descriptor's name.
        if (end < text.size() && text.at(end).isDigit())
            continue;
        told += text.midRef(from, at - from);
        told += held->path;
        from = end;
    }
    told += text.midRef(from);
    return told;
}

} // namespace heldDataFolder
