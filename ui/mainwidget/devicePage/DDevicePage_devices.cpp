// The device page's open keyboards: opening what an enumeration found, making
// one keyboard current, following plug and unplug, and the serial numbers.

#include "DDevicePage.h"
#include "DDevicePageSupport.h"

#include "DDataManager.h"
#include "DDeviceListItem.h"
#include "MainHidInterFace.h"
#include "keyboardButCustom.h"
#include "keyboardPage.h"
#include "keyboardIdentity.h"
#include "lightDealMain.h"
#include "ui_DDevicePage.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QTimer>
#include <QUuid>

namespace {

using devicePage::diag;

// A serial number names the keyboard's folder, so only the form the program
// itself writes (32 letters and digits) is taken from the keyboard.
bool isUsableSerial(const QString& serial)
{
    if (serial.size() != hidReport::kSerialLength)
        return false;
    for (const QChar c : serial) {
        const ushort u = c.unicode();
        const bool alnum = (u >= '0' && u <= '9') || (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z');
        if (!alnum)
            return false;
    }
    return true;
}

} // namespace

DDeviceListItem* DDevicePage::openDevice(const hidStructInfo& info, bool deliverReports)
{
    const QString path = QString::fromLatin1(info.path);
    const QString hidName = QString::fromLatin1(info.hidName);

    auto* item = new DDeviceListItem(ui->scrollAreaWidgetContents);
    item->setDeviceInfo(info.vendorId, info.productId, path, QString::fromLatin1(info.manufacturer),
                        QString::fromLatin1(info.product), hidName);
    if (!m_deviceListLayout)
        m_deviceListLayout = ui->horizontalLayout_24;
    m_deviceListLayout->insertWidget(m_deviceListLayout->count() - 1, item);
    connect(item, &DDeviceListItem::sigDeviceItemPressed, this, &DDevicePage::onDeviceItemPressed);
    m_deviceItemList.append(item);

    ++m_threadIndexCounter;
    auto* hid = new MainHidInterFace(m_threadIndexCounter, hidName);
    connect(hid, &MainHidInterFace::sigOpenHidSuccessful, this, &DDevicePage::onOpenHidSuccessful);
    connect(hid, &MainHidInterFace::sigHidDataArrived, this, &DDevicePage::onHidDataArrived);
    connect(hid, &MainHidInterFace::sigHidSnGetOver, this, &DDevicePage::onHidSNDataArrived);
    connect(hid, &MainHidInterFace::sigHidWriteErrorInfo, this, &DDevicePage::onHidWriteErrorInfo);
    if (hid->hidOpenPath(keyboardIdentity::vendorId, keyboardIdentity::productId, path) == 0) {
        diag(QStringLiteral("------------------------- *** Open hid device successful *** --------------------------"));
        hid->setEmitData(deliverReports);
        hid->start(QThread::InheritPriority);
    } else {
        diag(QStringLiteral("------------------------- *** Open hid device failed *** --------------------------"));
    }

    m_deviceItemMap[path] = item;
    m_hidMap[path] = hid;
    m_hidStructInfoMap[path] = info;
    return item;
}

void DDevicePage::buildDeviceList(QList<hidStructInfo> list)
{
    m_hidStructInfoList = list;
    m_hidStructInfoMap.clear();
    m_strHidPathList_New.clear();

    if (m_deviceListBuilt) {
        // The arrival or removal that follows opens and closes keyboards.
        for (const hidStructInfo& info : list) {
            const QString path = QString::fromLatin1(info.path);
            m_hidStructInfoMap[path] = info;
            m_strHidPathList_New.append(path);
        }
    } else {
        clearDeviceList();
        for (const hidStructInfo& info : list) {
            const QString path = QString::fromLatin1(info.path);
            openDevice(info, true);
            m_strHidPathList_New.append(path);
            diag(QStringLiteral("---------------------------keyboard Name:") + QString::fromLatin1(info.hidName)
                 + QStringLiteral("   hidpath:") + path);
        }
        if (!m_deviceItemList.isEmpty()) {
            m_deviceListBuilt = true;
            m_strHidPathList_Old = m_strHidPathList_New;
            m_currentDeviceItem = m_deviceItemList.first();
            activateFirstDevice();
        }
    }
    // The first load handles events while it waits, so a plug or unplug in
    // that time has already replaced the list; the newest one is published.
    emit sigHidDeviceListUpdate(m_hidStructInfoList);
}

void DDevicePage::activateFirstDevice()
{
    if (!m_hidStructInfoList.isEmpty() && !m_deviceActivated && !m_deviceItemList.isEmpty()) {
        m_deviceActivated = true;
        ui->stackedWidget_KeyboardArea->setCurrentWidget(ui->page_KeyboardShow);
        makeDeviceCurrent(m_deviceItemList.first());
    }
    if (m_hidStructInfoList.isEmpty())
        ui->stackedWidget_KeyboardArea->setCurrentWidget(ui->page_TipShow);
}

void DDevicePage::showCurrentIndicator(DDeviceListItem* item)
{
    for (DDeviceListItem* entry : qAsConst(m_deviceItemList))
        entry->setIndicatorVisible(entry == item);
}

void DDevicePage::adoptTransport(MainHidInterFace* hid)
{
    m_currentHid = hid;
    m_keyFunctionEngine->setCurrentHid(hid);
}

void DDevicePage::setCurrentTransport(const QString& path)
{
    adoptTransport(m_hidMap.value(path));
    // Only the current keyboard's reports reach the decoder; the others pass
    // their reports back to themselves and work as plain keyboards.
    for (MainHidInterFace* hid : qAsConst(m_hidMap))
        hid->setEmitData(hid == m_currentHid);
}

void DDevicePage::replaceKeyboardView(DDeviceListItem* item)
{
    if (m_keyboardPage) {
        ui->horizontalLayout_17->removeWidget(m_keyboardPage);
        m_keyboardPage->hide();
        m_keyboardPage->deleteLater();
    }
    // The engine must not colour buttons of the view that is going; the new
    // view's buttons are handed over when the lighting page asks for them.
    for (auto& row : m_lightDealMain->keyButtonGrid)
        row.fill(nullptr);
    m_lightDealMain->setSideLightButtons({});

    m_keyboardPage = new keyboardPage(0, ui->KeyboardFrame);
    connect(m_keyboardPage, &keyboardPage::sigKeyboardAlreadyLoad, this, &DDevicePage::onKeyboardAlreadyLoad_Over);
    connect(m_keyboardPage, &keyboardPage::sigUpdateCustomLight, this, &DDevicePage::onUpdateCustomLight);
    connect(m_keyboardPage, &keyboardPage::sigKeyboardClicked, this, &DDevicePage::onKeyboardClicked);
    ui->horizontalLayout_17->addWidget(m_keyboardPage);
    m_keyboardPage->setKeyboardModel(item->hidName(), DDataManager::instance()->keyNumMap().value(item->hidName(), 0));
}

void DDevicePage::makeDeviceCurrent(DDeviceListItem* item)
{
    const QPointer<DDeviceListItem> entry(item);
    m_currentDeviceItem = item;
    showCurrentIndicator(item);
    setCurrentTransport(item->hidPath());
    replaceKeyboardView(item);
    m_isLightInfoLoading = false;
    onInitLoadHid(item->hidName());
    // The load handles events while it waits: an unplug or a click in that
    // time has made another keyboard current (this entry may be gone), and
    // that switch has finished the page for its own keyboard.
    if (!entry || m_currentDeviceItem != item)
        return;
    if (m_currentHid) {
        onCurIndexChangedMainPage(0);
        on_pushButton_CloseKeyCustom_clicked();
    }
    ui->pushButton_Custom->setChecked(true);
    ui->label_DeviceName->setText(item->displayName());
}

void DDevicePage::onHomePageDeviceItemClicked(QString hidPath)
{
    diag(QStringLiteral("------------------------------------------- ************************************* "
                        "HomePage -> hidPath:")
         + hidPath);
    switchToDevice(hidPath);
}

void DDevicePage::onDeviceItemPressed()
{
    if (auto* item = qobject_cast<DDeviceListItem*>(sender()))
        switchToDevice(item->hidPath());
}

void DDevicePage::switchToDevice(const QString& hidPath)
{
    DDeviceListItem* item = m_deviceItemMap.value(hidPath);
    if (!item || item == m_currentDeviceItem)
        return;
    if (m_lightSyncTimer->isActive())
        m_lightSyncTimer->stop();
    leaveLightSync();
    if (m_selectedKeyButton) {
        m_selectedKeyButton->setSelected(false, true);
        m_selectedKeyButton = nullptr;
    }
    makeDeviceCurrent(item);
}

void DDevicePage::onDeviceArrivalOrRemoval(bool inserted, QString hidPath)
{
    Q_UNUSED(hidPath)
    if (inserted) {
        diag(QStringLiteral("------------------------------------------ ****************************** Keyboard [ Insert ] "
                            "****************************** --------------------------------------------"));
        if (m_strHidPathList_New.size() == 1) {
            onHomePageDeviceItemClicked(m_strHidPathList_New.first());
            return;
        }
        for (const QString& path : qAsConst(m_strHidPathList_New)) {
            if (m_strHidPathList_Old.contains(path))
                continue;
            m_strHidPathList_Old.append(path);
            diag(QStringLiteral("------------------------------------------ InsertHidPath FindHidPath:") + path);
            openDevice(m_hidStructInfoMap.value(path), false);
        }
        return;
    }

    diag(QStringLiteral("------------------------------------------ ****************************** Keyboard [ OutPut ] "
                        "****************************** --------------------------------------------"));
    bool currentClosed = false;
    const QStringList known = m_strHidPathList_Old;
    for (const QString& path : known) {
        if (m_strHidPathList_New.contains(path))
            continue;
        m_strHidPathList_Old.removeAll(path);
        if (closeDevice(path))
            currentClosed = true;
    }
    if (!currentClosed)
        return;
    if (!m_strHidPathList_New.isEmpty()) {
        onHomePageDeviceItemClicked(m_strHidPathList_New.first());
    } else {
        m_hidStructInfoList.clear();
        ui->stackedWidget_KeyboardArea->setCurrentWidget(ui->page_TipShow);
    }
}

bool DDevicePage::closeDevice(const QString& path)
{
    MainHidInterFace* hid = m_hidMap.value(path);
    diag(QStringLiteral("------------------------------------------OutPutHidPath FindHidPath:") + path);
    if (hid) {
        diag(QStringLiteral("------------------------------------------OutPutHidPath getThreadIndex():%1   "
                            "hidInterFace:0x%2")
                 .arg(hid->getThreadIndex())
                 .arg(quintptr(hid), 0, 16));
        hid->hidApi_Close();
        hid->quit();
    }
    diag(QStringLiteral("------------------------------------------ Keyboard [OutPut] 001 ----------------------"));
    if (m_keyboardPage)
        m_keyboardPage->hideKeyToolTips();

    DDeviceListItem* item = m_deviceItemMap.value(path);
    const bool wasCurrent = item && item == m_currentDeviceItem;
    if (wasCurrent) {
        on_pushButton_CloseKeyCustom_clicked();
        on_pushButton_CloseLedCustom_clicked();
        if (m_lightSyncTimer->isActive())
            m_lightSyncTimer->stop();
        diag(QStringLiteral("------------------------------------------ Keyboard [OutPut already open Hid] "
                            "---------------------- m_strHidPathList_New.size():")
             + QString::number(m_strHidPathList_New.size()));
        leaveLightSync();
    }

    if (item) {
        m_deviceItemList.removeAll(item);
        if (wasCurrent)
            m_currentDeviceItem = nullptr;
        for (int i = m_deviceListLayout ? m_deviceListLayout->count() - 1 : -1; i >= 0; --i) {
            if (m_deviceListLayout->itemAt(i)->widget() != item)
                continue;
            delete m_deviceListLayout->takeAt(i);
            item->setParent(nullptr);
            delete item;
            break;
        }
    }

    m_deviceItemMap.remove(path);
    m_hidMap.remove(path);
    m_hidStructInfoMap.remove(path);
    // Closed, but its queued replies may still be on their way to this page;
    // it stays until the page goes, so m_currentHid never dangles.
    if (hid)
        m_retiredHids.emplace_back(hid);

    if (m_deviceItemMap.isEmpty()) {
        m_deviceListBuilt = false;
        m_deviceActivated = false;
    }
    return wasCurrent;
}

void DDevicePage::clearDeviceList()
{
    m_deviceListLayout = ui->horizontalLayout_24;
    devicePage::clearListLayout(m_deviceListLayout);
}

QList<hidStructInfo> DDevicePage::hidStructInfoList() const
{
    return m_hidStructInfoList;
}

bool DDevicePage::ownsOpenTransport(const MainHidInterFace* hid) const
{
    for (const MainHidInterFace* open : m_hidMap) {
        if (open == hid)
            return true;
    }
    return false;
}

bool DDevicePage::currentHidIsOpen() const
{
    return m_currentHid && m_currentHid->isOpen();
}

int DDevicePage::queueOnCurrent(const hidReport::Frame& report)
{
    if (!m_currentHid)
        return -1;
    return m_currentHid->queueReport(report.data(), int(report.size()));
}

void DDevicePage::onHidSNDataArrived(void* handle, unsigned char* data, QString strHidName)
{
    std::unique_ptr<unsigned char[]> report(data);
    auto* hid = static_cast<MainHidInterFace*>(handle);
    // A reply queued by a keyboard that has been closed since has nothing to
    // give any more.
    if (!ownsOpenTransport(hid))
        return;

    const hidReport::SerialReply reply = hidReport::parseSerialReply(report.get());
    diag(QStringLiteral("------------------------------------------------------------ onHidSNDataArrived "
                        "------------------------------")
         + reply.serial + QStringLiteral("  SN length:") + QString::number(reply.serial.size()));
    if (isUsableSerial(reply.serial))
        m_currentDeviceSnInfo = reply.serial;
    else
        assignDeviceSerial(hid);
    hid->setSerialNumber(m_currentDeviceSnInfo);

    // Only the keyboard being made current is loaded by its reply; another
    // open keyboard's reply never takes its place.
    if (!m_currentHid && m_currentDeviceItem && m_hidMap.value(m_currentDeviceItem->hidPath()) == hid) {
        m_serialWaitDone = true;
        adoptTransport(hid);
        onInitLoadHid(strHidName);
        ui->pushButton_Custom->setChecked(true);
    }
}

void DDevicePage::assignDeviceSerial(MainHidInterFace* hid)
{
    m_currentDeviceSnInfo = QUuid::createUuid().toString(QUuid::Id128);
    const hidReport::Frame report = hidReport::writeSerial(m_currentDeviceSnInfo.toLatin1());
    if (hid->queueReport(report.data(), int(report.size())) < 0)
        diag(QStringLiteral("USB serial port [Write SN] Failed ..."));
    else
        diag(QStringLiteral("USB serial port [Write SN] Successful ..."));
}

void DDevicePage::onOpenHidSuccessful()
{
    diag(QStringLiteral("USB serial port [Open] successful ..."));
}

void DDevicePage::onHidWriteErrorInfo(QString errorInfo)
{
    diag(errorInfo);
}
