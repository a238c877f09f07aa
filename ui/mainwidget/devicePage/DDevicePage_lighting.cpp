// Lighting commands: the effect reports from the editor's record, the lighting
// switch, and light-synchronous mode, in which the program computes the colours
// and streams them.

#include "DDevicePage.h"
#include "DDevicePageSupport.h"
#include "lightEffects.h"

#include "ColorWheelTool.h"
#include "DCustomLightListItem.h"
#include "keyboardPage.h"
#include "DCustomLightPanel.h"
#include "lightDealMain.h"
#include "ui_DDevicePage.h"

#include <QThread>
#include <QTimer>

#include <algorithm>

namespace {

constexpr int kNoSlot = 2;
constexpr int kLightSyncKeepAliveMs = 3000;

using devicePage::diag;

} // namespace

void DDevicePage::send0x07Cmd(colorInfoData colorData)
{
    m_lightSendQueued = m_controller->sendKeyboardEffect(colorData);
}

void DDevicePage::onSendSetKeyboardColorData()
{
    diag(QStringLiteral("------------------------ *** Keyboard onSendSetKeyboardColorData *** ------------------------"));
    const colorInfoData data = m_colorWheelTool->colorData();
    m_customLightStored = true;

    if (data.ledType != LedCustom) {
        if (isLightInfoLoading())
            m_lightDealMain->setKeyboardLightConfig(data);
        send0x07Cmd(data);
        // OK saved the editor's setting before this; a failed save leaves the
        // light ProfileConfig.ini names as it was.
        if (m_sendingStoredLight || m_colorWheelTool->lastSaveSucceeded())
            rememberKeyboardLightType(data.ledType);
        return;
    }

    int slot = kNoSlot;
    if (isLightInfoLoading() && !m_sendingStoredLight) {
        // The keyboard view holds the colours the user edited. A profile
        // being applied sends what it has stored instead: the view still
        // shows the profile before, which would overwrite this one's light.
        m_customLightStored = m_customLights->saveKeyboardViewIntoCustomLight();
        const DCustomLightListItem* current = m_customLights->currentItem();
        if (current && current->usingStatus() == QLatin1String("Using"))
            slot = current->usingFlagIndex();
    } else {
        m_customLights->rebuildCustomLightList();
        if (const DCustomLightListItem* current = m_customLights->currentItem())
            slot = current->usingFlagIndex();
    }
    if (sendKeyColorGrid(slot) && m_customLightStored)
        rememberKeyboardLightType(data.ledType);
}

void DDevicePage::rememberKeyboardLightType(int ledType)
{
    m_controller->keepKeyboardLightType(ledType);
}

bool DDevicePage::sendKeyColorGrid(int slot)
{
    m_controller->sendCustomLightGrid(slot, m_customLights->keyGrid());

    // The transport writes the chunks before the effect report that follows.
    QThread::msleep(5);

    const colorInfoData data = m_colorWheelTool->colorData();
    diag(QStringLiteral("--------------------------------------- ************ colorData info [colorData.ledType]:")
         + QString::number(data.ledType));
    send0x07Cmd(data);
    // A stored light being sent is already in its profile; the editor may
    // still hold another profile or mode, which a save would overwrite.
    return m_sendingStoredLight || m_colorWheelTool->saveLightConfig();
}

void DDevicePage::sendStoredKeyboardLight()
{
    m_sendingStoredLight = true;
    onSendSetKeyboardColorData();
    m_sendingStoredLight = false;
}

void DDevicePage::onSendSetSideColorData()
{
    diag(QStringLiteral("------------------------ *** Side onSendSetSideColorData *** ------------------------"));
    const colorInfoData data = m_colorWheelTool->colorData();
    // As for the keyboard: only a light the profile file took is named.
    m_lightSendQueued = m_controller->sendSideEffect(data, m_colorWheelTool->lastSaveSucceeded());
}

void DDevicePage::on_pushButton_LightOnOff_clicked()
{
    // Nothing changes, not the keyboard, the switch's picture nor
    // ProfileConfig.ini, unless the store took the new state and the
    // keyboard was told.
    const std::optional<deviceController::LightSwitch> light = m_controller->toggleLight();
    if (!light)
        return;
    const bool offFlag = light->turnedOff;
    if (!light->done) {
        showNotice(offFlag ? tr("Close light failed") : tr("Open light failed"));
        return;
    }
    ui->pushButton_LightOnOff->setStyleSheet(
        QLatin1String(offFlag ? "QPushButton{border-image:url(:/images/deviceLed/ledOff.png);}"
                              : "QPushButton{border-image:url(:/images/deviceLed/ledOn.png);}"));
    showNotice(offFlag ? tr("Close light successful") : tr("Open light successful"));
    m_colorWheelTool->setColorData(light->item);
}

void DDevicePage::on_checkBox_LightSynchronize_clicked()
{
    if (ui->checkBox_LightSynchronize->isChecked()) {
        m_lightDealMain->clearLed_WaveFullColor_TabSaveUpdateAll();
        if (!m_controller->enterLightSync()) {
            // A refused entry leaves the mode off, as the box then says.
            ui->checkBox_LightSynchronize->setChecked(false);
            showNotice(tr("Light synchronization failed"));
            return;
        }
        m_lightDealMain->setLightSyncStreaming(true);
        m_lightSyncTimer->start(kLightSyncKeepAliveMs);
        return;
    }

    if (!m_controller->endLightSyncStreaming([this] { m_lightDealMain->setLightSyncStreaming(false); }))
        return;
    if (m_lightSyncTimer->isActive())
        m_lightSyncTimer->stop();
}

bool DDevicePage::isLightSyncRunning() const
{
    return m_lightSyncTimer->isActive();
}

void DDevicePage::leaveLightSync()
{
    if (ui->checkBox_LightSynchronize->isChecked()) {
        m_controller->leaveLightSync();
        ui->checkBox_LightSynchronize->setChecked(false);
    }
    m_lightDealMain->stopLightThreads();
    m_lightDealMain->setMusicCaptureRunning(false);
}

void DDevicePage::onLightConfigHaveChanged(int lightConfigChangedFrom, int ledSelMode)
{
    const colorInfoData data = m_colorWheelTool->colorData();
    const bool liveChange = lightConfigChangedFrom == 2 || lightConfigChangedFrom == 3;
    if (ledSelMode == 0 && keyboardLightModeId() == lightButtonIdOf(LightZoneKeyboard, LedCustom)) {
        if (liveChange)
            m_lightDealMain->updateKeyboardLightConfig(data);
        else if (m_keyboardPage)
            m_keyboardPage->setSelectedKeysColor(data.ledModeR, data.ledModeG, data.ledModeB);
        return;
    }
    if (!isLightInfoLoading() || m_currentMainPage != 1)
        return;
    if (ledSelMode == 0) {
        if (liveChange)
            m_lightDealMain->updateKeyboardLightConfig(data);
        else
            m_lightDealMain->setKeyboardLightConfig(data);
    } else {
        if (liveChange)
            m_lightDealMain->updateSideLightConfig(data);
        else
            m_lightDealMain->setSideLightConfig(data);
    }
}

void DDevicePage::onSetLightEffectSuccessful()
{
    // OK stored the setting before it was sent; a setting the profile did not
    // take is no success, whatever the keyboard was sent. The notice waits
    // for OK's send when that comes second.
    showLightEffectNotice(m_okConfirmation.asked());
}

void DDevicePage::showLightEffectNotice(std::optional<bool> done)
{
    if (done)
        showNotice(*done ? tr("Set light effect successfully") : tr("Set light effect failed"));
}

void DDevicePage::followCurrentProfileInEditor()
{
    // The editor writes into the profile it was given; after a switch it must
    // edit and send the new one. On the lighting page the zone shown and its
    // mode are loaded again from the new profile.
    const bool lightingShown = m_currentMainPage == 1 && isLightInfoLoading();
    const int zone = m_colorWheelTool->ledSelMode() == 1 ? 1 : 0;
    m_colorWheelTool->setCurrentProfile(&store(), m_controller->profileIndex());
    if (lightingShown)
        onCurIndexChanged_LedSelect(zone);
    else
        m_colorWheelTool->clearCustomColors();
}

void DDevicePage::onLightCancelSettings(int ledSelMode)
{
    // The keyboard keeps the effect last sent: the page shows and previews
    // that one again and sends nothing.
    if (ledSelMode == 0) {
        onCurIndexChanged_Led(std::max(0, lightButtonIdOf(LightZoneKeyboard, m_controller->reloadLastKeyboardLightType(2))));
    } else {
        onCurIndexChanged_SideLed(std::max(0, lightButtonIdOf(LightZoneSide, m_controller->reloadLastSideLightType(2))));
    }
}
