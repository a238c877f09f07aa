// A profile of the current keyboard made current, as the page shows it: the
// controller has put its key table in place and sends its stored lights; the
// pages take the profile, and the effect editor shows what was sent.

#include "DDevicePage.h"
#include "lightEffects.h"

#include <utility>

#include "ColorWheelTool.h"
#include "DKeyFunctionPageBase.h"
#include "DPerformancePage.h"
#include "keyboardButCustom.h"
#include "keyboardPage.h"
#include "ui_DDevicePage.h"


void DDevicePage::showSwitchedProfile(int profileIndex)
{
    if (!m_controller->hasProfile()) {
        m_profiles->selectProfileIndex(QString::number(profileIndex));
        return;
    }

    const QMap<int, keyboardButCustom*> buttons =
        m_keyboardPage ? m_keyboardPage->keyButtonMap() : QMap<int, keyboardButCustom*>();
    for (keyboardButCustom* button : buttons)
        button->setAssigned(false);
    const bool marksShown = m_currentMainPage == 0 || m_currentMainPage == 2;
    for (int code : m_controller->assignedKeys()) {
        if (keyboardButCustom* button = buttons.value(code); button && marksShown)
            button->setAssigned(true);
    }

    m_profiles->showCurrentProfile(QString::number(profileIndex), m_controller->profileName());

    refreshAssignedKeyList();

    for (const KeyFunctionPageSlot& slot : m_keyFunctionPages) {
        if (slot.page)
            slot.page->setProfileIndex(profileIndex);
    }
    m_performancePage->setProfileIndex(profileIndex);
    for (const KeyFunctionPageSlot& slot : m_keyFunctionPages) {
        if (slot.page)
            slot.page->loadKeyFunction();
    }
    m_performancePage->loadGameModeSettings();
}

void DDevicePage::showMusicRhythm()
{
    ui->checkBox_LightSynchronize->setChecked(true);
    const int id = lightEffectOf(LightZoneKeyboard, LedMusicalRhythm)->buttonId;
    m_lightModes.setKeyboardCaptions();
    // The editor shows the effect; the controller's lighting runs it.
    if (showEditorLightMode(LedMusicalRhythm))
        m_lightModes.markKeyboard(id);
    ui->toolButton_MusicalRhythm->setSelected(true);
}

void DDevicePage::markAssignedKeys()
{
    const QMap<int, keyboardButCustom*> buttons = m_keyboardPage->keyButtonMap();
    for (int code : m_controller->assignedKeys()) {
        if (keyboardButCustom* button = buttons.value(code))
            button->setAssigned(true);
    }
}

void DDevicePage::showSentProfileLights(bool switched)
{
    m_colorWheelTool->clearCustomColors();
    if (switched)
        followCurrentProfileInEditor();
}
