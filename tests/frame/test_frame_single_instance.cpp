// Single instance, with the real program: a second start is refused with the
// diagnostic and -1; a killed first instance does not block the next start.

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <csignal>
#include <gtest/gtest.h>

namespace {

const char kStarted[] = "language mapCount:8";
const char kRefusal[] = "--------------- EXE already runing -----------------";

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
