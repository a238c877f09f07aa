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

// A combination's value: "<modifier bits>,<usage>".
void parseCombination(const QString& value, int* mask, int* usage)
{
    const int comma = value.indexOf(QLatin1Char(','));
    const QByteArray maskText = value.left(comma < 0 ? value.size() : comma).toLatin1();
    const QByteArray usageText = comma < 0 ? QByteArray() : value.mid(comma + 1).toLatin1();
    *mask = xmlReadNumber(maskText.constData());
    *usage = xmlReadNumber(usageText.constData());
}

KeyboardReport keyStateOf(const unsigned char* report)
{
    KeyboardReport state;
    std::memcpy(state.data(), report + hidReport::kPayloadOffset, state.size());
    return state;
}

// How long the reading thread waits for the decoder lock that the GUI thread
// holds for a short change (a saved key, a settled table) before it leaves
// the report to the GUI thread.
constexpr auto kDecoderLockWait = std::chrono::microseconds(500);

// Tries the lock until it is taken or `wait` has passed. Not a timed lock:
// the C++ library takes a steady-clock timed lock through a call that
// ThreadSanitizer does not follow, and it would then see every decode on the
// reading thread as unlocked.
template <class Mutex>
bool lockWithin(std::unique_lock<Mutex>& lock, std::chrono::microseconds wait)
{
    const auto deadline = std::chrono::steady_clock::now() + wait;
    while (!lock.try_lock()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::yield();
    }
    return true;
}

} // namespace

const keyFunctionEngine::decodeOutput keyFunctionEngine::kGuiThread{};

keyFunctionHost::~keyFunctionHost() = default;

bool keyFunctionHost::readGameModeSettings(functionSettingInfo*) const
{
    return false;
}

keyFunctionEngine::keyFunctionEngine(keyFunctionHost* host, QObject* parent)
    : QObject(parent)
    , m_host(guiThreadChecked(host, m_checkedHost))
    , m_defaultLauncher(std::make_unique<appLauncher>())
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
    for (int code = 0; code < kKeyCodes; ++code) {
        auto& record = m_keyEventList[size_t(code)];
        record = std::make_unique<keyEventClass>();
        record->setChangeListener([this, code](const customKeyInfo& info) { keyRecordChanged(code, info); });
    }
    resetKeyFunctionTable();
}

keyFunctionEngine::~keyFunctionEngine()
{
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
    bool changed = false;
    bool hadKeyboard = false;
    {
        std::lock_guard<std::mutex> lock(m_hidMutex);
        changed = sink != m_currentHid;
        hadKeyboard = m_currentHid != nullptr;
    }
    // Stopped while the old sink is still current: the play's release goes
    // to the keyboard it pressed keys on. Not under m_hidMutex, which the
    // playback thread takes to queue.
    if (changed) {
        stopMacroPlays();
        m_readingRules.forget();
        // Nothing stays held on a keyboard that is no longer answered for;
        // the keys' releases come from the next keyboard's reports and find
        // nothing left to take back. Without a keyboard nothing was told.
        std::lock_guard<std::recursive_timed_mutex> decoder(m_decoderMutex);
        if (hadKeyboard) {
            if (releaseChangedHeldKeys(-1, true))
                sendKeyReport();
            forgetInputState();
        }
        // The new keyboard's profile is loaded next.
        unsettleAnswerTable();
    }
    std::lock_guard<std::mutex> lock(m_hidMutex);
    m_currentHid = sink;
}

void keyFunctionEngine::forgetInputState()
{
    // The next keyboard's first report (the same keyboard's, back after a
    // replug) is all presses: keys held through the change are answered anew.
    std::lock_guard<std::recursive_timed_mutex> decoder(m_decoderMutex);
    m_lastInputKeyReport = KeyboardReport{};
    m_litKeyReport = KeyboardReport{};
    m_litConsumerBits = {};
    for (consumerGroupInfo& group : m_consumerGroups) {
        group.lastBits = 0;
        group.assignedMask = 0;
    }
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
    if (!m_currentHid || (only && only != m_currentHid))
        return QueueResult::NoKeyboard;
    keyReportSink* target = m_currentHid;
    if (out.onReadingThread()) {
        // The keyboard stopped being current during the answer.
        if (out.source != m_currentHid)
            return QueueResult::NoKeyboard;
        target = out.readingSink;
    }
    const hidReport::Frame report = build();
    return target->queueReport(report.data(), int(report.size())) < 0 ? QueueResult::Refused : QueueResult::Queued;
}

// ---- Answers on the reading thread ---------------------------------------------

keyFunctionEngine::reportFunction keyFunctionEngine::reportFunctionOf(const customKeyInfo& info)
{
    reportFunction function;
    function.operateType = xmlReadNumber(info.operateType);
    const keyFunctionKind* kind = keyFunctionKindOfType(function.operateType);
    function.guiOnly = kind && kind->runsOnGuiThread;
    switch (function.operateType) {
    case OperateMacro:
        function.value = xmlReadNumber(info.Value);
        function.mode = xmlReadNumber(info.mode);
        function.repeatNum = xmlReadNumber(info.repeatNum);
        break;
    case OperateSwitchProfile:
        function.value = xmlReadNumber(info.Value);
        break;
    case OperateText:       // its release takes back Ctrl+V, whatever the text
        break;
    case OperateOpenApp:    // changes no report; its release does nothing
        function.handedOver = true;
        break;
    case OperateCombination:
        parseCombination(QString::fromUtf8(recordText(info.Value)), &function.comboMask, &function.value);
        break;
    default:
        function.value = xmlReadNumber(info.Value);
        // A kind this engine does not know may do more than change reports.
        function.guiOnly = !kind;
        break;
    }
    return function;
}

void keyFunctionEngine::keyRecordChanged(int code, const customKeyInfo& info)
{
    m_answers.table[size_t(code)] = reportFunctionOf(info);
    m_answers.launchPaths[size_t(code)] = m_answers.table[size_t(code)].operateType == OperateOpenApp
        ? QString::fromUtf8(recordText(info.Value))
        : QString();
    // While the table is being refilled it is published once it settles.
    if (!m_answers.settled)
        return;
    // Published before the held key is compared under the decoder lock: an
    // answer that takes the lock after the comparison loads the new table,
    // one that took it before pressed with the old one and is compared.
    publishAnswers();
    // A single record saved: its held key is compared now. While the table is
    // being refilled, the held keys are compared with the refilled table once
    // it settles, so a key that keeps its function stays held.
    if (releaseChangedHeldKeys(code))
        sendKeyReport();
}

void keyFunctionEngine::publishAnswers()
{
    std::atomic_store(&m_publishedAnswers, std::shared_ptr<const answerSnapshot>(
                                               std::make_shared<answerSnapshot>(m_answers)));
}

std::shared_ptr<const keyFunctionEngine::answerSnapshot> keyFunctionEngine::loadAnswers() const
{
    return std::atomic_load(&m_publishedAnswers);
}

const keyFunctionEngine::answerSnapshot& keyFunctionEngine::answersFor(const decodeOutput& out) const
{
    return out.answers ? *out.answers : m_answers;
}

void keyFunctionEngine::unsettleAnswerTable()
{
    if (m_answers.settled) {
        m_answers.settled = false;
        publishAnswers();
    }
    // The table is refilled in the same turn of the GUI thread as it is
    // cleared, with no event loop in between.
    if (m_settlePending)
        return;
    m_settlePending = true;
    QMetaObject::invokeMethod(this, [this] { settleAnswerTable(); }, Qt::QueuedConnection);
}

void keyFunctionEngine::settleAnswerTable()
{
    m_settlePending = false;
    m_answers.settled = true;
    takeHostProfile();
    publishAnswers();
    if (releaseChangedHeldKeys(-1))
        sendKeyReport();
}

void keyFunctionEngine::takeHostProfile()
{
    if (!m_host)
        return;
    m_answers.path = m_host->profileXmlPath();
    m_answers.profile = m_host->profileIndex();
}

void keyFunctionEngine::refreshGameModeSwitches()
{
    m_switchRefreshPending = false;
    takeHostProfile();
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

namespace {

// The modifier bit of a usage; 0 for a usage that is no modifier.
unsigned char modifierBitOf(int usage)
{
    return usage >= kModifierUsageFirst && usage <= kModifierUsageLast
        ? static_cast<unsigned char>(1 << (usage - kModifierUsageFirst))
        : 0;
}

} // namespace

bool keyFunctionEngine::mayReadSwitches(const answerSnapshot& answers, const unsigned char* report) const
{
    // Only a key report's answer goes through the game-mode filter.
    if (report[1] != hidReport::CmdKeyboard)
        return false;
    unsigned char modifiers = 0;
    {
        std::lock_guard<std::mutex> lock(m_keyStateMutex);
        modifiers = m_outputKeyReport[0];
    }
    // A release only takes bits away; a press adds what its function presses.
    forEachKeyChange(m_lastInputKeyReport, keyStateOf(report), [&](int code, int pressed) {
        if (!pressed || code < 0 || code >= kKeyCodes)
            return;
        const reportFunction& function = answers.table[size_t(code)];
        switch (function.operateType) {
        case OperateNone:
            modifiers |= modifierBitOf(code);
            break;
        case OperateRemap:
            modifiers |= modifierBitOf(function.value);
            break;
        case OperateCombination:
            modifiers |= static_cast<unsigned char>(function.comboMask) | modifierBitOf(function.value);
            break;
        case OperateShortcut:
            if (function.value >= 0 && function.value < int(std::size(kShortcuts)))
                modifiers |= modifierBitOf(kShortcuts[function.value].modifier);
            break;
        case OperateMultimedia:
        case OperateMouse:
        case OperateDisable:
            break;
        default:
            modifiers = 0xFF;
            break;
        }
    });
    return (modifiers & (kModAltOrShift | kModLeftWin | kModRightWin)) != 0;
}

bool keyFunctionEngine::answerOnReadingThread(const keyReportSink* source, const unsigned char* report, int length,
                                              keyReportSink& out)
{
    const bool keyReport = report[1] == hidReport::CmdKeyboard;
    const bool handShake = report[1] == hidReport::CmdHandShake;
    // Light-mode lists, echoes and the like answer nothing a key waits for:
    // they go to the GUI thread and hold no key report back.
    if (!keyReport && !handShake && report[1] != hidReport::CmdConsumer)
        return false;
    if (!m_readingRules.mayAnswer(report))
        return false;
    const auto leave = [&] {
        m_readingRules.leave(report);
        return false;
    };
    // The release of the key that holds a play has to end it.
    if (m_macroHoldOn)
        return leave();
    std::unique_lock<std::recursive_timed_mutex> decoder(m_decoderMutex, std::defer_lock);
    if (!lockWithin(decoder, kDecoderLockWait))
        return leave();
    // Loaded under the decoder lock: a table change the GUI thread published
    // before it compared the held keys (under the same lock) is the one used.
    const std::shared_ptr<const answerSnapshot> answers = loadAnswers();
    if (!answers || !answers->settled)
        return leave();
    {
        std::lock_guard<std::mutex> lock(m_hidMutex);
        if (!source || m_currentHid != source)
            return leave();
    }
    if (handShake) {
        // Nothing to send; the key reports after it see its game mode.
        if (const std::optional<bool> gameMode = hidReport::handShakeGameMode(report))
            m_gameModeOn = *gameMode;
        return true;
    }
    // Without a store or a page the game-mode filter has nothing to read.
    if (m_gameModeOn && m_xmlInterface && m_host && !answers->switchesKnown()) {
        // Read on the GUI thread, off the path of this answer; only an answer
        // that may read them waits for them.
        if (!m_switchRefreshPending.exchange(true))
            QMetaObject::invokeMethod(this, [this] { refreshGameModeSwitches(); }, Qt::QueuedConnection);
        if (mayReadSwitches(*answers, report))
            return leave();
    }

    bool reportsOnly = true;
    // A release runs what its press did, a press what the table says.
    auto check = [&](int kind, int group, int code, int pressed) {
        if (code < 0 || code >= kKeyCodes)
            return;
        const heldKey& held = m_heldKeys[size_t(heldSlot(kind, group, code))];
        const reportFunction& function = !pressed && held.held ? held.function : answers->table[size_t(code)];
        if (function.guiOnly && !function.handedOver)
            reportsOnly = false;
    };
    if (keyReport) {
        forEachKeyChange(m_lastInputKeyReport, keyStateOf(report),
                         [&](int code, int pressed) { check(KindKey, GroupNone, code, pressed); });
    } else {
        for (size_t g = 0; g < m_consumerGroups.size(); ++g)
            forEachConsumerChange(m_consumerGroups[g], m_consumerGroups[g].lastBits,
                                  report[hidReport::kPayloadOffset + g],
                                  [&](int code, int pressed) { check(KindConsumer, int(g) + 1, code, pressed); });
    }
    if (!reportsOnly)
        return leave();

    decodeReport(report, length, decodeOutput{source, &out, answers.get()});
    ++m_readingThreadAnswers;
    return true;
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
    if (!data)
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
    // The switches the decode may need are read before it takes the decoder
    // lock, so a slow store holds no answer of the reading thread behind it.
    if (data[1] == hidReport::CmdKeyboard && m_gameModeOn && m_xmlInterface && m_host)
        gameModeSwitches(kGuiThread);
    std::lock_guard<std::recursive_timed_mutex> decoder(m_decoderMutex);
    if (m_decoding) {
        // A function of the key report being decoded runs an event loop (a
        // profile switch may wait for the keyboard's light modes) and the next
        // key report arrived inside it: decoding it now would interleave two
        // reports and leave the older one as the previous state. It waits its
        // turn.
        PendingReport pending{};
        std::memcpy(pending.data.data(), data, pending.data.size());
        pending.length = length;
        m_pendingReports.push_back(pending);
        return;
    }
    m_decoding = true;
    m_readingRules.beginGuiDecode();
    decodeOnGuiThread(data, length);
    while (!m_pendingReports.empty()) {
        const PendingReport pending = m_pendingReports.front();
        m_pendingReports.pop_front();
        if (pending.answerOnly)
            sendSideLightModeInquiry();
        else
            decodeOnGuiThread(pending.data.data(), pending.length);
    }
    m_readingRules.endGuiDecode();
    m_decoding = false;
}

void keyFunctionEngine::decodeOnGuiThread(const unsigned char* data, int length)
{
    decodeReport(data, length, kGuiThread);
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
    // On the reading thread key capture and lighting follow on the GUI thread.
    if (m_host && !out.onReadingThread())
        m_host->offerKeyReportToCapturePage(data, length);

    const KeyboardReport now = keyStateOf(data);
    const KeyboardReport old = m_lastInputKeyReport;
    forEachKeyChange(old, now, [this, &out](int usage, int pressed) {
        executeKeyFunction(KindKey, GroupNone, usage, pressed, out);
    });
    m_lastInputKeyReport = now;
    if (!out.onReadingThread())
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
        if (!out.onReadingThread())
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

customKeyInfo keyFunctionEngine::unassignedKeyInfo(int keyCode)
{
    customKeyInfo info;
    copyRecordText(info.keyCode, QByteArray::number(keyCode));
    copyRecordText(info.keyChar, "-1");
    copyRecordText(info.operateType, "-1");
    copyRecordText(info.repeatNum, "-1");
    copyRecordText(info.mode, "-1");
    copyRecordText(info.Value, "-1");
    return info;
}

void keyFunctionEngine::resetKeyFunctionTable()
{
    unsettleAnswerTable();
    // A count, toggle or hold play belongs to a key of the table being
    // replaced; a once play runs to its end.
    if (playRunning() && m_play->mode != MacroOnce)
        stopMacroPlay();
    for (int code = 0; code < kKeyCodes; ++code)
        m_keyEventList[size_t(code)]->setCustomKeyInfo(unassignedKeyInfo(code));
}

keyEventClass* keyFunctionEngine::keyEvent(int code) const
{
    return code >= 0 && code < kKeyCodes ? m_keyEventList[size_t(code)].get() : nullptr;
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
    std::lock_guard<std::recursive_timed_mutex> decoder(m_decoderMutex);
    // On the reading thread lighting follows on the GUI thread; no hold play
    // runs and the key does nothing but change reports (or launches, which is
    // handed over below), or the report would not be here.
    if (!out.onReadingThread())
        keyPressLightHook(code, pressed);

    // The answer table follows every record at once, so it is the key's
    // function on either thread. A release takes back what the press did.
    const int slot = heldSlot(kind, group, code);
    heldKey& held = m_heldKeys[size_t(slot)];
    reportFunction function;
    if (pressed) {
        function = answersFor(out).table[size_t(code)];
        // Kept before the function runs: a profile switch it starts compares
        // the held keys with the new table.
        held = {true, function};
        m_heldSlotBits[size_t(slot / 64)] |= uint64_t(1) << (slot % 64);
    } else {
        function = held.held ? held.function : answersFor(out).table[size_t(code)];
        held = heldKey();
        m_heldSlotBits[size_t(slot / 64)] &= ~(uint64_t(1) << (slot % 64));
    }
    // Before the function changes the reports, so a play that lets go of
    // the same key meanwhile never takes the user's press with it.
    noteUserOutput();

    switch (function.operateType) {
    case OperateMacro:
        controlMacro(slot, function.mode, function.repeatNum, function.value, pressed);
        break;
    case OperateText:
        // Read before it runs, as the table may be refilled later.
        typeText(pressed ? QString::fromUtf8(recordText(m_keyEventList[size_t(code)]->keyInfo().Value)) : QString(),
                 pressed);
        break;
    case OperateSwitchProfile:
        switchProfileByKey(function.value, pressed);
        break;
    case OperateOpenApp:
        if (!pressed)
            break;
        if (out.onReadingThread()) {
            // Started on the GUI thread; nothing the keyboard is told waits for it.
            const QString path = out.answers->launchPaths[size_t(code)];
            QMetaObject::invokeMethod(this, [this, path] { launchApplication(path, 1); }, Qt::QueuedConnection);
        } else {
            launchApplication(QString::fromUtf8(recordText(m_keyEventList[size_t(code)]->keyInfo().Value)), pressed);
        }
        break;
    default:
        runReportFunction(kind, code, pressed, function, out);
        break;
    }

    if (kind == KindConsumer && function.operateType != OperateNone) {
        updateAssignedMask(group, code, pressed);
        sendKeyReportTo(nullptr, out);
    } else if (kind == KindConsumer && !pressed) {
        // A bit left withheld would keep the key from the computer for good.
        updateAssignedMask(group, code, 0);
    }
}

int keyFunctionEngine::heldSlot(int kind, int group, int code)
{
    const bool consumer = kind == KindConsumer && group >= GroupMedia && group <= GroupTools;
    return (consumer ? group * kKeyCodes : 0) + code;
}

bool keyFunctionEngine::releaseHeldKey(int slot)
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
    case OperateMacro:
        // The hold play this key started; any other play is not this key's.
        // Stopping it sends what it changes itself.
        if (function.mode == MacroHold && playRunning() && m_play->keySlot == slot)
            stopMacroPlay();
        return false;
    case OperateText:
        typeText(QString(), 0);
        return true;
    case OperateSwitchProfile:
    case OperateOpenApp:
    case OperateDisable:
        return false;
    default:
        runReportFunction(kind, code, 0, function);
        return true;
    }
}

bool keyFunctionEngine::releaseChangedHeldKeys(int code, bool all)
{
    std::lock_guard<std::recursive_timed_mutex> decoder(m_decoderMutex);
    bool released = false;
    for (int slot = 0; slot < int(m_heldKeys.size()); ++slot) {
        const int slotCode = slot % kKeyCodes;
        const heldKey& held = m_heldKeys[size_t(slot)];
        // A disabled key, or one already released, has nothing to take back.
        if (!held.held || held.function.operateType == OperateDisable || (code >= 0 && slotCode != code))
            continue;
        if (!all && held.function == m_answers.table[size_t(slotCode)])
            continue;
        released = releaseHeldKey(slot) || released;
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
    std::lock_guard<std::recursive_timed_mutex> decoder(m_decoderMutex);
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
    // waiting for its thread. Keys the user still holds stay pressed.
    heldOutput keys = outputOfHeldKeys();
    bool keysChanged = false;
    bool buttonsChanged = false;
    {
        std::lock_guard<std::mutex> lock(m_keyStateMutex);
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

void keyFunctionEngine::onMacroListHaveChangedSendToDevice(const QByteArray& profileXmlPath,
                                                           const QByteArray& profileKey,
                                                           const QByteArray& macroXmlPath,
                                                           const QString& strMacroIndex, const QString& strMacroName)
{
    diag(QStringLiteral("---------------onMacroListHaveChangedSendToDevice  strMacroIndex:") + strMacroIndex
         + QStringLiteral(" strMacroName:") + strMacroName);
    if (!m_xmlInterface)
        return;
    const QByteArray index = strMacroIndex.toUtf8();
    const QByteArray name = strMacroName.toUtf8();
    // Only macro keys bind a copy; another kind of key whose value happens to
    // equal the macro's index does not.
    const QByteArray macroKind = QByteArray::number(OperateMacro);
    if (m_xmlInterface->CountKeyItemsByValue(profileXmlPath, profileKey, macroKind, index) <= 0)
        return;
    // By index only: another macro may carry the same name.
    m_xmlInterface->DeleteBindMacro(profileXmlPath, profileKey, index, QByteArray());
    QList<macroEventInfo> events;
    m_xmlInterface->SelectAll(macroXmlPath, index, name, events);
    m_xmlInterface->InsertBindMacro(profileXmlPath, profileKey, events, index, name);
}
