// The end signals to the event loop through a self-pipe; see
// appPlatformQuitSignals.h.

#include "appPlatformQuitSignals.h"

#include <QSocketNotifier>

#include <atomic>
#include <mutex>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

namespace {

const int kQuitSignals[] = {SIGTERM, SIGINT, SIGHUP};
int g_pipe[2] = {-1, -1};
std::atomic<bool> g_received{false};
static_assert(std::atomic<bool>::is_always_lock_free, "set from a signal handler");

void onQuitSignal(int sig)
{
    const int saved = errno;
    g_received.store(true, std::memory_order_relaxed);
    const unsigned char byte = static_cast<unsigned char>(sig);
    // A full pipe already holds a request; nothing is lost by dropping this one.
    (void)!::write(g_pipe[1], &byte, 1);
    errno = saved;
}

bool g_notified = false;   // a QuitSignals object reads the pipe
// A hang-up the parent chose to ignore (nohup) stays ignored: the program was
// started to outlive its terminal.
bool g_hangUpIgnored = false;

bool handled(int sig)
{
    return !(sig == SIGHUP && g_hangUpIgnored);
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

// No library of the program's uses the real-time signals.
int threadWakeSignal()
{
    return SIGRTMIN + 2;
}

} // namespace

namespace appPlatform {

void installQuitSignalHandlers()
{
    if (g_pipe[0] >= 0)
        return;
    if (::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        g_pipe[0] = g_pipe[1] = -1;
        return;
    }
    struct sigaction inherited{};
    g_hangUpIgnored = ::sigaction(SIGHUP, nullptr, &inherited) == 0 && inherited.sa_handler == SIG_IGN;
    struct sigaction sa{};
    sa.sa_handler = onQuitSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    sigset_t quitSignals;
    sigemptyset(&quitSignals);
    for (int sig : kQuitSignals) {
        if (!handled(sig))
            continue;
        ::sigaction(sig, &sa, nullptr);
        sigaddset(&quitSignals, sig);
    }
    // A signal that was pending while blocked arrives here, in the handler.
    ::sigprocmask(SIG_UNBLOCK, &quitSignals, nullptr);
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

void allowThreadWake()
{
    static std::once_flag installed;
    std::call_once(installed, [] {
        struct sigaction sa{};
        sa.sa_handler = [](int) {};
        sigemptyset(&sa.sa_mask);
        sa.sa_flags = 0;   // no SA_RESTART: the call it lands in ends
        ::sigaction(threadWakeSignal(), &sa, nullptr);
    });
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
    // Back to the default action: nothing reads the pipe any more.
    struct sigaction sa{};
    sa.sa_handler = SIG_DFL;
    sigemptyset(&sa.sa_mask);
    for (int sig : kQuitSignals) {
        if (handled(sig))
            ::sigaction(sig, &sa, nullptr);
    }
    delete m_notifier;
    ::close(g_pipe[0]);
    ::close(g_pipe[1]);
    g_pipe[0] = g_pipe[1] = -1;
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
