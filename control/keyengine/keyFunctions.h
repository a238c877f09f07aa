#pragma once
// What a key does: the function the current key table gives each key
// (plain, remap, combination, multimedia, mouse, disable, shortcut, macro,
// text, profile switch, launch), what each held key's press did, and game
// mode's switches over the output.
//
// Each held key remembers what its press did, and its release takes back
// exactly that: a key whose function changes while it is held (a profile
// switch, a function saved from a page) cannot leave its old output pressed.
// When the table changes under a held key, what its press did is released
// at once, unless the new table gives the key the same function.
//
// The held keys are the key state's owner's (see keyStateHandOver.h); the
// answers of the reading thread read an immutable copy of the table
// (`answerSnapshot`). A function only the GUI thread runs (a macro play, a
// launch, the clipboard of a text key's paste) is handed to it as a queued
// call when the step runs on the reading thread. The answer to a key report
// is on the path a user feels: it does no file I/O, no painting and no
// logging on success. Game mode's switches are read on the GUI thread,
// outside any lock an answer takes, once after the profile or any store file
// changed.

#include "keyTable.h"
#include "outputReports.h"
#include "storeRecords.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QVarLengthArray>

#include <array>
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

class appLauncher;
class clipboardLoan;
class keyFunctionHost;
class keyProfileSource;
class macroPlayer;

namespace keyEventKind {
enum Kind { KindKey = 4, KindConsumer = 6 };
enum ConsumerGroup { GroupNone = -1, GroupMedia = 1, GroupBrowser = 2, GroupTools = 3 };
} // namespace keyEventKind

// A key's function as far as the reading thread needs it, and as much as a
// release needs to take back what the press did.
struct reportFunction {
    int operateType = -1;
    // A macro, text, profile-switch or launch key: only the GUI thread runs it.
    bool guiOnly = false;
    // Runs on the GUI thread, but no later answer depends on it (a launch):
    // the reading thread answers its report and hands the function over.
    bool handedOver = false;
    int value = -1;       // the number of the Value field; a combination's usage
    int comboMask = 0;    // a combination's modifier bits
    int mode = -1;        // a macro's play mode and count
    int repeatNum = -1;
    bool operator==(const reportFunction& o) const
    {
        return operateType == o.operateType && value == o.value && comboMask == o.comboMask && mode == o.mode
            && repeatNum == o.repeatNum;
    }
};
using functionTable = std::array<reportFunction, keyUsage::kCodes>;

// The game-mode switches as last read, and what they were read for.
struct gameModeSwitchesRead {
    bool valid = false;
    QByteArray path;
    int profile = -1;
    unsigned long long storeChanges = 0;
    functionSettingInfo settings;
};

// Everything an answer reads that the GUI thread changes: the key table, the
// generation of its release, the profile it belongs to and game mode's
// switches. The GUI thread changes its own copy and publishes an immutable
// copy of it; the reading thread answers from the copy it loads, so no file
// read and no lock of the GUI thread's lies on its path.
struct answerSnapshot {
    functionTable table{};
    // The text of each text key and the program of each launch key.
    std::array<QString, keyUsage::kCodes> texts{};
    // Counts the tables handed over (see keyStateHandOver).
    quint64 generation = 0;
    QByteArray path;      // the profile the table belongs to
    int profile = -1;
    gameModeSwitchesRead switches;
    // Game mode's switches are known for the table's profile and the store
    // as it is (`storeChanges`, the profile source's count now).
    bool switchesKnown(unsigned long long storeChanges) const;
};

// One key change of a report: what it runs, with the held-key state already
// taken (by the key state's owner).
struct keyStep {
    int kind = keyEventKind::KindKey;
    int group = keyEventKind::GroupNone;
    int code = 0;
    int pressed = 0;
    int slot = 0;
    reportFunction function;
    QString text;   // a text key's text, a launch key's program
};
// Inline: every key report answered takes its steps, and a report changes a
// few keys at most.
using keySteps = QVarLengthArray<keyStep, 8>;

class keyFunctions
{
public:
    // `context` is the GUI thread's object that queued calls run on; the
    // rest outlive this object.
    keyFunctions(QObject* context, keyFunctionHost* host, outputReports& output, macroPlayer& macros);
    ~keyFunctions();
    keyFunctions(const keyFunctions&) = delete;
    keyFunctions& operator=(const keyFunctions&) = delete;

    // Where game mode's switches are read (null: nothing is blocked).
    void setProfileSource(const keyProfileSource* source) { m_source = source; }
    // Null restores the launcher that starts programs for real.
    void setLauncher(appLauncher* launcher);
    // Called on the GUI thread whenever its copy of what answers read changed
    // by itself (game mode's switches read during a decode).
    void setAnswersChanged(std::function<void()> changed) { m_answersChanged = std::move(changed); }

    // ---- The key table (GUI thread) ----------------------------------------
    static reportFunction functionOf(const keyFunctionItem& item);
    // `table` becomes the GUI thread's; returns what answers will read from it
    // for the current profile, which setAnswers() makes its own once the
    // release of the held keys it changes has been handed on.
    answerSnapshot beginTable(const keyFunctionTable& table);
    void setAnswers(answerSnapshot answers) { m_answers = std::move(answers); }
    const keyFunctionTable& table() const { return m_table; }
    // The GUI thread's own copy of what answers read.
    const answerSnapshot& answers() const { return m_answers; }
    const answerSnapshot& answersFor(const decodeOutput& out) const
    {
        return out.answers ? *out.answers : m_answers;
    }

    // ---- Held keys (the key state's owner) ---------------------------------
    // A key's place among the held keys: keys by code, consumer keys by group and code.
    static int heldSlot(int kind, int group, int code);
    // Takes the held-key state of one key change; runs nothing.
    keyStep takeStep(int kind, int group, int code, int pressed, const answerSnapshot& answers);
    void runStep(const keyStep& step, const decodeOutput& out);
    // A function the GUI thread runs that a later answer may depend on.
    static bool needsGuiJob(const keyStep& step);
    // Every held key whose function is not the table's (every one, for a
    // null table) is released; true when the keyboard report may have changed.
    bool releaseChangedHeldKeys(const functionTable* table, const decodeOutput& out);
    // What the held keys press now.
    heldOutput outputOfHeldKeys() const;

    // ---- Game mode ----------------------------------------------------------
    void setGameMode(bool on) { m_gameModeOn = on; }
    bool gameModeOn() const { return m_gameModeOn; }
    // Game mode is on and its switches can be read, but `answers` has none
    // for its profile and the store as it is.
    bool switchesUnknown(const answerSnapshot& answers) const;
    // Asks the GUI thread, once, to read them (from any thread).
    void refreshSwitchesLater();
    // Whether the answer of a key report with these steps may read the
    // switches: the modifiers left once they have run could be ones they
    // block. `userBefore` and `userAfter` are what the held keys pressed
    // before and after the steps were taken.
    bool mayReadSwitches(const keySteps& steps, unsigned char userBefore, unsigned char userAfter) const;
    // Reads the switches for the current profile when what was read is stale
    // (GUI thread, holding no lock the reading thread takes), so the reading
    // thread can answer in game mode again.
    void refreshSwitches();
    // The same before a decode on the GUI thread that may need them.
    void readSwitches();
    // Takes from the output what the switches block next to the modifiers it holds.
    void applyGameModeFilter(const decodeOutput& out);

    // ---- Functions called by themselves (GUI thread) ------------------------
    // Key-press lighting of one key change.
    void keyPressLight(int code, int pressed);
    void pressMultimediaFunction(int value, int pressed, const decodeOutput& out = decodeOutput::kGuiThread);
    void pressMouseFunction(int value, int pressed, const decodeOutput& out = decodeOutput::kGuiThread);
    void typeText(const QString& text, int pressed);
    void switchProfileByKey(int profile, int pressed);
    void launchApplication(const QString& path, int pressed);
    // Starts the launches the reading thread handed over, in order.
    void startHandedOverLaunches();
    void pressShortcut(int value, int pressed);

private:
    struct heldKey {
        bool held = false;
        reportFunction function;
    };
    static void setAnswerTable(answerSnapshot& answers, const keyFunctionTable& table);
    // The page's current profile, as the table and game mode's switches know it.
    void takeHostProfile(answerSnapshot& answers) const;
    const functionSettingInfo& gameModeSwitches(const decodeOutput& out);
    functionSettingInfo readGameModeSwitches() const;
    // Takes back what a held key's press did, now; its release then does
    // nothing. True when the keyboard report may have changed.
    bool releaseHeldKey(int slot, const decodeOutput& out);
    void runReportFunction(int kind, int code, int pressed, const reportFunction& function, const decodeOutput& out);
    void pressCombination(int modifierMask, int usage, int pressed);
    void noteUserOutput();

    QObject* m_context = nullptr;
    keyFunctionHost* m_host = nullptr;
    outputReports& m_output;
    macroPlayer& m_macros;
    const keyProfileSource* m_source = nullptr;
    std::unique_ptr<appLauncher> m_defaultLauncher;
    appLauncher* m_launcher = nullptr;
    std::unique_ptr<clipboardLoan> m_clipboard;   // a text key's paste
    // Programs of launch keys answered on a reading thread, until the GUI
    // thread starts them. Kept here rather than only in the queued call: at
    // the quit the event loop ends before the engine goes, and a press it
    // never reached is started when this goes instead of being dropped.
    std::mutex m_launchMutex;
    std::deque<QString> m_handedOverLaunches;
    std::function<void()> m_answersChanged;

    keyFunctionTable m_table;   // GUI thread
    answerSnapshot m_answers;   // GUI thread
    std::atomic<bool> m_gameModeOn{false};
    std::atomic<bool> m_switchRefreshPending{false};

    // What each held key's press did: its release takes back exactly that,
    // whatever the table says by then.
    std::array<heldKey, 4 * keyUsage::kCodes> m_heldKeys{};
    // Which of m_heldKeys are held, a bit each: what the held keys press is
    // worked out on the reading thread at every key change, where a scan of
    // every slot cost more than the rest of the answer.
    std::array<uint64_t, 4 * keyUsage::kCodes / 64> m_heldSlotBits{};
};
