// What a key does; see keyFunctions.h.

#include "keyFunctions.h"

#include "appLauncher.h"
#include "clipboardLoan.h"
#include "diagnostics.h"
#include "keyFunctionHost.h"
#include "keyFunctionKinds.h"
#include "keyProfileSource.h"
#include "lightEffects.h"
#include "macroPlayer.h"

#include <cstring>
#include <iterator>

namespace {

using namespace keyEventKind;
constexpr int kKeyCodes = keyUsage::kCodes;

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

bool fieldIs(const char* field, const char* text)
{
    return std::strcmp(field, text) == 0;
}

} // namespace

bool answerSnapshot::switchesKnown(unsigned long long storeChanges) const
{
    return switches.valid && switches.path == path && switches.profile == profile
        && switches.storeChanges == storeChanges;
}

keyFunctions::keyFunctions(QObject* context, keyFunctionHost* host, outputReports& output, macroPlayer& macros)
    : m_context(context)
    , m_host(host)
    , m_output(output)
    , m_macros(macros)
    , m_defaultLauncher(std::make_unique<appLauncher>(&diagnostics::logFailure))
    , m_launcher(m_defaultLauncher.get())
    , m_clipboard(std::make_unique<clipboardLoan>())
{
    // Every key plain until a profile's table comes; nothing is held yet.
    setAnswerTable(m_answers, m_table);
}

keyFunctions::~keyFunctions()
{
    startHandedOverLaunches();
}

void keyFunctions::setLauncher(appLauncher* launcher)
{
    m_launcher = launcher ? launcher : m_defaultLauncher.get();
}

// ---- The key table ---------------------------------------------------------------

reportFunction keyFunctions::functionOf(const keyFunctionItem& item)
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

void keyFunctions::setAnswerTable(answerSnapshot& answers, const keyFunctionTable& table)
{
    for (int code = 0; code < kKeyCodes; ++code) {
        const keyFunctionItem& item = table.keys[size_t(code)];
        answers.table[size_t(code)] = functionOf(item);
        const int type = item.operateType;
        answers.texts[size_t(code)] = type == OperateOpenApp || type == OperateText ? item.text() : QString();
    }
}

answerSnapshot keyFunctions::beginTable(const keyFunctionTable& table)
{
    m_table = table;
    answerSnapshot next = m_answers;
    setAnswerTable(next, table);
    takeHostProfile(next);
    return next;
}

void keyFunctions::takeHostProfile(answerSnapshot& answers) const
{
    if (!m_host)
        return;
    answers.path = m_host->profileXmlPath();
    answers.profile = m_host->profileIndex();
}

// ---- Held keys ------------------------------------------------------------------

int keyFunctions::heldSlot(int kind, int group, int code)
{
    const bool consumer = kind == KindConsumer && group >= GroupMedia && group <= GroupTools;
    return (consumer ? group * kKeyCodes : 0) + code;
}

keyStep keyFunctions::takeStep(int kind, int group, int code, int pressed, const answerSnapshot& answers)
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
    return step;
}

void keyFunctions::runStep(const keyStep& step, const decodeOutput& out)
{
    const reportFunction& function = step.function;
    const int pressed = step.pressed;
    switch (function.operateType) {
    case OperateMacro:
        if (out.onReadingThread()) {
            // Started and stopped on the GUI thread, in the order of the key's events.
            QMetaObject::invokeMethod(
                m_context,
                [this, step] {
                    m_macros.keyEvent(step.slot, step.function.mode, step.function.repeatNum, step.function.value,
                                      step.pressed);
                },
                Qt::QueuedConnection);
        } else {
            m_macros.keyEvent(step.slot, function.mode, function.repeatNum, function.value, pressed);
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
            QMetaObject::invokeMethod(m_context, [this] { startHandedOverLaunches(); }, Qt::QueuedConnection);
        } else {
            launchApplication(step.text, pressed);
        }
        break;
    default:
        runReportFunction(step.kind, step.code, pressed, function, out);
        break;
    }
    if (step.kind == KindConsumer && function.operateType != OperateNone)
        m_output.sendKeyReport(nullptr, out);
}

bool keyFunctions::needsGuiJob(const keyStep& step)
{
    const reportFunction& function = step.function;
    // A macro key's play is started and stopped on the GUI thread in the
    // order of its events, and nothing the keyboard is told waits for it; a
    // profile-switch key's release does nothing.
    return function.guiOnly && !function.handedOver && function.operateType != OperateMacro
        && !(function.operateType == OperateSwitchProfile && !step.pressed);
}

bool keyFunctions::releaseHeldKey(int slot, const decodeOutput& out)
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
        if (function.mode != macroPlayer::Hold)
            return false;
        if (out.onReadingThread())
            QMetaObject::invokeMethod(m_context, [this, slot] { m_macros.stopHoldOf(slot); }, Qt::QueuedConnection);
        else
            m_macros.stopHoldOf(slot);
        return false;
    }
    case OperateText:
        if (out.onReadingThread()) {
            m_output.pressReportKey(kUsageLeftCtrl, 0);
            m_output.pressReportKey(kUsageV, 0);
            // The clipboard is the GUI thread's; the release is written first.
            QMetaObject::invokeMethod(m_context, [this] { m_clipboard->pasteReleased(); }, Qt::QueuedConnection);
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

bool keyFunctions::releaseChangedHeldKeys(const functionTable* table, const decodeOutput& out)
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

void keyFunctions::noteUserOutput()
{
    m_output.noteUserOutput(outputOfHeldKeys());
}

heldOutput keyFunctions::outputOfHeldKeys() const
{
    heldOutput out;
    auto press = [&out](int usage) {
        if (keyUsage::isModifier(usage))
            out.modifiers |= static_cast<unsigned char>(1 << (usage - keyUsage::kModifierFirst));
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
                    press(keyUsage::kModifierFirst + bit);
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

void keyFunctions::runReportFunction(int kind, int code, int pressed, const reportFunction& function,
                                     const decodeOutput& out)
{
    switch (function.operateType) {
    case OperateNone:
        if (kind == KindKey)
            m_output.pressReportKey(code, pressed);
        break;
    case OperateRemap:
        m_output.pressReportKey(function.value, pressed);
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

// ---- Game mode --------------------------------------------------------------------

bool keyFunctions::switchesUnknown(const answerSnapshot& answers) const
{
    // Without a store or a page the game-mode filter has nothing to read.
    return m_gameModeOn && m_source && m_host && !answers.switchesKnown(m_source->changeCount());
}

void keyFunctions::refreshSwitchesLater()
{
    if (!m_switchRefreshPending.exchange(true))
        QMetaObject::invokeMethod(m_context, [this] { refreshSwitches(); }, Qt::QueuedConnection);
}

void keyFunctions::refreshSwitches()
{
    m_switchRefreshPending = false;
    takeHostProfile(m_answers);
    if (m_gameModeOn && m_source && m_host)
        gameModeSwitches(decodeOutput::kGuiThread);
    if (m_answersChanged)
        m_answersChanged();
}

bool keyFunctions::mayReadSwitches(const keySteps& steps, unsigned char userBefore, unsigned char userAfter) const
{
    for (const keyStep& step : steps) {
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
    // A release clears its modifiers, so of what the held keys pressed only
    // what they still press stays; the rest of the output (a play's) stays
    // unless a release clears it, which this leaves out to err on the safe side.
    const unsigned char left = static_cast<unsigned char>((m_output.modifiers() & ~userBefore) | userAfter);
    return (left & (kModAltOrShift | kModLeftWin | kModRightWin)) != 0;
}

void keyFunctions::applyGameModeFilter(const decodeOutput& out)
{
    const unsigned char modifiers = m_output.modifiers();
    const bool winAlone = modifiers == kModLeftWin || modifiers == kModRightWin;
    // The switches are read only when the report holds something they can
    // block, so plain typing in game mode costs no file read.
    if (!winAlone && !(modifiers & kModAltOrShift))
        return;
    if (!m_source || !m_host)
        return;

    const functionSettingInfo& settings = gameModeSwitches(out);
    if (winAlone && fieldIs(settings.feature4, "1")) {
        m_output.clearModifiers();
        return;
    }
    for (int bit = 0; bit < 8; ++bit) {
        if (!(modifiers & (1 << bit)))
            continue;
        switch (keyUsage::kModifierFirst + bit) {
        case 0xE2:   // Left Alt
        case 0xE6:   // Right Alt
            if (fieldIs(settings.feature1, "1"))
                m_output.pressReportKey(kUsageTab, 0);
            if (fieldIs(settings.feature2, "1"))
                m_output.pressReportKey(kUsageF4, 0);
            break;
        case 0xE1:   // Left Shift
        case 0xE5:   // Right Shift
            if (fieldIs(settings.feature3, "1"))
                m_output.pressReportKey(kUsageTab, 0);
            break;
        default:
            break;
        }
    }
}

const functionSettingInfo& keyFunctions::gameModeSwitches(const decodeOutput& out)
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
    const unsigned long long changes = m_source->changeCount();
    if (read.valid && read.path == path && read.profile == profile && read.storeChanges == changes)
        return read.settings;
    read.settings = readGameModeSwitches();
    read.valid = true;
    read.path = path;
    read.profile = profile;
    read.storeChanges = changes;
    if (m_answersChanged)
        m_answersChanged();
    return read.settings;
}

void keyFunctions::readSwitches()
{
    if (m_gameModeOn && m_source && m_host)
        gameModeSwitches(decodeOutput::kGuiThread);
}

functionSettingInfo keyFunctions::readGameModeSwitches() const
{
    functionSettingInfo settings;   // empty fields: nothing blocked
    // The source answers from the profile as last read.
    m_source->gameModeSettings(&settings);
    return settings;
}

// ---- Functions ----------------------------------------------------------------------

void keyFunctions::keyPressLight(int code, int pressed)
{
    if (!m_host)
        return;
    const lightEffect* effect = lightEffectOf(LightZoneKeyboard, m_host->keyboardLightType());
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

void keyFunctions::pressCombination(int modifierMask, int usage, int pressed)
{
    for (int bit = 0; bit < 8; ++bit) {
        if (modifierMask & (1 << bit))
            m_output.pressReportKey(keyUsage::kModifierFirst + bit, pressed);
    }
    m_output.pressReportKey(usage, pressed);
}

void keyFunctions::pressMultimediaFunction(int value, int pressed, const decodeOutput& out)
{
    m_output.pressMultimedia(value, pressed, out);
}

void keyFunctions::pressMouseFunction(int value, int pressed, const decodeOutput& out)
{
    const int wheelStep = value == kMouseWheelUp ? 1 : value == kMouseWheelDown ? -1 : 0;
    m_output.pressMouse(mouseButtonOf(value), wheelStep, pressed);
    m_output.sendMouseReport(nullptr, out);
}

void keyFunctions::typeText(const QString& text, int pressed)
{
    // The text may be a password: it goes to the clipboard and nowhere else,
    // and only for as long as the paste needs it.
    if (pressed)
        m_clipboard->lend(text);
    m_output.pressReportKey(kUsageLeftCtrl, pressed);
    m_output.pressReportKey(kUsageV, pressed);
    // The caller writes the release right after; the timer runs after that.
    if (!pressed)
        m_clipboard->pasteReleased();
}

void keyFunctions::switchProfileByKey(int profile, int pressed)
{
    if (pressed && m_host)
        m_host->switchProfile(profile);
}

void keyFunctions::launchApplication(const QString& path, int pressed)
{
    if (pressed)
        m_launcher->launch(path);
}

void keyFunctions::startHandedOverLaunches()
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

void keyFunctions::pressShortcut(int value, int pressed)
{
    if (value < 0 || value >= int(std::size(kShortcuts)))
        return;
    m_output.pressReportKey(kShortcuts[value].modifier, pressed);
    m_output.pressReportKey(kShortcuts[value].key, pressed);
}
