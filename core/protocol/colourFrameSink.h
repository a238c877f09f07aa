#pragma once
// Where the lighting engine's light-synchronous frames go: the ten colour
// reports of one frame (hidReport::colourFrame) at a time, into a keyboard's
// light queue. The transport implements it for the real keyboard; tests give
// the engine a sink that records the frames, so the colour stream needs no
// transport thread to be checked byte for byte.

#include "hidReport.h"

class colourFrameSink
{
public:
    virtual ~colourFrameSink() = default;

    // Queues the frame's reports in order. Callable from any thread. Returns
    // 0 when the keyboard took them (its queue may still drop a frame that
    // arrives while the previous one waits), -1 when the keyboard is not open.
    virtual int queueColourFrame(const hidReport::ColourFrame& frame) = 0;
};
