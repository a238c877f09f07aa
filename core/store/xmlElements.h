#pragma once
// The store's own vocabulary for the elements of its files, shared by the
// operations on a path (xmlInterface.h) and the element edits (macroXml.h,
// profileXml.h): matching and copying attributes, finding children and items,
// the read-cap check and the clamp lines. Nothing outside the store needs it.

#include "colorInfoData.h"
#include "storeRecords.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstddef>
#include <vector>
#include <tinyxml.h>

namespace xmlElements {

// ---- Reading and matching attributes ----

bool equalsText(const char* value, const QByteArray& key);
bool attributeEquals(const TiXmlElement* e, const char* name, const QByteArray& key);

template <std::size_t N>
void copyAttribute(const TiXmlElement* e, const char* name, char (&field)[N])
{
    if (const char* value = e->Attribute(name))
        copyRecordText(field, value);
}

template <typename Record>
struct IntField {
    const char* name;
    int Record::*member;
};

template <typename Record, std::size_t N>
void readIntFields(const TiXmlElement* e, const IntField<Record> (&fields)[N], Record& record)
{
    for (const auto& f : fields) {
        if (const char* value = e->Attribute(f.name))
            record.*f.member = xmlReadNumber(value);
    }
}

template <typename Record, std::size_t N>
void writeIntFields(TiXmlElement& e, const IntField<Record> (&fields)[N], const Record& record)
{
    for (const auto& f : fields)
        e.SetAttribute(f.name, record.*f.member);
}

inline const IntField<colorInfoData> kLightFields[] = {
    {"ledKeyboardOrSide", &colorInfoData::ledKeyboardOrSide},
    {"ledType", &colorInfoData::ledType},
    {"ledBrightness", &colorInfoData::ledBrightness},
    {"ledSpeed", &colorInfoData::ledSpeed},
    {"ledModeR", &colorInfoData::ledModeR},
    {"ledModeG", &colorInfoData::ledModeG},
    {"ledModeB", &colorInfoData::ledModeB},
    {"ledBgR", &colorInfoData::ledBgR},
    {"ledBgG", &colorInfoData::ledBgG},
    {"ledBgB", &colorInfoData::ledBgB},
    {"ledDirection", &colorInfoData::ledDirection},
    {"ledModeType", &colorInfoData::ledModeType},
    {"ledOpenOrClose", &colorInfoData::ledOpenOrClose},
    {"ledUpdate", &colorInfoData::ledUpdate},
};

inline const IntField<customColorInfo> kCustomColorFields[] = {
    {"index", &customColorInfo::index},
    {"actionStatus", &customColorInfo::actionStatus},
    {"colorR", &customColorInfo::colorR},
    {"colorG", &customColorInfo::colorG},
    {"colorB", &customColorInfo::colorB},
    {"transparentNum", &customColorInfo::transparentNum},
};

inline const IntField<customLedItemInfo> kLedItemFields[] = {
    {"indexX", &customLedItemInfo::indexX},
    {"indexY", &customLedItemInfo::indexY},
    {"colorR", &customLedItemInfo::colorR},
    {"colorG", &customLedItemInfo::colorG},
    {"colorB", &customLedItemInfo::colorB},
    {"transparentNum", &customLedItemInfo::transparentNum},
};

// ---- Records from elements ----

void readKeyItem(const TiXmlElement* item, customKeyInfo& info);
void readLedItem(const TiXmlElement* e, customLedItemInfo& item);
// Appends the events of the macro's items, in file order.
void readMacroEvents(TiXmlElement* macro, QList<macroEventInfo>& events);

// ---- Finding elements ----

// The first child element (of that element name, when one is given) whose
// `index` equals the key.
TiXmlElement* childByIndex(TiXmlElement* parent, const QByteArray& key, const char* name = nullptr);
TiXmlElement* childNamed(TiXmlElement* parent, const char* name);
std::vector<TiXmlElement*> itemsOf(TiXmlElement* parent);
TiXmlElement* firstItemWith(TiXmlElement* parent, const char* attribute, const QByteArray& value);
TiXmlElement* lightZone(TiXmlElement* profile, int zone);
TiXmlElement* lightItem(TiXmlElement* profile, int zone, int ledType);
TiXmlElement* customLedPreset(TiXmlElement* profile, const QByteArray& presetKey);

// ---- Writes that may grow a file past what the store reads back ----

// Whether the document, printed, stays within what the store reads back; a
// refusal is said in the daily log.
bool fitsReadCap(const QByteArray& path, const TiXmlDocument& doc);

// ---- Numbers handed to the macro player ----

// Says a clamp once per file and place in a run: a play reads its macro
// before every pass, and one line tells all there is to tell.
void reportClampOnce(const QByteArray& path, const QByteArray& where, const QString& what, int count);
const QString& delayClampText();
// Clamps the delays of events[from...]; a text without digits stays (the
// player waits its shortest wait for it). Returns how many changed.
int clampDelays(QList<macroEventInfo>& events, int from = 0);

// ---- Diagnostics ----

// The store's texts are UTF-8 bytes.
void debugLine(const QByteArray& line);
QByteArray attributeLine(const TiXmlElement* e);

} // namespace xmlElements
