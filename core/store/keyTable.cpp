// A key item read into numbers, and the table of them; see keyTable.h.

#include "keyTable.h"

// Each numeric field goes through xmlReadNumber, and Value, repeatNum and keyChar are also kept as
// their stored text; the combination fields are filled only for OperateCombination.
keyFunctionItem keyFunctionItem::of(const customKeyInfo& record)
{
    keyFunctionItem item;
    item.keyCode = xmlReadNumber(record.keyCode);
    item.operateType = xmlReadNumber(record.operateType);
    item.repeatNum = xmlReadNumber(record.repeatNum);
    item.repeatText = recordText(record.repeatNum);
    item.mode = xmlReadNumber(record.mode);
    item.valueText = recordText(record.Value);
    item.value = xmlReadNumber(record.Value);
    item.keyChar = recordText(record.keyChar);
    // Value "3,4" gives the mask read from "3" and the usage read from "4"; with no comma the
    // whole text is the mask and the usage stays 0.
    if (item.operateType == OperateCombination) {
        const int comma = item.valueText.indexOf(',');
        item.comboMask = xmlReadNumber(item.valueText.left(comma < 0 ? item.valueText.size() : comma).constData());
        item.comboUsage = comma < 0 ? 0 : xmlReadNumber(item.valueText.mid(comma + 1).constData());
    }
    return item;
}

// operateType stays OperateNone and the other numbers keep their defaults; only the three texts
// become "-1".
keyFunctionItem keyFunctionItem::unassigned(int keyCode)
{
    keyFunctionItem item;
    item.keyCode = keyCode;
    item.keyChar = "-1";
    item.valueText = "-1";
    item.repeatText = "-1";
    return item;
}

customKeyInfo unassignedKeyRecord(int keyCode)
{
    customKeyInfo info;
    copyRecordText(info.keyCode, QByteArray::number(keyCode));
    copyRecordText(info.keyChar, "-1");
    copyRecordText(info.operateType, "-1");
    copyRecordText(info.repeatNum, "-1");
    copyRecordText(info.mode, "-1");
    copyRecordText(info.Value, "-1");
    return info;
}

// Slot i starts as unassigned(i), so a table that set() never touched answers every key as a plain
// key.
keyFunctionTable::keyFunctionTable()
{
    for (int code = 0; code < kKeyCodes; ++code)
        keys[size_t(code)] = keyFunctionItem::unassigned(code);
}

const keyFunctionItem* keyFunctionTable::key(int code) const
{
    // The range test comes before the size_t cast, which would turn a negative code into a huge
    // index.
    return code >= 0 && code < kKeyCodes ? &keys[size_t(code)] : nullptr;
}

bool keyFunctionTable::set(int code, const keyFunctionItem& item)
{
    if (code < 0 || code >= kKeyCodes)
        return false;
    keys[size_t(code)] = item;
    return true;
}
