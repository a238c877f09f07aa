#pragma once
// One light setting, as the effect editor, the device page, the lighting engine
// and the profile file's light items share it. The order of the fields is the
// order of the record and of the light item's attributes.
struct colorInfoData {
    int ledKeyboardOrSide = 0; // 0 keyboard zone, 1 side light
    int ledType = 0;
    int ledBrightness = 0;
    int ledSpeed = 0;
    int ledModeR = 0;
    int ledModeG = 0;
    int ledModeB = 0;
    int ledBgR = 0;
    int ledBgG = 0;
    int ledBgB = 0;
    int ledDirection = 0;
    int ledModeType = 0;       // 1 full colour, 0 the two chosen colours
    int ledOpenOrClose = 0;    // 0 lighting on, 1 off
    int ledUpdate = 0;         // carried, never sent
};
