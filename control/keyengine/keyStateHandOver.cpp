// Who may answer now; see keyStateHandOver.h.

#include "keyStateHandOver.h"

#include "diagnostics.h"

#include <algorithm>
#include <cstring>

namespace {

// Keeps the answers of a request in order until the key state has been handed
// on, so nobody sees them written while the request still owns it.
class heldAnswers final : public keyReportSink
{
public:
    int queueReport(const unsigned char* report, int) override
    {
        Item item;
        std::memcpy(item.report.data(), report, item.report.size());
        m_items.push_back(std::move(item));
        return 0;
    }
    bool queueForGuiThread(std::function<void()> work) override
    {
        m_items.push_back(Item{{}, std::move(work)});
        return true;
    }
    void writeTo(keyReportSink& out)
    {
        for (Item& item : m_items) {
            if (item.work)
                out.queueForGuiThread(std::move(item.work));
            else
                out.queueReport(item.report.data(), int(item.report.size()));
        }
    }

private:
    struct Item {
        hidReport::Frame report;
        std::function<void()> work;
    };
    std::vector<Item> m_items;
};

} // namespace

keyStateHandOver::keyStateHandOver(QObject* context, keyStateWork& work, const outputReports& output)
    : m_context(context)
    , m_work(work)
    , m_output(output)
{
}

// ---- Publication of what answers read ------------------------------------------------------

void keyStateHandOver::publish(const answerSnapshot& answers)
{
    std::atomic_store(&m_publishedAnswers,
                      std::shared_ptr<const answerSnapshot>(std::make_shared<answerSnapshot>(answers)));
    if (m_publishedProbe)
        m_publishedProbe();
}

std::shared_ptr<const answerSnapshot> keyStateHandOver::loadAnswers() const
{
    return std::atomic_load(&m_publishedAnswers);
}

bool keyStateHandOver::mayAnswerNow(const answerSnapshot* answers) const
{
    return m_guiJobs.load(std::memory_order_acquire) == 0 && answers
           && m_tableReleased.load(std::memory_order_acquire) == answers->generation;
}

// ---- The owner of the key state ------------------------------------------------------------

bool keyStateHandOver::guiOwnsKeyState() const
{
    return m_stateOwner.load(std::memory_order_acquire) == nullptr;
}

bool keyStateHandOver::isAttached(const keyReportSink* sink) const
{
    return sink && std::find(m_attached.begin(), m_attached.end(), sink) != m_attached.end();
}

bool keyStateHandOver::answersOn(const keyReportSink* sink) const
{
    std::lock_guard<std::mutex> lock(m_requestMutex);
    return isAttached(sink);
}

void keyStateHandOver::handToOwner(request r)
{
    if (guiOwnsKeyState()) {
        // What was handed over before runs first.
        runAsGuiOwner();
        if (guiOwnsKeyState()) {
            runRequestOnGuiThread(r);
            return;
        }
    }
    std::lock_guard<std::mutex> lock(m_requestMutex);
    m_requests.push_back(std::move(r));
    m_requestsPending.store(true, std::memory_order_release);
    // When the owner hands the key state to the GUI thread meanwhile, it posts
    // runAsGuiOwner, which runs this after the current turn.
}

bool keyStateHandOver::changeKeyboard(request leave, const keyReportSink* current)
{
    leave.transfers = true;
    leave.transferTo = answersOn(current) ? current : nullptr;
    if (guiOwnsKeyState())
        runAsGuiOwner();
    // Owned here: released on the old keyboard now, before it stops being current.
    if (!guiOwnsKeyState()) {
        handToOwner(std::move(leave));
        return false;
    }
    leave.run(decodeOutput::kGuiThread);
    return true;
}

void keyStateHandOver::noteRequestRun(const request& r)
{
    if (r.releasesTable)
        m_tableReleased.store(r.releasesTable, std::memory_order_release);
}

void keyStateHandOver::runRequestOnGuiThread(request& r)
{
    r.run(r.leavingSink ? decodeOutput{nullptr, nullptr, nullptr, r.leavingSink, false} : decodeOutput::kGuiThread);
    noteRequestRun(r);
    if (r.transfers)
        transferKeyState(r.transferTo);
}

void keyStateHandOver::transferKeyState(const keyReportSink* to)
{
    {
        std::lock_guard<std::mutex> lock(m_requestMutex);
        // A keyboard the engine no longer answers on would never take it up.
        if (!isAttached(to))
            to = nullptr;
        m_stateOwner.store(to, std::memory_order_release);
    }
    if (!to)
        QMetaObject::invokeMethod(m_context, [this] { runAsGuiOwner(); }, Qt::QueuedConnection);
}

void keyStateHandOver::answererAttached(const keyReportSink* source, bool attached)
{
    if (attached) {
        {
            std::lock_guard<std::mutex> lock(m_requestMutex);
            if (!isAttached(source))
                m_attached.push_back(source);
        }
        offerKeyStateToCurrent();
        return;
    }
    bool wasOwner = false;
    {
        std::lock_guard<std::mutex> lock(m_requestMutex);
        m_attached.erase(std::remove(m_attached.begin(), m_attached.end(), source), m_attached.end());
        // The transport has let go of the engine: its reading thread is out,
        // and what it owned comes back to the GUI thread.
        wasOwner = m_stateOwner.load(std::memory_order_acquire) == source;
        if (wasOwner)
            m_stateOwner.store(nullptr, std::memory_order_release);
    }
    // After the key path's end this only drops what is left, and says it.
    if (wasOwner || m_keyPathEnded)
        runAsGuiOwner();
}

void keyStateHandOver::offerKeyStateToCurrent()
{
    // Not inside a decode here, which goes on with the state after its event loop.
    if (!guiOwnsKeyState() || m_decoding)
        return;
    runAsGuiOwner();
    const keyReportSink* current = m_output.current();
    if (answersOn(current) && guiOwnsKeyState())
        transferKeyState(current);
}

void keyStateHandOver::endKeyPath()
{
    m_keyPathEnded = true;
    // The jobs the reading thread waits for are answered here, without their
    // functions, in order; from now on it answers such a report itself (see
    // postGuiJob), so it holds nothing back for this thread any more and
    // answers what it reads until the keyboards stop being read.
    std::deque<queuedJob> jobs;
    {
        std::lock_guard<std::mutex> lock(m_jobMutex);
        m_jobsEnded = true;
        jobs.swap(m_jobs);
    }
    for (const queuedJob& queued : jobs) {
        if (m_output.isCurrent(queued.job.source))
            m_leftOutAtQuit.fetch_add(m_work.answerWithoutGuiFunctions(queued.job, decodeOutput::kGuiThread),
                                      std::memory_order_relaxed);
        m_guiJobs.fetch_sub(1, std::memory_order_acq_rel);
    }
    // What waits on this thread is dropped now; what the reading thread still
    // holds back comes here when the transport lets go and is dropped then.
    runAsGuiOwner();
}

void keyStateHandOver::sayWhatTheQuitLeft(size_t reportsDropped)
{
    const int leftOut = m_leftOutAtQuit.exchange(0, std::memory_order_relaxed);
    if (leftOut > 0)
        diagnostics::log(QStringLiteral("Quit: %1 key function(s) read during the quit not run (a profile or text "
                                        "key, or a kind this program does not know); the keys were answered without "
                                        "them")
                             .arg(leftOut));
    if (reportsDropped > 0)
        diagnostics::log(QStringLiteral("Quit: %1 key report(s) read during the quit not answered; the close lets go "
                                        "of every key")
                             .arg(reportsDropped));
}

void keyStateHandOver::runAsGuiOwner()
{
    if (m_keyPathEnded) {
        // Only once the GUI thread owns the key state: the reading thread's
        // held-back reports are its own until the transport lets go.
        if (!guiOwnsKeyState())
            return;
        {
            std::lock_guard<std::mutex> lock(m_requestMutex);
            m_requests.clear();
            m_requestsPending.store(false, std::memory_order_release);
        }
        const size_t dropped = m_heldBack.size()
                               + size_t(std::count_if(m_pendingReports.begin(), m_pendingReports.end(),
                                                      [](const pendingReport& p) { return !p.answerLater; }));
        m_heldBack.clear();
        m_pendingReports.clear();
        sayWhatTheQuitLeft(dropped);
        return;
    }
    // Inside a decode whose function runs an event loop: its turn comes after it.
    if (m_decoding)
        return;
    while (guiOwnsKeyState()) {
        request r;
        {
            std::lock_guard<std::mutex> lock(m_requestMutex);
            if (m_requests.empty()) {
                m_requestsPending.store(false, std::memory_order_release);
                break;
            }
            r = std::move(m_requests.front());
            m_requests.pop_front();
        }
        runRequestOnGuiThread(r);
    }
    while (guiOwnsKeyState() && !m_decoding && !m_heldBack.empty()) {
        const pendingReport held = m_heldBack.front();
        m_heldBack.pop_front();
        decodeGuiOwned(held.data.data(), held.length, true);
    }
}

// ---- The reading thread ----------------------------------------------------------------------

void keyStateHandOver::runRequestOnReadingThread(request& r, const keyReportSink* source, keyReportSink& out)
{
    const std::shared_ptr<const answerSnapshot> answers = loadAnswers();
    heldAnswers held;
    decodeOutput here{source, &held, answers.get(), nullptr, false};
    // The releases of a keyboard that stops being current go to it.
    if (r.transfers)
        here.leavingSink = &held;
    r.run(here);
    noteRequestRun(r);
    if (r.transfers)
        transferKeyState(r.transferTo);
    held.writeTo(out);
}

void keyStateHandOver::runAsReadingOwner(const keyReportSink* source, keyReportSink& out)
{
    while (m_stateOwner.load(std::memory_order_acquire) == source) {
        // A GUI job's functions come before anything after them.
        if (m_guiJobs.load(std::memory_order_acquire) > 0)
            return;
        if (m_requestsPending.load(std::memory_order_acquire)) {
            request r;
            bool taken = false;
            {
                // The GUI thread queues at this moment: its request is as good
                // as later than this turn, and is run at the next one.
                std::unique_lock<std::mutex> lock(m_requestMutex, std::try_to_lock);
                if (!lock.owns_lock())
                    return;
                if (!m_requests.empty()) {
                    r = std::move(m_requests.front());
                    m_requests.pop_front();
                    taken = true;
                }
                if (m_requests.empty())
                    m_requestsPending.store(false, std::memory_order_release);
            }
            if (taken) {
                runRequestOnReadingThread(r, source, out);
                continue;
            }
        }
        if (m_heldBack.empty())
            return;
        const std::shared_ptr<const answerSnapshot> answers = loadAnswers();
        if (!mayAnswerNow(answers.get()))
            return;
        const pendingReport held = m_heldBack.front();
        m_heldBack.pop_front();
        answerAsOwner(held.data.data(), decodeOutput{source, &out, answers.get(), nullptr, false});
    }
}

void keyStateHandOver::holdBack(const unsigned char* report, int length)
{
    pendingReport pending{};
    std::memcpy(pending.data.data(), report, pending.data.size());
    pending.length = length;
    pending.followedUp = true;
    m_heldBack.push_back(std::move(pending));
}

void keyStateHandOver::idleOnReadingThread(const keyReportSink* source, keyReportSink& out)
{
    runAsReadingOwner(source, out);
}

bool keyStateHandOver::owesReadingTurn(const keyReportSink* source) const
{
    // The held-back queue is the owner's: read only on its thread.
    return m_stateOwner.load(std::memory_order_acquire) == source && !m_heldBack.empty();
}

bool keyStateHandOver::answerOnReadingThread(const keyReportSink* source, const unsigned char* report, int length,
                                             keyReportSink& out)
{
    // Light-mode lists, echoes and the like answer nothing a key waits for:
    // they go to the GUI thread and hold no key report back.
    if (report[1] != hidReport::CmdKeyboard && report[1] != hidReport::CmdHandShake
        && report[1] != hidReport::CmdConsumer)
        return false;
    // What the GUI thread handed over before this report was read comes first.
    runAsReadingOwner(source, out);
    const auto leave = [&] {
        m_readingRules.leave(report);
        return false;
    };
    // Not this thread's key state (a change of keyboard is under way): the
    // GUI thread hands the report on to whoever owns it, in order.
    if (m_stateOwner.load(std::memory_order_acquire) != source)
        return leave();
    if (!m_readingRules.mayAnswer(report))
        return false;
    if (!m_output.isCurrent(source))
        return leave();
    // Taken either way: answered now, or after what it has to follow (a
    // function on the GUI thread, the release a new table needs), by this
    // thread.
    const std::shared_ptr<const answerSnapshot> answers = loadAnswers();
    decodeAsOwner(report, length, decodeOutput{source, &out, answers.get(), nullptr, false});
    return true;
}

void keyStateHandOver::decodeAsOwner(const unsigned char* data, int length, const decodeOutput& out)
{
    if (!out.onReadingThread()) {
        decodeGuiOwned(data, length, true);
        return;
    }
    if (!m_heldBack.empty() || !mayAnswerNow(out.answers)) {
        holdBack(data, length);
        return;
    }
    answerAsOwner(data, out);
}

void keyStateHandOver::answerAsOwner(const unsigned char* report, const decodeOutput& out)
{
    guiJob job;
    if (m_work.answer(report, out, &job))
        postGuiJob(std::move(job), out);
}

// ---- GUI jobs ----------------------------------------------------------------------------------

void keyStateHandOver::postGuiJob(guiJob job, const decodeOutput& out)
{
    keyReportSink* const ordered = out.readingSink;
    quint64 sequence = 0;
    {
        std::lock_guard<std::mutex> lock(m_jobMutex);
        if (!m_jobsEnded) {
            // Counted before it is posted: the owner answers nothing after it
            // until the GUI thread has run it.
            m_guiJobs.fetch_add(1, std::memory_order_acq_rel);
            sequence = ++m_jobSequence;
            m_jobs.push_back(queuedJob{sequence, std::move(job)});
        }
    }
    if (!sequence) {
        // The key path has ended: the GUI thread runs no function any more,
        // and the report is answered here without it.
        m_leftOutAtQuit.fetch_add(m_work.answerWithoutGuiFunctions(job, out), std::memory_order_relaxed);
        return;
    }
    // The keyboard's own queue keeps the job ahead of the reports read after
    // it (a full-key report the GUI thread echoes must not overtake the
    // job's answer); the post runs it should the keyboard's queue be dropped
    // at a close. Whichever comes first runs it.
    if (ordered) {
        const std::weak_ptr<int> alive = m_alive;
        ordered->queueForGuiThread([this, alive, sequence] {
            if (!alive.expired())
                runGuiJobsThrough(sequence);
        });
    }
    QMetaObject::invokeMethod(
        m_context, [this, sequence] { runGuiJobsThrough(sequence); }, Qt::QueuedConnection);
}

void keyStateHandOver::runGuiJobsThrough(quint64 sequence)
{
    if (m_keyPathEnded)
        return;
    m_jobsDueThrough = std::max(m_jobsDueThrough, sequence);
    // Jobs run one at a time, in order. None turns the event loop (a profile
    // switch waits for the keyboard on the loader's clock, not here); should
    // one ever do, the jobs due meanwhile wait for it and run after it in the
    // loop below.
    if (m_runningJobs)
        return;
    m_runningJobs = true;
    for (;;) {
        guiJob job;
        {
            std::lock_guard<std::mutex> lock(m_jobMutex);
            if (m_jobs.empty() || m_jobs.front().sequence > m_jobsDueThrough)
                break;
            job = std::move(m_jobs.front().job);
            m_jobs.pop_front();
        }
        // A keyboard that stopped being current meanwhile has had its keys released.
        if (m_output.isCurrent(job.source))
            m_work.runJob(job);
        m_guiJobs.fetch_sub(1, std::memory_order_acq_rel);
    }
    m_runningJobs = false;
}

// ---- Reports delivered to the GUI thread -------------------------------------------------------

void keyStateHandOver::takeDelivered(const unsigned char* data, int length)
{
    if (!guiOwnsKeyState()) {
        // The reading thread owns the key state: the report is answered there,
        // before its next report; capture and lighting have it now.
        m_work.followAnswered(data, length);
        pendingReport pending{};
        std::memcpy(pending.data.data(), data, pending.data.size());
        request decode;
        decode.run = [this, pending, length](const decodeOutput& out) {
            decodeAsOwner(pending.data.data(), length, out.onReadingThread() ? out : decodeOutput::kGuiThreadFollowedUp);
        };
        handToOwner(std::move(decode));
        m_readingRules.acknowledge(data);
        return;
    }
    runAsGuiOwner();
    decodeGuiOwned(data, length, false);
}

void keyStateHandOver::decodeGuiOwned(const unsigned char* data, int length, bool followedUp)
{
    if (m_decoding) {
        // A function of the key report being decoded runs an event loop (a
        // profile switch may wait for the keyboard's light modes) and the next
        // key report arrived inside it: decoding it now would interleave two
        // reports and leave the older one as the previous state. It waits its
        // turn.
        pendingReport pending{};
        std::memcpy(pending.data.data(), data, pending.data.size());
        pending.length = length;
        pending.followedUp = followedUp;
        m_pendingReports.push_back(std::move(pending));
        return;
    }
    m_decoding = true;
    m_readingRules.beginGuiDecode();
    decodeOnGuiThread(data, length, followedUp);
    while (!m_pendingReports.empty()) {
        const pendingReport pending = std::move(m_pendingReports.front());
        m_pendingReports.pop_front();
        if (pending.answerLater)
            pending.answerLater();
        else
            decodeOnGuiThread(pending.data.data(), pending.length, pending.followedUp);
    }
    m_readingRules.endGuiDecode();
    m_decoding = false;
    // A keyboard that became answered during the decode takes the state up now.
    offerKeyStateToCurrent();
}

void keyStateHandOver::decodeOnGuiThread(const unsigned char* data, int length, bool followedUp)
{
    m_work.decode(data, length, followedUp ? decodeOutput::kGuiThreadFollowedUp : decodeOutput::kGuiThread);
    m_readingRules.acknowledge(data);
}

void keyStateHandOver::decodeNow(const unsigned char* data, int length)
{
    decodeOnGuiThread(data, length, false);
}

void keyStateHandOver::defer(const unsigned char* data, int length)
{
    pendingReport pending{};
    std::memcpy(pending.data.data(), data, pending.data.size());
    pending.length = length;
    m_pendingReports.push_back(std::move(pending));
}

void keyStateHandOver::deferAnswer(std::function<void()> answer)
{
    pendingReport pending{};
    pending.answerLater = std::move(answer);
    m_pendingReports.push_back(std::move(pending));
}
