#pragma once
// A custom light the tests can tell apart from every default one: the light
// holds only Q (row 1, column 2), red, half transparent. The controller's and
// the page's tests both send it and look for its cell in the 0x09 chunks.

#include "xmlInterface.h"

namespace quorixtest {

// Makes light `light` of profile `profile` in `file` hold only that key.
inline bool storeRedQCustomLight(xmlInterface& xml, const QByteArray& file, const QByteArray& profile,
                                 const QByteArray& light)
{
    if (!xml.ClearCustomLedItems(file, profile, light))
        return false;
    customLedItemInfo q;
    copyRecordText(q.keyCode, "20");
    copyRecordText(q.codeName, "Q");
    q.indexX = 2;
    q.indexY = 1;
    q.colorR = 255;
    q.transparentNum = 128;
    return xml.InsertCustomLedItem(file, profile, light, q);
}

} // namespace quorixtest
