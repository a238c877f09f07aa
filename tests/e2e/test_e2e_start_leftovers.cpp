// The real program started on what a kill of the run before left in its
// settings folder: a settings lock without a process id, which held the start
// for Qt's 30 s stale-lock time, and whole side files of saves cut short
// before their rename, which no start removed. Both go, and the log says so;
// files the program's saves do not make stay as they are.

#include "quorixProcess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

constexpr int kStartMs = 60000; // start-up with its 1500 ms serial wait, on a loaded machine
const char kSerial[] = "0123456789ABCDEFfedcba9876543210";

bool writeFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

TEST(LeftoversOfAKill, AreRemovedAtTheNextStart)
{
    QuorixProcess program(QStringLiteral("model=Board26|serial=") + QLatin1String(kSerial));
    const QString config = program.dataFolder() + QStringLiteral("/UserConfig");
    const QString keyboard = config + QStringLiteral("/Board26/") + QLatin1String(kSerial);
    ASSERT_TRUE(QDir().mkpath(keyboard));
    const struct {
        QString path;
        QByteArray content;
        bool removed;
    } files[] = {
        {config + QStringLiteral("/QuorixConfig.ini.lock"), "", true},
        {keyboard + QStringLiteral("/ProfileConfig.ini.lock"), "", true},
        {keyboard + QStringLiteral("/quorixProFile.xml.ncIZHo"), QByteArray(14000, ' '), true},
        {config + QStringLiteral("/quorixMacro.xml.AbCdEf"), "<Parameters />", true},
        {config + QStringLiteral("/QuorixConfig.ini.QwErTy"), "[Language]", true},
        {keyboard + QStringLiteral("/ProfileConfig.ini.zzzzzz"), "[Profile]", true},
        // Not of the program's saves: another name, another folder, another pattern.
        {keyboard + QStringLiteral("/quorixProFile.xml.bak"), "kept", false},
        {keyboard + QStringLiteral("/quorixProFile.xml.ncIZH"), "kept", false},
        {keyboard + QStringLiteral("/quorixProFile.xml.ncIZH0"), "kept", false},
        {keyboard + QStringLiteral("/quorixProFile.xml.ncIZHoo"), "kept", false},
        {keyboard + QStringLiteral("/quorixProFile.20261216-010203.xml"), "kept", false},
        {keyboard + QStringLiteral("/quorixMacro.xml.AbCdEf"), "kept", false},
        {config + QStringLiteral("/quorixProFile.xml.AbCdEf"), "kept", false},
        {config + QStringLiteral("/notes.txt.AbCdEf"), "kept", false},
        {config + QStringLiteral("/QuorixConfig.ini.lock.AbCdEf"), "kept", false},
        {config + QStringLiteral("/other.ini.lock"), "kept", false},
    };
    for (const auto& f : files)
        ASSERT_TRUE(writeFile(f.path, f.content)) << f.path.toStdString();

    ASSERT_TRUE(program.start());
    ASSERT_TRUE(program.waitLoaded(QStringLiteral("Board26"), QLatin1String(kSerial), kStartMs));
    const QString log = program.dailyLogText();
    for (const auto& f : files) {
        SCOPED_TRACE(f.path.toStdString());
        if (f.removed) {
            // The running program takes settings locks of its own for a moment.
            EXPECT_TRUE(QuorixProcess::waitFor([&] { return !QFileInfo::exists(f.path); }, kStartMs));
            EXPECT_TRUE(log.contains(QStringLiteral(" removed: ") + f.path)) << log.right(3000).toStdString();
        } else {
            EXPECT_EQ(QuorixProcess::readWhole(f.path), f.content);
        }
    }
    ASSERT_TRUE(program.terminate(kStartMs));
}

} // namespace
