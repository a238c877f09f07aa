#include "appLauncher.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>
#include <QUrl>

appLauncher::~appLauncher() = default;

bool appLauncher::launch(const QString& path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    if (info.isFile() && info.isExecutable())
        return QProcess::startDetached(info.absoluteFilePath(), QStringList());
    return QDesktopServices::openUrl(QUrl::fromLocalFile(info.absoluteFilePath()));
}
