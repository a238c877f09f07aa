// The engine calls its page through a wrapper that, in debug builds, stops the
// program when a call comes from any thread but the GUI thread: the page's
// widgets and state belong to that thread, and a call from the transport's
// reading thread or a macro play would race them.

#include "guiThreadHost.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <functional>
#include <thread>

namespace {

// Records each call with its arguments and answers with fixed values.
class recordingHost : public keyFunctionHost
{
public:
    // Each override logs its name, with any arguments, and returns fixed values: "p.xml", 7, 9,
    // true, and cell 2, 5.
    QByteArray profileXmlPath() const override { calls << "profileXmlPath"; return "p.xml"; }
    int profileIndex() const override { calls << "profileIndex"; return 7; }
    void offerKeyReportToCapturePage(const unsigned char* report, int length) override
    {
        // Logs the report's second byte and the length, so a changed buffer or length shows in the
        // log.
        calls << QStringLiteral("offer %1 %2").arg(report[1]).arg(length);
    }
    int keyboardLightType() const override { calls << "keyboardLightType"; return 9; }
    bool isLightInfoLoading() const override { calls << "isLightInfoLoading"; return true; }
    bool keyGridPosition(int code, int* row, int* column) const override
    {
        calls << QStringLiteral("keyGridPosition %1").arg(code);
        *row = 2;
        *column = 5;
        return true;
    }
    void deviceKeyPressed(int row, int column) override
    {
        calls << QStringLiteral("deviceKeyPressed %1 %2").arg(row).arg(column);
    }
    void switchProfile(int profileIndex) override { calls << QStringLiteral("switchProfile %1").arg(profileIndex); }

    // Mutable so that the const overrides can log too.
    mutable QStringList calls;
};

struct HostCall {
    // Used only as the trace label of the loop.
    const char* name;
    std::function<QString(keyFunctionHost&)> call;   // what the call returned, as text
    // The single log entry the page must hold after the call.
    const char* recorded;
};

// One entry for each of the eight overrides of recordingHost.
const HostCall kCalls[] = {
    {"profileXmlPath", [](keyFunctionHost& h) { return QString::fromLatin1(h.profileXmlPath()); }, "profileXmlPath"},
    {"profileIndex", [](keyFunctionHost& h) { return QString::number(h.profileIndex()); }, "profileIndex"},
    {"offer",
     [](keyFunctionHost& h) {
         // Only the first two bytes are set; the rest are zero.
         const unsigned char report[64] = {0x01, 0x04};
         h.offerKeyReportToCapturePage(report, 64);
         return QString();
     },
     "offer 4 64"},
    {"lightMode", [](keyFunctionHost& h) { return QString::number(h.keyboardLightType()); }, "keyboardLightType"},
    {"lightInfo", [](keyFunctionHost& h) { return QString::number(h.isLightInfoLoading()); }, "isLightInfoLoading"},
    {"grid",
     [](keyFunctionHost& h) {
         int row = 0;
         int column = 0;
         const bool found = h.keyGridPosition(30, &row, &column);
         return QStringLiteral("%1 %2 %3").arg(found).arg(row).arg(column);
     },
     "keyGridPosition 30"},
    {"pressed", [](keyFunctionHost& h) { h.deviceKeyPressed(3, 11); return QString(); }, "deviceKeyPressed 3 11"},
    {"switch", [](keyFunctionHost& h) { h.switchProfile(2); return QString(); }, "switchProfile 2"},
};

// Each call runs once on a bare host for the expected text and once through the wrapper on the
// test's own thread; the result must match and the page must log exactly that one call.
TEST(GuiThreadHost, EveryCallReachesThePageUnchangedOnTheGuiThread)
{
    for (const HostCall& c : kCalls) {
        SCOPED_TRACE(c.name);
        recordingHost direct;
        const QString expected = c.call(direct);
        recordingHost page;
        // checked is used only while keep is still in scope.
        std::unique_ptr<keyFunctionHost> keep;
        keyFunctionHost* checked = guiThreadChecked(&page, keep);
        ASSERT_NE(checked, nullptr);
        EXPECT_EQ(c.call(*checked).toStdString(), expected.toStdString());
        EXPECT_EQ(page.calls, QStringList{QString::fromLatin1(c.recorded)});
    }
}

TEST(GuiThreadHost, NoPageStaysNone)
{
    std::unique_ptr<keyFunctionHost> keep;
    // No page gives a null pointer back, not a wrapper around null.
    EXPECT_EQ(guiThreadChecked(nullptr, keep), nullptr);
}

TEST(GuiThreadHostDeathTest, ACallFromAnotherThreadStopsADebugBuild)
{
#ifdef QT_NO_DEBUG
    // In builds without Qt debug the wrapper has no check, so there is nothing to die of.
    GTEST_SKIP() << "the check is compiled into debug builds only";
#else
    ::testing::FLAGS_gtest_death_test_style = "threadsafe";
    recordingHost page;
    std::unique_ptr<keyFunctionHost> keep;
    keyFunctionHost* checked = guiThreadChecked(&page, keep);
    // The call from a second thread must end the process with a message holding "on the GUI thread
    // only".
    EXPECT_DEATH(
        {
            std::thread reading([checked] { checked->profileIndex(); });
            reading.join();
        },
        "on the GUI thread only");
#endif
}

} // namespace
