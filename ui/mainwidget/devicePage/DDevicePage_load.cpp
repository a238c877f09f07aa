// Loading the current keyboard: its serial number, its folder, its
// ProfileConfig.ini and its profile file, then its last profile.

#include "DDevicePage.h"
#include "DDevicePageSupport.h"
#include "lightEffects.h"

#include "ColorWheelTool.h"
#include "diagnostics.h"
#include "DCustomEventListPage.h"
#include "DDataManager.h"
#include "DDeviceListItem.h"
#include "DPerformancePage.h"
#include "MainHidInterFace.h"
#include "ui_DDevicePage.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>


namespace {

const char kLightOnStyle[] = "QPushButton{border-image:url(:/images/deviceLed/ledOn.png);}";
const char kLightOffStyle[] = "QPushButton{border-image:url(:/images/deviceLed/ledOff.png);}";

using devicePage::diag;

} // namespace

void DDevicePage::showLightSwitchState()
{
    ui->pushButton_LightOnOff->setStyleSheet(QLatin1String(m_lightOpenOrClose == 1 ? kLightOnStyle : kLightOffStyle));
}

void DDevicePage::onInitLoadHid(QString strHidName)
{
    loadCurrentKeyboard(strHidName, {});
}

// The first load of the run waits for the keyboards' serial-number replies in
// the event loop; the keyboard is loaded when that wait is over, unless it was
// unplugged or another keyboard was made current (and loaded) meanwhile.
void DDevicePage::loadCurrentKeyboard(const QString& model, std::function<void()> then)
{
    m_loader.load(currentHid(), [this, model, then] { applyLoadedKeyboard(model, then); });
}

void DDevicePage::applyLoadedKeyboard(const QString& model, std::function<void()> then)
{
    if (!currentHid()) {
        endLoad(then);
        return;
    }
    const QString serial = currentHid()->serialNumber();
    m_keyboards.setCurrentSerial(serial);
    if (serial.isEmpty()) {
        // Loaded when its serial-number reply arrives.
        adoptTransport(nullptr);
        endLoad(then);
        return;
    }
    diag(QStringLiteral("------------------------- onInitLoadHid m_currentDeviceSnInfo:") + serial);
    m_selectedKeyDec = -1;

    if (m_session.open(DDataManager::instance()->userConfigDir(), model, serial))
        m_store.createProfileFile(currentKeyCount());
    else
        repairProfileFile();

    restoreProfileConfig();
    showLightSwitchState();

    m_performancePage->setHidAndProfileStore(currentHid(), &m_store);
    m_performancePage->setProfileIndex(m_session.profileIndex());
    m_performancePage->setXmlPaths(m_macroXmlPath, m_session.profileXmlPath());
    m_performancePage->loadGameModeSettings();

    m_selectedProfileIndex = QString::number(m_session.profileIndex());
    m_selectedProfileName = m_store.profileName(profileKey());
    ui->label_currentProfileName->setText(m_selectedProfileName);

    // The switch may wait for the keyboard's light modes; the load goes on
    // once it, and any switch asked for meanwhile, is over.
    const quint64 ticket = m_loader.loadTicket();
    switchProfile(m_session.profileIndex());
    m_loader.afterSwitches([this, ticket, then] {
        if (!m_loader.isCurrentLoad(ticket))
            return;
        if (ui->stackedWidget_Tool->currentWidget() == ui->page_CustomList)
            showAssignedKeys();
        onCurIndexChangedMainPage(0);
        endLoad(then);
    });
}

void DDevicePage::endLoad(const std::function<void()>& then)
{
    if (then)
        then();
    m_loader.finishLoad();
}

int DDevicePage::currentKeyCount() const
{
    return currentDeviceItem() ? DDataManager::instance()->keyNumMap().value(currentDeviceItem()->hidName(), 0) : 0;
}

// A profile file that is there but gives no profile is never silently passed
// over; one the store cannot read is kept beside the fresh one, and the user
// is told where it went.
void DDevicePage::repairProfileFile()
{
    const ProfileStore::Repair repair = m_store.repairProfileFile(currentKeyCount());
    if (repair.movedAside.isEmpty())
        return;
    m_dialogs.showInformation(this, tr("The profile file could not be read. It was kept as %1 and a new profile "
                                       "file was created.")
                                        .arg(QDir::toNativeSeparators(repair.movedAside)));
}

void DDevicePage::addDefaultLightRecords(int profileIndex)
{
    m_store.addDefaultLightRecords(profileIndex);
}

void DDevicePage::restoreProfileConfig()
{
    if (m_store.hasStore())
        m_session.restoreProfileIndex(m_store.model());
    else
        m_session.restoreProfileIndex(nullptr);
    m_lastKeyboardLightType = m_session.restoreValue("lastKeyboardLightType", kDefaultKeyboardLedType, "lastKeyboardLightType");
    m_keyHost->setKeyboardLightModeId(keyboardButtonIdOfLedType(m_lastKeyboardLightType));
    m_lastSideLightType = m_session.restoreValue("lastSideLightType", kDefaultSideLedType, "lastSideLightType");
    m_lightOpenOrClose = m_session.restoreValue("lightOpenOrClose", 1, "m_lightOpenOrClose");
}
