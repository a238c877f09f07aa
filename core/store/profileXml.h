#pragma once
// The elements of a profile file and their edits, on a document already
// loaded: what the store's operations on a path (xmlInterface.h) change, and
// what the profile store uses to build a whole file before its one save. A
// store that edits a document of its own includes this, not the operations.

#include "colorInfoData.h"
#include "storeRecords.h"

#include <QByteArray>
#include <QList>

#include <array>
#include <optional>
#include <utility>
#include <tinyxml.h>

// Brings the repeat count of a macro key item (operateType "1") into the
// player's range; other items are left. Says whether it changed anything.
bool clampMacroKeyItem(customKeyInfo* info);

// The elements of a profile file, built in memory: the store's writers
// append these, and an operation that builds its whole result before one
// save uses the same, so both write the same bytes.
namespace profileXml {
// Whether an imported profile keeps its launch keys (xmlInterface::LaunchKeys).
enum class LaunchKeys { Keep, Leave };
// The first `config` of the root whose index is the key.
TiXmlElement* findProfile(TiXmlElement* root, const QByteArray& key);
// A `config` with its ten children, as InsertProFileNode appends it.
TiXmlElement newProfile(const QByteArray& index, const QByteArray& name, const QByteArray& proFileAppName,
                        const QByteArray& proFileAppIco);
// Each false, and nothing added, when the profile lacks the part.
bool appendLightItem(TiXmlElement* profile, const colorInfoData& data);
bool appendCustomLed(TiXmlElement* profile, const QByteArray& index, const QByteArray& name,
                     const QByteArray& isUsing, int usingFlagIndex);
bool appendCustomLedItem(TiXmlElement* profile, const QByteArray& presetKey, const customLedItemInfo& item);
// The preset's items replaced by items; false when it has no such preset.
bool replaceCustomLedItems(TiXmlElement* profile, const QByteArray& presetKey, const QList<customLedItemInfo>& items);
using KeyItem = profileKeyItem;
// At the end of the profile's key items; false when it has no list of them.
bool appendKeyItem(TiXmlElement* profile, const KeyItem& item);
// The first key item of that keyCode text; null when none.
TiXmlElement* findKeyItem(TiXmlElement* profile, const QByteArray& keyCode);
void removeKeyItem(TiXmlElement* profile, const QByteArray& keyCode);
// Key items whose operateType and Value are those texts.
int countKeyItems(TiXmlElement* profile, const QByteArray& operateType, const QByteArray& value);
// The game-mode switches (feature1 to feature4); false without `function`.
bool replaceFunctionSetting(TiXmlElement* profile, const std::array<QByteArray, 4>& features);
// A bound copy of a macro at the end of `bindMacro`; false without it.
bool appendBoundMacro(TiXmlElement* profile, const QByteArray& index, const QByteArray& name,
                      const QList<macroEventInfo>& events);
// The first bound copy whose index is index or whose name is name (an empty
// name matches by index only).
void removeBoundMacro(TiXmlElement* profile, const QByteArray& index, const QByteArray& name);
// The bound copy of that index (the first) replaced by one at the end of
// `bindMacro`; false without it.
bool replaceBoundMacro(TiXmlElement* profile, const QByteArray& index, const QByteArray& name,
                       const QList<macroEventInfo>& events);
// The first light item of the zone whose ledType reads as that number.
bool hasLightItem(TiXmlElement* profile, int zone, int ledType);
bool updateLightItem(TiXmlElement* profile, int zone, int ledType, const colorInfoData& data);
bool appendCustomColor(TiXmlElement* profile, const customColorInfo& color);
void removeCustomColor(TiXmlElement* profile, const QByteArray& index);
bool renameCustomLed(TiXmlElement* profile, const QByteArray& presetKey, const QByteArray& name);
// The edits of UpDateProFileInfo, DeleteNode, ImportProFileNode and
// UpDateCustomLedUsing. removeNode takes the root's first child of that
// index, of any element name, and says whether there was one;
// setCustomLedUsing is false when the profile has no such preset.
void setProfileInfo(TiXmlElement* profile, const QByteArray& name, const QByteArray& proFileAppName,
                    const QByteArray& proFileAppIco);
bool removeNode(TiXmlElement* root, const QByteArray& key);
// The profile's key items of that kind, every one in file order.
QList<customKeyInfo> keyItemsOfKind(TiXmlElement* profile, int operateType);
// A copy of an imported profile after the root's others; it takes the
// greatest index of the root plus one when that index is not below its own.
void appendImportedProfile(TiXmlElement* root, const TiXmlElement& profile, LaunchKeys launchKeys);
bool setCustomLedUsing(TiXmlElement* profile, const QByteArray& presetKey, const QByteArray& isUsing,
                       int usingFlagIndex);
// The greatest index among the root's children (by xmlIndexLess), with its
// name; nothing when the root has no child.
std::optional<std::pair<QByteArray, QByteArray>> lastNode(TiXmlElement* root);
} // namespace profileXml
