// Crashes on purpose after installing the crash handler, for the crash test.
// Usage: frame_crash_trigger <data folder> segv|thread|overflow|abort|nofolder

#include "appPlatformCrash.h"

#include <QCoreApplication>

#include <cstdlib>
#include <cstring>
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
    if (std::strcmp(mode, "nofolder") != 0)
        appPlatform::setCrashDataFolder(QString::fromLocal8Bit(argv[1]));
    if (std::strcmp(mode, "thread") == 0) {
        std::thread worker(quorixCrashOnPurpose);
        worker.join();
    } else if (std::strcmp(mode, "overflow") == 0) {
        std::thread worker([] {
            appPlatform::ThreadCrashStack stack;
            quorixOverflowOnPurpose(0);
        });
        worker.join();
    } else if (std::strcmp(mode, "abort") == 0) {
        std::abort();
    } else {
        quorixCrashOnPurpose();
    }
    return 0;
}
