// Single instance, with the real program: a second start is refused with the
// diagnostic and -1; a killed first instance does not block the next start.

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/file.h>
#include <unistd.h>
#include <vector>

namespace {

const char kStarted[] = "language mapCount:8";
const char kRefusal[] = "--------------- EXE already runing -----------------";
const QFile::Permissions kAnyone = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                   QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther |
                                   QFile::ExeOther;

class Program
{
public:
    explicit Program(const QProcessEnvironment& env)
    {
        m_process.setProcessEnvironment(env);
        m_process.start(QStringLiteral(QUORIX_PROGRAM), QStringList());
    }
    ~Program()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(30000);
        }
    }

    // Waits until the program has taken the lock and begun its start-up.
    bool waitStarted()
    {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 60000) {
            m_err += m_process.readAllStandardError();
            if (m_err.contains(kStarted))
                return true;
            if (m_process.state() == QProcess::NotRunning)
                return false;
            m_process.waitForReadyRead(200);
        }
        return false;
    }
    bool waitFinished()
    {
        const bool ok = m_process.waitForFinished(60000);
        m_err += m_process.readAllStandardError();
        return ok;
    }
    QProcess& process() { return m_process; }
    QByteArray errorText() const { return m_err; }

private:
    QProcess m_process;
    QByteArray m_err;
};

} // namespace

TEST(SingleInstance, SecondStartIsRefusedAndAKilledFirstDoesNotBlock)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.path() + QStringLiteral("/data"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path() + QStringLiteral("/config"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path() + QStringLiteral("/run"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    ASSERT_TRUE(QDir().mkpath(home.path() + QStringLiteral("/run")));
    QFile::setPermissions(home.path() + QStringLiteral("/run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    Program first(env);
    ASSERT_TRUE(first.waitStarted()) << first.errorText().toStdString();

    Program second(env);
    ASSERT_TRUE(second.waitFinished());
    EXPECT_EQ(second.process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.process().exitCode(), 255);  // -1
    EXPECT_TRUE(second.errorText().contains(kRefusal)) << second.errorText().toStdString();
    EXPECT_FALSE(second.errorText().contains(kStarted));
    EXPECT_EQ(first.process().state(), QProcess::Running);

    ::kill(pid_t(first.process().processId()), SIGKILL);
    ASSERT_TRUE(first.waitFinished());

    Program third(env);
    ASSERT_TRUE(third.waitStarted()) << third.errorText().toStdString();
    EXPECT_FALSE(third.errorText().contains(kRefusal));
    EXPECT_EQ(third.process().state(), QProcess::Running);
}

// Takes `folder` first, as another user could, and holds a lock file in it
// under the program's name. Returns the open lock file, -1 on failure.
int holdLockIn(const QString& folder)
{
    if (!QDir().mkpath(folder) || !QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
        return -1;
    const QByteArray lockFile = QFile::encodeName(folder + QStringLiteral("/ZQ Keyboard1.0.lock"));
    const int fd = ::open(lockFile.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Without a session runtime folder, a lock that someone else holds in a
// folder of the shared temporary folder (where another user may make it
// first) must not stop the start: the lock lives in the private data folder.
TEST(SingleInstance, WithoutARuntimeFolderTheSharedTemporaryFolderPlaysNoPart)
{
    const passwd* account = ::getpwuid(::getuid());
    ASSERT_NE(account, nullptr);
    const QString runtimeName = QStringLiteral("/runtime-") + QString::fromLocal8Bit(account->pw_name);
    const QString ownName = QStringLiteral("/quorix-%1").arg(::getuid());
    struct Case {
        const char* name;
        QString heldFolder;       // in the temporary folder
        QString plainFile;        // in the temporary folder, where a folder is looked for
    };
    const std::vector<Case> cases = {
        // A private folder of this user, but one that another user's folder
        // of the same name, made first, would have pushed aside: the folder
        // must not depend on who came first.
        {"the toolkit's runtime fallback", runtimeName, QString()},
        {"a per-user name", ownName, runtimeName},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir home;
        ASSERT_TRUE(home.isValid());
        const QString tmp = home.path() + QStringLiteral("/tmp");
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home.path());
        env.insert(QStringLiteral("XDG_DATA_HOME"), home.path() + QStringLiteral("/data"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path() + QStringLiteral("/config"));
        env.insert(QStringLiteral("TMPDIR"), tmp);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
        const int held = holdLockIn(tmp + c.heldFolder);
        ASSERT_GE(held, 0);
        if (!c.plainFile.isEmpty()) {
            QFile plain(tmp + c.plainFile);
            ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
        }

        {
            Program first(env);
            EXPECT_TRUE(first.waitStarted()) << first.errorText().toStdString();
            EXPECT_FALSE(first.errorText().contains(kRefusal));
            const QString dataFolder =
                home.path() + QStringLiteral("/data/") + QFileInfo(QStringLiteral(QUORIX_PROGRAM)).fileName();
            EXPECT_TRUE(QFile::exists(dataFolder + QStringLiteral("/Run/ZQ Keyboard1.0.lock")));
            for (const QString& folder : {dataFolder, dataFolder + QStringLiteral("/Run")})
                EXPECT_EQ(QFileInfo(folder).permissions() & kAnyone, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner)
                    << folder.toStdString();

            // Still one instance only.
            Program second(env);
            ASSERT_TRUE(second.waitFinished());
            EXPECT_EQ(second.process().exitCode(), 255);
            EXPECT_TRUE(second.errorText().contains(kRefusal)) << second.errorText().toStdString();
        }
        ::close(held);
    }
}
