#pragma once
// A real-time scheduling priority for one thread, asked of RealtimeKit
// ("org.freedesktop.RealtimeKit1" on the system bus) the way audio servers
// ask for theirs: an unprivileged program may not raise its own threads, but
// RealtimeKit does it within its limits. The process first limits its
// real-time CPU time (RLIMIT_RTTIME) to at most what RealtimeKit allows, as it
// requires, and the priority asked for is capped at its maximum. Without
// RealtimeKit, or when it refuses, nothing changes.

#include <QString>

namespace realtimeKit {

struct Result {
    bool granted = false;
    int priority = 0;     // the SCHED_RR priority granted
    QString detail;       // why not, when it was not granted
};

// The kernel's id of the calling thread, for makeThreadRealtime.
qint64 currentThreadId();

// Blocks for a round trip to RealtimeKit (at most a few seconds when the bus
// does not answer): call it on a thread that may wait, never on the thread it
// raises while that one has work, nor on the GUI thread. `threadId` must be a
// thread of this process. `busAddress` empty: the system bus; tests hand in a
// private bus of their own.
Result makeThreadRealtime(qint64 threadId, int wantedPriority, const QString& busAddress = QString());

} // namespace realtimeKit
