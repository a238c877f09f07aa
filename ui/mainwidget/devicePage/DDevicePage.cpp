#include "DDevicePage.h"
#include "DDevicePageSupport.h"

#include "CbNotice.h"
#include "ColorWheelTool.h"
#include "DChangeKeyPage.h"
#include "DCustomEventListPage.h"
#include "DCustomLightPanel.h"
#include "DDataManager.h"
#include "DDeviceListItem.h"
#include "DKeyFunctionPageBase.h"
#include "DKeyCombinationPage.h"
#include "DKeyFunctionColumn.h"
#include "DPerformancePage.h"
#include "DSoftKeyboardPage.h"
#include "keyboardPage.h"
#include "keyLightViewAdapter.h"
#include "ui_DDevicePage.h"

#include <QButtonGroup>
#include <QDir>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QVBoxLayout>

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

void setKindCaptions(const QList<CustomButton*>& buttons)
{
    for (const keyFunctionKind& kind : kKeyFunctionKinds) {
        if (kind.buttonId < buttons.size())
            devicePage::setCaption(buttons.at(kind.buttonId), kind.icon, kind.caption);
    }
}

} // namespace

DDevicePage::DDevicePage(deviceView& controller, const macroLibrarySource* macros, QWidget* parent)
    : QWidget(parent)
    , ui(new Ui::DDevicePage)
    , m_controller(&controller)
    , m_macroLibrary(macros)
{
    ui->setupUi(this);
    m_lightModes = DLightModeColumns(ui->page_CustomLed);
    m_profiles = std::make_unique<DProfilePanel>(
        ui->page_ProfileOperate, DProfilePanel::Header{ui->label_currentProfileName, ui->pushButton_MoreOperate},
        *m_controller, this, DProfilePanel::Host{
        [this](const QString& text) { showNotice(text); },
        [this](int code) { return m_keyNameMap.value(code); },
        [this] { markAssignedKeys(); },
        [this] {
            ui->pushButton_Performance->setChecked(true);
            ui->stackedWidget_Tool->setCurrentWidget(ui->page_Performance);
        },
        [this] { closeProfilePanel(); }});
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

    m_lightView = std::make_unique<keyLightViewAdapter>(m_lightKeys, m_lightSideLeds);
    m_controller->lighting().setView(m_lightView.get());
    m_customLights = std::make_unique<DCustomLightPanel>(
        DCustomLightPanel::Widgets{ui->verticalLayout_39, ui->scrollAreaWidgetContents_3}, *m_controller, this,
        DCustomLightPanel::Host{
        [this](const QString& text) { showNotice(text); },
        [this] { return m_keyboardPage; },
        [this](const lightGrid<keyboardButCustom*>& keys) { m_lightKeys = keys; },
        [this](const QByteArray& customLightIndex, bool use) { return useCustomLight(customLightIndex, use); }});
    // Otherwise the keys would just go dark, said only in the log. The
    // lighting panel keeps saying it, for a capture started while another
    // page was shown (a profile loaded at start).
    connect(&m_controller->lighting(), &deviceLightingView::noSoundServer, this, [this] {
        ui->label_NoSoundServer->show();
        if (isVisible())
            showNotice(tr("No sound server was found"));
    });

    // The side panel keeps its room while closed, so opening it (choosing the
    // first key) moves no key away from where the user aims.
    QSizePolicy sidePanel = ui->frame_Custom->sizePolicy();
    sidePanel.setRetainSizeWhenHidden(true);
    ui->frame_Custom->setSizePolicy(sidePanel);
    ui->frame_Custom->hide();
    initCaptions();

    createButtonGroups();
    createColorWheelTool();

    ui->pushButton_Test->hide();

    connect(this, &DDevicePage::sigHomePageDeviceItemClicked, this, &DDevicePage::onHomePageDeviceItemClicked);
    connectController();
}

// The controller was shut down before (the program's teardown): its key path
// is gone, its lighting let go of the keyboard view and its keyboards are
// closed, so nothing reaches the adapter or the widgets as they go.
DDevicePage::~DDevicePage()
{
    m_lightView.reset();

    delete ui;
}

void DDevicePage::connectController()
{
    deviceView* c = m_controller;
    c->setEntryFactory([this](const hidStructInfo& info) { return addDeviceEntry(info); });
    c->setKeyGrid([this](int code, int* row, int* column) { return keyGridPosition(code, row, column); });
    deviceLightingView* lighting = &c->lighting();
    connect(lighting, &deviceLightingView::editorRecordShown, this,
            [this](const colorInfoData& record) { m_colorWheelTool->setColorData(record); });
    connect(lighting, &deviceLightingView::customLightsShown, this, [this] { m_customLights->rebuildCustomLightList(); });
    connect(lighting, &deviceLightingView::musicRhythmShown, this, &DDevicePage::showMusicRhythm);
    connect(lighting, &deviceLightingView::lightSyncEnded, this,
            [this] { ui->checkBox_LightSynchronize->setChecked(false); });
    connect(lighting, &deviceLightingView::keyboardLightModes, this, &DDevicePage::onKeyboardLightModeReply);
    connect(lighting, &deviceLightingView::sideLightModes, this, &DDevicePage::onSideLightModeReply);
    connect(lighting, &deviceLightingView::lightSyncRefused, this, &DDevicePage::showLightSyncRefused);
    connect(lighting, &deviceLightingView::profileLightsSent, this, &DDevicePage::showSentProfileLights);
    connect(lighting, &deviceLightingView::lightSwitchChanged, this, &DDevicePage::showLightSwitchState);
    connect(c, &deviceView::deviceListUpdated, this, &DDevicePage::sigHidDeviceListUpdate);
    connect(c, &deviceView::deviceListRebuilding, this, &DDevicePage::clearDeviceList);
    connect(c, &deviceView::keyboardAreaShown, this, &DDevicePage::showKeyboardArea);
    connect(c, &deviceView::leavingKeyboard, this, &DDevicePage::leaveKeyboard);
    connect(c, &deviceView::currentKeyboardChanged, this, &DDevicePage::showCurrentKeyboard);
    connect(c, &deviceView::currentKeyboardLoaded, this, &DDevicePage::showLoadedKeyboard);
    connect(c, &deviceView::keyboardLoadedBySerial, this, [this] { ui->pushButton_Custom->setChecked(true); });
    connect(c, &deviceView::keyboardClosing, this,
            [this](QObject*, bool wasCurrent) { closeKeyboardPanels(wasCurrent); });
    connect(c, &deviceView::entryRemoved, this, &DDevicePage::removeDeviceEntry);
    connect(c, &deviceView::profileFileOpened, this, &DDevicePage::showOpenedProfileFile);
    connect(c, &deviceView::profileFileMovedAside, this, [this](const QString& movedAside) {
        m_profiles->dialogs().showInformation(this, tr("The profile file could not be read. It was kept as %1 and a new profile "
                                           "file was created.")
                                            .arg(QDir::toNativeSeparators(movedAside)));
    });
    connect(c, &deviceView::keyboardLoadSettled, this, &DDevicePage::showLoadSettled);
    connect(c, &deviceView::profileSwitched, this, &DDevicePage::showSwitchedProfile);
    // Between the reset's store and its word to the keyboard: the default
    // page for the key, and the side light the editor shows.
    connect(c, &deviceView::profileReset, this, [this] {
        onCurIndexChanged_Key(kDefaultKind.buttonId);
        if (isLightInfoLoading())
            m_controller->lighting().showSideLight(m_colorWheelTool->colorData());
    });
    connect(c, &deviceView::keyReportOffered, this, &DDevicePage::offerKeyReportToCapturePage,
            Qt::DirectConnection);
}

void DDevicePage::createKeyFunctionPages()
{
    m_keyFunctionPages = keyFunctionColumn::build(ui->frame_2, ui->stackedWidget_Customize);
    for (const KeyFunctionPageSlot& slot : m_keyFunctionPages) {
        if (!slot.page)
            continue;
        // Every page reports a changed key, a save and a cancel; the default
        // page's changed key means "back to the plain key".
        if (slot.pageCode == kDefaultKind.pageCode)
            connect(slot.page, &DKeyFunctionPageBase::sigShoudUpdateKeyboard, this, &DDevicePage::onKeyboardAlreadyLoad);
        else
            connect(slot.page, &DKeyFunctionPageBase::sigShoudUpdateKeyboard, this, &DDevicePage::onShoudUpdateKeyboard);
        connect(slot.page, &DKeyFunctionPageBase::sigCustomKeyInfoSaveSuccessful, this,
                &DDevicePage::onCustomKeyInfoSaveSuccessful);
        connect(slot.page, &DKeyFunctionPageBase::sigClickedCancel, this, &DDevicePage::onClickedCancel);
        connect(slot.page, &DKeyFunctionPageBase::sigCustomKeyInfoSaveFailed, this,
                &DDevicePage::onCustomKeyInfoSaveFailed);
        connect(slot.page, &DKeyFunctionPageBase::sigNotice, this, &DDevicePage::showNotice);
    }

    // The two capture pages take the key names and report their key field.
    m_changeKeyPage = qobject_cast<DChangeKeyPage*>(keyFunctionPage(kRemapKind.buttonId));
    m_keyCombinationPage = qobject_cast<DKeyCombinationPage*>(keyFunctionPage(kCombinationKind.buttonId));
    if (m_changeKeyPage)
        connect(m_changeKeyPage, &DChangeKeyPage::sigChangKeyOrCombinationKeyFocusIn, this,
                &DDevicePage::onChangKeyOrCombinationKeyFocusIn);
    if (m_keyCombinationPage) {
        connect(m_keyCombinationPage, &DKeyCombinationPage::sigChangKeyOrCombinationKeyFocusIn, this,
                &DDevicePage::onChangKeyOrCombinationKeyFocusIn);
        connect(m_keyCombinationPage, &DKeyCombinationPage::sigSoftKeyboardClickedKeyReset, this,
                &DDevicePage::onSoftKeyboardClickedKeyReset);
    }
}

DKeyFunctionPageBase* DDevicePage::keyFunctionPage(int buttonId) const
{
    if (buttonId < 0 || buttonId >= kKeyFunctionKindCount)
        return nullptr;
    return m_keyFunctionPages[std::size_t(buttonId)].page;
}

void DDevicePage::createKeyboardView()
{
    m_keyboardPage = new keyboardPage(0, ui->KeyboardFrame);
    connect(m_keyboardPage, &keyboardPage::sigKeyboardAlreadyLoad, this, &DDevicePage::onKeyboardAlreadyLoad_Over);
    connect(m_keyboardPage, &keyboardPage::sigUpdateCustomLight, this, [this] { m_customLights->paintSelectedKeys(); });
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

    connect(makeGroup(this, DLightModeColumns::asButtons(keyFunctionButtons())), &QButtonGroup::idClicked, this, &DDevicePage::onCurIndexChanged_Key);
    ui->stackedWidget_Customize->setCurrentWidget(m_keyFunctionPages[std::size_t(kDefaultKind.buttonId)].host);

    connect(makeGroup(this, {ui->pushButton_KeyboardLed, ui->pushButton_SideLed}), &QButtonGroup::idClicked, this,
            &DDevicePage::onCurIndexChanged_LedSelect);

    QButtonGroup* modes = makeGroup(this, DLightModeColumns::asButtons(m_lightModes.keyboardButtons()));
    // Only the music-rhythm mode needs the sound server; choosing it again
    // tries the server again and says so again when it is still missing.
    connect(modes, &QButtonGroup::idClicked, ui->label_NoSoundServer, &QWidget::hide);
    connect(modes, &QButtonGroup::idClicked, this, &DDevicePage::onCurIndexChanged_Led);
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

    connect(makeGroup(this, DLightModeColumns::asButtons(m_lightModes.sideButtons())), &QButtonGroup::idClicked,
            this, &DDevicePage::onCurIndexChanged_SideLed);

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
    // OK's send: its outcome is what OK's notice says, whenever it is asked for.
    connect(m_colorWheelTool, &ColorWheelTool::lightConfirmed, this, &DDevicePage::onLightConfirmed);
    connect(m_colorWheelTool, &ColorWheelTool::sigSelectKeyboardLightType, this,
            &DDevicePage::onSelectKeyboardLightType);
    connect(m_colorWheelTool, &ColorWheelTool::sigSelectSideLightType, this, &DDevicePage::onSelectSideLightType);
    // The editor edits a record; the controller's lighting decides what the
    // profile keeps of it and says whether the file took it. What it did not
    // take, the editor shows again as the file holds it, and says so.
    connect(m_colorWheelTool, &ColorWheelTool::lightEdited, this, [this](const colorInfoData& record) {
        if (!m_controller->lighting().editLight(record))
            m_colorWheelTool->lightNotTaken(store().currentLight(record.ledKeyboardOrSide, record.ledType));
    });
    connect(m_colorWheelTool, &ColorWheelTool::customColorAdded, this, [this](const customColorInfo& color) {
        if (!m_controller->lighting().addCustomColor(color))
            m_colorWheelTool->customColorsNotTaken(store().customColors());
    });
    connect(m_colorWheelTool, &ColorWheelTool::customColorDeleted, this, [this](int index) {
        if (!m_controller->lighting().deleteCustomColor(index))
            m_colorWheelTool->customColorsNotTaken(store().customColors());
    });
    connect(m_colorWheelTool, &ColorWheelTool::sigLightNotStored, this,
            [this] { showNotice(tr("Operate failed")); });
    connect(m_colorWheelTool, &ColorWheelTool::sigSetLightEffectSuccessful, this,
            &DDevicePage::onSetLightEffectSuccessful);
    connect(m_colorWheelTool, &ColorWheelTool::sigLightCancelSettings, this, &DDevicePage::onLightCancelSettings);
    connect(m_colorWheelTool, &ColorWheelTool::sigLightConfigHaveChanged, this,
            &DDevicePage::onLightConfigHaveChanged);
}

void DDevicePage::showEditorProfile()
{
    m_colorWheelTool->setCurrentProfile(store().customColors());
}

void DDevicePage::showEditorLight(int zone, int ledType)
{
    m_colorWheelTool->setLedTarget(zone, ledType, store().currentLight(zone, ledType));
}

bool DDevicePage::showEditorLightMode(int ledType)
{
    const int zone = m_colorWheelTool->ledSelMode();
    if (!m_controller->lighting().chooseLightMode(zone, ledType)) {
        m_colorWheelTool->modeNotTaken(store().currentLight(zone, m_colorWheelTool->ledType()));
        return false;
    }
    m_colorWheelTool->setLedType(ledType, store().currentLight(zone, ledType));
    return true;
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
    diag(QStringLiteral("-------------- Label [profile name] Clicked ---------------"));
    ui->stackedWidget_CustomAll->setCurrentWidget(ui->page_ProfileOperate);
    setCurrentMainPage(2);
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

// --- Captions and language change ---------------------------------------------

QList<CustomButton*> DDevicePage::keyFunctionButtons() const
{
    return keyFunctionColumn::buttons(m_keyFunctionPages);
}

void DDevicePage::initKeyFunctionList()
{
    setKindCaptions(keyFunctionButtons());
}

void DDevicePage::initCaptions()
{
    initKeyFunctionList();
    m_lightModes.setKeyboardCaptions();
    m_lightModes.setSideCaptions();
    setSideLightTabEnabled(ui->pushButton_SideLed->isEnabled());   // its tool tip, in the new language
}

// New captions, or the fonts of the style sheets met when the window is
// first shown, change the sizes inside the closed side panel, but a layout in
// a hidden widget asks for no new pass, so a size kept from before would stay
// until the first key opens the panel and the keyboard's picture moved under
// the pointer. Each is dropped here, and the page lays the panel's room out
// for what it now holds.
void DDevicePage::layOutClosedSidePanel()
{
    if (!ui->frame_Custom->isHidden())
        return;
    for (QWidget* w : ui->frame_Custom->findChildren<QWidget*>())
        w->updateGeometry();
    ui->frame_Custom->updateGeometry();
}

void DDevicePage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    layOutClosedSidePanel();
}

void DDevicePage::updateAllUi()
{
    ui->retranslateUi(this);
    m_profiles->retranslate();
    initCaptions();
    if (currentDeviceItem())
        ui->label_DeviceName->setText(currentDeviceItem()->displayName());
    ui->label_currentProfileName->setText(m_profiles->currentProfileName());

    const QList<CustomButton*> keyFunctions = keyFunctionButtons();
    if (m_keyFunctionId >= 0 && m_keyFunctionId < keyFunctions.size() && keyFunctions.at(m_keyFunctionId))
        keyFunctions.at(m_keyFunctionId)->setSelected(true);
    m_lightModes.remark(keyboardLightModeId());

    for (const KeyFunctionPageSlot& slot : m_keyFunctionPages) {
        if (slot.page)
            slot.page->retranslate();
    }
    m_performancePage->retranslate();
    m_customEventListPage->retranslate();
    showAssignedKeys();
    m_colorWheelTool->retranslate();
    layOutClosedSidePanel();
}
