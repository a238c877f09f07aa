#pragma once
// A custom light the tests can tell apart from every default one: the light
// holds only Q (row 1, column 2), red, half transparent. The controller's and
// the page's tests both send it and look for its cell in the 0x09 chunks.

#include "xmlInterface.h"

namespace quorixtest {

// The record of that key.
inline customLedItemInfo redQItem()
{
    customLedItemInfo q;
    copyRecordText(q.keyCode, "20");
    copyRecordText(q.codeName, "Q");
    q.indexX = 2;
    q.indexY = 1;
    q.colorR = 255;
    q.transparentNum = 128;
    return q;
}

// Makes light `light` of profile `profile` in `file` hold only that key.
inline bool storeRedQCustomLight(xmlInterface& xml, const QByteArray& file, const QByteArray& profile,
                                 const QByteArray& light)
{
    return xml.ClearCustomLedItems(file, profile, light) && xml.InsertCustomLedItem(file, profile, light, redQItem());
}

} // namespace quorixtest
