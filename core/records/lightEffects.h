#pragma once
// The lighting effects of both zones, described once. An effect is known by
// its zone and the ledType a light item stores (and the 0x07/0x08 reports
// send), and on the lighting page by the id of its mode button; this table
// holds both with the button's caption and icon, the direction a new item
// starts with, the controls the effect editor shows, whether key presses
// drive it, whether the program draws it or the keyboard runs it alone, and
// what full-colour mode does to its colours in the effect report. The device
// page, the effect editor, the lighting engine, the key-function engine and
// the report builder read it; no other file spells an effect's number.

#include <QtGlobal>

enum lightZone : int {
    LightZoneKeyboard = 0,
    LightZoneSide = 1,
};

// ledType of the keyboard zone.
enum keyboardLedType : int {
    LedStatic = 0,
    LedBreath = 1,
    LedWave = 2,
    LedNeon = 3,
    LedRadar = 4,
    LedSnack = 5,
    LedReactive = 6,
    LedAurora = 7,
    LedRipple = 8,
    LedTwinkle = 9,
    LedCustom = 10,
    LedCross = 11,
    LedSpeedRespond = 12,
    LedMusicalRhythm = 20,
};

// ledType of the side light, numbered apart from the keyboard's.
enum sideLedType : int {
    SideLedStatic = 0,
    SideLedBreath = 1,
    SideLedWave = 2,
    SideLedCollision = 3,
    SideLedNeon = 4,
};

// ledDirection, which is also the id of the editor's direction button.
enum lightDirection : int {
    DirRight = 0,
    DirLeft = 1,
    DirUp = 2,
    DirDown = 3,
    DirDispersion = 4,
    DirGather = 5,
    DirClockwise = 6,
    DirAnticlockwise = 7,
};

constexpr unsigned directionBit(lightDirection d)
{
    return 1u << unsigned(d);
}

// What the effect editor shows for an effect.
struct effectControls {
    bool colours;          // the bottom colour and the full-colour switch
    bool directionFrame;   // the direction frame at all (it may hold no button)
    unsigned directions;   // its buttons, by directionBit
    bool speed;            // the speed slider
    // Snack keeps its direction buttons when the side zone is given its number.
    bool directionsOnSide;
};

// How key presses reach an effect of the lighting engine.
enum class keyPressInput {
    None,
    AtKey,     // each press lights from the pressed key's cell
    AnyKey,    // every press and release counts, wherever the key is
};

// What full-colour mode does to the two colours of the effect report.
enum class fullColourRule {
    ReplacesColours,   // FF 00 00 00 00 00 go in their place
    KeepsColours,      // the colours are part of the effect and always go
    NeverFullColour,   // the mode type goes as 0 and the colours always go
};

struct lightEffect {
    int zone;                // lightZone
    int ledType;
    int buttonId;            // id in the zone's mode button group
    const char* buttonName;  // the form's tool button
    const char* caption;     // translated in kLightEffectCaptionContext
    const char* icon;        // the button's normal icon (resource path)
    int defaultDirection;    // of the item stored when the profile has none
    effectControls controls;
    keyPressInput presses;
    // False: the keyboard runs it alone and the on-screen view keeps the blank
    // colour of the configuration.
    bool drawnByProgram;
    fullColourRule fullColour;
};

inline constexpr char kLightEffectCaptionContext[] = "DDevicePage";

namespace lightEffectControls {
// colours, direction frame, direction buttons, speed, directions on the side
inline constexpr effectControls kPlain = {false, false, 0, false, false};
inline constexpr effectControls kColours = {true, false, 0, false, false};
inline constexpr effectControls kColoursAndSpeed = {true, false, 0, true, false};
inline constexpr unsigned kRotations = directionBit(DirClockwise) | directionBit(DirAnticlockwise);
inline constexpr unsigned kFromPoint = directionBit(DirGather) | directionBit(DirDispersion);
inline constexpr unsigned kUpDown = directionBit(DirUp) | directionBit(DirDown);
inline constexpr unsigned kSweeps =
    directionBit(DirRight) | directionBit(DirLeft) | kUpDown | kFromPoint;
inline constexpr effectControls kWave = {true, true, kSweeps, true, false};
inline constexpr effectControls kRadar = {true, true, kRotations, true, false};
inline constexpr effectControls kSnack = {true, true, kRotations, true, true};
inline constexpr effectControls kAurora = {true, true, kFromPoint, true, false};
inline constexpr effectControls kSpeedRespond = {true, true, kUpDown, false, false};
// A type no zone lists: the frame without buttons, the direction left alone.
inline constexpr effectControls kUnlisted = {true, true, 0, true, false};
} // namespace lightEffectControls

// Keyboard zone in button id order (id 13 has no button), then the side zone.
inline constexpr lightEffect kLightEffects[] = {
    {LightZoneKeyboard, LedStatic, 0, "toolButton_Static", QT_TRANSLATE_NOOP("DDevicePage", "Static"),
     ":/images/deviceLed/StaticDef.png", DirRight, lightEffectControls::kPlain, keyPressInput::None, true,
     fullColourRule::NeverFullColour},
    {LightZoneKeyboard, LedNeon, 1, "toolButton_Neon", QT_TRANSLATE_NOOP("DDevicePage", "Neon"),
     ":/images/deviceLed/NeonDef.png", DirRight, lightEffectControls::kColoursAndSpeed, keyPressInput::None, true,
     fullColourRule::ReplacesColours},
    {LightZoneKeyboard, LedBreath, 2, "toolButton_Breath", QT_TRANSLATE_NOOP("DDevicePage", "Breath"),
     ":/images/deviceLed/BreathDef.png", DirRight, lightEffectControls::kColoursAndSpeed, keyPressInput::None, true,
     fullColourRule::ReplacesColours},
    {LightZoneKeyboard, LedWave, 3, "toolButton_Wave", QT_TRANSLATE_NOOP("DDevicePage", "Wave"),
     ":/images/deviceLed/WaveDef.png", DirRight, lightEffectControls::kWave, keyPressInput::None, true,
     fullColourRule::ReplacesColours},
    {LightZoneKeyboard, LedTwinkle, 4, "toolButton_Twinkle", QT_TRANSLATE_NOOP("DDevicePage", "Twinkle"),
     ":/images/deviceLed/TwinkleDef.png", DirRight, lightEffectControls::kColoursAndSpeed, keyPressInput::None, true,
     fullColourRule::KeepsColours},
    {LightZoneKeyboard, LedSnack, 5, "toolButton_Snack", QT_TRANSLATE_NOOP("DDevicePage", "Snack"),
     ":/images/deviceLed/SnackDef.png", DirClockwise, lightEffectControls::kSnack, keyPressInput::None, true,
     fullColourRule::KeepsColours},
    {LightZoneKeyboard, LedRadar, 6, "toolButton_Radar", QT_TRANSLATE_NOOP("DDevicePage", "Radar"),
     ":/images/deviceLed/RadarDef.png", DirClockwise, lightEffectControls::kRadar, keyPressInput::None, true,
     fullColourRule::ReplacesColours},
    {LightZoneKeyboard, LedAurora, 7, "toolButton_Aurora", QT_TRANSLATE_NOOP("DDevicePage", "Aurora"),
     ":/images/deviceLed/AuroraDef.png", DirDispersion, lightEffectControls::kAurora, keyPressInput::AtKey, true,
     fullColourRule::KeepsColours},
    {LightZoneKeyboard, LedRipple, 8, "toolButton_Ripple", QT_TRANSLATE_NOOP("DDevicePage", "Ripple"),
     ":/images/deviceLed/RippleDef.png", DirDispersion, lightEffectControls::kAurora, keyPressInput::AtKey, true,
     fullColourRule::KeepsColours},
    {LightZoneKeyboard, LedSpeedRespond, 9, "toolButton_SpeedRespond", QT_TRANSLATE_NOOP("DDevicePage", "Speed Respond"),
     ":/images/deviceLed/SpeedRespondDef.png", DirUp, lightEffectControls::kSpeedRespond, keyPressInput::AnyKey, true,
     fullColourRule::KeepsColours},
    {LightZoneKeyboard, LedReactive, 10, "toolButton_Reactive", QT_TRANSLATE_NOOP("DDevicePage", "Reactive"),
     ":/images/deviceLed/ReactiveDef.png", DirRight, lightEffectControls::kColoursAndSpeed, keyPressInput::AtKey,
     true, fullColourRule::KeepsColours},
    {LightZoneKeyboard, LedCustom, 11, "toolButton_CustomLed", QT_TRANSLATE_NOOP("DDevicePage", "Custom"),
     ":/images/deviceLed/CustomLedDef.png", DirRight, lightEffectControls::kPlain, keyPressInput::None, true,
     fullColourRule::ReplacesColours},
    {LightZoneKeyboard, LedCross, 12, "toolButton_Cross", QT_TRANSLATE_NOOP("DDevicePage", "Cross"),
     ":/images/deviceLed/CrossDef.png", DirRight, lightEffectControls::kColoursAndSpeed, keyPressInput::AtKey, true,
     fullColourRule::KeepsColours},
    {LightZoneKeyboard, LedMusicalRhythm, 14, "toolButton_MusicalRhythm",
     QT_TRANSLATE_NOOP("DDevicePage", "Musical Rhythm"), ":/images/deviceLed/MusicalRhythmDef.png", DirRight,
     lightEffectControls::kColours, keyPressInput::None, true, fullColourRule::ReplacesColours},

    {LightZoneSide, SideLedStatic, 0, "toolButton_SideStatic", QT_TRANSLATE_NOOP("DDevicePage", "Static"),
     ":/images/deviceLed/StaticDef.png", DirRight, lightEffectControls::kPlain, keyPressInput::None, true,
     fullColourRule::NeverFullColour},
    // A new side Neon item has always started clockwise, like the keyboard's
    // effect of the same number; the side shows no direction.
    {LightZoneSide, SideLedNeon, 1, "toolButton_SideNeon", QT_TRANSLATE_NOOP("DDevicePage", "Neon"),
     ":/images/deviceLed/NeonDef.png", DirClockwise, lightEffectControls::kColoursAndSpeed, keyPressInput::None, true,
     fullColourRule::ReplacesColours},
    {LightZoneSide, SideLedBreath, 2, "toolButton_SideBreath", QT_TRANSLATE_NOOP("DDevicePage", "Breath"),
     ":/images/deviceLed/BreathDef.png", DirRight, lightEffectControls::kColoursAndSpeed, keyPressInput::None, true,
     fullColourRule::ReplacesColours},
    {LightZoneSide, SideLedWave, 3, "toolButton_SideWave", QT_TRANSLATE_NOOP("DDevicePage", "Wave"),
     ":/images/deviceLed/WaveDef.png", DirRight, lightEffectControls::kColoursAndSpeed, keyPressInput::None, true,
     fullColourRule::ReplacesColours},
    {LightZoneSide, SideLedCollision, 4, "toolButton_SideCollision", QT_TRANSLATE_NOOP("DDevicePage", "Collision"),
     ":/images/deviceLed/CollisionDef.png", DirRight, lightEffectControls::kColoursAndSpeed, keyPressInput::None,
     false, fullColourRule::KeepsColours},
};

inline constexpr int kLightEffectCount = int(sizeof(kLightEffects) / sizeof(kLightEffects[0]));

// The effect of a zone the page shows when the profile has stored none.
inline constexpr int kDefaultKeyboardLedType = LedWave;
inline constexpr int kDefaultSideLedType = SideLedWave;

// Null for a type or button id the zone does not have.
constexpr const lightEffect* lightEffectOf(int zone, int ledType)
{
    for (const lightEffect& e : kLightEffects) {
        if (e.zone == zone && e.ledType == ledType)
            return &e;
    }
    return nullptr;
}

constexpr const lightEffect* lightEffectOfButton(int zone, int buttonId)
{
    for (const lightEffect& e : kLightEffects) {
        if (e.zone == zone && e.buttonId == buttonId)
            return &e;
    }
    return nullptr;
}

// A zone's button id of a type, and type of a button id; -1 for none.
constexpr int lightButtonIdOf(int zone, int ledType)
{
    const lightEffect* effect = lightEffectOf(zone, ledType);
    return effect ? effect->buttonId : -1;
}

constexpr int lightLedTypeOfButton(int zone, int buttonId)
{
    const lightEffect* effect = lightEffectOfButton(zone, buttonId);
    return effect ? effect->ledType : -1;
}

// The editor meets types its zone does not list (a hand-edited setting); it
// treats them as the keyboard effect of the same number, as it always has.
constexpr const lightEffect* editorEffectOf(int zone, int ledType)
{
    const lightEffect* own = lightEffectOf(zone, ledType);
    return own ? own : lightEffectOf(LightZoneKeyboard, ledType);
}

constexpr effectControls editorControlsOf(int zone, int ledType)
{
    if (const lightEffect* own = lightEffectOf(zone, ledType))
        return own->controls;
    const lightEffect* borrowed = lightEffectOf(LightZoneKeyboard, ledType);
    effectControls controls = borrowed ? borrowed->controls : lightEffectControls::kUnlisted;
    if (zone == LightZoneSide && !controls.directionsOnSide)
        controls.directionFrame = false;
    return controls;
}

constexpr int defaultDirectionOf(int zone, int ledType)
{
    const lightEffect* effect = editorEffectOf(zone, ledType);
    return effect ? effect->defaultDirection : DirRight;
}

// Each zone's types and button ids are looked up both ways: none twice.
constexpr bool lightEffectNumbersAreUnique()
{
    for (int a = 0; a < kLightEffectCount; ++a) {
        for (int b = a + 1; b < kLightEffectCount; ++b) {
            const lightEffect& x = kLightEffects[a];
            const lightEffect& y = kLightEffects[b];
            if (x.zone == y.zone && (x.ledType == y.ledType || x.buttonId == y.buttonId))
                return false;
        }
    }
    return true;
}
static_assert(lightEffectNumbersAreUnique(), "an effect's type or button id is used twice in its zone");
