// Lighting: what the user does with the effect editor, the lighting switch and
// light-synchronous mode, forwarded to the controller's lighting, and what it
// says the stored lights of a profile show.

#include "DDevicePage.h"
#include "DDevicePageSupport.h"
#include "lightEffects.h"

#include "ColorWheelTool.h"
#include "keyboardPage.h"
#include "DCustomLightPanel.h"
#include "ui_DDevicePage.h"

#include <algorithm>

void DDevicePage::onLightConfirmed(const colorInfoData& record)
{
    // On a custom light, what the user painted goes with it; what of it is
    // kept and sent is the controller's lighting's to decide.
    deviceLightingView::painting painted;
    if (record.ledKeyboardOrSide == LightZoneKeyboard && record.ledType == LedCustom)
        painted = m_customLights->painting();
    // The notice says whether the effect went out and the profile file took
    // all of it.
    m_controller->lighting().confirmLight(record, painted, [this](bool queued, bool kept) {
        showLightEffectNotice(m_okConfirmation.sent(queued && kept));
    });
    m_colorWheelTool->lightKept(store().currentLight(record.ledKeyboardOrSide, record.ledType));
}

deviceLightingView::slotChange DDevicePage::useCustomLight(const QByteArray& customLightIndex, bool use)
{
    // The effect report carries the record as it was before the editor's
    // working values are taken into the one stored.
    const colorInfoData effect = m_colorWheelTool->colorData();
    return m_controller->lighting().useCustomLight(customLightIndex, use, effect, m_colorWheelTool->editedLight());
}

void DDevicePage::on_pushButton_LightOnOff_clicked()
{
    // Nothing changes, not the keyboard, the switch's picture nor
    // ProfileConfig.ini, unless the store took the new state and the
    // keyboard was told; the controller's lighting then says so.
    const std::optional<deviceLightingView::LightSwitch> light = m_controller->lighting().toggleLight();
    if (!light)
        return;
    const bool offFlag = light->turnedOff;
    if (!light->done) {
        showNotice(offFlag ? tr("Close light failed") : tr("Open light failed"));
        return;
    }
    showNotice(offFlag ? tr("Close light successful") : tr("Open light successful"));
    m_colorWheelTool->setColorData(light->item);
}

void DDevicePage::on_checkBox_LightSynchronize_clicked()
{
    if (ui->checkBox_LightSynchronize->isChecked()) {
        if (!m_controller->lighting().enterLightSync())
            showLightSyncRefused();
        return;
    }
    m_controller->lighting().endLightSyncStreaming();
}

void DDevicePage::showLightSyncRefused()
{
    // A refused entry leaves the mode off, as the box then says.
    ui->checkBox_LightSynchronize->setChecked(false);
    showNotice(tr("Light synchronization failed"));
}

bool DDevicePage::isLightSyncRunning() const
{
    return m_controller->lighting().isLightSyncRunning();
}

void DDevicePage::onLightConfigHaveChanged(int lightConfigChangedFrom, int ledSelMode)
{
    const colorInfoData data = m_colorWheelTool->colorData();
    const bool liveChange = lightConfigChangedFrom == 2 || lightConfigChangedFrom == 3;
    // A colour chosen for a custom light paints the selected keys.
    if (ledSelMode == 0 && !liveChange && m_controller->lighting().keyboardEffect() == LedCustom) {
        if (m_keyboardPage)
            m_keyboardPage->setSelectedKeysColor(data.ledModeR, data.ledModeG, data.ledModeB);
        return;
    }
    m_controller->lighting().previewLight(data, ledSelMode, liveChange, m_currentMainPage == 1);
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
    // The editor shows the lights of the profile it was handed, and its edits
    // and OK go to the current profile: after a switch it must show the new
    // one's. On the lighting page the zone shown and its mode are loaded
    // again from the new profile.
    const bool lightingShown = m_currentMainPage == 1 && isLightInfoLoading();
    const int zone = m_colorWheelTool->ledSelMode() == 1 ? 1 : 0;
    showEditorProfile();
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
        onCurIndexChanged_Led(
            std::max(0, lightButtonIdOf(LightZoneKeyboard, m_controller->lighting().reloadLastKeyboardLightType())));
    } else {
        onCurIndexChanged_SideLed(
            std::max(0, lightButtonIdOf(LightZoneSide, m_controller->lighting().reloadLastSideLightType())));
    }
}
