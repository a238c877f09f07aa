// A program whose main thread, after a quit signal it never takes, either
// keeps working, is held in a call it cannot leave, or saves a file, for the
// quit watch's test. Usage: frame_quit_watch_subject
// working|held|saving|quitting [path]. "working" works for several of the
// watch's bounds and then ends by itself with exit code 7; "held" waits for
// good; "saving" saves "<saved/>" to path through the save layer and then
// ends with exit code 7 when it was saved (8 when not). The watch's forced
// end prints "forced end". Each prints "quit taken" once its quit signal has
// been taken. "quitting" starts no watch: its quit, under way, goes on until
// its standard input closes, then ends with exit code 7, for a test that
// sends it signals meanwhile. The transport's wake is installed first, as
// the program does.

#include "appPlatformQuitSignals.h"
#include "wholeFileSave.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <unistd.h>

namespace {

constexpr int kStillMs = 300;
constexpr int kSaveMs = 3000;
constexpr int kForcedEndMs = 200;

void forcedEnd()
{
    static const char kLine[] = "forced end\n";
    (void)!::write(STDOUT_FILENO, kLine, sizeof kLine - 1);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    // A child keeps the signals its parent ignores, and the test process's
    // own quit signals left it ignoring the real-time ones: this starts as
    // the program is started, with them at their default.
    for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig)
        ::signal(sig, SIG_DFL);
    appPlatform::installThreadWake();
    appPlatform::installQuitSignalHandlers();
    static const char kTaken[] = "quit taken\n";
    if (std::strcmp(argv[1], "quitting") == 0) {
        ::raise(SIGTERM);
        (void)!::write(STDOUT_FILENO, kTaken, sizeof kTaken - 1);
        for (;;) {
            char ignored;
            const ssize_t got = ::read(STDIN_FILENO, &ignored, 1);
            if (got == 0 || (got < 0 && errno != EINTR))
                return 7;
        }
    }
    if (!appPlatform::startQuitWatch(kStillMs, kSaveMs, forcedEnd, kForcedEndMs))
        return 3;
    ::raise(SIGTERM);
    (void)!::write(STDOUT_FILENO, kTaken, sizeof kTaken - 1);
    if (std::strcmp(argv[1], "working") == 0) {
        // However slowly it is run: what counts is that it runs at all.
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(6 * kStillMs);
        volatile unsigned long turns = 0;
        while (std::chrono::steady_clock::now() < until)
            turns = turns + 1;
        return 7;
    }
    if (std::strcmp(argv[1], "saving") == 0 && argc > 2)
        return wholeFile::save(argv[2], "<saved/>\n").saved ? 7 : 8;
    for (;;)
        ::pause();
}
