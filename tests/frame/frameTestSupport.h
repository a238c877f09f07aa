#pragma once
// Helpers of the main-window tests: debug-output capture, the user settings
// file, the daily log.

#include <QMutex>
#include <QString>
#include <QStringList>
#include <QVariant>

// Collects the debug output while it exists (and still prints it).
class DebugCapture
{
public:
    DebugCapture();
    ~DebugCapture();

    QStringList lines() const;
    void clear();
    // The indexes of the first line containing each text, in order; -1 for a
    // text that does not come after the previous one.
    QList<int> orderOf(const QStringList& texts) const;
    int count(const QString& text) const;
};

QString userSettingsPath();
// Replaces the user settings file with these keys ("Group/key" -> value).
void writeUserSettings(const QVariantMap& values);
QVariant userSetting(const QString& key);
bool userSettingPresent(const QString& key);
QString autostartEntryPath();
// The text of the newest daily log file.
QString dailyLogText();
