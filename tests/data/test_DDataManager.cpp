#include "DDataManager.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace {

// The data folder is under this test's own XDG_DATA_HOME in the build tree; it
// is emptied before any test so that earlier runs leave no start lines behind.
class FreshDataFolder : public ::testing::Environment
{
public:
    void SetUp() override
    {
        const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
        ASSERT_TRUE(data.contains(QStringLiteral("test-home"))) << data.toStdString();
        QDir(data).removeRecursively();
    }
};
::testing::Environment* const freshDataFolder = ::testing::AddGlobalTestEnvironment(new FreshDataFolder);

QStringList g_messages;

void collect(QtMsgType, const QMessageLogContext&, const QString& text)
{
    g_messages.append(text);
}

// Creates the data object on its first call, with the debug output of the
// construction collected, and returns that output on every call.
const QStringList& creationMessages()
{
    static const QStringList messages = [] {
        const QtMessageHandler previous = qInstallMessageHandler(collect);
        DDataManager::instance();
        qInstallMessageHandler(previous);
        return g_messages;
    }();
    return messages;
}

QString dataDir()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

// The one log file of this run: the folder was emptied before the run, so the
// test never has to guess the date the object saw.
QString logFile()
{
    const QDir logDir(dataDir() + QStringLiteral("/LogCollect"));
    const QStringList files = logDir.entryList({QStringLiteral("*_Log.txt")}, QDir::Files);
    return files.size() == 1 ? logDir.filePath(files.first()) : QString();
}

QList<QByteArray> logLines()
{
    QFile f(logFile());
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QList<QByteArray> lines = f.readAll().split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

int startLineCount()
{
    int n = 0;
    for (const QByteArray& line : logLines())
        n += line.contains("Start collect log:") ? 1 : 0;
    return n;
}

} // namespace

TEST(DDataManager, KeyNumMapIsEmptyBeforeItIsSet)
{
    creationMessages();
    EXPECT_TRUE(DDataManager::instance()->keyNumMap().isEmpty());
    EXPECT_TRUE(DDataManager::instance()->hidNameList().isEmpty());
    EXPECT_TRUE(DDataManager::instance()->likeNameMap().isEmpty());
}

TEST(DDataManager, CreatesItsFoldersUnderTheDataLocation)
{
    creationMessages();
    EXPECT_EQ(DDataManager::instance()->userConfigDir(), dataDir() + QStringLiteral("/UserConfig"));
    EXPECT_TRUE(QDir(dataDir() + QStringLiteral("/UserConfig")).exists());
    EXPECT_TRUE(QDir(dataDir() + QStringLiteral("/LogCollect")).exists());
    EXPECT_FALSE(logFile().isEmpty());
    // Profiles can carry typed text: the data folder is the user's alone.
    EXPECT_EQ(QFileInfo(dataDir()).permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup
                                                     | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther),
              QFile::Permissions());
}

TEST(DDataManager, SecondInstanceIsTheSameObjectAndWritesNoSecondStartLine)
{
    creationMessages();
    DDataManager* first = DDataManager::instance();
    EXPECT_EQ(startLineCount(), 1);
    EXPECT_EQ(DDataManager::instance(), first);
    EXPECT_EQ(startLineCount(), 1);
}

TEST(DDataManager, StartLineFormat)
{
    creationMessages();
    const QList<QByteArray> lines = logLines();
    ASSERT_FALSE(lines.isEmpty());
    const QRegularExpression start(QStringLiteral(
        "^\\d{4}-[1-9]\\d?-[1-9]\\d? \\d\\d:\\d\\d:\\d\\d__"
        "\\*{20}-{20}Start collect log:\\d{4}/\\d\\d/\\d\\d \\d\\d:\\d\\d:\\d\\d \\S+$"));
    EXPECT_TRUE(start.match(QString::fromUtf8(lines.first())).hasMatch()) << lines.first().toStdString();
}

TEST(DDataManager, WriteLogIsOnDiskAtOnceAsUtf8)
{
    creationMessages();
    const QString text = QStringLiteral("event caf\u00e9 %1").arg(QDateTime::currentMSecsSinceEpoch());
    DDataManager::instance()->writeLog(text);
    const QList<QByteArray> lines = logLines();
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_TRUE(lines.last().endsWith("__" + text.toUtf8())) << lines.last().toStdString();
}

// The embedded font is not shipped: its loading fails and both fonts fall back.
TEST(DDataManager, MissingEmbeddedFontFallsBack)
{
    EXPECT_TRUE(creationMessages().contains(QStringLiteral("Failed to load font.")))
        << creationMessages().join(QLatin1Char('|')).toStdString();
    DDataManager* data = DDataManager::instance();
    data->setUseLocalFont(true);
    EXPECT_EQ(data->font().family(), QStringLiteral("Microsoft YaHei"));
    data->setUseLocalFont(false);
    EXPECT_EQ(data->font().family(), QStringLiteral("Microsoft YaHei"));
}
