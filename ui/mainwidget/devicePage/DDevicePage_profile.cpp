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

void DDevicePage::waitForLightModes()
{
    // The lighting panel asks the keyboard for them; the profile panel stays.
    if (m_currentMainPage == 2)
        return;
    m_backToKeysAfterModes = true;
    onCurIndexChangedMainPage(1);
}

void DDevicePage::showMusicRhythmSync(bool start)
{
    const bool backToKeys = std::exchange(m_backToKeysAfterModes, false);
    if (!start)
        return;
    if (backToKeys)
        onCurIndexChangedMainPage(0);
    startMusicalRhythmSync();
}

void DDevicePage::startMusicalRhythmSync()
{
    ui->checkBox_LightSynchronize->setChecked(true);
    onCurIndexChanged_Led(lightEffectOf(LightZoneKeyboard, LedMusicalRhythm)->buttonId);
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
