// The output reports and where they go; see outputReports.h.

#include "outputReports.h"

#include "diagnostics.h"

#include <algorithm>

namespace {

// Slots 2 to 7 of the keyboard report hold key usages (byte 0 holds the modifiers, byte 1 is
// reserved); kSlotEnd is one past the last slot, and m_nextKeySlot counts up from kFirstKeySlot as
// slots fill.
constexpr int kFirstKeySlot = 2;
constexpr int kSlotEnd = 8;

constexpr auto& diag = diagnostics::debug;

} // namespace

// All members are null, so answers are queued on the current keyboard and key capture and lighting
// still run; the followed-up variant differs only in marking those as already done.
const decodeOutput decodeOutput::kGuiThread{};
const decodeOutput decodeOutput::kGuiThreadFollowedUp{nullptr, nullptr, nullptr, nullptr, true};

outputReports::outputReports() = default;

// The swap is made under m_hidMutex, so a report being built and queued in queueBuilt on another
// thread goes wholly to the old keyboard or wholly to the new one.
keyReportSink* outputReports::setCurrent(keyReportSink* sink)
{
    std::lock_guard<std::mutex> lock(m_hidMutex);
    keyReportSink* previous = m_currentHid;
    m_currentHid = sink;
    return previous;
}

keyReportSink* outputReports::current() const
{
    std::lock_guard<std::mutex> lock(m_hidMutex);
    return m_currentHid;
}

bool outputReports::isCurrent(const keyReportSink* sink) const
{
    std::lock_guard<std::mutex> lock(m_hidMutex);
    return m_currentHid == sink;
}

// The ready frame is wrapped in a builder that copies it, with no `only` keyboard, so it goes
// wherever queueBuilt's target rules send it.
outputReports::QueueResult outputReports::queue(const hidReport::Frame& report, const decodeOutput& out)
{
    return queueBuilt([&report] { return report; }, nullptr, out);
}

outputReports::QueueResult outputReports::queueBuilt(const std::function<hidReport::Frame()>& build,
                                                     const keyReportSink* only, const decodeOutput& out)
{
    // The target is chosen in this order: a leaving sink takes the report even when another
    // keyboard is current; otherwise there must be a current keyboard matching `only`; on the
    // reading thread the report goes through `readingSink`, and only while `source` is still
    // current.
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
    // The frame is built while m_hidMutex is held, and the builders take m_keyStateMutex inside
    // it, so reports leave in the order their state was read; code taking both locks keeps this
    // order, hub lock first.
    const hidReport::Frame report = build();
    // A negative result from the sink counts as Refused; NoKeyboard is returned before anything is
    // built.
    return target->queueReport(report.data(), int(report.size())) < 0 ? QueueResult::Refused : QueueResult::Queued;
}

// The keyboard report is copied under the key-state lock inside the builder; a missing keyboard is
// silent and only a refusal is logged.
void outputReports::sendKeyReport(const keyReportSink* only, const decodeOutput& out)
{
    const QueueResult result = queueBuilt(
        [this] {
            std::lock_guard<std::mutex> lock(m_keyStateMutex);
            return hidReport::keyboardReport(m_keyReport.data());
        },
        only, out);
    if (result == QueueResult::Refused)
        diag("USB serial port [Write Key] Failed ...");
}

// The frame carries the buttons byte and the wheel byte as they stand when it is built.
void outputReports::sendMouseReport(const keyReportSink* only, const decodeOutput& out)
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

void outputReports::sendMultimediaWebToolData(const unsigned char consumer[3], const decodeOutput& out)
{
    if (queue(hidReport::consumerReport(consumer[0], consumer[1], consumer[2]), out) == QueueResult::Refused)
        diag("USB serial port [Write Multimedia] Failed ...");
}

void outputReports::pressMultimedia(int value, int pressed, const decodeOutput& out)
{
    // Only the Media byte changes: a value from 0 to 7 sets that one bit (3 gives 0x08); a release
    // or an out-of-range value clears the whole byte. Bytes 1 and 2 stay as last told.
    m_consumerReport[0] = pressed && value >= 0 && value <= 7 ? static_cast<unsigned char>(1 << value) : 0;
    sendMultimediaWebToolData(m_consumerReport, out);
}

void outputReports::sendConsumerBits(const std::array<unsigned char, 3>& bits, const decodeOutput& out)
{
    // Storing all three bytes lets a later pressMultimedia keep the Browser and Tools bytes told
    // here.
    std::copy(bits.begin(), bits.end(), m_consumerReport);
    sendMultimediaWebToolData(m_consumerReport, out);
}

void outputReports::pressReportKey(int usage, int pressed)
{
    std::lock_guard<std::mutex> lock(m_keyStateMutex);
    pressReportKeyLocked(usage, pressed);
}

bool outputReports::pressReportKeyLocked(int usage, int pressed)
{
    // A modifier is a bit of byte 0, not a slot: usage 0xE1 gives bit 1 (0x02). It returns false
    // because no slot was entered.
    if (keyUsage::isModifier(usage)) {
        const unsigned char bit = static_cast<unsigned char>(1 << (usage - keyUsage::kModifierFirst));
        if (pressed)
            m_keyReport[0] |= bit;
        else
            m_keyReport[0] &= static_cast<unsigned char>(~bit);
        return false;
    }
    // A report slot holds one byte; a stored number beyond it names no key.
    if (usage <= 0 || usage > 0xFF)
        return false;
    if (pressed) {
        // With all six slots full the press is dropped, and false tells playKey not to record it.
        if (m_nextKeySlot >= kSlotEnd)
            return false;
        m_keyReport[size_t(m_nextKeySlot++)] = static_cast<unsigned char>(usage);
        return true;
    }
    // Every slot holding the usage goes; the later ones move up in press order.
    int slot = kFirstKeySlot;
    // After a removal the slot index does not advance, because the next usage has just moved into
    // it. Example: slots 4,5,4 released for 4 become 5,4 and then 5.
    while (slot < m_nextKeySlot) {
        if (m_keyReport[size_t(slot)] != usage) {
            ++slot;
            continue;
        }
        for (int later = slot; later + 1 < kSlotEnd; ++later)
            m_keyReport[size_t(later)] = m_keyReport[size_t(later + 1)];
        // The shift copies every slot down by one, so the last slot is cleared and the count of
        // filled slots shrinks.
        m_keyReport[kSlotEnd - 1] = 0;
        --m_nextKeySlot;
    }
    return false;
}

bool outputReports::userHoldsLocked(int usage) const
{
    if (keyUsage::isModifier(usage))
        return m_userOutput.modifiers & (1 << (usage - keyUsage::kModifierFirst));
    // Usages outside 1 to 255 are never counted as held, which keeps the index inside `usages`.
    return usage > 0 && usage < keyUsage::kCodes && m_userOutput.usages[size_t(usage)];
}

// Only slots that are filled are searched; the last match is the later press.
void outputReports::dropLaterSlotLocked(int usage)
{
    int last = -1;
    int count = 0;
    for (int slot = kFirstKeySlot; slot < m_nextKeySlot; ++slot) {
        if (m_keyReport[size_t(slot)] == usage) {
            last = slot;
            ++count;
        }
    }
    // A modifier is one bit, and a usage in one slot is the user's own.
    if (count < 2)
        return;
    // Example: slots 4,7,4 hold usage 4 twice, so the slot at index 4 goes and the report keeps
    // 4,7.
    for (int later = last; later + 1 < kSlotEnd; ++later)
        m_keyReport[size_t(later)] = m_keyReport[size_t(later + 1)];
    m_keyReport[kSlotEnd - 1] = 0;
    --m_nextKeySlot;
}

void outputReports::pressMouse(unsigned char button, int wheelStep, int pressed)
{
    std::lock_guard<std::mutex> lock(m_keyStateMutex);
    unsigned char& buttons = m_mouseReport[0];
    unsigned char& wheel = m_mouseReport[1];
    // Buttons are bits: two keys on the same button must not add up to
    // another button. The wheel step is taken back on the release.
    if (wheelStep != 0)
        wheel = static_cast<unsigned char>(pressed ? wheel + wheelStep : wheel - wheelStep);
    else if (pressed)
        buttons |= button;
    else
        buttons &= static_cast<unsigned char>(~button);
}

// The whole record is replaced under the key-state lock; playKey, playMouse and releasePlay read
// it under the same lock.
void outputReports::noteUserOutput(const heldOutput& keys)
{
    std::lock_guard<std::mutex> lock(m_keyStateMutex);
    m_userOutput = keys;
}

unsigned char outputReports::modifiers() const
{
    std::lock_guard<std::mutex> lock(m_keyStateMutex);
    return m_keyReport[0];
}

void outputReports::clearModifiers()
{
    std::lock_guard<std::mutex> lock(m_keyStateMutex);
    // Only the modifier byte is cleared; the key slots and m_nextKeySlot stay.
    m_keyReport[0] = 0;
}

bool outputReports::playKey(playOutput& play, const std::atomic<bool>& stopped, int usage, bool down)
{
    std::lock_guard<std::mutex> lock(m_keyStateMutex);
    // Because `stopped` is checked under the lock that releasePlay takes, a pass cannot press
    // anything after a release that ran once `stopped` was set.
    if (stopped)
        return false;
    bool entered = false;
    // Example: the user holds usage 4 in slot 2 and the play pressed it into slot 3; the play's
    // release drops slot 3 only, so the user's press stays.
    if (down || !userHoldsLocked(usage))
        entered = pressReportKeyLocked(usage, down ? 1 : 0);
    else
        // The user holds the key: only the play's own press of it goes.
        dropLaterSlotLocked(usage);
    // A press that found no slot is not recorded, so releasePlay never takes back a press the
    // report never held; a release is never entered, so it is taken out of the play's list.
    if (keyUsage::isModifier(usage)) {
        const unsigned char bit = static_cast<unsigned char>(1 << (usage - keyUsage::kModifierFirst));
        play.modifiers = down ? (play.modifiers | bit) : (play.modifiers & static_cast<unsigned char>(~bit));
    } else if (entered) {
        play.keys.push_back(static_cast<unsigned char>(usage));
    } else if (!down) {
        play.keys.erase(std::remove(play.keys.begin(), play.keys.end(), usage), play.keys.end());
    }
    return true;
}

bool outputReports::playMouse(playOutput& play, const std::atomic<bool>& stopped, unsigned char button, bool down)
{
    std::lock_guard<std::mutex> lock(m_keyStateMutex);
    if (stopped)
        return false;
    if (down) {
        m_mouseReport[0] |= button;
        play.buttons |= button;
    } else {
        // A button a held key presses stays down.
        m_mouseReport[0] &= static_cast<unsigned char>(~(button & ~m_userOutput.buttons));
        play.buttons &= static_cast<unsigned char>(~button);
    }
    // Each play event leaves the wheel byte at 0, whether the button goes down or up.
    m_mouseReport[1] = 0;
    return true;
}

outputReports::released outputReports::releasePlay(playOutput& play)
{
    released changed;
    std::lock_guard<std::mutex> lock(m_keyStateMutex);
    heldOutput keys = m_userOutput;
    // Modifiers a held key sets stay down; only the play's remaining bits are cleared.
    const unsigned char modifiers = play.modifiers & static_cast<unsigned char>(~keys.modifiers);
    m_keyReport[0] &= static_cast<unsigned char>(~modifiers);
    // The flags tell the caller which reports to send again; `keys` is true whenever the play
    // listed a key, even one a held key presses again.
    changed.keys = modifiers != 0 || !play.keys.empty();
    for (unsigned char usage : play.keys) {
        // The release takes every slot of the usage, a key's own as well.
        pressReportKeyLocked(usage, 0);
        if (keys.usages[usage])
            pressReportKeyLocked(usage, 1);
        keys.usages[usage] = false;   // once, however often the play pressed it
    }
    const unsigned char buttons = play.buttons & static_cast<unsigned char>(~keys.buttons);
    m_mouseReport[0] &= static_cast<unsigned char>(~buttons);
    changed.buttons = buttons != 0;
    // The play's record is emptied, so releasing it a second time changes nothing.
    play = playOutput();
    return changed;
}

KeyboardReport outputReports::keyReport() const
{
    std::lock_guard<std::mutex> lock(m_keyStateMutex);
    // The report is returned as a copy taken under the lock, so the caller sees one consistent
    // state.
    return m_keyReport;
}

std::array<unsigned char, 2> outputReports::mouseReport() const
{
    std::lock_guard<std::mutex> lock(m_keyStateMutex);
    return m_mouseReport;
}
