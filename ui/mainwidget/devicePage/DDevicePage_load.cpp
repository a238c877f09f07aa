// The current keyboard as its load shows it: its profile and the light
// switch once its profile file is open, the key panel once it is loaded.

#include "DDevicePage.h"
#include "DDevicePageSupport.h"

#include "DPerformancePage.h"
#include "ui_DDevicePage.h"

namespace {

const char kLightOnStyle[] = "QPushButton{border-image:url(:/images/deviceLed/ledOn.png);}";
const char kLightOffStyle[] = "QPushButton{border-image:url(:/images/deviceLed/ledOff.png);}";

} // namespace

void DDevicePage::showLightSwitchState()
{
    ui->pushButton_LightOnOff->setStyleSheet(QLatin1String(m_controller->lighting().lightOn() ? kLightOnStyle : kLightOffStyle));
}

void DDevicePage::showOpenedProfileFile()
{
    m_selectedKeyDec = -1;
    showLightSwitchState();

    m_performancePage->setProfileStore(&store());
    m_performancePage->setKeyEdits(&m_controller->keys());
    m_performancePage->setProfileIndex(m_controller->profileIndex());
    m_performancePage->loadGameModeSettings();

    m_profiles->showCurrentProfile(QString::number(m_controller->profileIndex()), m_controller->profileName());
}

void DDevicePage::showLoadSettled()
{
    if (ui->stackedWidget_Tool->currentWidget() == ui->page_CustomList)
        showAssignedKeys();
    onCurIndexChangedMainPage(0);
}
