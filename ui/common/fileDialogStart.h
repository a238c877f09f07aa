#pragma once
// Where the export and import dialogs start: the desktop folder when there is
// one, else the home folder. Handed a folder that does not exist, a file
// dialog opens elsewhere and types the folder's name into its name field.

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QString>

namespace fileDialogStart {

inline QString folder()
{
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    if (!desktop.isEmpty() && QFileInfo(desktop).isDir())
        return desktop;
    return QDir::homePath();
}

} // namespace fileDialogStart
