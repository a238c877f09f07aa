#include "keyTables.h"

#include "inputHookTypes.h"

#include <X11/XF86keysym.h>
#include <X11/keysym.h>

namespace {

struct CodePair
{
    unsigned long from;
    int to;
};

// Keysyms to virtual-key codes, apart from letters, digits and function keys,
// which go by range.
constexpr CodePair keysymTable[] = {
    {XK_BackSpace, 0x08}, {XK_Tab, 0x09}, {XK_ISO_Left_Tab, 0x09}, {XK_Clear, 0x0C},
    {XK_Return, 0x0D}, {XK_Pause, 0x13}, {XK_Caps_Lock, 0x14}, {XK_Escape, 0x1B},
    {XK_space, 0x20}, {XK_Prior, 0x21}, {XK_Next, 0x22}, {XK_End, 0x23}, {XK_Home, 0x24},
    {XK_Left, 0x25}, {XK_Up, 0x26}, {XK_Right, 0x27}, {XK_Down, 0x28}, {XK_Select, 0x29},
    {XK_Execute, 0x2B}, {XK_Print, 0x2C}, {XK_Insert, 0x2D}, {XK_Delete, 0x2E}, {XK_Help, 0x2F},
    {XK_Super_L, 0x5B}, {XK_Super_R, 0x5C}, {XK_Menu, 0x5D},
    // Number pad: both levels of each key, so Num Lock does not change the code.
    {XK_KP_0, 0x60}, {XK_KP_Insert, 0x60}, {XK_KP_1, 0x61}, {XK_KP_End, 0x61},
    {XK_KP_2, 0x62}, {XK_KP_Down, 0x62}, {XK_KP_3, 0x63}, {XK_KP_Next, 0x63},
    {XK_KP_4, 0x64}, {XK_KP_Left, 0x64}, {XK_KP_5, 0x65}, {XK_KP_Begin, 0x65},
    {XK_KP_6, 0x66}, {XK_KP_Right, 0x66}, {XK_KP_7, 0x67}, {XK_KP_Home, 0x67},
    {XK_KP_8, 0x68}, {XK_KP_Up, 0x68}, {XK_KP_9, 0x69}, {XK_KP_Prior, 0x69},
    {XK_KP_Multiply, 0x6A}, {XK_KP_Add, 0x6B}, {XK_KP_Separator, 0x6C},
    {XK_KP_Subtract, 0x6D}, {XK_KP_Decimal, 0x6E}, {XK_KP_Delete, 0x6E},
    {XK_KP_Divide, 0x6F}, {XK_KP_Enter, VkKeypadEnter},
    {XK_Num_Lock, 0x90}, {XK_Scroll_Lock, 0x91},
    {XK_Shift_L, 0xA0}, {XK_Shift_R, 0xA1}, {XK_Control_L, 0xA2}, {XK_Control_R, 0xA3},
    {XK_Alt_L, 0xA4}, {XK_Meta_L, 0xA4}, {XK_Alt_R, 0xA5}, {XK_Meta_R, 0xA5},
    {XK_ISO_Level3_Shift, 0xA5}, {XK_Mode_switch, 0xA5},
    {XF86XK_Back, 0xA6}, {XF86XK_Forward, 0xA7}, {XF86XK_Reload, 0xA8}, {XF86XK_Refresh, 0xA8},
    {XF86XK_Stop, 0xA9}, {XF86XK_Search, 0xAA}, {XF86XK_Favorites, 0xAB},
    {XF86XK_HomePage, 0xAC}, {XF86XK_AudioMute, 0xAD}, {XF86XK_AudioLowerVolume, 0xAE},
    {XF86XK_AudioRaiseVolume, 0xAF}, {XF86XK_AudioNext, 0xB0}, {XF86XK_AudioPrev, 0xB1},
    {XF86XK_AudioStop, 0xB2}, {XF86XK_AudioPlay, 0xB3}, {XF86XK_AudioPause, 0xB3},
    {XF86XK_Mail, 0xB4}, {XF86XK_AudioMedia, 0xB5}, {XF86XK_MyComputer, 0xB6},
    {XF86XK_Calculator, 0xB7}, {XF86XK_Sleep, 0x5F},
    {XK_semicolon, 0xBA}, {XK_equal, 0xBB}, {XK_comma, 0xBC}, {XK_minus, 0xBD},
    {XK_period, 0xBE}, {XK_slash, 0xBF}, {XK_grave, 0xC0}, {XK_bracketleft, 0xDB},
    {XK_backslash, 0xDC}, {XK_bracketright, 0xDD}, {XK_apostrophe, 0xDE}, {XK_less, 0xE2},
    {XK_Hangul, 0x15}, {XK_Hangul_Hanja, 0x19}, {XK_Kanji, 0x19}, {XK_Henkan_Mode, 0x1C},
    {XK_Muhenkan, 0x1D},
};

// X keycodes of an evdev server (Linux key code + 8) to the virtual-key code
// of the key in that place on a US keyboard.
constexpr CodePair evdevTable[] = {
    {9, 0x1B}, {10, '1'}, {11, '2'}, {12, '3'}, {13, '4'}, {14, '5'}, {15, '6'}, {16, '7'},
    {17, '8'}, {18, '9'}, {19, '0'}, {20, 0xBD}, {21, 0xBB}, {22, 0x08}, {23, 0x09},
    {24, 'Q'}, {25, 'W'}, {26, 'E'}, {27, 'R'}, {28, 'T'}, {29, 'Y'}, {30, 'U'}, {31, 'I'},
    {32, 'O'}, {33, 'P'}, {34, 0xDB}, {35, 0xDD}, {36, 0x0D}, {37, 0xA2},
    {38, 'A'}, {39, 'S'}, {40, 'D'}, {41, 'F'}, {42, 'G'}, {43, 'H'}, {44, 'J'}, {45, 'K'},
    {46, 'L'}, {47, 0xBA}, {48, 0xDE}, {49, 0xC0}, {50, 0xA0}, {51, 0xDC},
    {52, 'Z'}, {53, 'X'}, {54, 'C'}, {55, 'V'}, {56, 'B'}, {57, 'N'}, {58, 'M'},
    {59, 0xBC}, {60, 0xBE}, {61, 0xBF}, {62, 0xA1}, {63, 0x6A}, {64, 0xA4}, {65, 0x20},
    {66, 0x14}, {67, 0x70}, {68, 0x71}, {69, 0x72}, {70, 0x73}, {71, 0x74}, {72, 0x75},
    {73, 0x76}, {74, 0x77}, {75, 0x78}, {76, 0x79}, {77, 0x90}, {78, 0x91},
    {79, 0x67}, {80, 0x68}, {81, 0x69}, {82, 0x6D}, {83, 0x64}, {84, 0x65}, {85, 0x66},
    {86, 0x6B}, {87, 0x61}, {88, 0x62}, {89, 0x63}, {90, 0x60}, {91, 0x6E},
    {94, 0xE2}, {95, 0x7A}, {96, 0x7B}, {100, 0x1C}, {102, 0x1D},
    {104, VkKeypadEnter}, {105, 0xA3}, {106, 0x6F}, {107, 0x2C}, {108, 0xA5},
    {110, 0x24}, {111, 0x26}, {112, 0x21}, {113, 0x25}, {114, 0x27}, {115, 0x23},
    {116, 0x28}, {117, 0x22}, {118, 0x2D}, {119, 0x2E},
    {121, 0xAD}, {122, 0xAE}, {123, 0xAF}, {127, 0x13}, {130, 0x15}, {131, 0x19},
    {133, 0x5B}, {134, 0x5C}, {135, 0x5D}, {148, 0xB7}, {150, 0x5F}, {163, 0xB4},
    {164, 0xAB}, {165, 0xB6}, {166, 0xA6}, {167, 0xA7}, {171, 0xB0}, {172, 0xB3},
    {173, 0xB1}, {174, 0xB2}, {180, 0xAC}, {181, 0xA8}, {225, 0xAA}, {234, 0xB5},
    // F13 to F24
    {191, 0x7C}, {192, 0x7D}, {193, 0x7E}, {194, 0x7F}, {195, 0x80}, {196, 0x81},
    {197, 0x82}, {198, 0x83}, {199, 0x84}, {200, 0x85}, {201, 0x86}, {202, 0x87},
};

template <std::size_t N>
int lookUp(const CodePair (&table)[N], unsigned long from)
{
    for (const CodePair& pair : table) {
        if (pair.from == from)
            return pair.to;
    }
    return 0;
}

} // namespace

int virtualKeyForKeysym(unsigned long keysym)
{
    if (keysym >= XK_a && keysym <= XK_z)
        return int('A' + (keysym - XK_a));
    if (keysym >= XK_A && keysym <= XK_Z)
        return int('A' + (keysym - XK_A));
    if (keysym >= XK_0 && keysym <= XK_9)
        return int('0' + (keysym - XK_0));
    if (keysym >= XK_F1 && keysym <= XK_F24)
        return int(0x70 + (keysym - XK_F1));
    return lookUp(keysymTable, keysym);
}

int virtualKeyForEvdevKeycode(int keycode)
{
    return keycode > 0 ? lookUp(evdevTable, static_cast<unsigned long>(keycode)) : 0;
}

bool mouseMessageForButton(int button, bool down, unsigned* message, std::uint32_t* mouseData)
{
    // The high word of mouseData carries a signed wheel delta or an X button number.
    const auto highWord = [](int value) { return std::uint32_t(std::uint16_t(std::int16_t(value))) << 16; };
    *mouseData = 0;
    switch (button) {
    case 1:
        *message = down ? WmLButtonDown : WmLButtonUp;
        return true;
    case 2:
        *message = down ? WmMButtonDown : WmMButtonUp;
        return true;
    case 3:
        *message = down ? WmRButtonDown : WmRButtonUp;
        return true;
    case 4:
    case 5:
    case 6:
    case 7:
        // A wheel notch is one press and release; the step is the press.
        if (!down)
            return false;
        *message = button <= 5 ? WmMouseWheel : WmMouseHWheel;
        // Up and right are positive, as Windows counts them.
        *mouseData = highWord(button == 4 || button == 7 ? WheelDelta : -WheelDelta);
        return true;
    case 8:
    case 9:
        *message = down ? WmXButtonDown : WmXButtonUp;
        *mouseData = highWord(button - 7);
        return true;
    default:
        return false;
    }
}
