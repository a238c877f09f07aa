/*
 * Reads the supported keyboards from the embedded device list and logs any load that does not end
 * Loaded.
 */
#include "builtInDeviceList.h"

#include "diagnostics.h"
#include "xmlInterface.h"

#include <QFile>

QList<hidListItem> readBuiltInDeviceList()
{
    const QString path = QStringLiteral(":/images/configDir/hidList.xml");
    QList<hidListItem> items;
    xmlReadResult read;
    // The items come back as the reader left them, whatever the status.
    xmlInterface().SelectHidList(QFile::encodeName(path), items, &read);
    if (read.status != xmlFileStatus::Loaded)
        diagnostics::logFailure(QStringLiteral("Device list not read, no keyboard is supported"), path, read.reason);
    return items;
}
