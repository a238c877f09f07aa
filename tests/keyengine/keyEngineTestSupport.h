#pragma once
// The key-function engine on a real transport to a simulated keyboard, with a
// profile file written through the real store. The test plays the keyboard
// (hidsim::inject) and reads what the program answered (hidsim::written).

#include "appLauncher.h"
#include "hidsim.h"
#include "keyFunctionEngine.h"
#include "MainHidInterFace.h"
#include "xmlInterface.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QMap>
#include <QPair>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

namespace keyenginetest {

// Usages used throughout.
constexpr uint8_t A = 0x04, B = 0x05, C = 0x06, D = 0x07, L = 0x0F, V = 0x19, One = 0x1E, Two = 0x1F;
constexpr uint8_t Tab = 0x2B, F1 = 0x3A, F2 = 0x3B, F4 = 0x3D;
// A keyboard report with nothing held.
inline const KeyboardReport kEmpty{};

// The part of the device page the engine asks for, kept as plain state.
class TestHost : public keyFunctionHost
{
public:
    QByteArray profileXmlPath() const override { return path; }
    int profileIndex() const override { return index; }
    void offerKeyReportToCapturePage(const unsigned char* report, int) override { offered.push_back(report[1]); }
    int keyboardLightModeId() const override { return lightModeId; }
    bool isLightInfoLoading() const override { return lightInfoLoading; }
    bool keyGridPosition(int code, int* row, int* column) const override;
    void deviceKeyPressed(int row, int column) override { lightCalls.push_back({row, column}); }
    void switchProfile(int profile) override;

    QByteArray path;
    int index = 1;
    int lightModeId = -1;
    bool lightInfoLoading = false;
    QMap<int, QPair<int, int>> grid;          // key code -> row, column
    std::vector<std::pair<int, int>> lightCalls;
    std::vector<int> offered;                 // command byte of each offered report
    std::function<void(int)> onSwitchProfile;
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
hidsim::Report report(uint8_t command, std::initializer_list<uint8_t> fromByte5 = {});
// Bytes 6-13 of a written 0x04 report: modifiers, reserved, six usages.
KeyboardReport keyBytes(const hidsim::Written& w);
KeyboardReport keyReport(uint8_t modifiers, std::vector<uint8_t> usages);
std::vector<hidsim::Written> withCommand(const std::vector<hidsim::Written>& reports, int command);

macroEventInfo macroEvent(const char* delay, const char* type, const char* keyCode, const char* operateExplain);
// Key events of a macro: "down"/"up" for a usage after a delay.
macroEventInfo keyDown(int usage, int delayMs = 0);
macroEventInfo keyUp(int usage, int delayMs = 0);

class EngineTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A key item in the profile file, then the profile loaded into the table.
    void assign(int code, const char* operateType, const QByteArray& value, const char* mode = "1",
                const char* repeatNum = "1", int profile = 1);
    // What the page's profile switch does to the key table.
    void loadProfile(int profile);
    void addProfile(int profile);
    void setFunctionSwitches(const char* f1, const char* f2, const char* f3, const char* f4);
    void setGameMode(bool on);

    // Queues an input report and returns what the program wrote in answer
    // (hand-shakes and serial inquiries of the transport left out), once the
    // report is fully answered: a full-key report sent after it is echoed
    // only after everything the first one caused has been queued.
    std::vector<hidsim::Written> deliver(const hidsim::Report& report);
    std::vector<hidsim::Written> keys(uint8_t modifiers, const std::vector<uint8_t>& usages);
    std::vector<hidsim::Written> consumer(uint8_t media, uint8_t browser = 0, uint8_t tools = 0);
    // The last keyboard report written so far.
    KeyboardReport lastKeyAnswer() const;
    // Reports of one command written from the start of the test.
    std::vector<hidsim::Written> writtenWith(int command) const;

    QTemporaryDir dir;
    xmlInterface store;
    QByteArray profilePath;
    QByteArray macroPath;
    int keyboard = 0;
    TestHost host;
    RecordingLauncher launcher;
    std::unique_ptr<MainHidInterFace> hid;
    std::unique_ptr<keyFunctionEngine> engine;

private:
    std::unique_ptr<QObject> receiver;
    size_t seen = 0;
    int fence = 0;
};

} // namespace keyenginetest
