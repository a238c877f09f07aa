#pragma once
// A data disk near its end: a small tmpfs mounted over a folder of the
// test's own, in a mount namespace of the calling thread's own (seen by that
// thread and the processes it starts from then on, by no other process),
// holding the files the test puts in it and filled but for the pages the test
// leaves free. What the code under test meets is the kernel's own answer at a
// full disk: a short write, then ENOSPC. Needs root; unmounted when it goes.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <sched.h>
#include <sys/mount.h>

namespace quorixtest {

class SmallDisk
{
public:
    static constexpr int kPage = 4096;

    SmallDisk() = default;
    ~SmallDisk()
    {
        if (!m_folder.isEmpty())
            ::umount2(m_folder.constData(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    // Mounts a file system of the size given over the folder, which must be
    // there (what it held is out of sight until the disk goes). False when
    // that cannot be done here.
    bool mount(const QString& folder, int bytes = 64 * 1024)
    {
        const QByteArray at = QFile::encodeName(folder);
        const QByteArray size = "size=" + QByteArray::number(bytes);
        if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
            || ::mount("tmpfs", at.constData(), "tmpfs", 0, size.constData()) != 0)
            return false;
        m_folder = at;
        return true;
    }

    // A file of the disk's, path relative to its folder, with text in it.
    bool put(const QString& name, const QByteArray& text) const
    {
        QFile file(QFile::decodeName(m_folder) + QLatin1Char('/') + name);
        return file.open(QIODevice::WriteOnly) && file.write(text) == text.size() && file.flush();
    }

    // Fills the disk but for pagesLeft pages: a file of filler takes all the
    // rest.
    bool fillBut(int pagesLeft) const
    {
        const QString folder = QFile::decodeName(m_folder);
        QFile filler(folder + QStringLiteral("/.filler"));
        QFile room(folder + QStringLiteral("/.room"));
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered) || !room.open(QIODevice::WriteOnly)
            || room.write(QByteArray(pagesLeft * kPage, 'r')) != pagesLeft * kPage || !room.flush())
            return false;
        const QByteArray block(kPage, 'f');
        while (filler.write(block) == block.size()) {
        }
        return room.remove();
    }

    // The pages a file of that many bytes takes.
    static int pagesOf(qint64 bytes) { return int((bytes + kPage - 1) / kPage); }

private:
    QByteArray m_folder;
};

} // namespace quorixtest
