/*
 * Tests a daily log writer. openLogFile takes a folder as an encoded byte path, an enable flag and
 * a day, and opens that day's file for appending; writeLine then adds "date time__text" lines and
 * writeText adds raw text. Each fixture test gets a fresh temporary folder and reads the file back
 * under the name fileNameFor gives for the day. The tests fix the line format, that a line is on
 * disk as soon as it is written, that reopening appends, that the opening day's file stays in use
 * past midnight, and that after a failed or disabled open later writes do nothing.
 */
#include "LogCollectClass.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A fixed day keeps file names and lines predictable; 5 January has a one-digit month and day,
// which shows the missing leading zeros.
const QDate kDay(2020, 1, 5);

// Returns an empty array when the file cannot be opened, so a missing file compares equal to an
// empty one.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

class LogFolder : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    // openLogFile takes the folder as bytes, so the temporary path is encoded with
    // QFile::encodeName.
    QByteArray folder() const { return QFile::encodeName(dir.path()); }
    QString logPath(const QDate& day = kDay) const
    {
        return dir.path() + QLatin1Char('/') + LogCollectClass::fileNameFor(day);
    }
};

} // namespace

TEST(LogCollectFileName, HasNoLeadingZeros)
{
    EXPECT_EQ(LogCollectClass::fileNameFor(QDate(2020, 1, 5)), QStringLiteral("2020-1-5_Log.txt"));
    EXPECT_EQ(LogCollectClass::fileNameFor(QDate(2020, 11, 23)), QStringLiteral("2020-11-23_Log.txt"));
}

TEST_F(LogFolder, LineFormats)
{
    struct Case { QDateTime at; const char* text; const char* line; };
    // The date part has no leading zeros but the time part keeps them, so 7:05:09 becomes
    // "07:05:09"; an empty text still gets the "__" and the newline.
    const std::vector<Case> cases = {
        {QDateTime(kDay, QTime(7, 5, 9)), "text", "2020-1-5 07:05:09__text\n"},
        {QDateTime(QDate(2020, 11, 23), QTime(23, 59, 59)), "late", "2020-11-23 23:59:59__late\n"},
        {QDateTime(QDate(2021, 12, 1), QTime(0, 0, 0)), "", "2021-12-1 00:00:00__\n"},
    };
    LogCollectClass log;
    // A return of 0 means the file was opened.
    ASSERT_EQ(log.openLogFile(folder().constData(), true, kDay), 0);
    QByteArray want;
    for (const Case& c : cases) {
        log.writeLine(c.text, c.at);
        want += c.line;
    }
    EXPECT_EQ(readAll(logPath()), want);
}

// The log exists to explain crashes, so a line must be in the file as soon as
// writeLine returns, with the writer still open.
TEST_F(LogFolder, LineIsOnDiskRightAfterWriting)
{
    LogCollectClass log;
    ASSERT_EQ(log.openLogFile(folder().constData(), true, kDay), 0);
    log.writeLine("first", QDateTime(kDay, QTime(7, 5, 9)));
    EXPECT_EQ(readAll(logPath()), QByteArray("2020-1-5 07:05:09__first\n"));
    log.writeLine("second", QDateTime(kDay, QTime(7, 5, 10)));
    EXPECT_TRUE(readAll(logPath()).endsWith("2020-1-5 07:05:10__second\n"));
}

TEST_F(LogFolder, LongLineIsWrittenWhole)
{
    // A 20000-character text must come out whole, with nothing cut off.
    const std::string text(20000, 'x');
    LogCollectClass log;
    ASSERT_EQ(log.openLogFile(folder().constData(), true, kDay), 0);
    log.writeLine(text.c_str(), QDateTime(kDay, QTime(7, 5, 9)));
    EXPECT_EQ(readAll(logPath()), QByteArray("2020-1-5 07:05:09__") + QByteArray::fromStdString(text) + '\n');
}

TEST_F(LogFolder, TwoRunsOnOneDayAppendToOneFile)
{
    {
        // This writer is destroyed at the end of its block, before the second one opens the same
        // day's file.
        LogCollectClass first;
        ASSERT_EQ(first.openLogFile(folder().constData(), true, kDay), 0);
        first.writeLine("run one", QDateTime(kDay, QTime(7, 5, 9)));
    }
    LogCollectClass second;
    ASSERT_EQ(second.openLogFile(folder().constData(), true, kDay), 0);
    second.writeLine("run two", QDateTime(kDay, QTime(8, 0, 0)));
    EXPECT_EQ(readAll(logPath()), QByteArray("2020-1-5 07:05:09__run one\n2020-1-5 08:00:00__run two\n"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1);
}

// A run that goes on past midnight keeps the file of the day it opened.
TEST_F(LogFolder, LineAfterMidnightStaysInTheStartDaysFile)
{
    LogCollectClass log;
    ASSERT_EQ(log.openLogFile(folder().constData(), true, kDay), 0);
    // The line carries the next day's date but still goes into the file of kDay.
    log.writeLine("next day", QDateTime(kDay.addDays(1), QTime(0, 0, 1)));
    EXPECT_EQ(readAll(logPath()), QByteArray("2020-1-6 00:00:01__next day\n"));
    EXPECT_FALSE(QFile::exists(logPath(kDay.addDays(1))));
}

TEST_F(LogFolder, WriteTextAppendsUnchanged)
{
    LogCollectClass log;
    ASSERT_EQ(log.openLogFile(folder().constData(), true, kDay), 0);
    // writeText adds no timestamp and no newline, so its text runs straight into whatever is
    // written next.
    log.writeText("raw");
    log.writeLine("line", QDateTime(kDay, QTime(7, 5, 9)));
    log.writeText("tail");
    EXPECT_EQ(readAll(logPath()), QByteArray("raw2020-1-5 07:05:09__line\ntail"));
}

// Even root cannot create a file below a regular file, so this folder is
// unusable whoever runs the test.
TEST_F(LogFolder, UnopenableFolderGives201AndLaterLinesDoNothing)
{
    QFile blocker(dir.path() + QStringLiteral("/notAFolder"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // The path of a regular file is used as the folder, so no log file can be created under it.
    const QByteArray badFolder = QFile::encodeName(blocker.fileName());

    LogCollectClass log;
    ::testing::internal::CaptureStdout();
    // Failure shows up both in the return code and as a message on standard output.
    const int result = log.openLogFile(badFolder.constData(), true, kDay);
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(result, LogCollectClass::kOpenFailed);
    EXPECT_EQ(result, 201);
    EXPECT_EQ(out, "The file can not be opened.\n");

    log.writeLine("lost", QDateTime(kDay, QTime(7, 5, 9)));
    log.writeText("lost");
    EXPECT_EQ(readAll(blocker.fileName()), QByteArray());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("notAFolder")});
}

TEST_F(LogFolder, DisabledLogOpensNothing)
{
    LogCollectClass log;
    // A disabled log still returns 0, but it creates no file.
    EXPECT_EQ(log.openLogFile(folder().constData(), false, kDay), 0);
    log.writeLine("nothing", QDateTime(kDay, QTime(7, 5, 9)));
    EXPECT_FALSE(QFile::exists(logPath()));
}

TEST(LogCollectClass, WritingBeforeOpeningDoesNothing)
{
    LogCollectClass log;
    // Writing with no file open must not crash; writeLine here relies on its default time.
    log.writeLine("nowhere");
    log.writeText("nowhere");
    SUCCEED();
}
