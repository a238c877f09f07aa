// Loading the current keyboard: its serial number, its folder, its
// ProfileConfig.ini and its profile file, then its last profile.

#include "DDevicePage.h"
#include "DDevicePageSupport.h"

#include "ColorWheelTool.h"
#include "diagnostics.h"
#include "DCustomEventListPage.h"
#include "DDataManager.h"
#include "DDeviceListItem.h"
#include "DPerformancePage.h"
#include "MainHidInterFace.h"
#include "ui_DDevicePage.h"
#include "xmlInterface.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QTimer>


namespace {

constexpr int kSerialWaitMs = 1500;
const char kLightOnStyle[] = "QPushButton{border-image:url(:/images/deviceLed/ledOn.png);}";
const char kLightOffStyle[] = "QPushButton{border-image:url(:/images/deviceLed/ledOff.png);}";

using devicePage::diag;

} // namespace

void DDevicePage::showLightSwitchState()
{
    ui->pushButton_LightOnOff->setStyleSheet(QLatin1String(m_lightOpenOrClose == 1 ? kLightOnStyle : kLightOffStyle));
}

// Once per run, at the first load: serial-number replies are handled while
// the page waits, so the keyboard's own serial number is there when it is
// needed. Returns false when the load must not go on: something that ran
// inside the wait made another keyboard current and loaded that one, or the
// keyboard being loaded was unplugged.
bool DDevicePage::waitForSerialNumber()
{
    if (m_serialWaitDone || m_serialWaitRunning)
        return true;
    MainHidInterFace* const loading = currentHid();
    m_serialWaitRunning = true;
    // Wakes the wait even when nothing else is posted.
    QTimer wake;
    wake.start(10);
    m_waitTimer.start();
    while (m_waitTimer.elapsed() < kSerialWaitMs && !m_serialWaitDone)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    m_serialWaitRunning = false;
    m_serialWaitDone = true;
    // A keyboard unplugged during the wait has been closed: nothing to load.
    if (loading && !m_keyboards.ownsOpenTransport(loading))
        return false;
    return currentHid() == loading;
}

void DDevicePage::onInitLoadHid(QString strHidName)
{
    if (!waitForSerialNumber())
        return;
    if (!currentHid())
        return;
    const QString serial = currentHid()->serialNumber();
    m_keyboards.setCurrentSerial(serial);
    if (serial.isEmpty()) {
        // Loaded when its serial-number reply arrives.
        adoptTransport(nullptr);
        return;
    }
    diag(QStringLiteral("------------------------- onInitLoadHid m_currentDeviceSnInfo:") + serial);
    m_selectedKeyDec = -1;

    if (m_session.open(DDataManager::instance()->userConfigDir(), strHidName, serial))
        m_store.createProfileFile(currentKeyCount());
    else
        repairProfileFile();

    restoreProfileConfig();
    showLightSwitchState();

    m_performancePage->setHidAndXmlInterface(currentHid(), m_xmlInterface);
    m_performancePage->setProfileIndex(m_session.profileIndex());
    m_performancePage->setXmlPaths(m_macroXmlPath, m_session.profileXmlPath());
    m_performancePage->loadGameModeSettings();

    m_selectedProfileIndex = QString::number(m_session.profileIndex());
    m_selectedProfileName = m_store.profileName(profileKey());
    ui->label_currentProfileName->setText(m_selectedProfileName);

    switchProfile(m_session.profileIndex());

    if (ui->stackedWidget_Tool->currentWidget() == ui->page_CustomList)
        m_customEventListPage->showCustomEvents(m_xmlInterface, m_session.profileXmlPath(), m_session.profileIndex(), m_keyNameMap);
    onCurIndexChangedMainPage(0);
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
    m_session.restoreProfileIndex(m_xmlInterface);
    m_lastKeyboardLightType = m_session.restoreValue("lastKeyboardLightType", 2, "lastKeyboardLightType");
    m_keyboardLightModeId = keyboardButtonIdOfLedType(m_lastKeyboardLightType);
    m_lastSideLightType = m_session.restoreValue("lastSideLightType", 2, "lastSideLightType");
    m_lightOpenOrClose = m_session.restoreValue("lightOpenOrClose", 1, "m_lightOpenOrClose");
}
