// The key-function engine: input report decoder, key functions, output
// report builders and macro playback. See keyFunctionEngine.h.

#include "keyFunctionEngine.h"

#include "appLauncher.h"
#include "clipboardLoan.h"
#include "diagnostics.h"
#include "guiThreadHost.h"
#include "keyFunctionKinds.h"
#include "lightEffects.h"
#include "playMacroThread.h"
#include "xmlInterface.h"


#include <algorithm>
#include <chrono>
#include <cstring>

namespace {

constexpr int kModifierUsageFirst = 0xE0;
constexpr int kModifierUsageLast = 0xE7;
constexpr int kFirstKeySlot = 2;
constexpr int kSlotEnd = 8;

constexpr int kUsageLeftCtrl = 0xE0;
constexpr int kUsageV = 0x19;
constexpr int kUsageTab = 0x2B;
constexpr int kUsageF4 = 0x3D;

constexpr unsigned char kModLeftShift = 0x02;
constexpr unsigned char kModLeftAlt = 0x04;
constexpr unsigned char kModLeftWin = 0x08;
constexpr unsigned char kModRightShift = 0x20;
constexpr unsigned char kModRightAlt = 0x40;
constexpr unsigned char kModRightWin = 0x80;
// The modifiers next to which a game-mode switch can block a key.
constexpr unsigned char kModAltOrShift = kModLeftShift | kModLeftAlt | kModRightShift | kModRightAlt;

// Macro events: a delay of this or less waits the floor instead.
constexpr int kMacroDelayFloorFrom = 5;
constexpr int kMacroDelayFloorMs = 10;

enum MacroMode { MacroOnce = 1, MacroCount = 2, MacroToggle = 3, MacroHold = 4 };

struct Chord {
    int modifier;
    int key;
};
// Shortcut function values 0-11: Alt+F4, Alt+Tab, Win+D, Win+E, Win+L,
// Ctrl+C, Ctrl+X, Ctrl+V, Ctrl+F, Ctrl+N, Ctrl+P, Ctrl+S.
constexpr Chord kShortcuts[] = {
    {0xE2, 0x3D}, {0xE2, 0x2B}, {0xE3, 0x07}, {0xE3, 0x08}, {0xE3, 0x0F}, {0xE0, 0x06},
    {0xE0, 0x1B}, {0xE0, 0x19}, {0xE0, 0x09}, {0xE0, 0x11}, {0xE0, 0x13}, {0xE0, 0x16},
};

// Mouse function values: the button bit each one holds, 0 for the wheel and
// for values without a button.
unsigned char mouseButtonOf(int value)
{
    switch (value) {
    case 0: return 0x01;   // "Mouse Left"
    case 1: return 0x04;   // "Mouse Center"
    case 2: return 0x02;   // "Mouse Right"
    case 5: return 0x08;   // "Mouse left side key-Go"
    case 6: return 0x10;   // "Mouse left side key-Back"
    default: return 0;
    }
}
constexpr int kMouseWheelUp = 3;
constexpr int kMouseWheelDown = 4;

// Mouse events of a macro by their message number: the button bit a press
// ("down") sets or a release clears.
struct MouseMessage {
    int message;
    bool down;
    unsigned char button;
};
constexpr MouseMessage kMouseMessages[] = {
    {513, true, 0x01}, {516, true, 0x02}, {519, true, 0x04},
    {514, false, 0x01}, {517, false, 0x02}, {520, false, 0x04},
};

constexpr auto& diag = diagnostics::debug;
// Lines written for single input reports, which a flood can bring by the thousand.
constexpr auto& trace = diagnostics::reportTrace;

bool fieldIs(const char* field, const char* text)
{
    return std::strcmp(field, text) == 0;
}

bool slotsHold(const KeyboardReport& report, unsigned char usage)
{
    for (int slot = kFirstKeySlot; slot < kSlotEnd; ++slot) {
        if (report[size_t(slot)] == usage)
            return true;
    }
    return false;
}

// Calls fn(usage, pressed) for every key change from `old` to `now`: all
// presses come before all releases, and a key that only moved to another
// slot is neither.
template <typename Fn>
void forEachKeyChange(const KeyboardReport& old, const KeyboardReport& now, Fn&& fn)
{
    for (int bit = 0; bit < 8; ++bit) {
        if ((now[0] & ~old[0]) & (1 << bit))
            fn(kModifierUsageFirst + bit, 1);
    }
    for (int slot = kFirstKeySlot; slot < kSlotEnd; ++slot) {
        const unsigned char usage = now[size_t(slot)];
        if (usage != 0 && !slotsHold(old, usage))
            fn(usage, 1);
    }
    for (int bit = 0; bit < 8; ++bit) {
        if ((old[0] & ~now[0]) & (1 << bit))
            fn(kModifierUsageFirst + bit, 0);
    }
    for (int slot = kFirstKeySlot; slot < kSlotEnd; ++slot) {
        const unsigned char usage = old[size_t(slot)];
        if (usage != 0 && !slotsHold(now, usage))
            fn(usage, 0);
    }
}

// The same for one bitmap of the consumer report: fn(key code, pressed).
template <typename Fn>
void forEachConsumerChange(const consumerGroupInfo& group, unsigned char last, unsigned char now, Fn&& fn)
{
    for (int bit = 0; bit < 8; ++bit) {
        if ((now & ~last) & (1 << bit))
            fn(group.keyCodes[size_t(bit)], 1);
    }
    for (int bit = 0; bit < 8; ++bit) {
        if ((last & ~now) & (1 << bit))
            fn(group.keyCodes[size_t(bit)], 0);
    }
}

KeyboardReport keyStateOf(const unsigned char* report)
{
    KeyboardReport state;
    std::memcpy(state.data(), report + hidReport::kPayloadOffset, state.size());
    return state;
}

} // namespace

const keyFunctionEngine::decodeOutput keyFunctionEngine::kGuiThread{};
const keyFunctionEngine::decodeOutput keyFunctionEngine::kGuiThreadFollowedUp{nullptr, nullptr, nullptr, nullptr, true};

keyFunctionHost::~keyFunctionHost() = default;

bool keyFunctionHost::readGameModeSettings(functionSettingInfo*) const
{
    return false;
}

std::optional<bool> keyFunctionHost::refreshBoundMacro(const QByteArray&, const QByteArray&, const QByteArray&,
                                                       const QByteArray&, const QList<macroEventInfo>&)
{
    return std::nullopt;
}

keyFunctionEngine::keyFunctionEngine(keyFunctionHost* host, QObject* parent)
    : QObject(parent)
    , m_host(guiThreadChecked(host, m_checkedHost))
    , m_defaultLauncher(std::make_unique<appLauncher>(&diagnostics::logFailure))
    , m_launcher(m_defaultLauncher.get())
    , m_clipboard(std::make_unique<clipboardLoan>())
{
    static constexpr int kMediaCodes[8] = {128, 129, 127, 8, 16, 32, 64, 128};
    static constexpr int kToolsCodes[8] = {1, 2, 215, 8, 16, 32, 64, 128};
    for (int bit = 0; bit < 8; ++bit) {
        for (consumerGroupInfo& group : m_consumerGroups) {
            group.bitValues[size_t(bit)] = 1 << bit;
            group.keyCodes[size_t(bit)] = 1 << bit;
        }
        m_consumerGroups[0].keyCodes[size_t(bit)] = kMediaCodes[bit];
        m_consumerGroups[2].keyCodes[size_t(bit)] = kToolsCodes[bit];
    }
    // Every key plain until a profile's table comes; nothing is held yet.
    setAnswerTable(m_answers, m_table);
    std::atomic_store(&m_publishedAnswers, std::shared_ptr<const answerSnapshot>(
                                               std::make_shared<answerSnapshot>(m_answers)));
}

keyFunctionEngine::~keyFunctionEngine()
{
    startHandedOverLaunches();
    stopMacroPlay();
    {
        std::lock_guard<std::mutex> lock(m_sleepMutex);
        m_shutdown = true;
    }
    m_sleepWake.notify_all();
    // Every play is stopped and woken: each ends at its next step.
    m_playThreads.clear();
}

void keyFunctionEngine::setXmlInterface(xmlInterface* xml)
{
    m_xmlInterface = xml;
}

void keyFunctionEngine::setCurrentHid(keyReportSink* sink)
{
    keyReportSink* previous = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_hidMutex);
        previous = m_currentHid;
    }
    if (sink == previous)
        return;
    // Stopped while the old sink is still current: the play's release goes
    // to the keyboard it pressed keys on. Not under m_hidMutex, which the
    // playback thread takes to queue.
    stopMacroPlays();
    m_readingRules.forget();
    m_litKeyReport = KeyboardReport{};
    m_litConsumerBits = {};
    // Nothing stays held on a keyboard that is no longer answered for; the
    // keys' releases come from the next keyboard's reports and find nothing
    // left to take back. Without a keyboard nothing was told.
    ownerRequest leave;
    leave.run = [this, hadKeyboard = previous != nullptr](const decodeOutput& out) {
        if (!hadKeyboard)
            return;
        if (releaseChangedHeldKeys(nullptr, out))
            sendKeyReportTo(nullptr, out);
        forgetInputState();
    };
    leave.transfers = true;
    leave.leavingSink = previous;
    {
        std::lock_guard<std::mutex> lock(m_requestMutex);
        leave.transferTo = isAttached(sink) ? sink : nullptr;
    }
    if (guiOwnsKeyState())
        runAsGuiOwner();
    // Owned here: released on the old keyboard now, before it stops being current.
    const bool here = guiOwnsKeyState();
    if (here)
        leave.run(kGuiThread);
    else
        handToOwner(std::move(leave));
    {
        std::lock_guard<std::mutex> lock(m_hidMutex);
        m_currentHid = sink;
    }
    // The table stays until the new keyboard's profile hands its own over.
    if (here)
        offerKeyStateToCurrent();
}

void keyFunctionEngine::forgetInputState()
{
    // The next keyboard's first report (the same keyboard's, back after a
    // replug) is all presses: keys held through the change are answered anew.
    // Reports of the old keyboard still held back are not its to answer.
    m_lastInputKeyReport = KeyboardReport{};
    m_heldBack.clear();
    for (consumerGroupInfo& group : m_consumerGroups) {
        group.lastBits = 0;
        group.assignedMask = 0;
    }
}

void keyFunctionEngine::endKeyPath()
{
    m_keyPathEnded = true;
    // What waits on this thread is dropped now; what the reading thread holds
    // back comes here when the transport lets go and is dropped then. Until
    // then the GUI jobs it waits for no longer run, so it holds back every
    // report behind them.
    runAsGuiOwner();
}

void keyFunctionEngine::setLauncher(appLauncher* launcher)
{
    m_launcher = launcher ? launcher : m_defaultLauncher.get();
}

keyFunctionEngine::QueueResult keyFunctionEngine::queueOnCurrentHid(const hidReport::Frame& report,
                                                                    const decodeOutput& out)
{
    return queueBuilt([&report] { return report; }, nullptr, out);
}

keyFunctionEngine::QueueResult keyFunctionEngine::queueBuilt(const std::function<hidReport::Frame()>& build,
                                                             const keyReportSink* only, const decodeOutput& out)
{
    std::lock_guard<std::mutex> lock(m_hidMutex);
    keyReportSink* target = out.leavingSink;
    if (!target) {
        if (!m_currentHid || (only && only != m_currentHid))
            return QueueResult::NoKeyboard;
        target = m_currentHid;
        if (out.onReadingThread()) {
            // The keyboard stopped being current during the answer.
            if (out.source != m_currentHid)
                return QueueResult::NoKeyboard;
            target = out.readingSink;
        }
    }
    const hidReport::Frame report = build();
    return target->queueReport(report.data(), int(report.size())) < 0 ? QueueResult::Refused : QueueResult::Queued;
}

// ---- Answers on the reading thread ---------------------------------------------

keyFunctionEngine::reportFunction keyFunctionEngine::reportFunctionOf(const keyFunctionItem& item)
{
    reportFunction function;
    function.operateType = item.operateType;
    const keyFunctionKind* kind = keyFunctionKindOfType(function.operateType);
    function.guiOnly = kind && kind->runsOnGuiThread;
    switch (function.operateType) {
    case OperateMacro:
        function.value = item.value;
        function.mode = item.mode;
        function.repeatNum = item.repeatNum;
        break;
    case OperateSwitchProfile:
        function.value = item.value;
        break;
    case OperateText:       // its release takes back Ctrl+V, whatever the text
        break;
    case OperateOpenApp:    // changes no report; its release does nothing
        function.handedOver = true;
        break;
    case OperateCombination:
        function.comboMask = item.comboMask;
        function.value = item.comboUsage;
        break;
    default:
        function.value = item.value;
        // A kind this engine does not know may do more than change reports.
        function.guiOnly = !kind;
        break;
    }
    return function;
}

void keyFunctionEngine::setAnswerTable(answerSnapshot& answers, const keyFunctionTable& table)
{
    for (int code = 0; code < kKeyCodes; ++code) {
        const keyFunctionItem& item = table.keys[size_t(code)];
        answers.table[size_t(code)] = reportFunctionOf(item);
        const int type = item.operateType;
        answers.texts[size_t(code)] = type == OperateOpenApp || type == OperateText ? item.text() : QString();
    }
}

void keyFunctionEngine::loadKeyTable(const keyFunctionTable& table)
{
    // A count, toggle or hold play belongs to a key of the table being
    // replaced; a once play runs to its end.
    if (playRunning() && m_play->mode != MacroOnce)
        stopMacroPlay();
    handOverTable(table);
}

void keyFunctionEngine::updateKeyTable(const keyFunctionTable& table)
{
    handOverTable(table);
}

void keyFunctionEngine::updateKeyFunction(int code, const keyFunctionItem& item)
{
    keyFunctionTable table = m_table;
    if (table.set(code, item))
        handOverTable(table);
}

void keyFunctionEngine::handOverTable(const keyFunctionTable& table)
{
    m_table = table;
    answerSnapshot next = m_answers;
    setAnswerTable(next, table);
    takeHostProfile(next);
    // The held keys whose function the new table changes are released first,
    // against that table: handed to the key state's owner before the table
    // is published. The owner answers only from the table whose release it
    // ran last: not from this one before its release, and not from the one
    // before once its release has run. So no key is answered from a table
    // while what another table pressed is still held.
    next.generation = ++m_tableGeneration;
    const auto compareWith = std::make_shared<const functionTable>(next.table);
    ownerRequest release;
    release.run = [this, compareWith](const decodeOutput& out) {
        if (releaseChangedHeldKeys(compareWith.get(), out))
            sendKeyReportTo(nullptr, out);
    };
    release.releasesTable = next.generation;
    handToOwner(std::move(release));
    m_answers = std::move(next);
    publishAnswers();
}

void keyFunctionEngine::publishAnswers()
{
    std::atomic_store(&m_publishedAnswers, std::shared_ptr<const answerSnapshot>(
                                               std::make_shared<answerSnapshot>(m_answers)));
    if (m_publishedTableProbe)
        m_publishedTableProbe();
}

std::shared_ptr<const keyFunctionEngine::answerSnapshot> keyFunctionEngine::loadAnswers() const
{
    return std::atomic_load(&m_publishedAnswers);
}

const keyFunctionEngine::answerSnapshot& keyFunctionEngine::answersFor(const decodeOutput& out) const
{
    return out.answers ? *out.answers : m_answers;
}

void keyFunctionEngine::takeHostProfile(answerSnapshot& answers) const
{
    if (!m_host)
        return;
    answers.path = m_host->profileXmlPath();
    answers.profile = m_host->profileIndex();
}

void keyFunctionEngine::refreshGameModeSwitches()
{
    m_switchRefreshPending = false;
    takeHostProfile(m_answers);
    if (m_gameModeOn && m_xmlInterface && m_host)
        gameModeSwitches(kGuiThread);
    publishAnswers();
}

bool keyFunctionEngine::answerSnapshot::switchesKnown() const
{
    return switches.valid && switches.path == path && switches.profile == profile
        && switches.storeChanges == xmlInterface::changeCount();
}

functionSettingInfo keyFunctionEngine::readGameModeSwitches(const QByteArray& path, int profile) const
{
    functionSettingInfo settings;   // empty fields: nothing blocked
    // The host answers from the profile as last read; the file is read only
    // for a host that keeps none.
    if (!m_host->readGameModeSettings(&settings))
        m_xmlInterface->SelectFunctionSetting(path, QByteArray::number(profile), &settings);
    return settings;
}

bool keyFunctionEngine::mayReadSwitches(const guiJob& job, unsigned char userBefore, unsigned char userAfter) const
{
    // Only a key report's answer goes through the game-mode filter.
    if (job.command != hidReport::CmdKeyboard)
        return false;
    for (const keyStep& step : job.steps) {
        if (!step.pressed)
            continue;
        switch (step.function.operateType) {
        case OperateNone:
        case OperateRemap:
        case OperateCombination:
        case OperateShortcut:
        case OperateMultimedia:
        case OperateMouse:
        case OperateDisable:
            break;   // what it presses is in userAfter
        default:
            return true;   // a play or the GUI thread may press any modifier
        }
    }
    unsigned char output = 0;
    {
        std::lock_guard<std::mutex> lock(m_keyStateMutex);
        output = m_outputKeyReport[0];
    }
    // A release clears its modifiers, so of what the held keys pressed only
    // what they still press stays; the rest of the output (a play's) stays
    // unless a release clears it, which this leaves out to err on the safe side.
    const unsigned char left = static_cast<unsigned char>((output & ~userBefore) | userAfter);
    return (left & (kModAltOrShift | kModLeftWin | kModRightWin)) != 0;
}

// ---- The owner of the key state ------------------------------------------------

bool keyFunctionEngine::guiOwnsKeyState() const
{
    return m_stateOwner.load(std::memory_order_acquire) == nullptr;
}

bool keyFunctionEngine::isAttached(const keyReportSink* sink) const
{
    return sink && std::find(m_attached.begin(), m_attached.end(), sink) != m_attached.end();
}

void keyFunctionEngine::handToOwner(ownerRequest request)
{
    if (guiOwnsKeyState()) {
        // What was handed over before runs first.
        runAsGuiOwner();
        if (guiOwnsKeyState()) {
            runRequestOnGuiThread(request);
            return;
        }
    }
    std::lock_guard<std::mutex> lock(m_requestMutex);
    m_requests.push_back(std::move(request));
    m_requestsPending.store(true, std::memory_order_release);
    // When the owner hands the key state to the GUI thread meanwhile, it posts
    // runAsGuiOwner, which runs this after the current turn.
}

void keyFunctionEngine::noteRequestRun(const ownerRequest& request)
{
    if (request.releasesTable)
        m_tableReleased.store(request.releasesTable, std::memory_order_release);
}

void keyFunctionEngine::runRequestOnGuiThread(ownerRequest& request)
{
    request.run(request.leavingSink ? decodeOutput{nullptr, nullptr, nullptr, request.leavingSink, false}
                                    : kGuiThread);
    noteRequestRun(request);
    if (request.transfers)
        transferKeyState(request.transferTo);
}

void keyFunctionEngine::transferKeyState(const keyReportSink* to)
{
    {
        std::lock_guard<std::mutex> lock(m_requestMutex);
        // A keyboard the engine no longer answers on would never take it up.
        if (!isAttached(to))
            to = nullptr;
        m_stateOwner.store(to, std::memory_order_release);
    }
    if (!to)
        QMetaObject::invokeMethod(this, [this] { runAsGuiOwner(); }, Qt::QueuedConnection);
}

void keyFunctionEngine::answererAttached(const keyReportSink* source, bool attached)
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
    if (wasOwner)
        runAsGuiOwner();
}

void keyFunctionEngine::offerKeyStateToCurrent()
{
    // Not inside a decode here, which goes on with the state after its event loop.
    if (!guiOwnsKeyState() || m_decoding)
        return;
    runAsGuiOwner();
    const keyReportSink* current = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_hidMutex);
        current = m_currentHid;
    }
    bool answered = false;
    {
        std::lock_guard<std::mutex> lock(m_requestMutex);
        answered = isAttached(current);
    }
    if (answered && guiOwnsKeyState())
        transferKeyState(current);
}

void keyFunctionEngine::runAsGuiOwner()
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
        m_heldBack.clear();
        m_pendingReports.clear();
        return;
    }
    // Inside a decode whose function runs an event loop: its turn comes after it.
    if (m_decoding)
        return;
    while (guiOwnsKeyState()) {
        ownerRequest request;
        {
            std::lock_guard<std::mutex> lock(m_requestMutex);
            if (m_requests.empty()) {
                m_requestsPending.store(false, std::memory_order_release);
                break;
            }
            request = std::move(m_requests.front());
            m_requests.pop_front();
        }
        runRequestOnGuiThread(request);
    }
    while (guiOwnsKeyState() && !m_decoding && !m_heldBack.empty()) {
        const PendingReport held = m_heldBack.front();
        m_heldBack.pop_front();
        decodeGuiOwned(held.data.data(), held.length, true);
    }
}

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

void keyFunctionEngine::runRequestOnReadingThread(ownerRequest& request, const keyReportSink* source,
                                                  keyReportSink& out)
{
    const std::shared_ptr<const answerSnapshot> answers = loadAnswers();
    heldAnswers held;
    decodeOutput here{source, &held, answers.get(), nullptr, false};
    // The releases of a keyboard that stops being current go to it.
    if (request.transfers)
        here.leavingSink = &held;
    request.run(here);
    noteRequestRun(request);
    if (request.transfers)
        transferKeyState(request.transferTo);
    held.writeTo(out);
}

bool keyFunctionEngine::mayAnswerNow(const answerSnapshot* answers) const
{
    return m_guiJobs.load(std::memory_order_acquire) == 0 && answers
           && m_tableReleased.load(std::memory_order_acquire) == answers->generation;
}

void keyFunctionEngine::runAsReadingOwner(const keyReportSink* source, keyReportSink& out)
{
    while (m_stateOwner.load(std::memory_order_acquire) == source) {
        // A GUI job's functions come before anything after them.
        if (m_guiJobs.load(std::memory_order_acquire) > 0)
            return;
        if (m_requestsPending.load(std::memory_order_acquire)) {
            ownerRequest request;
            bool taken = false;
            {
                // The GUI thread queues at this moment: its request is as good
                // as later than this turn, and is run at the next one.
                std::unique_lock<std::mutex> lock(m_requestMutex, std::try_to_lock);
                if (!lock.owns_lock())
                    return;
                if (!m_requests.empty()) {
                    request = std::move(m_requests.front());
                    m_requests.pop_front();
                    taken = true;
                }
                if (m_requests.empty())
                    m_requestsPending.store(false, std::memory_order_release);
            }
            if (taken) {
                runRequestOnReadingThread(request, source, out);
                continue;
            }
        }
        if (m_heldBack.empty())
            return;
        const std::shared_ptr<const answerSnapshot> answers = loadAnswers();
        if (!mayAnswerNow(answers.get()))
            return;
        const PendingReport held = m_heldBack.front();
        m_heldBack.pop_front();
        answerAsOwner(held.data.data(), decodeOutput{source, &out, answers.get(), nullptr, false});
    }
}

void keyFunctionEngine::holdBack(const unsigned char* report, int length)
{
    PendingReport pending{};
    std::memcpy(pending.data.data(), report, pending.data.size());
    pending.length = length;
    pending.followedUp = true;
    m_heldBack.push_back(pending);
}

void keyFunctionEngine::idleOnReadingThread(const keyReportSink* source, keyReportSink& out)
{
    runAsReadingOwner(source, out);
}

bool keyFunctionEngine::owesReadingTurn(const keyReportSink* source) const
{
    // The held-back queue is the owner's: read only on its thread.
    return m_stateOwner.load(std::memory_order_acquire) == source && !m_heldBack.empty();
}

bool keyFunctionEngine::answerOnReadingThread(const keyReportSink* source, const unsigned char* report, int length,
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
    {
        std::lock_guard<std::mutex> lock(m_hidMutex);
        if (m_currentHid != source)
            return leave();
    }
    // Taken either way: answered now, or after what it has to follow (a
    // function on the GUI thread, the release a new table needs), by this
    // thread.
    const std::shared_ptr<const answerSnapshot> answers = loadAnswers();
    decodeAsOwner(report, length, decodeOutput{source, &out, answers.get(), nullptr, false});
    return true;
}

bool keyFunctionEngine::needsGuiJob(const keyStep& step)
{
    const reportFunction& function = step.function;
    // A macro key's play is started and stopped on the GUI thread in the
    // order of its events, and nothing the keyboard is told waits for it; a
    // profile-switch key's release does nothing.
    return function.guiOnly && !function.handedOver && function.operateType != OperateMacro
        && !(function.operateType == OperateSwitchProfile && !step.pressed);
}

void keyFunctionEngine::decodeAsOwner(const unsigned char* data, int length, const decodeOutput& out)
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

void keyFunctionEngine::answerAsOwner(const unsigned char* report, const decodeOutput& out)
{
    const answerSnapshot& answers = *out.answers;
    if (report[1] == hidReport::CmdHandShake) {
        // Nothing to send; the key reports after it see its game mode.
        if (const std::optional<bool> gameMode = hidReport::handShakeGameMode(report))
            m_gameModeOn = *gameMode;
        return;
    }
    // Without a store or a page the game-mode filter has nothing to read.
    const bool switchesUnknown = m_gameModeOn && m_xmlInterface && m_host && !answers.switchesKnown();
    unsigned char userBefore = 0;
    if (switchesUnknown) {
        // Read on the GUI thread, off the path of this answer; only an answer
        // that may read them goes there.
        if (!m_switchRefreshPending.exchange(true))
            QMetaObject::invokeMethod(this, [this] { refreshGameModeSwitches(); }, Qt::QueuedConnection);
        userBefore = outputOfHeldKeys().modifiers;
    }

    guiJob job;
    job.command = report[1];
    job.source = out.source;
    auto take = [&](int kind, int group, int code, int pressed) {
        if (code >= 0 && code < kKeyCodes)
            job.steps.push_back(takeStep(kind, group, code, pressed, answers));
    };
    if (report[1] == hidReport::CmdKeyboard) {
        const KeyboardReport now = keyStateOf(report);
        forEachKeyChange(m_lastInputKeyReport, now, [&](int code, int pressed) { take(KindKey, GroupNone, code, pressed); });
        m_lastInputKeyReport = now;
    } else {
        for (size_t g = 0; g < m_consumerGroups.size(); ++g) {
            consumerGroupInfo& group = m_consumerGroups[g];
            const unsigned char now = report[hidReport::kPayloadOffset + g];
            forEachConsumerChange(group, group.lastBits, now,
                                  [&](int code, int pressed) { take(KindConsumer, int(g) + 1, code, pressed); });
            group.lastBits = now;
        }
        // A consumer key whose function runs is withheld while it is held.
        for (size_t g = 0; g < m_consumerGroups.size(); ++g)
            job.consumer[g] = static_cast<unsigned char>(report[hidReport::kPayloadOffset + g]
                                                         & ~m_consumerGroups[g].assignedMask);
    }
    bool onGuiThread = switchesUnknown && mayReadSwitches(job, userBefore, outputOfHeldKeys().modifiers);
    for (const keyStep& step : job.steps)
        onGuiThread = onGuiThread || needsGuiJob(step);
    if (onGuiThread) {
        postGuiJob(std::move(job), out.readingSink);
        return;
    }
    runJob(job, out);
    ++m_readingThreadAnswers;
}

void keyFunctionEngine::runJob(const guiJob& job, const decodeOutput& out)
{
    for (const keyStep& step : job.steps)
        runStep(step, out);
    if (job.command == hidReport::CmdKeyboard) {
        if (m_gameModeOn)
            applyGameModeFilter(out);
        sendKeyReportTo(nullptr, out);
    } else {
        std::memcpy(m_consumerReport, job.consumer.data(), sizeof m_consumerReport);
        sendMultimediaTo(m_consumerReport, out);
    }
}

void keyFunctionEngine::postGuiJob(guiJob job, keyReportSink* ordered)
{
    // Counted before it is posted: the owner answers nothing after it until
    // the GUI thread has run it.
    m_guiJobs.fetch_add(1, std::memory_order_acq_rel);
    quint64 sequence = 0;
    {
        std::lock_guard<std::mutex> lock(m_jobMutex);
        sequence = ++m_jobSequence;
        m_jobs.push_back(queuedJob{sequence, std::move(job)});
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
        this, [this, sequence] { runGuiJobsThrough(sequence); }, Qt::QueuedConnection);
}

void keyFunctionEngine::runGuiJobsThrough(quint64 sequence)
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
        runGuiJob(job);
    }
    m_runningJobs = false;
}

void keyFunctionEngine::runGuiJob(const guiJob& job)
{
    bool current = false;
    {
        std::lock_guard<std::mutex> lock(m_hidMutex);
        current = m_currentHid == job.source;
    }
    // A keyboard that stopped being current meanwhile has had its keys released.
    if (current)
        runJob(job, kGuiThread);
    m_guiJobs.fetch_sub(1, std::memory_order_acq_rel);
}

void keyFunctionEngine::followAnsweredReport(const unsigned char* data, int length)
{
    auto light = [this](int code, int pressed) {
        if (code >= 0 && code < kKeyCodes)
            keyPressLightHook(code, pressed);
    };
    if (data[1] == hidReport::CmdHandShake)
        return;
    if (data[1] == hidReport::CmdKeyboard) {
        if (m_host)
            m_host->offerKeyReportToCapturePage(data, length);
        const KeyboardReport now = keyStateOf(data);
        forEachKeyChange(m_litKeyReport, now, light);
        m_litKeyReport = now;
        return;
    }
    for (size_t g = 0; g < m_consumerGroups.size(); ++g) {
        const unsigned char now = data[hidReport::kPayloadOffset + g];
        forEachConsumerChange(m_consumerGroups[g], m_litConsumerBits[g], now, light);
        m_litConsumerBits[g] = now;
    }
}

// ---- Input report decoder ----------------------------------------------------

void keyFunctionEngine::onHidDataArrived(const unsigned char* data, int length, bool answered)
{
    if (!data || m_keyPathEnded)
        return;
    if (answered) {
        followAnsweredReport(data, length);
        return;
    }
    const bool keyState = data[1] == hidReport::CmdKeyboard || data[1] == hidReport::CmdConsumer;
    if (!keyState) {
        // No key state is touched (the game-mode flag is atomic): the page's
        // handling of a light-mode list keeps the reading thread out of nothing.
        decodeOrDefer(data, length);
        return;
    }
    if (!guiOwnsKeyState()) {
        // The reading thread owns the key state: the report is answered there,
        // before its next report; capture and lighting have it now.
        followAnsweredReport(data, length);
        PendingReport pending{};
        std::memcpy(pending.data.data(), data, pending.data.size());
        ownerRequest decode;
        decode.run = [this, pending, length](const decodeOutput& out) {
            decodeAsOwner(pending.data.data(), length, out.onReadingThread() ? out : kGuiThreadFollowedUp);
        };
        handToOwner(std::move(decode));
        m_readingRules.acknowledge(data);
        return;
    }
    runAsGuiOwner();
    decodeGuiOwned(data, length, false);
}

void keyFunctionEngine::decodeGuiOwned(const unsigned char* data, int length, bool followedUp)
{
    // The switches the decode may need are read before it.
    if (data[1] == hidReport::CmdKeyboard && m_gameModeOn && m_xmlInterface && m_host)
        gameModeSwitches(kGuiThread);
    if (m_decoding) {
        // A function of the key report being decoded runs an event loop (a
        // profile switch may wait for the keyboard's light modes) and the next
        // key report arrived inside it: decoding it now would interleave two
        // reports and leave the older one as the previous state. It waits its
        // turn.
        PendingReport pending{};
        std::memcpy(pending.data.data(), data, pending.data.size());
        pending.length = length;
        pending.followedUp = followedUp;
        m_pendingReports.push_back(pending);
        return;
    }
    m_decoding = true;
    m_readingRules.beginGuiDecode();
    decodeOnGuiThread(data, length, followedUp);
    while (!m_pendingReports.empty()) {
        const PendingReport pending = m_pendingReports.front();
        m_pendingReports.pop_front();
        if (pending.answerOnly)
            sendSideLightModeInquiry();
        else
            decodeOnGuiThread(pending.data.data(), pending.length, pending.followedUp);
    }
    m_readingRules.endGuiDecode();
    m_decoding = false;
    // A keyboard that became answered during the decode takes the state up now.
    offerKeyStateToCurrent();
}

void keyFunctionEngine::decodeOnGuiThread(const unsigned char* data, int length, bool followedUp)
{
    decodeReport(data, length, followedUp ? kGuiThreadFollowedUp : kGuiThread);
    m_readingRules.acknowledge(data);
}

void keyFunctionEngine::decodeOrDefer(const unsigned char* data, int length)
{
    if (!m_decoding) {
        decodeOnGuiThread(data, length);
        return;
    }
    // A key report that arrived earlier is still being answered (a function
    // of it runs an event loop): an answer of this one must not overtake its
    // answer or those of the key reports waiting behind it.
    PendingReport pending{};
    std::memcpy(pending.data.data(), data, pending.data.size());
    pending.length = length;
    if (data[1] == hidReport::CmdLightModeList) {
        // The waiting profile switch needs the list itself now; only the
        // inquiry that answers it keeps its place in the queue.
        decodeLightModeList(data, false);
        pending.answerOnly = true;
    } else if (data[1] == hidReport::CmdSideLightModeList) {
        decodeLightModeList(data, false);
        return;
    }
    m_pendingReports.push_back(pending);
}

void keyFunctionEngine::decodeReport(const unsigned char* data, int length, const decodeOutput& out)
{
    switch (data[1]) {
    case hidReport::CmdHandShake:
        if (const std::optional<bool> gameMode = hidReport::handShakeGameMode(data))
            m_gameModeOn = *gameMode;
        break;
    case hidReport::CmdKeyboard:
        decodeKeyReport(data, length, out);
        break;
    case hidReport::CmdLightModeList:
    case hidReport::CmdSideLightModeList:
        decodeLightModeList(data);
        break;
    case hidReport::CmdFullKey:
        echoFullKeyReport(data);
        break;
    case hidReport::CmdConsumer:
        decodeConsumerReport(data, out);
        break;
    case hidReport::CmdWriteSerial:
        trace(QStringLiteral("-------------------------- *** 0x16 write Successful *** -----------------------"));
        break;
    default:
        break;
    }
}

int keyFunctionEngine::modifierBitToUsage(int bitValue)
{
    for (int bit = 0; bit < 8; ++bit) {
        if (bitValue == 1 << bit)
            return kModifierUsageFirst + bit;
    }
    return -1;
}

void keyFunctionEngine::decodeKeyReport(const unsigned char* data, int length, const decodeOutput& out)
{
    // A report answered on the reading thread has had key capture and lighting.
    if (m_host && !out.followsUp())
        m_host->offerKeyReportToCapturePage(data, length);

    const KeyboardReport now = keyStateOf(data);
    const KeyboardReport old = m_lastInputKeyReport;
    forEachKeyChange(old, now, [this, &out](int usage, int pressed) {
        executeKeyFunction(KindKey, GroupNone, usage, pressed, out);
    });
    m_lastInputKeyReport = now;
    if (!out.followsUp())
        m_litKeyReport = now;

    if (m_gameModeOn)
        applyGameModeFilter(out);
    sendKeyReportTo(nullptr, out);
}

void keyFunctionEngine::applyGameModeFilter(const decodeOutput& out)
{
    unsigned char modifiers = 0;
    {
        std::lock_guard<std::mutex> lock(m_keyStateMutex);
        modifiers = m_outputKeyReport[0];
    }
    const bool winAlone = modifiers == kModLeftWin || modifiers == kModRightWin;
    // The switches are read only when the report holds something they can
    // block, so plain typing in game mode costs no file read.
    if (!winAlone && !(modifiers & kModAltOrShift))
        return;
    if (!m_xmlInterface || !m_host)
        return;

    const functionSettingInfo& settings = gameModeSwitches(out);
    if (winAlone && fieldIs(settings.feature4, "1")) {
        std::lock_guard<std::mutex> lock(m_keyStateMutex);
        m_outputKeyReport[0] = 0;
        return;
    }
    for (int bit = 0; bit < 8; ++bit) {
        if (!(modifiers & (1 << bit)))
            continue;
        switch (modifierBitToUsage(1 << bit)) {
        case 0xE2:   // Left Alt
        case 0xE6:   // Right Alt
            if (fieldIs(settings.feature1, "1"))
                pressReportKey(kUsageTab, 0);
            if (fieldIs(settings.feature2, "1"))
                pressReportKey(kUsageF4, 0);
            break;
        case 0xE1:   // Left Shift
        case 0xE5:   // Right Shift
            if (fieldIs(settings.feature3, "1"))
                pressReportKey(kUsageTab, 0);
            break;
        default:
            break;
        }
    }
}

const functionSettingInfo& keyFunctionEngine::gameModeSwitches(const decodeOutput& out)
{
    // Known to be current before the reading thread began its answer, or
    // not needed by it (then a play's modifier meets the switches as last read).
    if (out.onReadingThread())
        return out.answers->switches.settings;
    gameModeSwitchesRead& read = m_answers.switches;
    const QByteArray path = m_host->profileXmlPath();
    const int profile = m_host->profileIndex();
    // Taken before the read: a save that lands during it makes the next
    // report read again.
    const unsigned long long changes = xmlInterface::changeCount();
    if (read.valid && read.path == path && read.profile == profile && read.storeChanges == changes)
        return read.settings;
    read.settings = readGameModeSwitches(path, profile);
    read.valid = true;
    read.path = path;
    read.profile = profile;
    read.storeChanges = changes;
    publishAnswers();
    return read.settings;
}

void keyFunctionEngine::decodeLightModeList(const unsigned char* data, bool answer)
{
    trace(QStringLiteral("---------- *** Recvive [Light Mode Info] Successful *** ---------- "));
    const hidReport::LightModeList list = hidReport::parseLightModeList(data);
    if (diagnostics::reportTraceEnabled()) {
        for (int mode : list.modes) {
            trace(QStringLiteral("---------- *** Recvive [Light Mode Info]  *** ---------->>>>>>>>>>>>>> lightModeType:")
                  + QString::number(mode));
        }
    }
    // The page's handlers of the two signals show the buttons and the maxima.
    if (data[1] == hidReport::CmdLightModeList) {
        emit sigKeyboardLightModeReply(list.modes, list.speedMax, list.brightnessMax);
        if (answer)
            sendSideLightModeInquiry();
        return;
    }
    emit sigSideLightModeReply(list.modes, list.speedMax, list.brightnessMax);
}

void keyFunctionEngine::sendSideLightModeInquiry()
{
    if (queueOnCurrentHid(hidReport::sideLightModeInquiry()) == QueueResult::Queued)
        trace(QStringLiteral("---------- *** Inquire [Side Light Mode] Successful *** ---------- "));
    else
        trace(QStringLiteral("---------- *** Inquire [Side Light Mode] Failed *** ----------"));
}

void keyFunctionEngine::decodeConsumerReport(const unsigned char* data, const decodeOutput& out)
{
    for (int g = 0; g < 3; ++g) {
        consumerGroupInfo& group = m_consumerGroups[size_t(g)];
        const unsigned char now = data[hidReport::kPayloadOffset + g];
        forEachConsumerChange(group, group.lastBits, now, [this, g, &out](int code, int pressed) {
            executeKeyFunction(KindConsumer, g + 1, code, pressed, out);
        });
        group.lastBits = now;
        if (!out.followsUp())
            m_litConsumerBits[size_t(g)] = now;
    }
    if (diagnostics::reportTraceEnabled()) {
        trace(QStringLiteral("------------------------- [Media] TemporaryNum:%1 [Browser]TemporaryNum:%2 "
                             "[Tools] TemporaryNum:%3")
                  .arg(m_consumerGroups[0].assignedMask)
                  .arg(m_consumerGroups[1].assignedMask)
                  .arg(m_consumerGroups[2].assignedMask));
    }
    // A consumer key whose function runs is withheld while it is held.
    for (int g = 0; g < 3; ++g) {
        m_consumerReport[g] = static_cast<unsigned char>(data[hidReport::kPayloadOffset + g]
                                                         & ~m_consumerGroups[size_t(g)].assignedMask);
    }
    sendMultimediaTo(m_consumerReport, out);
}

void keyFunctionEngine::echoFullKeyReport(const unsigned char* data)
{
    switch (queueOnCurrentHid(hidReport::fullKeyEcho(data))) {
    case QueueResult::Refused:
        trace(QStringLiteral("USB serial port [Write Key] Failed ..."));
        break;
    case QueueResult::Queued:
        trace(QStringLiteral("USB serial port [Write Full Key] Successful ..."));
        break;
    case QueueResult::NoKeyboard:
        break;
    }
}

// ---- Key table ---------------------------------------------------------------

const keyFunctionTable& keyFunctionEngine::keyTable() const
{
    return m_table;
}

// ---- Key functions -----------------------------------------------------------

void keyFunctionEngine::executeKeyFunction(int kind, int group, int code, int pressed)
{
    executeKeyFunction(kind, group, code, pressed, kGuiThread);
}

void keyFunctionEngine::executeKeyFunction(int kind, int group, int code, int pressed, const decodeOutput& out)
{
    if (code < 0 || code >= kKeyCodes)
        return;
    // A report answered on the reading thread is lit by its follow-up.
    if (!out.followsUp())
        keyPressLightHook(code, pressed);
    runStep(takeStep(kind, group, code, pressed, answersFor(out)), out);
}

keyFunctionEngine::keyStep keyFunctionEngine::takeStep(int kind, int group, int code, int pressed,
                                                       const answerSnapshot& answers)
{
    // The answer table follows every record at once, so it is the key's
    // function on either thread. A release takes back what the press did.
    keyStep step;
    step.kind = kind;
    step.group = group;
    step.code = code;
    step.pressed = pressed;
    step.slot = heldSlot(kind, group, code);
    heldKey& held = m_heldKeys[size_t(step.slot)];
    if (pressed) {
        step.function = answers.table[size_t(code)];
        // Kept before the function runs: a profile switch it starts compares
        // the held keys with the new table.
        held = {true, step.function};
        // Read now, as the table may be replaced before it runs.
        step.text = answers.texts[size_t(code)];
        m_heldSlotBits[size_t(step.slot / 64)] |= uint64_t(1) << (step.slot % 64);
    } else {
        step.function = held.held ? held.function : answers.table[size_t(code)];
        held = heldKey();
        m_heldSlotBits[size_t(step.slot / 64)] &= ~(uint64_t(1) << (step.slot % 64));
    }
    // Before the function changes the reports, so a play that lets go of
    // the same key meanwhile never takes the user's press with it.
    noteUserOutput();
    if (kind == KindConsumer && step.function.operateType != OperateNone)
        updateAssignedMask(group, code, pressed);
    else if (kind == KindConsumer && !pressed)
        // A bit left withheld would keep the key from the computer for good.
        updateAssignedMask(group, code, 0);
    return step;
}

void keyFunctionEngine::runStep(const keyStep& step, const decodeOutput& out)
{
    const reportFunction& function = step.function;
    const int pressed = step.pressed;
    switch (function.operateType) {
    case OperateMacro:
        if (out.onReadingThread()) {
            // Started and stopped on the GUI thread, in the order of the key's events.
            QMetaObject::invokeMethod(
                this,
                [this, step] {
                    controlMacro(step.slot, step.function.mode, step.function.repeatNum, step.function.value,
                                 step.pressed);
                },
                Qt::QueuedConnection);
        } else {
            controlMacro(step.slot, function.mode, function.repeatNum, function.value, pressed);
        }
        break;
    case OperateText:
        typeText(pressed ? step.text : QString(), pressed);
        break;
    case OperateSwitchProfile:
        switchProfileByKey(function.value, pressed);
        break;
    case OperateOpenApp:
        if (!pressed)
            break;
        if (out.onReadingThread()) {
            // Started on the GUI thread; nothing the keyboard is told waits for it.
            {
                std::lock_guard<std::mutex> lock(m_launchMutex);
                m_handedOverLaunches.push_back(step.text);
            }
            QMetaObject::invokeMethod(this, [this] { startHandedOverLaunches(); }, Qt::QueuedConnection);
        } else {
            launchApplication(step.text, pressed);
        }
        break;
    default:
        runReportFunction(step.kind, step.code, pressed, function, out);
        break;
    }
    if (step.kind == KindConsumer && function.operateType != OperateNone)
        sendKeyReportTo(nullptr, out);
}

int keyFunctionEngine::heldSlot(int kind, int group, int code)
{
    const bool consumer = kind == KindConsumer && group >= GroupMedia && group <= GroupTools;
    return (consumer ? group * kKeyCodes : 0) + code;
}

bool keyFunctionEngine::releaseHeldKey(int slot, const decodeOutput& out)
{
    heldKey& held = m_heldKeys[size_t(slot)];
    const reportFunction function = held.function;
    // Its release finds nothing left to take back.
    held.function = reportFunction();
    held.function.operateType = OperateDisable;
    noteUserOutput();

    const int kind = slot < kKeyCodes ? KindKey : KindConsumer;
    const int code = slot % kKeyCodes;
    switch (function.operateType) {
    case OperateMacro: {
        // The hold play this key started; any other play is not this key's.
        // Stopping it sends what it changes itself.
        if (function.mode != MacroHold)
            return false;
        const auto stop = [this, slot] {
            if (playRunning() && m_play->keySlot == slot)
                stopMacroPlay();
        };
        if (out.onReadingThread())
            QMetaObject::invokeMethod(this, stop, Qt::QueuedConnection);
        else
            stop();
        return false;
    }
    case OperateText:
        if (out.onReadingThread()) {
            pressReportKey(kUsageLeftCtrl, 0);
            pressReportKey(kUsageV, 0);
            // The clipboard is the GUI thread's; the release is written first.
            QMetaObject::invokeMethod(this, [this] { m_clipboard->pasteReleased(); }, Qt::QueuedConnection);
        } else {
            typeText(QString(), 0);
        }
        return true;
    case OperateSwitchProfile:
    case OperateOpenApp:
    case OperateDisable:
        return false;
    default:
        runReportFunction(kind, code, 0, function, out);
        return true;
    }
}

bool keyFunctionEngine::releaseChangedHeldKeys(const functionTable* table, const decodeOutput& out)
{
    bool released = false;
    for (int slot = 0; slot < int(m_heldKeys.size()); ++slot) {
        const int slotCode = slot % kKeyCodes;
        const heldKey& held = m_heldKeys[size_t(slot)];
        // A disabled key, or one already released, has nothing to take back.
        if (!held.held || held.function.operateType == OperateDisable)
            continue;
        if (table && held.function == (*table)[size_t(slotCode)])
            continue;
        released = releaseHeldKey(slot, out) || released;
    }
    return released;
}

void keyFunctionEngine::noteUserOutput()
{
    const heldOutput keys = outputOfHeldKeys();
    std::lock_guard<std::mutex> lock(m_keyStateMutex);
    m_userOutput = keys;
}

keyFunctionEngine::heldOutput keyFunctionEngine::outputOfHeldKeys() const
{
    heldOutput out;
    auto press = [&out](int usage) {
        if (usage >= kModifierUsageFirst && usage <= kModifierUsageLast)
            out.modifiers |= static_cast<unsigned char>(1 << (usage - kModifierUsageFirst));
        else if (usage > 0 && usage < kKeyCodes)
            out.usages[size_t(usage)] = true;
    };
    for (int slot = 0; slot < int(m_heldKeys.size()); ++slot) {
        const uint64_t bits = m_heldSlotBits[size_t(slot / 64)] >> (slot % 64);
        if (!bits) {
            slot |= 63;   // nothing held in the rest of this word
            continue;
        }
        slot += __builtin_ctzll(bits);
        const heldKey& held = m_heldKeys[size_t(slot)];
        const reportFunction& f = held.function;
        switch (f.operateType) {
        case OperateNone:
            if (slot < kKeyCodes)
                press(slot);
            break;
        case OperateRemap:
            press(f.value);
            break;
        case OperateCombination:
            for (int bit = 0; bit < 8; ++bit) {
                if (f.comboMask & (1 << bit))
                    press(kModifierUsageFirst + bit);
            }
            press(f.value);
            break;
        case OperateShortcut:
            if (f.value >= 0 && f.value < int(std::size(kShortcuts))) {
                press(kShortcuts[f.value].modifier);
                press(kShortcuts[f.value].key);
            }
            break;
        case OperateText:
            press(kUsageLeftCtrl);
            press(kUsageV);
            break;
        case OperateMouse:
            out.buttons |= mouseButtonOf(f.value);
            break;
        default:
            break;
        }
    }
    return out;
}

void keyFunctionEngine::runReportFunction(int kind, int code, int pressed, const reportFunction& function,
                                          const decodeOutput& out)
{
    switch (function.operateType) {
    case OperateNone:
        if (kind == KindKey)
            pressReportKey(code, pressed);
        break;
    case OperateRemap:
        pressReportKey(function.value, pressed);
        break;
    case OperateCombination:
        pressCombination(function.comboMask, function.value, pressed);
        break;
    case OperateMultimedia:
        pressMultimediaFunction(function.value, pressed, out);
        break;
    case OperateMouse:
        pressMouseFunction(function.value, pressed, out);
        break;
    case OperateShortcut:
        pressShortcut(function.value, pressed);
        break;
    default:   // a disabled key, or a type without a function
        break;
    }
}

void keyFunctionEngine::keyPressLightHook(int code, int pressed)
{
    if (!m_host)
        return;
    const lightEffect* effect = lightEffectOfButton(LightZoneKeyboard, m_host->keyboardLightModeId());
    if (!effect || effect->presses == keyPressInput::None || !m_host->isLightInfoLoading())
        return;
    // Speed Respond counts every press and release, also of keys the view
    // has no button for; the others need the key's cell.
    if (effect->presses == keyPressInput::AnyKey) {
        m_host->deviceKeyPressed(0, 0);
        return;
    }
    int row = 0;
    int column = 0;
    if (pressed && m_host->keyGridPosition(code, &row, &column))
        m_host->deviceKeyPressed(row, column);
}

void keyFunctionEngine::updateAssignedMask(int group, int code, int pressed)
{
    if (group < GroupMedia || group > GroupTools)
        return;
    consumerGroupInfo& info = m_consumerGroups[size_t(group - 1)];
    for (int bit = 0; bit < 8; ++bit) {
        if (info.keyCodes[size_t(bit)] != code)
            continue;
        if (pressed)
            info.assignedMask |= info.bitValues[size_t(bit)];
        else
            info.assignedMask &= ~info.bitValues[size_t(bit)];
        return;
    }
}

void keyFunctionEngine::pressReportKey(int usage, int pressed)
{
    std::lock_guard<std::mutex> lock(m_keyStateMutex);
    pressReportKeyLocked(usage, pressed);
}

bool keyFunctionEngine::pressReportKeyLocked(int usage, int pressed)
{
    if (usage >= kModifierUsageFirst && usage <= kModifierUsageLast) {
        const unsigned char bit = static_cast<unsigned char>(1 << (usage - kModifierUsageFirst));
        if (pressed)
            m_outputKeyReport[0] |= bit;
        else
            m_outputKeyReport[0] &= static_cast<unsigned char>(~bit);
        return false;
    }
    // A report slot holds one byte; a stored number beyond it names no key.
    if (usage <= 0 || usage > 0xFF)
        return false;
    if (pressed) {
        if (m_nextKeySlot >= kSlotEnd)
            return false;
        m_outputKeyReport[size_t(m_nextKeySlot++)] = static_cast<unsigned char>(usage);
        return true;
    }
    // Every slot holding the usage goes; the later ones move up in press order.
    int slot = kFirstKeySlot;
    while (slot < m_nextKeySlot) {
        if (m_outputKeyReport[size_t(slot)] != usage) {
            ++slot;
            continue;
        }
        for (int later = slot; later + 1 < kSlotEnd; ++later)
            m_outputKeyReport[size_t(later)] = m_outputKeyReport[size_t(later + 1)];
        m_outputKeyReport[kSlotEnd - 1] = 0;
        --m_nextKeySlot;
    }
    return false;
}

bool keyFunctionEngine::userHoldsLocked(int usage) const
{
    if (usage >= kModifierUsageFirst && usage <= kModifierUsageLast)
        return m_userOutput.modifiers & (1 << (usage - kModifierUsageFirst));
    return usage > 0 && usage < kKeyCodes && m_userOutput.usages[size_t(usage)];
}

void keyFunctionEngine::dropLaterSlotLocked(int usage)
{
    int last = -1;
    int count = 0;
    for (int slot = kFirstKeySlot; slot < m_nextKeySlot; ++slot) {
        if (m_outputKeyReport[size_t(slot)] == usage) {
            last = slot;
            ++count;
        }
    }
    // A modifier is one bit, and a usage in one slot is the user's own.
    if (count < 2)
        return;
    for (int later = last; later + 1 < kSlotEnd; ++later)
        m_outputKeyReport[size_t(later)] = m_outputKeyReport[size_t(later + 1)];
    m_outputKeyReport[kSlotEnd - 1] = 0;
    --m_nextKeySlot;
}

void keyFunctionEngine::pressCombination(int modifierMask, int usage, int pressed)
{
    for (int bit = 0; bit < 8; ++bit) {
        if (modifierMask & (1 << bit))
            pressReportKey(kModifierUsageFirst + bit, pressed);
    }
    pressReportKey(usage, pressed);
}

void keyFunctionEngine::pressMultimediaFunction(int value, int pressed)
{
    pressMultimediaFunction(value, pressed, kGuiThread);
}

void keyFunctionEngine::pressMultimediaFunction(int value, int pressed, const decodeOutput& out)
{
    m_consumerReport[0] = pressed && value >= 0 && value <= 7 ? static_cast<unsigned char>(1 << value) : 0;
    sendMultimediaTo(m_consumerReport, out);
}

void keyFunctionEngine::pressMouseFunction(int value, int pressed)
{
    pressMouseFunction(value, pressed, kGuiThread);
}

void keyFunctionEngine::pressMouseFunction(int value, int pressed, const decodeOutput& out)
{
    {
        std::lock_guard<std::mutex> lock(m_keyStateMutex);
        unsigned char& buttons = m_mouseReport[0];
        unsigned char& wheel = m_mouseReport[1];
        // Buttons are bits: two keys on the same button must not add up to
        // another button. The wheel step is taken back on the release.
        if (value == kMouseWheelUp)
            wheel = static_cast<unsigned char>(pressed ? wheel + 1 : wheel - 1);
        else if (value == kMouseWheelDown)
            wheel = static_cast<unsigned char>(pressed ? wheel + 0xFF : wheel - 0xFF);
        else if (pressed)
            buttons |= mouseButtonOf(value);
        else
            buttons &= static_cast<unsigned char>(~mouseButtonOf(value));
    }
    sendMouseReportTo(nullptr, out);
}

void keyFunctionEngine::typeText(QString text, int pressed)
{
    // The text may be a password: it goes to the clipboard and nowhere else,
    // and only for as long as the paste needs it.
    if (pressed)
        m_clipboard->lend(text);
    pressReportKey(kUsageLeftCtrl, pressed);
    pressReportKey(kUsageV, pressed);
    // The caller writes the release right after; the timer runs after that.
    if (!pressed)
        m_clipboard->pasteReleased();
}

void keyFunctionEngine::switchProfileByKey(int profile, int pressed)
{
    if (pressed && m_host)
        m_host->switchProfile(profile);
}

void keyFunctionEngine::launchApplication(QString path, int pressed)
{
    if (pressed)
        m_launcher->launch(path);
}

void keyFunctionEngine::startHandedOverLaunches()
{
    for (;;) {
        QString path;
        {
            std::lock_guard<std::mutex> lock(m_launchMutex);
            if (m_handedOverLaunches.empty())
                return;
            path = std::move(m_handedOverLaunches.front());
            m_handedOverLaunches.pop_front();
        }
        launchApplication(path, 1);
    }
}

void keyFunctionEngine::pressShortcut(int value, int pressed)
{
    if (value < 0 || value >= int(std::size(kShortcuts)))
        return;
    pressReportKey(kShortcuts[value].modifier, pressed);
    pressReportKey(kShortcuts[value].key, pressed);
}

// ---- Output reports ------------------------------------------------------------

void keyFunctionEngine::sendKeyReport()
{
    sendKeyReportTo(nullptr);
}

void keyFunctionEngine::sendKeyReportTo(const keyReportSink* only, const decodeOutput& out)
{
    const QueueResult result = queueBuilt(
        [this] {
            std::lock_guard<std::mutex> lock(m_keyStateMutex);
            return hidReport::keyboardReport(m_outputKeyReport.data());
        },
        only, out);
    if (result == QueueResult::Refused)
        diag("USB serial port [Write Key] Failed ...");
}

void keyFunctionEngine::sendMultimediaWebToolData(const unsigned char consumer[3])
{
    sendMultimediaTo(consumer, kGuiThread);
}

void keyFunctionEngine::sendMultimediaTo(const unsigned char consumer[3], const decodeOutput& out)
{
    if (queueOnCurrentHid(hidReport::consumerReport(consumer[0], consumer[1], consumer[2]), out)
        == QueueResult::Refused)
        diag("USB serial port [Write Multimedia] Failed ...");
}

void keyFunctionEngine::sendMouseReport()
{
    sendMouseReportTo(nullptr);
}

void keyFunctionEngine::sendMouseReportTo(const keyReportSink* only, const decodeOutput& out)
{
    const QueueResult result = queueBuilt(
        [this] {
            std::lock_guard<std::mutex> lock(m_keyStateMutex);
            return hidReport::mouseReport(m_mouseReport[0], m_mouseReport[1]);
        },
        only, out);
    switch (result) {
    case QueueResult::Refused:
        diag("USB serial port [Write MouseKey] Failed ...");
        break;
    case QueueResult::Queued:
        diag("USB serial port [Write MouseKey CMD] Successful ...");
        break;
    case QueueResult::NoKeyboard:
        break;
    }
}

KeyboardReport keyFunctionEngine::outputKeyReport() const
{
    std::lock_guard<std::mutex> lock(m_keyStateMutex);
    return m_outputKeyReport;
}

std::array<unsigned char, 2> keyFunctionEngine::mouseReport() const
{
    std::lock_guard<std::mutex> lock(m_keyStateMutex);
    return m_mouseReport;
}

// ---- Macro playback ----------------------------------------------------------------

void keyFunctionEngine::controlMacroThread(int mode, int repeatNum, int macroIndex, int pressed)
{
    controlMacro(-1, mode, repeatNum, macroIndex, pressed);
}

bool keyFunctionEngine::playRunning() const
{
    return m_play && !m_play->stopped && !m_play->ended;
}

void keyFunctionEngine::controlMacro(int slot, int mode, int repeatNum, int macroIndex, int pressed)
{
    const bool running = playRunning();
    const bool continuousPlay = running && (m_play->mode == MacroToggle || m_play->mode == MacroHold);
    if ((mode == MacroOnce || mode == MacroCount) && running && !continuousPlay) {
        // A once play runs to its end and keys of once and count plays do
        // nothing meanwhile; but a count play, which may run for hours,
        // stops at its own key's next press as a toggle play does.
        if (pressed && m_play->mode == MacroCount && slot >= 0 && m_play->keySlot == slot)
            stopMacroPlay();
        return;
    }
    if (pressed) {
        switch (mode) {
        case MacroOnce:
        case MacroCount:
            if (continuousPlay) {
                stopMacroPlay();
                return;
            }
            startMacroPlay(slot, mode, repeatNum, macroIndex);
            return;
        case MacroToggle:
            if (running) {
                stopMacroPlay();
                return;
            }
            startMacroPlay(slot, mode, repeatNum, macroIndex);
            return;
        case MacroHold:
            if (running)
                stopMacroPlay();
            startMacroPlay(slot, mode, repeatNum, macroIndex);
            return;
        default:
            return;
        }
    }
    // The release of a hold key ends whatever play runs, also a toggle play
    // started while it was down.
    if (mode == MacroHold)
        stopMacroPlay();
}

void keyFunctionEngine::stopMacroPlay()
{
    m_macroHoldOn = false;
    const std::shared_ptr<macroPlay> play = std::move(m_play);
    m_play.reset();
    if (!play)
        return;
    {
        // Under the sleep's lock, so a play between its check and its wait
        // cannot miss the wake.
        std::lock_guard<std::mutex> lock(m_sleepMutex);
        play->stopped = true;
    }
    m_sleepWake.notify_all();

    // The play changes the output no more (it tests `stopped` under the same
    // lock before every change), so what it holds is let go here, without
    // waiting for its thread. Keys the user still holds stay pressed: the
    // key state's owner notes them before any function changes the reports.
    bool keysChanged = false;
    bool buttonsChanged = false;
    {
        std::lock_guard<std::mutex> lock(m_keyStateMutex);
        heldOutput keys = m_userOutput;
        const unsigned char modifiers = play->modifiers & static_cast<unsigned char>(~keys.modifiers);
        m_outputKeyReport[0] &= static_cast<unsigned char>(~modifiers);
        keysChanged = modifiers != 0 || !play->keys.empty();
        for (unsigned char usage : play->keys) {
            // The release takes every slot of the usage, a key's own as well.
            pressReportKeyLocked(usage, 0);
            if (keys.usages[usage])
                pressReportKeyLocked(usage, 1);
            keys.usages[usage] = false;   // once, however often the play pressed it
        }
        const unsigned char buttons = play->buttons & static_cast<unsigned char>(~keys.buttons);
        m_mouseReport[0] &= static_cast<unsigned char>(~buttons);
        buttonsChanged = buttons != 0;
        play->modifiers = 0;
        play->keys.clear();
        play->buttons = 0;
    }
    if (keysChanged)
        sendKeyReportTo(play->sink);
    if (buttonsChanged)
        sendMouseReportTo(play->sink);
}

void keyFunctionEngine::stopMacroPlays()
{
    stopMacroPlay();
}

void keyFunctionEngine::startMacroPlay(int slot, int mode, int repeatNum, int macroIndex)
{
    // Threads of plays that are over go; a stopped one may still be finishing
    // its last step and is left to it.
    m_playThreads.erase(std::remove_if(m_playThreads.begin(), m_playThreads.end(),
                                       [](const std::unique_ptr<playMacroThread>& t) { return t->isFinished(); }),
                        m_playThreads.end());

    auto play = std::make_shared<macroPlay>();
    play->mode = mode;
    play->count = repeatNum;
    play->macroIndex = macroIndex;
    play->keySlot = slot;
    if (m_host) {
        play->profile.path = m_host->profileXmlPath();
        play->profile.index = QByteArray::number(m_host->profileIndex());
    }
    {
        std::lock_guard<std::mutex> lock(m_hidMutex);
        play->sink = m_currentHid;
    }
    m_play = play;
    m_macroHoldOn = mode == MacroHold;
    m_playThreads.push_back(std::make_unique<playMacroThread>(this, play));
    m_playThreads.back()->start();
}

void keyFunctionEngine::runMacroLoop(macroPlay& play)
{
    switch (play.mode) {
    case MacroOnce:
    case MacroCount: {
        const int passes = play.mode == MacroOnce ? 1 : play.count;
        for (int pass = 0; pass < passes && !playStopped(play); ++pass) {
            if (!playMacroOnDevice(play))
                break;
        }
        break;
    }
    case MacroToggle:
    case MacroHold:
        while (!playStopped(play) && playMacroOnDevice(play)) {
        }
        break;
    default:
        break;
    }
    // A play that ends its passes leaves what its last events left held; one
    // that was stopped has been released by whoever stopped it.
    play.ended = true;
}

bool keyFunctionEngine::playMacroOnDevice(macroPlay& play)
{
    QList<macroEventInfo> events;
    if (m_xmlInterface)
        m_xmlInterface->SelectBindMacroItems(play.profile.path, play.profile.index,
                                             QByteArray::number(play.macroIndex), events);
    // A missing copy is an empty pass; it waits the floor so that a toggle or
    // hold play of it does not spin on the profile file.
    if (events.isEmpty())
        return macroSleep(kMacroDelayFloorMs, play);

    for (const macroEventInfo& event : events) {
        if (playStopped(play))
            return false;
        const int delay = xmlReadNumber(event.delay);
        if (!macroSleep(delay > kMacroDelayFloorFrom ? delay : kMacroDelayFloorMs, play))
            return false;
        if (std::strstr(event.type, "key")) {
            if (!playKeyEvent(play, event))
                return false;
        } else if (std::strstr(event.type, "mouse")) {
            if (!playMouseEvent(play, event))
                return false;
        }
    }
    return true;
}

bool keyFunctionEngine::playKeyEvent(macroPlay& play, const macroEventInfo& event)
{
    const int usage = xmlReadNumber(event.keyCode);
    const bool down = fieldIs(event.operateExplain, "down");
    {
        std::lock_guard<std::mutex> lock(m_keyStateMutex);
        if (play.stopped)
            return false;
        bool entered = false;
        if (down || !userHoldsLocked(usage))
            entered = pressReportKeyLocked(usage, down ? 1 : 0);
        else
            // The user holds the key: only the play's own press of it goes.
            dropLaterSlotLocked(usage);
        if (usage >= kModifierUsageFirst && usage <= kModifierUsageLast) {
            const unsigned char bit = static_cast<unsigned char>(1 << (usage - kModifierUsageFirst));
            play.modifiers = down ? (play.modifiers | bit) : (play.modifiers & static_cast<unsigned char>(~bit));
        } else if (entered) {
            play.keys.push_back(static_cast<unsigned char>(usage));
        } else if (!down) {
            play.keys.erase(std::remove(play.keys.begin(), play.keys.end(), usage), play.keys.end());
        }
    }
    sendKeyReportTo(play.sink);
    return true;
}

bool keyFunctionEngine::playMouseEvent(macroPlay& play, const macroEventInfo& event)
{
    const int message = xmlReadNumber(event.keyCode);
    const bool down = fieldIs(event.operateExplain, "down");
    {
        std::lock_guard<std::mutex> lock(m_keyStateMutex);
        if (play.stopped)
            return false;
        for (const MouseMessage& m : kMouseMessages) {
            if (m.message != message || m.down != down)
                continue;
            if (down) {
                m_mouseReport[0] |= m.button;
                play.buttons |= m.button;
            } else {
                // A button a held key presses stays down.
                m_mouseReport[0] &= static_cast<unsigned char>(~(m.button & ~m_userOutput.buttons));
                play.buttons &= static_cast<unsigned char>(~m.button);
            }
        }
        m_mouseReport[1] = 0;
    }
    sendMouseReportTo(play.sink);
    return true;
}

bool keyFunctionEngine::macroSleep(int ms, const macroPlay& play)
{
    std::unique_lock<std::mutex> lock(m_sleepMutex);
    return !m_sleepWake.wait_for(lock, std::chrono::milliseconds(ms), [this, &play] { return playStopped(play); });
}

bool keyFunctionEngine::onMacroListHaveChangedSendToDevice(const QByteArray& profileXmlPath,
                                                           const QByteArray& profileKey,
                                                           const QByteArray& macroXmlPath,
                                                           const QString& strMacroIndex, const QString& strMacroName)
{
    diag(QStringLiteral("---------------onMacroListHaveChangedSendToDevice  strMacroIndex:") + strMacroIndex
         + QStringLiteral(" strMacroName:") + strMacroName);
    if (!m_xmlInterface)
        return true;
    const QByteArray index = strMacroIndex.toUtf8();
    const QByteArray name = strMacroName.toUtf8();
    // Only macro keys bind a copy; another kind of key whose value happens to
    // equal the macro's index does not.
    const QByteArray macroKind = QByteArray::number(OperateMacro);
    if (m_xmlInterface->CountKeyItemsByValue(profileXmlPath, profileKey, macroKind, index) <= 0)
        return true;
    QList<macroEventInfo> events;
    m_xmlInterface->SelectAll(macroXmlPath, index, name, events);
    // The old copy goes and the new one comes in one save, so a failed write
    // never leaves the keys without a copy to play.
    const std::optional<bool> stored =
        m_host ? m_host->refreshBoundMacro(profileXmlPath, profileKey, index, name, events) : std::nullopt;
    if (stored)
        return *stored;
    return m_xmlInterface->EditProFileRoot(profileXmlPath, [&](TiXmlElement* root) {
        TiXmlElement* profile = profileXml::findProfile(root, profileKey);
        return profile && profileXml::replaceBoundMacro(profile, index, name, events);
    });
}
