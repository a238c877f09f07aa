#pragma once
// The lighting of the current keyboard as the window sees it: what the
// lighting panel, the effect editor and the custom-light list show, and what
// the user does there, forwarded with one call each. Every light decision
// behind these calls is the lighting controller's (control/lightingcontroller/),
// which implements this; the page holds no transport, no engine and no
// capture, only this and the records it is handed.
//
// GUI thread only.

#include "colorInfoData.h"
#include "storeRecords.h"

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QObject>
#include <QString>
#include <QVector>

#include <functional>
#include <optional>

class lightView;

class deviceLightingView : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;
    ~deviceLightingView() override;

    // --- What the page lends and tells ---------------------------------------------
    // The keyboard view's buttons the effects are drawn on; null while there
    // is none. Borrowed until shutdown.
    virtual void setView(lightView* view) = 0;

    // --- Light state, as ProfileConfig.ini keeps it ----------------------------------
    virtual bool lightOn() const = 0;
    virtual int lastSideLightType() const = 0;
    // The zone's last type read again (a cancel, a zone shown); the zone's
    // default type when ProfileConfig.ini holds none, which the next switch
    // then sends.
    virtual int reloadLastKeyboardLightType() = 0;
    virtual int reloadLastSideLightType() = 0;
    // The light switch: off when on, on when off, on the stored keyboard
    // light; empty when the profile has none, not done when the store or the
    // keyboard refused (nothing changed then).
    struct LightSwitch {
        bool turnedOff = false;
        bool done = false;
        colorInfoData item;
    };
    virtual std::optional<LightSwitch> toggleLight() = 0;
    // Whether the profile panel is the side panel in view: a music-rhythm
    // profile switched to meanwhile does not ask the keyboard for its light
    // modes first.
    virtual void setProfilePanelShown(bool shown) = 0;

    // --- What the user does in the effect editor ----------------------------------
    // Each record carries its zone (ledKeyboardOrSide) and mode (ledType) and
    // goes to the current profile; each call answers whether the profile file
    // took it (when it did not, nothing changed).
    // An edit as it happens: kept where the profile holds the mode's item,
    // taken without a write where it holds none.
    virtual bool editLight(const colorInfoData& record) = 0;
    // A mode chosen: its item added, by the default rule, where the profile
    // has none.
    virtual bool chooseLightMode(int zone, int ledType) = 0;
    // A swatch added, or the one at `index` deleted.
    virtual bool addCustomColor(const customColorInfo& color) = 0;
    virtual bool deleteCustomColor(int index) = 0;

    // A key of the keyboard view as the user left it: where it sits, its
    // code and caption as the layout gives them, and the colour it shows.
    struct paintedKey {
        int row = 0;
        int column = 0;
        int keyCode = 0;
        QString caption;
        QColor color;
    };
    // What the user painted: the keys, and the custom light they were
    // painted on (none when no light is shown).
    struct painting {
        QByteArray customLightIndex;
        QVector<paintedKey> keys;
    };
    // `done` learns whether the effect report was queued and whether all of
    // it was kept: the record and, on a custom light, the painted keys.
    using Sent = std::function<void(bool queued, bool kept)>;
    // OK with the editor's record: it is stored, then sent, and
    // ProfileConfig.ini names its mode once the profile file took it. A
    // keyboard custom light goes, while the keyboard's light modes are known,
    // with what the user painted kept in the light shown, else as the custom
    // light in use; either light as the profile file then holds it.
    virtual void confirmLight(const colorInfoData& record, const painting& painted, Sent done) = 0;
    // A custom light's check box: the light put into one of the keyboard's
    // two slots, or taken out of its slot, as the profile file keeps it: a
    // free slot is taken, slot 0 first; with both taken, the light in slot 1
    // makes room. Once the file took it, the editor's record `edited` is
    // stored, the slot takes the light's colours (all dark when it left),
    // then `effect` follows; ProfileConfig.ini names the edited mode once the
    // profile file took it. Says the slot it went into or left; not stored
    // (and nothing sent) when the file did not take a change (what it did
    // take stays), ignored when more than two lights claim a slot.
    struct slotChange {
        bool ignored = false;
        bool stored = false;
        int slot = -1;
    };
    virtual slotChange useCustomLight(const QByteArray& customLightIndex, bool use, const colorInfoData& effect,
                                      const colorInfoData& edited) = 0;
    // The custom light the list shows first and the keys take: the one the
    // profile uses, else its first; empty when the profile has none.
    virtual QByteArray customLightShownFirst() const = 0;

    // --- The effect shown on screen (a preview) ---------------------------------------
    // A change in the editor: the preview follows it (a live change of
    // brightness, speed, colours or direction is no new set-up). The custom
    // effect's preview follows the keys only; others only while the lighting
    // panel shows them.
    virtual void previewLight(const colorInfoData& data, int zone, bool liveChange, bool lightingShown) = 0;
    // A keyboard mode chosen: its preview set up, the frames of the one
    // before dropped, and the sound card listened to for music rhythm only.
    virtual void previewKeyboardMode(const colorInfoData& data) = 0;
    // The record as the keyboard or side effect: set up and started.
    virtual void showKeyboardLight(const colorInfoData& data) = 0;
    virtual void showSideLight(const colorInfoData& data) = 0;
    // Every key display colour to black, so a running effect repaints.
    virtual void clearKeyDisplay() = 0;

    // --- Custom light on screen ------------------------------------------------------
    // Every cell takes the present colour of its key on the view.
    virtual void takeCustomColorsFromView() = 0;
    struct paintedCell {
        int row;
        int column;
        QColor color;
    };
    // Painted keys, as the user painted them on the view: then Custom.
    virtual void paintCells(const QVector<paintedCell>& cells) = 0;
    // Whether the custom effect runs, and a cell's colour as painted (the
    // view shows it darkened to the brightness).
    virtual bool customLightShown() const = 0;
    virtual QColor paintedColor(int row, int column) const = 0;

    // --- Light-synchronous mode --------------------------------------------------------
    // The program computes the colours and streams them. False when the
    // keyboard refused (the mode stays off) and after shutdown.
    virtual bool enterLightSync() = 0;
    // Left from the box: the stream stopped, then the keyboard told.
    virtual bool endLightSyncStreaming() = 0;
    virtual bool isLightSyncRunning() const = 0;

    // --- The keyboard's light modes --------------------------------------------------
    // Whether the current keyboard told its light modes.
    virtual bool lightModesKnown() const = 0;
    // Asks the keyboard for them (the lighting panel opened); the answer
    // comes as keyboardLightModes() and sideLightModes().
    virtual void inquireLightModes() = 0;
    // The keyboard effect chosen, as its type in the table of effects (-1:
    // none); key presses light the keys in the key-press effects.
    virtual int keyboardEffect() const = 0;
    virtual void chooseKeyboardEffect(int ledType) = 0;

signals:
    // The music rhythm's capture found no sound server.
    void noSoundServer();
    // The effect editor shows this record (a stored light being sent).
    void editorRecordShown(colorInfoData record);
    // The stored lights are out; after a switch the editor follows the new
    // profile, after a resend it only drops its swatches.
    void profileLightsSent(bool switched);
    // The custom-light list shows the profile's lights and the one in use on
    // the keys (a stored custom light being sent).
    void customLightsShown();
    // A music-rhythm light runs: music rhythm is the effect shown chosen and
    // light-synchronous mode is on, which then starts (or is refused by the
    // keyboard).
    void musicRhythmShown();
    void lightSyncRefused();
    // Light sync ended with the keyboard it ran on.
    void lightSyncEnded();
    // The keyboard's own light modes, and the speed and brightness ranges.
    void keyboardLightModes(QList<int> modes, int speedMax, int brightnessMax);
    void sideLightModes(QList<int> modes, int speedMax, int brightnessMax);
    // The light switch turned the lights on or off (lightOn() says which).
    void lightSwitchChanged();
};
