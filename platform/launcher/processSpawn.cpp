// Programs started through a helper that keeps the start-up limits (see the header).

#include "processSpawn.h"

#include "appPlatformQuitSignals.h"

#include <QByteArray>
#include <QProcessEnvironment>
#include <QtGlobal>

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <spawn.h>
#include <sys/eventfd.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace processSpawn {

namespace {

// A request is a 32-bit length, then the argument count, the environment
// count (32 bits each) and that many NUL-terminated strings. The helper
// answers twice: kTaken once it has read the request whole, before it spawns
// (so the launch thread knows whether the helper can still start it), then
// the spawn's error number, 0 when the program was executed.
constexpr std::uint32_t kMaxRequest = 4u << 20;  // far above what exec accepts
constexpr std::int32_t kTaken = -1;              // never an error number
// The outcome of a launch the helper took and ended without answering.
constexpr int kNoAnswer = -1;

// A launch handed over by a caller and not yet started.
struct launch {
    QByteArray message;
    QString program;
    QString failure;  // what the report says could not be done
    failureReport report;

    void fail(const QString& reason) const { tell(report, failure, program, reason); }
};

// What the callers share with the launch thread. Never destroyed: the thread
// may still run while the process ends.
struct launchQueue {
    std::mutex mutex;
    std::deque<launch> waiting;
    int wake = -1;            // an eventfd, written for each launch queued
    bool threadRuns = false;
    bool quitting = false;    // set at the quit: nothing more is queued
};
launchQueue& queue()
{
    static auto* shared = new launchQueue;
    return *shared;
}

// Set by startHelper before the launch thread exists, then the thread's alone.
int g_helper = -1;       // our end of the helper's socket
pid_t g_helperPid = -1;

// A program this process spawned itself; reaped as soon as it ends.
struct ownChild {
    pid_t pid;
    int endFd;  // a pidfd, readable once the program has ended; -1 without one
};

bool readAll(int fd, void* data, size_t size)
{
    auto* at = static_cast<char*>(data);
    while (size > 0) {
        const ssize_t n = read(fd, at, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        at += n;
        size -= size_t(n);
    }
    return true;
}

bool writeAll(int fd, const void* data, size_t size)
{
    const auto* at = static_cast<const char*>(data);
    while (size > 0) {
        // No SIGPIPE when the other end has gone: the failure is the answer.
        const ssize_t n = send(fd, at, size, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        at += n;
        size -= size_t(n);
    }
    return true;
}

bool hangUpIgnored()
{
    struct sigaction hangUp {};
    return sigaction(SIGHUP, nullptr, &hangUp) == 0 && hangUp.sa_handler == SIG_IGN;
}

// Default dispositions for every signal, none blocked, nothing but 0, 1 and 2
// open, and a session of its own, so the program is detached from ours. An
// ignored SIGHUP stays ignored: whoever started us with nohup meant the
// programs started from here too.
int spawnClean(pid_t* pid, const char* path, char* const argv[], char* const envp[])
{
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_t actions;
    if (int error = posix_spawnattr_init(&attributes))
        return error;
    if (int error = posix_spawn_file_actions_init(&actions)) {
        posix_spawnattr_destroy(&attributes);
        return error;
    }
    sigset_t all;
    sigset_t none;
    sigfillset(&all);
    if (hangUpIgnored())
        sigdelset(&all, SIGHUP);
    sigemptyset(&none);
    int error = posix_spawnattr_setsigdefault(&attributes, &all);
    if (!error)
        error = posix_spawnattr_setsigmask(&attributes, &none);
    if (!error)
        error = posix_spawnattr_setflags(&attributes,
                                         POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSID);
    if (!error)
        error = posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    if (!error)
        error = posix_spawn(pid, path, &actions, &attributes, argv, envp);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    return error;
}

// The request's strings as exec wants them: argv then envp, each ending in null.
bool parseRequest(std::vector<char>& payload, std::vector<char*>* argv, std::vector<char*>* envp)
{
    if (payload.size() < 8 || payload.back() != '\0')
        return false;
    std::uint32_t counts[2];
    std::memcpy(counts, payload.data(), sizeof counts);
    char* at = payload.data() + 8;
    char* const end = payload.data() + payload.size();
    for (int list = 0; list < 2; ++list) {
        std::vector<char*>& out = list == 0 ? *argv : *envp;
        out.clear();
        for (std::uint32_t i = 0; i < counts[list]; ++i) {
            if (at >= end)
                return false;
            out.push_back(at);
            at += std::strlen(at) + 1;
        }
        out.push_back(nullptr);
    }
    return at == end && argv->size() > 1;
}

[[noreturn]] void helperMain(int fd)
{
    // The helper itself: nothing of the program's own signal handling (but
    // nohup's ignored SIGHUP), and no descriptor but its socket.
    const bool keepHangUp = hangUpIgnored();
    for (int sig = 1; sig < NSIG; ++sig)
        if (sig != SIGHUP || !keepHangUp)
            signal(sig, SIG_DFL);
    // The kernel reaps the programs: the helper never waits for one.
    signal(SIGCHLD, SIG_IGN);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    prctl(PR_SET_NAME, "quorix-launch", 0, 0, 0);
    if (fd != 3) {
        if (dup2(fd, 3) < 0)
            _exit(1);
        fd = 3;
    }
    closefrom(4);

    std::vector<char> payload;
    std::vector<char*> argv;
    std::vector<char*> envp;
    for (;;) {
        std::uint32_t length = 0;
        if (!readAll(fd, &length, sizeof length) || length > kMaxRequest)
            _exit(0);
        payload.resize(length);
        if (!readAll(fd, payload.data(), length))
            _exit(0);
        // Said even when the program has gone meanwhile: a request it left
        // in the socket at its quit is still started.
        writeAll(fd, &kTaken, sizeof kTaken);
        std::int32_t error = EINVAL;
        if (parseRequest(payload, &argv, &envp)) {
            pid_t pid = 0;
            error = spawnClean(&pid, argv[0], argv.data(), envp.data());
        }
        writeAll(fd, &error, sizeof error);
    }
}

QByteArray request(const QString& program, const QStringList& arguments, const QStringList& environment)
{
    QByteArray strings;
    auto add = [&](const QString& text) {
        strings += text.toLocal8Bit();
        strings += '\0';
    };
    add(program);
    for (const QString& argument : arguments)
        add(argument);
    for (const QString& variable : environment)
        add(variable);
    const std::uint32_t header[3] = {std::uint32_t(8 + strings.size()), std::uint32_t(arguments.size() + 1),
                                     std::uint32_t(environment.size())};
    return QByteArray(reinterpret_cast<const char*>(header), sizeof header) + strings;
}

int spawnHere(const QByteArray& message, std::vector<ownChild>* own)
{
    std::vector<char> payload(message.constBegin() + 4, message.constEnd());
    std::vector<char*> argv;
    std::vector<char*> envp;
    if (!parseRequest(payload, &argv, &envp))
        return EINVAL;
    pid_t pid = 0;
    const int error = spawnClean(&pid, argv[0], argv.data(), envp.data());
    if (!error)
        own->push_back({pid, int(syscall(SYS_pidfd_open, pid, 0))});
    return error;
}

void reapOwn(std::vector<ownChild>* own)
{
    for (auto it = own->begin(); it != own->end();) {
        if (waitpid(it->pid, nullptr, WNOHANG) == 0) {
            ++it;
            continue;
        }
        if (it->endFd >= 0)
            close(it->endFd);
        it = own->erase(it);
    }
}

// The helper has closed its end: it is ending, and is reaped.
void helperGone()
{
    close(g_helper);
    g_helper = -1;
    while (waitpid(g_helperPid, nullptr, 0) < 0 && errno == EINTR) {
    }
}

// Hands a launch to the helper. False when the helper ended before it took
// it (so it never will); otherwise `error` is the spawn's answer, or
// kNoAnswer when the helper ended after it took the launch.
bool handToHelper(const launch& job, int* error)
{
    if (!writeAll(g_helper, job.message.constData(), size_t(job.message.size()))) {
        helperGone();
        return false;
    }
    std::int32_t taken = 0;
    if (!readAll(g_helper, &taken, sizeof taken)) {
        helperGone();
        return false;
    }
    std::int32_t reply = 0;
    if (!readAll(g_helper, &reply, sizeof reply)) {
        helperGone();
        *error = kNoAnswer;
        return true;
    }
    *error = reply;
    return true;
}

// One launch, through the helper while it is there. A request the helper has
// taken is never started a second time here: the helper may start it however
// late it answers. One it never took is started here instead.
void start(const launch& job, std::vector<ownChild>* own)
{
    int error = 0;
    if (g_helper < 0 || !handToHelper(job, &error))
        error = spawnHere(job.message, own);
    // Not "not started": the program may well have started.
    if (error == kNoAnswer)
        tell(job.report, QStringLiteral("Launch not confirmed"), job.program,
             QStringLiteral("the launch helper ended after it took the launch, before it said whether the program "
                            "started"));
    else if (error)
        job.fail(errnoReason(error));
}

// The launch thread: starts what is queued, in order, one at a time, waits for
// the helper so that no caller does, and reaps what it started itself and a
// helper that has ended.
void launchLoop()
{
    pthread_setname_np(pthread_self(), "launch");
    // What it spawns gets an empty mask of its own.
    appPlatform::blockAsyncSignals();
    launchQueue& shared = queue();
    std::vector<ownChild> own;
    std::vector<pollfd> waits;
    for (;;) {
        waits.assign(1, pollfd{shared.wake, POLLIN, 0});
        if (g_helper >= 0)
            waits.push_back({g_helper, POLLIN, 0});
        bool polling = false;  // a program without a pidfd is looked at each second
        for (const ownChild& child : own) {
            if (child.endFd >= 0)
                waits.push_back({child.endFd, POLLIN, 0});
            polling = polling || child.endFd < 0;
        }
        if (poll(waits.data(), nfds_t(waits.size()), polling ? 1000 : -1) < 0 && errno != EINTR)
            continue;
        // The helper says nothing unasked: input now is its end.
        if (g_helper >= 0 && waits[1].revents)
            helperGone();
        reapOwn(&own);
        if (!(waits[0].revents & POLLIN))
            continue;
        std::uint64_t count = 0;
        if (read(shared.wake, &count, sizeof count) < 0 && errno != EAGAIN)
            continue;
        for (;;) {
            launch job;
            {
                std::lock_guard<std::mutex> lock(shared.mutex);
                if (shared.waiting.empty())
                    break;
                job = std::move(shared.waiting.front());
                shared.waiting.pop_front();
            }
            start(job, &own);
        }
    }
}

// Under the queue's lock.
bool startThread(launchQueue& shared)
{
    if (shared.threadRuns)
        return true;
    if (shared.wake < 0)
        shared.wake = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (shared.wake < 0)
        return false;
    try {
        std::thread(launchLoop).detach();
    } catch (const std::system_error&) {
        return false;
    }
    shared.threadRuns = true;
    return true;
}

} // namespace

bool startHelper()
{
    launchQueue& shared = queue();
    std::lock_guard<std::mutex> lock(shared.mutex);
    if (g_helper >= 0)
        return true;
    // The launch thread owns the helper once it runs.
    if (shared.threadRuns)
        return false;
    int ends[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0)
        return false;
    const pid_t pid = fork();
    if (pid < 0) {
        close(ends[0]);
        close(ends[1]);
        return false;
    }
    if (pid == 0) {
        close(ends[0]);
        helperMain(ends[1]);
    }
    close(ends[1]);
    g_helper = ends[0];
    g_helperPid = pid;
    // Started now, so that a helper that ends is reaped even if nothing is
    // ever launched.
    startThread(shared);
    return true;
}

void tell(const failureReport& report, const QString& what, const QString& target, const QString& reason)
{
    if (report)
        report(what, target, reason);
    else if (reason.isEmpty())
        qWarning("%s: %s", qUtf8Printable(what), qUtf8Printable(target));
    else
        qWarning("%s: %s (%s)", qUtf8Printable(what), qUtf8Printable(target), qUtf8Printable(reason));
}

QString errnoReason(int error)
{
    if (error == 0)
        return QStringLiteral("reason unknown");
    // glibc's strerror is thread-safe; the text is copied at once.
    return QString::fromLocal8Bit(std::strerror(error)) + QStringLiteral(" (errno %1)").arg(error);
}

bool startDetached(const QString& program, const QStringList& arguments, failureReport report,
                   const QString& failure, QString* error)
{
    const auto refuse = [error](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    if (!program.startsWith(QLatin1Char('/')))
        return refuse(QStringLiteral("not an absolute path"));
    launch job{request(program, arguments, QProcessEnvironment::systemEnvironment().toStringList()), program,
               failure.isEmpty() ? QStringLiteral("Program not started") : failure, std::move(report)};
    if (job.message.size() - 4 > int(kMaxRequest))
        return refuse(QString::fromLocal8Bit(std::strerror(E2BIG)));
    launchQueue& shared = queue();
    {
        std::lock_guard<std::mutex> lock(shared.mutex);
        if (shared.quitting)
            return refuse(QStringLiteral("the program is quitting"));
        if (!startThread(shared))
            return refuse(QStringLiteral("no launch thread"));
        shared.waiting.push_back(std::move(job));
    }
    // Only an eventfd at its limit refuses, and that one wakes the thread already.
    const std::uint64_t one = 1;
    if (write(shared.wake, &one, sizeof one) < 0) {
    }
    return true;
}

void startQueuedAtQuit()
{
    launchQueue& shared = queue();
    std::deque<launch> left;
    {
        std::lock_guard<std::mutex> lock(shared.mutex);
        shared.quitting = true;
        left.swap(shared.waiting);
    }
    // Not reaped: this process ends now, and the programs go on without it.
    std::vector<ownChild> own;
    for (const launch& job : left) {
        if (const int error = spawnHere(job.message, &own))
            job.fail(errnoReason(error));
    }
    for (const ownChild& child : own)
        if (child.endFd >= 0)
            close(child.endFd);
}

} // namespace processSpawn
