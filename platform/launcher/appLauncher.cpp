#include "appLauncher.h"

#include "diagnostics.h"
#include "processSpawn.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>
#include <QUrl>

appLauncher::~appLauncher() = default;

bool appLauncher::launch(const QString& path)
{
    if (path.isEmpty())
        return false;
    // A relative path would name whatever lies under the program's working
    // directory at the moment of the press.
    const QFileInfo info(path);
    if (info.isRelative()) {
        diagnostics::log(QStringLiteral("Application not opened, its path is not absolute: ") + path);
        return false;
    }
    QString error;
    if (info.isFile() && info.isExecutable()) {
        if (processSpawn::startDetached(path, QStringList(), &error))
            return true;
        diagnostics::logFailure(QStringLiteral("Application not started"), path, error);
        return false;
    }
    // The desktop's opener, started like any program so it and what it opens
    // inherit nothing of ours. Without it, Qt's own way is all there is.
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty())
        return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    if (processSpawn::startDetached(opener, {path}, &error))
        return true;
    diagnostics::logFailure(QStringLiteral("File not opened"), path, error);
    return false;
}
