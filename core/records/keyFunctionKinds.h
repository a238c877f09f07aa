#pragma once
// The kinds of function a key can be given, described once. A kind is known
// by three numbers: the operateType a profile file stores in the key's item,
// the id of its button in the device page's list of key functions, and the
// code the device page records for the page in view (which the key path
// reads to feed the two capture pages). This table holds all three with the
// button's caption and icon, the soft keyboard's mode beside the page and
// whether only the GUI thread may run the function. The key-function engine,
// the pages, the device page and the list of assigned keys read it; no other
// file spells a kind's number.

#include <QtGlobal>

#include <cstddef>

// operateType as a key item stores it. A key without an item is OperateNone.
enum keyOperateType : int {
    OperateNone = -1,
    OperateRemap = 0,
    OperateMacro = 1,
    OperateCombination = 2,
    OperateMultimedia = 3,
    OperateMouse = 4,
    OperateDisable = 5,
    OperateText = 6,
    OperateSwitchProfile = 7,
    OperateOpenApp = 8,
    OperateShortcut = 9,
};

// The soft keyboard's select mode beside a capture page; the other pages show
// the list of assigned keys there instead.
enum keyFunctionSoftKeyboard : int {
    SoftKeyboardNone = -1,
    SoftKeyboardSingle = 0,   // the remap page takes one key
    SoftKeyboardMulti = 1,    // the combination page takes modifiers and a key
};

struct keyFunctionKind {
    int operateType;         // OperateNone for Default: its OK removes the key's item
    int buttonId;            // id in the device page's key-function button group
    const char* buttonName;  // the form's tool button
    int pageCode;            // the device page's record of the page in view
    const char* caption;     // translated in kKeyFunctionCaptionContext
    const char* icon;        // the button's normal icon (resource path)
    int softKeyboard;        // keyFunctionSoftKeyboard
    // Macro play, typing a text, a profile switch and a launch need the GUI
    // thread; the others only change reports.
    bool runsOnGuiThread;
};

inline constexpr char kKeyFunctionCaptionContext[] = "DDevicePage";

// In button id order.
inline constexpr keyFunctionKind kKeyFunctionKinds[] = {
    {OperateNone, 0, "toolButton_Default", 10, QT_TRANSLATE_NOOP("DDevicePage", "Default"),
     ":/images/device/defaultDef.png", SoftKeyboardNone, false},
    {OperateMacro, 1, "toolButton_Macro", 0, QT_TRANSLATE_NOOP("DDevicePage", "Macro"),
     ":/images/device/macroDef.png", SoftKeyboardNone, true},
    {OperateRemap, 2, "toolButton_RemapKey", 1, QT_TRANSLATE_NOOP("DDevicePage", "Remap key"),
     ":/images/device/RemapKeyDef.png", SoftKeyboardSingle, false},
    {OperateMouse, 3, "toolButton_Mouse", 4, QT_TRANSLATE_NOOP("DDevicePage", "Mouse"),
     ":/images/device/mouseDef.png", SoftKeyboardNone, false},
    {OperateText, 4, "toolButton_Text", 6, QT_TRANSLATE_NOOP("DDevicePage", "Text"),
     ":/images/device/textDef.png", SoftKeyboardNone, true},
    {OperateDisable, 5, "toolButton_Disable", 5, QT_TRANSLATE_NOOP("DDevicePage", "Disable"),
     ":/images/device/disableDef.png", SoftKeyboardNone, false},
    {OperateMultimedia, 6, "toolButton_Multimedia", 3, QT_TRANSLATE_NOOP("DDevicePage", "Multimedia"),
     ":/images/device/multimediaDef.png", SoftKeyboardNone, false},
    {OperateCombination, 7, "toolButton_CombinationKey", 2, QT_TRANSLATE_NOOP("DDevicePage", "key combination"),
     ":/images/device/combinationKeyDef.png", SoftKeyboardMulti, false},
    {OperateOpenApp, 8, "toolButton_OpenApp", 8, QT_TRANSLATE_NOOP("DDevicePage", "Launch application"),
     ":/images/device/openAppDef.png", SoftKeyboardNone, true},
    {OperateShortcut, 9, "toolButton_Shortcuts", 9, QT_TRANSLATE_NOOP("DDevicePage", "Shortcuts"),
     ":/images/device/ShortcutsDef.png", SoftKeyboardNone, false},
    {OperateSwitchProfile, 10, "toolButton_SwitchProfile", 7, QT_TRANSLATE_NOOP("DDevicePage", "Switch profile"),
     ":/images/device/SwitchProfileDef.png", SoftKeyboardNone, true},
};

inline constexpr int kKeyFunctionKindCount = int(sizeof(kKeyFunctionKinds) / sizeof(kKeyFunctionKinds[0]));

// Null for a number no kind has: an operateType written by hand or by a
// later version, a button id without a button, a page never opened.
constexpr const keyFunctionKind* keyFunctionKindOfType(int operateType)
{
    for (const keyFunctionKind& kind : kKeyFunctionKinds) {
        if (kind.operateType == operateType)
            return &kind;
    }
    return nullptr;
}

constexpr const keyFunctionKind* keyFunctionKindOfButton(int buttonId)
{
    for (const keyFunctionKind& kind : kKeyFunctionKinds) {
        if (kind.buttonId == buttonId)
            return &kind;
    }
    return nullptr;
}

constexpr const keyFunctionKind* keyFunctionKindOfPage(int pageCode)
{
    for (const keyFunctionKind& kind : kKeyFunctionKinds) {
        if (kind.pageCode == pageCode)
            return &kind;
    }
    return nullptr;
}

// The kinds the device page names on their own.
inline constexpr const keyFunctionKind& kDefaultKind = *keyFunctionKindOfType(OperateNone);
inline constexpr const keyFunctionKind& kRemapKind = *keyFunctionKindOfType(OperateRemap);
inline constexpr const keyFunctionKind& kCombinationKind = *keyFunctionKindOfType(OperateCombination);

// The device page and the key path look kinds up by each of the three
// numbers: none may be used twice.
constexpr bool keyFunctionNumbersAreUnique()
{
    for (int a = 0; a < kKeyFunctionKindCount; ++a) {
        for (int b = a + 1; b < kKeyFunctionKindCount; ++b) {
            const keyFunctionKind& x = kKeyFunctionKinds[a];
            const keyFunctionKind& y = kKeyFunctionKinds[b];
            if (x.operateType == y.operateType || x.buttonId == y.buttonId || x.pageCode == y.pageCode)
                return false;
        }
        if (kKeyFunctionKinds[a].buttonId != a)
            return false;
    }
    return true;
}
static_assert(keyFunctionNumbersAreUnique(), "a kind's number is used twice, or the table is out of button order");
