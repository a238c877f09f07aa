// Navigation between the key panel, the lighting panel and the tool area, and
// the state of the lighting panel: its first opening asks the keyboard which
// light modes it has; choosing a zone or a mode previews it on screen.

#include "DDevicePage.h"
#include "DDevicePageSupport.h"
#include "lightEffects.h"

#include "ColorWheelTool.h"
#include "DCustomLightPanel.h"
#include "keyboardButCustom.h"
#include "DSoftKeyboardPage.h"
#include "keyboardPage.h"
#include "ui_DDevicePage.h"


namespace {


using devicePage::diag;

} // namespace

// Index 0 shows the key panel and any other index the lighting panel, but the lighting page opens
// at once only when isLightInfoLoading() is true; otherwise the keyboard is asked for its light
// modes, and onSideLightModeReply opens the page when the answer comes. For example, choosing
// index 1 with the modes not yet known only sends the inquiry and returns, and the page appears
// later, from the reply.
void DDevicePage::onCurIndexChangedMainPage(int selIndex)
{
    // With no open device nothing changes, not even the frames.
    if (!currentHidIsOpen()) {
        showNotice(tr("Please open hid first!"));
        return;
    }
    ui->frame_6->show();
    ui->frame_Custom->show();
    if (selIndex != 0) {
        if (isLightInfoLoading()) {
            showLightingPage();
            return;
        }
        // The flag is set before the inquiry goes out, so a reply handled during that call still
        // finds it and opens the page.
        m_lightingPanelAsked = true;
        m_controller->lighting().inquireLightModes();
        return;
    }
    // Cleared so that a mode reply arriving after the user went back to the key panel does not
    // bring the lighting page into view.
    m_lightingPanelAsked = false;

    ui->lightOperateFrame->hide();
    ui->stackedWidget_CustomAll->setCurrentWidget(ui->page_CustomKey);
    m_keyboardPage->setLightingMode(false);
    m_keyboardPage->setSideLightsVisible(false);
    ui->stackedWidget_Tool->setCurrentWidget(ui->page_Performance);
    ui->pushButton_Performance->setChecked(true);
    ui->frame_7->show();
    ui->frame_6->setMaximumHeight(200);
    // Goes through setCurrentMainPage so the controller's lighting also learns that the profile
    // panel is not shown.
    setCurrentMainPage(0);
    m_keyboardPage->setCustomLightEditMode(false);
    m_keyboardPage->clearSelectedKeys();
    m_keyboardPage->setKeyFunctionView(true, true);
    // Brings back the assigned-key marks that showLightingPage cleared with
    // setAllKeysAssigned(false).
    markAssignedKeys();
    onCurIndexChangedOperate(1);
    ui->pushButton_CustomList->setChecked(true);

    // The key-function panel acts on the selected key: the one chosen before
    // the lighting page is shown chosen again; with none it stays closed.
    m_selectedKeyButton = m_selectedKeyDec != -1 ? m_keyboardPage->keyButtonMap().value(m_selectedKeyDec) : nullptr;
    if (m_selectedKeyButton)
        m_selectedKeyButton->setSelected(true, true);
    else
        ui->frame_Custom->hide();
}

// m_currentMainPage is 0 for the key panel, 1 for the lighting page and 2 for the profile panel;
// of these, the controller's lighting is told only whether page 2 is the one shown.
void DDevicePage::setCurrentMainPage(int page)
{
    m_currentMainPage = page;
    m_controller->lighting().setProfilePanelShown(page == 2);
}

// Clears the assigned-key marks, puts the current profile into the editor and opens the keyboard
// zone through onCurIndexChanged_LedSelect(0). The zone is loaded after showEditorProfile, so it
// reads the lights of the profile just shown.
void DDevicePage::showLightingPage()
{
    ui->lightOperateFrame->show();
    ui->pushButton_KeyboardLed->setChecked(true);
    setAllKeysAssigned(false);
    showEditorProfile();
    ui->stackedWidget_CustomAll->setCurrentWidget(ui->page_CustomLed);
    m_keyboardPage->setLightingMode(true);
    m_keyboardPage->setSideLightsVisible(true);
    onCurIndexChanged_LedSelect(0);
    ui->stackedWidget_Tool->setCurrentWidget(ui->page_3);
    ui->frame_7->hide();
    ui->frame_6->setMaximumHeight(100);
    setCurrentMainPage(1);
    m_keyboardPage->setKeyFunctionView(false, false);
    // Only the selection mark goes. m_selectedKeyDec is kept, so going back to the key panel
    // selects the same key again.
    if (m_selectedKeyButton)
        m_selectedKeyButton->setSelected(false, true);
}

void DDevicePage::setSideLightTabEnabled(bool enabled)
{
    ui->pushButton_SideLed->setEnabled(enabled);
    // An empty tooltip removes the explanation once the tab is enabled again.
    ui->pushButton_SideLed->setToolTip(enabled ? QString() : tr("This model has no side lights"));
}

void DDevicePage::setAllKeysAssigned(bool assigned)
{
    // With no keyboard view there are no buttons to mark.
    if (!m_keyboardPage)
        return;
    const QMap<int, keyboardButCustom*> buttons = m_keyboardPage->keyButtonMap();
    for (keyboardButCustom* button : buttons)
        button->setAssigned(assigned);
}

// selIndex 0 is the keyboard zone and any other value the side zone. A model without side LEDs is
// forced to 0: asking for 1 on such a model checks the keyboard tab and shows the keyboard zone
// instead.
void DDevicePage::onCurIndexChanged_LedSelect(int selIndex)
{
    diag(QStringLiteral("------------------------------------ *** onCurIndexChanged_LedSelect *** "
                        "-------------------------------------------"));
    // Effects for side LEDs the model does not have would go nowhere.
    const bool sideLeds = m_keyboardPage && m_keyboardPage->hasSideLight();
    setSideLightTabEnabled(sideLeds);
    if (!sideLeds && selIndex != 0) {
        selIndex = 0;
        ui->pushButton_KeyboardLed->setChecked(true);
    }
    m_colorWheelTool->setLedKeyboardOrSide(selIndex != 0);

    if (selIndex != 0) {
        const int lastSideLightType = m_controller->lighting().reloadLastSideLightType();
        ui->stackedWidget->setCurrentWidget(ui->page_SideLed);
        showEditorLight(1, lastSideLightType);
        m_controller->lighting().showSideLight(m_colorWheelTool->colorData());
        return;
    }

    ui->stackedWidget->setCurrentWidget(ui->page_KeyboardLed);
    // Hands the current view's key buttons to the custom-light panel, since a replaced keyboard
    // view left the lighting grid empty.
    m_customLights->handOverKeyButtonGrid();
    const int lastKeyboardLightType = m_controller->lighting().reloadLastKeyboardLightType();
    // On the keyboard zone the side LEDs still get their last effect loaded and shown, and
    // m_lightSideLeds takes the view's side buttons.
    if (m_keyboardPage && m_keyboardPage->hasSideLight()) {
        m_lightSideLeds = m_keyboardPage->sideLightButtons();
        showEditorLight(1, m_controller->lighting().lastSideLightType());
        m_controller->lighting().showSideLight(m_colorWheelTool->colorData());
    }
    // The keyboard light is loaded last, so the editor is left holding the keyboard zone's light.
    showEditorLight(0, lastKeyboardLightType);
    m_controller->lighting().showKeyboardLight(m_colorWheelTool->colorData());
}

// selIndex is a mode button id, and a negative type means the id has no mode. The effect is chosen
// and the captions are reset before that check. If the editor refuses the mode, the list is set
// back to the type the editor still holds.
void DDevicePage::onCurIndexChanged_Led(int selIndex)
{
    const int ledType = lightLedTypeOfButton(LightZoneKeyboard, selIndex);
    m_controller->lighting().chooseKeyboardEffect(ledType);
    m_lightModes.setKeyboardCaptions();
    if (ledType < 0)
        return;
    if (!applyKeyboardLightMode(ledType)) {
        // The editor kept the mode the profile file holds; the list shows it.
        onSelectKeyboardLightType(m_colorWheelTool->ledType());
        return;
    }
    m_lightModes.markKeyboard(selIndex);
}

bool DDevicePage::applyKeyboardLightMode(int ledType)
{
    // On refusal nothing is previewed and the caller puts the list back.
    if (!showEditorLightMode(ledType))
        return false;
    m_controller->lighting().previewKeyboardMode(m_colorWheelTool->colorData());
    // The music-rhythm mode leaves the custom-light editing state as it was.
    if (ledType != LedMusicalRhythm)
        showCustomLightEditing(ledType == LedCustom);
    return true;
}

void DDevicePage::showCustomLightEditing(bool on)
{
    if (m_keyboardPage)
        m_keyboardPage->setCustomLightEditMode(on);
    // The custom light list is rebuilt before its frame is shown, so it matches the current
    // keyboard.
    if (on) {
        m_customLights->rebuildCustomLightList();
        ui->frame_CustomLight->show();
    } else {
        ui->frame_CustomLight->hide();
    }
}

void DDevicePage::onCurIndexChanged_SideLed(int selIndex)
{
    // The side mode id is stored even when the id maps to no type. Unlike the keyboard zone, no
    // effect is chosen in the controller here.
    m_lightModes.setSideModeId(selIndex);
    m_lightModes.setSideCaptions();
    const int ledType = lightLedTypeOfButton(LightZoneSide, selIndex);
    if (ledType < 0)
        return;
    if (!applySideLightMode(ledType)) {
        onSelectSideLightType(m_colorWheelTool->ledType());
        return;
    }
    m_lightModes.markSide(selIndex);
}

bool DDevicePage::applySideLightMode(int ledType)
{
    if (!showEditorLightMode(ledType))
        return false;
    m_controller->lighting().showSideLight(m_colorWheelTool->colorData());
    return true;
}

// Makes the list match a given type, as after a refused mode. A type with no button still sets the
// custom-editing state but leaves the effect and the mark alone.
void DDevicePage::onSelectKeyboardLightType(int selLedType)
{
    showCustomLightEditing(selLedType == LedCustom);
    m_lightModes.setKeyboardCaptions();
    const int id = lightButtonIdOf(LightZoneKeyboard, selLedType);
    if (id < 0)
        return;
    m_controller->lighting().chooseKeyboardEffect(selLedType);
    m_lightModes.markKeyboard(id);
}

void DDevicePage::onSelectSideLightType(int selLedType)
{
    m_lightModes.setSideCaptions();
    const int id = lightButtonIdOf(LightZoneSide, selLedType);
    if (id < 0)
        return;
    m_lightModes.setSideModeId(id);
    m_lightModes.markSide(id);
}

// 0 is the performance page, 1 the assigned-key list (rebuilt each time it is shown) and 2 the
// soft keyboard; other values change nothing.
void DDevicePage::onCurIndexChangedOperate(int selIndex)
{
    switch (selIndex) {
    case 0:
        ui->stackedWidget_Tool->setCurrentWidget(ui->page_Performance);
        break;
    case 1:
        ui->stackedWidget_Tool->setCurrentWidget(ui->page_CustomList);
        showAssignedKeys();
        break;
    case 2:
    {
        // Outside the capture pages the soft keyboard only shows the keys.
        const keyFunctionKind* kind = keyFunctionKindOfPage(m_capturePageCode);
        m_softKeyboardPage->setSelectMode(kind && kind->softKeyboard != SoftKeyboardNone ? kind->softKeyboard : 2);
    }
        ui->stackedWidget_Tool->setCurrentWidget(ui->page_SoftKeyboard);
        break;
    default:
        break;
    }
}

void DDevicePage::on_pushButton_CloseKeyCustom_clicked()
{
    // Besides hiding the panel, this puts the tool area back on the performance page, which the
    // LED close does not do.
    ui->frame_Custom->hide();
    ui->stackedWidget_Tool->setCurrentWidget(ui->page_Performance);
    ui->pushButton_Performance->setChecked(true);
}

void DDevicePage::on_pushButton_CloseLedCustom_clicked()
{
    ui->frame_Custom->hide();
}

void DDevicePage::closeProfilePanel()
{
    ui->frame_Custom->hide();
}

void DDevicePage::onSendUpdataColorBuildUp(QList<double> listColorScale, QList<QColor> listColor)
{
    // Without a keyboard view the gradient is dropped.
    if (m_keyboardPage)
        m_keyboardPage->setColorBuildUp(listColorScale, listColor);
}

void DDevicePage::onInitColorOver()
{
    diag(QStringLiteral("------------------- onInitColorOver ------------------"));
}

// The keyboard's list of its own light modes: only those get a button.
void DDevicePage::onKeyboardLightModeReply(QList<int> modes, int speedMax, int brightnessMax)
{
    // Only the speed and brightness limits for the keyboard zone are set here; opening the page is
    // left to the side reply.
    m_lightModes.showKeyboardModes(modes);
    diag(QStringLiteral("---------- ***[Keyboard] getHidSpeedMax:%1 getHidBrightnessMax:%2 lightTypeList_Count:%3")
             .arg(speedMax)
             .arg(brightnessMax)
             .arg(modes.size()));
    m_colorWheelTool->setSpeedAndBrightnessMaxNum(speedMax, brightnessMax);
}

void DDevicePage::onSideLightModeReply(QList<int> modes, int speedMax, int brightnessMax)
{
    // An empty side list still sets the side limits; only the diagnostic line is skipped.
    m_lightModes.showSideModes(modes);
    if (!modes.isEmpty()) {
        diag(QStringLiteral("---------- ***[Side] getHidSpeedMax:%1 getHidBrightnessMax:%2 lightTypeList_Count:%3")
                 .arg(speedMax)
                 .arg(brightnessMax)
                 .arg(modes.size()));
    }
    m_colorWheelTool->setSideLightSpeedAndBrightnessMaxNum(speedMax, brightnessMax);
    // Shown only when the user asked for it; a music-rhythm profile asks
    // for the modes without leaving the panel in view.
    if (std::exchange(m_lightingPanelAsked, false))
        showLightingPage();
}
