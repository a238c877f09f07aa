#pragma once
// The software key functions of the current keyboard. The keyboard does not
// remap its keys: it reports every key change and passes on whatever report
// the program answers with. This object turns each input report into key
// events, runs the function assigned to each key (remap, macro, combination,
// multimedia, mouse, disable, text, profile switch, launch, shortcut) and
// queues the answering keyboard, consumer or mouse report into the current
// keyboard's report sink (its transport's command queue). It also plays
// macros on its own thread. Nothing here needs a transport thread, so tests
// drive it directly against an in-memory sink.
//
// Everything runs on the GUI thread except the macro playback thread, which
// shares the output key report and the mouse bytes under m_keyStateMutex and
// reads the bound macro copies through the store (which has its own lock),
// and the answers given on the current keyboard's reading thread.
//
// The input and held-key state has one owner at a time (`m_stateOwner`): the
// reading thread of the current keyboard while the engine answers there, else
// the GUI thread. The GUI thread hands what changes that state (held keys
// whose function changed, another keyboard made current, a report it got that
// the reading thread answers) to the owner through a queue, which the reading
// thread runs before its next answer or on its next idle read turn. Key
// reports are answered on the reading thread from an immutable copy of the key
// table and game mode's switches that the GUI thread publishes
// (`answerSnapshot`), so no paint, file read or GUI-held lock lies on the path
// of an answer. A function only the GUI thread runs is handed to it: a launch
// or a macro key's event as a queued call that holds nothing back; a text key,
// a profile-switch key's press, a kind this engine does not know, or an
// answer that needs game mode's switches not known yet as one job with the
// report's answer, and the reading thread holds every later report back until
// the job has run. A new key table comes whole, with the release of the held
// keys it changes handed over first: a report read before that release has
// run waits likewise. Answered reports still reach the GUI thread, for key capture and
// key-press lighting; that follow-up never holds an answer back.
//
// Each held key remembers what its press did, and its release takes back
// exactly that: a key whose function changes while it is held (a profile
// switch, a function saved from a page) cannot leave its old output pressed.
// When the table changes under a held key, what its press did is released
// at once, unless the new table gives the key the same function; when
// another keyboard becomes current, everything held is released on the old
// one. A stopped play releases only what it pressed itself.
//
// The answer to a key report is on the path a user feels: it does no file
// I/O, no painting and no logging on success. Game mode's switches are read
// on the GUI thread, outside any lock an answer takes, once after the profile
// or any store file changed.

#include "hidReport.h"
#include "inputAnswerer.h"
#include "keyTable.h"
#include "keyReportSink.h"
#include "readingThreadRules.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QVarLengthArray>

#include <array>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <vector>
#include <memory>
#include <mutex>
#include <optional>

class appLauncher;
class clipboardLoan;
class playMacroThread;
class xmlInterface;

// Modifier bits (bit n = usage 0xE0 + n), a reserved byte, then six key
// usages in the order the keys were pressed; 0 is an empty slot.
using KeyboardReport = std::array<unsigned char, 8>;

// One bitmap of the consumer report (Media, Browser, Tools).
struct consumerGroupInfo {
    unsigned char lastBits = 0;          // the bitmap of the previous input report
    int assignedMask = 0;                // held bits whose key has a function of its own
    std::array<int, 8> bitValues{};
    std::array<int, 8> keyCodes{};       // the key-table code of each bit
};

// What the engine needs of the program around it (`keyEngineHost`, a plain
// object, in the program). Called on the GUI thread only.
class keyFunctionHost
{
public:
    virtual ~keyFunctionHost();

    // The current keyboard's profile file and the current profile's number.
    virtual QByteArray profileXmlPath() const = 0;
    virtual int profileIndex() const = 0;
    // Every 0x04 input report, before it is decoded: the remap and combination
    // pages capture keys from it while they are open. Read during the call only.
    virtual void offerKeyReportToCapturePage(const unsigned char* report, int length) = 0;
    // The chosen keyboard light-mode button and whether the current keyboard's
    // light modes are known; key presses light keys only in the key-press effects.
    virtual int keyboardLightModeId() const = 0;
    virtual bool isLightInfoLoading() const = 0;
    // Where a key code sits on the keyboard view; false when it is not shown.
    virtual bool keyGridPosition(int code, int* row, int* column) const = 0;
    // The lighting engine's key-press hook.
    virtual void deviceKeyPressed(int row, int column) = 0;
    // Makes another profile current; its key table is handed over before it returns.
    virtual void switchProfile(int profileIndex) = 0;
    // The current profile's game-mode switches over what `info` holds, from
    // the profile file as the host last read it; false when the host keeps
    // no such read (the engine then reads the file).
    virtual bool readGameModeSettings(functionSettingInfo* info) const;
    // Replaces the profile's copy of a library macro by `events` in one save
    // of the host's store, when a macro key of the profile plays it; says
    // whether the file holds it. Nothing when the host keeps no store of that
    // file (the engine then saves it itself).
    virtual std::optional<bool> refreshBoundMacro(const QByteArray& profileXmlPath, const QByteArray& profileKey,
                                                  const QByteArray& index, const QByteArray& name,
                                                  const QList<macroEventInfo>& events);
};

// The profile a macro play reads its bound copy from, taken when the play
// starts, so the playback thread never reads what the GUI thread changes.
struct macroPlayProfile {
    QByteArray path;
    QByteArray index;
};

// One play of a macro: what it plays, where, and what it holds pressed. Each
// play runs on a thread of its own; the GUI thread stops a play by setting
// `stopped` and waking its sleep, and releases what the play holds itself,
// so it never waits for the thread.
struct macroPlay {
    int mode = 0;
    int count = 0;
    int macroIndex = 0;
    macroPlayProfile profile;
    const keyReportSink* sink = nullptr;   // the keyboard it plays on
    int keySlot = -1;                      // the key that started it
    std::atomic<bool> stopped{false};
    std::atomic<bool> ended{false};        // its passes are done
    // What the play holds pressed, under the engine's m_keyStateMutex. Once
    // `stopped` is set the play changes the output state no more.
    unsigned char modifiers = 0;
    std::vector<unsigned char> keys;
    unsigned char buttons = 0;
};

class keyFunctionEngine : public QObject, public inputAnswerer
{
    Q_OBJECT
public:
    enum EventKind { KindKey = 4, KindConsumer = 6 };
    enum ConsumerGroup { GroupNone = -1, GroupMedia = 1, GroupBrowser = 2, GroupTools = 3 };
    static constexpr int kKeyCodes = 256;

    // The host must outlive the engine.
    explicit keyFunctionEngine(keyFunctionHost* host, QObject* parent = nullptr);
    // Stops a running macro play and waits for its thread.
    ~keyFunctionEngine() override;

    void setXmlInterface(xmlInterface* xml);
    // Where answers go (the current keyboard's transport); null for none.
    // Safe against the playback thread: once this returns, the previous sink
    // is no longer used, so its owner may close or delete it.
    // A different sink stops every running play first: a play belongs to the
    // keyboard that started it and never types through another one.
    void setCurrentHid(keyReportSink* sink);
    // The key path ends (its page goes), on the GUI thread, before the
    // transport lets go of the engine: the reports still waiting for an answer
    // there and any that come later are dropped, never decoded, and no key
    // function runs any more, since what the functions reach may be going.
    // Closing the keyboards releases what they were last told is held.
    void endKeyPath();
    // Null restores the launcher that starts programs for real. Not owned:
    // it outlives the engine, whose end may still start a launch through it.
    void setLauncher(appLauncher* launcher);

    // ---- Input report decoder ----------------------------------------------

    // One input report of the current keyboard (64 bytes, read during the call
    // only; the caller releases it), on the GUI thread. `answered`: it was
    // answered on the reading thread, and only what needs the GUI thread is
    // left to do. The transport's signal reaches it by a direct call on the
    // GUI thread (its queue is drained there).
    void onHidDataArrived(const unsigned char* data, int length, bool answered = false);
    bool answerOnReadingThread(const keyReportSink* source, const unsigned char* report, int length,
                               keyReportSink& out) override;
    void idleOnReadingThread(const keyReportSink* source, keyReportSink& out) override;
    bool owesReadingTurn(const keyReportSink* source) const override;
    void answererAttached(const keyReportSink* source, bool attached) override;
    // 0xE0 + n when bitValue is exactly 1 << n (n 0-7), else -1.
    static int modifierBitToUsage(int bitValue);
    void echoFullKeyReport(const unsigned char* data);
    bool gameModeOn() const { return m_gameModeOn; }
    // Key reports the reading thread left to the GUI thread and that have
    // not been decoded there yet.
    size_t reportsLeftToGuiThread() const { return m_readingRules.waiting(); }
    // Answers given on the reading thread so far.
    quint64 readingThreadAnswers() const { return m_readingThreadAnswers; }
    // For tests: called on the GUI thread each time a key table has just
    // become the one the reading thread answers from, so a test can stop the
    // GUI thread at that point.
    void setPublishedTableProbe(std::function<void()> probe) { m_publishedTableProbe = std::move(probe); }

    // ---- Key table ---------------------------------------------------------

    // Each of these takes a whole table in one call (GUI thread): the release
    // of every held key whose function it changes is handed to the key
    // state's owner, then the table is published to the reading thread,
    // which answers nothing from it until that release has run.
    //
    // The table of a profile made current: count, toggle and hold plays of
    // the old table stop.
    void loadKeyTable(const keyFunctionTable& table);
    // The same profile's table with keys saved from a page; plays go on.
    void updateKeyTable(const keyFunctionTable& table);
    // updateKeyTable of the present table with one key changed; nothing
    // for a code outside 0-255.
    void updateKeyFunction(int code, const keyFunctionItem& item);
    // The table keys are answered from now.
    const keyFunctionTable& keyTable() const;

    // ---- Key functions and output reports -----------------------------------

    void executeKeyFunction(int kind, int group, int code, int pressed);
    void pressReportKey(int usage, int pressed);
    void pressMultimediaFunction(int value, int pressed);
    void pressMouseFunction(int value, int pressed);
    void typeText(QString text, int pressed);
    void switchProfileByKey(int profile, int pressed);
    void launchApplication(QString path, int pressed);
    // Starts the launches the reading thread handed over, in order.
    void startHandedOverLaunches();
    void pressShortcut(int value, int pressed);

    // The builders copy their state under the lock and queue without it.
    void sendKeyReport();
    void sendMultimediaWebToolData(const unsigned char consumer[3]);
    void sendMouseReport();

    KeyboardReport outputKeyReport() const;
    std::array<unsigned char, 2> mouseReport() const;

    // ---- Macro playback --------------------------------------------------------

    // Starts or stops a play for one key event of a macro key.
    void controlMacroThread(int mode, int repeatNum, int macroIndex, int pressed);
    // A play has been started and has neither been stopped nor ended (GUI thread).
    bool isMacroRunning() const { return playRunning(); }
    // Stops whatever play runs (once and count plays included) and releases
    // what it held pressed; never waits for the play's thread.
    void stopMacroPlays();
    // The passes of one play; runs on the play's thread.
    void runMacroLoop(macroPlay& play);
    // Replaces the profile's bound copy of an edited library macro, when a
    // macro key of that profile uses it; false when the profile file did not
    // take the new copy (its keys play the old one).
    [[nodiscard]] bool onMacroListHaveChangedSendToDevice(const QByteArray& profileXmlPath, const QByteArray& profileKey,
                                            const QByteArray& macroXmlPath, const QString& strMacroIndex,
                                            const QString& strMacroName);

signals:
    // A keyboard (0x0A) or side (0x02) light-mode list; the side inquiry is
    // queued right after the keyboard list has been handled.
    void sigKeyboardLightModeReply(QList<int> modes, int speedMax, int brightnessMax);
    void sigSideLightModeReply(QList<int> modes, int speedMax, int brightnessMax);

private:
    enum class QueueResult { NoKeyboard, Refused, Queued };

    // Where one decode's answers go. On the GUI thread (`readingSink` null)
    // they are queued on the current keyboard; on the reading thread they are
    // written at once through the transport's sink for the keyboard that sent
    // the report, and what only the GUI thread does (key capture, lighting,
    // file reads) is left to its follow-up.
    struct answerSnapshot;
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
    };
    static const decodeOutput kGuiThread;
    static const decodeOutput kGuiThreadFollowedUp;

    // A key's function as far as the reading thread needs it, and as much
    // as a release needs to take back what the press did.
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
    // The game-mode switches as last read, and what they were read for.
    struct gameModeSwitchesRead {
        bool valid = false;
        QByteArray path;
        int profile = -1;
        unsigned long long storeChanges = 0;
        functionSettingInfo settings;
    };
    // Everything an answer reads that the GUI thread changes: the key table,
    // the release it needs first, the profile it belongs to and game mode's
    // switches. The GUI thread changes its own copy and publishes an
    // immutable copy of it; the reading thread answers from the copy it
    // loads, so no file read and no lock of the GUI thread's lies on its path.
    using functionTable = std::array<reportFunction, kKeyCodes>;
    struct answerSnapshot {
        functionTable table{};
        // The text of each text key and the program of each launch key.
        std::array<QString, kKeyCodes> texts{};
        // Counts the tables handed over. The owner answers from this table
        // only while its release (of the held keys it changed) is the last
        // one the owner ran.
        quint64 generation = 0;
        QByteArray path;      // the profile the table belongs to
        int profile = -1;
        gameModeSwitchesRead switches;
        // Game mode's switches are known for the table's profile and the store as it is.
        bool switchesKnown() const;
    };
    // What the computer is told is down by the keys held now: modifier bits,
    // key usages and mouse buttons.
    struct heldOutput {
        unsigned char modifiers = 0;
        std::array<bool, kKeyCodes> usages{};
        unsigned char buttons = 0;
    };
    // One key change of a report: what it runs, with the held-key state
    // already taken (by the key state's owner).
    struct keyStep {
        int kind = KindKey;
        int group = GroupNone;
        int code = 0;
        int pressed = 0;
        int slot = 0;
        reportFunction function;
        QString text;   // a text key's text, a launch key's program
    };
    // The functions of one report that run on the GUI thread, in order, with
    // the report's answer; later answers wait for it.
    struct guiJob {
        int command = 0;
        const keyReportSink* source = nullptr;
        // Inline: every key report answered builds one, and a report changes
        // a few keys at most.
        QVarLengthArray<keyStep, 8> steps;
        std::array<unsigned char, 3> consumer{};
    };
    // Work the GUI thread hands to the owner of the key state.
    struct ownerRequest {
        std::function<void(const decodeOutput&)> run;
        // The key state then passes to `transferTo` (null: the GUI thread).
        bool transfers = false;
        const keyReportSink* transferTo = nullptr;
        // The keyboard the request's releases go to, whichever is current.
        keyReportSink* leavingSink = nullptr;
        // The generation of the table whose release this is; 0 for none.
        quint64 releasesTable = 0;
    };
    static reportFunction reportFunctionOf(const keyFunctionItem& item);
    static void setAnswerTable(answerSnapshot& answers, const keyFunctionTable& table);
    // The one way a table comes in; see loadKeyTable.
    void handOverTable(const keyFunctionTable& table);
    // The functions that change nothing but the reports.
    void runReportFunction(int kind, int code, int pressed, const reportFunction& function,
                           const decodeOutput& out = kGuiThread);
    // A key's place in m_heldKeys: keys by code, consumer keys by group and code.
    static int heldSlot(int kind, int group, int code);
    // Takes back what a held key's press did, now; its release then does
    // nothing. True when the keyboard report may have changed.
    bool releaseHeldKey(int slot, const decodeOutput& out);
    // Every held key whose function is not the table's (every one, for a
    // null table) is released; true when any was.
    bool releaseChangedHeldKeys(const functionTable* table, const decodeOutput& out);
    heldOutput outputOfHeldKeys() const;
    // Copies what the held keys press to m_userOutput, which a play reads.
    void noteUserOutput();
    // Under m_keyStateMutex: whether a held key presses the usage.
    bool userHoldsLocked(int usage) const;
    // Under m_keyStateMutex: the later slot of a usage that two slots hold.
    void dropLaterSlotLocked(int usage);
    // The previous input state, as if no key had been down.
    void forgetInputState();
    void pressCombination(int modifierMask, int usage, int pressed);
    // The page's current profile, as the table and game mode's switches know it.
    void takeHostProfile(answerSnapshot& answers) const;
    // Reads game mode's switches for the current profile when what was read
    // is stale (GUI thread, holding no lock the reading thread takes), so the
    // reading thread can answer in game mode again.
    void refreshGameModeSwitches();
    // The one place the switches are read from the store.
    functionSettingInfo readGameModeSwitches(const QByteArray& path, int profile) const;
    // The GUI thread's copy becomes the one the reading thread answers from.
    void publishAnswers();
    void publishAnswers(std::shared_ptr<const answerSnapshot> answers);
    // Publishes the GUI thread's copy, once the owner has been handed the
    // release of held keys (`code`, or every key for -1) whose function it
    // changes, so that release comes before any answer from it.
    void publishAnswersReleasingChanged(int code);
    std::shared_ptr<const answerSnapshot> loadAnswers() const;
    // The table the decode runs on: the reading thread's loaded copy or the GUI thread's own.
    const answerSnapshot& answersFor(const decodeOutput& out) const;
    // Whether the answer to a job may read game mode's switches: the modifiers
    // left once its steps have run could be ones they block. `userBefore` and
    // `userAfter` are what the held keys pressed before and after its steps
    // were taken.
    bool mayReadSwitches(const guiJob& job, unsigned char userBefore, unsigned char userAfter) const;
    // Key-press lighting and key capture for a report answered on the reading thread.
    void followAnsweredReport(const unsigned char* data, int length);
    QueueResult queueOnCurrentHid(const hidReport::Frame& report, const decodeOutput& out = kGuiThread);
    // Builds the report under m_hidMutex, so reports of the output state are
    // queued in the order their state was taken, whichever thread sends.
    // `only`: queue only while that keyboard is current (a play's own).
    QueueResult queueBuilt(const std::function<hidReport::Frame()>& build, const keyReportSink* only,
                           const decodeOutput& out);
    void sendKeyReportTo(const keyReportSink* only, const decodeOutput& out = kGuiThread);
    void sendMouseReportTo(const keyReportSink* only, const decodeOutput& out = kGuiThread);
    void sendMultimediaTo(const unsigned char consumer[3], const decodeOutput& out);
    void executeKeyFunction(int kind, int group, int code, int pressed, const decodeOutput& out);
    void pressMultimediaFunction(int value, int pressed, const decodeOutput& out);
    void pressMouseFunction(int value, int pressed, const decodeOutput& out);

    // ---- The owner of the key state ----------------------------------------
    // The input and held-key state is touched by one thread at a time: the
    // reading thread of the current keyboard while the engine answers there,
    // else the GUI thread. Only the owner hands it on.
    bool guiOwnsKeyState() const;
    // Runs `request` now when the GUI thread owns the key state, else queues
    // it for the owner, which runs it before its next answer.
    void handToOwner(ownerRequest request);
    void noteRequestRun(const ownerRequest& request);
    // GUI thread: what was handed over and held back runs, while it owns.
    void runAsGuiOwner();
    // GUI thread, while it owns the key state: the current keyboard's reading
    // thread takes it up when the engine answers there.
    void offerKeyStateToCurrent();
    // Reading thread of `source`: the same, while it owns and no GUI job is out.
    void runAsReadingOwner(const keyReportSink* source, keyReportSink& out);
    void runRequestOnReadingThread(ownerRequest& request, const keyReportSink* source, keyReportSink& out);
    void runRequestOnGuiThread(ownerRequest& request);
    // Passes the key state on; to the GUI thread when `to` no longer answers.
    void transferKeyState(const keyReportSink* to);
    bool isAttached(const keyReportSink* sink) const;   // under m_requestMutex
    // The reading thread may answer now from `answers`, as far as the table,
    // GUI jobs and the requests handed over go.
    bool mayAnswerNow(const answerSnapshot* answers) const;
    void holdBack(const unsigned char* report, int length);
    // A report the key state's owner decodes: the reading thread answers it
    // (or holds it back behind earlier ones), the GUI thread decodes it.
    void decodeAsOwner(const unsigned char* data, int length, const decodeOutput& out);
    // The reading thread's answer of one key, consumer or hand-shake report.
    void answerAsOwner(const unsigned char* report, const decodeOutput& out);
    // Queued to the GUI thread behind the reports `ordered` delivered so far
    // (when it keeps that order), and posted as well: it runs once, before
    // any report read after it.
    void postGuiJob(guiJob job, keyReportSink* ordered);
    // GUI thread: runs the queued jobs up to `sequence`, in order.
    void runGuiJobsThrough(quint64 sequence);
    void runGuiJob(const guiJob& job);
    // A report's functions in order, then its answer.
    void runJob(const guiJob& job, const decodeOutput& out);
    // Takes the held-key state of one key change; runs nothing.
    keyStep takeStep(int kind, int group, int code, int pressed, const answerSnapshot& answers);
    void runStep(const keyStep& step, const decodeOutput& out);
    // A function the GUI thread runs that a later answer may depend on.
    static bool needsGuiJob(const keyStep& step);

    // Decodes on the GUI thread (once no decode runs there) and acknowledges the report.
    void decodeGuiOwned(const unsigned char* data, int length, bool followedUp);
    void decodeOnGuiThread(const unsigned char* data, int length, bool followedUp = false);
    void decodeReport(const unsigned char* data, int length, const decodeOutput& out);
    void decodeKeyReport(const unsigned char* data, int length, const decodeOutput& out);
    void applyGameModeFilter(const decodeOutput& out);
    const functionSettingInfo& gameModeSwitches(const decodeOutput& out);
    void decodeLightModeList(const unsigned char* data, bool answer = true);
    void sendSideLightModeInquiry();
    void decodeConsumerReport(const unsigned char* data, const decodeOutput& out);
    void keyPressLightHook(int code, int pressed);
    void updateAssignedMask(int group, int code, int pressed);

    // Ends the current play, of any mode, at once: wakes its sleep and lets
    // go what it holds, keeping what held keys press. Never waits for its thread.
    void stopMacroPlay();
    // The rules of controlMacroThread for the key in `slot` of m_heldKeys.
    void controlMacro(int slot, int mode, int repeatNum, int macroIndex, int pressed);
    void startMacroPlay(int slot, int mode, int repeatNum, int macroIndex);
    bool playRunning() const;
    // One pass; false when the play was stopped in its middle.
    bool playMacroOnDevice(macroPlay& play);
    bool playStopped(const macroPlay& play) const { return m_shutdown || play.stopped; }
    // False when the play was stopped before the event could be played.
    bool playKeyEvent(macroPlay& play, const macroEventInfo& event);
    bool playMouseEvent(macroPlay& play, const macroEventInfo& event);
    // False when the play is stopped, or the engine shuts down, during the sleep.
    bool macroSleep(int ms, const macroPlay& play);
    // Under m_keyStateMutex: a press or release of one usage; false for a
    // press that found no free slot.
    bool pressReportKeyLocked(int usage, int pressed);
    // Decodes a report that is not a key state change now, or behind the key
    // reports of an unfinished decode so that its answer keeps its place.
    void decodeOrDefer(const unsigned char* data, int length);

    // Declared first: m_host may point into it (see guiThreadHost.h).
    std::unique_ptr<keyFunctionHost> m_checkedHost;
    keyFunctionHost* m_host = nullptr;
    xmlInterface* m_xmlInterface = nullptr;
    std::unique_ptr<appLauncher> m_defaultLauncher;
    appLauncher* m_launcher = nullptr;
    // Programs of launch keys answered on a reading thread, until the GUI
    // thread starts them. Kept here rather than only in the queued call: at
    // the quit the event loop ends before the engine goes, and a press it
    // never reached is started by the destructor instead of being dropped.
    std::mutex m_launchMutex;
    std::deque<QString> m_handedOverLaunches;
    std::unique_ptr<clipboardLoan> m_clipboard;  // a text key's paste

    std::mutex m_hidMutex;                       // guards m_currentHid
    keyReportSink* m_currentHid = nullptr;

    // Who owns the input and held-key state: null for the GUI thread, else
    // the keyboard whose reading thread does. Stored by the owner only (and
    // by the GUI thread once a detached reading thread is out of the engine).
    std::atomic<const keyReportSink*> m_stateOwner{nullptr};
    // A leaf lock, held only to queue or take one request.
    mutable std::mutex m_requestMutex;
    std::deque<ownerRequest> m_requests;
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
    struct queuedJob {
        quint64 sequence;
        guiJob job;
    };
    std::deque<queuedJob> m_jobs;
    quint64 m_jobSequence = 0;      // guarded by m_jobMutex
    quint64 m_jobsDueThrough = 0;   // GUI thread
    bool m_runningJobs = false;     // GUI thread
    // Work queued behind a keyboard's reports may outlive the engine: it
    // runs only while this lives (it goes on the GUI thread, where the work runs).
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
    readingThreadRules m_readingRules;
    // The GUI thread's own copy of what answers read, and the copy published
    // for the reading thread (std::atomic_load and std::atomic_store only).
    answerSnapshot m_answers;
    std::shared_ptr<const answerSnapshot> m_publishedAnswers;
    bool m_keyPathEnded = false;               // GUI thread
    std::function<void()> m_publishedTableProbe; // GUI thread
    std::atomic<bool> m_switchRefreshPending{false};
    std::atomic<quint64> m_readingThreadAnswers{0};

    // Input state, the key state's owner's.
    KeyboardReport m_lastInputKeyReport{};
    std::atomic<bool> m_gameModeOn{false};
    std::array<consumerGroupInfo, 3> m_consumerGroups;
    unsigned char m_consumerReport[3] = {};
    // The key state key-press lighting last saw (GUI thread); answered reports
    // are lit by their difference to it.
    KeyboardReport m_litKeyReport{};
    std::array<unsigned char, 3> m_litConsumerBits{};
    bool m_decoding = false;
    struct PendingReport {
        hidReport::Frame data;
        int length;
        // A light-mode list whose signal went out on arrival; only its answer
        // (the side inquiry) waits here.
        bool answerOnly = false;
        bool followedUp = false;
    };
    std::deque<PendingReport> m_pendingReports;
    // Reports the owner took and answers once the table's release has run
    // and no GUI job is out, in the order read (the owner's).
    std::deque<PendingReport> m_heldBack;

    // Output state shared with the playback thread. A standard mutex: a
    // QMutex locks inside Qt, where ThreadSanitizer does not see it.
    mutable std::mutex m_keyStateMutex;
    KeyboardReport m_outputKeyReport{};
    int m_nextKeySlot = 2;
    std::array<unsigned char, 2> m_mouseReport{};   // buttons, wheel step
    // What the keys the user holds press, as m_heldKeys says: a play's
    // release leaves these pressed.
    heldOutput m_userOutput;

    keyFunctionTable m_table;   // GUI thread

    // What each held key's press did (the key state's owner's): its release
    // takes back exactly that, whatever the table says by then.
    struct heldKey {
        bool held = false;
        reportFunction function;
    };
    std::array<heldKey, 4 * kKeyCodes> m_heldKeys{};
    // Which of m_heldKeys are held, a bit each (same lock): what the held
    // keys press is worked out on the reading thread at every key change,
    // where a scan of every slot cost more than the rest of the answer.
    std::array<uint64_t, 4 * kKeyCodes / 64> m_heldSlotBits{};

    // The current play (GUI thread); null or ended or stopped when none runs.
    std::shared_ptr<macroPlay> m_play;
    // A hold play runs: its key's release has to reach the GUI thread.
    std::atomic<bool> m_macroHoldOn{false};
    // Threads of plays, the current one and those still finishing.
    std::vector<std::unique_ptr<playMacroThread>> m_playThreads;
    std::mutex m_sleepMutex;
    std::condition_variable m_sleepWake;
    std::atomic<bool> m_shutdown{false};         // set under m_sleepMutex
};
