#pragma once
// The process-wide data object: the per-user data folders, the two application
// fonts, the daily log and the supported-model tables of the built-in device
// list. Created by the first instance() call and never destroyed.

#include <QFont>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>

class LogCollectClass;

class DDataManager : public QObject
{
    Q_OBJECT

public:
    static DDataManager* instance();

    // The UserConfig folder under the data folder, without a trailing separator.
    QString userConfigDir() const;
    // The name of a keyboard's profile file in its folder, which is
    // <UserConfig>/<model>/<serial number>.
    static QString profileFileName() { return QStringLiteral("quorixProFile.xml"); }

    // The embedded font when useLocalFont is on, else the system font.
    QFont font() const;

    // One line of the daily log.
    void writeLog(const QString& text);

    void setHidNameList(const QStringList& list);
    QStringList hidNameList() const;
    void setLikeNameMap(const QMap<QString, QString>& map);
    QMap<QString, QString> likeNameMap() const;
    void setKeyNumMap(const QMap<QString, int>& map);
    QMap<QString, int> keyNumMap() const;
    void setUseLocalFont(bool use);
    bool useLocalFont() const;

private:
    DDataManager();
    ~DDataManager() override;

    QString m_dataDir;
    QString m_userConfigDir;
    QStringList m_hidNameList;
    QMap<QString, QString> m_likeNameMap;
    QMap<QString, int> m_keyNumMap;
    bool m_useLocalFont = false;
    QFont m_embeddedFont;
    QFont m_systemFont;
    LogCollectClass* m_log = nullptr;
};
