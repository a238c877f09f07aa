// Start-up of the preload build: the keyboards come from HIDSIM_KEYBOARDS, a
// background thread reads control lines from the FIFO named by HIDSIM_CONTROL,
// and another appends every report the program writes to the file named by
// HIDSIM_WRITTEN, and every input report it reads to the one named by
// HIDSIM_READ (see README.md). They start when the process first looks for a
// keyboard, so a wrapper that starts the program (a shell, env, setsid)
// leaves them to it.

#include "hidsim_commands.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <csignal>
#include <dlfcn.h>
#include <fcntl.h>
#include <memory>
#include <poll.h>
#include <pthread.h>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

struct Control {
    int fifo = -1;
    int keepOpen = -1;                 // our own writer: no end-of-file between clients
    int stop[2] = {-1, -1};
    std::thread reader;
};

Control* control = nullptr;

struct WrittenRecord {
    pid_t owner = -1;                  // a child forked later has no watcher
    int file = -1;                     // HIDSIM_WRITTEN's, or -1
    int readFile = -1;                 // HIDSIM_READ's, or -1
    std::atomic<bool> stop{false};
    std::unique_ptr<hidsim::WrittenLines> lines;
    std::unique_ptr<hidsim::ReadLines> readLines;
    std::thread watcher;
};

WrittenRecord* record = nullptr;

// A sweep follows each write at once, but under a stream of writes no sooner
// than this after the previous one, so a stream is appended in batches. What
// waits in memory is only what came since the last sweep.
constexpr int kSweepGapMs = 20;
// Bounds the wait for a write, so a stop request is seen this soon.
constexpr int kWatchMs = 100;

// The simulator's own threads take none of the program's signals: hidraw has
// no thread in the program, and one of ours would change which of the
// program's threads a signal goes to. Faults stay with the thread that made them.
template <class... Args>
std::thread withoutSignals(Args&&... args)
{
    sigset_t blocked;
    sigset_t previous;
    sigfillset(&blocked);
    for (int sig : {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT})
        sigdelset(&blocked, sig);
    pthread_sigmask(SIG_BLOCK, &blocked, &previous);
    std::thread thread(std::forward<Args>(args)...);
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    return thread;
}

void complain(const std::string& text)
{
    std::fprintf(stderr, "hidsim: %s\n", text.c_str());
}

void runLines(std::string& pending)
{
    size_t end;
    while ((end = pending.find('\n')) != std::string::npos) {
        std::string line = pending.substr(0, end);
        pending.erase(0, end + 1);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.find_first_not_of(" \t") == std::string::npos)
            continue;
        std::string error;
        if (!hidsim::runCommand(line, &error))
            complain(error);
    }
}

void readLoop(Control* c)
{
    std::string pending;
    for (;;) {
        pollfd fds[2] = {{c->fifo, POLLIN, 0}, {c->stop[0], POLLIN, 0}};
        if (poll(fds, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        if (fds[1].revents)
            return;
        char buffer[512];
        ssize_t n = read(c->fifo, buffer, sizeof buffer);
        if (n > 0) {
            pending.append(buffer, size_t(n));
            runLines(pending);
        } else if (n < 0 && errno != EAGAIN && errno != EINTR) {
            return;
        }
    }
}

// The FIFO injects key presses into the program, so only its own user may
// write to it: a path that exists must be our own FIFO without group or
// other write permission.
bool openFifo(const char* path, Control* c)
{
    if (mkfifo(path, 0600) != 0 && errno != EEXIST) {
        complain(std::string("cannot make ") + path + ": " + std::strerror(errno));
        return false;
    }
    c->fifo = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    struct stat st;
    if (c->fifo < 0 || fstat(c->fifo, &st) != 0 || !S_ISFIFO(st.st_mode) || st.st_uid != getuid() ||
        (st.st_mode & (S_IWGRP | S_IWOTH))) {
        complain(std::string(path) + " is not a FIFO of this user writable only by it");
        return false;
    }
    c->keepOpen = open(path, O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    return c->keepOpen >= 0 && pipe2(c->stop, O_CLOEXEC) == 0;
}

void closeAll(Control* c)
{
    for (int fd : {c->fifo, c->keepOpen, c->stop[0], c->stop[1]})
        if (fd >= 0)
            close(fd);
}

void appendText(int file, const std::string& text)
{
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = write(file, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        done += size_t(n);
    }
}

void appendNewLines(WrittenRecord* r)
{
    if (r->lines)
        appendText(r->file, r->lines->takeNew());
    if (r->readLines)
        appendText(r->readFile, r->readLines->takeNew());
}

// True on the next write by the program, false when none came in time.
bool waitForNextWrite(int timeoutMs)
{
    // waitWritten tries its condition once at once, then after every write to
    // any keyboard; the keyboard id plays no part here.
    bool entered = false;
    return hidsim::waitWritten(
        0,
        [&entered](const std::vector<hidsim::Written>&) {
            const bool again = entered;
            entered = true;
            return again;
        },
        timeoutMs);
}

void watchWrites(WrittenRecord* r)
{
    while (!r->stop.load()) {
        appendNewLines(r);
        if (waitForNextWrite(kWatchMs))
            std::this_thread::sleep_for(std::chrono::milliseconds(kSweepGapMs));
    }
}

// The variable's value, removed from the environment: programs this one
// starts inherit LD_PRELOAD and must neither read our commands nor add their
// own keyboards' reports to our record. Empty when unset.
std::string takeVariable(const char* name)
{
    const char* value = std::getenv(name);
    if (!value)
        return std::string();
    std::string text = value;
    unsetenv(name);
    return text;
}

int openRecordFile(const std::string& filePath)
{
    const int file = open(filePath.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (file < 0)
        complain("cannot open " + filePath + ": " + std::strerror(errno));
    return file;
}

// A report is kept in memory only for the record's next sweep.
void startWrittenRecord()
{
    const std::string filePath = takeVariable("HIDSIM_WRITTEN");
    const std::string readPath = takeVariable("HIDSIM_READ");
    if (filePath.empty() && readPath.empty())
        return;
    auto* r = new WrittenRecord;
    if (!filePath.empty() && (r->file = openRecordFile(filePath)) >= 0)
        r->lines = std::make_unique<hidsim::WrittenLines>();
    if (!readPath.empty() && (r->readFile = openRecordFile(readPath)) >= 0)
        r->readLines = std::make_unique<hidsim::ReadLines>();
    if (!r->lines && !r->readLines) {
        delete r;
        return;
    }
    r->owner = getpid();
    r->watcher = withoutSignals(watchWrites, r);
    record = r;
}

void stopWrittenRecord()
{
    if (!record)
        return;
    record->stop = true;
    record->watcher.join();
    appendNewLines(record);            // what came after the last sweep
    for (int file : {record->file, record->readFile})
        if (file >= 0)
            close(file);
    delete record;
    record = nullptr;
}

void startControl()
{
    const std::string fifoPath = takeVariable("HIDSIM_CONTROL");
    if (fifoPath.empty())
        return;
    auto* c = new Control;
    if (!openFifo(fifoPath.c_str(), c)) {
        closeAll(c);
        delete c;
        return;
    }
    c->reader = withoutSignals(readLoop, c);
    control = c;
}

void startOnFirstUse()
{
    startWrittenRecord();
    startControl();
}

__attribute__((constructor)) void hidsimPreloadStart()
{
    const char* described = std::getenv("HIDSIM_KEYBOARDS");
    if (!described) {
        hidsim::addKeyboard();
    } else {
        std::vector<hidsim::KeyboardConfig> list;
        std::string error;
        if (!hidsim::parseKeyboards(described, &list, &error))
            complain("HIDSIM_KEYBOARDS: " + error);
        for (const auto& config : list)
            hidsim::addKeyboard(config);
    }
    hidsim::keepWritten(false);
    hidsim::onFirstUse(startOnFirstUse);
}

__attribute__((destructor)) void hidsimPreloadStop()
{
    stopWrittenRecord();
    if (!control)
        return;
    char wake = 0;
    if (write(control->stop[1], &wake, 1) != 1) {
        control->reader.detach();      // still using its descriptors: leave them
        return;
    }
    control->reader.join();
    closeAll(control);
    delete control;
    control = nullptr;
}

} // namespace

// A program that ends by _exit (no destructors run) still leaves every report
// it wrote before in the record, as hidraw had them written.
extern "C" void _exit(int status)
{
    static std::atomic<bool> ending{false};
    if (record && record->owner == getpid() && !ending.exchange(true))
        stopWrittenRecord();
    static const auto real = reinterpret_cast<void (*)(int)>(dlsym(RTLD_NEXT, "_exit"));
    real(status);
    for (;;) {
    }
}
