// Preloaded into the real program (after the simulated keyboard) by a test
// that needs its GUI thread held in a call it cannot leave, as a bus, an X
// server or a device that stopped answering would hold it. Once the file that
// QUORIX_TEST_HOLD_GUI names exists, the main thread's next wait (its event
// loop's poll) never returns: a signal's handler still runs there, and the
// wait goes on. It says so once on the standard error output.

#include <dlfcn.h>
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdlib>

namespace {

bool holdAsked()
{
    if (::syscall(SYS_gettid) != ::getpid())
        return false;
    static const char* const trigger = std::getenv("QUORIX_TEST_HOLD_GUI");
    return trigger && ::access(trigger, F_OK) == 0;
}

[[noreturn]] void holdForGood()
{
    static const char kLine[] = "test: the GUI thread is held\n";
    (void)!::write(STDERR_FILENO, kLine, sizeof kLine - 1);
    for (;;)
        ::pause();
}

template <typename Function>
Function next(const char* name)
{
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

} // namespace

extern "C" int poll(struct pollfd* fds, nfds_t count, int timeout)
{
    if (holdAsked())
        holdForGood();
    static const auto real = next<int (*)(struct pollfd*, nfds_t, int)>("poll");
    return real(fds, count, timeout);
}

extern "C" int ppoll(struct pollfd* fds, nfds_t count, const struct timespec* timeout, const sigset_t* mask)
{
    if (holdAsked())
        holdForGood();
    static const auto real = next<int (*)(struct pollfd*, nfds_t, const struct timespec*, const sigset_t*)>("ppoll");
    return real(fds, count, timeout, mask);
}
