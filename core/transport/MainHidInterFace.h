#pragma once
// The link to one keyboard. Its thread writes queued 64-byte reports and a
// reading side of its own reads the keyboard's input reports; both wait for
// work instead of polling: input wakes the read at once, a queued report wakes
// the write at once, and nothing runs while the keyboard is quiet. Everything
// else in the program only queues finished reports (command queue, light
// queue) and receives what the keyboard sends through queued signals.
//
// The one object that the main window creates under the name "mainThread" is
// never opened; it runs the enumeration on the GUI thread and keeps its
// results (list of found keyboards, device-information map).
//
// `sigHidDataArrived` and `sigHidSnGetOver` carry their report by value: a
// report that no receiver takes, or whose queued delivery is dropped because
// the receiver or this object went first, leaves nothing behind.
//
// Input reports reach the GUI thread through a bounded queue of this object's:
// the reading side appends, and `sigHidDataArrived` is emitted on the thread
// the object lives on while it drains the queue. A GUI thread that falls
// behind a flood then costs memory up to the bound; beyond it only key states
// nobody has answered yet are kept (a press and its release must both reach
// the computer; a state that repeats the one queued before it is dropped), up
// to a hard bound. Every report lost is counted and the first loss logged.
//
// The current keyboard's transport may be given an `inputAnswerer` (the
// key-function engine): the reading side then offers it every input report,
// and an answered report is written at once from the reading side, ahead of
// nothing that was queued before it, and still delivered (marked answered)
// for what the GUI thread does with it. A report the answerer leaves goes to
// the GUI thread; the answerer itself keeps later reports in order behind it.
// Reports delivered while no answerer was set keep it out until the GUI
// thread has had them.
//
// A serial reply is handed over only while the inquiry sent at the open is
// outstanding; a keyboard that sends 0x15 reports by itself is not asked to
// take a new serial each time.

#include "colourFrameSink.h"
#include "hidReport.h"
#include "hidStructInfo.h"
#include "inputAnswerer.h"
#include "keyReportSink.h"

#include <QList>
#include <QMap>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QThread>

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include <pthread.h>

struct hid_device_;
typedef struct hid_device_ hid_device;
class QTimer;
class Timer;

class MainHidInterFace : public QThread, public keyReportSink, public colourFrameSink
{
    Q_OBJECT
public:
    MainHidInterFace(int threadIndex, QString strHidName, QObject* parent = nullptr);
    ~MainHidInterFace() override;

    // Reports answered on the reading side reach the GUI thread (key capture,
    // key-press lighting) at most about this late: the reading thread wakes
    // it for the first of them once this span has passed, and while they keep
    // coming the GUI thread looks again after each span on its own, so a
    // burst of typing does not wake it a thousand times a second onto the
    // reading thread's processor. A report the GUI thread must handle itself
    // wakes it at once, with every report queued before it.
    static constexpr std::chrono::milliseconds kFollowUpDelay{10};

    // Opens the keyboard at `path` (vendor and product id play no part).
    // Returns 0, or -1 when the device cannot be opened.
    int hidOpenPath(int vendorId, int productId, QString path);
    // Ends the thread's loop, writes the releases of every key, button and
    // media key the last written reports hold (within a bound; reports still
    // queued are dropped), then closes the device; always returns 0. Nothing
    // is written to a handle that has failed.
    int hidApi_Close();
    // For a quit the GUI thread cannot take, from any thread: on every open
    // keyboard, the releases of every key, button and media key the last
    // written reports hold, within `bound` (a keyboard whose locks stay held
    // that long is left as it is); from then on nothing more is written to a
    // keyboard but light reports. The process must end next.
    static void releaseOpenKeyboardsAtForcedQuit(std::chrono::milliseconds bound);
    // The first half of a close, which does not wait: the threads' loops
    // end, and the reading threads' waits end at once. The keyboards of a
    // quit are each given this first and then closed, so they close side by
    // side. Nothing is queued once it has been called.
    void beginClose();
    // The threads' part of a close: begins it and waits until the writing
    // thread and the reading threads have ended. The handles stay, with
    // what the last written reports hold, for hidApi_Close: a quit stops
    // every keyboard's reading while the key engine still answers, so each
    // report read is answered, and lets the engine go only then.
    void stopThreads();

    // Producers, callable from any thread. Both copy 64 bytes of `report`
    // (`length` is ignored) and return -1 when the keyboard is not open.
    int queueReport(const unsigned char* report, int length) override;
    // A command the keyboard must have digested before the next one (the
    // last chunk of a custom light before its effect): no command after it
    // is written until `pause` has passed since it was written. What is
    // queued meanwhile waits in order; no caller and no reading thread waits.
    int queueReportThenPause(const unsigned char* report, std::chrono::milliseconds pause);
    int queueLightReport(const unsigned char* report, int length);
    // The frame's ten reports through queueLightReport, in order.
    int queueColourFrame(const hidReport::ColourFrame& frame) override;

    void setEmitData(bool emitData);
    // Null for none. Once this returns, the previous answerer is no longer
    // called, so its owner may delete it.
    void setAnswerer(inputAnswerer* answerer);
    void setLightDataEnabled(bool enabled);
    void requestLightQueueFlush();
    void clearLightQueue();

    bool isOpen() const;
    // True once a read or write on the open device failed (the keyboard went
    // away); such a transport never works again and must be reopened.
    bool hasFailed() const;
    // True the first time only: a keyboard is given a new serial at most once
    // per open.
    bool claimSerialWrite();
    // Input reports lost because the GUI thread fell behind.
    quint64 droppedReports() const;
    // Reports read without an answerer that the GUI thread has not handled
    // yet: while there are any, the answerer is not asked.
    int unseenReportsWaiting() const;
    // Whether every command queued so far has gone out (written, or dropped
    // by a failed handle): none waits in the queue, behind a pause or not,
    // and none, nor an answer, is being written. Colour frames, a stream,
    // are not counted. Does not wait, and holds up no write. For the tests,
    // which must not forget what the keyboard was sent while reports queued
    // before are still on their way to it.
    bool commandsWritten();
    int getThreadIndex() const;
    QString serialNumber() const;
    void setSerialNumber(QString serialNumber);

    // Enumeration (GUI thread, on the "mainThread" object).
    void getuUsbHidDeviceList();
    // The same enumeration with its exchanges on a thread of its own, so the
    // GUI thread goes on answering keys meanwhile; the results are taken over
    // and `sigGetHidListSuccessful` emitted on the GUI thread when it ends.
    // Returns false (and does nothing) while one is already running.
    bool startBackgroundEnumeration();
    bool isEnumerating() const { return m_enumerating; }
    QString getHidInfo(int vendorId, int productId, QString path);
    void setHidNameList(QStringList hidNameList);
    QList<hidStructInfo> hidStructInfoList() const;
    QMap<QString, QString> deviceInfoMap() const;

signals:
    void sigOpenHidSuccessful();
    // `answered`: the answerer has already answered the report.
    void sigHidDataArrived(const hidReport::Frame& data, int length, int threadIndex, bool answered);
    void sigHidSnGetOver(void* handle, const hidReport::Frame& data, QString strHidName);
    void sigHidWriteErrorInfo(QString errorInfo);
    // Once per open, from a transport thread: a read or write failed, the
    // keyboard has gone. Nothing is written to the handle any more.
    void sigHandleFailed();
    void sigGetHidListSuccessful();

public slots:
    void onShakeHandsRuning();
    void onTimeout();

protected:
    void run() override;

private:
    using Frame = hidReport::Frame;
    enum class ExchangeOutcome { Retry, Unsupported, Done };

    // Whether a report went out.
    bool writeTurn();
    // Under m_readMutex: takes every report m_readDevice holds, answers it
    // and hands it on. How many were taken, or < 0 when the read failed.
    int readTurn();
    void takeReport(const Frame& report, int length);
    // Under m_readMutex, when no report came within a wait's bound: the
    // answerer's idle work and the follow-ups due.
    void idleTurn();
    // The loop of reading thread `index`, one of kReadingThreads that `run`
    // starts and joins.
    void readLoop(size_t index);
    // Asks RealtimeKit for a real-time priority for the calling (reading)
    // thread; one log line says what was granted. Nothing changes without it.
    void requestRealtimePriority();
    // Wakes the writing side: a report may be ready to go out.
    void wakeWriter();
    // Wakes both sides so they see the open flag cleared; the reading
    // threads' waits end at once.
    void wakeForClose();
    // Ends the wait of each reading thread still running (see m_readers).
    void wakeReadingThreadsLocked();
    // Waits until both reading threads have left their loops, waking them
    // again meanwhile: a wake that came just before a thread began its wait
    // is lost, and the next one ends it.
    void waitForReadingThreads();
    struct EnumerationResult {
        QList<hidStructInfo> list;
        QMap<QString, QString> infoMap;
        int runningNumber = 0;
    };
    // The whole enumeration, touching no member but the read-only model names
    // and the previous list, so it may run on any thread.
    EnumerationResult enumerate(const QList<hidStructInfo>& previous) const;
    void takeEnumeration(EnumerationResult result);
    QString identify(const QString& path, int runningNumber, QMap<QString, QString>* infoMap) const;
    ExchangeOutcome exchangeAttempt(hid_device* device, int runningNumber, QString* model,
                                    QMap<QString, QString>* infoMap) const;
    // Offers the report to the answerer, when there is one and no report it
    // has not seen waits for the GUI thread (reading side).
    enum class AnswerResult { Answered, Left, Unseen };
    AnswerResult answerHere(const Frame& report, int length);
    // A read turn that brought nothing: the answerer does what it owes this thread.
    void answerIdle();
    // Calls ask(answerer, its writer) under m_answererMutex; false, without
    // the call, when there is no answerer or a report it never saw still
    // waits for the GUI thread (that report goes first).
    template <typename Ask>
    bool askAnswerer(Ask&& ask);
    // Where the answerer's answers go: written at once from the reading side.
    struct AnswerWriter final : keyReportSink {
        explicit AnswerWriter(MainHidInterFace* hid) : hid(hid) {}
        int queueReport(const unsigned char* answer, int) override { return hid->writeAnswer(answer); }
        bool queueForGuiThread(std::function<void()> work) override
        {
            hid->queueGuiWork(std::move(work));
            return true;
        }
        MainHidInterFace* hid;
    };
    // Writes an answer from the reading side at once, after the commands
    // queued before it, which it writes first.
    int writeAnswer(const unsigned char* report);
    void writeFromReadingSide(const unsigned char* report);
    // Sets m_failed while open; true (and sigHandleFailed) the first time.
    bool markFailed();
    // The kinds of report that tell the computer what is held: key (0x04),
    // full key (0x05), consumer (0x06) and mouse (0x13); -1 for others.
    static int heldKind(unsigned char command);
    // Under m_commandWriteMutex: whether a written report holds anything.
    void noteWrittenLocked(const unsigned char* report);
    // At a close, with no transport thread left: see hidApi_Close.
    void releaseBeforeClose();
    // Under m_commandWriteMutex: the releases of what the last written
    // reports hold, on `handle`, until the deadline.
    void writeReleasesLocked(hid_device* handle, std::chrono::steady_clock::time_point deadline);
    // Appends an input report for the GUI thread (reading side), waking it
    // at once for a report it must handle, and for answered ones only once
    // their follow-up span has passed.
    void deliver(const Frame& report, int length, bool answered, bool unseen);
    // Appends the answerer's work for the GUI thread behind the reports
    // delivered so far and wakes it at once (reading side).
    void queueGuiWork(std::function<void()> work);
    // Reading side: wakes the GUI thread for the answered reports queued when
    // their span has passed, or at once when `now` is true.
    void wakeForFollowUps(bool now);
    // Reading side: how long the next wait may block, at most `quietBound`,
    // so answered reports are not kept past their span by a quiet keyboard.
    int readBoundMs(int quietBound) const;
    void postDrain();
    // Whether a report still fits the queue (under m_inboundMutex).
    bool keepInbound(const Frame& report, bool answered) const;
    // Emits the queued input reports (thread of this object).
    void drainInbound();
    // Debug builds: which thread uses which handle. The writing thread writes
    // on m_device, a reading thread reads and answers on m_readDevice, and
    // the owner's thread opens and closes them while no transport thread runs.
    void assertWritingThread() const;
    void assertReadingThread() const;
    void assertNoTransportThread() const;
    // After waiting for `run`: what the transport threads did is ordered
    // before what the caller does next, also for ThreadSanitizer.
    void takeOverFromThreads();

    // Writes go through m_device, reads through m_readDevice: the library keeps
    // one unlocked error text per handle and replaces it on every call, so
    // no two threads may use a handle at once.
    hid_device* m_device = nullptr;
    // Read without waiting, and written with answers, by the reading thread
    // that holds m_readMutex.
    hid_device* m_readDevice = nullptr;
    // Two reading threads wait for input, each on a handle of its own whose
    // copy of the input only wakes it; a woken thread takes the reports from
    // m_readDevice under m_readMutex (once the other lets go of it) and
    // answers them. On a busy computer a woken thread may wait milliseconds
    // for a processor: with two woken, the answer waits only when neither is
    // run, or while the one holding m_readMutex is not run.
    static constexpr size_t kReadingThreads = 2;
    std::array<hid_device*, kReadingThreads> m_wakeDevices{};
    // Held by the reading thread taking and answering reports; it also
    // guards the reading side's own state (m_followUpsDue, m_answererOwesTurn).
    std::mutex m_readMutex;
    // Released by `run` as its very last step, taken by the owner after it
    // waited for `run` (see takeOverFromThreads).
    std::mutex m_threadsEndedMutex;
    // The reading threads that `run` started and that have not left their
    // loop yet, so a close can end their waits (a read cannot be woken any
    // other way); guarded by m_readersMutex, a leaf lock.
    struct ReadingThread {
        pthread_t thread{};
        bool running = false;
    };
    std::mutex m_readersMutex;
    std::condition_variable m_readersLeft;
    std::array<ReadingThread, kReadingThreads> m_readers{};
    // beginClose was called and the close is not done (owner's thread).
    bool m_closeBegun = false;
    std::atomic<bool> m_isOpen{false};
    bool m_hidInitOk = false;
    QString m_strHidPath;
    int threadIndex = 0;
    QString m_strHidName;
    std::atomic<bool> emitData{true};
    QString m_serialNumber;

    std::atomic<bool> lightDataEnabled{false};
    std::atomic<bool> lightQueueFlushPending{false};
    bool lightBatchOpen = false;   // guarded by m_lightQueueMutex

    QTimer* m_shakeHandsTimer = nullptr;
    int m_ShakeHandsRunNum = 0;
    Timer* m_timer = nullptr;

    // The writing side sleeps on m_writeWake until a producer sets
    // m_writePending; a reading side that backs off after failed reads sleeps
    // on m_readerWake so a close ends its pause at once.
    std::mutex m_wakeMutex;
    std::condition_variable m_writeWake;
    std::condition_variable m_readerWake;
    bool m_writePending = false;   // guarded by m_wakeMutex

    struct Command {
        Frame report;
        std::chrono::milliseconds pauseAfter{0};
    };
    std::mutex m_commandQueueMutex;
    std::deque<Command> commandQueue;
    // No command is written before this (guarded by m_commandQueueMutex).
    std::chrono::steady_clock::time_point m_commandsPausedUntil{};
    // The next command, unless a pause holds the queue (under m_commandQueueMutex).
    std::optional<Command> takeCommandLocked();
    // After a command's write (under m_commandWriteMutex): its pause, if it
    // has one, runs from now.
    void pauseFromWrite(const Command& command);
    // Held from taking a command to the end of its write, so an answer written
    // from the reading side never passes a command taken before it.
    std::mutex m_commandWriteMutex;
    // Per kind of held-state report (heldKind), whether the last one written
    // held anything; guarded by m_commandWriteMutex, under which every
    // command and answer is written.
    std::array<bool, 4> m_holds{};
    std::mutex m_lightQueueMutex;
    std::deque<Frame> lightDataQueue;

    struct Inbound {
        Frame report;
        int length;
        bool answered;
        bool unseen;     // the answerer was not asked
        std::function<void()> work;   // set: no report, work of the answerer's
    };
    mutable std::mutex m_inboundMutex;
    std::deque<Inbound> m_inbound;   // guarded by m_inboundMutex
    // Reports the answerer never saw, queued, and taken from the queue with
    // their emission not returned (guarded by m_inboundMutex). While either
    // is non-zero the answerer is not asked: its answer would overtake them.
    // Reports the answerer saw and left are its own to keep in order.
    int m_unseenQueued = 0;
    int m_unseenEmitting = 0;
    // A drain is posted to the GUI thread and has not yet taken the queue
    // (guarded by m_inboundMutex): what is queued meanwhile goes with it.
    bool m_drainPosted = false;
    // The last drain took reports, so the GUI thread drains again when
    // m_followUpTimer fires (guarded by m_inboundMutex): answered reports
    // queued meanwhile wait for it instead of waking it.
    bool m_followUpTimerArmed = false;
    QTimer* m_followUpTimer = nullptr;
    // When the answered reports queued with no drain posted are due on the
    // GUI thread; the reading side's (max: none is waiting).
    std::chrono::steady_clock::time_point m_followUpsDue = std::chrono::steady_clock::time_point::max();
    std::mutex m_answererMutex;            // held while the answerer is called
    inputAnswerer* m_answerer = nullptr;   // guarded by m_answererMutex
    // The answerer holds reports it answers once the GUI thread is done with
    // something: the next read is short (reading side's).
    bool m_answererOwesTurn = false;
    std::atomic<quint64> m_droppedReports{0};
    std::atomic<bool> m_failed{false};
    std::atomic<bool> m_serialInquiryOutstanding{false};
    bool m_serialWriteClaimed = false;

    // Enumeration state.
    QStringList m_hidNameList;
    QList<hidStructInfo> m_hidStructInfoList;
    QMap<QString, QString> m_deviceInfoMap;
    int m_runningNumber = 0;   // of the last enumeration taken over
    std::atomic<bool> m_enumerating{false};
    QPointer<QThread> m_enumerationThread;
};

// The serial reply crosses from the reading side to the GUI thread.
Q_DECLARE_METATYPE(hidReport::Frame)
