#pragma once
// A key's function as the program reads it, and the whole table of them for
// one profile. The profile file keeps a key item as texts; this is that item
// read once into numbers and a kind, with the texts only a kind needs (a text
// key's text, a launch key's program) and the caption. The store builds the
// whole table for a profile from its model, and the key-function engine
// takes it as one value: no key is ever answered from half a table.

#include "keyFunctionKinds.h"
#include "storeRecords.h"

#include <QByteArray>
#include <QString>

#include <array>

struct keyFunctionItem {
    int keyCode = -1;                // -1: the key has no item
    int operateType = OperateNone;   // keyOperateType; a number no kind has stays as read
    int repeatNum = -1;
    int mode = -1;
    int value = -1;                  // the Value field read as a number
    // A combination's "<modifier bits>,<usage>"; 0 for the other kinds.
    int comboMask = 0;
    int comboUsage = 0;
    QByteArray keyChar;
    QByteArray valueText;            // the Value field whole, UTF-8
    QByteArray repeatText;           // the repeatNum field as stored ("05" stays "05")

    bool hasItem() const { return keyCode != -1; }
    // A text key's text, a launch key's program.
    QString text() const { return QString::fromUtf8(valueText); }

    // Every number read as the store reads a stored number.
    static keyFunctionItem of(const customKeyInfo& record);
    // The function of a key without an item: it acts as a plain key.
    static keyFunctionItem unassigned(int keyCode);
};

// The record of a key without an item: keyCode the key's, every other field
// "-1". A key's item read over it keeps "-1" where the item has no field.
customKeyInfo unassignedKeyRecord(int keyCode);

// What one profile gives every key code 0-255.
struct keyFunctionTable {
    static constexpr int kKeyCodes = 256;
    std::array<keyFunctionItem, kKeyCodes> keys;

    keyFunctionTable();
    // Null outside 0-255.
    const keyFunctionItem* key(int code) const;
    // False outside 0-255.
    bool set(int code, const keyFunctionItem& item);
};
