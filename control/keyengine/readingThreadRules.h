#pragma once
// The order in which a keyboard's key reports are answered when the reading
// thread has to leave some to the GUI thread: those of a keyboard whose
// reading thread does not own the key state (a change of keyboard is under
// way), which the GUI thread hands on to the owner.
//
// A report the reading thread leaves is recorded here, and every key report
// after it is left too (and recorded) until the GUI thread has handled them
// and acknowledged each. A decode that runs on the GUI thread keeps the
// reading thread out as well. What the GUI thread does with an answered
// report afterwards (key capture, key-press lighting) plays no part.
//
// The reading thread never waits here for more than the short hold of the
// lock, which the GUI thread takes only to record or acknowledge.

#include "hidReport.h"

#include <deque>
#include <mutex>

class readingThreadRules
{
public:
    // Reading thread. True when the report may be answered there as far as
    // order goes; false when earlier reports wait for the GUI thread or a
    // decode runs there, and the report has been recorded as left.
    bool mayAnswer(const unsigned char* report);
    // Reading thread: the report is left to the GUI thread after all (a
    // function only the GUI thread runs, the release a new table needs, ...).
    void leave(const unsigned char* report);

    // GUI thread: a decode there begins or ends (decodes may nest).
    void beginGuiDecode();
    void endGuiDecode();
    // GUI thread: the decode of a report is done. When the reading thread
    // left it, it and anything left before it that never arrived (lost on
    // the way) no longer hold later reports back.
    void acknowledge(const unsigned char* report);
    // Another keyboard becomes current: what the previous one left no longer
    // orders the new one's answers.
    void forget();

    // Reports left and not acknowledged yet.
    size_t waiting() const;

private:
    mutable std::mutex m_mutex;
    std::deque<hidReport::Frame> m_left;   // in the order they were read
    int m_guiDecodes = 0;
};
