// The real program started on what a kill of the run before left in its
// settings folder: settings locks without a process, which held the start for
// Qt's 30 s stale-lock time, and the side files of saves killed before their
// rename. Both go, and the log says so. Beside them stand what the user keeps
// there under look-alike names (backup copies, a link, a FIFO, a folder of the
// user's own two levels down) and a lock a live process holds: every one of
// those stays as it was, byte for byte.

#include "quorixProcess.h"

#include "childProcess.h"
#include "xmlFileIo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QMap>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/stat.h>
#include <tinyxml.h>
#include <unistd.h>

namespace {

constexpr int kStartMs = 60000; // start-up with its 1500 ms serial wait, on a loaded machine
const char kSerial[] = "0123456789ABCDEFfedcba9876543210";
const char kOtherSerial[] = "FEDCBA98765432100123456789abcdef";

bool writeFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// A save of the store killed after its side file was whole, before the
// rename: what a kill of the program at that moment leaves. Returns the side
// file's path.
QString killedSave(const QString& target)
{
    const QDir folder = QFileInfo(target).dir();
    const QStringList before = folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    const quorixtest::ChildEnd end = quorixtest::runInChild(nullptr, [&] {
        xmlSetBeforeReplaceHook([](const QString&) {
            ::raise(SIGKILL);
            return false;
        });
        TiXmlDocument doc;
        doc.InsertEndChild(TiXmlDeclaration("1.0", "UTF-8", ""));
        doc.InsertEndChild(TiXmlElement("Parameters"));
        return xmlSaveDocument(QFile::encodeName(target), doc);
    });
    if (end.signal != SIGKILL)
        return QString();
    QStringList made = folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString& name : before)
        made.removeAll(name);
    return made.size() == 1 ? folder.filePath(made.first()) : QString();
}

// What stands at a path, a link not followed: its kind and its bytes (a
// link's target).
QByteArray standing(const QString& path)
{
    const QFileInfo info(path);
    if (info.isSymLink())
        return "link to " + QFile::encodeName(info.symLinkTarget());
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return "nothing";
    if (S_ISFIFO(st.st_mode))
        return "fifo";
    return "file " + QuorixProcess::readWhole(path);
}

TEST(LeftoversOfAKill, AreRemovedAtTheNextStartAndNothingElse)
{
    QuorixProcess program(QStringLiteral("model=Board26|serial=") + QLatin1String(kSerial));
    const QString config = program.dataFolder() + QStringLiteral("/UserConfig");
    const QString keyboard = config + QStringLiteral("/Board26/") + QLatin1String(kSerial);
    const QString otherKeyboard = config + QStringLiteral("/Board25/") + QLatin1String(kOtherSerial);
    const QString userFolder = config + QStringLiteral("/MyBackups/2024");
    for (const QString& folder : {keyboard, otherKeyboard, userFolder})
        ASSERT_TRUE(QDir().mkpath(folder));

    // The program's own leftovers: locks nobody holds, and killed saves.
    const QStringList removed{
        config + QStringLiteral("/QuorixConfig.ini.lock"),
        keyboard + QStringLiteral("/ProfileConfig.ini.lock"),
        killedSave(keyboard + QStringLiteral("/quorixProFile.xml")),
        killedSave(config + QStringLiteral("/quorixMacro.xml")),
    };
    ASSERT_TRUE(writeFile(removed[0], ""));
    ASSERT_TRUE(writeFile(removed[1], ""));
    ASSERT_FALSE(removed[2].isEmpty());
    ASSERT_FALSE(removed[3].isEmpty());

    // The user's: full copies under look-alike names, side files of settings
    // writes that cannot be told from them, files in a folder of the user's
    // own two levels down, and the program's names on other kinds of file.
    const QString linkTarget = userFolder + QStringLiteral("/kept.xml");
    const struct {
        QString path;
        QByteArray content;
    } files[] = {
        {keyboard + QStringLiteral("/quorixProFile.xml.backup"), "<Parameters>profile copy</Parameters>"},
        {config + QStringLiteral("/quorixMacro.xml.backup"), "<Parameters>macro copy</Parameters>"},
        {config + QStringLiteral("/QuorixConfig.ini.backup"), "[Language]\nlanguage=1\n"},
        {keyboard + QStringLiteral("/ProfileConfig.ini.backup"), "[Profile]\nlightOpenOrClose=1\n"},
        {config + QStringLiteral("/QuorixConfig.ini.before"), "[AutoStart]\nisAutoStart=true\n"},
        {config + QStringLiteral("/QuorixConfig.ini.QwErTy"), "[Language]"},
        {keyboard + QStringLiteral("/ProfileConfig.ini.zzzzzz"), "[Profile]"},
        {keyboard + QStringLiteral("/quorixProFile.xml.ncIZHo"), QByteArray(14000, ' ')},
        {keyboard + QStringLiteral("/quorixProFile.20261216-010203.xml"), "kept"},
        {keyboard + QStringLiteral("/.quorixMacro.xml.quorix-save-AbCdEf"), "kept"},
        {config + QStringLiteral("/.quorixProFile.xml.quorix-save-AbCdEf"), "kept"},
        {keyboard + QStringLiteral("/.quorixProFile.xml.quorix-save-AbCdE"), "kept"},
        {keyboard + QStringLiteral("/.quorixProFile.xml.quorix-save-AbCdEfG"), "kept"},
        {config + QStringLiteral("/QuorixConfig.ini.lock.AbCdEf"), "kept"},
        {config + QStringLiteral("/other.ini.lock"), "kept"},
        {userFolder + QStringLiteral("/quorixProFile.xml.oldest"), "<Parameters>oldest</Parameters>"},
        {userFolder + QStringLiteral("/.quorixProFile.xml.quorix-save-AbCdEf"), "kept"},
        {userFolder + QStringLiteral("/ProfileConfig.ini.lock"), ""},
        {linkTarget, "<Parameters>where the link leads</Parameters>"},
    };
    for (const auto& f : files)
        ASSERT_TRUE(writeFile(f.path, f.content)) << f.path.toStdString();
    const QString link = config + QStringLiteral("/.quorixMacro.xml.quorix-save-Linkkk");
    ASSERT_TRUE(QFile::link(linkTarget, link));
    const QString fifo = keyboard + QStringLiteral("/.quorixProFile.xml.quorix-save-Fifooo");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString oldStyleLink = config + QStringLiteral("/quorixMacro.xml.Linkkk");
    ASSERT_TRUE(QFile::link(linkTarget, oldStyleLink));
    const QString oldStyleFifo = keyboard + QStringLiteral("/quorixProFile.xml.Fifooo");
    ASSERT_EQ(::mkfifo(QFile::encodeName(oldStyleFifo).constData(), 0600), 0);
    // Another instance on the same data folder, in the middle of a settings
    // write of a keyboard this one does not load.
    const QString liveLockPath = otherKeyboard + QStringLiteral("/ProfileConfig.ini.lock");
    QLockFile liveLock(liveLockPath);
    ASSERT_TRUE(liveLock.tryLock());

    QStringList kept{link, fifo, oldStyleLink, oldStyleFifo, liveLockPath};
    for (const auto& f : files)
        kept << f.path;
    QMap<QString, QByteArray> before;
    for (const QString& path : kept)
        before.insert(path, standing(path));

    ASSERT_TRUE(program.start());
    ASSERT_TRUE(program.waitLoaded(QStringLiteral("Board26"), QLatin1String(kSerial), kStartMs));
    const QString log = program.dailyLogText();
    for (const QString& path : removed) {
        SCOPED_TRACE(path.toStdString());
        // The running program takes settings locks of its own for a moment.
        EXPECT_TRUE(QuorixProcess::waitFor([&] { return !QFileInfo::exists(path); }, kStartMs));
        EXPECT_TRUE(log.contains(QStringLiteral(" removed: ") + path)) << log.right(3000).toStdString();
    }
    for (const QString& path : kept) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_EQ(standing(path), before.value(path));
        EXPECT_FALSE(log.contains(QStringLiteral(" removed: ") + path));
    }
    EXPECT_TRUE(log.contains(QStringLiteral("Settings lock kept, a process holds it: ") + liveLockPath))
        << log.right(3000).toStdString();
    ASSERT_TRUE(program.terminate(kStartMs));
}

} // namespace
