#pragma once
// A settings file of the program's (ProfileConfig.ini) as a test looks at it
// while the program keeps a settings object of its own on it. Settings
// objects of one process on one path share Qt's copy of the file, which Qt
// reads again only when the file's size or time stamp changed: two rewrites
// of one size within the file system's time step look like none, and a look
// through such an object may give a value from before. Each look here reads
// the file as it is now, on a copy under a name nothing else uses. A change
// is made through a settings object on the file itself, so the program's
// copy of it has the change.

#include <QFile>
#include <QSettings>
#include <QString>
#include <QTemporaryDir>
#include <QVariant>

#include <utility>

namespace quorixtest {

class SettingsOnDisk
{
public:
    explicit SettingsOnDisk(QString path)
        : m_path(std::move(path))
    {
    }

    QVariant value(const QString& key, const QVariant& defaultValue = QVariant()) const
    {
        return look([&](const QSettings& read) { return read.value(key, defaultValue); });
    }
    bool contains(const QString& key) const
    {
        return look([&](const QSettings& read) { return QVariant(read.contains(key)); }).toBool();
    }
    void setValue(const QString& key, const QVariant& value) const
    {
        QSettings(m_path, QSettings::IniFormat).setValue(key, value);
    }
    void remove(const QString& key) const { QSettings(m_path, QSettings::IniFormat).remove(key); }

private:
    template <typename Look>
    QVariant look(Look&& at) const
    {
        const QTemporaryDir dir;
        const QString copy = dir.filePath(QStringLiteral("copy.ini"));
        // A file that is not there reads as empty, as through the file's own name.
        QFile::copy(m_path, copy);
        const QSettings read(copy, QSettings::IniFormat);
        return at(read);
    }

    QString m_path;
};

} // namespace quorixtest
