// The elements of a profile file and their edits, on a loaded document: a new
// profile with its ten parts, its key items, light items, custom colours,
// custom-light presets, game-mode switches and bound macros, and an imported
// profile given its place. The operations on a path (xmlInterface.cpp) make
// their change with these, and the profile store, which builds a whole result
// before one save, uses the same, so both write the same bytes.

#include "profileXml.h"

#include "keyFunctionKinds.h"
#include "macroXml.h"
#include "xmlElements.h"
#include "xmlFileIo.h"

using namespace xmlElements;

namespace {

// Every child starts empty except "function", which gets a Setting with features 0, 0, 0, 1.
// ProfileModel therefore reports a new profile as blocking only the fourth game-mode switch.
TiXmlElement newProfileChild(const char* name)
{
    TiXmlElement child(name);
    if (child.ValueStr() == "function") {
        TiXmlElement setting("Setting");
        setting.SetAttribute("feature1", "0");
        setting.SetAttribute("feature2", "0");
        setting.SetAttribute("feature3", "0");
        setting.SetAttribute("feature4", "1");
        child.InsertEndChild(setting);
    }
    return child;
}

TiXmlElement customLedItemElement(const customLedItemInfo& item)
{
    TiXmlElement element("item");
    element.SetAttribute("keyCode", recordText(item.keyCode).constData());
    element.SetAttribute("codeName", recordText(item.codeName).constData());
    // The keyCode and codeName texts are written directly; every other field comes from the
    // kLedItemFields table.
    writeIntFields(element, kLedItemFields, item);
    return element;
}

} // namespace

// Applies only when operateType is exactly the text "1", so "01" or " 1" is left alone. Returns
// true only when repeatNum was rewritten, bounded into the min and max repeat counts. ProfileModel
// uses that result to decide whether to log.
bool clampMacroKeyItem(customKeyInfo* info)
{
    if (!info || recordText(info->operateType) != "1")
        return false;
    const int count = xmlReadNumber(info->repeatNum);
    if (count >= macroLimits::minRepeatCount && count <= macroLimits::maxRepeatCount)
        return false;
    copyRecordText(info->repeatNum,
                   QByteArray::number(qBound(macroLimits::minRepeatCount, count, macroLimits::maxRepeatCount)));
    return true;
}

TiXmlElement* profileXml::findProfile(TiXmlElement* root, const QByteArray& key)
{
    return childByIndex(root, key, "config");
}

// The ten children are added in a fixed order. Every edit below looks its part up by name, and
// returns false or does nothing when the part is missing.
TiXmlElement profileXml::newProfile(const QByteArray& index, const QByteArray& name,
                                    const QByteArray& proFileAppName, const QByteArray& proFileAppIco)
{
    TiXmlElement config("config");
    config.SetAttribute("index", index.constData());
    config.SetAttribute("name", name.constData());
    config.SetAttribute("proFileAppName", proFileAppName.constData());
    config.SetAttribute("proFileAppIco", proFileAppIco.constData());
    for (const char* child : {"light0", "light1", "light2", "customColor", "customLight", "ribbon", "macro", "dpi",
                              "function", "bindMacro"})
        config.InsertEndChild(newProfileChild(child));
    return config;
}

// The zone element is chosen by data.ledKeyboardOrSide. Returns false when lightZone finds none
// for that value.
bool profileXml::appendLightItem(TiXmlElement* profile, const colorInfoData& data)
{
    TiXmlElement* zone = lightZone(profile, data.ledKeyboardOrSide);
    if (!zone)
        return false;
    TiXmlElement item("item");
    writeIntFields(item, kLightFields, data);
    zone->InsertEndChild(item);
    return true;
}

// The preset starts with no items; appendCustomLedItem or replaceCustomLedItems fills it.
bool profileXml::appendCustomLed(TiXmlElement* profile, const QByteArray& index, const QByteArray& name,
                                 const QByteArray& isUsing, int usingFlagIndex)
{
    TiXmlElement* lights = childNamed(profile, "customLight");
    if (!lights)
        return false;
    TiXmlElement preset("customLed");
    preset.SetAttribute("index", index.constData());
    preset.SetAttribute("name", name.constData());
    preset.SetAttribute("isUsing", isUsing.constData());
    preset.SetAttribute("usingFlagIndex", usingFlagIndex);
    lights->InsertEndChild(preset);
    return true;
}

bool profileXml::appendCustomLedItem(TiXmlElement* profile, const QByteArray& presetKey,
                                     const customLedItemInfo& item)
{
    TiXmlElement* preset = customLedPreset(profile, presetKey);
    if (!preset)
        return false;
    preset->InsertEndChild(customLedItemElement(item));
    return true;
}

// Clear drops all the preset's children but keeps its attributes; the items are then written in
// list order. An empty list leaves the preset with no keys.
bool profileXml::replaceCustomLedItems(TiXmlElement* profile, const QByteArray& presetKey,
                                       const QList<customLedItemInfo>& items)
{
    TiXmlElement* preset = customLedPreset(profile, presetKey);
    if (!preset)
        return false;
    preset->Clear();
    for (const customLedItemInfo& item : items)
        preset->InsertEndChild(customLedItemElement(item));
    return true;
}

// Always appends, even if the keyCode already has an item. Readers take the first item of a code,
// so changing a key needs removeKeyItem before this call.
bool profileXml::appendKeyItem(TiXmlElement* profile, const KeyItem& key)
{
    TiXmlElement* keys = childNamed(profile, "macro");
    if (!keys)
        return false;
    TiXmlElement item("item");
    item.SetAttribute("keyCode", key.keyCode.constData());
    item.SetAttribute("keyChar", key.keyChar.constData());
    item.SetAttribute("operateType", key.operateType.constData());
    item.SetAttribute("repeatNum", key.repeatNum.constData());
    item.SetAttribute("mode", key.mode.constData());
    item.SetAttribute("Value", key.value.constData());
    keys->InsertEndChild(item);
    return true;
}

TiXmlElement* profileXml::findKeyItem(TiXmlElement* profile, const QByteArray& keyCode)
{
    return firstItemWith(childNamed(profile, "macro"), "keyCode", keyCode);
}

// Removes only the first item with that keyCode; any later duplicate becomes the one readers see.
void profileXml::removeKeyItem(TiXmlElement* profile, const QByteArray& keyCode)
{
    if (TiXmlElement* item = findKeyItem(profile, keyCode))
        item->Parent()->RemoveChild(item);
}

int profileXml::countKeyItems(TiXmlElement* profile, const QByteArray& operateType, const QByteArray& value)
{
    int count = 0;
    for (const TiXmlElement* item : itemsOf(childNamed(profile, "macro"))) {
        if (attributeEquals(item, "operateType", operateType) && attributeEquals(item, "Value", value))
            ++count;
    }
    return count;
}

// previous is taken before the insert, so the removal targets the old setting and not the new one.
// Readers take the function's first child element, so the new Setting is the one read when it was
// the only other child. Returns false when the profile has no function part.
bool profileXml::replaceFunctionSetting(TiXmlElement* profile, const std::array<QByteArray, 4>& features)
{
    TiXmlElement* function = childNamed(profile, "function");
    if (!function)
        return false;
    TiXmlElement* previous = function->FirstChildElement();
    TiXmlElement setting("Setting");
    setting.SetAttribute("feature1", features[0].constData());
    setting.SetAttribute("feature2", features[1].constData());
    setting.SetAttribute("feature3", features[2].constData());
    setting.SetAttribute("feature4", features[3].constData());
    function->InsertEndChild(setting);
    if (previous)
        function->RemoveChild(previous);
    return true;
}

bool profileXml::appendBoundMacro(TiXmlElement* profile, const QByteArray& index, const QByteArray& name,
                                  const QList<macroEventInfo>& events)
{
    TiXmlElement* bound = childNamed(profile, "bindMacro");
    if (!bound)
        return false;
    bound->InsertEndChild(macroXml::newMacro(index, name, events));
    return true;
}

// Removes only the first macro whose index matches, or whose name matches when name is not empty.
void profileXml::removeBoundMacro(TiXmlElement* profile, const QByteArray& index, const QByteArray& name)
{
    TiXmlElement* bound = childNamed(profile, "bindMacro");
    for (TiXmlElement* macro = childNamed(bound, "macro"); macro; macro = macro->NextSiblingElement("macro")) {
        if (attributeEquals(macro, "index", index) || (!name.isEmpty() && attributeEquals(macro, "name", name))) {
            bound->RemoveChild(macro);
            return;
        }
    }
}

// The empty name limits the removal to an index match. The new macro is then added at the end, so
// a replaced macro moves to the last place in bindMacro.
bool profileXml::replaceBoundMacro(TiXmlElement* profile, const QByteArray& index, const QByteArray& name,
                                   const QList<macroEventInfo>& events)
{
    removeBoundMacro(profile, index, QByteArray());
    return appendBoundMacro(profile, index, name, events);
}

bool profileXml::hasLightItem(TiXmlElement* profile, int zone, int ledType)
{
    return lightItem(profile, zone, ledType) != nullptr;
}

// Rewrites the int fields of the existing item in place; returns false, adding nothing, when no
// item of that zone and ledType exists.
bool profileXml::updateLightItem(TiXmlElement* profile, int zone, int ledType, const colorInfoData& data)
{
    TiXmlElement* item = lightItem(profile, zone, ledType);
    if (!item)
        return false;
    writeIntFields(*item, kLightFields, data);
    return true;
}

bool profileXml::appendCustomColor(TiXmlElement* profile, const customColorInfo& color)
{
    TiXmlElement* colors = childNamed(profile, "customColor");
    if (!colors)
        return false;
    TiXmlElement item("item");
    writeIntFields(item, kCustomColorFields, color);
    colors->InsertEndChild(item);
    return true;
}

// Removes only the first colour item with that index text.
void profileXml::removeCustomColor(TiXmlElement* profile, const QByteArray& index)
{
    TiXmlElement* colors = childNamed(profile, "customColor");
    if (TiXmlElement* item = firstItemWith(colors, "index", index))
        colors->RemoveChild(item);
}

bool profileXml::renameCustomLed(TiXmlElement* profile, const QByteArray& presetKey, const QByteArray& name)
{
    TiXmlElement* preset = customLedPreset(profile, presetKey);
    if (!preset)
        return false;
    preset->SetAttribute("name", name.constData());
    return true;
}

// profile must not be null; it is dereferenced without a check.
void profileXml::setProfileInfo(TiXmlElement* profile, const QByteArray& name, const QByteArray& proFileAppName,
                                const QByteArray& proFileAppIco)
{
    profile->SetAttribute("name", name.constData());
    profile->SetAttribute("proFileAppName", proFileAppName.constData());
    profile->SetAttribute("proFileAppIco", proFileAppIco.constData());
}

// Matches a root child of that index whatever its element name.
bool profileXml::removeNode(TiXmlElement* root, const QByteArray& key)
{
    TiXmlElement* node = childByIndex(root, key);
    return node && root->RemoveChild(node);
}

// operateType is compared by value, and every matching item is returned. Unlike ProfileModel, this
// includes later items that repeat a keyCode.
QList<customKeyInfo> profileXml::keyItemsOfKind(TiXmlElement* profile, int operateType)
{
    QList<customKeyInfo> items;
    for (const TiXmlElement* item : itemsOf(childNamed(profile, "macro"))) {
        if (xmlReadNumber(item->Attribute("operateType")) != operateType)
            continue;
        customKeyInfo info;
        readKeyItem(item, info);
        items.append(info);
    }
    return items;
}

// Works on a copy, so the source element is not changed. With Leave, key items whose operateType
// is OperateOpenApp are dropped from the copy.
void profileXml::appendImportedProfile(TiXmlElement* root, const TiXmlElement& profile,
                                       LaunchKeys launchKeys)
{
    TiXmlElement copy(profile);
    if (launchKeys == LaunchKeys::Leave) {
        TiXmlElement* keys = childNamed(&copy, "macro");
        for (TiXmlElement* item : itemsOf(keys)) {
            if (xmlReadNumber(item->Attribute("operateType")) == OperateOpenApp)
                keys->RemoveChild(item);
        }
    }
    // An index the file may already use makes way for one after its greatest.
    const char* own = profile.Attribute("index");
    // Example: if the file's last index is "5" and the import's own index is "3", then 5 ≥ 3 and
    // the copy is renumbered "6"; an import of "9" keeps its index. An empty root keeps the
    // import's own index.
    if (const auto last = lastNode(root)) {
        const qint64 greatest = xmlReadNumber(last->first.constData());
        if (greatest >= xmlReadNumber(own ? own : ""))
            copy.SetAttribute("index", QByteArray::number(greatest + 1).constData());
    }
    root->InsertEndChild(copy);
}

bool profileXml::setCustomLedUsing(TiXmlElement* profile, const QByteArray& presetKey, const QByteArray& isUsing,
                                   int usingFlagIndex)
{
    TiXmlElement* preset = customLedPreset(profile, presetKey);
    if (!preset)
        return false;
    preset->SetAttribute("isUsing", isUsing.constData());
    preset->SetAttribute("usingFlagIndex", usingFlagIndex);
    return true;
}

// Finds the greatest index under xmlIndexLess. Because the comparison is strict, a tie keeps the
// earlier element and its name. An element without an index counts as the empty text.
std::optional<std::pair<QByteArray, QByteArray>> profileXml::lastNode(TiXmlElement* root)
{
    std::optional<std::pair<QByteArray, QByteArray>> last;
    for (const TiXmlElement* e = root ? root->FirstChildElement() : nullptr; e; e = e->NextSiblingElement()) {
        const char* index = e->Attribute("index");
        const char* name = e->Attribute("name");
        const QByteArray key(index ? index : "");
        // The first element of an index names it, as in SelectAllNodes.
        if (!last || xmlIndexLess()(last->first, key))
            last.emplace(key, QByteArray(name ? name : ""));
    }
    return last;
}
