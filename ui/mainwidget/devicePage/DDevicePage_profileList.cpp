// The profile page: the list of the current keyboard's profiles and what can
// be done with them (make current, add, rename, delete, export, import,
// reset). Every change goes through the store; a profile takes effect through
// switchProfile.

#include "DDevicePage.h"
#include "DDevicePageSupport.h"
#include "lightEffects.h"
#include "keyFunctionKinds.h"

#include "ArrowWidget.h"
#include "ColorWheelTool.h"
#include "keyboardButCustom.h"
#include "keyboardPage.h"
#include "lightDealMain.h"
#include "proFileOperateMenuToolWidget.h"
#include "fileDialogStart.h"
#include "profileListItem.h"
#include "ui_DDevicePage.h"

#include <QDebug>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>

namespace {

using devicePage::diag;

// Isolated from the text around it, so that a path or a key name keeps its
// order in a right-to-left language.
QString leftToRight(const QString& text)
{
    return QChar(0x2066) + text + QChar(0x2069);
}

} // namespace

// The shown name falls back in three steps: the page's key-name map for the usage code, then the
// text of the key's recorded character, then the code itself. For example, code 58 with no map
// entry and an empty character gives "58: " followed by the recorded value. Each half is isolated
// on its own, so the colon stays between them in either reading direction.
QString DDevicePage::launchKeyLine(const ProfileStore::LaunchKey& launch) const
{
    const int code = launch.usage;
    const customKeyInfo& key = launch.item;
    QString name = m_keyNameMap.value(code);
    if (name.isEmpty())
        name = QString::fromUtf8(recordText(key.keyChar));
    if (name.isEmpty())
        name = QString::number(code);
    return leftToRight(name) + QStringLiteral(": ") + leftToRight(QString::fromUtf8(recordText(key.Value)));
}

// Builds the Qt dialogs behind every hook. setDialogs can replace them, and each dialog used in
// this file is reached through m_dialogs rather than called directly.
DDevicePage::Dialogs DDevicePage::defaultDialogs()
{
    Dialogs dialogs;
    dialogs.confirmProfileReset = [](QWidget* parent) {
        // Yes is the default button, so Enter confirms the reset; any other way of closing counts
        // as no.
        QMessageBox box(QMessageBox::Question, tr("Tip"), tr("Whether to reset the current profile?"),
                        QMessageBox::NoButton, parent);
        QPushButton* yes = box.addButton(tr("Yes"), QMessageBox::YesRole);
        box.addButton(tr("No"), QMessageBox::NoRole);
        box.setDefaultButton(yes);
        box.exec();
        return box.clickedButton() == yes;
    };
    // Each listed line comes from launchKeyLine, so key names and values read left to right inside
    // the message.
    dialogs.confirmImportLaunchKeys = [](QWidget* parent, const QStringList& launchKeys) {
        const QString text = tr("The imported profile makes these keys start programs:") + QStringLiteral("\n\n")
                             + launchKeys.join(QLatin1Char('\n')) + QStringLiteral("\n\n")
                             + tr("Import these keys too? Without them, the rest of the profile is imported.");
        QMessageBox box(QMessageBox::Question, tr("Tip"), text, QMessageBox::NoButton, parent);
        // The names come from the file: never read as markup.
        box.setTextFormat(Qt::PlainText);
        box.addButton(tr("Yes"), QMessageBox::YesRole);
        QPushButton* no = box.addButton(tr("No"), QMessageBox::NoRole);
        // No is both the default and the escape button. A box closed without any click leaves
        // clickedButton null, which also counts as refusal, so only an explicit Yes brings the
        // launch keys in.
        box.setDefaultButton(no);
        box.setEscapeButton(no);
        box.exec();
        return box.clickedButton() != no && box.clickedButton() != nullptr;
    };
    dialogs.chooseExportFolder = [](QWidget* parent, const QString& startFolder) {
        // An empty string comes back when the dialog is cancelled; the caller treats that as no
        // folder chosen.
        return QFileDialog::getExistingDirectory(parent, tr("Save directory"), startFolder,
                                                 QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
    };
    dialogs.chooseImportFile = [](QWidget* parent, const QString& startFolder) {
        return QFileDialog::getOpenFileName(parent, tr("Open profile file"), startFolder,
                                            tr("Profile files(*.xml)"));
    };
    dialogs.chooseApplication = [](QWidget* parent, const QString& startFolder) {
        return QFileDialog::getOpenFileName(parent, tr("Select exe"), startFolder, tr("App(*)"));
    };
    dialogs.showInformation = [](QWidget* parent, const QString& text) {
        // Not modal: a keyboard being loaded must not wait for a click.
        auto* box = new QMessageBox(QMessageBox::Information, tr("Tip"), text, QMessageBox::Ok, parent);
        // The box deletes itself when closed, since nothing keeps the pointer after show returns.
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setWindowModality(Qt::NonModal);
        box->show();
    };
    return dialogs;
}

void DDevicePage::setDialogs(Dialogs dialogs)
{
    m_dialogs = std::move(dialogs);
}

void DDevicePage::clearProfileList()
{
    // The layout pointer is taken from the form here, so every rebuild starts from the form's own
    // list layout.
    m_profileListLayout = ui->verticalLayout_30;
    devicePage::clearListLayout(m_profileListLayout);
}

// The old items, the item list and the selection are dropped first, so no pointer to a deleted
// item outlives the rebuild. Only reason 0 also marks assigned keys on the keyboard. The callers
// in this file pass 1 after an import, 2 after an add and 3 after a rename.
void DDevicePage::rebuildProfileList(int reason)
{
    clearProfileList();
    m_profileItemList.clear();
    m_selectedProfileItem = nullptr;
    if (!m_store.hasStore())
        return;

    for (const ProfileModel::Entry& profile : m_store.model().entries()) {
        auto* item = new profileListItem(ui->scrollAreaWidgetContents_2);
        connect(item, &profileListItem::sigExportProfileChildList, this, &DDevicePage::onExportProfileChildList);
        connect(item, &profileListItem::sigDeleteProfile, this, &DDevicePage::onDeleteProfile);
        connect(item, &profileListItem::sigProfileItemMouseClicked, this, &DDevicePage::onProfileItemMouseClicked);
        item->setProfileInfo(QString::fromUtf8(profile.index), QString::fromUtf8(profile.name), profile.number);
        // Each item goes in before the last layout item, so whatever ends the layout stays last.
        m_profileListLayout->insertWidget(m_profileListLayout->count() - 1, item);
        m_profileItemList.append(item);
        // The entry whose number matches the session's profile is shown selected, and its name and
        // program fill the edit boxes, but the current-profile label is left alone.
        if (profile.number == m_session.profileIndex()) {
            item->setSelected(true);
            showProfileInfo(profile.index, false);
        }
    }
    if (reason == 0)
        markAssignedKeys();
}

void DDevicePage::markAssignedKeys()
{
    const QMap<int, keyboardButCustom*> buttons = m_keyboardPage->keyButtonMap();
    // Codes are kept as strings; one that does not parse gives 0 from toInt and marks a button
    // only if one is keyed 0.
    for (const QString& code : qAsConst(m_assignedKeyList)) {
        if (keyboardButCustom* button = buttons.value(code.toInt()))
            button->setAssigned(true);
    }
}

void DDevicePage::showProfileInfo(const QByteArray& profileIndex, bool alsoLabel)
{
    const proFileInfo info = m_store.profileInfo(profileIndex);
    const QString name = QString::fromUtf8(recordText(info.name));
    ui->textEdit_profileName->setPlainText(name);
    ui->textEdit_profileLinkProgram->setPlainText(QString::fromUtf8(recordText(info.proFileAppName)));
    if (alsoLabel)
        ui->label_currentProfileName->setText(name);
}

// For each zone in turn, keyboard (0) then side (1), the store's item for the last used light type
// is loaded into the colour wheel and sent. A zone the store has no item for is skipped. The wheel
// carries the data, so the keyboard item is sent before the side item replaces it. Custom colours
// are cleared last.
void DDevicePage::resendProfileLights(int profileIndex)
{
    const QByteArray key = QByteArray::number(profileIndex);
    if (const std::optional<colorInfoData> keyboardItem = m_store.lightItem(key, 0, m_lastKeyboardLightType)) {
        m_colorWheelTool->setColorData(*keyboardItem);
        sendStoredKeyboardLight();
    }
    if (const std::optional<colorInfoData> sideItem = m_store.lightItem(key, 1, m_lastSideLightType)) {
        m_colorWheelTool->setColorData(*sideItem);
        onSendSetSideColorData();
    }
    m_colorWheelTool->clearCustomColors();
}

// Reached from an item's click signal, or called directly after a delete. In the direct call
// sender() is not a live list item, so m_selectFirstProfile makes the handler take the first entry
// instead.
void DDevicePage::onProfileItemMouseClicked(QString strProfileIndex, QString strProfileName)
{
    profileListItem* entry = nullptr;
    if (m_selectFirstProfile) {
        m_selectFirstProfile = false;
        entry = m_profileItemList.isEmpty() ? nullptr : m_profileItemList.first();
    } else {
        entry = qobject_cast<profileListItem*>(sender());
    }
    if (!entry || !m_store.hasStore())
        return;

    // The entry's own number: the first one's, or the clicked one's.
    const int profileIndex = entry->profileNumber();
    // Clicking the entry already selected skips the switch and the page change, but the selection,
    // session and lights below are still refreshed.
    if (entry != m_selectedProfileItem) {
        showProfileInfo(strProfileIndex.toLatin1(), true);
        switchProfile(profileIndex);
        ui->pushButton_Performance->setChecked(true);
        ui->stackedWidget_Tool->setCurrentWidget(ui->page_Performance);
    }
    for (profileListItem* item : qAsConst(m_profileItemList))
        item->setSelected(item == entry);
    m_selectedProfileIndex = strProfileIndex;
    m_selectedProfileName = strProfileName;
    m_selectedProfileItem = entry;
    m_session.setProfileIndex(profileIndex);
    resendProfileLights(profileIndex);
}

void DDevicePage::on_pushButton_Add_clicked()
{
    if (!m_store.hasStore())
        return;
    int added = 0;
    // Only Done rebuilds the list (reason 2) and reports success. Created returns with no rebuild
    // and no notice, and any other outcome shows a failure.
    switch (m_store.addProfile(currentKeyCount(), &added)) {
    case ProfileStore::Outcome::Created:
        return;
    case ProfileStore::Outcome::Done:
        break;
    default:
        showNotice(tr("Add profile failed"));
        return;
    }
    rebuildProfileList(2);
    showNotice(tr("Add profile successful"));
}

void DDevicePage::on_pushButton_OK_clicked()
{
    const QString name = ui->textEdit_profileName->toPlainText();
    if (name.isEmpty()) {
        showNotice(tr("Profile name can't empty"));
        return;
    }
    const QString application = ui->textEdit_profileLinkProgram->toPlainText();
    // The rename targets m_selectedProfileIndex, set by the last click. On success the list is
    // rebuilt (reason 3) and the label then shows the new name.
    if (!m_store.renameProfile(m_selectedProfileIndex.toLatin1(), name, application)) {
        showNotice(tr("Modify profile info failed"));
        return;
    }
    rebuildProfileList(3);
    showNotice(tr("Modify profile info successful"));
    m_selectedProfileName = name;
    ui->label_currentProfileName->setText(name);
}

void DDevicePage::on_pushButton_selectAppPath_clicked()
{
    const QString path = m_dialogs.chooseApplication(
        this, QStandardPaths::writableLocation(QStandardPaths::DesktopLocation));
    // A cancelled dialog or a path that no longer exists leaves the field unchanged.
    if (path.isEmpty() || !QFileInfo::exists(path))
        return;
    ui->textEdit_profileLinkProgram->clear();
    ui->textEdit_profileLinkProgram->append(path);
}

void DDevicePage::onDeleteProfile(QString strProfileIndex, QString strProfileName)
{
    Q_UNUSED(strProfileName)
    auto* entry = qobject_cast<profileListItem*>(sender());
    if (!entry || !m_store.hasStore())
        return;
    // Refused means the store keeps its last profile, and the list item stays.
    switch (m_store.deleteProfile(strProfileIndex.toLatin1())) {
    case ProfileStore::Outcome::Refused:
        showNotice(tr("Need keep at least one profile"));
        return;
    case ProfileStore::Outcome::Done:
        break;
    default:
        showNotice(tr("Delete profile failed"));
        return;
    }
    m_profileListLayout->removeWidget(entry);
    // deleteLater rather than delete, because this slot runs inside the item's own signal and must
    // not destroy its sender mid-emission.
    entry->deleteLater();
    m_profileItemList.removeAll(entry);
    if (m_selectedProfileItem == entry)
        m_selectedProfileItem = nullptr;
    showNotice(tr("Delete profile successful"));

    // Deleting a profile other than the selected one ends here, with no rebuild; the remaining
    // items stay as they were.
    if (strProfileIndex != m_selectedProfileIndex)
        return;
    // The current profile went: the remaining one with the smallest index
    // becomes current, applied in full even when its entry was the one last
    // clicked (a profile key may have switched away from it since).
    m_selectedProfileItem = nullptr;
    const xmlNodeMap profiles = m_store.profiles();
    if (profiles.empty())
        return;
    // With the flag set, the click handler takes the first list item instead of sender(). Since
    // m_selectedProfileItem was cleared just above, that item always counts as new and is switched
    // to in full.
    m_selectFirstProfile = true;
    onProfileItemMouseClicked(QString::fromUtf8(profiles.begin()->first), QString::fromUtf8(profiles.begin()->second));
}

void DDevicePage::onExportProfileChildList(QString strProfileIndex, QString strProfileName)
{
    // The folder is asked for before the store check, so without a store the dialog still opens
    // and then nothing is written.
    const QString folder = m_dialogs.chooseExportFolder(this, fileDialogStart::folder());
    if (folder.isEmpty()) {
        showNotice(tr("Please select save directory first"));
        return;
    }
    if (!m_store.hasStore())
        return;
    const bool written = m_store.exportProfile(strProfileIndex.toLatin1(), strProfileName, folder);
    showNotice(written ? tr("Export profile successful") : tr("Export profile failed"));
}

void DDevicePage::on_pushButton_Import_clicked()
{
    const QString source = m_dialogs.chooseImportFile(this, fileDialogStart::folder());
    if (source.isEmpty()) {
        showNotice(tr("Please select import file first"));
        return;
    }
    if (!m_store.hasStore())
        return;
    // A key that starts a program is the user's to allow, never the file's.
    const QList<ProfileStore::LaunchKey> launchKeys = m_store.importedLaunchKeys(source);
    bool withLaunchKeys = false;
    if (!launchKeys.isEmpty()) {
        QStringList listed;
        for (const ProfileStore::LaunchKey& key : launchKeys)
            listed.append(launchKeyLine(key));
        withLaunchKeys = m_dialogs.confirmImportLaunchKeys(this, listed);
    }
    // The answer only decides whether those keys come along; refusing still imports the rest of
    // the profile.
    if (!m_store.importProfile(source, withLaunchKeys)) {
        showNotice(tr("Import profile failed"));
        return;
    }
    rebuildProfileList(1);
    showNotice(tr("Import profile successful"));
}

void DDevicePage::onResetoreCurrentProfile()
{
    // Confirmation comes first, so a refusal leaves no diagnostic line.
    if (!m_dialogs.confirmProfileReset(this))
        return;
    diag(QStringLiteral("--------------------------- Reset Profile ----------------------------"));
    if (!m_store.hasStore())
        return;

    // A store that refuses leaves the profile and ProfileConfig.ini as they
    // were, and the user is told.
    if (!m_store.resetProfile(profileKey(), currentKeyCount())) {
        showNotice(tr("Reset the current profile failed"));
        return;
    }
    // After the store reset, the last light types return to their defaults before switchProfile
    // applies the session's profile again, and the key-function column goes back to its default
    // kind.
    m_lastKeyboardLightType = kDefaultKeyboardLedType;
    m_lastSideLightType = kDefaultSideLedType;
    switchProfile(m_session.profileIndex());
    onCurIndexChanged_Key(kDefaultKind.buttonId);
    // While light info is still loading, the side light configuration is taken from the colour
    // wheel's current data.
    if (isLightInfoLoading())
        m_lightDealMain->setSideLightConfig(m_colorWheelTool->colorData());

    // The keyboard's own reset runs last, after the store and the page already show the reset
    // profile; if it fails, only the notice tells of it.
    if (!m_lighting.resetProfile()) {
        diag(QStringLiteral("---------- *** [Reset] Failed *** ----------"));
        showNotice(tr("Reset the current profile failed"));
        return;
    }
    diag(QStringLiteral("---------- *** [Reset] Successful *** ---------- "));
    showNotice(tr("Reset the current profile successful"));
}

void DDevicePage::on_pushButton_MoreOperate_clicked()
{
    // Each click builds a fresh menu and popup. The previous popup is deleted later rather than at
    // once, because it may still be handling events.
    auto* menu = new proFileOperateMenuToolWidget(this);
    menu->setWindowOpacity(1.0);
    if (m_moreOperatePopup)
        m_moreOperatePopup->deleteLater();
    m_moreOperatePopup = new ArrowWidget(0, this);
    m_moreOperatePopup->setSize(240, 220);
    m_moreOperatePopup->setArrowX(113);
    m_moreOperatePopup->setContentWidget(menu);
    const QWidget* button = ui->pushButton_MoreOperate;
    // The point is taken from the button's bottom centre in global coordinates, lifted 10 pixels,
    // then moved 120 left and 10 up. With the popup 240 wide, that centres it under the button,
    // and the arrow at x 113 sits near that centre.
    m_moreOperatePopup->move(button->mapToGlobal(QPoint(button->width() / 2, button->height() - 10))
                             - QPoint(120, 10));
    m_moreOperatePopup->show();
    m_moreOperatePopup->activateWindow();
}
