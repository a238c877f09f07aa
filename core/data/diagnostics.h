#pragma once
// The program's one way of saying what happened: a line for the debug output
// only (detail for developers), or a line for the daily log that also goes to
// the debug output (events worth keeping after the run). A failure line always
// carries its context, what failed, on which file and why, so a log read days
// later still explains itself.

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

namespace diagnostics {

// One line of the debug output, unquoted and unchanged.
void debug(const QString& text);

// Whether per-report detail is wanted: lines written for every input report
// would cost more than the report itself under a flood, so they sit behind
// the logging category "quorix.reports", off unless QT_LOGGING_RULES turns
// it on ("quorix.reports.debug=true"). Callers test it before building text.
bool reportTraceEnabled();
// debug(), but only while reportTraceEnabled().
void reportTrace(const QString& text);

// One line of the daily log (through the data object, which is created by the
// first call) and the same line on the debug output. Safe from any thread.
void log(const QString& text);

// The daily log's last line of a run, "...*** Stop collect log:" and the
// time; written by every quit that the program itself carries out.
void logStopLine();

// "<what>: <file> (<reason>)", the one shape of a failure line; without a
// reason the parenthesis is left out.
QString failure(const QString& what, const QString& file, const QString& reason);

// The system's text for an errno value, with the number: "No such file or
// directory (errno 2)"; 0, when nothing set errno, gives "reason unknown".
QString errnoText(int error);

// failure() written to the daily log and the debug output.
void logFailure(const QString& what, const QString& file, const QString& reason);

// ---- File steps whose failure is said in the daily log ----
// Each returns whether it worked; the line names the step, the file and why.

// Creates the folder and any missing parents; true when it exists afterwards.
bool makeFolder(const QString& path);

// Copies a file (a built-in resource, typically) to target; false, and
// nothing at target, when that fails.
bool copyFile(const QString& source, const QString& target);

// Sets the values ("Group/key" to value) in the settings file at path and
// saves the file whole with one save of the one save layer (wholeFileSave.h),
// or not at all. The new text is made in memory (iniText.h): the user's bytes
// as they are, lines QSettings cannot read among them, with only our lines
// set, written as QSettings' INI format writes a bool or an int, so QSettings
// reads the result as the user's values with ours set; nothing else is
// written on any disk, so the save is all a quit signal during it waits for.
// A file that is there but cannot be read is left as it is. A failure leaves
// the file as it was and is said in the daily log: "<what> not written:
// <file> (<reason>)", with the system's reason ("No space left on device
// (errno 28)"), "not in INI format" where how QSettings would read the
// result cannot be said for sure, or the value or key not written. Settings
// objects of the path read the new file after their next sync(). The
// program writes no settings file otherwise.
bool writeSettings(const QString& path, const QList<QPair<QString, QVariant>>& values, const QString& what);

// Why no settings object may be made of the file at path, or a null string
// when one may: what stands there is a regular file, or nothing is. Looked at
// without waiting: a settings object opens its file to read it, and a FIFO
// put at the name would hold the thread that made it for good.
QString settingsFileRefusal(const QString& path);

// settingsFileRefusal(), a refusal said in the daily log: "<what> not read:
// <file> (not a regular file)". True when a settings object may be made.
bool settingsFileReadable(const QString& path, const QString& what);

} // namespace diagnostics
