#include "DAppllication.h"
#include "appPlatformCrash.h"
#include "appPlatformQuitSignals.h"
#include "appPlatformSingleInstance.h"
#include "appPlatformSystem.h"
#include "busProbe.h"
#include "diagnostics.h"
#include "heldDataFolder.h"
#include "MainHidInterFace.h"
#include "processSpawn.h"
#include "startDataFolder.h"

#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <chrono>

namespace {

// The data folder the application object will use (no organisation name, the
// program's file name as application name), named before that object exists.
QString dataFolder(const char* program)
{
    const QString name = program ? QFileInfo(QFile::decodeName(program)).fileName() : QString();
    const QString generic = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return name.isEmpty() ? generic : generic + QLatin1Char('/') + name;
}

// A quit signal ends the program within 2 s even while the GUI thread is
// held in a call it cannot leave: once it has used no processor time for the
// first span after the signal, the quit watch ends the program without it,
// its own work bounded by the third (see appPlatform::startQuitWatch). A save
// on a slow disk is waited for up to the second span: its sync takes seconds
// and comes back, and the process could not end before it anyway.
constexpr int kGuiStillMs = 1300;
constexpr int kSaveMs = 10000;
constexpr int kForcedEndMs = 400;
constexpr auto kForcedReleaseBound = std::chrono::milliseconds(300);
// How long the start waits for the bus daemons, both at once; on the GUI
// thread.
constexpr int kBusAnswerMs = 1000;

void endWithoutTheGuiThread()
{
    MainHidInterFace::releaseOpenKeyboardsAtForcedQuit(kForcedReleaseBound);
    // As at every quit: what still waits behind the launch helper is started.
    processSpawn::startQueuedAtQuit();
}

} // namespace

int main(int argc, char* argv[])
{
    // Before any thread (the launch helper's below): the main thread lets the
    // transport's wake through, and one sent before a keyboard opens would
    // otherwise end the program.
    appPlatform::installThreadWake();
    // First, while this is the only thread and the limits are still those the
    // program was started with: the programs that keys and buttons start get
    // them back from this helper.
    processSpawn::startHelper();
    appPlatform::installCrashHandler();
    // A logout, kill or any other signal that would end the program is kept
    // from here on until the program can end through its own quit, instead
    // of ending it without the stop line. After the helper is split off: it
    // must not share the quit pipe.
    appPlatform::installQuitSignalHandlers();
    appPlatform::startQuitWatch(kGuiStillMs, kSaveMs, endWithoutTheGuiThread, kForcedEndMs);

    const QString data = dataFolder(argc > 0 ? argv[0] : nullptr);
    if (!startDataFolder::usable(data, argc, argv))
        return 1;

    AppSingleInstanceLock instanceLock(QStringLiteral("ZQ Keyboard1.0"), heldDataFolder::opened(data));
    if (!instanceLock.tryLock()) {
        diagnostics::debug(QStringLiteral("--------------- EXE already runing -----------------"));
        return -1;
    }

    if (getSystemVersion() != 1)
        QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);

    // Before the application object: Qt's platform (its input method, then
    // accessibility at the first widget) connects to the session bus by
    // itself and would wait for a silent daemon for good. The system bus,
    // which the window's build asks logind on, is asked at the same time; a
    // quit signal ends the wait, and the application object then ends the
    // start before any keyboard is opened.
    busProbe::askBothBusesAtStart(kBusAnswerMs);
    busProbe::keepQtOffSilentSessionBus(kBusAnswerMs);

    int code = 0;
    {
        DAppllication app(QStringLiteral("ZQ Keyboard1.0.0.0"), argc, argv);
        code = app.exec();
    }
    // After the window and its key engines have gone, so no press is left
    // between them and the launcher: what still waits behind the launch
    // helper is started now, without waiting for it.
    processSpawn::startQueuedAtQuit();
    return code;
}
