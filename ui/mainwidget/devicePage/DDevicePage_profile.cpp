// Making a profile of the current keyboard current: the key-function table is
// rebuilt from its key items, the pages are told, and its light settings go
// to the keyboard.

#include "DDevicePage.h"
#include "DDevicePageSupport.h"
#include "lightEffects.h"

#include "ColorWheelTool.h"
#include "CustomButton.h"
#include "DChangProfilePage.h"
#include "DChangeKeyPage.h"
#include "DCustomEventListPage.h"
#include "DHotKeyPage.h"
#include "DKeyCombinationPage.h"
#include "DKeyDisablePage.h"
#include "DKeyWithAppPage.h"
#include "DKeyWithTextPage.h"
#include "DMacroCmdPage.h"
#include "DMouseKeyPage.h"
#include "DMultimediaPage.h"
#include "DPerformancePage.h"
#include "DResetDefaultPage.h"
#include "keyboardButCustom.h"
#include "keyboardPage.h"
#include "lightDealMain.h"
#include "ui_DDevicePage.h"

#include <QDebug>
#include <QFile>

namespace {


using devicePage::diag;

} // namespace

// A switch asked for while another one waits (a profile key pressed, a list
// click) runs after the present switch is done, never in the middle of it.
void DDevicePage::switchProfile(int profileIndex)
{
    // A switch-profile key may name a profile deleted since: the keyboard
    // stays on its profile rather than on one without a key or a light.
    if (m_store.hasStore() && m_store.isProfileMissing(profileIndex)) {
        diagnostics::logFailure(QStringLiteral("Profile not switched"), QFile::decodeName(m_session.profileXmlPath()),
                                QStringLiteral("no profile %1").arg(profileIndex));
        return;
    }
    m_loader.switchProfile(profileIndex, [this](int index, KeyboardLoader::Step finished) {
        runProfileSwitch(index, std::move(finished));
    });
}

void DDevicePage::runProfileSwitch(int profileIndex, std::function<void()> finished)
{
    m_session.setProfileIndex(profileIndex);
    diag(QStringLiteral("--------------------------------------- *** m_session.profileIndex():") + QString::number(profileIndex));
    m_session.writeValue("lastProfileIndex", profileIndex);
    m_selectedProfileIndex = QString::number(profileIndex);
    // The profile's whole key table, in one hand-over to the engine.
    const QList<int> assigned = m_store.loadKeyTable(*m_keyFunctionEngine);

    if (m_store.hasStore() && m_session.hasProfileFile()) {
        const QMap<int, keyboardButCustom*> buttons =
            m_keyboardPage ? m_keyboardPage->keyButtonMap() : QMap<int, keyboardButCustom*>();
        for (const QString& code : qAsConst(m_assignedKeyList)) {
            if (keyboardButCustom* button = buttons.value(code.toInt()))
                button->setAssigned(false);
        }

        m_assignedKeyList.clear();
        const bool marksShown = m_currentMainPage == 0 || m_currentMainPage == 2;
        for (int code : assigned) {
            m_assignedKeyList.append(QString::number(code));
            if (keyboardButCustom* button = buttons.value(code); button && marksShown)
                button->setAssigned(true);
        }

        m_selectedProfileName = m_store.profileName(profileKey());
        ui->label_currentProfileName->setText(m_selectedProfileName);

        refreshAssignedKeyList();

        for (const KeyFunctionPageSlot& slot : m_keyFunctionPages)
            slot.page->setProfileIndex(m_session.profileIndex());
        m_performancePage->setProfileIndex(m_session.profileIndex());
        for (const KeyFunctionPageSlot& slot : m_keyFunctionPages)
            slot.page->loadKeyFunction();
        m_performancePage->loadGameModeSettings();

        // The keyboard keeps its light types across profiles; a profile gives
        // the parameters of each type it has an item for.
        auto sideAndEnd = [this, finished] {
            if (const std::optional<colorInfoData> sideItem = m_store.lightItem(profileKey(), 1, m_lastSideLightType)) {
                m_colorWheelTool->setColorData(*sideItem);
                onSendSetSideColorData();
            }
            m_colorWheelTool->clearCustomColors();
            followCurrentProfileInEditor();
            diag(QStringLiteral("--------------------- Chang profile ------------------"));
            finished();
        };
        const std::optional<colorInfoData> keyboardItem = m_store.lightItem(profileKey(), 0, m_lastKeyboardLightType);
        if (!keyboardItem) {
            sideAndEnd();
            return;
        }
        applyKeyboardLightItem(*keyboardItem, [this, sideAndEnd, finished](bool stillCurrent) {
            if (stillCurrent) {
                sideAndEnd();
                return;
            }
            // Another keyboard became current meanwhile; its own switch
            // follows, and nothing more of this one may reach it.
            diag(QStringLiteral("--------------------- Chang profile ------------------"));
            finished();
        });
        return;
    }
    diag(QStringLiteral("--------------------- Chang profile ------------------"));
    finished();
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
    MainHidInterFace* const hid = currentHid();
    DDeviceListItem* const device = currentDeviceItem();
    onCurIndexChangedMainPage(1);
    m_loader.afterInquiry([this, hid, device, then](bool) {
        if (currentHid() != hid || currentDeviceItem() != device) {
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
