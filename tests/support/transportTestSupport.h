#pragma once
// Helpers shared by the transport and enumeration tests: waiting on the event
// loop, reading what the simulated keyboard was sent, keeping the report
// copies a transport hands over, and capturing diagnostics.

#include "MainHidInterFace.h"
#include "hidStructInfo.h"
#include "hidsim.h"
#include "testSupport.h"

#include <gtest/gtest.h>

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace transporttest {

using quorixtest::waitUntil;
// Runs the event loop for `ms`.
void runEvents(int ms);

// Reports written to the keyboard, optionally only those with this command byte.
std::vector<hidsim::Written> writtenReports(int keyboard, int command = -1);

hidsim::Report toReport(const hidReport::Frame& frame);

// A key report of the keyboard with one usage pressed.
hidsim::Report keyReport(uint8_t usage);
// Waits until the keyboard has been sent exactly this report (a report passed
// back by a transport that does not deliver it, for one).
bool waitForReport(int keyboard, const hidsim::Report& report, int timeoutMs = 5000);

// Waits, without running the event loop, until `hid` has written every
// command queued for the keyboard so far, then forgets what the keyboard was
// sent: what the test reads afterwards was written after this point, not a
// report of an earlier step that was still on its way. Without a transport
// (the keyboard is not open) nothing can still come, and it only forgets.
// False, having forgotten all the same, when the queue did not empty in time.
bool forgetWrittenOnceOut(int keyboard, MainHidInterFace* hid, int timeoutMs = 10000);

// The device path of a simulated keyboard, as the program passes it around.
QString simPath(int keyboard);

// The enumeration's record of a simulated keyboard of `model`, as the
// enumeration gives it.
hidStructInfo enumerated(int keyboard, const QByteArray& model);

// Test names of parameterised cases that carry a `name`.
struct CaseName {
    template <class Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& info) const
    {
        return info.param.name;
    }
};

// Open failures as the HID library reports them; only the first is for lack of
// permission.
struct OpenFailureCase {
    const char* name;
    std::string libraryError;
    bool namesTheUdevRule;
};
std::vector<OpenFailureCase> openFailureCases();
extern const QString kUdevRuleMention;

// Keeps every report a transport hands over through its signals. They reach
// the GUI thread queued, as they reach the device page, to the transport
// itself: a signal its threads emit while this goes (a serial reply at the
// end of a test) is delivered, or dropped with the transport once its threads
// are stopped, into what this kept, never to an object already gone.
class Received
{
public:
    explicit Received(MainHidInterFace* hid);

    struct Arrived {
        hidReport::Frame data;
        int length;
        int threadIndex;
        bool answered;
    };
    struct Serial {
        hidReport::Frame data;
        void* handle;
        QString name;
    };

private:
    struct Kept {
        std::vector<Arrived> arrived;
        std::vector<Serial> serials;
        QStringList writeErrors;
        int openSignals = 0;
    };
    std::shared_ptr<Kept> m_kept = std::make_shared<Kept>();

public:
    std::vector<Arrived>& arrived = m_kept->arrived;
    std::vector<Serial>& serials = m_kept->serials;
    QStringList& writeErrors = m_kept->writeErrors;
    int& openSignals = m_kept->openSignals;

    int arrivedWithCommand(int command) const;
};

// Collects debug output while alive.
class DebugCapture
{
public:
    DebugCapture();
    ~DebugCapture();
    QStringList lines() const;
    bool contains(const QString& text) const;
};

} // namespace transporttest
