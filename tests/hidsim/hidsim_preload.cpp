// Start-up of the preload build: the keyboards come from HIDSIM_KEYBOARDS, and
// a background thread reads control lines from the FIFO named by
// HIDSIM_CONTROL (see README.md).

#include "hidsim_commands.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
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

    const char* fifo = std::getenv("HIDSIM_CONTROL");
    if (!fifo || !*fifo)
        return;
    std::string fifoPath = fifo;
    // Programs this one starts inherit LD_PRELOAD; they must not read our commands.
    unsetenv("HIDSIM_CONTROL");
    auto* c = new Control;
    if (!openFifo(fifoPath.c_str(), c)) {
        closeAll(c);
        delete c;
        return;
    }
    c->reader = std::thread(readLoop, c);
    control = c;
}

__attribute__((destructor)) void hidsimPreloadStop()
{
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
