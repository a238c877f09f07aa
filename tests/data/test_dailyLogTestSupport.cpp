// The fixture that reads the daily log: a test sees the lines it caused and
// no others, whatever logs of other days the data folder holds and whichever
// day's file the lines went to.

#include "DDataManager.h"
#include "LogCollectClass.h"
#include "dailyLogTestSupport.h"
#include "diagnostics.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace {

QString logFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/LogCollect");
}

} // namespace

// A build folder used the day before holds that day's log; once it is longer
// than today's, the lines of a test were looked for past the end of today's.
TEST(DailyLogTest, ALongerLogOfAnEarlierDayHidesNothing)
{
    DDataManager::instance(); // the log folder is there
    const QString earlier = logFolder() + QLatin1Char('/') + LogCollectClass::fileNameFor(QDate(2001, 2, 3));
    QFile file(earlier);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    const QByteArray old = QByteArray("2001-2-3 10:00:00__a line of that day\n").repeated(2000);
    ASSERT_EQ(file.write(old), old.size());
    file.close();

    const auto mark = dailyLogTest::mark();
    diagnostics::log(QStringLiteral("written by this test"));
    EXPECT_EQ(dailyLogTest::textsSince(mark), QStringList{QStringLiteral("written by this test")});
    QFile::remove(earlier);
}

// A run that crosses midnight: the lines after the mark went to a file of
// the next day, which was not there when the mark was taken.
TEST(DailyLogTest, LinesOfTheNextDayAreReadFromItsStart)
{
    DDataManager::instance();
    diagnostics::log(QStringLiteral("before the mark"));
    const auto mark = dailyLogTest::mark();
    diagnostics::log(QStringLiteral("the day before midnight"));
    const QDate next = QDate::currentDate().addDays(1);
    {
        LogCollectClass nextDay;
        ASSERT_EQ(nextDay.openLogFile(QFile::encodeName(logFolder()).constData(), true, next), 0);
        nextDay.writeLine("the day after midnight");
    }
    EXPECT_EQ(dailyLogTest::textsSince(mark),
              (QStringList{QStringLiteral("the day before midnight"), QStringLiteral("the day after midnight")}));
    QFile::remove(logFolder() + QLatin1Char('/') + LogCollectClass::fileNameFor(next));
}
