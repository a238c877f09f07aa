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
// (its end of the socket closes).
//
// Without the helper (not started, or gone) a program is spawned from this
// process itself with the same attributes, but with the limits this process
// has by then.

#include <QString>
#include <QStringList>

namespace processSpawn {

// Splits off the helper. Call it first in main(), before any thread exists
// and before anything lowers a limit; later calls do nothing. Returns whether
// the helper runs.
bool startHelper();

// Starts `program` (an absolute path; no PATH lookup, no shell) with
// `arguments` and this process's current environment, and does not wait for
// it. Returns whether the program was executed; `error` then says why not.
// GUI thread or any other: calls are serialised.
bool startDetached(const QString& program, const QStringList& arguments, QString* error = nullptr);

} // namespace processSpawn
