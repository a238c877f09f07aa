// The real program started on user settings that begin with a UTF-8 BOM, as
// some editors save them, and hold none of the program's sections: each
// start's writes put their sections in front of the BOM and were refused
// ("not in INI format", twice a start), so nothing was kept and the
// autostart entry was made again at every start. The sections now go in
// after the BOM, the user's values read as they did, and the second start
// finds its choices kept.

#include "quorixProcess.h"

#include <QDir>
#include <QFile>
#include <QSettings>

#include <gtest/gtest.h>

namespace {

constexpr int kStartMs = 60000; // start-up with its 1500 ms serial wait, on a loaded machine
const char kSerial[] = "0123456789ABCDEFfedcba9876543210";

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<none>");
}

TEST(StartSettingsFile, ABomLedFileIsWrittenAfterItsBomAndKept)
{
    QuorixProcess program(QStringLiteral("model=Board26|serial=") + QLatin1String(kSerial));
    const QString config = program.dataFolder() + QStringLiteral("/UserConfig");
    ASSERT_TRUE(QDir().mkpath(config));
    const QString settings = config + QStringLiteral("/QuorixConfig.ini");
    const QByteArray bom("\xEF\xBB\xBF");
    {
        QFile file(settings);
        const QByteArray users = bom + "[Mine]\nname=caf\xC3\xA9\n";
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(users) == users.size());
    }
    for (const int start : {1, 2}) {
        SCOPED_TRACE(start == 1 ? "the first start" : "the second start");
        ASSERT_TRUE(program.start());
        ASSERT_TRUE(program.waitLoaded(QStringLiteral("Board26"), QLatin1String(kSerial), kStartMs));
        ASSERT_TRUE(program.terminate(kStartMs));
        const QString log = program.dailyLogText();
        EXPECT_FALSE(log.contains(QStringLiteral("User settings not written"))) << log.right(3000).toStdString();
        const QByteArray bytes = fileBytes(settings);
        EXPECT_TRUE(bytes.startsWith(bom + '[')) << bytes.toPercentEncoding(" []=").constData();
        {
            const QSettings read(settings, QSettings::IniFormat);
            EXPECT_EQ(read.value(QStringLiteral("Mine/name")).toString(), QStringLiteral("caf\u00e9"));
            for (const char* key : {"AutoStart/isAutoStart", "MinimizeToTray/isMinimizeToTray",
                                    "CloseToTray/isCloseToTray", "Language/selectLanguageIndex"})
                EXPECT_TRUE(read.contains(QLatin1String(key))) << key;
        }
        // The first start makes the autostart entry; a later one finds the
        // choice kept and leaves it to the user.
        EXPECT_EQ(QFile::exists(program.autostartEntry()), start == 1);
        QFile::remove(program.autostartEntry());
    }
}

} // namespace
