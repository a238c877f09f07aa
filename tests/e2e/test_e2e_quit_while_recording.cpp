// The real program quit while a macro recording runs, under a real X server
// with a tray host (tests/frame/with_tray.sh): the macro page is opened and
// Record clicked with the pointer, three keys are typed with xdotool, and the
// program is quit by each signal, the tray's "Quit" and the window's close
// button, and by SIGTERM with the data folder on a disk whose sync takes
// seconds. Every way ends the recording as Stop does before the program goes:
// the library file holds the typed keys, and the click that quit is not in
// it; the daily log ends with the stop line.
//
// Where the window's controls are is measured on the same window built in
// this process (not shown), which the real program's window must match in size.

#include "DDataManager.h"
#include "DMainWidget.h"
#include "programWindow.h"
#include "deviceChangeManual.h"
#ifdef QUORIX_TEST_FUSE_FOLDER
#include "fuseFolder.h"
#endif
#include "quorixProcess.h"
#include "storeRecords.h"
#include "trayMenu.h"
#include "xmlInterface.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <memory>
#include <optional>
#include <ostream>

#include <unistd.h>

namespace {

constexpr int kWaitMs = 60000;
const char kSerial[] = "0123456789abcdef0123456789abcdef";
const char kStarted[] = "macro recording started";
const char kKeyReleased[] = "2 keyIS release:";

// Where the controls are, from the window's top left corner.
struct WindowSpots {
    QString title;
    QSize size;
    QPoint macroTab, record, close;
};

QPoint centreIn(const QWidget* window, const char* name)
{
    const QWidget* w = window->findChild<QWidget*>(QLatin1String(name));
    return w ? w->mapTo(window, w->rect().center()) : QPoint(-1, -1);
}

// The program's library: one macro, so the macro page opens on it.
bool writeLibrary(const QString& folder)
{
    const QByteArray path = QFile::encodeName(folder + QStringLiteral("/quorixMacro.xml"));
    xmlInterface xml;
    return QDir().mkpath(folder) && xml.CreateXmlFile(path) && xml.InsertMacroNode(path, "1", "Macro1");
}

// The window as the program builds it on this screen, its macro page shown;
// no tray icon of its own beside the program's.
std::optional<WindowSpots> measureWindow()
{
    QTemporaryDir home;
    for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"})
        qputenv(name, QFile::encodeName(home.path() + QLatin1Char('/') + QLatin1String(name)));
    if (!writeLibrary(DDataManager::instance()->userConfigDir()))
        return std::nullopt;
    DMainWidget::systemTrayAvailable = [] { return false; };
    quorixtest::ProgramWindow program(new ManualDeviceChangeSource);
    DMainWidget& window = *program;
    window.setAttribute(Qt::WA_DontShowOnScreen);
    window.show();
    WindowSpots spots;
    spots.title = window.windowTitle();
    spots.size = window.size();
    spots.macroTab = centreIn(&window, "pushButton_Macro");
    spots.close = centreIn(&window, "pushButton_Close");
    if (auto* tab = window.findChild<QPushButton*>(QStringLiteral("pushButton_Macro")))
        tab->click();
    for (int i = 0; i < 5; ++i)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    spots.record = centreIn(&window, "frame_Record");
    return spots;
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

// The program's main window on the screen: its top left corner and size.
std::optional<QRect> findWindow(const QuorixProcess& program, const QString& title)
{
    return xdotoolWindowGeometry({QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                                  QString::number(program.pid()), QStringLiteral("--name"),
                                  QLatin1Char('^') + QRegularExpression::escape(title) + QLatin1Char('$')});
}

QStringList recordedKinds(const QuorixProcess& program)
{
    xmlInterface xml;
    QList<macroEventInfo> events;
    xml.SelectAll(QFile::encodeName(program.dataFolder() + QStringLiteral("/UserConfig/quorixMacro.xml")), "1",
                  QByteArray(), events);
    QStringList out;
    for (const macroEventInfo& e : events) {
        out << QStringLiteral("%1 %2 %3").arg(QString::fromUtf8(recordText(e.type)),
                                              QString::fromUtf8(recordText(e.codeName)),
                                              QString::fromUtf8(recordText(e.operateExplain)));
    }
    return out;
}

enum class Way { Signal, SignalOnASlowDisk, Tray, CloseButton };

struct QuitWay {
    const char* name;
    Way way;
    int signalNumber;
};

void PrintTo(const QuitWay& way, std::ostream* os)
{
    *os << way.name;
}

class QuitWhileRecording : public ::testing::TestWithParam<QuitWay>
{
protected:
    static void SetUpTestSuite()
    {
        ASSERT_FALSE(qEnvironmentVariableIsEmpty("DISPLAY")) << "this test runs under an X server";
        s_spots = measureWindow();
    }
    static std::optional<WindowSpots> s_spots;
};

std::optional<WindowSpots> QuitWhileRecording::s_spots;

TEST_P(QuitWhileRecording, SavesWhatWasRecorded)
{
    const QuitWay way = GetParam();
    ASSERT_TRUE(s_spots.has_value());
    const WindowSpots spots = *s_spots;

    QuorixProcess program(QStringLiteral("model=Board26|serial=") + QLatin1String(kSerial));
#ifdef QUORIX_TEST_FUSE_FOLDER
    // The data folder on a file system of the test's own, whose sync takes
    // seconds once the recording runs (a slow USB disk, a network home).
    QTemporaryDir backing;
    std::unique_ptr<quorixtest::FuseFolder> slowDisk;
    if (way.way == Way::SignalOnASlowDisk) {
        if (::geteuid() != 0) {
            GTEST_SKIP() << "needs root to mount a file system of its own";
        }
        const QString dataHome = QFileInfo(program.dataFolder()).path();
        ASSERT_TRUE(QDir().mkpath(dataHome));
        slowDisk = std::make_unique<quorixtest::FuseFolder>();
        ASSERT_TRUE(slowDisk->mount(backing.path(), dataHome, {}));
    }
#else
    if (way.way == Way::SignalOnASlowDisk) {
        GTEST_SKIP() << "built without libfuse3";
    }
#endif
    program.addEnvironment(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    program.addEnvironment(QStringLiteral("DISPLAY"), qEnvironmentVariable("DISPLAY"));
    // Every key the recording's hooks take is a debug line.
    program.addEnvironment(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("quorix.reports.debug=true"));
    const QString userConfig = program.dataFolder() + QStringLiteral("/UserConfig");
    ASSERT_TRUE(writeLibrary(userConfig));
    {
        // The close button quits instead of hiding the window in the tray.
        QSettings settings(userConfig + QStringLiteral("/QuorixConfig.ini"), QSettings::IniFormat);
        settings.setValue(QStringLiteral("CloseToTray/isCloseToTray"), false);
        settings.sync();
        ASSERT_EQ(settings.status(), QSettings::NoError);
    }
    ASSERT_TRUE(program.start());
    ASSERT_TRUE(program.waitLoaded(QStringLiteral("Board26"), QLatin1String(kSerial), kWaitMs));
    ASSERT_TRUE(QuorixProcess::waitFor(
        [&] { return program.errorText().contains(QLatin1String("main window shown")); }, kWaitMs));
    const std::optional<QRect> window = findWindow(program, spots.title);
    ASSERT_TRUE(window.has_value());
    ASSERT_EQ(window->size(), spots.size) << "the measured window is not the program's";
    const QPoint origin = window->topLeft();

    ASSERT_TRUE(clickAt(origin + spots.macroTab));
    ASSERT_TRUE(clickAt(origin + spots.record));
    ASSERT_TRUE(QuorixProcess::waitFor([&] { return program.errorText().contains(QLatin1String(kStarted)); },
                                       kWaitMs))
        << program.errorText().right(3000).toStdString();
    // Away from the window and the tray.
    ASSERT_TRUE(xdotool({QStringLiteral("mousemove"), QStringLiteral("1900"), QStringLiteral("1060")}));
    const int releasesBefore = program.errorText().count(QLatin1String(kKeyReleased));
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("50"), QStringLiteral("a"),
                         QStringLiteral("b"), QStringLiteral("c")}));
    ASSERT_TRUE(QuorixProcess::waitFor(
        [&] { return program.errorText().count(QLatin1String(kKeyReleased)) >= releasesBefore + 3; }, kWaitMs));

    switch (way.way) {
    case Way::Signal:
        ASSERT_TRUE(program.quitBySignal(way.signalNumber, kWaitMs));
        break;
    case Way::SignalOnASlowDisk: {
#ifdef QUORIX_TEST_FUSE_FOLDER
        slowDisk->setSyncDelay(std::chrono::milliseconds(2500));
        const int syncsBefore = slowDisk->syncsAsked();
        ASSERT_TRUE(program.quitBySignal(way.signalNumber, kWaitMs));
        // The recording's save synced on the slow disk.
        EXPECT_GT(slowDisk->syncsAsked(), syncsBefore);
#endif
        break;
    }
    case Way::Tray: {
        TrayMenu tray;
        ASSERT_TRUE(tray.open());
        ASSERT_TRUE(tray.quit(program));
        break;
    }
    case Way::CloseButton:
        ASSERT_TRUE(clickAt(origin + spots.close));
        ASSERT_TRUE(program.process().waitForFinished(kWaitMs));
        break;
    }
    EXPECT_EQ(program.process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.process().exitCode(), 0);
    EXPECT_TRUE(program.dailyLogText().contains(QLatin1String("*** Stop collect log:")));
    EXPECT_FALSE(program.errorText().contains(QLatin1String("the GUI thread is held")));

    const QStringList typed{"key A down", "key A up", "key B down", "key B up", "key C down", "key C up"};
    const QStringList recorded = recordedKinds(program);
    const auto text = [](const QStringList& list) { return list.join(QStringLiteral(", ")).toStdString(); };
    EXPECT_EQ(text(recorded.mid(0, typed.size())), text(typed)) << program.errorText().right(3000).toStdString();
    if (way.way != Way::Tray) {
        // Nothing but the keys: the click on the close button ended the
        // recording and is not in it. (The tray's menu is opened with a
        // click and chosen from with keys, all of it recorded.)
        EXPECT_EQ(text(recorded), text(typed));
    }
}

INSTANTIATE_TEST_SUITE_P(EveryWay, QuitWhileRecording,
                         ::testing::Values(QuitWay{"SIGTERM", Way::Signal, SIGTERM},
                                           QuitWay{"SIGINT", Way::Signal, SIGINT},
                                           QuitWay{"SIGHUP", Way::Signal, SIGHUP},
                                           QuitWay{"SIGTERMOnASlowDisk", Way::SignalOnASlowDisk, SIGTERM},
                                           QuitWay{"TrayQuit", Way::Tray, 0},
                                           QuitWay{"WindowClose", Way::CloseButton, 0}),
                         [](const ::testing::TestParamInfo<QuitWay>& info) { return std::string(info.param.name); });

} // namespace
