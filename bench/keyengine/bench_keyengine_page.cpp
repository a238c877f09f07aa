// Key-answer latency of the whole device page (see benchKeyAnswer.h): the page
// opens a simulated keyboard as the program does, and its key reports are
// answered through the page's own slot.
//
// Scenarios:
//   idle  - the page loaded, not shown, no effect on screen;
//   stream - Wave running and light-synchronous streaming to the keyboard
//            (ten 0x0F reports every 30 ms through the same transport), the
//            page not shown;
//   busy  - the same with the page shown on the lighting panel, so the
//           keyboard view is painted as the effect runs.
//
// Usage: bench_keyengine_page [--reports N] [--scenario idle|stream|busy|all]
// Runs on any Qt platform; QT_QPA_PLATFORM=offscreen paints into memory.

#include "benchKeyAnswer.h"

#include "DDataManager.h"
#include "DDevicePage.h"
#include "deviceSide.h"
#include "hidStructInfo.h"
#include "keyboardIdentity.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QScopeGuard>

#include <functional>
#include <string>

using namespace benchKeyAnswer;

namespace {

MainHidInterFace* currentHidOf(DeviceSide& deviceSide)
{
    return deviceSide.controller().openKeyboards().currentHid();
}

constexpr char kModel[] = "Board26";
constexpr char kSerial[] = "BenchKeyboardSerial0000000000001";
constexpr int kWaveButton = 3;

int countWritten(int keyboard, int command)
{
    int n = 0;
    for (const hidsim::Written& w : hidsim::written(keyboard))
        n += w.data[1] == command ? 1 : 0;
    return n;
}

void keyAnswerLatency(const std::string& scenario, int reports)
{
    hidsim::reset();
    hidsim::KeyboardConfig config;
    config.serialNumber = kSerial;
    const int keyboard = hidsim::addKeyboard(config);

    DDataManager* data = DDataManager::instance();
    data->setHidNameList({QString::fromLatin1(kModel)});
    data->setKeyNumMap({{QString::fromLatin1(kModel), 108}});
    data->setLikeNameMap({{QString::fromLatin1(kModel), QStringLiteral("ZQ108")}});
    QDir().mkpath(data->userConfigDir());

    hidStructInfo info;
    info.vendorId = keyboardIdentity::vendorId;
    info.productId = keyboardIdentity::productId;
    copyHidField(info.path, hidsim::path(keyboard).c_str());
    copyHidField(info.hidName, kModel);

    // The page's own timers and the keyboard's replies wake the loop.
    auto waitInEvents = [](const std::function<bool()>& done) {
        QElapsedTimer waited;
        waited.start();
        while (!done() && waited.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    };
    // As the program builds them, and torn down as it does at the end.
    DeviceSide deviceSide;
    DDevicePage page(deviceSide.controller(), nullptr);
    const auto shutDown = qScopeGuard([&] { deviceSide.shutDown(); });
    deviceSide.controller().buildDeviceList({info});
    // The keyboard's load (its serial wait) goes on in the event loop.
    waitInEvents([&] { return !deviceSide.controller().keyboardLoader().isLoading(); });
    runEvents(500);

    if (scenario != "idle") {
        if (scenario == "busy") {
            page.resize(1280, 800);
            page.show();
        }
        page.onCurIndexChangedMainPage(1);
        // The lighting page shows once the keyboard has told its light modes.
        waitInEvents([&] { return !deviceSide.controller().keyboardLoader().isInquiring(); });
        page.onCurIndexChanged_Led(kWaveButton);
        if (QCheckBox* sync = page.findChild<QCheckBox*>(QStringLiteral("checkBox_LightSynchronize"))) {
            sync->setChecked(true);
            page.on_checkBox_LightSynchronize_clicked();
        }
    }
    // Start-up work (loading, the first paints) is not what is measured.
    runEvents(1000);

    MainHidInterFace* hid = currentHidOf(deviceSide);
    if (!hid) {
        std::fprintf(stderr, "the page did not open the simulated keyboard\n");
        return;
    }
    // From here on only the measured reports are delivered.
    hidsim::ReplyBehaviour silent;
    silent.drop = true;
    hidsim::setReplyBehaviour(keyboard, hidReport::CmdHandShake, silent);
    runEvents(100);
    const Measured m = measure(keyboard, hid, reports, 0);
    const int streamed = countWritten(keyboard, hidReport::CmdColourPacket);

    printLatency(("whole device page (" + scenario + ")").c_str(), reports, m);
    std::printf("  colour packets written meanwhile: %d\n", streamed);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    qInstallMessageHandler(dropDebugOutput);
    runScenarios(argc, argv, {"idle", "stream", "busy"}, keyAnswerLatency);
    return 0;
}
