// The profile page: the list of the current keyboard's profiles and what can
// be done with them (make current, add, rename, delete, export, import,
// reset). Every change goes through the store; a profile takes effect through
// switchProfile.

#include "DDevicePage.h"
#include "DDevicePageSupport.h"

#include "ArrowWidget.h"
#include "ColorWheelTool.h"
#include "keyboardButCustom.h"
#include "keyboardPage.h"
#include "lightDealMain.h"
#include "proFileOperateMenuToolWidget.h"
#include "fileDialogStart.h"
#include "profileListItem.h"
#include "ui_DDevicePage.h"
#include "xmlInterface.h"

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

// A profile's name becomes a file name on export; it may come from an
// imported file, so it must not lead out of the folder the user chose.
QString exportFileName(const QString& profileName, const QString& profileIndex)
{
    return plainFileName(profileName, QStringLiteral("Profile") + profileIndex) + QStringLiteral(".xml");
}

} // namespace

DDevicePage::Dialogs DDevicePage::defaultDialogs()
{
    Dialogs dialogs;
    dialogs.confirmProfileReset = [](QWidget* parent) {
        QMessageBox box(QMessageBox::Question, tr("Tip"), tr("Whether to reset the current profile?"),
                        QMessageBox::NoButton, parent);
        QPushButton* yes = box.addButton(tr("Yes"), QMessageBox::YesRole);
        box.addButton(tr("No"), QMessageBox::NoRole);
        box.setDefaultButton(yes);
        box.exec();
        return box.clickedButton() == yes;
    };
    dialogs.chooseExportFolder = [](QWidget* parent, const QString& startFolder) {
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
    m_profileListLayout = ui->verticalLayout_30;
    devicePage::clearListLayout(m_profileListLayout);
}

void DDevicePage::rebuildProfileList(int reason)
{
    clearProfileList();
    m_profileItemList.clear();
    m_selectedProfileItem = nullptr;
    if (!m_xmlInterface)
        return;

    const xmlNodeMap profiles = m_xmlInterface->SelectAllNodes(m_session.profileXmlPath());
    for (const auto& profile : profiles) {
        auto* item = new profileListItem(ui->scrollAreaWidgetContents_2);
        connect(item, &profileListItem::sigExportProfileChildList, this, &DDevicePage::onExportProfileChildList);
        connect(item, &profileListItem::sigDeleteProfile, this, &DDevicePage::onDeleteProfile);
        connect(item, &profileListItem::sigProfileItemMouseClicked, this, &DDevicePage::onProfileItemMouseClicked);
        item->setProfileInfo(QString::fromUtf8(profile.first), QString::fromUtf8(profile.second));
        m_profileListLayout->insertWidget(m_profileListLayout->count() - 1, item);
        m_profileItemList.append(item);
        if (xmlReadNumber(profile.first.constData()) == m_session.profileIndex()) {
            item->setSelected(true);
            showProfileInfo(profile.first, false);
        }
    }
    if (reason == 0)
        markAssignedKeys();
}

void DDevicePage::markAssignedKeys()
{
    const QMap<int, keyboardButCustom*> buttons = m_keyboardPage->keyButtonMap();
    for (const QString& code : qAsConst(m_assignedKeyList)) {
        if (keyboardButCustom* button = buttons.value(code.toInt()))
            button->setAssigned(true);
    }
}

void DDevicePage::showProfileInfo(const QByteArray& profileIndex, bool alsoLabel)
{
    proFileInfo info;
    m_xmlInterface->SelectProFileInfo(m_session.profileXmlPath(), profileIndex, &info);
    const QString name = QString::fromUtf8(recordText(info.name));
    ui->textEdit_profileName->setPlainText(name);
    ui->textEdit_profileLinkProgram->setPlainText(QString::fromUtf8(recordText(info.proFileAppName)));
    if (alsoLabel)
        ui->label_currentProfileName->setText(name);
}

void DDevicePage::resendProfileLights(int profileIndex)
{
    const QByteArray key = QByteArray::number(profileIndex);
    colorInfoData keyboardItem;
    if (m_xmlInterface->SelectLightItem(m_session.profileXmlPath(), key, 0, m_lastKeyboardLightType, &keyboardItem)) {
        m_colorWheelTool->setColorData(keyboardItem);
        sendStoredKeyboardLight();
    }
    colorInfoData sideItem;
    if (m_xmlInterface->SelectLightItem(m_session.profileXmlPath(), key, 1, m_lastSideLightType, &sideItem)) {
        m_colorWheelTool->setColorData(sideItem);
        onSendSetSideColorData();
    }
    m_colorWheelTool->clearCustomColors();
}

void DDevicePage::onProfileItemMouseClicked(QString strProfileIndex, QString strProfileName)
{
    profileListItem* entry = nullptr;
    if (m_selectFirstProfile) {
        m_selectFirstProfile = false;
        entry = m_profileItemList.isEmpty() ? nullptr : m_profileItemList.first();
    } else {
        entry = qobject_cast<profileListItem*>(sender());
    }
    if (!entry || !m_xmlInterface)
        return;

    const int profileIndex = xmlReadNumber(strProfileIndex.toLatin1().constData());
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
    if (!m_xmlInterface)
        return;
    if (!m_session.hasProfileFile()) {
        m_xmlInterface->CreateXmlFile(m_session.profileXmlPath());
        m_xmlInterface->InsertProFileNode(m_session.profileXmlPath(), "1", "Profile1", "TEST.EXE", "EXEico");
        addDefaultCustomLights(1);
        return;
    }
    const xmlNodeMap profiles = m_xmlInterface->SelectAllNodes(m_session.profileXmlPath());
    const QByteArray last = profiles.empty() ? QByteArray("1") : profiles.rbegin()->first;
    diag(QStringLiteral(" key:") + QString::fromUtf8(last) + QStringLiteral(" Value:")
         + (profiles.empty() ? QString() : QString::fromUtf8(profiles.rbegin()->second)));
    const int profileIndex = xmlReadNumber(last.constData()) + 1;
    if (!m_xmlInterface->InsertProFileNode(m_session.profileXmlPath(), QByteArray::number(profileIndex),
                                           QStringLiteral("Profile%1").arg(profileIndex).toUtf8(), "", "")) {
        showNotice(tr("Add profile failed"));
        return;
    }
    addDefaultCustomLights(profileIndex);
    addDefaultLightRecords(profileIndex);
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
    if (!m_xmlInterface
        || !m_xmlInterface->UpDateProFileInfo(m_session.profileXmlPath(), m_selectedProfileIndex.toLatin1(), name.toUtf8(),
                                              application.toUtf8(), "")) {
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
    if (path.isEmpty() || !QFileInfo::exists(path))
        return;
    ui->textEdit_profileLinkProgram->clear();
    ui->textEdit_profileLinkProgram->append(path);
}

void DDevicePage::onDeleteProfile(QString strProfileIndex, QString strProfileName)
{
    Q_UNUSED(strProfileName)
    auto* entry = qobject_cast<profileListItem*>(sender());
    if (!entry || !m_xmlInterface)
        return;
    if (m_xmlInterface->SelectAllNodes(m_session.profileXmlPath()).size() <= 1) {
        showNotice(tr("Need keep at least one profile"));
        return;
    }
    if (!m_xmlInterface->DeleteNode(m_session.profileXmlPath(), strProfileIndex.toLatin1())) {
        showNotice(tr("Delete profile failed"));
        return;
    }
    m_profileListLayout->removeWidget(entry);
    entry->deleteLater();
    m_profileItemList.removeAll(entry);
    if (m_selectedProfileItem == entry)
        m_selectedProfileItem = nullptr;
    showNotice(tr("Delete profile successful"));

    if (strProfileIndex != m_selectedProfileIndex)
        return;
    // The current profile went: the remaining one with the smallest index
    // becomes current, applied in full even when its entry was the one last
    // clicked (a profile key may have switched away from it since).
    m_selectedProfileItem = nullptr;
    const xmlNodeMap profiles = m_xmlInterface->SelectAllNodes(m_session.profileXmlPath());
    if (profiles.empty())
        return;
    m_selectFirstProfile = true;
    onProfileItemMouseClicked(QString::fromUtf8(profiles.begin()->first), QString::fromUtf8(profiles.begin()->second));
}

void DDevicePage::onExportProfileChildList(QString strProfileIndex, QString strProfileName)
{
    const QString folder = m_dialogs.chooseExportFolder(this, fileDialogStart::folder());
    if (folder.isEmpty()) {
        showNotice(tr("Please select save directory first"));
        return;
    }
    if (!m_xmlInterface)
        return;
    const QByteArray target = QFile::encodeName(folder + QLatin1Char('/') + exportFileName(strProfileName, strProfileIndex));
    bool written = true;
    if (!QFileInfo(QFile::decodeName(target)).isFile())
        written = m_xmlInterface->CreateXmlFile(target);
    written = written && m_xmlInterface->ExportProFileNode(m_session.profileXmlPath(), target, strProfileIndex.toLatin1());
    showNotice(written ? tr("Export profile successful") : tr("Export profile failed"));
}

void DDevicePage::on_pushButton_Import_clicked()
{
    const QString source = m_dialogs.chooseImportFile(this, fileDialogStart::folder());
    if (source.isEmpty()) {
        showNotice(tr("Please select import file first"));
        return;
    }
    if (!m_xmlInterface)
        return;
    const QByteArray sourcePath = QFile::encodeName(source);
    const xmlNodeMap profiles = m_xmlInterface->SelectAllNodes(sourcePath);
    for (const auto& profile : profiles)
        diag(QStringLiteral(" key:") + QString::fromUtf8(profile.first) + QStringLiteral(" Value:")
             + QString::fromUtf8(profile.second));
    if (profiles.empty()
        || !m_xmlInterface->ImportProFileNode(m_session.profileXmlPath(), sourcePath, profiles.rbegin()->first)) {
        showNotice(tr("Import profile failed"));
        return;
    }
    rebuildProfileList(1);
    showNotice(tr("Import profile successful"));
}

void DDevicePage::onResetoreCurrentProfile()
{
    if (!m_dialogs.confirmProfileReset(this))
        return;
    diag(QStringLiteral("--------------------------- Reset Profile ----------------------------"));
    if (!m_xmlInterface)
        return;

    // A store that refuses leaves the profile and ProfileConfig.ini as they
    // were, and the user is told.
    const QByteArray key = profileKey();
    proFileInfo info;
    m_xmlInterface->SelectProFileInfo(m_session.profileXmlPath(), key, &info);
    if (!m_xmlInterface->DeleteNode(m_session.profileXmlPath(), key)
        || !m_xmlInterface->InsertProFileNode(m_session.profileXmlPath(), key, recordText(info.name), "", "")) {
        showNotice(tr("Reset the current profile failed"));
        return;
    }
    m_lastKeyboardLightType = 2;
    m_session.writeValue("lastKeyboardLightType", 2);
    m_lastSideLightType = 2;
    m_session.writeValue("lastSideLightType", 2);
    addDefaultLightRecords(m_session.profileIndex());
    addDefaultCustomLights(m_session.profileIndex());
    switchProfile(m_session.profileIndex());
    onCurIndexChanged_Key(0);
    if (m_isLightInfoLoading)
        m_lightDealMain->setSideLightConfig(m_colorWheelTool->colorData());

    if (queueOnCurrent(hidReport::resetProfile()) < 0) {
        diag(QStringLiteral("---------- *** [Reset] Failed *** ----------"));
        showNotice(tr("Reset the current profile failed"));
        return;
    }
    diag(QStringLiteral("---------- *** [Reset] Successful *** ---------- "));
    showNotice(tr("Reset the current profile successful"));
}

void DDevicePage::on_pushButton_MoreOperate_clicked()
{
    auto* menu = new proFileOperateMenuToolWidget(this);
    menu->setWindowOpacity(1.0);
    if (m_moreOperatePopup)
        m_moreOperatePopup->deleteLater();
    m_moreOperatePopup = new ArrowWidget(0, this);
    m_moreOperatePopup->setSize(240, 220);
    m_moreOperatePopup->setArrowX(113);
    m_moreOperatePopup->setContentWidget(menu);
    const QWidget* button = ui->pushButton_MoreOperate;
    m_moreOperatePopup->move(button->mapToGlobal(QPoint(button->width() / 2, button->height() - 10))
                             - QPoint(120, 10));
    m_moreOperatePopup->show();
    m_moreOperatePopup->activateWindow();
}
