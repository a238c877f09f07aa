#pragma once
// What the effect editor gives a new profile for each light type, reduced to
// what the store tests look at: the zone, the type and the middle brightness.
// The store is handed it in place of the editor's own, which needs widgets.

#include "colorInfoData.h"

namespace quorixtest {

inline colorInfoData defaultLight(int zone, int ledType)
{
    colorInfoData item;
    item.ledKeyboardOrSide = zone;
    item.ledType = ledType;
    item.ledBrightness = 3;
    return item;
}

} // namespace quorixtest
