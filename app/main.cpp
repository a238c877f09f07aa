#include "DAppllication.h"
#include "appPlatformCrash.h"
#include "appPlatformQuitSignals.h"
#include "appPlatformSingleInstance.h"
#include "appPlatformSystem.h"
#include "diagnostics.h"
#include "processSpawn.h"
#include "startDataFolder.h"

#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

// The data folder the application object will use (no organisation name, the
// program's file name as application name), named before that object exists.
QString dataFolder(const char* program)
{
    const QString name = program ? QFileInfo(QFile::decodeName(program)).fileName() : QString();
    const QString generic = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return name.isEmpty() ? generic : generic + QLatin1Char('/') + name;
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

    if (!startDataFolder::usable(dataFolder(argc > 0 ? argv[0] : nullptr), argc, argv))
        return 1;

    AppSingleInstanceLock instanceLock(QStringLiteral("ZQ Keyboard1.0"), dataFolder(argc > 0 ? argv[0] : nullptr));
    if (!instanceLock.tryLock()) {
        diagnostics::debug(QStringLiteral("--------------- EXE already runing -----------------"));
        return -1;
    }

    if (getSystemVersion() != 1)
        QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);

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
