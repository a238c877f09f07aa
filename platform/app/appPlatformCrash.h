#pragma once

#include <QString>

// Crash reports. A handler for SIGSEGV, SIGBUS, SIGILL, SIGFPE and SIGABRT,
// running on its own stack and using only async-signal-safe calls, writes a
// text report with the stack trace to "<data folder>/dump/
// yyyy_MM_dd_hh_mm_ss.dmp" (local time of the crash), leaves a note that the
// next start shows, and lets the signal end the process as it would have.
namespace appPlatform {

// Installs the handler; call as early as possible. Until a dump folder is set
// a crash is reported on the standard error only.
bool installCrashHandler();

// Prepares everything the handler needs for the data folder (paths, the
// local time offset), so nothing is allocated at crash time. The dump is
// written below dataFolder, which may be a name only this process resolves
// (the held folder's in /proc/self/fd); the standard error output names it
// below shownFolder, the path the user knows (none: dataFolder), or, for a
// descriptor's name in /proc/self/fd, below the folder's path at the crash,
// where a folder renamed while the program ran now is.
void setCrashDataFolder(const QString& dataFolder, const QString& shownFolder = QString());

// The dump folder of a data folder: "%1/dump".
QString crashDumpFolder(const QString& dataFolder);

// The name of the dump that the last crash wrote when it has not been shown
// yet, and forgets it; empty when there is none. The note is in the dump
// folder, or in the data folder when the dump folder could not be made.
QString takeCrashNotice(const QString& dataFolder);

// An alternate signal stack for the calling thread while the object lives:
// without one, a stack overflow on that thread leaves no report. Each of our
// threads makes one first thing in its entry function.
class ThreadCrashStack
{
public:
    ThreadCrashStack();
    ~ThreadCrashStack();
    ThreadCrashStack(const ThreadCrashStack&) = delete;
    ThreadCrashStack& operator=(const ThreadCrashStack&) = delete;

private:
    void* m_stack = nullptr;
};

} // namespace appPlatform
