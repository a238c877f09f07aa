// The data folder the start looked at is the one used for the whole run.

#include "DDataManager.h"
#include "LogCollectClass.h"
#include "childProcess.h"
#include "diagnostics.h"
#include "heldDataFolder.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr uid_t kNobody = 65534;

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<none>");
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

// With the user's data folder in a folder others can write that is not
// sticky, another user who swapped it for a link of theirs right after the
// start's look got the daily log, and the user loaded the profiles they put
// there (whose launch keys ran their programs): the look was by the path, and
// every later open walked the path again. Every open goes through the folder
// the look found now: what the other user's link leads to is neither read nor
// written, and the lines the user reads still name the folder by its path.
TEST(HeldDataFolder, AFolderSwappedAfterTheStartsLookIsNotTheOneUsed)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs root to act as another user";
    }
    QTemporaryDir shared;
    QTemporaryDir elsewhere;
    ASSERT_EQ(::chmod(QFile::encodeName(shared.path()).constData(), 0777), 0);
    qputenv("XDG_DATA_HOME", QFile::encodeName(shared.path()));
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    ASSERT_TRUE(data.startsWith(shared.path() + QLatin1Char('/')));
    const QString moved = data + QStringLiteral(".moved");
    const QString theirs = elsewhere.filePath(QStringLiteral("theirs"));
    const QString profile = QStringLiteral("/UserConfig/Board26/quorixProFile.xml");

    ASSERT_TRUE(QDir().mkpath(QFileInfo(data + profile).path()));
    ASSERT_TRUE(writeFile(data + profile, "<mine/>\n"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(theirs + profile).path()));
    ASSERT_TRUE(writeFile(theirs + profile, "<theirs/>\n"));
    ASSERT_EQ(::system(QFile::encodeName(QStringLiteral("chown -R %1:%1 '%2'").arg(kNobody).arg(theirs)).constData()),
              0);

    ASSERT_EQ(heldDataFolder::hold(data), QString());
    const quorixtest::ChildEnd swap = quorixtest::runInChild(
        [] { return ::setgid(kNobody) == 0 && ::setuid(kNobody) == 0; },
        [&] {
            return ::rename(QFile::encodeName(data).constData(), QFile::encodeName(moved).constData()) == 0
                && ::symlink(QFile::encodeName(theirs).constData(), QFile::encodeName(data).constData()) == 0;
        });
    ASSERT_TRUE(swap.exited && swap.result) << "the other user could not swap the folder";

    // What the start does after its look: the data object makes its folders
    // and opens the day's log; then settings are written and a profile read.
    DDataManager* const manager = DDataManager::instance();
    const QString userConfig = manager->userConfigDir();
    EXPECT_TRUE(diagnostics::writeSettings(userConfig + QStringLiteral("/QuorixConfig.ini"),
                                           {{QStringLiteral("Language/selectLanguageIndex"), 3}},
                                           QStringLiteral("Settings")));
    EXPECT_EQ(fileBytes(QFileInfo(userConfig).path() + profile), "<mine/>\n");
    diagnostics::logFailure(QStringLiteral("Profile not loaded"), userConfig + QStringLiteral("/Board26"),
                            QStringLiteral("a reason"));

    const QString log = QStringLiteral("/LogCollect/") + LogCollectClass::fileNameFor(QDate::currentDate());
    EXPECT_FALSE(QFile::exists(theirs + log));
    EXPECT_FALSE(QFile::exists(theirs + QStringLiteral("/UserConfig/QuorixConfig.ini")));
    EXPECT_TRUE(fileBytes(moved + QStringLiteral("/UserConfig/QuorixConfig.ini")).contains("selectLanguageIndex=3"));
    const QByteArray lines = fileBytes(moved + log);
    EXPECT_TRUE(lines.contains("Start collect log:")) << lines.toStdString();
    EXPECT_TRUE(lines.contains(QFile::encodeName(QStringLiteral("Profile not loaded: %1/UserConfig/Board26 (a reason)")
                                                     .arg(data))))
        << lines.toStdString();
    EXPECT_EQ(fileBytes(theirs + profile), "<theirs/>\n");
    // Another descriptor's name is not the folder's.
    const QString opened = QFileInfo(userConfig).path();
    EXPECT_EQ(heldDataFolder::shown(opened + QStringLiteral("7/x ") + opened),
              opened + QStringLiteral("7/x ") + data);
}
