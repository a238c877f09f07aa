// The diagnostics helper: the shape of its failure lines, which channel each
// call reaches, and the file steps that say their own failures in the log.

#include "DDataManager.h"
#include "diagnostics.h"
#include "dailyLogTestSupport.h"

#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>

namespace {

QStringList g_debugLines;

void collect(QtMsgType, const QMessageLogContext&, const QString& text)
{
    g_debugLines.append(text);
}

// Runs what, returning the debug lines and the daily log lines it caused.
template <typename What>
std::pair<QStringList, QStringList> channelsOf(What&& what)
{
    DDataManager::instance(); // its start line belongs to no test
    const qint64 before = dailyLogTest::size();
    g_debugLines.clear();
    const QtMessageHandler previous = qInstallMessageHandler(collect);
    what();
    qInstallMessageHandler(previous);
    return {g_debugLines, dailyLogTest::textsSince(before)};
}

} // namespace

TEST(Diagnostics, FailureLinesCarryWhatFileAndReason)
{
    const struct {
        const char* what;
        const char* file;
        const char* reason;
        const char* line;
    } cases[] = {
        {"Folder not created", "/a/b", "Permission denied (errno 13)", "Folder not created: /a/b (Permission denied (errno 13))"},
        {"XML save failed", "/x.xml", "", "XML save failed: /x.xml"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(diagnostics::failure(c.what, c.file, c.reason), QString::fromUtf8(c.line));
    EXPECT_TRUE(diagnostics::errnoText(ENOENT).endsWith(QStringLiteral(" (errno 2)")));
    EXPECT_EQ(diagnostics::errnoText(0), QStringLiteral("reason unknown"));
}

TEST(Diagnostics, DebugReachesOnlyTheDebugOutputAndLogReachesBoth)
{
    const auto debugOnly = channelsOf([] { diagnostics::debug(QStringLiteral("only debug \u00e9")); });
    EXPECT_EQ(debugOnly.first, QStringList{QStringLiteral("only debug \u00e9")});
    EXPECT_TRUE(debugOnly.second.isEmpty()) << debugOnly.second.join('\n').toStdString();

    const auto both = channelsOf([] { diagnostics::log(QStringLiteral("in both \u00e9")); });
    EXPECT_EQ(both.first, QStringList{QStringLiteral("in both \u00e9")});
    EXPECT_EQ(both.second, QStringList{QStringLiteral("in both \u00e9")});
}

TEST(Diagnostics, AFolderThatCannotBeMadeIsLoggedWithItsReason)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString blocker = dir.filePath(QStringLiteral("file"));
    {
        QFile f(blocker);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const QString folder = blocker + QStringLiteral("/sub");
    bool made = true;
    const auto out = channelsOf([&] { made = diagnostics::makeFolder(folder); });
    EXPECT_FALSE(made);
    ASSERT_EQ(out.second.size(), 1) << out.second.join('\n').toStdString();
    EXPECT_EQ(out.second.first(),
              QStringLiteral("Folder not created: %1 (%2)").arg(folder, diagnostics::errnoText(ENOTDIR)));

    const auto fine = channelsOf([&] { made = diagnostics::makeFolder(dir.filePath(QStringLiteral("a/b"))); });
    EXPECT_TRUE(made);
    EXPECT_TRUE(fine.second.isEmpty());
}

TEST(Diagnostics, AFailedCopyIsLoggedAndLeavesNoTarget)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("copy.xml"));
    bool copied = true;
    const auto out = channelsOf([&] { copied = diagnostics::copyFile(QStringLiteral(":/no/such/file.xml"), target); });
    EXPECT_FALSE(copied);
    EXPECT_FALSE(QFile::exists(target));
    ASSERT_EQ(out.second.size(), 1);
    EXPECT_TRUE(out.second.first().startsWith(QStringLiteral("File not copied: :/no/such/file.xml -> ") + target + " ("))
        << out.second.first().toStdString();
}

TEST(Diagnostics, SettingsThatCannotBeWrittenAreLogged)
{
    QTemporaryDir dir;
    // A folder where the settings file belongs: the write fails.
    const QString path = dir.filePath(QStringLiteral("ProfileConfig.ini"));
    ASSERT_TRUE(QDir().mkdir(path));
    QSettings settings(path, QSettings::IniFormat);
    settings.setValue(QStringLiteral("Profile/lightOpenOrClose"), 1);
    settings.sync();
    bool ok = true;
    const auto out = channelsOf([&] { ok = diagnostics::settingsOk(settings, QStringLiteral("Keyboard settings")); });
    EXPECT_FALSE(ok);
    ASSERT_EQ(out.second.size(), 1);
    EXPECT_EQ(out.second.first(), QStringLiteral("Keyboard settings not read or written: %1 (no access)").arg(path));
}
