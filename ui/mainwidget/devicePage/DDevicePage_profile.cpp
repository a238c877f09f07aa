// A profile of the current keyboard made current, as the page shows it: the
// controller has put its key table in place; the pages take the profile, and
// its stored lights go to the keyboard through the effect editor.

#include "DDevicePage.h"
#include "lightEffects.h"

#include "ColorWheelTool.h"
#include "DKeyFunctionPageBase.h"
#include "DPerformancePage.h"
#include "lightDealMain.h"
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

void DDevicePage::applyProfileLights(std::function<void()> finished)
{
    // The keyboard keeps its light types across profiles; a profile gives
    // the parameters of each type it has an item for.
    auto sideAndEnd = [this, finished] {
        if (const std::optional<colorInfoData> sideItem = m_controller->storedLight(1)) {
            m_colorWheelTool->setColorData(*sideItem);
            onSendSetSideColorData();
        }
        m_colorWheelTool->clearCustomColors();
        followCurrentProfileInEditor();
        finished();
    };
    const std::optional<colorInfoData> keyboardItem = m_controller->storedLight(0);
    if (!keyboardItem) {
        sideAndEnd();
        return;
    }
    applyKeyboardLightItem(*keyboardItem, [sideAndEnd, finished](bool stillCurrent) {
        // Another keyboard became current meanwhile; its own switch
        // follows, and nothing more of this one may reach it.
        if (stillCurrent)
            sideAndEnd();
        else
            finished();
    });
}

void DDevicePage::applyKeyboardLightItem(const colorInfoData& item, std::function<void(bool)> then)
{
    m_colorWheelTool->setColorData(item);
    if (item.ledType != LedMusicalRhythm) {
        m_lightDealMain->setMusicCaptureRunning(false);
        sendStoredKeyboardLight();
        then(true);
        return;
    }
    // The music-rhythm effect is computed here and streamed: the lighting page
    // learns the keyboard's modes first (unless the profile page is in view).
    // A click or an unplug while the keyboard is asked makes another keyboard
    // current.
    if (m_currentMainPage == 2) {
        startMusicalRhythmSync();
        then(true);
        return;
    }
    onCurIndexChangedMainPage(1);
    m_controller->afterInquiry([this, then](bool stillCurrent) {
        if (!stillCurrent) {
            then(false);
            return;
        }
        onCurIndexChangedMainPage(0);
        startMusicalRhythmSync();
        then(true);
    });
}

void DDevicePage::startMusicalRhythmSync()
{
    ui->checkBox_LightSynchronize->setChecked(true);
    onCurIndexChanged_Led(lightEffectOf(LightZoneKeyboard, LedMusicalRhythm)->buttonId);
    on_checkBox_LightSynchronize_clicked();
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

void DDevicePage::resendProfileLights(int profileIndex)
{
    if (const std::optional<colorInfoData> keyboardItem = m_controller->storedLight(profileIndex, 0)) {
        m_colorWheelTool->setColorData(*keyboardItem);
        sendStoredKeyboardLight();
    }
    if (const std::optional<colorInfoData> sideItem = m_controller->storedLight(profileIndex, 1)) {
        m_colorWheelTool->setColorData(*sideItem);
        onSendSetSideColorData();
    }
    m_colorWheelTool->clearCustomColors();
}
