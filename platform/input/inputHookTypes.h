#pragma once

#include <cstdint>

// The message parameters of the global input hooks, with the meaning the
// macro library and its users give them: wParam carries a Windows mouse
// message number, lParam the address of a MouseHookRecord.
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;

// The low-level mouse event record that lParam points at. It lives only for
// the duration of the signal that hands it out.
struct MouseHookRecord
{
    std::int32_t x = 0;          // pointer position on the whole desktop, in pixels
    std::int32_t y = 0;
    std::uint32_t mouseData = 0; // high word: signed wheel delta, or the X button (1 or 2)
    std::uint32_t flags = 0;
    std::uint32_t time = 0;      // time stamp of the event, in milliseconds
};

// Windows mouse message numbers; the macro library stores these values.
enum MouseMessage : unsigned {
    WmMouseMove = 0x0200,
    WmLButtonDown = 0x0201,
    WmLButtonUp = 0x0202,
    WmRButtonDown = 0x0204,
    WmRButtonUp = 0x0205,
    WmMButtonDown = 0x0207,
    WmMButtonUp = 0x0208,
    WmMouseWheel = 0x020A,
    WmXButtonDown = 0x020B,
    WmXButtonUp = 0x020C,
    WmMouseHWheel = 0x020E,
};

// The keyboard hook's code for the keypad's Enter. Windows gives both Enter
// keys the virtual-key code 0x0D and tells the keypad's apart by the
// extended-key flag (0x100 in a key message's flags); the hook keeps that flag
// in the code of this one key, so the two keys stay two keys.
constexpr int VkKeypadEnter = 0x100 | 0x0D;

// One notch of a wheel, as the high word of mouseData carries it.
constexpr int WheelDelta = 120;
