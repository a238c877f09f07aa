#pragma once
// The device page: the hub of everything the program does with the keyboards.
// It opens one keyboard per plugged-in supported keyboard (a list entry and a
// transport thread each, kept by its registry of open keyboards) and makes one
// of them current; the current keyboard gets a profile session (its folder,
// its ProfileConfig.ini and its profile file), and its last profile is applied
// (key functions in the program, light settings sent to the keyboard). The page also owns the keyboard view,
// the key-function pages, the effect editor, the lighting engine, the macro
// playback thread and the 256 key-function records.
//
// Everything here runs on the GUI thread; the transports' signals arrive
// queued from their own threads.

#include "colorInfoData.h"
#include "hidReport.h"
#include "hidStructInfo.h"
#include "hotPlugPolicy.h"
#include "keyboardLoader.h"
#include "lightEffects.h"
#include "lightingCommands.h"
#include "keyEngineHost.h"
#include "keyFunctionEngine.h"
#include "openKeyboardRegistry.h"
#include "profileSession.h"
#include "profileStore.h"
#include "storeRecords.h"

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace Ui {
class DDevicePage;
}
class ArrowWidget;
class CbNotice;
class ColorWheelTool;
class CustomButton;
class DChangProfilePage;
class DChangeKeyPage;
class DCustomEventListPage;
class DCustomLightListItem;
class DDeviceListItem;
class DHotKeyPage;
class DKeyFunctionPageBase;
class DKeyCombinationPage;
class DKeyDisablePage;
class DKeyWithAppPage;
class DKeyWithTextPage;
class DMacroCmdPage;
class DMouseKeyPage;
class DMultimediaPage;
class DPerformancePage;
class DResetDefaultPage;
class DSoftKeyboardPage;
class MainHidInterFace;
class QHBoxLayout;
class QTimer;
class QVBoxLayout;
class keyboardButCustom;
class keyboardPage;
class lightDealMain;
class profileListItem;
class macroLibrarySource;

class DDevicePage : public QWidget
{
    Q_OBJECT

public:
    // The loader's clock times the start-up serial wait and the light-mode
    // inquiry: the event loop's timers in the program, a hand-moved clock in
    // tests.
    explicit DDevicePage(QWidget* parent = nullptr,
                         std::unique_ptr<LoaderClock> loaderClock = LoaderClock::eventLoop());
    ~DDevicePage() override;

    // The macro library's path (local 8-bit encoding), the program's store,
    // which the page's profile store and the key engine take, and the macro
    // library as the macro key page lists it (borrowed, may be null).
    void setStores(const QByteArray& macroXmlPath, ProgramStore store, const macroLibrarySource* macros);
    // Where every toast of the page is centred, in page coordinates.
    QPoint noticePosition() const;

    // --- Open keyboards and hot-plug ---------------------------------------
    void buildDeviceList(QList<hidStructInfo> list);
    void activateFirstDevice();
    void onDeviceArrivalOrRemoval(bool inserted, QString hidPath);
    // Closes every keyboard through the unplug path and shows none; the next
    // enumeration builds the list afresh.
    void closeAllKeyboards();
    void assignDeviceSerial(MainHidInterFace* hid);
    void clearDeviceList();
    QList<hidStructInfo> hidStructInfoList() const;
    void leaveDevicePage();
    void enterDevicePage();

    // --- Profiles ------------------------------------------------------------
    // Makes another profile current; its key table is handed over before it returns.
    void switchProfile(int profileIndex);
    void rebuildProfileList(int reason);
    void clearProfileList();
    void addDefaultLightRecords(int profileIndex);

    // --- Captions and language change ----------------------------------------
    void initCaptions();
    void initKeyFunctionList();
    void initKeyboardLightModeList();
    void initSideLightModeList();
    void updateAllUi();

    // --- Lighting ----------------------------------------------------------------
    void send0x07Cmd(colorInfoData colorData);
    void leaveLightSync();
    void showLightingPage();
    void applyKeyboardLightMode(int ledType);
    void applySideLightMode(int ledType);
    void setAllKeysAssigned(bool assigned);
    // The side-light tab, out of use (and saying why) for a model without side LEDs.
    void setSideLightTabEnabled(bool enabled);

    // --- Custom lights -----------------------------------------------------------
    void addDefaultCustomLights(int profileIndex);
    void loadDefaultCustomLightKeys(int profileIndex, int customLightIndex);
    void rebuildCustomLightList();
    void clearCustomLightList();
    void applyCustomLight(QString customLightIndex, int slot, bool blankOnly);
    void sendKeyColorGrid(int slot);
    // gridColours: the whole grid, R, G, B per cell, row by row.
    void sendCustomLightChunk(int slot, int chunkIndex, const QByteArray& gridColours);

    // --- Modal questions, file choices and messages ---------------------------
    // Tests put their own in, so nothing ever waits for a user.
    struct Dialogs {
        std::function<bool(QWidget* parent)> confirmProfileReset;
        std::function<QString(QWidget* parent, const QString& startFolder)> chooseExportFolder;
        std::function<QString(QWidget* parent, const QString& startFolder)> chooseImportFile;
        std::function<QString(QWidget* parent, const QString& startFolder)> chooseApplication;
        // Whether a profile being imported may keep its keys that start
        // programs, listed one per line as key and program.
        std::function<bool(QWidget* parent, const QStringList& launchKeys)> confirmImportLaunchKeys;
        // A message the user should read that needs no answer; returns at once.
        std::function<void(QWidget* parent, const QString& text)> showInformation;
    };
    static Dialogs defaultDialogs();
    void setDialogs(Dialogs dialogs);

    // --- The current profile and light state (the key-function engine's host holds the latter) ---
    QByteArray profileXmlPath() const { return m_session.profileXmlPath(); }
    int profileIndex() const { return m_session.profileIndex(); }
    int keyboardLightModeId() const { return m_keyHost->keyboardLightModeId(); }
    bool isLightInfoLoading() const { return m_keyHost->isLightInfoLoading(); }

    // --- The objects that hold the page's logic -----------------------------------
    const OpenKeyboardRegistry& openKeyboards() const { return m_keyboards; }
    const ProfileSession& profileSession() const { return m_session; }
    // Loads the current keyboard; its loaded() says when a load is over.
    const KeyboardLoader& keyboardLoader() const { return m_loader; }
    // The key-function page of each key-function button id; null for none.
    DKeyFunctionPageBase* keyFunctionPage(int buttonId) const;
    const ProfileStore& profileStore() const { return m_store; }
    const keyFunctionEngine& keyFunctions() const { return *m_keyFunctionEngine; }

    // --- What the page shows ------------------------------------------------------
    // 0 the key panel, 1 the lighting panel, 2 the tool area; -1 before either.
    int currentMainPage() const { return m_currentMainPage; }
    keyboardPage* keyboardView() const { return m_keyboardPage; }
    CbNotice* notice() const { return m_notice; }
    bool isLightSyncRunning() const;
    // The key-function button chosen for the selected key; -1 for none.
    int keyFunctionId() const { return m_keyFunctionId; }
    // The page code of the key-function page open; -1 for none.
    int capturePageCode() const { return m_capturePageCode; }
    QList<profileListItem*> profileItems() const { return m_profileItemList; }

signals:
    void sigHidDeviceListUpdate(QList<hidStructInfo> list);
    void sigHomePageDeviceItemClicked(QString hidPath);
    void sigMacroListHaveChangedSendToDevice(QString strMacroIndex, QString strMacroName);
    // The open keyboard at `hidPath` stopped answering its handle (it was
    // pulled out): it is handled as an unplug, also when no notice of one comes.
    void sigKeyboardHandleFailed(QString hidPath);

public slots:
    void onKeyboardAlreadyLoad_Over();
    void onHomePageDeviceItemClicked(QString hidPath);
    void onDeviceItemPressed();
    void onHidSNDataArrived(void* handle, const hidReport::Frame& data, QString strHidName);
    void onOpenHidSuccessful();
    void onHidWriteErrorInfo(QString errorInfo);
    void onInitLoadHid(QString strHidName);
    void onHidDataArrived(const hidReport::Frame& data, int length, int threadIndex, bool answered);
    void onKeyboardLightModeReply(QList<int> modes, int speedMax, int brightnessMax);
    void onSideLightModeReply(QList<int> modes, int speedMax, int brightnessMax);
    void onMacroListHaveChangedSendToDevice(QString strMacroIndex, QString strMacroName);

    // Key assignment.
    void onShoudUpdateKeyboard(int keyDec);
    void onKeyboardAlreadyLoad(int keyDec);
    void onCustomKeyInfoSaveSuccessful();
    void onClickedCancel();
    void onCustomKeyInfoSaveFailed();
    void onChangKeyOrCombinationKeyFocusIn(bool isFocus);
    void onSoftKeyboardClickedKeyReset();
    void onKeyboardClicked(int keyDec, QString keyCharacter);
    void onSoftKeyboardAlreadyLoad();
    void onSoftKeyboardClicked(int keyDec, QString keyCharacter);
    void onCurIndexChanged_Key(int selIndex);

    // Profile page.
    void onResetoreCurrentProfile();
    void onProfileItemMouseClicked(QString strProfileIndex, QString strProfileName);
    void onExportProfileChildList(QString strProfileIndex, QString strProfileName);
    void onDeleteProfile(QString strProfileIndex, QString strProfileName);
    void on_pushButton_MoreOperate_clicked();
    void on_pushButton_Import_clicked();
    void on_pushButton_Add_clicked();
    void on_pushButton_selectAppPath_clicked();
    void on_pushButton_OK_clicked();

    // Lighting commands.
    void onSendSetKeyboardColorData();
    void onSendSetSideColorData();
    void on_pushButton_LightOnOff_clicked();
    void on_checkBox_LightSynchronize_clicked();
    void onSendLight0x17Cmd();
    void onLightConfigHaveChanged(int lightConfigChangedFrom, int ledSelMode);
    void onSetLightEffectSuccessful();
    void onLightCancelSettings(int ledSelMode);

    // Custom lights.
    void onUpdateCustomLight();
    void onCustomLightItemMouseClicked(QString strCustomLightIndex, QString strCustomLightName);
    void onCustomLightUsingStatus(bool isUsing);
    void onModifyCustomLightItemNameIsEmpty();
    void onModifyCustomLightItemNameSuccess();

    // Page navigation.
    void onCurIndexChangedMainPage(int selIndex);
    void onCurIndexChangedOperate(int selIndex);
    void onCurIndexChanged_LedSelect(int selIndex);
    void onCurIndexChanged_Led(int selIndex);
    void onCurIndexChanged_SideLed(int selIndex);
    void onSelectKeyboardLightType(int selLedType);
    void onSelectSideLightType(int selLedType);
    void onSendKeyboardAndSideLightSpeedAndBrightness(int keyboardSpeedMax, int keyboardBrightnessMax,
                                                      int sideSpeedMax, int sideBrightnessMax);
    void onSendUpdataColorBuildUp(QList<double> listColorScale, QList<QColor> listColor);
    void onInitColorOver();
    void on_pushButton_CloseKeyCustom_clicked();
    void on_pushButton_CloseLedCustom_clicked();
    void on_pushButton_CloseProfile_clicked();
    void on_pushButton_Test_clicked();

protected:
    bool eventFilter(QObject* obj, QEvent* e) override;

private:
    // Construction steps.
    void createKeyFunctionPages();
    void createKeyboardView();
    void createToolPages();
    void createButtonGroups();
    void createColorWheelTool();
    // What the engine tells the page: the capture pages take keys from a key
    // report, key-press lighting lights a key.
    void offerKeyReportToCapturePage(const unsigned char* report, int length);
    bool keyGridPosition(int code, int* row, int* column) const;
    void deviceKeyPressed(int row, int column);

    // Open keyboards.
    DDeviceListItem* openDevice(const hidStructInfo& info, bool deliverReports);
    bool closeDevice(const QString& path);
    void openListedKeyboards(const QStringList& paths);
    void switchToDevice(const QString& hidPath);
    void makeDeviceCurrent(DDeviceListItem* item);
    void showCurrentIndicator(DDeviceListItem* item);
    void setCurrentTransport(const QString& path);
    void adoptTransport(MainHidInterFace* hid);
    void replaceKeyboardView(DDeviceListItem* item);
    MainHidInterFace* currentHid() const { return m_keyboards.currentHid(); }
    DDeviceListItem* currentDeviceItem() const;
    bool currentHidIsOpen() const { return m_keyboards.currentHidIsOpen(); }

    // Per-keyboard load. `then` runs once the keyboard is loaded (with every
    // profile switch of the load), unless another load took its place first.
    void loadCurrentKeyboard(const QString& model, std::function<void()> then);
    void applyLoadedKeyboard(const QString& model, std::function<void()> then);
    void endLoad(const std::function<void()>& then);
    // The current keyboard's key count, 0 without one.
    int currentKeyCount() const;
    void repairProfileFile();
    void restoreProfileConfig();
    void showLightSwitchState();

    // Profile switching and the profile page.
    void runProfileSwitch(int profileIndex, std::function<void()> finished);
    void markAssignedKeys();
    void refreshAssignedKeyList();
    void showAssignedKeys();
    void showProfileInfo(const QByteArray& profileIndex, bool alsoLabel);
    // A launch key of a profile being imported as the question lists it.
    QString launchKeyLine(const ProfileStore::LaunchKey& launch) const;
    void resendProfileLights(int profileIndex);
    // The editor's record, just loaded from the profile, as the keyboard
    // effect; a custom light goes as the profile stores it.
    void sendStoredKeyboardLight();
    // `then` learns false when another keyboard became current meanwhile
    // (the music-rhythm effect waits for the keyboard's light modes first).
    void applyKeyboardLightItem(const colorInfoData& item, std::function<void(bool stillCurrent)> then);
    void startMusicalRhythmSync();
    // Hands the effect editor the current profile after a switch.
    void followCurrentProfileInEditor();

    // Lighting. Light-mode buttons and ledTypes in both directions; -1 for none.
    static int keyboardLedTypeOfButton(int id);
    static int keyboardButtonIdOfLedType(int ledType);
    static int sideLedTypeOfButton(int id);
    static int sideButtonIdOfLedType(int ledType);
    void showNotice(const QString& text);
    // OK's notice, once both its send and its request are in.
    void showLightEffectNotice(std::optional<bool> done);
    QList<CustomButton*> keyFunctionButtons() const;
    QList<CustomButton*> keyboardModeButtons() const;
    QList<CustomButton*> sideModeButtons() const;
    void handOverKeyButtonGrid();
    void showCustomLightEditing(bool on);
    void blankKeyboardView(int alpha);
    void colourKeysFromCustomLight(const QByteArray& customLightIndex, int alpha);
    void selectCustomLightItem(DCustomLightListItem* selected);
    void setCustomLightSlot(DCustomLightListItem* item, bool isUsing, int slot);
    // False when the painted keys did not all reach the profile file.
    bool saveKeyboardViewIntoCustomLight();
    QByteArray profileKey() const { return m_session.profileKey(); }

    Ui::DDevicePage* ui;
    CbNotice* m_notice = nullptr;

    // Key-function pages and the other views the page hosts. The table holds
    // every key-function page by its button id, with the page of the key-
    // function area it sits in and its page code; the named members are the
    // same pages, for the calls only one of them takes.
    struct KeyFunctionPageSlot {
        DKeyFunctionPageBase* page = nullptr;
        QWidget* host = nullptr;
        int pageCode = -1;
    };
    std::array<KeyFunctionPageSlot, 11> m_keyFunctionPages{};
    DMacroCmdPage* m_macroCmdPage = nullptr;
    DResetDefaultPage* m_resetDefaultPage = nullptr;
    DChangeKeyPage* m_changeKeyPage = nullptr;
    DMouseKeyPage* m_mouseKeyPage = nullptr;
    DKeyWithTextPage* m_keyWithTextPage = nullptr;
    DKeyDisablePage* m_keyDisablePage = nullptr;
    DMultimediaPage* m_multimediaPage = nullptr;
    DKeyCombinationPage* m_keyCombinationPage = nullptr;
    DHotKeyPage* m_hotKeyPage = nullptr;
    DChangProfilePage* m_changProfilePage = nullptr;
    DKeyWithAppPage* m_keyWithAppPage = nullptr;
    DPerformancePage* m_performancePage = nullptr;
    DCustomEventListPage* m_customEventListPage = nullptr;
    DSoftKeyboardPage* m_softKeyboardPage = nullptr;
    keyboardPage* m_keyboardPage = nullptr;
    ColorWheelTool* m_colorWheelTool = nullptr;
    std::unique_ptr<lightDealMain> m_lightDealMain;
    // What the engine asks and tells; outlives the engine.
    std::unique_ptr<keyEngineHost> m_keyHost;
    // The 256 key-function records, the decoder and the macro playback thread.
    std::unique_ptr<keyFunctionEngine> m_keyFunctionEngine;
    QTimer* m_lightSyncTimer = nullptr;

    // The macro library. Paths are in the local 8-bit encoding the store takes.
    QByteArray m_macroXmlPath;
    const macroLibrarySource* m_macroLibrary = nullptr;

    // Open keyboards and the current one; the device list's layout.
    OpenKeyboardRegistry m_keyboards;
    QHBoxLayout* m_deviceListLayout = nullptr;

    // Per-keyboard load.
    ProfileSession m_session;
    ProfileStore m_store{m_session};
    int m_lastKeyboardLightType = kDefaultKeyboardLedType;
    int m_lastSideLightType = kDefaultSideLedType;
    int m_lightOpenOrClose = 1;

    // Which key-function page is open: the remap page (1) and the combination
    // page (2) capture keys from the keyboard's own reports.
    int m_capturePageCode = -1;

    // Profiles and key routing.
    QString m_selectedProfileIndex;
    QString m_selectedProfileName;
    bool m_selectFirstProfile = false;
    profileListItem* m_selectedProfileItem = nullptr;
    QList<profileListItem*> m_profileItemList;
    QVBoxLayout* m_profileListLayout = nullptr;
    QPointer<ArrowWidget> m_moreOperatePopup;
    QMap<int, QString> m_keyNameMap;
    QStringList m_assignedKeyList;
    // Guarded: the button goes with the keyboard view it belongs to.
    QPointer<keyboardButCustom> m_selectedKeyButton;
    int m_selectedKeyDec = -1;
    QString m_selectedKeyCharacter;
    int m_keyFunctionId = -1;
    bool m_keyFieldHasFocus = false;
    Dialogs m_dialogs;

    // Lighting.
    int m_currentMainPage = -1;
    int m_sideLightModeId = -1;
    LightingCommands m_lighting{m_keyboards, m_store};
    // The serial wait, the profile switches and the light-mode inquiry.
    KeyboardLoader m_loader;
    LightEffectConfirmation m_okConfirmation;
    bool m_sendingStoredLight = false;
    // The keys painted for a custom light reached the profile (OK's notice).
    bool m_customLightStored = true;
    bool m_lightSendQueued = false;     // the last effect report reached the queue
    QList<DCustomLightListItem*> m_customLightItems;
    DCustomLightListItem* m_currentCustomLightItem = nullptr;
    QVBoxLayout* m_customLightLayout = nullptr;
};
