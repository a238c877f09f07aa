#pragma once
// The light item a mode of a zone starts with: what a new profile holds for
// its first modes, and what a mode the profile has no item of is given when
// the user chooses it. Part of what a profile file is, so the store, the
// lighting controller and the effect editor all take it from here.

#include "colorInfoData.h"
#include "lightEffects.h"

constexpr colorInfoData defaultLightRecord(int zone, int ledType)
{
    colorInfoData data;
    data.ledKeyboardOrSide = zone;
    data.ledType = ledType;
    data.ledBrightness = 3;
    data.ledSpeed = 3;
    data.ledModeR = 255;
    data.ledDirection = defaultDirectionOf(zone, ledType);
    data.ledModeType = 1;
    return data;
}
