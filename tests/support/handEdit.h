#pragma once
// A hand edit of a store file that its size, modification time, inode and
// device do not show: the text changed in place to a text of the same length,
// then the modification time put back, as `cp -p` of an edited copy or an
// editor that restores the time leaves it. Only the change time tells it.

#include <QByteArray>
#include <QDeadlineTimer>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quorixtest {

// Replaces the first `from` in the file at path by `to` (of the same length)
// and gives the file back its access and modification times. Returns false
// when there is no `from`, the lengths differ or a step failed. Returns only
// once the change time differs from the one before, so a store that compares
// it has something to see even on a coarse clock.
inline bool editKeepingTimes(const QByteArray& path, const QByteArray& from, const QByteArray& to)
{
    struct stat before {};
    if (from.size() != to.size() || ::stat(path.constData(), &before) != 0)
        return false;
    const int fd = ::open(path.constData(), O_RDWR);
    if (fd < 0)
        return false;
    QByteArray text(int(before.st_size), '\0');
    bool done = ::pread(fd, text.data(), size_t(text.size()), 0) == before.st_size;
    const int at = text.indexOf(from);
    done = done && at >= 0;
    if (done)
        done = ::pwrite(fd, to.constData(), size_t(to.size()), at) == to.size();
    ::close(fd);
    const timespec times[2] = {before.st_atim, before.st_mtim};
    const auto ctimeMoved = [&] {
        struct stat now {};
        return ::stat(path.constData(), &now) == 0 && now.st_size == before.st_size
            && (now.st_ctim.tv_sec != before.st_ctim.tv_sec || now.st_ctim.tv_nsec != before.st_ctim.tv_nsec);
    };
    QDeadlineTimer deadline(5000);
    do {
        if (!done || ::utimensat(AT_FDCWD, path.constData(), times, 0) != 0)
            return false;
    } while (!ctimeMoved() && !deadline.hasExpired());
    return ctimeMoved();
}

} // namespace quorixtest
