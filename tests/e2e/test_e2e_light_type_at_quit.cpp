// The real program asked to quit by SIGTERM after the lighting editor's OK,
// with the data folder on a disk whose sync takes seconds (a slow USB disk, a
// network home), under a real X server with a tray host
// (tests/frame/with_tray.sh). The window is driven with the pointer: the
// device page, its lighting panel, an effect, the editor's OK. The signal
// lands while the OK's saves sync: first the profile file's, then the
// settings file's. The quit waits for them as it waits for a recording's
// save: the profile file holds the effect, ProfileConfig.ini names its light
// type, the daily log ends with the stop line and no side file of a save is
// left.
//
// Where the window's controls are is measured on the same window built in
// this process on a simulated keyboard of the same model (not shown), which
// the real program's window must match in size.

#include "ColorWheelTool.h"
#include "DMainWidget.h"
#include "deviceChangeManual.h"
#include "devicePageFixture.h"
#include "programWindow.h"
#include "quorixProcess.h"
#include "slowDataDisk.h"
#include "trayMenu.h"
#include "wholeFileSave.h"
#include "ui_ColorWheelTool.h"
#include "xmlInterface.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>

#include <chrono>
#include <csignal>
#include <memory>
#include <optional>
#include <ostream>

#include <unistd.h>

namespace {

using namespace devicePageTest;

constexpr int kWaitMs = 60000;
const char kSerial[] = "0123456789abcdef0123456789abcdef";
const char kModesKnown[] = "Inquire [Light Mode] Successful";
const char kLightSent[] = "Keyboard onSendSetKeyboardColorData";
// Not the default light type, which a settings file without it stands for.
const char kEffectButton[] = "toolButton_Neon";
constexpr int kEffect = LedNeon;

// Where the controls are, from the window's top left corner.
struct WindowSpots {
    QString title;
    QSize size;
    QPoint deviceTab, lightingTab, effect, ok;
};

QPoint centreIn(const QWidget* window, const QWidget* w)
{
    return w && w->isVisible() ? w->mapTo(window, w->rect().center()) : QPoint(-1, -1);
}

bool xdotool(const QStringList& arguments)
{
    return QProcess::execute(QStringLiteral("xdotool"), arguments) == 0;
}

bool clickAt(const QPoint& p)
{
    return xdotool({QStringLiteral("mousemove"), QString::number(p.x()), QString::number(p.y()),
                    QStringLiteral("click"), QStringLiteral("1")});
}

QStringList sideFilesIn(const QString& folder)
{
    QStringList out;
    for (const QString& name :
         QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        const QByteArray encoded = QFile::encodeName(name);
        const bool side = wholeFile::isSideFileOf(encoded, "quorixProFile.xml")
                          || wholeFile::isSideFileOf(encoded, "ProfileConfig.ini");
        if (side || name.startsWith(QLatin1String(".ProfileConfig.ini")))
            out << name;
    }
    return out;
}

// Which of the OK's syncs the signal lands in.
struct QuitMoment {
    const char* name;
    int syncsBeforeSignal; // syncs asked after the OK before the signal
};

void PrintTo(const QuitMoment& moment, std::ostream* os)
{
    *os << moment.name;
}

class LightTypeAtQuit : public DevicePageTest, public ::testing::WithParamInterface<QuitMoment>
{
protected:
    // The window as the program builds it on this screen, its lighting panel
    // shown and the editor open on the effect.
    std::optional<WindowSpots> measureWindow()
    {
        addKeyboard(kSerialA);
        DMainWidget::systemTrayAvailable = [] { return false; };
        quorixtest::ProgramWindow program(new ManualDeviceChangeSource);
        DMainWidget& window = *program;
        window.setAttribute(Qt::WA_DontShowOnScreen);
        window.show();
        probe = std::make_unique<DDevicePageProbe>(*window.devicePage());
        std::optional<WindowSpots> none;
        if (!waitForLoad())
            return none;
        WindowSpots spots;
        spots.title = window.windowTitle();
        spots.size = window.size();
        auto* devices = window.findChild<QPushButton*>(QStringLiteral("pushButton_Device"));
        spots.deviceTab = centreIn(&window, devices);
        if (!devices)
            return none;
        QTest::mouseClick(devices, Qt::LeftButton);
        auto* tab = window.findChild<QPushButton*>(QStringLiteral("pushButton_Led"));
        spots.lightingTab = centreIn(&window, tab);
        if (!tab)
            return none;
        QTest::mouseClick(tab, Qt::LeftButton);
        if (!waitUntil([&] { return probe->lightInfoLoaded(); }))
            return none;
        auto* effect = window.findChild<QWidget*>(QLatin1String(kEffectButton));
        spots.effect = centreIn(&window, effect);
        if (!effect)
            return none;
        QTest::mouseClick(effect, Qt::LeftButton);
        for (int i = 0; i < 5; ++i)
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        auto* editor = window.findChild<ColorWheelTool*>();
        if (!editor)
            return none;
        spots.ok = centreIn(&window, editor->form()->pushButton_OK);
        probe.reset();
        return spots;
    }
};

TEST_P(LightTypeAtQuit, KeepsTheLightTypeChosen)
{
    const QuitMoment moment = GetParam();
    ASSERT_FALSE(qEnvironmentVariableIsEmpty("DISPLAY")) << "this test runs under an X server";
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs root to mount a file system of its own";
    }
    const std::optional<WindowSpots> measured = measureWindow();
    ASSERT_TRUE(measured.has_value());
    const WindowSpots spots = *measured;
    ASSERT_NE(spots.deviceTab, QPoint(-1, -1));
    ASSERT_NE(spots.lightingTab, QPoint(-1, -1));
    ASSERT_NE(spots.effect, QPoint(-1, -1));
    ASSERT_NE(spots.ok, QPoint(-1, -1));

    QuorixProcess program(QStringLiteral("model=Board26|serial=") + QLatin1String(kSerial));
    SlowDataDisk slowData;
    ASSERT_TRUE(slowData.mountUnder(program));
    quorixtest::FuseFolder& slowDisk = slowData.disk;
    program.addEnvironment(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    program.addEnvironment(QStringLiteral("DISPLAY"), qEnvironmentVariable("DISPLAY"));
    program.addEnvironment(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("quorix.reports.debug=true"));
    ASSERT_TRUE(program.start());
    ASSERT_TRUE(program.waitLoaded(QStringLiteral("Board26"), QLatin1String(kSerial), kWaitMs));
    ASSERT_TRUE(QuorixProcess::waitFor(
        [&] { return program.errorText().contains(QLatin1String("main window shown")); }, kWaitMs));
    const std::optional<QRect> window = xdotoolWindowGeometry(
        {QStringLiteral("--onlyvisible"), QStringLiteral("--pid"), QString::number(program.pid()),
         QStringLiteral("--name"), QLatin1Char('^') + QRegularExpression::escape(spots.title) + QLatin1Char('$')});
    ASSERT_TRUE(window.has_value());
    ASSERT_EQ(window->size(), spots.size) << "the measured window is not the program's";
    const QPoint origin = window->topLeft();

    ASSERT_TRUE(clickAt(origin + spots.deviceTab));
    ASSERT_TRUE(clickAt(origin + spots.lightingTab));
    ASSERT_TRUE(QuorixProcess::waitFor([&] { return program.errorText().contains(QLatin1String(kModesKnown)); },
                                       kWaitMs))
        << program.errorText().right(3000).toStdString();
    ASSERT_TRUE(clickAt(origin + spots.effect));

    const QString keyboardFolder =
        program.dataFolder() + QStringLiteral("/UserConfig/Board26/") + QLatin1String(kSerial);
    const auto lightTypeNamed = [&] {
        return QSettings(keyboardFolder + QStringLiteral("/ProfileConfig.ini"), QSettings::IniFormat)
            .value(QStringLiteral("Profile/lastKeyboardLightType"), -1)
            .toInt();
    };
    ASSERT_NE(lightTypeNamed(), kEffect);

    slowDisk.setSyncDelay(std::chrono::milliseconds(2500));
    const int syncsBefore = slowDisk.syncsAsked();
    const int sentBefore = program.errorText().count(QLatin1String(kLightSent));
    ASSERT_TRUE(clickAt(origin + spots.ok));
    ASSERT_TRUE(QuorixProcess::waitFor(
        [&] { return slowDisk.syncsAsked() >= syncsBefore + moment.syncsBeforeSignal; }, kWaitMs));
    ASSERT_TRUE(program.quitBySignal(SIGTERM, kWaitMs));
    const QStringList synced = slowDisk.syncedFiles().mid(syncsBefore);

    EXPECT_EQ(program.process().exitStatus(), QProcess::NormalExit) << program.errorText().right(3000).toStdString();
    EXPECT_EQ(program.process().exitCode(), 0);
    EXPECT_TRUE(program.dailyLogText().contains(QLatin1String("*** Stop collect log:")));
    EXPECT_GT(program.errorText().count(QLatin1String(kLightSent)), sentBefore) << "the OK did not reach the keyboard";
    EXPECT_EQ(lightTypeNamed(), kEffect) << "synced: " << synced.join(QLatin1Char(' ')).toStdString();
    colorInfoData stored;
    stored.ledType = -1;
    xmlInterface xml;
    xml.SelectLightItem(QFile::encodeName(keyboardFolder + QStringLiteral("/quorixProFile.xml")), "1",
                        LightZoneKeyboard, kEffect, &stored);
    EXPECT_EQ(stored.ledType, kEffect);
    EXPECT_EQ(sideFilesIn(keyboardFolder).join(QLatin1Char(' ')).toStdString(), "");
}

INSTANTIATE_TEST_SUITE_P(WhileTheOkSyncs, LightTypeAtQuit,
                         ::testing::Values(QuitMoment{"DuringTheProfileFileSync", 1},
                                           QuitMoment{"DuringTheSettingsFileSync", 2}),
                         [](const ::testing::TestParamInfo<QuitMoment>& info) { return std::string(info.param.name); });

} // namespace
