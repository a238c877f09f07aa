#pragma once
// The signals that would end the program where it stands, a key still
// pressed, turned into its own quit: the end signals of a session (SIGTERM at
// logout or from kill, SIGINT, SIGHUP) and every other one that means "stop"
// from outside become an ordinary call on the GUI thread, so the program ends
// by its own quit (keys released, stop line, keyboards closed) rather than by
// the signal. The handler only writes a byte to a pipe; a socket notifier
// reads it in the event loop. The handlers stay until the process ends, so a
// second signal during the quit is taken like the first; the thread one came
// to holds the next back until the event loop has read the pipe, so a kill
// in a loop is taken once per look. The real-time ones, which the kernel
// queues one by one in a queue the user's processes share, are ignored from
// the first quit signal on: a flood of them is dropped as it comes instead
// of filling that queue while the quit runs. SIGPIPE and SIGXFSZ
// are ignored: the write that raised them fails and says so. A signal that
// the program inherited ignored (nohup's SIGHUP) stays ignored.

#include <QObject>

#include <csignal>
#include <pthread.h>

class QSocketNotifier;

namespace appPlatform {

// Installs the handlers and lets the quit signals through (a parent may have
// left them blocked), so that from now on a quit signal is kept in the pipe
// instead of killing the process; the first QuitSignals object reads it. Call
// first thing in main, after the launch helper is split off (the helper must
// not share the pipe). Repeated calls do nothing.
void installQuitSignalHandlers();

// A quit the GUI thread cannot take (it is held in a call it cannot leave)
// would leave the keys it holds pressed for good. A thread of its own waits
// for the first quit signal and from then on watches the calling (GUI)
// thread's processor time to the end of the process: once the GUI thread has
// used none for stillBoundMs, it writes a line to the standard error output,
// runs forcedEnd (which releases what the keyboards hold without the GUI
// thread) for at most forcedEndBoundMs, and ends the process with exit code
// 0. A GUI thread that keeps working, however slowly, ends through its own
// quit; so does one in a save (SaveUnderway) begun less than saveBoundMs ago,
// which uses no processor time while the disk syncs. Call once, on the GUI
// thread, after installQuitSignalHandlers; false when it could not be started.
bool startQuitWatch(int stillBoundMs, int saveBoundMs, void (*forcedEnd)(), int forcedEndBoundMs);

// Marks a save of the program's own files on the calling thread while it
// lives. On a slow disk (a USB stick, a network home) the save's sync takes
// seconds without using the processor and then comes back; the quit watch
// waits for it as for a thread that works, up to its save bound, so the
// save is kept whole and the quit goes on after it. Cheap, and nothing on a
// thread the watch does not look at.
class SaveUnderway
{
public:
    SaveUnderway();
    ~SaveUnderway();
    SaveUnderway(const SaveUnderway&) = delete;
    SaveUnderway& operator=(const SaveUnderway&) = delete;

private:
    bool m_marks;
};

// True once a quit signal has come in this run, even before the event loop
// has read it: a long wait on the way (the start-up's keyboard exchange) asks
// this to end early. Safe on any thread.
bool quitSignalReceived();

// Blocks in the calling thread every signal that does not come from what the
// thread itself does (a fault, abort): the kernel hands a process-directed
// signal to any thread that does not block it, where it would end a blocking
// call early (a keyboard read with EINTR). Every thread the program starts
// calls it first thing, so the quit signals reach their pipe through the main
// thread only; a thread started from one that called it inherits the mask.
void blockAsyncSignals();

// Blocks them in the calling thread while it lives, so that the threads a
// library starts meanwhile (Qt's own) are born with them blocked; what came
// meanwhile is taken when it ends.
class AsyncSignalsBlocked
{
public:
    AsyncSignalsBlocked();
    ~AsyncSignalsBlocked();
    AsyncSignalsBlocked(const AsyncSignalsBlocked&) = delete;
    AsyncSignalsBlocked& operator=(const AsyncSignalsBlocked&) = delete;

private:
    sigset_t m_previous;
};

// A signal of the program's own that ends one thread's blocking call at once
// (a keyboard read then ends with EINTR) and does nothing else: a thread lets
// it through with allowThreadWake, another sends it with wakeThread. Its
// handler is installed by installThreadWake, at the very start of main: the
// main thread does not block it until the first quit signal (from then on
// the quit watch's thread takes one sent from outside), and one sent before
// a reading thread exists would otherwise end the program. Repeated calls
// do nothing.
void installThreadWake();
void allowThreadWake();
void wakeThread(pthread_t thread);

class QuitSignals : public QObject
{
    Q_OBJECT
public:
    // Installs the handlers when installQuitSignalHandlers did not; a signal
    // received before is delivered once the event loop looks at the pipe.
    explicit QuitSignals(QObject* parent = nullptr);
    // Stops reading the pipe; the handlers stay, so a later quit signal is
    // still taken (and read by the next object, if any).
    ~QuitSignals() override;

    // False when the pipe or a handler could not be set up; the signals
    // then keep their default action.
    bool isActive() const { return m_notifier != nullptr; }

    // Delivers a signal that came while the event loop could not run (the
    // main window's build) now, instead of when the loop first looks, and
    // lets the next one through.
    void deliverPending();

signals:
    // Once for the signals that came since the last look, with the first
    // one's number.
    void quitRequested(int signalNumber);

private:
    QSocketNotifier* m_notifier = nullptr;
};

} // namespace appPlatform
