// The device page's open keyboards as the controller tells them: a list entry
// per open keyboard, the current one's indicator and keyboard view, and the
// panels that close with a keyboard.

#include "DDevicePage.h"
#include "DDevicePageSupport.h"

#include "DDeviceListItem.h"
#include "keyboardButCustom.h"
#include "keyboardPage.h"
#include "ui_DDevicePage.h"

#include <QHBoxLayout>
#include <QTimer>

namespace {

using devicePage::diag;

} // namespace

DDeviceListItem* DDevicePage::currentDeviceItem() const
{
    // Every entry the controller holds is a list entry this page made.
    return static_cast<DDeviceListItem*>(m_controller->currentEntry());
}

QObject* DDevicePage::addDeviceEntry(const hidStructInfo& info)
{
    auto* item = new DDeviceListItem(ui->scrollAreaWidgetContents);
    const QString model = QString::fromLatin1(info.hidName);
    item->setDeviceInfo(info.vendorId, info.productId, QString::fromLatin1(info.path),
                        QString::fromLatin1(info.manufacturer), QString::fromLatin1(info.product), model,
                        m_controller->modelDisplayName(model));
    if (!m_deviceListLayout)
        m_deviceListLayout = ui->horizontalLayout_24;
    m_deviceListLayout->insertWidget(m_deviceListLayout->count() - 1, item);
    connect(item, &DDeviceListItem::sigDeviceItemPressed, this, &DDevicePage::onDeviceItemPressed);
    return item;
}

void DDevicePage::removeDeviceEntry(QObject* entry)
{
    auto* item = static_cast<DDeviceListItem*>(entry);
    for (int i = m_deviceListLayout ? m_deviceListLayout->count() - 1 : -1; i >= 0; --i) {
        if (m_deviceListLayout->itemAt(i)->widget() != item)
            continue;
        delete m_deviceListLayout->takeAt(i);
        break;
    }
    // The entry may be the one whose click is still being handled, so it
    // goes once that handling is over.
    disconnect(item, nullptr, this, nullptr);
    item->hide();
    item->deleteLater();
}

void DDevicePage::showKeyboardArea(bool keyboards)
{
    ui->stackedWidget_KeyboardArea->setCurrentWidget(keyboards ? ui->page_KeyboardShow : ui->page_TipShow);
}

void DDevicePage::showCurrentKeyboard(QObject* entry)
{
    for (QObject* other : m_controller->entries())
        static_cast<DDeviceListItem*>(other)->setIndicatorVisible(other == entry);
    replaceKeyboardView();
}

void DDevicePage::replaceKeyboardView()
{
    if (m_keyboardPage) {
        ui->horizontalLayout_17->removeWidget(m_keyboardPage);
        m_keyboardPage->hide();
        m_keyboardPage->deleteLater();
    }
    // The engine must not colour buttons of the view that is going; the new
    // view's buttons are handed over when the lighting page asks for them.
    for (auto& row : m_lightKeys)
        row.fill(nullptr);
    m_lightSideLeds.clear();

    createKeyboardView();
    const QString model = m_controller->currentModel();
    m_keyboardPage->setKeyboardModel(model, m_controller->modelKeyCount(model));
}

void DDevicePage::showLoadedKeyboard(QObject* entry, bool transportOpen)
{
    if (transportOpen) {
        onCurIndexChangedMainPage(0);
        on_pushButton_CloseKeyCustom_clicked();
    }
    ui->pushButton_Custom->setChecked(true);
    ui->label_DeviceName->setText(static_cast<DDeviceListItem*>(entry)->displayName());
}

void DDevicePage::onHomePageDeviceItemClicked(QString hidPath)
{
    diag(QStringLiteral("------------------------------------------- ************************************* "
                        "HomePage -> hidPath:")
         + hidPath);
    m_controller->switchToDevice(hidPath);
}

void DDevicePage::onDeviceItemPressed()
{
    if (auto* item = qobject_cast<DDeviceListItem*>(sender()))
        m_controller->switchToDevice(item->hidPath());
}

void DDevicePage::leaveKeyboard()
{
    if (m_selectedKeyButton) {
        m_selectedKeyButton->setSelected(false, true);
        m_selectedKeyButton = nullptr;
    }
}

void DDevicePage::closeKeyboardPanels(bool wasCurrent)
{
    if (m_keyboardPage)
        m_keyboardPage->hideKeyToolTips();
    if (!wasCurrent)
        return;
    on_pushButton_CloseKeyCustom_clicked();
    on_pushButton_CloseLedCustom_clicked();
}

void DDevicePage::clearDeviceList()
{
    m_deviceListLayout = ui->horizontalLayout_24;
    devicePage::clearListLayout(m_deviceListLayout);
}
