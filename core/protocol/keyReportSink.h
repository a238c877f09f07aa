#pragma once
// Where the key-function engine's answers go: one 64-byte report at a time
// into a keyboard's command queue. The transport implements it for the real
// keyboard; tests give the engine an in-memory sink and read what it wrote,
// so the engine needs no transport thread to be driven.

#include <functional>

class keyReportSink
{
public:
    virtual ~keyReportSink() = default;

    // Copies 64 bytes of `report` (`length` is ignored) into the command
    // queue. Callable from any thread. Returns 0 when queued, -1 when the
    // keyboard is not open.
    virtual int queueReport(const unsigned char* report, int length) = 0;
    // From the reading side of a keyboard: `work` runs on the GUI thread
    // before it takes up any report this keyboard delivers after the call.
    // False when the sink keeps no such order; the caller sees to the work.
    virtual bool queueForGuiThread(std::function<void()> work)
    {
        (void)work;
        return false;
    }
};
