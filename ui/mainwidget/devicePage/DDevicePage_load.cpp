// Loading the current keyboard: its serial number, its folder, its
// ProfileConfig.ini and its profile file, then its last profile.

#include "DDevicePage.h"
#include "DDevicePageSupport.h"

#include "ColorWheelTool.h"
#include "DCustomEventListPage.h"
#include "DDataManager.h"
#include "DPerformancePage.h"
#include "MainHidInterFace.h"
#include "ui_DDevicePage.h"
#include "xmlInterface.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTimer>

namespace {

constexpr int kSerialWaitMs = 1500;
const char kProfileGroup[] = "Profile";
const char kLightOnStyle[] = "QPushButton{border-image:url(:/images/deviceLed/ledOn.png);}";
const char kLightOffStyle[] = "QPushButton{border-image:url(:/images/deviceLed/ledOff.png);}";

using devicePage::diag;

// Only a missing profile file is made afresh; one that is there but cannot be
// read stays as the user's, untouched, and the log says why.
void reportUnusableProfileFile(const QByteArray& path, const xmlReadResult& read)
{
    if (read.status == xmlFileStatus::Unparsable || read.status == xmlFileStatus::Unreadable)
        diagnostics::logFailure(QStringLiteral("Profile file not loaded, left as it is"), QFile::decodeName(path),
                                read.reason);
}

} // namespace

void DDevicePage::writeProfileConfig(const char* key, int value)
{
    if (!m_profileConfig)
        return;
    m_profileConfig->beginGroup(QLatin1String(kProfileGroup));
    m_profileConfig->setValue(QLatin1String(key), value);
    m_profileConfig->endGroup();
    // On disk at once: the keyboard may be unplugged or the program killed.
    m_profileConfig->sync();
    diagnostics::settingsOk(*m_profileConfig, QStringLiteral("Keyboard settings"));
}

std::optional<int> DDevicePage::readProfileConfig(const char* key) const
{
    if (!m_profileConfig)
        return std::nullopt;
    const QString name = QLatin1String(kProfileGroup) + QLatin1Char('/') + QLatin1String(key);
    if (!m_profileConfig->contains(name))
        return std::nullopt;
    return m_profileConfig->value(name).toInt();
}

void DDevicePage::showLightSwitchState()
{
    ui->pushButton_LightOnOff->setStyleSheet(QLatin1String(m_lightOpenOrClose == 1 ? kLightOnStyle : kLightOffStyle));
}

// Once per run, at the first load: serial-number replies are handled while
// the page waits, so the keyboard's own serial number is there when it is
// needed. Returns false when the load must not go on: something that ran
// inside the wait made another keyboard current and loaded that one.
bool DDevicePage::waitForSerialNumber()
{
    if (m_serialWaitDone || m_serialWaitRunning)
        return true;
    MainHidInterFace* const loading = m_currentHid;
    m_serialWaitRunning = true;
    // Wakes the wait even when nothing else is posted.
    QTimer wake;
    wake.start(10);
    m_waitTimer.start();
    while (m_waitTimer.elapsed() < kSerialWaitMs && !m_serialWaitDone)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    m_serialWaitRunning = false;
    m_serialWaitDone = true;
    return m_currentHid == loading;
}

void DDevicePage::onInitLoadHid(QString strHidName)
{
    if (!waitForSerialNumber())
        return;
    if (!m_currentHid)
        return;
    m_currentDeviceSnInfo = m_currentHid->serialNumber();
    if (m_currentDeviceSnInfo.isEmpty()) {
        // Loaded when its serial-number reply arrives.
        adoptTransport(nullptr);
        return;
    }
    diag(QStringLiteral("------------------------- onInitLoadHid m_currentDeviceSnInfo:") + m_currentDeviceSnInfo);
    m_selectedKeyDec = -1;

    const QString userConfigDir = DDataManager::instance()->userConfigDir();
    const QString modelDir = userConfigDir + QLatin1Char('/') + strHidName;
    diagnostics::makeFolder(modelDir);
    m_deviceConfigDir = modelDir + QLatin1Char('/') + m_currentDeviceSnInfo;
    diagnostics::makeFolder(m_deviceConfigDir);

    m_profileConfig = std::make_unique<QSettings>(m_deviceConfigDir + QStringLiteral("/ProfileConfig.ini"),
                                                  QSettings::IniFormat);
    m_profileXmlPath = QFile::encodeName(m_deviceConfigDir + QStringLiteral("/quorixProFile.xml"));
    if (!QFileInfo(QFile::decodeName(m_profileXmlPath)).isFile())
        createProfileFile();

    restoreProfileConfig();
    showLightSwitchState();

    m_performancePage->setHidAndXmlInterface(m_currentHid, m_xmlInterface);
    m_performancePage->setProfileIndex(m_profileIndex);
    m_performancePage->setXmlPaths(m_macroXmlPath, m_profileXmlPath);
    m_performancePage->loadGameModeSettings();

    proFileInfo info;
    xmlReadResult read;
    if (m_xmlInterface)
        m_xmlInterface->SelectProFileInfo(m_profileXmlPath, profileKey(), &info, &read);
    reportUnusableProfileFile(m_profileXmlPath, read);
    m_selectedProfileIndex = QString::number(m_profileIndex);
    m_selectedProfileName = QString::fromUtf8(recordText(info.name));
    ui->label_currentProfileName->setText(m_selectedProfileName);

    switchProfile(m_profileIndex);

    if (ui->stackedWidget_Tool->currentWidget() == ui->page_CustomList)
        m_customEventListPage->showCustomEvents(m_xmlInterface, m_profileXmlPath, m_profileIndex, m_keyNameMap);
    onCurIndexChangedMainPage(0);
}

// A keyboard seen for the first time: one profile with the default lights.
void DDevicePage::createProfileFile()
{
    if (!m_xmlInterface)
        return;
    m_xmlInterface->CreateXmlFile(m_profileXmlPath);
    m_xmlInterface->InsertProFileNode(m_profileXmlPath, "1", "Profile1", "", "");
    addDefaultLightRecords(1);
    addDefaultCustomLights(1);
}

void DDevicePage::addDefaultLightRecords(int profileIndex)
{
    if (!m_xmlInterface)
        return;
    const QByteArray key = QByteArray::number(profileIndex);
    for (int zone = 0; zone < 3; ++zone)
        m_xmlInterface->InsertLightItem(m_profileXmlPath, key, ColorWheelTool::defaultLightRecord(zone, 2));
}

void DDevicePage::restoreProfileConfig()
{
    if (const std::optional<int> last = readProfileConfig("lastProfileIndex")) {
        m_profileIndex = *last;
        diag(QStringLiteral("-------------------------lastProfileIndex:") + QString::number(m_profileIndex));
    } else if (m_xmlInterface) {
        const xmlNodeMap profiles = m_xmlInterface->SelectAllNodes(m_profileXmlPath);
        if (!profiles.empty())
            m_profileIndex = xmlReadNumber(profiles.begin()->first.constData());
    }

    m_lastKeyboardLightType = restoreProfileValue("lastKeyboardLightType", 2, "lastKeyboardLightType");
    m_keyboardLightModeId = keyboardButtonIdOfLedType(m_lastKeyboardLightType);
    m_lastSideLightType = restoreProfileValue("lastSideLightType", 2, "lastSideLightType");
    m_lightOpenOrClose = restoreProfileValue("lightOpenOrClose", 1, "m_lightOpenOrClose");
}

// The stored value, or the default, which is then written so the file holds
// every key from here on.
int DDevicePage::restoreProfileValue(const char* key, int defaultValue, const char* label)
{
    if (const std::optional<int> stored = readProfileConfig(key)) {
        diag(QStringLiteral("-------------------------%1:%2").arg(QLatin1String(label)).arg(*stored));
        return *stored;
    }
    writeProfileConfig(key, defaultValue);
    return defaultValue;
}
