#pragma once
// The lighting of the current keyboard, without a widget. It owns the
// lighting engine (control/lightingengine/) and binds what the engine writes to:
// the current keyboard's transport as its frame sink (bound when a keyboard
// becomes current, gone before it closes) and the sound-card capture of the
// music-rhythm effect. It takes every light decision: the light state
// ProfileConfig.ini keeps (which keyboard and side light it names, and only
// once the profile file took that light), the light step of a profile switch
// (the profile's stored lights sent; for music rhythm the keyboard's light
// modes asked for when they are not known and the profile panel is not in
// view, and the sound card listened to),
// the custom light in use and its grid as the profile file holds them, what
// the profile file keeps of the effect editor's records and of what the user
// painted (through the profile store) and which custom light OK sends, what
// a keyboard made current and one that goes mean for the lighting, and
// light-synchronous mode with its keep-alive.
//
// A custom light goes to the keyboard as eight grid chunks and then the
// effect report, which the keyboard takes only once it has the chunks: the
// transport holds every command after the last chunk for a pause, so nothing
// here waits, and everything this object sends goes out in the order it was
// asked for (what follows a switch's lights, a profile key's answer, too).
//
// The keyboard view lends the engine a `lightView` (its buttons). The page
// sees this object only as a deviceLightingView (control/deviceview/): what
// it must show goes out as that one's signals; the page forwards what the
// user does with one call each, and hands over the effect editor's record and
// what the user painted as data.
//
// GUI thread only.

#include "colorInfoData.h"
#include "deviceLightingView.h"
#include "keyboardLoader.h"
#include "storeRecords.h"

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QVector>

#include <functional>
#include <memory>
#include <optional>

class DSoundCardAudioCapture;
class LightingCommands;
class audioPcmSource;
class MainHidInterFace;
class OpenKeyboardRegistry;
class ProfileSession;
class ProfileStore;
class keyEngineHost;
class lightDealEngine;
class lightView;

class LightingController : public deviceLightingView
{
    Q_OBJECT

public:
    // While the program streams, the keyboard is told this often that light
    // synchronisation goes on.
    static constexpr int kLightSyncKeepAliveMs = 3000;
    // The slot a custom light in no slot is sent to: shown, not kept.
    static constexpr int kShownOnlySlot = 2;

    LightingController(OpenKeyboardRegistry& keyboards, ProfileSession& session, ProfileStore& store,
                       LightingCommands& commands, KeyboardLoader& loader, keyEngineHost& keyHost,
                       QObject* parent = nullptr);
    // Stops everything the engine runs; see shutDown().
    ~LightingController() override;

    // --- What the engine is bound to ---------------------------------------------
    // The current keyboard's transport (null for none): its frames go there.
    void setFrameSink(MainHidInterFace* hid);
    // The keyboard view's buttons; null while there is none. Borrowed.
    void setView(lightView* view) override;
    // Where the music rhythm's sound comes from: the sound server's playback
    // monitor unless another source is given. Before the capture first runs.
    void setSoundSource(std::function<std::unique_ptr<audioPcmSource>()> makeSource);
    // At quit, before the keyboards close and the view goes: what waits to be
    // sent is dropped, the keep-alive and the stream stop, the capture ends,
    // the pacing threads are joined, and the engine lets go of the transport
    // and the view. Safe twice.
    void shutDown();

    // --- Light state, as ProfileConfig.ini keeps it ----------------------------------
    // Read at a keyboard's load (a missing value is written as its default).
    void restoreLightState();
    // A reset profile: both zones back to their default types.
    void resetLightTypes();
    int lastKeyboardLightType() const { return m_lastKeyboardLightType; }
    int lastSideLightType() const override { return m_lastSideLightType; }
    bool lightOn() const override { return m_lightOpenOrClose == 1; }
    int reloadLastKeyboardLightType() override;
    int reloadLastSideLightType() override;
    // The stored light item of a profile (the current one) for the zone's
    // last type.
    std::optional<colorInfoData> storedLight(int zone) const;
    std::optional<colorInfoData> storedLight(int profileIndex, int zone) const;
    // ProfileConfig.ini names a light only once the profile file took it.
    void keepKeyboardLightType(int ledType);
    void keepSideLightType(int ledType);
    // The light switch (see deviceLightingView); nothing after shutDown().
    std::optional<LightSwitch> toggleLight() override;

    // --- The stored lights of a profile ---------------------------------------------
    // The light step of a switch to the session's profile: its keyboard light
    // (a music-rhythm one once the keyboard told its light modes, when they
    // are asked for), then its side light, the two reports queued together
    // before what the GUI thread does for them; `finished` once they are out
    // (or the keyboard is no longer current).
    void applyProfileLights(std::function<void()> finished);
    // A profile chosen in the list: its stored lights sent again.
    void resendProfileLights(int profileIndex);
    void setProfilePanelShown(bool shown) override { m_profilePanelShown = shown; }

    // --- What the user does in the effect editor ----------------------------------
    // Its writes, OK and a custom light's slot (see deviceLightingView for each).
    bool editLight(const colorInfoData& record) override;
    bool chooseLightMode(int zone, int ledType) override;
    bool addCustomColor(const customColorInfo& color) override;
    bool deleteCustomColor(int index) override;
    void confirmLight(const colorInfoData& record, const painting& painted, Sent done) override;
    slotChange useCustomLight(const QByteArray& customLightIndex, bool use, const colorInfoData& effect,
                              const colorInfoData& edited) override;
    QByteArray customLightShownFirst() const override { return customLightInUse().index; }
    // The records a custom light keeps of what was painted: each lit key the
    // layout gives a code (or Fn), under the caption it is stored with.
    static QList<customLedItemInfo> paintedRecords(const QVector<paintedKey>& keys);

    // --- The effect shown on screen (a preview) ---------------------------------------
    // The preview of the editor's change and of a mode chosen, and a record
    // shown as the keyboard or side effect (see deviceLightingView).
    void previewLight(const colorInfoData& data, int zone, bool liveChange, bool lightingShown) override;
    void previewKeyboardMode(const colorInfoData& data) override;
    void showKeyboardLight(const colorInfoData& data) override;
    void showSideLight(const colorInfoData& data) override;
    // The keyboard made current: its model, key count (with the music
    // rhythm's band layout), whether its layout has side LEDs to tick, and
    // its brightness counted on the editor's scale until it tells its own.
    void keyboardBecameCurrent(const QString& model, int keyCount);
    // The current keyboard goes (another one made current, or it closes):
    // light sync, which belongs to it, ends; the effects and the capture stop.
    void keyboardLeaving();
    // The keyboard's answers to the light-mode inquiry: its own modes with
    // the speed and brightness ranges, then the side light's, with which the
    // modes are known. The side light's inquiry follows the keyboard's list
    // when `askSide` says it is due now; inquireSideLightModes() asks it
    // alone, when it is due later.
    void onKeyboardLightModes(const QList<int>& modes, int speedMax, int brightnessMax, bool askSide);
    void inquireSideLightModes();
    void onSideLightModes(const QList<int>& modes, int speedMax, int brightnessMax);
    void clearKeyDisplay() override;
    // A key the keyboard reported pressed, for the key-press effects.
    void keyPressed(int row, int column);

    // --- Custom light on screen ------------------------------------------------------
    void takeCustomColorsFromView() override;
    void paintCells(const QVector<paintedCell>& cells) override;
    bool customLightShown() const override;
    QColor paintedColor(int row, int column) const override;
    // The grid of a custom light as the profile file holds it: R, G, B per
    // cell, row by row, dark where it has no key.
    QByteArray customLightGrid(const QByteArray& customLightIndex) const;

    // --- Light-synchronous mode --------------------------------------------------------
    // The program computes the colours and streams them: the key display
    // cleared, the keyboard told, then the stream and the keep-alive, which
    // repeats the entry. False when the keyboard refused (the mode stays
    // off) and after shutDown().
    bool enterLightSync() override;
    // The keyboard told to leave; the stream is not touched.
    bool leaveLightSync();
    // Leaves it from the box: light data off, the stream stopped, the queued
    // frames dropped, then the keyboard told; the keep-alive stops once the
    // keyboard was told.
    bool endLightSyncStreaming() override;
    // The keep-alive alone (a keyboard left, the page going).
    void stopKeepAlive();
    bool isLightSyncRunning() const override { return m_keepAlive.isActive(); }
    void keepLightSyncAlive();
    // The keyboard's transport drops queued colour frames (a new effect previewed).
    void flushLightQueue();

    // --- The keyboard's light modes --------------------------------------------------
    // The inquiry and the keyboard effect chosen (see deviceLightingView).
    bool lightModesKnown() const override { return isLightInfoLoading(); }
    void inquireLightModes() override;
    int keyboardEffect() const override;
    void chooseKeyboardEffect(int ledType) override;

    // Runs `then` once the light-mode inquiry under way is over, with whether
    // the keyboard that was current then still is.
    void afterInquiry(std::function<void(bool stillCurrent)> then);

private:
    using Step = std::function<void()>;
    MainHidInterFace* currentHid() const;
    bool isLightInfoLoading() const;
    // Runs `step` unless the lighting has shut down.
    void run(const Step& step);
    // A custom light: the grid's chunks, then the effect, which the
    // transport holds until the keyboard had time to take them; `after`
    // learns whether the effect was queued.
    void sendGridThenEffect(int slot, const QByteArray& grid, const colorInfoData& effect,
                            const std::function<void(bool queued)>& after);
    bool sendKeyboardEffect(const colorInfoData& data);
    // OK's sends, once the record was stored (`saved`).
    void sendKeyboardLight(const colorInfoData& record, bool saved, const Sent& done);
    void sendSideLight(const colorInfoData& record, bool saved, const Sent& done);
    void sendPaintedCustomLight(const colorInfoData& record, bool saved, const painting& painted, const Sent& done);
    void sendCustomLightInUse(const colorInfoData& record, bool saved, const Sent& done);
    bool sendSideEffect(const colorInfoData& data, bool stored);
    // A profile's stored lights: the reports of both queued together, then
    // what the GUI thread does for them (see sendStoredLights()).
    void sendStoredLights(const std::optional<colorInfoData>& keyboardItem,
                          const std::optional<colorInfoData>& sideItem, bool switched);
    void queueStoredKeyboardLight(const colorInfoData& item);
    // A music-rhythm light, once the keyboard's light modes are in when they
    // are asked for; `then` learns whether the keyboard is still current.
    void startStoredMusicRhythm(const colorInfoData& item, std::function<void(bool stillCurrent)> then);
    void startMusicRhythm(const colorInfoData& item);
    void setKeyboardKeyCount(int keyCount);
    // Light data off and the stream stopped, on the keyboard light sync ran
    // on and the current one, their queued frames dropped.
    void stopStreaming();
    // The light the custom-light list shows first and the slot it sits in.
    struct customLightUse {
        QByteArray index;
        int slot = kShownOnlySlot;
    };
    customLightUse customLightInUse() const;
    // The use stored: which slot the light takes or leaves.
    slotChange storeCustomLightUse(const QByteArray& customLightIndex, bool use);
    // The slot takes the light's colours (all dark for none), then `effect`;
    // the editor's record `edited` is stored first.
    void sendCustomLightSlot(int slot, const QByteArray& customLightIndex, const colorInfoData& effect,
                             const colorInfoData& edited);
    int slotOf(const QByteArray& customLightIndex) const;

    OpenKeyboardRegistry& m_keyboards;
    ProfileSession& m_session;
    ProfileStore& m_store;
    LightingCommands& m_commands;
    KeyboardLoader& m_loader;
    keyEngineHost& m_keyHost;
    // The capture outlives the engine that starts and stops it.
    std::unique_ptr<DSoundCardAudioCapture> m_capture;
    std::unique_ptr<lightDealEngine> m_engine;
    QTimer m_keepAlive;
    // The keyboard light sync was entered on; null while it is off.
    MainHidInterFace* m_syncHid = nullptr;
    bool m_shutDown = false;
    // The keyboard's ranges, until the side light's come.
    int m_keyboardSpeedMax = 0;
    int m_keyboardBrightnessMax = 0;

    int m_lastKeyboardLightType;
    int m_lastSideLightType;
    int m_lightOpenOrClose = 1;
    bool m_profilePanelShown = false;
};
