#pragma once
// The device page's profile panel: the current keyboard's profiles listed,
// and the profile operations the user starts there, each through the device
// controller. What the panel needs of the rest of the page (a notice, the
// key marks, the game-mode tools) it asks through its host.
//
// Its widgets are a form of its own (DProfilePanel.ui), set up on the page
// of the side panel the page's form keeps for it, so they sit where the
// page lays them out; of the page's header it is handed only the two widgets
// it shows. Its texts translate in its own context. GUI thread only.

#include "deviceView.h"
#include "profileView.h"

#include <QCoreApplication>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace Ui {
class DProfilePanel;
}
class ArrowWidget;
class QLabel;
class QWidget;
class profileListItem;

class DProfilePanel
{
    Q_DECLARE_TR_FUNCTIONS(DProfilePanel)

public:
    // Modal questions, file choices and messages; tests put their own in, so
    // nothing ever waits for a user.
    struct Dialogs {
        std::function<bool(QWidget* parent)> confirmProfileReset;
        std::function<QString(QWidget* parent, const QString& startFolder)> chooseExportFolder;
        std::function<QString(QWidget* parent, const QString& startFolder)> chooseImportFile;
        std::function<QString(QWidget* parent, const QString& startFolder)> chooseApplication;
        // Whether a profile being imported may keep its keys that start
        // programs, listed one per line as key and program.
        std::function<bool(QWidget* parent, const QStringList& launchKeys)> confirmImportLaunchKeys;
        // A message the user should read that needs no answer; returns at once.
        std::function<void(QWidget* parent, const QString& text)> showInformation;
    };
    static Dialogs defaultDialogs();

    // What the panel shows of the page's header.
    struct Header {
        QLabel* currentProfileName = nullptr;   // names the current profile
        QWidget* moreOperations = nullptr;      // the popup of more operations points at it
    };

    struct Host {
        std::function<void(const QString& text)> notice;
        // A key's name as the soft keyboard shows it; empty when it has none.
        std::function<QString(int code)> keyName;
        std::function<void()> markAssignedKeys;
        // Another profile chosen in the list: the page's tools show its game mode.
        std::function<void()> showProfileTools;
        // The panel's close button: the page closes the side panel.
        std::function<void()> closePanel;
    };

    // panel: the page's empty page that takes the panel's form; page: the
    // device page, parent of the dialogs and the popup.
    DProfilePanel(QWidget* panel, const Header& header, deviceView& controller, QWidget* page, Host host);
    ~DProfilePanel();

    // The panel's texts in the language now.
    void retranslate();

    void setDialogs(Dialogs dialogs);
    const Dialogs& dialogs() const { return m_dialogs; }

    // reason: 0 the panel opened (the keys' marks are shown again), 1 an
    // import, 2 an add, 3 a rename.
    void rebuildProfileList(int reason);
    void clearProfileList();
    // The profile in force after a switch, whoever made it: the page's label
    // names it, the list highlights it and the rename fields show it.
    void showCurrentProfile(const QString& index, const QString& name);
    // The profile the rename applies to, without a name to show (a profile
    // switched to that has no file).
    void selectProfileIndex(const QString& index) { m_selectedProfileIndex = index; }
    QString currentProfileName() const { return m_selectedProfileName; }
    QList<profileListItem*> profileItems() const { return m_profileItemList; }

    // What the user does on the panel.
    void addProfile();
    void renameProfile();
    void chooseApplication();
    void importProfile();
    void resetProfile();
    void showMoreOperations();

private:
    void chooseProfile(profileListItem* entry, const QString& strProfileIndex, const QString& strProfileName);
    // The entry shown as the one chosen; `another` when the click switched to
    // it (its name and program are shown, and its game mode).
    void showChosen(profileListItem* entry, const QString& strProfileIndex, const QString& strProfileName,
                    bool another);
    // The entry of that profile is the one shown selected.
    void highlight(int profileNumber);
    void deleteProfile(profileListItem* entry, const QString& strProfileIndex);
    void exportProfile(const QString& strProfileIndex, const QString& strProfileName);
    void showProfileInfo(const QByteArray& profileIndex, bool alsoLabel);
    // A launch key of a profile being imported as the question lists it.
    QString launchKeyLine(const profileView::LaunchKey& launch) const;

    std::unique_ptr<Ui::DProfilePanel> m_form;
    QWidget* m_panel;
    Header m_header;
    deviceView& m_controller;
    QWidget* m_page;
    Host m_host;
    Dialogs m_dialogs;

    QString m_selectedProfileIndex;
    QString m_selectedProfileName;
    QList<profileListItem*> m_profileItemList;
    QPointer<ArrowWidget> m_moreOperatePopup;
};
