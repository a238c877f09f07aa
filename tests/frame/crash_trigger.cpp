// Crashes on purpose after installing the crash handler, for the crash test.
// Usage: frame_crash_trigger <data folder>
//            segv|thread|overflow|timer-overflow|record-overflow|abort|nofolder|wait|held
// "wait" prints "waiting" and sleeps, for a signal sent by another process.
// "held" holds the data folder (which must be there) open as the program
// does, hands the handler its descriptor's name in /proc and the folder's
// path as the name to show, prints "holding", and crashes when a line comes
// on the standard input.
// The two last overflows happen on the platform layer's own threads: the 1 ms
// timer's and the X11 recording one's (the latter needs an X server and
// xdotool).

#include "appPlatformCrash.h"
#include "periodicTimer.h"
#include "x11InputSession.h"

#include <QCoreApplication>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <thread>

// The faults are made on purpose and must reach the crash handler as the
// signal they are: in the sanitized build UBSan would report the null store
// and end the process first.
#define QUORIX_UNCHECKED __attribute__((noinline, no_sanitize("address", "undefined")))

extern "C" QUORIX_UNCHECKED void quorixCrashOnPurpose()
{
    volatile int* nowhere = nullptr;
    *nowhere = 42;
}

// Far beyond any thread's stack; only there so the recursion has an end.
volatile int g_depthLimit = 1 << 30;

extern "C" QUORIX_UNCHECKED int quorixOverflowOnPurpose(int depth)
{
    if (depth > g_depthLimit)
        return 0;
    volatile char frame[256];
    frame[0] = char(depth);
    return quorixOverflowOnPurpose(depth + 1) + frame[0];
}

int main(int argc, char** argv)
{
    if (argc < 3)
        return 2;
    appPlatform::installCrashHandler();
    QCoreApplication app(argc, argv);
    const char* mode = argv[2];
    if (std::strcmp(mode, "held") == 0) {
        const int held = ::open(argv[1], O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (held < 0)
            return 5;
        appPlatform::setCrashDataFolder(QStringLiteral("/proc/self/fd/%1").arg(held), QString::fromLocal8Bit(argv[1]));
        std::printf("holding\n");
        std::fflush(stdout);
        char line[16];
        if (!std::fgets(line, sizeof line, stdin))
            return 6;
        quorixCrashOnPurpose();
    } else if (std::strcmp(mode, "nofolder") != 0) {
        appPlatform::setCrashDataFolder(QString::fromLocal8Bit(argv[1]));
    }
    if (std::strcmp(mode, "thread") == 0) {
        std::thread worker(quorixCrashOnPurpose);
        worker.join();
    } else if (std::strcmp(mode, "overflow") == 0) {
        std::thread worker([] {
            appPlatform::ThreadCrashStack stack;
            quorixOverflowOnPurpose(0);
        });
        worker.join();
    } else if (std::strcmp(mode, "timer-overflow") == 0) {
        PeriodicTimer timer;
        timer.start(1, [] { quorixOverflowOnPurpose(0); });
        std::this_thread::sleep_for(std::chrono::seconds(20));
    } else if (std::strcmp(mode, "record-overflow") == 0) {
        const std::thread::id mainThread = std::this_thread::get_id();
        // The handler also runs on this thread while recording starts.
        X11InputSession session([mainThread](const X11InputEvent&) {
            if (std::this_thread::get_id() != mainThread)
                quorixOverflowOnPurpose(0);
        });
        if (session.open() != 0 || session.startRecording() != 0)
            return 3;
        for (int i = 0; i < 20; ++i) {
            if (std::system("xdotool mousemove_relative 5 5") != 0)
                return 4;
            std::this_thread::sleep_for(std::chrono::seconds(1));
        }
    } else if (std::strcmp(mode, "wait") == 0) {
        std::printf("waiting\n");
        std::fflush(stdout);
        // Waits to be sent a signal; the minute only bounds a test that never sends one.
        std::this_thread::sleep_for(std::chrono::seconds(60));
    } else if (std::strcmp(mode, "abort") == 0) {
        std::abort();
    } else {
        quorixCrashOnPurpose();
    }
    return 0;
}
