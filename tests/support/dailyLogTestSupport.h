#pragma once
// Reading the daily log that the code under test wrote: the newest log file of
// the test's own data folder, and the event texts of its lines after a given
// offset, so a test sees only what it caused.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>

namespace dailyLogTest {

// The newest daily log file; empty when there is none.
inline QString file()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
                           + QStringLiteral("/LogCollect");
    const QStringList files = QDir(folder).entryList({QStringLiteral("*_Log.txt")}, QDir::Files, QDir::Time);
    return files.isEmpty() ? QString() : folder + QLatin1Char('/') + files.first();
}

inline qint64 size()
{
    const QString path = file();
    return path.isEmpty() ? 0 : QFileInfo(path).size();
}

// What each line says after its time stamp, from offset on.
inline QStringList textsSince(qint64 offset)
{
    QStringList texts;
    QFile log(file());
    if (!log.open(QIODevice::ReadOnly) || !log.seek(offset))
        return texts;
    for (const QByteArray& line : log.readAll().split('\n')) {
        const int mark = line.indexOf("__");
        if (mark >= 0)
            texts << QString::fromUtf8(line.mid(mark + 2));
    }
    return texts;
}

} // namespace dailyLogTest
