#include "startDataFolder.h"

#include "appPlatformQuitSignals.h"
#include "diagnostics.h"
#include "heldDataFolder.h"

#include <QApplication>
#include <QMessageBox>

namespace startDataFolder {

QString refusalText(const QString& folder, const QString& reason)
{
    return QObject::tr("The data folder %1 is not used: it is %2. Nothing has been written there.")
        .arg(folder, reason);
}

bool usable(const QString& folder, int& argc, char** argv)
{
    const QString reason = heldDataFolder::hold(folder);
    if (reason.isNull())
        return true;
    // Not the daily log: it lives in that folder.
    const QString text = refusalText(folder, reason);
    diagnostics::debug(text);
    // Said where the user sees it: a program started from the desktop or at
    // login has no terminal.
    QApplication app(argc, argv);
    QMessageBox box(QMessageBox::Critical, QObject::tr("Data folder not used"), text, QMessageBox::Ok);
    // A logout or kill while the box stands ends the program as the box would.
    appPlatform::QuitSignals quit;
    QObject::connect(&quit, &appPlatform::QuitSignals::quitRequested, &box, &QMessageBox::reject);
    box.exec();
    return false;
}

} // namespace startDataFolder
