/*
 * Runs the program under test as a child process inside a private temporary home, with the hidsim
 * preload library standing in for its keyboards, and reads back what it did. start() builds the
 * child's environment from the flags the setters leave, so those must be set before it. The files
 * it names under m_home are the state that control(), written(), read(), errorText(),
 * dailyLogText() and waitLoaded() share: the control FIFO, the written and read records, stdout,
 * stderr and the XDG folders. Waits poll through quorixtest::waitUntil, stops are a signal
 * followed by waitForFinished, and the destructor kills whatever still runs.
 */
#include "quorixProcess.h"

#include <cstdio>

#include "hidsim_commands.h"
#include "testSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

namespace {

// Joins a name onto the temporary directory with '/' and checks nothing; every per-run path comes
// from here, so all of them live inside m_home.
QString pathIn(const QTemporaryDir& dir, const char* name)
{
    return dir.path() + QLatin1Char('/') + QLatin1String(name);
}

} // namespace

QString QuorixProcess::program()
{
    // The compile-time QUORIX_PROGRAM is used only when QUORIX_E2E_PROGRAM is unset.
    return qEnvironmentVariable("QUORIX_E2E_PROGRAM", QStringLiteral(QUORIX_PROGRAM));
}

QString QuorixProcess::launcher()
{
    // canonicalFilePath() resolves links and gives an empty string when the program file does not
    // exist.
    return qEnvironmentVariable("QUORIX_E2E_LAUNCHER", QFileInfo(program()).canonicalFilePath());
}

QString QuorixProcess::autostartEntry() const
{
    // The application name is the program's file name.
    return pathIn(m_home, "config") + QStringLiteral("/autostart/quorix.desktop");
}

QuorixProcess::QuorixProcess(const QString& keyboards)
    : m_keyboards(keyboards)
{
}

QuorixProcess::~QuorixProcess()
{
    if (m_process.state() != QProcess::NotRunning) {
        // A kill rather than a polite signal, so a hung program cannot hold up teardown; the
        // destructor body runs before any member is destroyed, so the child is waited for before
        // m_home and its files go.
        m_process.kill();
        m_process.waitForFinished(30000);
    }
}

bool QuorixProcess::start()
{
    // A temporary directory that could not be made leaves no home, so nothing is started.
    if (!m_home.isValid())
        return false;
    const QString run = pathIn(m_home, "run");
    // The runtime folder is made owner-only (0700), as the XDG base directory rules require of
    // XDG_RUNTIME_DIR.
    if (!QDir().mkpath(run) || !QFile::setPermissions(run, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
        return false;

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Never the desktop of whoever runs the tests.
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("HOME"), m_home.path());
    env.insert(QStringLiteral("XDG_DATA_HOME"), pathIn(m_home, "data"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), pathIn(m_home, "config"));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), pathIn(m_home, "cache"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), run);
    env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(HIDSIM_PRELOAD_LIBRARY));
    env.insert(QStringLiteral("HIDSIM_KEYBOARDS"), m_keyboards);
    env.insert(QStringLiteral("HIDSIM_CONTROL"), pathIn(m_home, "control"));
    if (m_recordWritten) {
        env.insert(QStringLiteral("HIDSIM_WRITTEN"), pathIn(m_home, "written"));
        env.insert(QStringLiteral("HIDSIM_READ"), pathIn(m_home, "read"));
    } else {
        // Removed rather than just not set, so record variables inherited from the test's own
        // environment cannot switch the record back on.
        env.remove(QStringLiteral("HIDSIM_WRITTEN"));
        env.remove(QStringLiteral("HIDSIM_READ"));
    }
    for (const auto& extra : m_extraEnvironment) {
        const bool preload = extra.first == QLatin1String("LD_PRELOAD");
        // For LD_PRELOAD the extra library goes after the hidsim one, joined with ':', so the
        // simulated keyboards stay first: "/x.so" gives "<hidsim library>:/x.so". Any other name
        // simply replaces its value.
        env.insert(extra.first, preload ? env.value(extra.first) + QLatin1Char(':') + extra.second : extra.second);
    }
    m_process.setProcessEnvironment(env);
    m_process.setWorkingDirectory(m_home.path());
    // Files, not pipes: nobody reads the pipes while the test waits, and the
    // program's plentiful debug output would fill them and stop it.
    m_process.setStandardOutputFile(pathIn(m_home, "stdout"));
    m_process.setStandardErrorFile(pathIn(m_home, "stderr"));
    // The child takes the signal mask of the thread that starts it.
    sigset_t quitSignals, previous;
    sigemptyset(&quitSignals);
    for (int sig : {SIGTERM, SIGINT, SIGHUP})
        sigaddset(&quitSignals, sig);
    // The mask is changed only in this thread and only around start(); previous keeps the old mask
    // so it is restored at once and only the child keeps the blocked signals.
    if (m_quitSignalsBlocked)
        pthread_sigmask(SIG_BLOCK, &quitSignals, &previous);
    // An ignored signal stays ignored across the exec.
    struct sigaction ignore{}, hangUp{};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    // The old SIGHUP action is saved in hangUp and put back right after start(), so only the child
    // inherits the ignore.
    if (m_hangUpIgnored)
        sigaction(SIGHUP, &ignore, &hangUp);
    m_process.start(program(), QStringList());
    if (m_hangUpIgnored)
        sigaction(SIGHUP, &hangUp, nullptr);
    if (m_quitSignalsBlocked)
        pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    // True only once the child runs within 30 s; a program that cannot be executed gives false.
    return m_process.waitForStarted(30000);
}

qint64 QuorixProcess::pid() const
{
    return m_process.processId();
}

bool QuorixProcess::isRunning() const
{
    return m_process.state() != QProcess::NotRunning;
}

QString QuorixProcess::dataFolder() const
{
    // No organisation name is set and the application name is the program's
    // file name.
    return pathIn(m_home, "data") + QStringLiteral("/quorix");
}

QuorixProcess::Reports QuorixProcess::written() const
{
    return recordIn(pathIn(m_home, "written"));
}

QuorixProcess::Reports QuorixProcess::read() const
{
    return recordIn(pathIn(m_home, "read"));
}

QuorixProcess::Reports QuorixProcess::recordIn(const QString& path)
{
    Reports reports;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return reports;
    QByteArray text = file.readAll();
    // Cuts the text after its last newline, dropping a line still being written: "a\nb" becomes
    // "a\n", and text with no newline at all becomes empty.
    text.truncate(text.lastIndexOf('\n') + 1);
    for (const QByteArray& line : text.split('\n')) {
        Report r{};
        // The split leaves an empty last piece, which isEmpty skips; lines parseWrittenLine
        // rejects are dropped, so the result keeps file order of the parsed lines only.
        if (!line.isEmpty() && hidsim::parseWrittenLine(line.toStdString(), &r.keyboard, &r.written))
            reports.push_back(r);
    }
    return reports;
}

bool QuorixProcess::waitWritten(const std::function<bool(const Reports&)>& done, int timeoutMs) const
{
    // The poll also ends when the program ends, so a dead program does not cost the whole timeout;
    // done is then checked again on a fresh read, so an ended program whose record never satisfied
    // it gives false.
    return waitFor([&] { return done(written()) || !isRunning(); }, timeoutMs) && done(written());
}

bool QuorixProcess::waitFor(const std::function<bool()>& done, int timeoutMs)
{
    return quorixtest::waitUntil(done, timeoutMs);
}

bool QuorixProcess::control(const QString& line) const
{
    // Non-blocking: with the program gone there is no reader and the open
    // fails at once instead of waiting for one.
    const int fd = ::open(QFile::encodeName(pathIn(m_home, "control")).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    // Any failed open returns false before anything is written.
    if (fd < 0)
        return false;
    const QByteArray text = line.toUtf8() + '\n';
    // The program may go between the open and the write (a test that types
    // through a quit): the write then fails with EPIPE, and the SIGPIPE it
    // raises is taken here instead of ending the test.
    sigset_t pipeSignal;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    sigset_t previous;
    ::pthread_sigmask(SIG_BLOCK, &pipeSignal, &previous);
    // A short write counts as a failure too; the line and its newline go in a single write.
    const bool ok = ::write(fd, text.constData(), size_t(text.size())) == text.size();
    if (!ok && errno == EPIPE) {
        // A zero timeout takes the pending SIGPIPE at once without waiting, so it is not delivered
        // when the old mask comes back.
        const timespec now{0, 0};
        ::sigtimedwait(&pipeSignal, nullptr, &now);
    }
    ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    ::close(fd);
    return ok;
}

bool QuorixProcess::terminate(int timeoutMs)
{
    return quitBySignal(SIGTERM, timeoutMs);
}

bool QuorixProcess::quitBySignal(int signalNumber, int timeoutMs)
{
    // A program that has already ended counts as quit.
    if (!isRunning())
        return true;
    ::kill(pid_t(m_process.processId()), signalNumber);
    // False on timeout, with the program left running.
    return m_process.waitForFinished(timeoutMs);
}

QString QuorixProcess::errorText() const
{
    QFile file(pathIn(m_home, "stderr"));
    // Empty when the stderr file cannot be opened, for example before start().
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QString QuorixProcess::dailyLogText() const
{
    QString log;
    // QDir::Name sorts by file name; a missing LogCollect folder gives no files and an empty text.
    const QFileInfoList files = QDir(dataFolder() + QStringLiteral("/LogCollect"))
                                    .entryInfoList(QDir::Files, QDir::Name);
    for (const QFileInfo& f : files) {
        QFile file(f.filePath());
        if (file.open(QIODevice::ReadOnly))
            log += QString::fromUtf8(file.readAll());
    }
    return log;
}

bool QuorixProcess::waitLoaded(const QString& model, const QString& serial, int timeoutMs) const
{
    const QString loaded = dataFolder() + QStringLiteral("/UserConfig/") + model + QLatin1Char('/') + serial
        + QStringLiteral("/ProfileConfig.ini");
    // True only when the file appeared and the program still runs; a program that ended breaks the
    // wait early and counts as a failure.
    if (waitFor([&] { return QFile::exists(loaded) || !isRunning(); }, timeoutMs) && isRunning())
        return true;
    // Only the last 4000 characters, to keep the failure message short.
    std::fprintf(stderr, "start-up did not finish:\n%s\n", qPrintable(errorText().right(4000)));
    return false;
}

QByteArray QuorixProcess::readWhole(const QString& path)
{
    QFile f(path);
    // An unreadable file and an empty one both give an empty array.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
