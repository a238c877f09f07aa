#pragma once

#include <cstdint>

// Translation of X11 input into the codes Windows gives the same input: the
// virtual-key codes that the key layout files list as "qtDec" (left and right
// modifiers apart, the keypad's Enter as VkKeypadEnter) and the mouse message
// numbers the macro library stores.

// The virtual-key code of an X keysym, or 0 when the keysym has none. Letters
// of either case give the capital's code; keypad keysyms give the number pad
// codes whichever Num Lock level they belong to, so a number pad key has one
// code as it has one usage.
int virtualKeyForKeysym(unsigned long keysym);

// The virtual-key code of the key at an X keycode of a server that numbers
// keys the evdev way (keycode = Linux key code + 8, every current X server),
// named by its place on a US keyboard; 0 for keycodes outside the table.
// Serves keys whose keysym has no code, such as the letters of other layouts.
int virtualKeyForEvdevKeycode(int keycode);

// The mouse message of an X button going down or up. Buttons 4 to 7 are wheel
// steps: they give a message (with its delta in *mouseData) when they go
// down and none when they go up. False for buttons without a message.
bool mouseMessageForButton(int button, bool down, unsigned* message, std::uint32_t* mouseData);
