#pragma once
// The key-function engine with a profile file written through the real store,
// in two settings. EngineTest hands it an in-memory report sink and feeds it
// input reports directly: each call returns exactly what the engine queued in
// answer, on the test's own thread. TransportEngineTest puts a real transport
// to a simulated keyboard in between (hidsim::inject in, hidsim::written out),
// for the few cases that keep the real path covered; ReadingThreadEngineTest
// also lets the engine answer on the transport's reading thread, as the
// device page does for the current keyboard.

#include "appLauncher.h"
#include "keyEngineProbe.h"
#include "hidReport.h"
#include "keyEngineHost.h"
#include "keyFunctionEngine.h"
#include "keyReportSink.h"
#include "profileSession.h"
#include "profileStore.h"
#include "xmlInterface.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QMap>
#include <QPair>
#include <QStringList>
#include <QTemporaryDir>

#include <atomic>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

class MainHidInterFace;

namespace keyenginetest {

// Usages used throughout.
constexpr uint8_t A = 0x04, B = 0x05, C = 0x06, D = 0x07, L = 0x0F, V = 0x19, One = 0x1E, Two = 0x1F;
constexpr uint8_t Tab = 0x2B, F1 = 0x3A, F2 = 0x3B, F4 = 0x3D;
// A keyboard report with nothing held.
inline const KeyboardReport kEmpty{};

using Report = hidReport::Frame;

// A key item of the profile: the key code, its function and the function's value.
struct Assignment {
    int code;
    const char* operateType;
    const char* value;
};

// One report the program answered with, and when (steady clock, ns).
struct Sent {
    uint64_t timeNs;
    Report data;
};

uint64_t nowNs();

// A command queue in memory: keeps every report in the order queued. The
// macro playback thread queues as well, hence the lock.
class RecordingSink : public keyReportSink
{
public:
    int queueReport(const unsigned char* report, int length) override;
    std::vector<Sent> sent() const;
    // Answers as a keyboard that is not open: refuses and keeps nothing.
    std::atomic<bool> refuse{false};

private:
    mutable std::mutex m_mutex;
    std::vector<Sent> m_sent;
};

// The part of the device page the engine asks for, kept as plain state.
class TestHost : public keyFunctionHost
{
public:
    QByteArray profileXmlPath() const override
    {
        if (onProfileAsked)
            onProfileAsked();
        return path;
    }
    int profileIndex() const override { return index; }
    void offerKeyReportToCapturePage(const unsigned char* report, int) override
    {
        offered.push_back(report[1]);
        if (onOffered)
            onOffered(report);
    }
    int keyboardLightType() const override { return lightType; }
    bool isLightInfoLoading() const override { return lightInfoLoading; }
    bool keyGridPosition(int code, int* row, int* column) const override;
    void deviceKeyPressed(int row, int column) override { lightCalls.push_back({row, column}); }
    void switchProfile(int profile) override;

    QByteArray path;
    int index = 1;
    int lightType = -1;
    bool lightInfoLoading = false;
    QMap<int, QPair<int, int>> grid;          // key code -> row, column
    std::vector<std::pair<int, int>> lightCalls;
    std::vector<int> offered;                 // command byte of each offered report
    std::function<void(int)> onSwitchProfile;
    // Called (on the GUI thread) whenever the engine asks for the profile file.
    std::function<void()> onProfileAsked;
    // Called (on the GUI thread) with each report offered to a capture page.
    std::function<void(const unsigned char*)> onOffered;
};

class RecordingLauncher : public appLauncher
{
public:
    bool launch(const QString& path) override
    {
        launched << path;
        return true;
    }
    QStringList launched;
};

// A report of that command: [0] 0x01, [1] command, then the given bytes from
// [5] (the length byte) on, the rest zero.
Report report(uint8_t command, std::initializer_list<uint8_t> fromByte5 = {});
// A 0x04 input report with these modifiers and usages.
Report keyInput(uint8_t modifiers, const std::vector<uint8_t>& usages);
// Bytes 6-13 of a 0x04 report: modifiers, reserved, six usages.
KeyboardReport keyBytes(const Sent& s);
KeyboardReport keyReport(uint8_t modifiers, std::vector<uint8_t> usages);
std::vector<Sent> withCommand(const std::vector<Sent>& reports, int command);

// A profile's key table as the page hands it over: every listed key's item
// read over the record of a key without one.
keyFunctionTable storedKeyTable(xmlInterface& store, const QByteArray& profilePath, int profile);

macroEventInfo macroEvent(const char* delay, const char* type, const char* keyCode, const char* operateExplain);
// Key events of a macro: "down"/"up" for a usage after a delay.
macroEventInfo keyDown(int usage, int delayMs = 0);
macroEventInfo keyUp(int usage, int delayMs = 0);

// The store, the profile file, the host and the engine; how input reaches the
// engine and where its answers are read is up to the setting. The engine
// reads the profile through the device side's profile source over the
// session's file (`source`), whose current profile follows the host's.
class EngineFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A key item in the profile file, then the profile loaded into the table.
    void assign(int code, const char* operateType, const QByteArray& value, const char* mode = "1",
                const char* repeatNum = "1", int profile = 1);
    void assignAll(const std::vector<Assignment>& assignments);
    // What the page's profile switch does to the key table.
    void loadProfile(int profile);
    void addProfile(int profile);
    void setFunctionSwitches(const char* f1, const char* f2, const char* f3, const char* f4);
    void bindMacro(int index, const QList<macroEventInfo>& events, int profile = 1);
    void bindKey(uint8_t key, int macroIndex, int mode, int repeatNum = 1);

    // An input report and what the program answered to it, once it is fully
    // answered (a macro play it starts goes on afterwards).
    virtual std::vector<Sent> deliver(const Report& input) = 0;
    // Everything answered from the start of the test.
    virtual std::vector<Sent> allSent() const = 0;

    std::vector<Sent> keys(uint8_t modifiers, const std::vector<uint8_t>& usages);
    std::vector<Sent> consumer(uint8_t media, uint8_t browser = 0, uint8_t tools = 0);
    // The last keyboard report answered so far.
    KeyboardReport lastKeyAnswer() const;
    // Reports of one command answered from the start of the test.
    std::vector<Sent> writtenWith(int command) const;
    // Times at which a usage appeared in (true) or left (false) the keyboard
    // reports answered, in order.
    std::vector<std::pair<bool, uint64_t>> edges(uint8_t usage) const;
    int presses(uint8_t usage) const;
    bool waitIdle();

    QTemporaryDir dir;
    xmlInterface store;
    QByteArray profilePath;
    QByteArray macroPath;
    TestHost host;
    // The profile file's owner and the engine's profile source over it.
    ProfileSession session;
    ProfileStore profiles{session};
    keyEngineHost source{session};
    RecordingLauncher launcher;
    std::unique_ptr<keyFunctionEngine> engine;
};

// The engine answering into a recording sink, driven on the test's thread.
class EngineTest : public EngineFixture
{
protected:
    void SetUp() override;
    void setGameMode(bool on);

    std::vector<Sent> deliver(const Report& input) override;
    std::vector<Sent> allSent() const override { return sink.sent(); }

    RecordingSink sink;
};

// The engine behind a real transport on a simulated keyboard, as the device
// page wires them.
class TransportEngineTest : public EngineFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Leaves out the transport's own hand-shakes and serial inquiries. A
    // report counts as answered when a full-key report injected after it has
    // been echoed: by then everything the first one caused has been queued.
    std::vector<Sent> deliver(const Report& input) override;
    std::vector<Sent> allSent() const override;

    int keyboard = 0;
    std::unique_ptr<MainHidInterFace> hid;
    // Set before SetUp: the keyboard sends no hand-shake or serial replies, so
    // no input but the test's own ever waits for the GUI thread.
    bool quietKeyboard = false;

private:
    std::unique_ptr<QObject> receiver;
    size_t seen = 0;
    int fence = 0;
};

// The engine installed as the transport's answerer. The keyboard stays quiet
// (game mode comes from an injected hand-shake reply), so whether a report is
// answered on the reading thread depends on the engine alone.
class ReadingThreadEngineTest : public TransportEngineTest
{
protected:
    ReadingThreadEngineTest() { quietKeyboard = true; }
    void SetUp() override;
    void TearDown() override;

    quint64 answers() const { return keyEngineProbe::readingThreadAnswers(*engine); }
    // One turn of the GUI thread's event loop: what it had queued runs.
    void turnEventLoop();
    // Reports written to the keyboard so far, the transport's own included.
    size_t writtenCount() const;
    // Waits, without running the event loop (as a GUI thread busy elsewhere
    // would), for a report written after the first `from` that matches.
    bool writtenWhileBusy(size_t from, const std::function<bool(const Report&)>& match, int timeoutMs);
};

} // namespace keyenginetest
