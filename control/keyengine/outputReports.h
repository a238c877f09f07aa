#pragma once
// The reports the computer is told: the keyboard report (modifiers and six
// key slots in press order), the mouse buttons and wheel, and the consumer
// bitmaps, and where each goes. Key functions on the key state's owner and
// macro plays on their own threads change the same output, so it is kept
// under one standard lock (`m_keyStateMutex`: a QMutex locks inside Qt, where
// ThreadSanitizer does not see it), and a report is built from it under the
// current-keyboard lock (`m_hidMutex`), so reports of the output state are
// queued in the order their state was taken, whichever thread sends.
//
// What the keys the user holds press is kept here too (`userOutput`): a
// play's release leaves those pressed.

#include "hidReport.h"
#include "keyReportSink.h"

#include <array>
#include <atomic>
#include <functional>
#include <mutex>
#include <vector>

// Modifier bits (bit n = usage 0xE0 + n), a reserved byte, then six key
// usages in the order the keys were pressed; 0 is an empty slot.
using KeyboardReport = std::array<unsigned char, 8>;

struct answerSnapshot;

namespace keyUsage {
constexpr int kModifierFirst = 0xE0;
constexpr int kModifierLast = 0xE7;
constexpr int kCodes = 256;
inline bool isModifier(int usage)
{
    return usage >= kModifierFirst && usage <= kModifierLast;
}
} // namespace keyUsage

// What the computer is told is down by the keys held now: modifier bits,
// key usages and mouse buttons.
struct heldOutput {
    unsigned char modifiers = 0;
    std::array<bool, keyUsage::kCodes> usages{};
    unsigned char buttons = 0;
};

// Where one decode's answers go. On the GUI thread (`readingSink` null) they
// are queued on the current keyboard; on the reading thread they are written
// at once through the transport's sink for the keyboard that sent the report,
// and what only the GUI thread does (key capture, lighting, file reads) is
// left to its follow-up.
struct decodeOutput {
    const keyReportSink* source = nullptr;
    keyReportSink* readingSink = nullptr;
    // What the reading thread answers from; the GUI thread uses its own.
    const answerSnapshot* answers = nullptr;
    // Written here whichever keyboard is current: the release of what a
    // keyboard that stops being current held.
    keyReportSink* leavingSink = nullptr;
    // Key capture and key-press lighting have had the report already.
    bool followedUp = false;
    bool onReadingThread() const { return readingSink != nullptr; }
    bool followsUp() const { return followedUp || onReadingThread(); }

    static const decodeOutput kGuiThread;
    static const decodeOutput kGuiThreadFollowedUp;
};

// What a play holds pressed, changed only under the output's lock.
struct playOutput {
    unsigned char modifiers = 0;
    std::vector<unsigned char> keys;
    unsigned char buttons = 0;
};

class outputReports
{
public:
    enum class QueueResult { NoKeyboard, Refused, Queued };

    outputReports();

    // The keyboard answers go to; returns the one before.
    keyReportSink* setCurrent(keyReportSink* sink);
    keyReportSink* current() const;
    bool isCurrent(const keyReportSink* sink) const;

    // A report as it is; `only`: queued only while that keyboard is current.
    QueueResult queue(const hidReport::Frame& report, const decodeOutput& out = decodeOutput::kGuiThread);
    void sendKeyReport(const keyReportSink* only = nullptr, const decodeOutput& out = decodeOutput::kGuiThread);
    void sendMouseReport(const keyReportSink* only = nullptr, const decodeOutput& out = decodeOutput::kGuiThread);
    void sendMultimediaWebToolData(const unsigned char consumer[3], const decodeOutput& out = decodeOutput::kGuiThread);

    // A press or release of one usage in the keyboard report.
    void pressReportKey(int usage, int pressed);
    // A mouse button bit, or a wheel step (1 up, -1 down) taken back on the release.
    void pressMouse(unsigned char button, int wheelStep, int pressed);
    // The multimedia function's bit in the Media bitmap, then the report.
    void pressMultimedia(int value, int pressed, const decodeOutput& out);
    // The consumer bytes the computer is told, then the report.
    void sendConsumerBits(const std::array<unsigned char, 3>& bits, const decodeOutput& out);

    // What the held keys press now, which a play's release leaves pressed.
    void noteUserOutput(const heldOutput& keys);
    unsigned char modifiers() const;
    // Game mode's Win block: no modifier goes out.
    void clearModifiers();

    // A play's key or button event, unless `stopped` (read under the lock)
    // is set: false then. A release of a key the user holds takes only the
    // play's own press of it.
    bool playKey(playOutput& play, const std::atomic<bool>& stopped, int usage, bool down);
    bool playMouse(playOutput& play, const std::atomic<bool>& stopped, unsigned char button, bool down);
    // Lets go of what a stopped play holds, keeping what held keys press.
    struct released {
        bool keys = false;
        bool buttons = false;
    };
    released releasePlay(playOutput& play);

    KeyboardReport keyReport() const;
    std::array<unsigned char, 2> mouseReport() const;

private:
    QueueResult queueBuilt(const std::function<hidReport::Frame()>& build, const keyReportSink* only,
                           const decodeOutput& out);
    // Under m_keyStateMutex: false for a press that found no free slot.
    bool pressReportKeyLocked(int usage, int pressed);
    bool userHoldsLocked(int usage) const;
    // Under m_keyStateMutex: the later slot of a usage that two slots hold.
    void dropLaterSlotLocked(int usage);

    mutable std::mutex m_hidMutex;   // guards m_currentHid
    keyReportSink* m_currentHid = nullptr;

    mutable std::mutex m_keyStateMutex;
    KeyboardReport m_keyReport{};
    int m_nextKeySlot = 2;
    std::array<unsigned char, 2> m_mouseReport{};   // buttons, wheel step
    heldOutput m_userOutput;
    // The consumer bytes last told; the key state's owner's.
    unsigned char m_consumerReport[3] = {};
};
