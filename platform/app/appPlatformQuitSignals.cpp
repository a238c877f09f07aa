// The end signals to the event loop through a self-pipe; see
// appPlatformQuitSignals.h.

#include "appPlatformQuitSignals.h"

#include <QSocketNotifier>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <unistd.h>

namespace {

// What ends the process by default and means "stop" from outside: the
// session's end, a terminal's keys, and the signals a user, a script, the
// system or a limit sends to say the same (SIGXCPU: the CPU-time limit, which
// SIGKILL follows; SIGPWR: a power failure). The real-time signals but the
// wake are taken the same way (see quitSignalSet). Each ends the program
// through its own quit, which releases what the user holds; by default they
// would end it where it stands, a key still pressed.
const int kQuitSignals[] = {SIGTERM, SIGINT,    SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2,  SIGALRM,
                            SIGVTALRM, SIGPROF, SIGIO,  SIGXCPU, SIGPWR,  SIGSTKFLT};
// What ends the process by default for a failed call of its own: ignored,
// the call fails instead and says so (a write to a pipe or socket whose
// reader has gone: EPIPE; a write past the file-size limit: EFBIG).
const int kIgnoredSignals[] = {SIGPIPE, SIGXFSZ};

int g_pipe[2] = {-1, -1};
// Read by the quit watch only: it must learn of a quit without the GUI thread.
int g_watchPipe[2] = {-1, -1};
std::atomic<bool> g_received{false};
static_assert(std::atomic<bool>::is_always_lock_free, "set from a signal handler");

void onQuitSignal(int sig)
{
    const int saved = errno;
    g_received.store(true, std::memory_order_relaxed);
    const unsigned char byte = static_cast<unsigned char>(sig);
    // A full pipe already holds a request; nothing is lost by dropping this one.
    (void)!::write(g_pipe[1], &byte, 1);
    if (g_watchPipe[1] >= 0)
        (void)!::write(g_watchPipe[1], &byte, 1);
    errno = saved;
}

std::mutex g_takenMutex;
std::condition_variable g_takenChanged;
bool g_taken = false;

// Waits for the first quit signal, then for the GUI thread to take it.
void watchQuit(std::chrono::milliseconds takeBound, void (*forcedEnd)())
{
    appPlatform::blockAsyncSignals();
    pollfd signalled{g_watchPipe[0], POLLIN, 0};
    while (::poll(&signalled, 1, -1) < 0 && errno == EINTR) {
    }
    std::unique_lock<std::mutex> lock(g_takenMutex);
    if (g_takenChanged.wait_for(lock, takeBound, [] { return g_taken; }))
        return;
    lock.unlock();
    static const char kLine[] = "quit signal: the GUI thread did not take it; what the keyboards hold is "
                                "released and the program ends here\n";
    (void)!::write(STDERR_FILENO, kLine, sizeof kLine - 1);
    if (forcedEnd)
        forcedEnd();
    ::_exit(0);
}

bool g_notified = false;   // a QuitSignals object reads the pipe
// The quit signals whose handler is ours.
sigset_t g_handled;

// No library of the program's uses the real-time signals.
int threadWakeSignal()
{
    return SIGRTMIN + 2;
}

sigset_t quitSignalSet()
{
    sigset_t set;
    sigemptyset(&set);
    for (int sig : kQuitSignals)
        sigaddset(&set, sig);
    // glibc keeps those it uses itself below SIGRTMIN.
    for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) {
        if (sig != threadWakeSignal())
            sigaddset(&set, sig);
    }
    return set;
}

// A signal the program was started with ignored stays ignored: whoever
// started it (nohup for SIGHUP) meant it not to end the program. SIGTERM and
// SIGINT are quits even then: the session ends with SIGTERM, and a shell
// starts a job in the background with SIGINT ignored whether or not the user
// meant that.
bool inheritedIgnored(int sig)
{
    if (sig == SIGTERM || sig == SIGINT)
        return false;
    struct sigaction inherited{};
    return ::sigaction(sig, nullptr, &inherited) == 0 && inherited.sa_handler == SIG_IGN;
}

// Every signal but those a thread's own fault or abort raises; blocked,
// those would kill the process without the crash report.
sigset_t asyncSignals()
{
    static const int kThreadSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGTRAP, SIGSYS, SIGABRT};
    sigset_t set;
    sigfillset(&set);
    for (int sig : kThreadSignals)
        sigdelset(&set, sig);
    return set;
}

} // namespace

namespace appPlatform {

void installQuitSignalHandlers()
{
    if (g_pipe[0] >= 0)
        return;
    struct sigaction ignore{};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    for (int sig : kIgnoredSignals)
        ::sigaction(sig, &ignore, nullptr);
    if (::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        g_pipe[0] = g_pipe[1] = -1;
        return;
    }
    if (::pipe2(g_watchPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        g_watchPipe[0] = g_watchPipe[1] = -1;
    struct sigaction sa{};
    sa.sa_handler = onQuitSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    const sigset_t quitSignals = quitSignalSet();
    sigemptyset(&g_handled);
    for (int sig = 1; sig < NSIG; ++sig) {
        if (sigismember(&quitSignals, sig) != 1 || inheritedIgnored(sig))
            continue;
        if (::sigaction(sig, &sa, nullptr) == 0)
            sigaddset(&g_handled, sig);
    }
    // A signal that was pending while blocked arrives here, in the handler.
    ::sigprocmask(SIG_UNBLOCK, &g_handled, nullptr);
}

bool startQuitWatch(int takeBoundMs, void (*forcedEnd)())
{
    static std::atomic<bool> started{false};
    if (g_watchPipe[0] < 0 || started.exchange(true))
        return false;
    std::thread(watchQuit, std::chrono::milliseconds(takeBoundMs), forcedEnd).detach();
    return true;
}

void quitTaken()
{
    {
        std::lock_guard<std::mutex> lock(g_takenMutex);
        g_taken = true;
    }
    g_takenChanged.notify_all();
}

bool quitSignalReceived()
{
    return g_received.load(std::memory_order_relaxed);
}

void blockAsyncSignals()
{
    const sigset_t blocked = asyncSignals();
    ::pthread_sigmask(SIG_BLOCK, &blocked, nullptr);
}

AsyncSignalsBlocked::AsyncSignalsBlocked()
{
    const sigset_t blocked = asyncSignals();
    ::pthread_sigmask(SIG_BLOCK, &blocked, &m_previous);
}

AsyncSignalsBlocked::~AsyncSignalsBlocked()
{
    ::pthread_sigmask(SIG_SETMASK, &m_previous, nullptr);
}

void installThreadWake()
{
    static std::once_flag installed;
    std::call_once(installed, [] {
        struct sigaction sa{};
        sa.sa_handler = [](int) {};
        sigemptyset(&sa.sa_mask);
        sa.sa_flags = 0;   // no SA_RESTART: the call it lands in ends
        ::sigaction(threadWakeSignal(), &sa, nullptr);
    });
}

void allowThreadWake()
{
    installThreadWake();
    sigset_t wake;
    sigemptyset(&wake);
    sigaddset(&wake, threadWakeSignal());
    ::pthread_sigmask(SIG_UNBLOCK, &wake, nullptr);
}

void wakeThread(pthread_t thread)
{
    ::pthread_kill(thread, threadWakeSignal());
}

QuitSignals::QuitSignals(QObject* parent)
    : QObject(parent)
{
    if (g_notified)
        return;   // one object per process
    installQuitSignalHandlers();
    if (g_pipe[0] < 0)
        return;
    g_notified = true;
    m_notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] { deliverPending(); });
}

QuitSignals::~QuitSignals()
{
    if (!m_notifier)
        return;
    // The handlers and the pipe stay to the end of the process: a quit
    // signal that comes during the rest of the teardown (the launches still
    // queued at the quit) is taken like the first, never the default end.
    delete m_notifier;
    g_notified = false;
}

void QuitSignals::deliverPending()
{
    if (!m_notifier)
        return;
    unsigned char bytes[16];
    ssize_t n;
    while ((n = ::read(g_pipe[0], bytes, sizeof(bytes))) > 0) {
        for (ssize_t i = 0; i < n; ++i)
            emit quitRequested(bytes[i]);
    }
}

} // namespace appPlatform
