// The end signals to the event loop through a self-pipe; see
// appPlatformQuitSignals.h.

#include "appPlatformQuitSignals.h"

#include <QSocketNotifier>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <time.h>
#include <ucontext.h>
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

// No library of the program's uses the real-time signals.
int threadWakeSignal()
{
    return SIGRTMIN + 2;
}

int g_pipe[2] = {-1, -1};
// Read by the quit watch only: it must learn of a quit without the GUI thread.
int g_watchPipe[2] = {-1, -1};
std::atomic<bool> g_received{false};
static_assert(std::atomic<bool>::is_always_lock_free, "set from a signal handler");
// The quit signals whose handler is ours; set before the first handler is.
sigset_t g_handled;
// Of them, the real-time ones and the others.
sigset_t g_handledRealTime;
sigset_t g_handledStandard;
std::atomic<bool> g_realTimeIgnored{false};
// The transport's wake; set before the first handler is.
int g_wake = 0;

// Once a quit is on its way, every further quit signal asks for what is
// under way already. The real-time ones are queued one by one, as fast as a
// sender sends them, in a queue the user's processes share: held back, a
// flood (scripts that kill in a loop until the program is gone) filled it,
// and the user's other programs could not make a timer while the quit ran.
// So the first quit signal has them ignored from then on: the kernel drops
// those pending at once and every later one as it is sent, as long as the
// main thread does not block them. The others are pending once each at
// most; the thread a quit signal came to holds them back from its return on
// (the mask it returns to) until the reader has taken what the pipe holds
// (QuitSignals::deliverPending), so a kill in a loop is taken once per look
// of the event loop and never keeps the GUI thread running this handler.
void onQuitSignal(int sig, siginfo_t*, void* context)
{
    const int saved = errno;
    g_received.store(true, std::memory_order_relaxed);
    const unsigned char byte = static_cast<unsigned char>(sig);
    // A full pipe already holds a request; nothing is lost by dropping this one.
    (void)!::write(g_pipe[1], &byte, 1);
    if (g_watchPipe[1] >= 0)
        (void)!::write(g_watchPipe[1], &byte, 1);
    if (!g_realTimeIgnored.exchange(true, std::memory_order_relaxed)) {
        struct sigaction ignore{};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        for (int realTime = 1; realTime < NSIG; ++realTime) {
            if (sigismember(&g_handledRealTime, realTime) == 1)
                ::sigaction(realTime, &ignore, nullptr);
        }
    }
    sigset_t* returnMask = &static_cast<ucontext_t*>(context)->uc_sigmask;
    for (int held = 1; held < NSIG; ++held) {
        if (sigismember(&g_handledStandard, held) == 1)
            sigaddset(returnMask, held);
    }
    // The wake, sent from outside in a stream, would keep the thread that
    // takes it running its handler and ending its calls early, with the
    // quit under way: from here on another thread takes it (the quit
    // watch, a keyboard's reading threads), and the reader of the pipe
    // never lets it through again.
    sigaddset(returnMask, g_wake);
    errno = saved;
}

// The quit watch's view of the GUI thread: its processor time. A thread held
// in a call it cannot leave (a bus, an X server or a device that stopped
// answering) uses none; a slow one (a window build under a sanitizer, a
// loaded computer) keeps using some, and is left to end through its own quit.
// A save uses none either while the disk syncs, and comes back: it has a
// bound of its own (see SaveUnderway).
struct QuitWatch {
    clockid_t guiClock;
    std::chrono::milliseconds stillBound;
    std::chrono::milliseconds saveBound;
    void (*forcedEnd)();
    std::chrono::milliseconds forcedEndBound;
};

using WatchClock = std::chrono::steady_clock;

// The thread the watch looks at, known on that thread alone.
thread_local bool t_watched = false;
// When the save the watched thread is in began (its steady clock's count),
// or 0 when it is in none.
std::atomic<WatchClock::rep> g_saveSince{0};
static_assert(std::atomic<WatchClock::rep>::is_always_lock_free, "read by the watch while the save runs");

// Whether the watched thread is in a save begun less than the bound ago.
bool inSaveWithinBound(WatchClock::time_point now, std::chrono::milliseconds bound)
{
    const WatchClock::rep since = g_saveSince.load(std::memory_order_relaxed);
    return since != 0 && now - WatchClock::time_point(WatchClock::duration(since)) < bound;
}

// Less than this over the whole bound is a thread that does not run: the
// few wake-ups of a blocked call cost microseconds, and a thread that runs
// at all under any load gets far more.
constexpr std::chrono::nanoseconds kWorking = std::chrono::milliseconds(1);
constexpr auto kLook = std::chrono::milliseconds(50);

// Zero when it cannot be read: a thread not seen working counts as still.
std::chrono::nanoseconds processorTime(clockid_t clock)
{
    timespec used{};
    if (::clock_gettime(clock, &used) != 0)
        return std::chrono::nanoseconds(0);
    return std::chrono::seconds(used.tv_sec) + std::chrono::nanoseconds(used.tv_nsec);
}

// Runs the forced end on a thread of its own and ends the process at the
// bound however far it came: what it waits for may be held too.
[[noreturn]] void endWithoutTheGuiThread(const QuitWatch& watch)
{
    // Nothing from outside cuts the line or the wait short from here on.
    appPlatform::blockAsyncSignals();
    static const char kLine[] = "quit signal: the GUI thread is held and cannot take it; what the keyboards "
                                "hold is released and the program ends here\n";
    (void)!::write(STDERR_FILENO, kLine, sizeof kLine - 1);
    if (watch.forcedEnd) {
        struct Done {
            std::mutex mutex;
            std::condition_variable changed;
            bool done = false;
        };
        static Done finished;
        try {
            std::thread([end = watch.forcedEnd] {
                end();
                std::lock_guard<std::mutex> lock(finished.mutex);
                finished.done = true;
                finished.changed.notify_all();
            }).detach();
            std::unique_lock<std::mutex> lock(finished.mutex);
            finished.changed.wait_for(lock, watch.forcedEndBound, [] { return finished.done; });
        } catch (const std::system_error&) {
            // No thread to be had: the end is run here, unbounded.
            watch.forcedEnd();
        }
    }
    ::_exit(0);
}

// Waits for the first quit signal, then for as long as the GUI thread keeps
// working or saving; ends the process once it has been still for the bound.
// It stays to the end of the process: a teardown held after the quit was
// taken is ended the same way.
void watchQuit(QuitWatch watch)
{
    // Every signal stays held back here, the wake too: a thread that lets a
    // stream of wakes through runs their handler over and over and nothing
    // else. The GUI thread holds the wake back from the quit on (see
    // onQuitSignal); one sent from outside after that is taken here between
    // looks, without a handler, so it neither waits in the user's signal
    // queue nor keeps the look that ends a held GUI thread from coming.
    appPlatform::blockAsyncSignals();
    pollfd signalled{g_watchPipe[0], POLLIN, 0};
    while (::poll(&signalled, 1, -1) < 0 && errno == EINTR) {
    }
    sigset_t wake;
    sigemptyset(&wake);
    sigaddset(&wake, g_wake);
    const auto pauseTakingWakes = [&wake](std::chrono::nanoseconds length) {
        const auto until = WatchClock::now() + length;
        for (auto left = length; left > std::chrono::nanoseconds::zero(); left = until - WatchClock::now()) {
            const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(left);
            const timespec wait{time_t(seconds.count()), long((left - seconds).count())};
            ::sigtimedwait(&wake, nullptr, &wait);
        }
    };
    auto lastWork = WatchClock::now();
    auto usedAtLastWork = processorTime(watch.guiClock);
    for (;;) {
        pauseTakingWakes(kLook);
        const auto used = processorTime(watch.guiClock);
        const auto now = WatchClock::now();
        if (used - usedAtLastWork >= kWorking || inSaveWithinBound(now, watch.saveBound)) {
            lastWork = now;
            usedAtLastWork = used;
        } else if (now - lastWork >= watch.stillBound) {
            endWithoutTheGuiThread(watch);
        }
    }
}

bool g_notified = false;   // a QuitSignals object reads the pipe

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
    g_wake = threadWakeSignal();
    if (::pipe2(g_watchPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        g_watchPipe[0] = g_watchPipe[1] = -1;
    const sigset_t quitSignals = quitSignalSet();
    sigemptyset(&g_handled);
    sigemptyset(&g_handledRealTime);
    sigemptyset(&g_handledStandard);
    for (int sig = 1; sig < NSIG; ++sig) {
        if (sigismember(&quitSignals, sig) == 1 && !inheritedIgnored(sig)) {
            sigaddset(&g_handled, sig);
            sigaddset(sig >= SIGRTMIN ? &g_handledRealTime : &g_handledStandard, sig);
        }
    }
    struct sigaction sa{};
    sa.sa_sigaction = onQuitSignal;
    // Each runs alone: handlers nested one in another on the GUI thread would
    // hold it as a flood does.
    sa.sa_mask = g_handled;
    sa.sa_flags = SA_RESTART | SA_SIGINFO;
    for (int sig = 1; sig < NSIG; ++sig) {
        if (sigismember(&g_handled, sig) == 1 && ::sigaction(sig, &sa, nullptr) != 0) {
            sigdelset(&g_handled, sig);
            sigdelset(&g_handledRealTime, sig);
            sigdelset(&g_handledStandard, sig);
        }
    }
    // A signal that was pending while blocked arrives here, in the handler.
    ::sigprocmask(SIG_UNBLOCK, &g_handled, nullptr);
}

bool startQuitWatch(int stillBoundMs, int saveBoundMs, void (*forcedEnd)(), int forcedEndBoundMs)
{
    static std::atomic<bool> started{false};
    QuitWatch watch{};
    if (g_watchPipe[0] < 0 || ::pthread_getcpuclockid(::pthread_self(), &watch.guiClock) != 0
        || started.exchange(true))
        return false;
    t_watched = true;
    watch.stillBound = std::chrono::milliseconds(stillBoundMs);
    watch.saveBound = std::chrono::milliseconds(saveBoundMs);
    watch.forcedEnd = forcedEnd;
    watch.forcedEndBound = std::chrono::milliseconds(forcedEndBoundMs);
    // Born with every signal held back: a stream of wakes sent from outside
    // would otherwise run its handler on the new thread before its first
    // line, over and over, and the watch would never start.
    const AsyncSignalsBlocked bornBlocked;
    try {
        std::thread(watchQuit, watch).detach();
    } catch (const std::system_error&) {
        return false;
    }
    return true;
}

SaveUnderway::SaveUnderway()
    // A save within a save is the outer one's: its bound counts from the start.
    : m_marks(t_watched && g_saveSince.load(std::memory_order_relaxed) == 0)
{
    if (m_marks)
        g_saveSince.store(WatchClock::now().time_since_epoch().count(), std::memory_order_relaxed);
}

SaveUnderway::~SaveUnderway()
{
    if (m_marks)
        g_saveSince.store(0, std::memory_order_relaxed);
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
    // One read and one request per look: what came together is one quit,
    // and signals that keep coming while it is taken (a kill in a loop)
    // must not hold the GUI thread here, away from the loop the quit ends.
    // What stays in the pipe wakes the notifier at the loop's next look.
    unsigned char bytes[64];
    const bool taken = ::read(g_pipe[0], bytes, sizeof(bytes)) > 0;
    // The next quit signal may come now (see onQuitSignal); one held back
    // meanwhile is taken at once and read at the next look.
    ::pthread_sigmask(SIG_UNBLOCK, &g_handled, nullptr);
    if (taken)
        emit quitRequested(bytes[0]);
}

} // namespace appPlatform
