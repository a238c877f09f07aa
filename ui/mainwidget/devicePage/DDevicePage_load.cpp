// Loading the current keyboard: its serial number, its folder, its
// ProfileConfig.ini and its profile file, then its last profile.

#include "DDevicePage.h"
#include "DDevicePageSupport.h"

#include "ColorWheelTool.h"
#include "diagnostics.h"
#include "DCustomEventListPage.h"
#include "DDataManager.h"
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

#include <cerrno>
#include <cstdio>
#include <unistd.h>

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
        createProfileFile();
    else
        repairProfileFile();

    restoreProfileConfig();
    showLightSwitchState();

    m_performancePage->setHidAndXmlInterface(currentHid(), m_xmlInterface);
    m_performancePage->setProfileIndex(m_session.profileIndex());
    m_performancePage->setXmlPaths(m_macroXmlPath, m_session.profileXmlPath());
    m_performancePage->loadGameModeSettings();

    proFileInfo info;
    if (m_xmlInterface)
        m_xmlInterface->SelectProFileInfo(m_session.profileXmlPath(), profileKey(), &info);
    m_selectedProfileIndex = QString::number(m_session.profileIndex());
    m_selectedProfileName = QString::fromUtf8(recordText(info.name));
    ui->label_currentProfileName->setText(m_selectedProfileName);

    switchProfile(m_session.profileIndex());

    if (ui->stackedWidget_Tool->currentWidget() == ui->page_CustomList)
        m_customEventListPage->showCustomEvents(m_xmlInterface, m_session.profileXmlPath(), m_session.profileIndex(), m_keyNameMap);
    onCurIndexChangedMainPage(0);
}

// One profile with the default lights: a new file for a keyboard seen for
// the first time, or (keepContent) added to what the present file holds.
bool DDevicePage::createProfileFile(bool keepContent)
{
    if (!m_xmlInterface)
        return false;
    // Built whole in a side file and renamed over the real name in one step:
    // a kill during the many saves leaves no profile with lights or items
    // missing, only a side file that the next creation writes anew.
    const QByteArray target = m_session.profileXmlPath();
    const QByteArray building = target + ".new";
    m_session.setProfileXmlPath(building);
    bool built = false;
    if (keepContent) {
        ::unlink(building.constData());
        built = diagnostics::copyFile(QFile::decodeName(target), QFile::decodeName(building));
    } else {
        built = m_xmlInterface->CreateXmlFile(building);
    }
    built = built && m_xmlInterface->InsertProFileNode(building, "1", "Profile1", "", "");
    if (built) {
        addDefaultLightRecords(1);
        addDefaultCustomLights(1);
    }
    m_session.setProfileXmlPath(target);
    if (!built || ::rename(building.constData(), target.constData()) != 0) {
        diagnostics::logFailure(QStringLiteral("Profile file not created"), QFile::decodeName(target),
                                diagnostics::errnoText(errno));
        ::unlink(building.constData());
        return false;
    }
    return true;
}

// A profile file that is there but gives no profile is never silently passed
// over: one without a profile gets the default profile; one the store cannot
// read is kept under a dated name beside it, a fresh default takes its place
// and the user is told where the old one went. A file refused unopened (too
// large, not a regular file, no access) is not ours to move: it stays.
void DDevicePage::repairProfileFile()
{
    if (!m_xmlInterface)
        return;
    const QString file = QFile::decodeName(m_session.profileXmlPath());
    const ProfileSession::ProfileFileCheck check = m_session.checkProfileFile(*m_xmlInterface);
    switch (check.state) {
    case ProfileSession::ProfileFileState::Usable:
    case ProfileSession::ProfileFileState::Missing:
        return;
    case ProfileSession::ProfileFileState::Refused:
        diagnostics::logFailure(QStringLiteral("Profile file not loaded, left as it is"), file, check.reason);
        return;
    case ProfileSession::ProfileFileState::NoProfile:
        diagnostics::logFailure(QStringLiteral("Default profile added to the profile file"), file, check.reason);
        if (createProfileFile(true))
            m_session.writeValue("lastProfileIndex", 1);
        return;
    case ProfileSession::ProfileFileState::Broken:
        break;
    }
    const QString aside = m_session.moveProfileFileAside(QDateTime::currentDateTime());
    if (aside.isEmpty()) {
        diagnostics::logFailure(QStringLiteral("Profile file not loaded, left as it is"), file, check.reason);
        return;
    }
    diagnostics::logFailure(QStringLiteral("Profile file not loaded, moved aside"), file + QStringLiteral(" -> ") + aside,
                            check.reason);
    if (createProfileFile())
        m_session.writeValue("lastProfileIndex", 1);
    m_dialogs.showInformation(this, tr("The profile file could not be read. It was kept as %1 and a new profile "
                                       "file was created.")
                                        .arg(QDir::toNativeSeparators(aside)));
}

void DDevicePage::addDefaultLightRecords(int profileIndex)
{
    if (!m_xmlInterface)
        return;
    const QByteArray key = QByteArray::number(profileIndex);
    for (int zone = 0; zone < 3; ++zone)
        m_xmlInterface->InsertLightItem(m_session.profileXmlPath(), key, ColorWheelTool::defaultLightRecord(zone, 2));
}

void DDevicePage::restoreProfileConfig()
{
    m_session.restoreProfileIndex(m_xmlInterface);
    m_lastKeyboardLightType = m_session.restoreValue("lastKeyboardLightType", 2, "lastKeyboardLightType");
    m_keyboardLightModeId = keyboardButtonIdOfLedType(m_lastKeyboardLightType);
    m_lastSideLightType = m_session.restoreValue("lastSideLightType", 2, "lastSideLightType");
    m_lightOpenOrClose = m_session.restoreValue("lightOpenOrClose", 1, "m_lightOpenOrClose");
}
