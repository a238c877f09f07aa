#pragma once
// Reading the daily log that the code under test wrote: the event texts of the
// lines added to the test's own data folder's log files since a mark, so a
// test sees only what it caused. Every day's file is looked at, not the newest
// alone: the folder keeps the logs of earlier days (longer ones, or ones
// touched later), and a run that crosses midnight writes a file of a day that
// was not there at the mark.

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QStandardPaths>
#include <QStringList>

#include <algorithm>

namespace dailyLogTest {

// The size of every log file at the time of the mark, by name.
using Mark = QMap<QString, qint64>;

inline QString folder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/LogCollect");
}

// The log files, oldest day first ("2020-1-5_Log.txt" does not sort by name).
inline QStringList files()
{
    QStringList names = QDir(folder()).entryList({QStringLiteral("*_Log.txt")}, QDir::Files);
    const auto day = [](const QString& name) { return QDate::fromString(name, QStringLiteral("yyyy-M-d'_Log.txt'")); };
    std::stable_sort(names.begin(), names.end(), [&](const QString& a, const QString& b) { return day(a) < day(b); });
    return names;
}

inline Mark mark()
{
    Mark sizes;
    for (const QString& name : files())
        sizes.insert(name, QFileInfo(folder() + QLatin1Char('/') + name).size());
    return sizes;
}

// What each line says after its time stamp, for the lines written since the
// mark, in the order of the days.
inline QStringList textsSince(const Mark& from)
{
    QStringList texts;
    for (const QString& name : files()) {
        QFile log(folder() + QLatin1Char('/') + name);
        if (!log.open(QIODevice::ReadOnly) || !log.seek(from.value(name, 0)))
            continue;
        for (const QByteArray& line : log.readAll().split('\n')) {
            const int mark = line.indexOf("__");
            if (mark >= 0)
                texts << QString::fromUtf8(line.mid(mark + 2));
        }
    }
    return texts;
}

} // namespace dailyLogTest
