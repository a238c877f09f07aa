// Assigning functions to keys: choosing a key, opening the page of its
// function, taking back what a page saved, and the soft keyboard's clicks.

#include "DDevicePage.h"
#include "DDevicePageSupport.h"

#include "DChangeKeyPage.h"
#include "DCustomEventListPage.h"
#include "DKeyCombinationPage.h"
#include "DSoftKeyboardPage.h"
#include "hidReport.h"
#include "keyboardButCustom.h"
#include "keyboardPage.h"
#include "ui_DDevicePage.h"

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

    if (m_controller->hasProfile()) {
        if (const std::optional<int> button = m_controller->keyFunctionButtonOf(keyDec))
            onCurIndexChanged_Key(*button);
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
    if (selIndex < 0 || selIndex >= int(m_keyFunctionPages.size()) || !m_keyFunctionPages[std::size_t(selIndex)].page)
        return;

    const KeyFunctionPageSlot& slot = m_keyFunctionPages[std::size_t(selIndex)];
    m_capturePageCode = slot.pageCode;
    slot.button->setSelected(true);

    // Every page takes the same hand-over; only the remap and combination
    // pages need the key names, and they put the soft keyboard in their mode.
    ui->stackedWidget_Customize->setCurrentWidget(slot.host);
    slot.page->setProfileStore(&store());
    slot.page->setKeyEdits(&m_controller->keys());
    slot.page->setMacroLibrary(m_macroLibrary);
    slot.page->setCurrentKey(m_selectedKeyDec, m_selectedKeyCharacter);
    if (selIndex == kRemapKind.buttonId && m_changeKeyPage)
        m_changeKeyPage->setKeyNameMap(m_keyNameMap);
    else if (selIndex == kCombinationKind.buttonId && m_keyCombinationPage)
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
    if (!store().hasStore())
        return;
    // A tile per key of the keyboard that the key table gave an item.
    QSet<int> keys;
    for (int code : m_controller->assignedKeys())
        keys.insert(code);
    m_customEventListPage->showCustomEvents(&store(), profileKey(), m_keyNameMap, keys);
}

// A page saved the key, and the device side's key table took what the file
// holds: the key's mark on the keyboard view (when it has a button there)
// and the list of assigned keys show it.
void DDevicePage::onShoudUpdateKeyboard(int keyDec)
{
    if (keyboardButCustom* button = m_keyboardPage ? m_keyboardPage->keyButtonMap().value(keyDec) : nullptr)
        button->setAssigned(m_controller->assignedKeys().contains(keyDec));
    refreshAssignedKeyList();
}

// The default page took the key's item out: shown as any other save.
void DDevicePage::onKeyboardAlreadyLoad(int keyDec)
{
    onShoudUpdateKeyboard(keyDec);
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
    if (isCapturePage(m_capturePageCode, kRemapKind) && m_changeKeyPage)
        m_changeKeyPage->recordKeyUsage(keyDec);
    else if (isCapturePage(m_capturePageCode, kCombinationKind) && m_keyCombinationPage)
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

void DDevicePage::offerKeyReportToCapturePage(const unsigned char* report, int length)
{
    // Every key report passes here: nothing to do unless a capture page is open.
    if (!isCapturePage(m_capturePageCode, kRemapKind) && !isCapturePage(m_capturePageCode, kCombinationKind))
        return;
    // The pages take a modifiable buffer but only read it during the call.
    hidReport::Frame copy{};
    std::copy_n(report, std::min<int>(length, hidReport::kReportSize), copy.begin());
    if (isCapturePage(m_capturePageCode, kRemapKind)) {
        if (m_changeKeyPage)
            m_changeKeyPage->recordFromDeviceReport(copy.data(), length);
    } else if (m_keyCombinationPage) {
        m_keyCombinationPage->recordFromDeviceReport(copy.data(), length);
    }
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
