// The device page's open keyboards: opening what an enumeration found, making
// one keyboard current, following plug and unplug, and the serial numbers.

#include "DDevicePage.h"
#include "DDevicePageSupport.h"

#include "DDataManager.h"
#include "DDeviceListItem.h"
#include "MainHidInterFace.h"
#include "keyboardButCustom.h"
#include "keyboardPage.h"
#include "hotPlugPolicy.h"
#include "keyboardIdentity.h"
#include "lightDealMain.h"
#include "ui_DDevicePage.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QTimer>
#include <QUuid>

namespace {

using devicePage::diag;

} // namespace

DDeviceListItem* DDevicePage::currentDeviceItem() const
{
    // Every entry in the registry is a list entry this page made.
    return static_cast<DDeviceListItem*>(m_keyboards.currentEntry());
}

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

    m_keyboards.open(info, item, deliverReports, [this, path](MainHidInterFace* hid) {
        connect(hid, &MainHidInterFace::sigOpenHidSuccessful, this, &DDevicePage::onOpenHidSuccessful);
        // Emitted on the GUI thread as the transport drains its input queue;
        // the serial reply and write errors come from its own threads, queued.
        connect(hid, &MainHidInterFace::sigHidDataArrived, this, &DDevicePage::onHidDataArrived,
                Qt::DirectConnection);
        connect(hid, &MainHidInterFace::sigHidSnGetOver, this, &DDevicePage::onHidSNDataArrived,
                Qt::QueuedConnection);
        connect(hid, &MainHidInterFace::sigHidWriteErrorInfo, this, &DDevicePage::onHidWriteErrorInfo);
        connect(hid, &MainHidInterFace::sigHandleFailed, this, [this, hid, path] {
            // Queued: the keyboard may have been closed since.
            if (m_keyboards.hid(path) == hid)
                emit sigKeyboardHandleFailed(path);
        });
    });
    return item;
}

void DDevicePage::buildDeviceList(QList<hidStructInfo> list)
{
    m_keyboards.setEnumeration(list);

    // Once built, the arrival or removal that follows opens and closes keyboards.
    if (!m_keyboards.listBuilt()) {
        clearDeviceList();
        for (const hidStructInfo& info : list) {
            openDevice(info, true);
            diag(QStringLiteral("---------------------------keyboard Name:") + QString::fromLatin1(info.hidName)
                 + QStringLiteral("   hidpath:") + QString::fromLatin1(info.path));
        }
        if (!m_keyboards.isEmpty()) {
            m_keyboards.setListBuilt(true);
            m_keyboards.setCurrentEntry(m_keyboards.entries().first());
            activateFirstDevice();
        }
    }
    emit sigHidDeviceListUpdate(m_keyboards.enumeration());
}

void DDevicePage::activateFirstDevice()
{
    if (!m_keyboards.enumeration().isEmpty() && !m_keyboards.activated() && !m_keyboards.isEmpty()) {
        m_keyboards.setActivated(true);
        ui->stackedWidget_KeyboardArea->setCurrentWidget(ui->page_KeyboardShow);
        makeDeviceCurrent(static_cast<DDeviceListItem*>(m_keyboards.entries().first()));
    }
    if (m_keyboards.enumeration().isEmpty())
        ui->stackedWidget_KeyboardArea->setCurrentWidget(ui->page_TipShow);
}

void DDevicePage::showCurrentIndicator(DDeviceListItem* item)
{
    for (QObject* entry : m_keyboards.entries())
        static_cast<DDeviceListItem*>(entry)->setIndicatorVisible(entry == item);
}

void DDevicePage::adoptTransport(MainHidInterFace* hid)
{
    m_keyboards.adoptTransport(hid);
    m_keyFunctionEngine->setCurrentHid(hid);
}

void DDevicePage::setCurrentTransport(const QString& path)
{
    // Only the current keyboard's reports reach the decoder; the others pass
    // their reports back to themselves and work as plain keyboards.
    m_keyboards.setCurrentTransport(path);
    m_keyFunctionEngine->setCurrentHid(currentHid());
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
    m_keyboards.setCurrentEntry(item);
    showCurrentIndicator(item);
    setCurrentTransport(item->hidPath());
    replaceKeyboardView(item);
    m_keyHost->setLightInfoLoading(false);
    m_lighting.forgetLightModeInquiry();
    loadCurrentKeyboard(item->hidName(), [this, entry] {
        // The entry may have gone with its keyboard while the load waited.
        if (!entry || currentDeviceItem() != entry)
            return;
        if (currentHid()) {
            onCurIndexChangedMainPage(0);
            on_pushButton_CloseKeyCustom_clicked();
        }
        ui->pushButton_Custom->setChecked(true);
        ui->label_DeviceName->setText(entry->displayName());
    });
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
    auto* item = static_cast<DDeviceListItem*>(m_keyboards.entry(hidPath));
    if (!item || item == currentDeviceItem())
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

void DDevicePage::openListedKeyboards(const QStringList& paths)
{
    for (const QString& path : paths) {
        diag(QStringLiteral("------------------------------------------ InsertHidPath FindHidPath:") + path);
        openDevice(m_keyboards.enumerated(path), false);
        // Opened here after the last one had gone (a dead handle reopened):
        // the list stands again, so the next enumeration does not build it
        // a second time.
        if (!m_keyboards.listBuilt()) {
            m_keyboards.setListBuilt(true);
            m_keyboards.setActivated(true);
            ui->stackedWidget_KeyboardArea->setCurrentWidget(ui->page_KeyboardShow);
        }
    }
}

void DDevicePage::onDeviceArrivalOrRemoval(bool inserted, QString hidPath)
{
    Q_UNUSED(hidPath)
    hotPlugPolicy::Situation situation;
    situation.inserted = inserted;
    situation.enumerated = m_keyboards.enumeratedPaths();
    for (const QString& path : m_keyboards.openPaths()) {
        MainHidInterFace* hid = m_keyboards.hid(path);
        situation.open.append({path, hid && hid->hasFailed()});
    }
    if (currentDeviceItem())
        situation.currentPath = currentDeviceItem()->hidPath();
    const hotPlugPolicy::Actions actions = hotPlugPolicy::decide(situation);

    diag(inserted ? QStringLiteral("------------------------------------------ ****************************** Keyboard [ Insert ] "
                                   "****************************** --------------------------------------------")
                  : QStringLiteral("------------------------------------------ ****************************** Keyboard [ OutPut ] "
                                   "****************************** --------------------------------------------"));
    for (const QString& path : actions.close) {
        if (situation.enumerated.contains(path))
            diag(QStringLiteral("------------------------------------------ Reopen a keyboard whose handle failed:") + path);
        closeDevice(path);
    }
    openListedKeyboards(actions.open);
    if (!actions.makeCurrent.isEmpty()) {
        onHomePageDeviceItemClicked(actions.makeCurrent);
    } else if (actions.showNoKeyboard) {
        m_keyboards.clearEnumeration();
        ui->stackedWidget_KeyboardArea->setCurrentWidget(ui->page_TipShow);
    }
}

void DDevicePage::closeAllKeyboards()
{
    m_keyboards.beginClosingAll();
    for (const QString& path : m_keyboards.openPaths())
        closeDevice(path);
    m_keyboards.clearEnumeration();
    ui->stackedWidget_KeyboardArea->setCurrentWidget(ui->page_TipShow);
    emit sigHidDeviceListUpdate(m_keyboards.enumeration());
}

bool DDevicePage::closeDevice(const QString& path)
{
    diag(QStringLiteral("------------------------------------------OutPutHidPath FindHidPath:") + path);
    MainHidInterFace* const hid = m_keyboards.hid(path);
    if (hid) {
        diag(QStringLiteral("------------------------------------------OutPutHidPath getThreadIndex():%1   "
                            "hidInterFace:0x%2")
                 .arg(hid->getThreadIndex())
                 .arg(quintptr(hid), 0, 16));
        m_keyboards.stopTransport(path);
    }
    diag(QStringLiteral("------------------------------------------ Keyboard [OutPut] 001 ----------------------"));
    if (m_keyboardPage)
        m_keyboardPage->hideKeyToolTips();

    auto* item = static_cast<DDeviceListItem*>(m_keyboards.entry(path));
    const bool wasCurrent = item && item == currentDeviceItem();
    if (wasCurrent) {
        // Its plays end with it; they never move on to the next keyboard.
        m_keyFunctionEngine->stopMacroPlays();
        on_pushButton_CloseKeyCustom_clicked();
        on_pushButton_CloseLedCustom_clicked();
        if (m_lightSyncTimer->isActive())
            m_lightSyncTimer->stop();
        diag(QStringLiteral("------------------------------------------ Keyboard [OutPut already open Hid] "
                            "---------------------- m_strHidPathList_New.size():")
             + QString::number(m_keyboards.enumeration().size()));
        leaveLightSync();
    }

    // Forgotten before the entry goes, so nothing points at a deleted entry.
    m_keyboards.forget(path);
    // A load or a light-mode inquiry of this keyboard has nothing left to do.
    m_loader.keyboardClosed(hid);
    if (item) {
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
    return wasCurrent;
}

void DDevicePage::clearDeviceList()
{
    m_deviceListLayout = ui->horizontalLayout_24;
    devicePage::clearListLayout(m_deviceListLayout);
}

QList<hidStructInfo> DDevicePage::hidStructInfoList() const
{
    return m_keyboards.enumeration();
}

void DDevicePage::onHidSNDataArrived(void* handle, const hidReport::Frame& data, QString strHidName)
{
    auto* hid = static_cast<MainHidInterFace*>(handle);
    // A reply queued by a keyboard that has been closed since has nothing to
    // give any more.
    if (!m_keyboards.ownsOpenTransport(hid))
        return;

    const QString serial = OpenKeyboardRegistry::serialOfReply(data);
    diag(QStringLiteral("------------------------------------------------------------ onHidSNDataArrived "
                        "------------------------------")
         + serial + QStringLiteral("  SN length:") + QString::number(serial.size()));
    if (OpenKeyboardRegistry::isUsableSerial(serial))
        m_keyboards.setCurrentSerial(serial);
    else if (hid->claimSerialWrite())
        assignDeviceSerial(hid);
    else
        return;
    hid->setSerialNumber(m_keyboards.currentSerial());

    // Only the keyboard being made current is loaded by its reply; another
    // open keyboard's reply never takes its place.
    if (!currentHid() && currentDeviceItem() && m_keyboards.hid(m_keyboards.currentPath()) == hid) {
        m_loader.markSerialWaitDone();
        adoptTransport(hid);
        loadCurrentKeyboard(strHidName, [this] { ui->pushButton_Custom->setChecked(true); });
    }
}

void DDevicePage::assignDeviceSerial(MainHidInterFace* hid)
{
    m_keyboards.setCurrentSerial(QUuid::createUuid().toString(QUuid::Id128));
    if (!LightingCommands::writeSerial(hid, m_keyboards.currentSerial()))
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
