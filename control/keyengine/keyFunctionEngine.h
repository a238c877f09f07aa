#pragma once
// The software key functions of the current keyboard. The keyboard does not
// remap its keys: it reports every key change and passes on whatever report
// the program answers with. This object puts the parts together and is what
// the program sees of them:
//
// - who may answer now: keyStateHandOver (the key state's one owner, the
//   reading thread's answers, what waits for the GUI thread);
// - the input report decoder: reportDecoder;
// - what a key does, with what each held key's press did: keyFunctions;
// - the output reports and where they go: outputReports;
// - how a macro plays: macroPlayer.
//
// Nothing here needs a transport thread, so tests drive it directly against
// an in-memory sink; the current keyboard's transport has it as its
// `inputAnswerer`, and it answers plain key reports on its reading thread.

#include "inputAnswerer.h"
#include "keyFunctionHost.h"
#include "keyFunctions.h"
#include "keyProfileSource.h"
#include "keyReportSink.h"
#include "keyStateHandOver.h"
#include "keyTable.h"
#include "macroPlayer.h"
#include "outputReports.h"
#include "reportDecoder.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

#include <array>
#include <atomic>
#include <functional>
#include <memory>

class appLauncher;

class keyFunctionEngine : public QObject, public inputAnswerer, private keyStateWork
{
    Q_OBJECT
public:
    // The host must outlive the engine.
    explicit keyFunctionEngine(keyFunctionHost* host, QObject* parent = nullptr);
    // Starts the launches handed over, stops a running macro play and waits
    // for its thread.
    ~keyFunctionEngine() override;

    // What the engine reads of the current keyboard's profile file: the
    // macros its macro keys play and game mode's switches. Null for none:
    // plays are then empty and game mode blocks nothing. It outlives the
    // engine; GUI thread.
    void setProfileSource(const keyProfileSource* source);
    // Where answers go (the current keyboard's transport); null for none.
    // Safe against the playback thread: once this returns, the previous sink
    // is no longer used, so its owner may close or delete it.
    // A different sink stops every running play first: a play belongs to the
    // keyboard that started it and never types through another one. Nothing
    // stays held on the keyboard that stops being current.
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

    // ---- Input reports -----------------------------------------------------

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
    bool gameModeOn() const { return m_functions.gameModeOn(); }
    // Key reports the reading thread left to the GUI thread and that have
    // not been decoded there yet.
    size_t reportsLeftToGuiThread() const { return m_handOver.reportsLeftToGuiThread(); }

    // ---- Key table ---------------------------------------------------------

    // Each of these takes a whole table in one call (GUI thread): the release
    // of every held key whose function it changes is handed to the key
    // state's owner, then the table is published to the reading thread,
    // which answers nothing from it until that release has run.
    //
    // The table of a profile made current: count, toggle and hold plays of
    // the old table stop.
    void loadKeyTable(const keyFunctionTable& table);
    // The same profile's table with one key saved from a page, handed over
    // whole; plays go on. Nothing for a code outside 0-255.
    void updateKeyFunction(int code, const keyFunctionItem& item);
    // The table keys are answered from now.
    const keyFunctionTable& keyTable() const { return m_functions.table(); }

    // ---- Output reports (GUI thread) ---------------------------------------

    std::array<unsigned char, 2> mouseReport() const { return m_output.mouseReport(); }

    // ---- Macro playback (GUI thread) ---------------------------------------

    // Stops whatever play runs (once and count plays included) and releases
    // what it held pressed; never waits for the play's thread.
    void stopMacroPlays() { m_macros.stop(); }

signals:
    // The keyboard's (0x0A) light-mode list. `answer`: the reply is to be
    // answered now (the side inquiry follows it); false when its answer has to
    // wait behind the answers of the reports before it, and then comes as
    // sigKeyboardLightModeAnswerDue().
    void sigKeyboardLightModeReply(QList<int> modes, int speedMax, int brightnessMax, bool answer);
    void sigKeyboardLightModeAnswerDue();
    // The side light's (0x02) list.
    void sigSideLightModeReply(QList<int> modes, int speedMax, int brightnessMax);

private:
    // Reads for the tests what no report shows: which thread answered, whether
    // a play that writes nothing for a while still runs, and the moment a
    // table becomes the reading thread's (to stop the GUI thread there). It
    // lives with the tests (tests/support/keyEngineProbe.h); the program
    // drives the engine through its input reports and key tables only.
    friend struct keyEngineProbe;

    // keyStateWork: what the owner of the key state runs.
    bool answer(const unsigned char* report, const decodeOutput& out, guiJob* job) override;
    void decode(const unsigned char* data, int length, const decodeOutput& out) override;
    void runJob(const guiJob& job) override;
    int answerWithoutGuiFunctions(const guiJob& job, const decodeOutput& out) override;
    void followAnswered(const unsigned char* data, int length) override;

    // The one way a table comes in; see loadKeyTable.
    void handOverTable(const keyFunctionTable& table);
    void publishAnswers() { m_handOver.publish(m_functions.answers()); }
    void onLightModeList(int command, const hidReport::LightModeList& list, bool answer);

    // Declared first: m_host may point into it (see guiThreadHost.h).
    std::unique_ptr<keyFunctionHost> m_checkedHost;
    keyFunctionHost* m_host = nullptr;
    // Declared in the order they need each other; they go in reverse, so the
    // launches handed over start before the plays stop.
    outputReports m_output;
    macroPlayer m_macros;
    keyFunctions m_functions;
    reportDecoder m_decoder;
    keyStateHandOver m_handOver;
    std::atomic<quint64> m_readingThreadAnswers{0};
};
