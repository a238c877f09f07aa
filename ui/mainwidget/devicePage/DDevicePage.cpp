#include "DDevicePage.h"
#include "DDevicePageSupport.h"
#include "lightEffects.h"
#include "keyFunctionKinds.h"

#include "CbNotice.h"
#include "ColorWheelTool.h"
#include "CustomButton.h"
#include "DChangProfilePage.h"
#include "DChangeKeyPage.h"
#include "DCustomEventListPage.h"
#include "DDataManager.h"
#include "DDeviceListItem.h"
#include "DHotKeyPage.h"
#include "DKeyFunctionPageBase.h"
#include "DKeyCombinationPage.h"
#include "DKeyDisablePage.h"
#include "DKeyWithAppPage.h"
#include "DKeyWithTextPage.h"
#include "DMacroCmdPage.h"
#include "DMouseKeyPage.h"
#include "DMultimediaPage.h"
#include "DPerformancePage.h"
#include "DResetDefaultPage.h"
#include "DSoundCardAudioCapture.h"
#include "DSoftKeyboardPage.h"
#include "MainHidInterFace.h"
#include "keyboardPage.h"
#include "lightDealMain.h"
#include "ui_DDevicePage.h"

#include <QButtonGroup>
#include <QDebug>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

namespace {

using devicePage::diag;

// Buttons go into the group with their index in the list as id; null entries
// (ids without a button) are skipped.
QButtonGroup* makeGroup(QWidget* owner, const QList<QAbstractButton*>& buttons)
{
    auto* group = new QButtonGroup(owner);
    for (int id = 0; id < buttons.size(); ++id) {
        if (buttons.at(id))
            group->addButton(buttons.at(id), id);
    }
    return group;
}

void setCaption(CustomButton* button, const char* icon, const char* caption)
{
    if (!button)
        return;
    button->setIconAndText(QString::fromLatin1(icon), QCoreApplication::translate(kKeyFunctionCaptionContext, caption));
    button->setSelected(false);
}

void setKindCaptions(const QList<CustomButton*>& buttons)
{
    for (const keyFunctionKind& kind : kKeyFunctionKinds) {
        if (kind.buttonId < buttons.size())
            setCaption(buttons.at(kind.buttonId), kind.icon, kind.caption);
    }
}

void setEffectCaptions(const QList<CustomButton*>& buttons, int zone)
{
    for (const lightEffect& effect : kLightEffects) {
        if (effect.zone == zone && effect.buttonId >= 0 && effect.buttonId < buttons.size())
            setCaption(buttons.at(effect.buttonId), effect.icon, effect.caption);
    }
}

void hostInLayout(QWidget* page, QWidget* host)
{
    host->layout()->addWidget(page);
}

} // namespace

DDevicePage::DDevicePage(QWidget* parent, std::unique_ptr<LoaderClock> loaderClock)
    : QWidget(parent)
    , ui(new Ui::DDevicePage)
    , m_keyHost(std::make_unique<keyEngineHost>(m_session))
    , m_loader(m_keyboards, m_lighting, std::move(loaderClock))
{
    m_dialogs = defaultDialogs();
    m_store.setDefaultLight(&ColorWheelTool::defaultLightRecord);
    ui->setupUi(this);
    ui->pushButton_MoreOperate->hide();
    ui->pushButton_PerformanceChang->hide();

    ui->label_currentProfileName->installEventFilter(this);
    installEventFilter(this);


    m_notice = new CbNotice(this);
    m_notice->setFontPixelSize(14);

    QFont deviceNameFont = DDataManager::instance()->font();
    deviceNameFont.setPointSize(DDataManager::instance()->useLocalFont() ? 16 : 14);
    ui->label_DeviceName->setFont(deviceNameFont);

    createKeyFunctionPages();
    createKeyboardView();
    createToolPages();

    m_lightDealMain = std::make_unique<lightDealMain>(nullptr);
    // Otherwise the keys would just go dark, said only in the log.
    connect(m_lightDealMain->audioCapture.get(), &DSoundCardAudioCapture::sigNoSoundServer, this,
            [this] { showNotice(tr("No sound server was found")); });

    ui->frame_Custom->hide();
    initCaptions();

    createButtonGroups();
    createColorWheelTool();

    m_lightSyncTimer = new QTimer(this);
    connect(m_lightSyncTimer, &QTimer::timeout, this, &DDevicePage::onSendLight0x17Cmd);
    ui->pushButton_Test->hide();

    connect(this, &DDevicePage::sigHomePageDeviceItemClicked, this, &DDevicePage::onHomePageDeviceItemClicked);
    connect(this, &DDevicePage::sigMacroListHaveChangedSendToDevice, this,
            &DDevicePage::onMacroListHaveChangedSendToDevice);

    m_keyHost->setProfileStore(&m_store);
    m_keyHost->setKeyGrid([this](int code, int* row, int* column) { return keyGridPosition(code, row, column); });
    connect(m_keyHost.get(), &keyEngineHost::keyReportOffered, this, &DDevicePage::offerKeyReportToCapturePage,
            Qt::DirectConnection);
    connect(m_keyHost.get(), &keyEngineHost::keyPressLit, this, &DDevicePage::deviceKeyPressed,
            Qt::DirectConnection);
    connect(m_keyHost.get(), &keyEngineHost::profileSwitchRequested, this, &DDevicePage::switchProfile,
            Qt::DirectConnection);
    m_keyFunctionEngine = std::make_unique<keyFunctionEngine>(m_keyHost.get());
    m_keyboards.setAnswerer(m_keyFunctionEngine.get());
    connect(m_keyFunctionEngine.get(), &keyFunctionEngine::sigKeyboardLightModeReply, this,
            &DDevicePage::onKeyboardLightModeReply);
    connect(m_keyFunctionEngine.get(), &keyFunctionEngine::sigSideLightModeReply, this,
            &DDevicePage::onSideLightModeReply);
}

// The program normally ends with the page alive; when the page does go, every
// thread it owns is stopped and joined first, transports last but one so no
// light frame is queued on a closed keyboard, and the widgets go after that.
DDevicePage::~DDevicePage()
{
    m_lightSyncTimer->stop();
    m_lightDealMain->setLightSyncStreaming(false);
    m_lightDealMain->setMusicCaptureRunning(false);
    m_lightDealMain->stopLightThreads();
    m_lightDealMain.reset();

    // Stops a macro play, which writes into the current keyboard's queue.
    m_keyboards.setAnswerer(nullptr);
    m_keyFunctionEngine.reset();

    m_keyboards.closeAll();

    delete ui;
}

void DDevicePage::createKeyFunctionPages()
{
    m_macroCmdPage = new DMacroCmdPage(ui->page_Macro);
    m_resetDefaultPage = new DResetDefaultPage(ui->page_Default);
    m_changeKeyPage = new DChangeKeyPage(ui->page_RemapKey);
    m_mouseKeyPage = new DMouseKeyPage(ui->page_Mouse);
    m_keyWithTextPage = new DKeyWithTextPage(ui->page_Text);
    m_keyDisablePage = new DKeyDisablePage(ui->page_Disable);
    m_multimediaPage = new DMultimediaPage(ui->page_Multimedia);
    m_keyCombinationPage = new DKeyCombinationPage(ui->page_CombinationKey);
    m_hotKeyPage = new DHotKeyPage(ui->page_Shortcuts);
    m_changProfilePage = new DChangProfilePage(ui->page_SwitchProfile);
    m_keyWithAppPage = new DKeyWithAppPage(ui->page_OpenApp);

    // By key-function button id, with the page code each one opens (the
    // table of kinds holds both).
    const auto pageCode = [](int buttonId) { return keyFunctionKindOfButton(buttonId)->pageCode; };
    m_keyFunctionPages = {{
        {m_resetDefaultPage, ui->page_Default, pageCode(0)},
        {m_macroCmdPage, ui->page_Macro, pageCode(1)},
        {m_changeKeyPage, ui->page_RemapKey, pageCode(2)},
        {m_mouseKeyPage, ui->page_Mouse, pageCode(3)},
        {m_keyWithTextPage, ui->page_Text, pageCode(4)},
        {m_keyDisablePage, ui->page_Disable, pageCode(5)},
        {m_multimediaPage, ui->page_Multimedia, pageCode(6)},
        {m_keyCombinationPage, ui->page_CombinationKey, pageCode(7)},
        {m_keyWithAppPage, ui->page_OpenApp, pageCode(8)},
        {m_hotKeyPage, ui->page_Shortcuts, pageCode(9)},
        {m_changProfilePage, ui->page_SwitchProfile, pageCode(10)},
    }};

    // Every page reports a changed key, a save and a cancel; the reset page's
    // changed key means "back to the plain key".
    for (const KeyFunctionPageSlot& slot : m_keyFunctionPages) {
        if (slot.page == m_resetDefaultPage)
            connect(slot.page, &DKeyFunctionPageBase::sigShoudUpdateKeyboard, this, &DDevicePage::onKeyboardAlreadyLoad);
        else
            connect(slot.page, &DKeyFunctionPageBase::sigShoudUpdateKeyboard, this, &DDevicePage::onShoudUpdateKeyboard);
        connect(slot.page, &DKeyFunctionPageBase::sigCustomKeyInfoSaveSuccessful, this,
                &DDevicePage::onCustomKeyInfoSaveSuccessful);
        connect(slot.page, &DKeyFunctionPageBase::sigClickedCancel, this, &DDevicePage::onClickedCancel);
        connect(slot.page, &DKeyFunctionPageBase::sigCustomKeyInfoSaveFailed, this,
                &DDevicePage::onCustomKeyInfoSaveFailed);
        connect(slot.page, &DKeyFunctionPageBase::sigNotice, this, &DDevicePage::showNotice);
        hostInLayout(slot.page, slot.host);
    }
    connect(m_changeKeyPage, &DChangeKeyPage::sigChangKeyOrCombinationKeyFocusIn, this,
            &DDevicePage::onChangKeyOrCombinationKeyFocusIn);
    connect(m_keyCombinationPage, &DKeyCombinationPage::sigChangKeyOrCombinationKeyFocusIn, this,
            &DDevicePage::onChangKeyOrCombinationKeyFocusIn);
    connect(m_keyCombinationPage, &DKeyCombinationPage::sigSoftKeyboardClickedKeyReset, this,
            &DDevicePage::onSoftKeyboardClickedKeyReset);
}

DKeyFunctionPageBase* DDevicePage::keyFunctionPage(int buttonId) const
{
    if (buttonId < 0 || buttonId >= int(m_keyFunctionPages.size()))
        return nullptr;
    return m_keyFunctionPages[std::size_t(buttonId)].page;
}

void DDevicePage::createKeyboardView()
{
    m_keyboardPage = new keyboardPage(0, ui->KeyboardFrame);
    connect(m_keyboardPage, &keyboardPage::sigKeyboardAlreadyLoad, this, &DDevicePage::onKeyboardAlreadyLoad_Over);
    connect(m_keyboardPage, &keyboardPage::sigUpdateCustomLight, this, &DDevicePage::onUpdateCustomLight);
    connect(m_keyboardPage, &keyboardPage::sigKeyboardClicked, this, &DDevicePage::onKeyboardClicked);
    ui->horizontalLayout_17->addWidget(m_keyboardPage);
}

void DDevicePage::createToolPages()
{
    m_performancePage = new DPerformancePage(ui->page_Performance);
    hostInLayout(m_performancePage, ui->page_Performance);
    connect(m_performancePage, &DPerformancePage::sigResetoreCurrentProfile, this,
            &DDevicePage::onResetoreCurrentProfile);
    connect(m_performancePage, &DPerformancePage::sigNotice, this, &DDevicePage::showNotice);

    m_customEventListPage = new DCustomEventListPage(ui->page_CustomList);
    connect(m_customEventListPage, &DCustomEventListPage::sigCustomEventItemMouseClicked, this,
            &DDevicePage::onKeyboardClicked);
    hostInLayout(m_customEventListPage, ui->page_CustomList);

    m_softKeyboardPage = new DSoftKeyboardPage(ui->page_SoftKeyboard);
    hostInLayout(m_softKeyboardPage, ui->page_SoftKeyboard);
    connect(m_softKeyboardPage, &DSoftKeyboardPage::sigSoftKeyboardAlreadyLoad, this,
            &DDevicePage::onSoftKeyboardAlreadyLoad);
    connect(m_softKeyboardPage, &DSoftKeyboardPage::sigSoftKeyboardClicked, this,
            &DDevicePage::onSoftKeyboardClicked);
    m_softKeyboardPage->loadKeyboardInfo();
    m_keyNameMap = m_softKeyboardPage->keyNameMap();
}

void DDevicePage::createButtonGroups()
{
    QButtonGroup* mainPanels = makeGroup(this, {ui->pushButton_Custom, ui->pushButton_Led,
                                                ui->pushButton_PerformanceChang});
    ui->pushButton_Custom->setChecked(true);
    connect(mainPanels, &QButtonGroup::idClicked, this, &DDevicePage::onCurIndexChangedMainPage);

    QList<QAbstractButton*> keyFunctions;
    for (CustomButton* button : keyFunctionButtons())
        keyFunctions.append(button);
    connect(makeGroup(this, keyFunctions), &QButtonGroup::idClicked, this, &DDevicePage::onCurIndexChanged_Key);
    ui->stackedWidget_Customize->setCurrentWidget(ui->page_Default);

    connect(makeGroup(this, {ui->pushButton_KeyboardLed, ui->pushButton_SideLed}), &QButtonGroup::idClicked, this,
            &DDevicePage::onCurIndexChanged_LedSelect);

    QList<QAbstractButton*> keyboardModes;
    for (CustomButton* button : keyboardModeButtons())
        keyboardModes.append(button);
    connect(makeGroup(this, keyboardModes), &QButtonGroup::idClicked, this, &DDevicePage::onCurIndexChanged_Led);
    ui->scrollAreaWidgetContents_KeyboardLed->installEventFilter(this);
    // Under all fourteen mode buttons the custom-light list only fits whole
    // once the mode column scrolls; whenever the list appears or the column
    // changes height, bring the whole list into view. Queued, so the column
    // has laid out the list before it is scrolled to.
    connect(ui->scrollArea_KeyboardLed->verticalScrollBar(), &QScrollBar::rangeChanged, this,
            [this] {
                if (ui->frame_CustomLight->isVisible())
                    ui->scrollArea_KeyboardLed->ensureWidgetVisible(ui->frame_CustomLight, 0, 0);
            },
            Qt::QueuedConnection);

    QList<QAbstractButton*> sideModes;
    for (CustomButton* button : sideModeButtons())
        sideModes.append(button);
    connect(makeGroup(this, sideModes), &QButtonGroup::idClicked, this, &DDevicePage::onCurIndexChanged_SideLed);

    connect(makeGroup(this, {ui->pushButton_Performance, ui->pushButton_CustomList, ui->pushButton_SoftKeyboard}),
            &QButtonGroup::idClicked, this, &DDevicePage::onCurIndexChangedOperate);
}

void DDevicePage::createColorWheelTool()
{
    m_colorWheelTool = new ColorWheelTool(ui->page);
    ui->page->layout()->addWidget(m_colorWheelTool);
    connect(m_colorWheelTool, &ColorWheelTool::sigSendUpdataColorBuildUp, this,
            &DDevicePage::onSendUpdataColorBuildUp);
    connect(m_colorWheelTool, &ColorWheelTool::sigInitColorOver, this, &DDevicePage::onInitColorOver);
    // OK's sends: their outcome is what OK's notice says, whenever it is asked for.
    connect(m_colorWheelTool, &ColorWheelTool::sigSendSetKeyboardColorData, this, [this] {
        onSendSetKeyboardColorData();
        showLightEffectNotice(m_okConfirmation.sent(m_lightSendQueued && m_customLightStored
                                                    && m_colorWheelTool->lastSaveSucceeded()));
    });
    connect(m_colorWheelTool, &ColorWheelTool::sigSendSetSideColorData, this, [this] {
        onSendSetSideColorData();
        showLightEffectNotice(m_okConfirmation.sent(m_lightSendQueued && m_colorWheelTool->lastSaveSucceeded()));
    });
    connect(m_colorWheelTool, &ColorWheelTool::sigSelectKeyboardLightType, this,
            &DDevicePage::onSelectKeyboardLightType);
    connect(m_colorWheelTool, &ColorWheelTool::sigSelectSideLightType, this, &DDevicePage::onSelectSideLightType);
    connect(m_colorWheelTool, &ColorWheelTool::sigSetLightEffectSuccessful, this,
            &DDevicePage::onSetLightEffectSuccessful);
    connect(m_colorWheelTool, &ColorWheelTool::sigLightCancelSettings, this, &DDevicePage::onLightCancelSettings);
    connect(m_colorWheelTool, &ColorWheelTool::sigLightConfigHaveChanged, this,
            &DDevicePage::onLightConfigHaveChanged);
    connect(m_colorWheelTool, &ColorWheelTool::sigSendKeyboardAndSideLightSpeedAndBrightness, this,
            &DDevicePage::onSendKeyboardAndSideLightSpeedAndBrightness);
}

void DDevicePage::setStores(const QByteArray& macroXmlPath, ProgramStore store, const macroLibrarySource* macros)
{
    m_macroXmlPath = macroXmlPath;
    m_macroLibrary = macros;
    m_store.setXml(store.xml);
    m_keyFunctionEngine->setXmlInterface(store.xml);
}

QPoint DDevicePage::noticePosition() const
{
    const int sidePanel = ui->frame_Custom->isHidden() ? 0 : ui->frame_Custom->width() / 2;
    return QPoint(rect().center().x() + ui->frame->width() / 2 + sidePanel, 125);
}

void DDevicePage::showNotice(const QString& text)
{
    m_notice->showNotice(text, noticePosition());
}

bool DDevicePage::eventFilter(QObject* obj, QEvent* e)
{
    if (obj == ui->scrollAreaWidgetContents_KeyboardLed) {
        // A scroll area keeps the width it first saw of what it shows; the
        // mode column follows its widest caption (known once shown, then on
        // every change) and keeps room for its bar.
        if (e->type() == QEvent::LayoutRequest || e->type() == QEvent::Show) {
            QScrollArea* column = ui->scrollArea_KeyboardLed;
            column->setFixedWidth(column->widget()->sizeHint().width()
                                  + column->verticalScrollBar()->sizeHint().width());
        }
        return false;
    }
    if (obj != ui->label_currentProfileName)
        return QWidget::eventFilter(obj, e);
    if (e->type() != QEvent::MouseButtonPress || static_cast<QMouseEvent*>(e)->button() != Qt::LeftButton)
        return false;
    if (!currentHidIsOpen()) {
        showNotice(tr("Please open hid first!"));
        return false;
    }

    ui->lightOperateFrame->hide();
    leaveDevicePage();
    diag(QStringLiteral("-------------- Label [profile name] Clicked ---------------"));
    ui->stackedWidget_CustomAll->setCurrentWidget(ui->page_ProfileOperate);
    m_currentMainPage = 2;
    ui->frame_Custom->show();
    // No visible panel button stays checked while the profile panel is open.
    ui->pushButton_Custom->setChecked(false);
    ui->pushButton_Led->setChecked(false);
    ui->pushButton_PerformanceChang->setChecked(true);
    m_keyboardPage->setLightingMode(false);
    m_keyboardPage->setSideLightsVisible(false);
    m_keyboardPage->setCustomLightEditMode(false);
    m_keyboardPage->clearSelectedKeys();
    m_keyboardPage->setKeyFunctionView(false, true);
    ui->stackedWidget_Tool->setCurrentWidget(ui->page_Performance);
    ui->pushButton_Performance->setChecked(true);
    ui->frame_7->show();
    ui->frame_6->setMaximumHeight(200);
    rebuildProfileList(0);
    return true;
}

void DDevicePage::onKeyboardAlreadyLoad_Over()
{
    if (m_keyboardPage)
        m_keyboardPage->hideKeyToolTips();
}

void DDevicePage::leaveDevicePage()
{
}

void DDevicePage::enterDevicePage()
{
}

void DDevicePage::on_pushButton_Test_clicked()
{
}

// --- Captions and language change ---------------------------------------------

QList<CustomButton*> DDevicePage::keyFunctionButtons() const
{
    return {ui->toolButton_Default, ui->toolButton_Macro, ui->toolButton_RemapKey, ui->toolButton_Mouse,
            ui->toolButton_Text, ui->toolButton_Disable, ui->toolButton_Multimedia, ui->toolButton_CombinationKey,
            ui->toolButton_OpenApp, ui->toolButton_Shortcuts, ui->toolButton_SwitchProfile};
}

QList<CustomButton*> DDevicePage::keyboardModeButtons() const
{
    return {ui->toolButton_Static, ui->toolButton_Neon, ui->toolButton_Breath, ui->toolButton_Wave,
            ui->toolButton_Twinkle, ui->toolButton_Snack, ui->toolButton_Radar, ui->toolButton_Aurora,
            ui->toolButton_Ripple, ui->toolButton_SpeedRespond, ui->toolButton_Reactive, ui->toolButton_CustomLed,
            ui->toolButton_Cross, nullptr, ui->toolButton_MusicalRhythm};
}

QList<CustomButton*> DDevicePage::sideModeButtons() const
{
    return {ui->toolButton_SideStatic, ui->toolButton_SideNeon, ui->toolButton_SideBreath, ui->toolButton_SideWave,
            ui->toolButton_SideCollision};
}

void DDevicePage::initKeyFunctionList()
{
    setKindCaptions(keyFunctionButtons());
}

void DDevicePage::initKeyboardLightModeList()
{
    setEffectCaptions(keyboardModeButtons(), LightZoneKeyboard);
}

void DDevicePage::initSideLightModeList()
{
    setEffectCaptions(sideModeButtons(), LightZoneSide);
}

void DDevicePage::initCaptions()
{
    initKeyFunctionList();
    initKeyboardLightModeList();
    initSideLightModeList();
    setSideLightTabEnabled(ui->pushButton_SideLed->isEnabled());   // its tool tip, in the new language
    ui->pushButton_Import->setToolTip(tr("Import"));
    ui->pushButton_Add->setToolTip(tr("Add"));
}

void DDevicePage::updateAllUi()
{
    ui->retranslateUi(this);
    initCaptions();
    if (currentDeviceItem())
        ui->label_DeviceName->setText(currentDeviceItem()->displayName());
    ui->label_currentProfileName->setText(m_selectedProfileName);

    const QList<CustomButton*> keyFunctions = keyFunctionButtons();
    if (m_keyFunctionId >= 0 && m_keyFunctionId < keyFunctions.size())
        keyFunctions.at(m_keyFunctionId)->setSelected(true);
    const QList<CustomButton*> keyboardModes = keyboardModeButtons();
    if (keyboardLightModeId() >= 0 && keyboardLightModeId() < keyboardModes.size()
        && keyboardModes.at(keyboardLightModeId()))
        keyboardModes.at(keyboardLightModeId())->setSelected(true);
    const QList<CustomButton*> sideModes = sideModeButtons();
    if (m_sideLightModeId >= 0 && m_sideLightModeId < sideModes.size())
        sideModes.at(m_sideLightModeId)->setSelected(true);

    for (const KeyFunctionPageSlot& slot : m_keyFunctionPages)
        slot.page->retranslate();
    m_performancePage->retranslate();
    m_customEventListPage->retranslate();
    showAssignedKeys();
    m_colorWheelTool->retranslate();
}
