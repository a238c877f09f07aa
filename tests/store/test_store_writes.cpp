// Writes that the system cuts short: every writer of a user's file, under a
// small file-size limit (SIGXFSZ ignored, so the write fails instead of
// killing the process) and in a folder it may not write, says it failed and
// leaves the file it would have replaced byte for byte as it was.
//
// Each write runs in a forked child, so the limit and the dropped rights
// never reach the test process.

#include "storeFixture.h"
#include "appPlatformAutostart.h"
#include "childProcess.h"

#include <functional>
#include <optional>
#include <vector>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Smaller than any file below, larger than nothing a write would need first.
constexpr rlim_t kFileSizeLimit = 100;
constexpr uid_t kNobody = 65534;

enum class Obstacle { FileSizeLimit, ReadOnlyFolder };

// Runs write() in a child under the obstacle; returns what it returned, or
// nothing when the child did not end normally (a signal, a crash).
std::optional<bool> writeInChild(Obstacle obstacle, const QString& folder, const std::function<bool()>& write)
{
    const quorixtest::ChildEnd end = quorixtest::runInChild(
        [&] {
            if (obstacle == Obstacle::FileSizeLimit)
                return quorixtest::limitFileSize(kFileSizeLimit);
            if (::chmod(QFile::encodeName(folder).constData(), 0555) != 0)
                return false;
            // Root writes into any folder whatever its mode; nobody does not.
            return geteuid() != 0 || (setgid(kNobody) == 0 && setuid(kNobody) == 0);
        },
        write);
    if (!end.exited)
        return std::nullopt;
    return end.result;
}

// Lets a child that gave up root rights reach and write the file, so that
// only the folder's mode stands in its way.
void openToOthers(const QString& path)
{
    for (QString p = path; p.size() > 1 && p != QDir::tempPath(); p = QFileInfo(p).absolutePath())
        ::chmod(QFile::encodeName(p).constData(), QFileInfo(p).isDir() ? 0777 : 0666);
}

// Runs a program to its end; true when it exits with 0.
bool runProgram(const QStringList& command)
{
    std::vector<QByteArray> bytes;
    for (const QString& c : command)
        bytes.push_back(QFile::encodeName(c));
    std::vector<char*> argv;
    for (QByteArray& b : bytes)
        argv.push_back(b.data());
    argv.push_back(nullptr);
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    return pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The build's icon generator on the project's own icon descriptions.
QStringList iconGenerator(const QString& outFolder)
{
    QStringList command{QStringLiteral(QUORIX_ICON_GENERATOR), QStringLiteral("--out"), outFolder};
    const QDir descriptions(QStringLiteral(QUORIX_ICON_DESCRIPTIONS));
    for (const QString& name : descriptions.entryList({QStringLiteral("*.icons")}, QDir::Files, QDir::Name))
        command << descriptions.filePath(name);
    return command;
}

struct Writer {
    const char* name;
    // Makes the user's file in the folder, whole and larger than the limit;
    // returns its path.
    std::function<QString(const QString& folder)> prepare;
    // Would replace that file with another one.
    std::function<bool(const QString& file)> write;
};

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

class FailingWritesTest : public StoreTest {
protected:
    void SetUp() override
    {
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_dir.filePath("config")));
    }

    QList<Writer> writers()
    {
        return {
            {"store save",
             [this](const QString& folder) {
                 const QByteArray p = QFile::encodeName(folder + "/quorixProFile.xml");
                 EXPECT_TRUE(store.CreateXmlFile(p));
                 EXPECT_TRUE(store.InsertProFileNode(p, "1", "Profile1", "", ""));
                 for (int zone = 0; zone < 3; ++zone) {
                     colorInfoData light{};
                     light.ledKeyboardOrSide = zone;
                     light.ledType = 2;
                     EXPECT_TRUE(store.InsertLightItem(p, "1", light));
                 }
                 return QFile::decodeName(p);
             },
             [this](const QString& file) {
                 return store.InsertKeyItem(QFile::encodeName(file), "1", "4", "A", "0", "1", "1", "5");
             }},
            // A build tool: it writes the resource list whenever it runs.
            {"icon generator",
             [](const QString& folder) {
                 EXPECT_TRUE(runProgram(iconGenerator(folder)));
                 const QString list = folder + QStringLiteral("/icons.qrc");
                 QFile old(list);
                 EXPECT_TRUE(old.open(QIODevice::WriteOnly | QIODevice::Truncate));
                 old.write(QByteArray("<!-- an older list -->\n").repeated(10));
                 return list;
             },
             [](const QString& file) { return runProgram(iconGenerator(QFileInfo(file).absolutePath())); }},
            {"autostart entry",
             [](const QString&) {
                 EXPECT_TRUE(appPlatform::writeAutostartEntry("quorix", "/opt/old/quorix", {"--AutoUp"}));
                 return appPlatform::autostartEntryPath("quorix");
             },
             [](const QString&) {
                 return appPlatform::writeAutostartEntry("quorix", "/opt/a/much/longer/folder/of/the/new/quorix",
                                                         {"--AutoUp"});
             }},
        };
    }
};

} // namespace

TEST_F(FailingWritesTest, AWriteCutShortFailsAndLeavesTheOldFile)
{
    for (const Obstacle obstacle : {Obstacle::FileSizeLimit, Obstacle::ReadOnlyFolder}) {
        const char* obstacleName = obstacle == Obstacle::FileSizeLimit ? "file-size limit" : "read-only folder";
        for (const Writer& w : writers()) {
            SCOPED_TRACE(std::string(w.name) + " under a " + obstacleName);
            const QString folder = m_dir.filePath(QStringLiteral("%1-%2").arg(w.name).arg(int(obstacle)));
            ASSERT_TRUE(QDir().mkpath(folder));
            const QString file = w.prepare(folder);
            const QString fileFolder = QFileInfo(file).absolutePath();
            const QByteArray before = readAll(file);
            ASSERT_GT(before.size(), int(kFileSizeLimit));
            const QStringList entries = QDir(fileFolder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
            openToOthers(file);

            EXPECT_EQ(writeInChild(obstacle, fileFolder, [&] { return w.write(file); }), std::optional<bool>(false));

            ::chmod(QFile::encodeName(fileFolder).constData(), 0755);
            EXPECT_EQ(readAll(file), before);
            EXPECT_EQ(QDir(fileFolder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), entries);
            // Without the obstacle the same write goes through.
            EXPECT_TRUE(w.write(file));
            EXPECT_NE(readAll(file), before);
        }
    }
}
