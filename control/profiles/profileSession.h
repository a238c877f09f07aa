#pragma once
// The current keyboard's profile session: its folder (the model's folder, then
// one per serial number), its ProfileConfig.ini, the path of its profile file
// and the number of the current profile. The device page opens one session
// per keyboard it makes current and asks it for everything it stores; nothing
// here touches a widget.
//
// Paths of the profile file are in the local 8-bit encoding the store takes.

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QSettings>
#include <QString>

#include "profileModel.h"
#include "storeRecords.h"

#include <memory>
#include <optional>
#include <vector>

class xmlInterface;

class ProfileSession
{
public:
    ProfileSession();
    ~ProfileSession();

    // Makes <userConfigDir>/<model>/<serial> the folder (creating what is
    // missing) and opens its ProfileConfig.ini. Returns true when nothing is
    // at the profile file's path yet, so the caller creates the file.
    bool open(const QString& userConfigDir, const QString& model, const QString& serial);
    bool isOpen() const { return !m_folder.isEmpty(); }
    QString folder() const { return m_folder; }
    QByteArray profileXmlPath() const { return m_profileXmlPath; }
    // Points the session at another profile file for a while (a new one
    // being built beside the real one).
    void setProfileXmlPath(const QByteArray& path) { m_profileXmlPath = path; }
    // True when the profile file is there (a load or a switch may read it).
    bool hasProfileFile() const;

    // What the profile file holds, as a load finds it.
    enum class ProfileFileState {
        Usable,     // read, with at least one profile
        Missing,    // not there
        NoProfile,  // read as XML, but not one profile in it
        Broken,     // there, but not XML the store can read (empty, cut off, garbage)
        Refused,    // not opened at all (too large, not a regular file, no access)
    };
    struct ProfileFileCheck {
        ProfileFileState state = ProfileFileState::Missing;
        QString reason;  // why a file that is there cannot be used; empty otherwise
    };
    ProfileFileCheck checkProfileFile(xmlInterface& xml) const;
    // The same, from a read already made of the file.
    static ProfileFileCheck checkProfileFile(const xmlReadResult& read, const xmlNodeMap& profiles);

    // Moves the profile file to "<name>.<yyyyMMdd-HHmmss>.xml" in its folder,
    // "<name>.<yyyyMMdd-HHmmss>-2.xml" and on when that name is taken: a file
    // already there is never replaced. Returns the new path, or an empty one
    // when the file could not be moved (said in the daily log).
    QString moveProfileFileAside(const QDateTime& when);

    int profileIndex() const { return m_profileIndex; }
    void setProfileIndex(int profileIndex) { m_profileIndex = profileIndex; }
    QByteArray profileKey() const { return QByteArray::number(m_profileIndex); }

    // Values of the group "Profile" in ProfileConfig.ini; nothing without an
    // open session. A write is on disk when it returns.
    void writeValue(const char* key, int value);
    std::optional<int> readValue(const char* key) const;
    // The stored value, or the default, which is then written so the file
    // holds every key from here on.
    int restoreValue(const char* key, int defaultValue, const char* label);
    // The last profile of the keyboard, unless the profile file that was read
    // no longer holds it; otherwise the first profile in the profile file;
    // without that, the profile number stays.
    void restoreProfileIndex(xmlInterface* xml);
    // The same, from the profile file as last read.
    void restoreProfileIndex(const ProfileModel& model);
    // True only when the profile file was read and holds no profile of that
    // number; a file that is missing or unreadable tells nothing.
    bool isProfileMissing(xmlInterface& xml, int profileIndex) const;
    static bool isProfileMissing(const ProfileModel& model, int profileIndex);

    // The key items of the current profile, read from the file in one pass:
    // `records` as the file holds them, and one key per keyCode listed in the
    // profile, in file order, with the usage that text reads as and the
    // record that key takes: the first whose keyCode is that usage in plain
    // decimal, -1 when there is none (the key then stays without a function).
    struct ListedKey {
        QByteArray listedCode;
        int usage = 0;
        int record = -1;
    };
    struct KeyItems {
        QList<customKeyInfo> records;
        std::vector<ListedKey> keys;
    };
    KeyItems readKeyItems(xmlInterface& xml) const;

private:
    QString m_folder;
    std::unique_ptr<QSettings> m_config;
    // Each value this session wrote and the file took, while the file is
    // still the one that write made. A settings object sees a rewrite of
    // its file only by a new size or time stamp, and two rewrites of one
    // size within the file system's time step (a switch's index, then its
    // light type) look to it like none: it would go on reading the value
    // before. A file changed since (by the user, by anyone) is read again.
    struct FileStamp {
        qint64 device = -1, inode = -1, size = -1, changedNs = -1;
        bool operator==(const FileStamp& o) const
        {
            return device == o.device && inode == o.inode && size == o.size && changedNs == o.changedNs;
        }
    };
    FileStamp configStamp() const;
    void forgetWrittenIfChanged() const;
    mutable QHash<QString, int> m_written;
    FileStamp m_writtenStamp;
    QByteArray m_profileXmlPath;
    int m_profileIndex = 1;
};
