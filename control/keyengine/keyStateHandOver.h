#pragma once
// Who may answer now: the hand-over of the input and held-key state between
// the current keyboard's reading thread and the GUI thread, and the order in
// which reports are answered. The thread rules of docs/THREADS.md ("Key
// path: when the reading thread answers") live here and nowhere else.
//
// The key state has one owner at a time (`m_stateOwner`): the reading thread
// of the current keyboard while the engine answers there, else the GUI
// thread. Only the owner hands it on, with a release store the next owner's
// acquire load pairs with. What the GUI thread changes in that state is
// handed to the owner as a request, run at once when the GUI thread owns it,
// else by the reading thread before its next answer or on its next idle
// read turn.
//
// The reading thread answers from an immutable copy of what answers read
// (`answerSnapshot`) that the GUI thread publishes, and only from the table
// whose release (of the held keys it changed) it ran last. A report whose
// function only the GUI thread runs goes there as one job; until it has run,
// and while the table is not the one released, the reading thread holds
// every later report back, in order.
//
// What a report does is not decided here: the owner runs it through the
// `keyStateWork` it was given.

#include "outputReports.h"
#include "readingThreadRules.h"
#include "reportDecoder.h"

#include <QObject>

#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

// What the owner of the key state runs.
class keyStateWork
{
public:
    virtual ~keyStateWork() = default;
    // The reading thread of `out.source`, which may answer now: one key,
    // consumer or hand-shake report answered, or put in `job` for the GUI
    // thread (true then).
    virtual bool answer(const unsigned char* report, const decodeOutput& out, guiJob* job) = 0;
    // The GUI thread, which owns the key state: one report decoded.
    virtual void decode(const unsigned char* data, int length, const decodeOutput& out) = 0;
    // The GUI thread: a job's functions and its answer, for a keyboard still current.
    virtual void runJob(const guiJob& job) = 0;
    // Either thread, once the key path has ended: the job's answer without the
    // functions only the GUI thread runs; returns how many were left out.
    virtual int answerWithoutGuiFunctions(const guiJob& job, const decodeOutput& out) = 0;
    // The GUI thread: key capture and key-press lighting of a report the
    // reading thread answers.
    virtual void followAnswered(const unsigned char* data, int length) = 0;
};

class keyStateHandOver
{
public:
    // `context`: the GUI thread's object queued calls run on; `output` says
    // which keyboard is current. All outlive this.
    keyStateHandOver(QObject* context, keyStateWork& work, const outputReports& output);
    keyStateHandOver(const keyStateHandOver&) = delete;
    keyStateHandOver& operator=(const keyStateHandOver&) = delete;

    // Work the GUI thread hands to the owner of the key state.
    struct request {
        std::function<void(const decodeOutput&)> run;
        // The key state then passes to `transferTo` (null: the GUI thread).
        bool transfers = false;
        const keyReportSink* transferTo = nullptr;
        // The keyboard the request's releases go to, whichever is current.
        keyReportSink* leavingSink = nullptr;
        // The generation of the table whose release this is; 0 for none.
        quint64 releasesTable = 0;
    };

    // ---- The GUI thread ------------------------------------------------------
    bool guiOwnsKeyState() const;
    // Runs `r` now when the GUI thread owns the key state, else queues it for
    // the owner, which runs it before its next answer.
    void handToOwner(request r);
    // The current keyboard changes to `current`: what was handed over runs,
    // then `leave` (which passes the key state on) runs here while the GUI
    // thread owns the state, else goes to the owner. Returns whether it ran here.
    bool changeKeyboard(request leave, const keyReportSink* current);
    // Whether `sink` is a keyboard the engine answers on.
    bool answersOn(const keyReportSink* sink) const;
    // While it owns the key state: the current keyboard's reading thread takes
    // it up when the engine answers there.
    void offerKeyStateToCurrent();
    // What was handed over and held back runs, while the GUI thread owns.
    void runAsGuiOwner();
    // A report delivered to the GUI thread that is no key state change is
    // decoded now, unless a decode runs here (a function of a key report runs
    // an event loop): then it waits behind the key reports delivered inside
    // that decode, so that its answer keeps its place, or only its answer
    // (`answer`) waits there.
    bool decoding() const { return m_decoding; }
    void decodeNow(const unsigned char* data, int length);
    void defer(const unsigned char* data, int length);
    void deferAnswer(std::function<void()> answer);
    // A key or consumer report delivered to the GUI thread, not answered on
    // the reading thread: decoded here, or followed up and handed to the
    // reading thread that owns the state.
    void takeDelivered(const unsigned char* data, int length);
    // The key path ends: nothing waiting is decoded any more, and no function
    // runs on the GUI thread any more. The jobs still waiting for it are
    // answered now without those functions, and so is every later report
    // whose function would need it, on the reading thread: nothing the
    // reading thread reads from then on waits for the GUI thread.
    void endKeyPath();
    bool keyPathEnded() const { return m_keyPathEnded; }

    // The next table's number, and its publication: a copy the reading thread
    // answers from once its release (a request with `releasesTable`) has run.
    quint64 nextGeneration() { return ++m_tableGeneration; }
    void publish(const answerSnapshot& answers);
    // For tests: called each time a table has just been published.
    void setPublishedProbe(std::function<void()> probe) { m_publishedProbe = std::move(probe); }

    // Key reports the reading thread left to the GUI thread, not decoded yet.
    size_t reportsLeftToGuiThread() const { return m_readingRules.waiting(); }
    // Another keyboard becomes current: what the previous one left orders nothing.
    void forgetLeftReports() { m_readingRules.forget(); }

    // ---- The reading thread (under the transport's read lock) ----------------
    // True when the report is taken: answered now or held back for this thread.
    bool answerOnReadingThread(const keyReportSink* source, const unsigned char* report, int length,
                               keyReportSink& out);
    void idleOnReadingThread(const keyReportSink* source, keyReportSink& out);
    bool owesReadingTurn(const keyReportSink* source) const;
    // GUI thread: the transport set or let go of the engine.
    void answererAttached(const keyReportSink* source, bool attached);

    // The key state's owner, in a request that leaves a keyboard: the reports
    // of that keyboard it still holds back are not its to answer any more.
    void dropHeldBack() { m_heldBack.clear(); }

private:
    struct pendingReport {
        hidReport::Frame data;
        int length = 0;
        bool followedUp = false;
        // Set for a report whose own handling has been done: only its
        // answer waits here.
        std::function<void()> answerLater;
    };
    struct queuedJob {
        quint64 sequence;
        guiJob job;
    };

    bool isAttached(const keyReportSink* sink) const;   // under m_requestMutex
    void noteRequestRun(const request& r);
    void runRequestOnGuiThread(request& r);
    void runRequestOnReadingThread(request& r, const keyReportSink* source, keyReportSink& out);
    // Passes the key state on; to the GUI thread when `to` no longer answers.
    void transferKeyState(const keyReportSink* to);
    void runAsReadingOwner(const keyReportSink* source, keyReportSink& out);
    // The reading thread may answer now from `answers`, as far as the table,
    // GUI jobs and the requests handed over go.
    bool mayAnswerNow(const answerSnapshot* answers) const;
    void holdBack(const unsigned char* report, int length);
    // A report the key state's owner decodes: the reading thread answers it
    // (or holds it back behind earlier ones), the GUI thread decodes it.
    void decodeAsOwner(const unsigned char* data, int length, const decodeOutput& out);
    void answerAsOwner(const unsigned char* report, const decodeOutput& out);
    // Queued to the GUI thread behind the reports `ordered` delivered so far
    // (when it keeps that order), and posted as well: it runs once, before
    // any report read after it.
    void postGuiJob(guiJob job, const decodeOutput& out);
    // GUI thread: runs the queued jobs up to `sequence`, in order.
    void runGuiJobsThrough(quint64 sequence);
    // GUI thread, once the key path has ended: says in the daily log what the
    // quit left undone (functions not run, reports not answered).
    void sayWhatTheQuitLeft(size_t reportsDropped);
    // Decodes on the GUI thread (once no decode runs there) and acknowledges the report.
    void decodeGuiOwned(const unsigned char* data, int length, bool followedUp);
    void decodeOnGuiThread(const unsigned char* data, int length, bool followedUp);
    std::shared_ptr<const answerSnapshot> loadAnswers() const;

    QObject* m_context = nullptr;
    keyStateWork& m_work;
    const outputReports& m_output;

    // Who owns the input and held-key state: null for the GUI thread, else
    // the keyboard whose reading thread does. Stored by the owner only (and
    // by the GUI thread once a detached reading thread is out of the engine).
    std::atomic<const keyReportSink*> m_stateOwner{nullptr};
    // A leaf lock, held only to queue or take one request.
    mutable std::mutex m_requestMutex;
    std::deque<request> m_requests;
    std::vector<const keyReportSink*> m_attached;   // keyboards the engine answers on
    std::atomic<bool> m_requestsPending{false};
    quint64 m_tableGeneration = 0;                   // GUI thread
    // The generation of the table whose release the owner ran last.
    std::atomic<quint64> m_tableReleased{0};
    // GUI jobs posted and not done: the owner answers nothing meanwhile.
    std::atomic<int> m_guiJobs{0};
    // The jobs themselves, in the order posted. A leaf lock, held only to
    // queue or take one job.
    std::mutex m_jobMutex;
    std::deque<queuedJob> m_jobs;
    quint64 m_jobSequence = 0;      // guarded by m_jobMutex
    // Set under m_jobMutex when the key path ends: no job is queued after it.
    bool m_jobsEnded = false;       // guarded by m_jobMutex
    // Functions the quit left out, on either thread; said by the GUI thread.
    std::atomic<int> m_leftOutAtQuit{0};
    quint64 m_jobsDueThrough = 0;   // GUI thread
    bool m_runningJobs = false;     // GUI thread
    // Work queued behind a keyboard's reports may outlive the engine: it
    // runs only while this lives (it goes on the GUI thread, where the work runs).
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
    readingThreadRules m_readingRules;
    // The copy published for the reading thread (std::atomic_load and
    // std::atomic_store only).
    std::shared_ptr<const answerSnapshot> m_publishedAnswers;
    std::function<void()> m_publishedProbe;   // GUI thread
    bool m_keyPathEnded = false;              // GUI thread
    // A decode runs on the GUI thread; reports delivered inside it wait their turn.
    bool m_decoding = false;
    std::deque<pendingReport> m_pendingReports;
    // Reports the owner took and answers once the table's release has run
    // and no GUI job is out, in the order read (the owner's).
    std::deque<pendingReport> m_heldBack;
};
