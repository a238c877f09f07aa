#pragma once
// The device page: the window onto the device controller, which it sees only
// through its view (deviceView, control/deviceview/). It shows what that says
// (the open keyboards' list entries, the current keyboard, its profile and
// light state) and forwards what the user does; the controller behind it owns
// the keyboards, their transports, the loader, the profile session and store
// and the key-function engine. The page is handed the view, which outlives it
// and is shut down before it goes (it holds the page's list entries and
// lights its keyboard view). The page owns the widgets:
// the keyboard view, the key-function pages and the effect editor; the
// keyboard view's buttons are the view the controller's lighting draws on.
//
// Everything here runs on the GUI thread.

#include "DKeyFunctionColumn.h"
#include "DLightModeColumns.h"
#include "DProfilePanel.h"
#include "deviceView.h"
#include "lightEffectConfirmation.h"
#include "lightEffects.h"
#include "keyFunctionKinds.h"
#include "lightView.h"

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
class DChangeKeyPage;
class DCustomEventListPage;
class DCustomLightPanel;
class DCustomLightListItem;
class DDeviceListItem;
class DKeyFunctionPageBase;
class DKeyCombinationPage;
class DPerformancePage;
class DSoftKeyboardPage;
class QHBoxLayout;
class QVBoxLayout;
class keyboardButCustom;
class keyboardPage;
class keyLightViewAdapter;
class sideLightButtonCustom;
class profileListItem;
class profileView;
class macroLibrarySource;

class DDevicePage : public QWidget
{
    Q_OBJECT

public:
    // macros: the macro library as the macro key page lists it (borrowed, may
    // be null).
    DDevicePage(deviceView& controller, const macroLibrarySource* macros, QWidget* parent = nullptr);
    ~DDevicePage() override;

    // Where every toast of the page is centred, in page coordinates.
    QPoint noticePosition() const;

    // The controller of the keyboards this page shows, as the page sees it.
    deviceView& controller() { return *m_controller; }
    const deviceView& controller() const { return *m_controller; }

    // --- Open keyboards (the controller's, forwarded) ---------------------------
    void activateFirstDevice() { m_controller->activateFirstDevice(); }
    QList<hidStructInfo> hidStructInfoList() const { return m_controller->enumeration(); }
    void clearDeviceList();

    // --- Profiles ------------------------------------------------------------
    void rebuildProfileList(int reason) { m_profiles->rebuildProfileList(reason); }

    // --- Captions and language change ----------------------------------------
    void initCaptions();
    void initKeyFunctionList();
    void updateAllUi();

    // --- Lighting ----------------------------------------------------------------
    void showLightingPage();
    // The side panel in view (0 keys, 1 lighting, 2 profiles), which the
    // lighting is told of.
    void setCurrentMainPage(int page);
    // False when the profile file did not take the mode: the editor and the
    // list stay on the mode it holds.
    bool applyKeyboardLightMode(int ledType);
    bool applySideLightMode(int ledType);
    void setAllKeysAssigned(bool assigned);
    // The side-light tab, out of use (and saying why) for a model without side LEDs.
    void setSideLightTabEnabled(bool enabled);

    // --- Custom lights -----------------------------------------------------------
    // A custom light's check box, with the editor's records: the use, the
    // editor's setting, the slot's colours and the effect are the
    // controller's lighting's.
    deviceLightingView::slotChange useCustomLight(const QByteArray& customLightIndex, bool use);

    // --- Modal questions, file choices and messages (the profile panel's) ----
    using Dialogs = DProfilePanel::Dialogs;
    static Dialogs defaultDialogs() { return DProfilePanel::defaultDialogs(); }
    void setDialogs(Dialogs dialogs) { m_profiles->setDialogs(std::move(dialogs)); }

    // The key-function page of each key-function button id; null for none.
    DKeyFunctionPageBase* keyFunctionPage(int buttonId) const;

    // --- What the page shows ------------------------------------------------------
    // 0 the key panel, 1 the lighting panel, 2 the tool area; -1 before either.
    int currentMainPage() const { return m_currentMainPage; }
    keyboardPage* keyboardView() const { return m_keyboardPage; }
    CbNotice* notice() const { return m_notice; }
    bool isLightSyncRunning() const;
    bool isLightInfoLoading() const { return m_controller->lighting().lightModesKnown(); }
    int keyboardLightModeId() const
    {
        return lightButtonIdOf(LightZoneKeyboard, m_controller->lighting().keyboardEffect());
    }
    // The key-function button chosen for the selected key; -1 for none.
    int keyFunctionId() const { return m_keyFunctionId; }
    // The page code of the key-function page open; -1 for none.
    int capturePageCode() const { return m_capturePageCode; }
    QList<profileListItem*> profileItems() const { return m_profiles->profileItems(); }

signals:
    void sigHidDeviceListUpdate(QList<hidStructInfo> list);
    void sigHomePageDeviceItemClicked(QString hidPath);

public slots:
    void onKeyboardAlreadyLoad_Over();
    void onHomePageDeviceItemClicked(QString hidPath);
    void onDeviceItemPressed();
    void onKeyboardLightModeReply(QList<int> modes, int speedMax, int brightnessMax);
    void onSideLightModeReply(QList<int> modes, int speedMax, int brightnessMax);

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
    void onResetoreCurrentProfile() { m_profiles->resetProfile(); }
    void on_pushButton_MoreOperate_clicked() { m_profiles->showMoreOperations(); }

    // Lighting commands.
    // OK with the editor's record: the controller's lighting stores and
    // sends it; the editor then holds what the file took.
    void onLightConfirmed(const colorInfoData& record);
    void on_pushButton_LightOnOff_clicked();
    void on_checkBox_LightSynchronize_clicked();
    void onLightConfigHaveChanged(int lightConfigChangedFrom, int ledSelMode);
    void onSetLightEffectSuccessful();
    void onLightCancelSettings(int ledSelMode);

    // Custom lights.

    // Page navigation.
    void onCurIndexChangedMainPage(int selIndex);
    void onCurIndexChangedOperate(int selIndex);
    void onCurIndexChanged_LedSelect(int selIndex);
    void onCurIndexChanged_Led(int selIndex);
    void onCurIndexChanged_SideLed(int selIndex);
    void onSelectKeyboardLightType(int selLedType);
    void onSelectSideLightType(int selLedType);
    void onSendUpdataColorBuildUp(QList<double> listColorScale, QList<QColor> listColor);
    void onInitColorOver();
    void on_pushButton_CloseKeyCustom_clicked();
    void on_pushButton_CloseLedCustom_clicked();
    void closeProfilePanel();

protected:
    bool eventFilter(QObject* obj, QEvent* e) override;
    void showEvent(QShowEvent* event) override;

private:
    // Construction steps.
    void createKeyFunctionPages();
    void createKeyboardView();
    void createToolPages();
    void createButtonGroups();
    void createColorWheelTool();
    void connectController();
    void layOutClosedSidePanel();
    // What the engine tells the page: the capture pages take keys from a key
    // report, key-press lighting lights a key.
    void offerKeyReportToCapturePage(const unsigned char* report, int length);
    bool keyGridPosition(int code, int* row, int* column) const;

    // What the controller says of the open keyboards.
    QObject* addDeviceEntry(const hidStructInfo& info);
    void removeDeviceEntry(QObject* entry);
    void showKeyboardArea(bool keyboards);
    void leaveKeyboard();
    void showCurrentKeyboard(QObject* entry);
    void showLoadedKeyboard(QObject* entry, bool transportOpen);
    void closeKeyboardPanels(bool wasCurrent);
    void replaceKeyboardView();
    DDeviceListItem* currentDeviceItem() const;
    bool currentHidIsOpen() const { return m_controller->currentHidIsOpen(); }
    int currentKeyCount() const { return m_controller->currentKeyCount(); }

    // The current keyboard's profile file was opened by its load.
    void showOpenedProfileFile();
    void showLoadSettled();
    void showLightSwitchState();

    // Profile switching and the profile page.
    void showSwitchedProfile(int profileIndex);
    void markAssignedKeys();
    void refreshAssignedKeyList();
    void showAssignedKeys();
    // What the controller's lighting says of a profile's stored lights: a
    // music-rhythm light runs light-synchronous, shown chosen on the
    // lighting panel; once they are out, the editor follows the profile.
    void showMusicRhythm();
    void showLightSyncRefused();
    void showSentProfileLights(bool switched);
    // Hands the effect editor the current profile after a switch.
    void followCurrentProfileInEditor();
    // The effect editor is handed what the current profile holds: its
    // swatches, the item of the mode shown. A mode chosen gets its item
    // first; false when the file did not take it (the mode before stays).
    void showEditorProfile();
    void showEditorLight(int zone, int ledType);
    bool showEditorLightMode(int ledType);

    // Lighting.
    void showNotice(const QString& text);
    // OK's notice, once both its send and its request are in.
    void showLightEffectNotice(std::optional<bool> done);
    QList<CustomButton*> keyFunctionButtons() const;
    void showCustomLightEditing(bool on);
    const profileView& store() const { return m_controller->profileFile(); }
    QByteArray profileKey() const { return m_controller->profileKey(); }

    Ui::DDevicePage* ui;
    CbNotice* m_notice = nullptr;

    // Key-function pages and the other views the page hosts. One slot for
    // every kind by its button id: its page, the page of the key-function area
    // it sits in, its button and its page code (a kind without a page has a
    // null page and its button hidden). The two capture pages are also named,
    // for the calls only they take.
    using KeyFunctionPageSlot = keyFunctionSlot;
    keyFunctionSlots m_keyFunctionPages{};
    DChangeKeyPage* m_changeKeyPage = nullptr;
    DKeyCombinationPage* m_keyCombinationPage = nullptr;
    DPerformancePage* m_performancePage = nullptr;
    DCustomEventListPage* m_customEventListPage = nullptr;
    DSoftKeyboardPage* m_softKeyboardPage = nullptr;
    keyboardPage* m_keyboardPage = nullptr;
    ColorWheelTool* m_colorWheelTool = nullptr;
    // The keyboards, their profile and their lighting, as the page sees them (borrowed).
    deviceView* const m_controller;
    // The lighting engine's view: the keyboard view's key buttons by grid
    // slot and its side LEDs, lent to the controller's lighting.
    lightGrid<keyboardButCustom*> m_lightKeys{};
    QList<sideLightButtonCustom*> m_lightSideLeds;
    std::unique_ptr<keyLightViewAdapter> m_lightView;
    // The custom-light list and the keys painted with it.
    std::unique_ptr<DCustomLightPanel> m_customLights;

    // The macro library as the macro key page lists it (borrowed).
    const macroLibrarySource* const m_macroLibrary;

    // The device list's layout.
    QHBoxLayout* m_deviceListLayout = nullptr;

    // Which key-function page is open: the remap page (1) and the combination
    // page (2) capture keys from the keyboard's own reports.
    int m_capturePageCode = -1;

    // The profile page's selection and the chosen key.
    std::unique_ptr<DProfilePanel> m_profiles;
    QMap<int, QString> m_keyNameMap;
    // Guarded: the button goes with the keyboard view it belongs to.
    QPointer<keyboardButCustom> m_selectedKeyButton;
    int m_selectedKeyDec = -1;
    QString m_selectedKeyCharacter;
    int m_keyFunctionId = -1;
    bool m_keyFieldHasFocus = false;

    // What the lighting panel shows.
    int m_currentMainPage = -1;
    DLightModeColumns m_lightModes;
    LightEffectConfirmation m_okConfirmation;
    // The user opened the lighting panel before the keyboard told its light
    // modes: it is shown once they are in.
    bool m_lightingPanelAsked = false;
};
