// Assigning functions to keys: choosing a key, opening the page of its
// function, taking back what a page saved, and the soft keyboard's clicks.

#include "DDevicePage.h"
#include "DDevicePageSupport.h"
#include "keyFunctionKinds.h"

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
#include "DResetDefaultPage.h"
#include "DSoftKeyboardPage.h"
#include "lightDealMain.h"
#include "keyboardButCustom.h"
#include "keyboardPage.h"
#include "ui_DDevicePage.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {

constexpr int kApostropheKey = 52;

// The capture page whose page code is in view, if any.
bool isCapturePage(int pageCode, const keyFunctionKind& kind)
{
    return pageCode == kind.pageCode;
}

using devicePage::diag;

} // namespace

void DDevicePage::onKeyboardClicked(int keyDec, QString keyCharacter)
{
    m_selectedKeyDec = keyDec;
    m_selectedKeyCharacter =
        keyDec == kApostropheKey ? QStringLiteral("' \"") : keyCharacter.remove(QLatin1Char('"'));

    if (m_store.hasStore() && m_session.hasProfileFile()) {
        if (const std::optional<keyFunctionItem> item = m_store.keyItem(keyDec)) {
            const int operateType = item->operateType;
            const keyFunctionKind* kind = keyFunctionKindOfType(operateType);
            if (kind && operateType != OperateNone)
                onCurIndexChanged_Key(kind->buttonId);
        } else {
            onCurIndexChanged_Key(kDefaultKind.buttonId);
        }
        if ((ui->frame_Custom->isHidden() || m_currentMainPage != 0) && currentHidIsOpen()) {
            diag(QStringLiteral("------------------------ *** ui->frame_Custom->isHidden *** ------------------------"));
            ui->stackedWidget_CustomAll->setCurrentWidget(ui->page_CustomKey);
            ui->frame_Custom->show();
            ui->pushButton_Custom->setChecked(true);
            ui->pushButton_Led->setChecked(false);
            ui->pushButton_PerformanceChang->setChecked(false);
        }
    }

    diag(QStringLiteral("------------------------ *** setAlreadyClickSelected *** ------------------------"));
    if (m_selectedKeyButton)
        m_selectedKeyButton->setSelected(false, true);
    m_selectedKeyButton = m_keyboardPage ? m_keyboardPage->keyButtonMap().value(keyDec) : nullptr;
    if (m_selectedKeyButton)
        m_selectedKeyButton->setSelected(true, true);
}

void DDevicePage::onCurIndexChanged_Key(int selIndex)
{
    if (!currentHidIsOpen()) {
        showNotice(tr("Please open hid first!"));
        return;
    }
    if (m_selectedKeyDec == -1) {
        showNotice(tr("Please select one Key first!"));
        return;
    }
    m_keyFunctionId = selIndex;
    const keyFunctionKind* kind = keyFunctionKindOfButton(selIndex);
    if (kind && kind->softKeyboard != SoftKeyboardNone) {
        ui->stackedWidget_Tool->setCurrentWidget(ui->page_SoftKeyboard);
        ui->pushButton_SoftKeyboard->setChecked(true);
    } else {
        onCurIndexChangedOperate(1);
        ui->pushButton_CustomList->setChecked(true);
    }
    initKeyFunctionList();
    if (selIndex < 0 || selIndex >= int(m_keyFunctionPages.size()))
        return;

    const KeyFunctionPageSlot& slot = m_keyFunctionPages[std::size_t(selIndex)];
    m_capturePageCode = slot.pageCode;
    keyFunctionButtons().at(selIndex)->setSelected(true);

    // Every page takes the same hand-over; only the remap and combination
    // pages need the key names, and they put the soft keyboard in their mode.
    ui->stackedWidget_Customize->setCurrentWidget(slot.host);
    slot.page->setHidAndProfileStore(currentHid(), &m_store);
    slot.page->setMacroLibrary(m_macroLibrary);
    slot.page->setCurrentKey(m_selectedKeyDec, m_selectedKeyCharacter);
    slot.page->setXmlPaths(m_macroXmlPath, m_session.profileXmlPath());
    if (selIndex == kRemapKind.buttonId)
        m_changeKeyPage->setKeyNameMap(m_keyNameMap);
    else if (selIndex == kCombinationKind.buttonId)
        m_keyCombinationPage->setKeyNameMap(m_keyNameMap);
    slot.page->loadKeyFunction();
    if (kind && kind->softKeyboard != SoftKeyboardNone)
        m_softKeyboardPage->setSelectMode(kind->softKeyboard);
}

void DDevicePage::refreshAssignedKeyList()
{
    if (ui->stackedWidget_Tool->currentWidget() != ui->page_CustomList)
        return;
    diag(QStringLiteral("------------------------ *** Into CustomList *** ------------------------"));
    showAssignedKeys();
}

void DDevicePage::showAssignedKeys()
{
    if (!m_store.hasStore())
        return;
    // A tile per key of the keyboard that the key table gave an item.
    QSet<int> keys;
    for (const QString& code : qAsConst(m_assignedKeyList))
        keys.insert(code.toInt());
    m_customEventListPage->showCustomEvents(&m_store.model(), profileKey(), m_keyNameMap, keys);
}

void DDevicePage::onShoudUpdateKeyboard(int keyDec)
{
    keyboardButCustom* button = m_keyboardPage ? m_keyboardPage->keyButtonMap().value(keyDec) : nullptr;
    if (!button || !m_keyFunctionEngine->keyTable().key(keyDec))
        return;
    const QString code = QString::number(keyDec);
    const keyFunctionItem item = m_store.keyFunction(keyDec);
    // After a save that did not reach the file the key may have no item.
    const bool assigned = item.operateType != OperateNone;
    m_assignedKeyList.removeAll(code);
    if (assigned)
        m_assignedKeyList.append(code);
    button->setAssigned(assigned);
    m_keyFunctionEngine->updateKeyFunction(keyDec, item);
    refreshAssignedKeyList();
}

void DDevicePage::onKeyboardAlreadyLoad(int keyDec)
{
    keyboardButCustom* button = m_keyboardPage ? m_keyboardPage->keyButtonMap().value(keyDec) : nullptr;
    if (!button || !m_keyFunctionEngine->keyTable().key(keyDec))
        return;
    m_assignedKeyList.removeAll(QString::number(keyDec));
    button->setAssigned(false);
    m_keyFunctionEngine->updateKeyFunction(keyDec, keyFunctionItem::unassigned(keyDec));
    refreshAssignedKeyList();
}

void DDevicePage::onCustomKeyInfoSaveSuccessful()
{
    showNotice(tr("Operate successful"));
}

void DDevicePage::onCustomKeyInfoSaveFailed()
{
    showNotice(tr("Operate failed"));
}

void DDevicePage::onClickedCancel()
{
    onCurIndexChanged_Key(kDefaultKind.buttonId);
}

void DDevicePage::onChangKeyOrCombinationKeyFocusIn(bool isFocus)
{
    diag(QStringLiteral("------------------------ *** ChangKey or CombinationKey [isFocus Status]*** "
                        "------------------------"));
    m_keyFieldHasFocus = isFocus;
    if (isCapturePage(m_capturePageCode, kCombinationKind))
        m_softKeyboardPage->setMultiSelect(isFocus);
}

void DDevicePage::onSoftKeyboardClicked(int keyDec, QString keyCharacter)
{
    Q_UNUSED(keyCharacter)
    if (!m_keyFieldHasFocus || !currentHidIsOpen())
        return;
    if (isCapturePage(m_capturePageCode, kRemapKind))
        m_changeKeyPage->recordKeyUsage(keyDec);
    else if (isCapturePage(m_capturePageCode, kCombinationKind))
        m_keyCombinationPage->recordKeyUsage(keyDec);
}

void DDevicePage::onSoftKeyboardClickedKeyReset()
{
    m_softKeyboardPage->clearSelection();
}

void DDevicePage::onSoftKeyboardAlreadyLoad()
{
    m_keyNameMap = m_softKeyboardPage->keyNameMap();
}

// --- The key path of the current keyboard -----------------------------------------

void DDevicePage::onHidDataArrived(const hidReport::Frame& data, int length, int threadIndex, bool answered)
{
    Q_UNUSED(threadIndex)
    if (!m_lighting.acceptLightModeList(data))
        return;
    m_keyFunctionEngine->onHidDataArrived(data.data(), length, answered);
}

void DDevicePage::offerKeyReportToCapturePage(const unsigned char* report, int length)
{
    // Every key report passes here: nothing to do unless a capture page is open.
    if (!isCapturePage(m_capturePageCode, kRemapKind) && !isCapturePage(m_capturePageCode, kCombinationKind))
        return;
    // The pages take a modifiable buffer but only read it during the call.
    hidReport::Frame copy{};
    std::copy_n(report, std::min<int>(length, hidReport::kReportSize), copy.begin());
    if (isCapturePage(m_capturePageCode, kRemapKind))
        m_changeKeyPage->recordFromDeviceReport(copy.data(), length);
    else
        m_keyCombinationPage->recordFromDeviceReport(copy.data(), length);
}

bool DDevicePage::keyGridPosition(int code, int* row, int* column) const
{
    keyboardButCustom* button = m_keyboardPage ? m_keyboardPage->keyButtonMap().value(code) : nullptr;
    if (!button)
        return false;
    *row = button->row();
    *column = button->column();
    return true;
}

void DDevicePage::deviceKeyPressed(int row, int column)
{
    m_lightDealMain->onDeviceKeyPressed(row, column);
}

void DDevicePage::onMacroListHaveChangedSendToDevice(QString strMacroIndex, QString strMacroName)
{
    // Without a current keyboard there is no profile file; the store then
    // finds no key using the macro and writes nothing.
    m_keyFunctionEngine->onMacroListHaveChangedSendToDevice(m_session.profileXmlPath(), profileKey(), m_macroXmlPath,
                                                            strMacroIndex, strMacroName);
}
