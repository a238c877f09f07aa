#pragma once
// Starting another program as the user's own, not as a piece of this one.
//
// A started program gets the default disposition of every signal, an empty
// signal mask, only descriptors 0, 1 and 2, a session of its own and the
// resource limits this program had when it started. The last matters because
// the program lowers its hard limit of real-time CPU time (RealtimeKit
// requires it) and a lowered hard limit can never be raised again without
// privilege: neither by this process nor by any child it makes. So the
// programs are started by a small helper process split off at the very start
// of main(), while the process still has one thread and the limits it
// started with; the helper spawns each program with those attributes and
// says whether it could be executed. The helper ends when this process does
// (its end of the socket closes). A SIGHUP ignored at the start (nohup) stays
// ignored in the helper and in what it starts.
//
// No caller waits for the helper: a launch is queued to the launch thread,
// which hands the launches to the helper one after another and waits for its
// answers, however late (a stopped helper). The helper says when it has taken
// a launch (read it whole, before it spawns) and then whether the program
// could be executed. A launch the helper has taken is never started a second
// time: when the helper ends before it answers, the report is told
// ("Launch not confirmed", the program, that the helper ended after it took
// the launch). One it never took is started by the launch thread instead. What could not be started is said to the caller's report
// (the caller logs it). Without the helper (not started, or gone) a program
// is spawned from the launch thread with the same attributes, but with the
// limits this process has by then, and reaped when it ends; so is a helper
// that ended. At the quit, see startQueuedAtQuit.

#include <QString>
#include <QStringList>

#include <functional>

namespace processSpawn {

// Where a launch that failed is said: what could not be done ("Program not
// started"), the program or file, and why. Called on the launch thread for
// a failure found there, so it must be safe from any thread. An empty one
// says it on the standard error output.
using failureReport = std::function<void(const QString& what, const QString& target, const QString& reason)>;

// Tells `report`, or the standard error output when it is empty.
void tell(const failureReport& report, const QString& what, const QString& target, const QString& reason);

// The text of an errno value as a report's reason: the system's words and the
// number, "No such file or directory (errno 2)"; "reason unknown" for 0.
QString errnoReason(int error);

// Splits off the helper. Call it first in main(), before any thread exists
// and before anything lowers a limit; later calls do nothing. Returns whether
// the helper runs.
bool startHelper();

// Queues the start of `program` (an absolute path; no PATH lookup, no shell)
// with `arguments` and this process's current environment, and returns at
// once. False, with `error` saying why, only for a launch refused at once (a
// path that is not absolute, a request too long, the program quitting). When
// the program cannot be executed, `report` is told (`failure`, program,
// reason); when the helper ended before it said, "Launch not confirmed".
// Any thread.
bool startDetached(const QString& program, const QStringList& arguments, failureReport report,
                   const QString& failure = QString(), QString* error = nullptr);

// The program is quitting: startDetached refuses from now on ("the program
// is quitting"), and the launches still queued (behind one that a stopped or
// busy helper has not answered) are started here at once, as without the
// helper; what fails is said to their reports. The launch handed to the
// helper stays the helper's: it starts it when it runs, after this process
// has ended if need be. Never waits for the helper. Call it once the event
// loop has ended, while the daily log can still be written.
void startQueuedAtQuit();

} // namespace processSpawn
