#pragma once
// Where the key-function engine's answers go: one 64-byte report at a time
// into a keyboard's command queue. The transport implements it for the real
// keyboard; tests give the engine an in-memory sink and read what it wrote,
// so the engine needs no transport thread to be driven.

class keyReportSink
{
public:
    virtual ~keyReportSink() = default;

    // Copies 64 bytes of `report` (`length` is ignored) into the command
    // queue. Callable from any thread. Returns 0 when queued, -1 when the
    // keyboard is not open.
    virtual int queueReport(const unsigned char* report, int length) = 0;
};
