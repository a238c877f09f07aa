// The key-function engine: input report decoder, key functions, output
// report builders and macro playback. See keyFunctionEngine.h.

#include "keyFunctionEngine.h"

#include "appLauncher.h"
#include "diagnostics.h"
#include "playMacroThread.h"
#include "xmlInterface.h"

#include <QClipboard>
#include <QGuiApplication>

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

// Light-mode button ids of the key-press effects.
constexpr int kLightAurora = 7;
constexpr int kLightRipple = 8;
constexpr int kLightSpeedRespond = 9;
constexpr int kLightReactive = 10;
constexpr int kLightCross = 12;

// Macro events: a delay of this or less waits the floor instead.
constexpr int kMacroDelayFloorFrom = 5;
constexpr int kMacroDelayFloorMs = 10;

enum OperateType {
    OperateNone = -1,
    OperateRemap = 0,
    OperateMacro = 1,
    OperateCombination = 2,
    OperateMultimedia = 3,
    OperateMouse = 4,
    OperateDisable = 5,
    OperateText = 6,
    OperateSwitchProfile = 7,
    OperateOpenApp = 8,
    OperateShortcut = 9,
};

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

// The reading thread's answer in progress: which engine answers a report of
// which keyboard, and where the answers go.
struct answeringContext {
    const keyFunctionEngine* engine = nullptr;
    const keyReportSink* source = nullptr;
    keyReportSink* out = nullptr;
};
thread_local answeringContext t_answering;

} // namespace

keyFunctionHost::~keyFunctionHost() = default;

keyFunctionEngine::keyFunctionEngine(keyFunctionHost* host, QObject* parent)
    : QObject(parent)
    , m_host(host)
    , m_defaultLauncher(std::make_unique<appLauncher>())
    , m_launcher(m_defaultLauncher.get())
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
    m_playMacroThread = std::make_unique<playMacroThread>(this);
}

keyFunctionEngine::~keyFunctionEngine()
{
    {
        std::lock_guard<std::mutex> lock(m_sleepMutex);
        m_shutdown = true;
    }
    m_sleepWake.notify_all();
    m_macroToggleOn = false;
    m_macroHoldOn = false;
    m_playMacroThread->wait();
}

void keyFunctionEngine::setXmlInterface(xmlInterface* xml)
{
    m_xmlInterface = xml;
}

void keyFunctionEngine::setCurrentHid(keyReportSink* sink)
{
    bool changed = false;
    {
        std::lock_guard<std::mutex> lock(m_hidMutex);
        changed = sink != m_currentHid;
    }
    // Stopped while the old sink is still current: the play's release goes
    // to the keyboard it pressed keys on. Not under m_hidMutex, which the
    // playback thread takes to queue.
    if (changed) {
        stopMacroPlays();
        // The new keyboard's profile is loaded next.
        unsettleAnswerTable();
    }
    std::lock_guard<std::mutex> lock(m_hidMutex);
    m_currentHid = sink;
}

void keyFunctionEngine::setLauncher(appLauncher* launcher)
{
    m_launcher = launcher ? launcher : m_defaultLauncher.get();
}

keyFunctionEngine::QueueResult keyFunctionEngine::queueOnCurrentHid(const hidReport::Frame& report)
{
    std::lock_guard<std::mutex> lock(m_hidMutex);
    if (!m_currentHid)
        return QueueResult::NoKeyboard;
    keyReportSink* target = m_currentHid;
    if (answeringHere()) {
        // The keyboard stopped being current during the answer.
        if (t_answering.source != m_currentHid)
            return QueueResult::NoKeyboard;
        target = t_answering.out;
    }
    return target->queueReport(report.data(), int(report.size())) < 0 ? QueueResult::Refused : QueueResult::Queued;
}

bool keyFunctionEngine::answeringHere() const
{
    return t_answering.engine == this;
}

// ---- Answers on the reading thread ---------------------------------------------

keyFunctionEngine::reportFunction keyFunctionEngine::reportFunctionOf(const customKeyInfo& info)
{
    reportFunction function;
    function.operateType = xmlReadNumber(info.operateType);
    switch (function.operateType) {
    case OperateMacro:
    case OperateText:
    case OperateSwitchProfile:
    case OperateOpenApp:
        function.guiOnly = true;
        break;
    case OperateCombination:
        parseCombination(QString::fromUtf8(recordText(info.Value)), &function.comboMask, &function.value);
        break;
    default:
        function.value = xmlReadNumber(info.Value);
        break;
    }
    return function;
}

void keyFunctionEngine::keyRecordChanged(int code, const customKeyInfo& info)
{
    std::lock_guard<std::recursive_mutex> decoder(m_decoderMutex);
    m_answerTable[size_t(code)] = reportFunctionOf(info);
}

void keyFunctionEngine::unsettleAnswerTable()
{
    {
        std::lock_guard<std::recursive_mutex> decoder(m_decoderMutex);
        m_answerTableSettled = false;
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
    std::lock_guard<std::recursive_mutex> decoder(m_decoderMutex);
    m_answerTableSettled = true;
    takeHostProfile();
}

void keyFunctionEngine::takeHostProfile()
{
    if (!m_host)
        return;
    m_settledPath = m_host->profileXmlPath();
    m_settledProfile = m_host->profileIndex();
}

void keyFunctionEngine::refreshGameModeSwitches()
{
    std::lock_guard<std::recursive_mutex> decoder(m_decoderMutex);
    m_switchRefreshPending = false;
    takeHostProfile();
    if (m_gameModeOn && m_xmlInterface && m_host)
        gameModeSwitches();
}

bool keyFunctionEngine::switchesKnownForSettledProfile() const
{
    return m_switches.valid && m_switches.path == m_settledPath && m_switches.profile == m_settledProfile
        && m_switches.storeChanges == xmlInterface::changeCount();
}

bool keyFunctionEngine::answerOnReadingThread(const keyReportSink* source, const unsigned char* report, int length,
                                              keyReportSink& out)
{
    const bool keyReport = report[1] == hidReport::CmdKeyboard;
    if (!keyReport && report[1] != hidReport::CmdConsumer)
        return false;
    // The release of the key that holds a play has to end it.
    if (m_macroHoldOn)
        return false;
    std::unique_lock<std::recursive_mutex> decoder(m_decoderMutex, std::try_to_lock);
    if (!decoder.owns_lock() || !m_answerTableSettled)
        return false;
    {
        std::lock_guard<std::mutex> lock(m_hidMutex);
        if (!source || m_currentHid != source)
            return false;
    }
    // Without a store or a page the game-mode filter has nothing to read.
    if (m_gameModeOn && m_xmlInterface && m_host && !switchesKnownForSettledProfile()) {
        // Read on the GUI thread, off the path of this answer.
        if (!m_switchRefreshPending) {
            m_switchRefreshPending = true;
            QMetaObject::invokeMethod(this, [this] { refreshGameModeSwitches(); }, Qt::QueuedConnection);
        }
        return false;
    }

    bool reportsOnly = true;
    auto check = [&](int code, int) {
        if (code >= 0 && code < kKeyCodes && m_answerTable[size_t(code)].guiOnly)
            reportsOnly = false;
    };
    if (keyReport) {
        forEachKeyChange(m_lastInputKeyReport, keyStateOf(report), check);
    } else {
        for (size_t g = 0; g < m_consumerGroups.size(); ++g)
            forEachConsumerChange(m_consumerGroups[g], m_consumerGroups[g].lastBits,
                                  report[hidReport::kPayloadOffset + g], check);
    }
    if (!reportsOnly)
        return false;

    t_answering = {this, source, &out};
    decodeReport(report, length);
    t_answering = {};
    ++m_readingThreadAnswers;
    return true;
}

void keyFunctionEngine::followAnsweredReport(const unsigned char* data, int length)
{
    auto light = [this](int code, int pressed) {
        if (code >= 0 && code < kKeyCodes)
            keyPressLightHook(code, pressed);
    };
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
    std::lock_guard<std::recursive_mutex> decoder(m_decoderMutex);
    const bool keyState = data[1] == hidReport::CmdKeyboard || data[1] == hidReport::CmdConsumer;
    if (!keyState) {
        decodeOrDefer(data, length);
        return;
    }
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
    decodeReport(data, length);
    while (!m_pendingReports.empty()) {
        const PendingReport pending = m_pendingReports.front();
        m_pendingReports.pop_front();
        if (pending.answerOnly)
            sendSideLightModeInquiry();
        else
            decodeReport(pending.data.data(), pending.length);
    }
    m_decoding = false;
}

void keyFunctionEngine::decodeOrDefer(const unsigned char* data, int length)
{
    if (!m_decoding) {
        decodeReport(data, length);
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

void keyFunctionEngine::decodeReport(const unsigned char* data, int length)
{
    switch (data[1]) {
    case hidReport::CmdHandShake:
        if (const std::optional<bool> gameMode = hidReport::handShakeGameMode(data))
            m_gameModeOn = *gameMode;
        break;
    case hidReport::CmdKeyboard:
        decodeKeyReport(data, length);
        break;
    case hidReport::CmdLightModeList:
    case hidReport::CmdSideLightModeList:
        decodeLightModeList(data);
        break;
    case hidReport::CmdFullKey:
        echoFullKeyReport(data);
        break;
    case hidReport::CmdConsumer:
        decodeConsumerReport(data);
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

void keyFunctionEngine::decodeKeyReport(const unsigned char* data, int length)
{
    const bool here = answeringHere();
    if (m_host && !here)
        m_host->offerKeyReportToCapturePage(data, length);

    const KeyboardReport now = keyStateOf(data);
    const KeyboardReport old = m_lastInputKeyReport;
    forEachKeyChange(old, now, [this](int usage, int pressed) {
        executeKeyFunction(KindKey, GroupNone, usage, pressed);
    });
    m_lastInputKeyReport = now;
    if (!here)
        m_litKeyReport = now;

    if (m_gameModeOn)
        applyGameModeFilter();
    sendKeyReport();
}

void keyFunctionEngine::applyGameModeFilter()
{
    unsigned char modifiers = 0;
    {
        QMutexLocker lock(&m_keyStateMutex);
        modifiers = m_outputKeyReport[0];
    }
    const bool winAlone = modifiers == kModLeftWin || modifiers == kModRightWin;
    // The switches are read only when the report holds something they can
    // block, so plain typing in game mode costs no file read.
    if (!winAlone && !(modifiers & kModAltOrShift))
        return;
    if (!m_xmlInterface || !m_host)
        return;

    const functionSettingInfo& settings = gameModeSwitches();
    if (winAlone && fieldIs(settings.feature4, "1")) {
        QMutexLocker lock(&m_keyStateMutex);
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

const functionSettingInfo& keyFunctionEngine::gameModeSwitches()
{
    // Known to be current before the reading thread began its answer.
    if (answeringHere())
        return m_switches.settings;
    const QByteArray path = m_host->profileXmlPath();
    const int profile = m_host->profileIndex();
    // Taken before the read: a save that lands during it makes the next
    // report read again.
    const unsigned long long changes = xmlInterface::changeCount();
    if (m_switches.valid && m_switches.path == path && m_switches.profile == profile
        && m_switches.storeChanges == changes)
        return m_switches.settings;
    m_switches.settings = functionSettingInfo();   // empty fields: nothing blocked
    m_xmlInterface->SelectFunctionSetting(path, QByteArray::number(profile), &m_switches.settings);
    m_switches.valid = true;
    m_switches.path = path;
    m_switches.profile = profile;
    m_switches.storeChanges = changes;
    return m_switches.settings;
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

void keyFunctionEngine::decodeConsumerReport(const unsigned char* data)
{
    for (int g = 0; g < 3; ++g) {
        consumerGroupInfo& group = m_consumerGroups[size_t(g)];
        const unsigned char now = data[hidReport::kPayloadOffset + g];
        forEachConsumerChange(group, group.lastBits, now, [this, g](int code, int pressed) {
            executeKeyFunction(KindConsumer, g + 1, code, pressed);
        });
        group.lastBits = now;
        if (!answeringHere())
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
    sendMultimediaWebToolData(m_consumerReport);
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
    // A toggle or hold play belongs to a key of the table being replaced;
    // once and count plays run to their end as they would anyway.
    if (m_playMacroThread && (m_macroToggleOn || m_macroHoldOn)) {
        stopMacroPlay();
        m_macroRunning = false;
    }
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
    if (code < 0 || code >= kKeyCodes)
        return;
    int operateType = OperateNone;
    if (answeringHere()) {
        // Lighting follows on the GUI thread; no hold play runs and the key
        // does nothing but change reports, or the report would not be here.
        const reportFunction function = m_answerTable[size_t(code)];
        operateType = function.operateType;
        runReportFunction(kind, code, pressed, function);
    } else {
        keyPressLightHook(code, pressed);
        if (!pressed && holdPlayStartedBy(kind, group, code)) {
            // Ended here, not by the table: the table may have been refilled
            // while the key was held.
            stopMacroPlay();
            m_macroRunning = false;
        }

        // Everything the function needs is read before it runs: a profile
        // switch refills the table under this record.
        const customKeyInfo& info = m_keyEventList[size_t(code)]->keyInfo();
        operateType = xmlReadNumber(info.operateType);
        switch (operateType) {
        case OperateMacro: {
            const int mode = xmlReadNumber(info.mode);
            controlMacroThread(mode, xmlReadNumber(info.repeatNum), xmlReadNumber(info.Value), pressed);
            if (pressed && mode == MacroHold && m_macroHoldOn)
                m_holdKey = {true, kind, group, code};
            break;
        }
        case OperateText:
            typeText(QString::fromUtf8(recordText(info.Value)), pressed);
            break;
        case OperateSwitchProfile:
            switchProfileByKey(xmlReadNumber(info.Value), pressed);
            break;
        case OperateOpenApp:
            launchApplication(QString::fromUtf8(recordText(info.Value)), pressed);
            break;
        default:
            runReportFunction(kind, code, pressed, reportFunctionOf(info));
            break;
        }
    }

    if (kind == KindConsumer && operateType != OperateNone) {
        updateAssignedMask(group, code, pressed);
        sendKeyReport();
    } else if (kind == KindConsumer && !pressed) {
        // The key lost its function while it was down (a profile switch): a
        // bit left withheld would keep the key from the computer for good.
        updateAssignedMask(group, code, 0);
    }
}

void keyFunctionEngine::runReportFunction(int kind, int code, int pressed, const reportFunction& function)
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
        pressMultimediaFunction(function.value, pressed);
        break;
    case OperateMouse:
        pressMouseFunction(function.value, pressed);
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
    const int modeId = m_host->keyboardLightModeId();
    const bool keyPressEffect = modeId == kLightAurora || modeId == kLightRipple || modeId == kLightSpeedRespond
        || modeId == kLightReactive || modeId == kLightCross;
    if (!keyPressEffect || !m_host->isLightInfoLoading())
        return;
    // Speed Respond counts every press and release, also of keys the view
    // has no button for; the others need the key's cell.
    if (modeId == kLightSpeedRespond) {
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
    QMutexLocker lock(&m_keyStateMutex);
    if (usage >= kModifierUsageFirst && usage <= kModifierUsageLast) {
        const unsigned char bit = static_cast<unsigned char>(1 << (usage - kModifierUsageFirst));
        if (pressed)
            m_outputKeyReport[0] |= bit;
        else
            m_outputKeyReport[0] &= static_cast<unsigned char>(~bit);
        return;
    }
    // A report slot holds one byte; a stored number beyond it names no key.
    if (usage <= 0 || usage > 0xFF)
        return;
    if (pressed) {
        if (m_nextKeySlot < kSlotEnd)
            m_outputKeyReport[size_t(m_nextKeySlot++)] = static_cast<unsigned char>(usage);
        return;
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
    m_consumerReport[0] = pressed && value >= 0 && value <= 7 ? static_cast<unsigned char>(1 << value) : 0;
    sendMultimediaWebToolData(m_consumerReport);
}

void keyFunctionEngine::pressMouseFunction(int value, int pressed)
{
    {
        QMutexLocker lock(&m_keyStateMutex);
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
    sendMouseReport();
}

void keyFunctionEngine::typeText(QString text, int pressed)
{
    // The text may be a password: it goes to the clipboard and nowhere else.
    if (pressed) {
        if (QClipboard* clipboard = QGuiApplication::clipboard())
            clipboard->setText(text);
    }
    pressReportKey(kUsageLeftCtrl, pressed);
    pressReportKey(kUsageV, pressed);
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
    KeyboardReport report;
    {
        QMutexLocker lock(&m_keyStateMutex);
        report = m_outputKeyReport;
    }
    if (queueOnCurrentHid(hidReport::keyboardReport(report.data())) == QueueResult::Refused)
        diag("USB serial port [Write Key] Failed ...");
}

void keyFunctionEngine::sendMultimediaWebToolData(const unsigned char consumer[3])
{
    if (queueOnCurrentHid(hidReport::consumerReport(consumer[0], consumer[1], consumer[2])) == QueueResult::Refused)
        diag("USB serial port [Write Multimedia] Failed ...");
}

void keyFunctionEngine::sendMouseReport()
{
    std::array<unsigned char, 2> mouse;
    {
        QMutexLocker lock(&m_keyStateMutex);
        mouse = m_mouseReport;
    }
    switch (queueOnCurrentHid(hidReport::mouseReport(mouse[0], mouse[1]))) {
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
    QMutexLocker lock(&m_keyStateMutex);
    return m_outputKeyReport;
}

std::array<unsigned char, 2> keyFunctionEngine::mouseReport() const
{
    QMutexLocker lock(&m_keyStateMutex);
    return m_mouseReport;
}

// ---- Macro playback ----------------------------------------------------------------

void keyFunctionEngine::controlMacroThread(int mode, int repeatNum, int macroIndex, int pressed)
{
    const bool modeFlagPlay = m_macroToggleOn || m_macroHoldOn;
    // A once or count play runs to its end; its key does nothing meanwhile.
    if ((mode == MacroOnce || mode == MacroCount) && m_macroRunning && !modeFlagPlay)
        return;
    if (pressed) {
        switch (mode) {
        case MacroOnce:
        case MacroCount:
            if (modeFlagPlay) {
                stopMacroPlay();
                m_macroRunning = false;
                return;
            }
            m_macroRunning = true;
            startMacroPlay(mode, repeatNum, macroIndex);
            return;
        case MacroToggle:
            if (m_macroRunning) {
                stopMacroPlay();
                m_macroRunning = false;
                return;
            }
            m_macroRunning = true;
            m_macroToggleOn = true;
            startMacroPlay(mode, repeatNum, macroIndex);
            return;
        case MacroHold:
            if (m_macroRunning)
                stopMacroPlay();
            m_macroRunning = true;
            m_macroHoldOn = true;
            startMacroPlay(mode, repeatNum, macroIndex);
            return;
        default:
            return;
        }
    }
    if (mode == MacroHold) {
        // The release of a hold key ends whatever play runs. A toggle play
        // started while this key was down would otherwise go on and the wait
        // below would never return.
        stopMacroPlay();
        m_macroRunning = false;
    }
}

void keyFunctionEngine::stopMacroPlay()
{
    {
        // Under the sleep's lock, so a play between its check and its wait
        // cannot miss the wake.
        std::lock_guard<std::mutex> lock(m_sleepMutex);
        m_macroToggleOn = false;
        m_macroHoldOn = false;
    }
    m_sleepWake.notify_all();
    m_playMacroThread->wait();
    m_holdKey = HoldKey();
}

void keyFunctionEngine::stopMacroPlays()
{
    {
        std::lock_guard<std::mutex> lock(m_sleepMutex);
        m_stopPlay = true;
    }
    stopMacroPlay();
    m_macroRunning = false;
}

bool keyFunctionEngine::holdPlayStartedBy(int kind, int group, int code) const
{
    return m_holdKey.active && m_holdKey.kind == kind && m_holdKey.group == group && m_holdKey.code == code;
}

void keyFunctionEngine::startMacroPlay(int mode, int repeatNum, int macroIndex)
{
    macroPlayProfile profile;
    if (m_host) {
        profile.path = m_host->profileXmlPath();
        profile.index = QByteArray::number(m_host->profileIndex());
    }
    m_playMacroThread->wait();   // a previous run may still be finishing
    m_stopPlay = false;
    m_playMacroThread->setMacroInfo(mode, repeatNum, macroIndex);
    m_playMacroThread->setProfile(profile);
    m_playMacroThread->start();
}

void keyFunctionEngine::runMacroLoop(int mode, int count, int macroIndex, const macroPlayProfile& profile)
{
    unsigned char heldButtons = 0;   // the mouse buttons this play holds down
    switch (mode) {
    case MacroOnce:
    case MacroCount: {
        const int passes = mode == MacroOnce ? 1 : count;
        for (int pass = 0; pass < passes && !playCancelled(); ++pass)
            playMacroOnDevice(mode, macroIndex, profile, heldButtons);
        // Stopped in its middle (its keyboard went away): nothing stays held.
        if (playCancelled())
            releaseStoppedPlay(heldButtons);
        m_macroRunning = false;
        return;
    }
    case MacroToggle:
    case MacroHold:
        while (!playStopped(mode)) {
            if (!playMacroOnDevice(mode, macroIndex, profile, heldButtons))
                break;
        }
        // Whether the stop came at an event or between passes, the play
        // leaves no key and no button of its own held.
        releaseStoppedPlay(heldButtons);
        return;
    default:
        return;
    }
}

bool keyFunctionEngine::playStopped(int mode) const
{
    if (playCancelled())
        return true;
    if (mode == MacroToggle)
        return !m_macroToggleOn;
    if (mode == MacroHold)
        return !m_macroHoldOn;
    return false;
}

bool keyFunctionEngine::playMacroOnDevice(int mode, int macroIndex, const macroPlayProfile& profile,
                                          unsigned char& heldButtons)
{
    QList<macroEventInfo> events;
    if (m_xmlInterface)
        m_xmlInterface->SelectBindMacroItems(profile.path, profile.index, QByteArray::number(macroIndex), events);
    // A missing copy is an empty pass; it waits the floor so that a toggle or
    // hold play of it does not spin on the profile file.
    if (events.isEmpty())
        return macroSleep(kMacroDelayFloorMs, mode);

    for (const macroEventInfo& event : events) {
        if (playStopped(mode))
            return false;
        const int delay = xmlReadNumber(event.delay);
        if (!macroSleep(delay > kMacroDelayFloorFrom ? delay : kMacroDelayFloorMs, mode))
            return false;
        if (std::strstr(event.type, "key")) {
            pressReportKey(xmlReadNumber(event.keyCode), fieldIs(event.operateExplain, "down") ? 1 : 0);
            sendKeyReport();
        } else if (std::strstr(event.type, "mouse")) {
            playMouseEvent(event, heldButtons);
        }
    }
    return true;
}

void keyFunctionEngine::playMouseEvent(const macroEventInfo& event, unsigned char& heldButtons)
{
    const int message = xmlReadNumber(event.keyCode);
    const bool down = fieldIs(event.operateExplain, "down");
    {
        QMutexLocker lock(&m_keyStateMutex);
        for (const MouseMessage& m : kMouseMessages) {
            if (m.message != message || m.down != down)
                continue;
            if (down) {
                m_mouseReport[0] |= m.button;
                heldButtons |= m.button;
            } else {
                m_mouseReport[0] &= static_cast<unsigned char>(~m.button);
                heldButtons &= static_cast<unsigned char>(~m.button);
            }
        }
        m_mouseReport[1] = 0;
    }
    sendMouseReport();
}

void keyFunctionEngine::releaseStoppedPlay(unsigned char heldButtons)
{
    {
        QMutexLocker lock(&m_keyStateMutex);
        m_outputKeyReport.fill(0);
        m_nextKeySlot = kFirstKeySlot;
    }
    sendKeyReport();
    if (!heldButtons)
        return;
    {
        QMutexLocker lock(&m_keyStateMutex);
        m_mouseReport[0] &= static_cast<unsigned char>(~heldButtons);
        m_mouseReport[1] = 0;
    }
    sendMouseReport();
}

bool keyFunctionEngine::macroSleep(int ms, int mode)
{
    std::unique_lock<std::mutex> lock(m_sleepMutex);
    return !m_sleepWake.wait_for(lock, std::chrono::milliseconds(ms), [this, mode] { return playStopped(mode); });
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
