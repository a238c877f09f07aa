#pragma once
// What the lighting engine needs of a sound capture: start, stop and whether
// it runs. The capture's packets reach the engine through a signal its owner
// connects, so the engine itself links no sound server.

// A byte of a captured packet; packets travel as heap copies of these.
using BYTE = unsigned char;

class audioCaptureControl
{
public:
    virtual ~audioCaptureControl() = default;
    // 0 when started (or already running), -1 when it cannot start.
    virtual int start() = 0;
    virtual int stop() = 0;
    virtual bool isRunning() const = 0;
};
