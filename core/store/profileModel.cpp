/*
 * Builds a ProfileModel from one parse of a profile file. load or fromDocument hands the root
 * element to build, which records every root element's index and name and turns each config
 * element into a Profile: key items, three light zones, custom colours, custom lights with their
 * grids, the function setting and bound macros. Every query then finds the first profile with a
 * matching index and answers from those fields alone, never from the document. Key records keep a
 * bitmask of which attributes their item carried, so keyItem can overwrite only those fields of
 * the caller's record.
 */
#include "profileModel.h"

#include "diagnostics.h"
#include "profileXml.h"
#include "xmlFileIo.h"

#include <QFile>
#include <QMutex>
#include <QMutexLocker>
#include <QSet>

#include <tinyxml.h>

namespace {

// Leaves the field as it was when the attribute is absent, so a record's defaults survive a
// missing attribute.
template <std::size_t N>
void copyAttribute(const TiXmlElement* e, const char* name, char (&field)[N])
{
    if (const char* value = e->Attribute(name))
        copyRecordText(field, value);
}

// Same rule as copyAttribute: an absent attribute keeps the field's current value; a present one
// is read with xmlReadNumber.
void readInt(const TiXmlElement* e, const char* name, int& field)
{
    if (const char* value = e->Attribute(name))
        field = xmlReadNumber(value);
}

// Accepts a null parent and answers null, so lookups can be chained through elements the file may
// lack.
const TiXmlElement* childNamed(const TiXmlElement* parent, const char* name)
{
    return parent ? parent->FirstChildElement(name) : nullptr;
}

// Visits each direct child named "item" in file order; a null parent visits none.
template <typename Visit>
void forEachItem(const TiXmlElement* parent, Visit&& visit)
{
    for (const TiXmlElement* e = childNamed(parent, "item"); e; e = e->NextSiblingElement("item"))
        visit(e);
}

// Keeps absent and empty apart: an absent attribute gives a null array, an empty one a non-null
// empty array. profile() and boundMacroEvents rely on this to skip elements with no index.
QByteArray attributeOrNull(const TiXmlElement* e, const char* name)
{
    const char* value = e->Attribute(name);
    return value ? QByteArray(value) : QByteArray();
}

// A count the player cannot honour is read as the nearest one it can; said
// once per file and key in a run, as a load may be repeated many times.
void clampKeyRecord(const QByteArray& path, const QByteArray& profileKey, customKeyInfo& info)
{
    if (!clampMacroKeyItem(&info))
        return;
    static QMutex mutex;
    static QSet<QByteArray> reported;
    const QByteArray where = "profile " + profileKey + ", key " + recordText(info.keyCode);
    {
        QMutexLocker locker(&mutex);
        const QByteArray key = path + '\n' + where;
        if (reported.contains(key))
            return;
        reported.insert(key);
    }
    diagnostics::logFailure(QStringLiteral("Macro repeat count out of range clamped to %1-%2")
                                .arg(macroLimits::minRepeatCount)
                                .arg(macroLimits::maxRepeatCount),
                            QFile::decodeName(path), QString::fromUtf8(where) + QStringLiteral(", 1 value(s)"));
}

// Order fixes both the fields array below and the presentFields bits: keyChar is bit 0 (1),
// operateType bit 1 (2), repeatNum bit 2 (4), mode bit 3 (8), Value bit 4 (16), which keyItem
// tests.
const char* const kKeyFields[] = {"keyChar", "operateType", "repeatNum", "mode", "Value"};

// Two passes. The first lists every keyCode text and builds one record per distinct text from its
// first item. The second builds the key table by numeric usage, in the order each usage first
// appears.
void readKeyItems(const QByteArray& path, const TiXmlElement* keys, ProfileModel::Profile& profile)
{
    const QByteArray profileKey = profile.index;
    forEachItem(keys, [&](const TiXmlElement* item) {
        const char* code = item->Attribute("keyCode");
        // An item with no keyCode is skipped entirely: it is neither listed nor recorded.
        if (!code)
            return;
        const QByteArray text(code);
        profile.keyCodes.append(text);
        // A repeated text is still listed in keyCodes, but its record stays the one from the first
        // item.
        if (profile.recordOfCode.contains(text))
            return;
        customKeyInfo info;
        copyRecordText(info.keyCode, text);
        char* const fields[] = {info.keyChar, info.operateType, info.repeatNum, info.mode, info.Value};
        const std::size_t sizes[] = {sizeof info.keyChar, sizeof info.operateType, sizeof info.repeatNum,
                                     sizeof info.mode, sizeof info.Value};
        unsigned char present = 0;
        for (int f = 0; f < 5; ++f) {
            const char* value = item->Attribute(kKeyFields[f]);
            if (value)
                present |= 1u << f;
            // A missing attribute is stored as the two-character text "-1".
            storeCopyText(fields[f], sizes[f], value ? value : "-1", value ? qstrlen(value) : 2);
        }
        // Clamping runs after all five fields are filled, since it needs both operateType and
        // repeatNum.
        clampKeyRecord(path, profileKey, info);
        // The index is taken before the append, so it equals the record's position in keyRecords,
        // keyItems and presentFields.
        profile.recordOfCode.insert(text, profile.keyRecords.size());
        profile.keyRecords.append(info);
        profile.keyItems.append(keyFunctionItem::of(info));
        profile.presentFields.append(present);
    });
    QSet<int> tabled;
    for (const QByteArray& code : qAsConst(profile.keyCodes)) {
        const int usage = xmlReadNumber(code.constData());
        if (tabled.contains(usage))
            continue;
        tabled.insert(usage);
        // The record is found by the usage's plain decimal text. With keyCode "030", usage is 30
        // and a record is found only if some item's text is exactly "30"; otherwise record stays
        // -1.
        const int record = profile.recordOfCode.value(QByteArray::number(usage), -1);
        const int operateType = record < 0 ? -1 : xmlReadNumber(profile.keyRecords.at(record).operateType);
        profile.table.push_back({usage, record, operateType});
    }
}

// Zones light0, light1 and light2 become lights[0..2]. Each item starts from a default
// colorInfoData, and `typed` records whether ledType was present. lightItem matches only typed
// items, so an item without ledType cannot match on the default value.
void readLights(const TiXmlElement* config, ProfileModel::Profile& profile)
{
    static const char* const zones[] = {"light0", "light1", "light2"};
    for (int zone = 0; zone < 3; ++zone) {
        forEachItem(childNamed(config, zones[zone]), [&](const TiXmlElement* item) {
            ProfileModel::Profile::Light light;
            colorInfoData& d = light.data;
            light.typed = item->Attribute("ledType") != nullptr;
            readInt(item, "ledKeyboardOrSide", d.ledKeyboardOrSide);
            readInt(item, "ledType", d.ledType);
            readInt(item, "ledBrightness", d.ledBrightness);
            readInt(item, "ledSpeed", d.ledSpeed);
            readInt(item, "ledModeR", d.ledModeR);
            readInt(item, "ledModeG", d.ledModeG);
            readInt(item, "ledModeB", d.ledModeB);
            readInt(item, "ledBgR", d.ledBgR);
            readInt(item, "ledBgG", d.ledBgG);
            readInt(item, "ledBgB", d.ledBgB);
            readInt(item, "ledDirection", d.ledDirection);
            readInt(item, "ledModeType", d.ledModeType);
            readInt(item, "ledOpenOrClose", d.ledOpenOrClose);
            readInt(item, "ledUpdate", d.ledUpdate);
            profile.lights[std::size_t(zone)].append(light);
        });
    }
}

// Reads the custom colours, then every customLed in file order. Each light's number comes from its
// whole index text. It counts as in use only when isUsing reads exactly "Using". slot holds
// usingFlagIndex, or customLedInfo's starting value when the attribute is absent; hasSlot tells
// those cases apart.
void readCustomLights(const TiXmlElement* config, ProfileModel::Profile& profile)
{
    forEachItem(childNamed(config, "customColor"), [&](const TiXmlElement* item) {
        customColorInfo color;
        readInt(item, "index", color.index);
        readInt(item, "actionStatus", color.actionStatus);
        readInt(item, "colorR", color.colorR);
        readInt(item, "colorG", color.colorG);
        readInt(item, "colorB", color.colorB);
        readInt(item, "transparentNum", color.transparentNum);
        profile.customColors.append(color);
    });
    const TiXmlElement* lights = childNamed(config, "customLight");
    for (const TiXmlElement* e = childNamed(lights, "customLed"); e; e = e->NextSiblingElement("customLed")) {
        ProfileModel::CustomLight light;
        copyAttribute(e, "index", light.info.index);
        copyAttribute(e, "name", light.info.name);
        copyAttribute(e, "isUsing", light.info.isUsing);
        light.hasSlot = e->Attribute("usingFlagIndex") != nullptr;
        readInt(e, "usingFlagIndex", light.info.usingFlagIndex);
        light.number = xmlReadNumber(e->Attribute("index"));
        light.inUse = recordText(light.info.isUsing) == QByteArrayLiteral("Using");
        light.slot = light.info.usingFlagIndex;
        // Only where each key sits and its colour: the grid is what is read.
        QList<customLedItemInfo> items;
        forEachItem(e, [&](const TiXmlElement* element) {
            customLedItemInfo item;
            readInt(element, "indexX", item.indexX);
            readInt(element, "indexY", item.indexY);
            readInt(element, "colorR", item.colorR);
            readInt(element, "colorG", item.colorG);
            readInt(element, "colorB", item.colorB);
            readInt(element, "transparentNum", item.transparentNum);
            items.append(item);
        });
        // The grid is computed here, once per load, so customLightGrid needs no further work.
        light.grid = ProfileModel::customLightGridOf(items);
        const char* index = e->Attribute("index");
        // Only the first light of an index is findable by index. A light without an index is still
        // listed in customLights.
        if (index && !profile.customLightOfIndex.contains(QByteArray(index)))
            profile.customLightOfIndex.insert(QByteArray(index), profile.customLights.size());
        profile.customLights.append(light);
    }
}

// The function element's first child element, whatever its name, is taken as the setting. A
// feature attribute it lacks stays null, so functionSetting leaves that field of the caller
// untouched. Bound macro events are copied as text, unclamped.
void readFunctionAndMacros(const TiXmlElement* config, ProfileModel::Profile& profile)
{
    const TiXmlElement* function = childNamed(config, "function");
    if (const TiXmlElement* setting = function ? function->FirstChildElement() : nullptr) {
        profile.hasFunctionSetting = true;
        const char* const names[] = {"feature1", "feature2", "feature3", "feature4"};
        for (std::size_t f = 0; f < 4; ++f)
            profile.functionFeatures[f] = attributeOrNull(setting, names[f]);
    }
    const TiXmlElement* bound = childNamed(config, "bindMacro");
    for (const TiXmlElement* macro = childNamed(bound, "macro"); macro; macro = macro->NextSiblingElement("macro")) {
        ProfileModel::BoundMacro read;
        read.index = attributeOrNull(macro, "index");
        read.name = attributeOrNull(macro, "name");
        forEachItem(macro, [&](const TiXmlElement* item) {
            macroEventInfo event;
            copyAttribute(item, "mark", event.mark);
            copyAttribute(item, "delay", event.delay);
            copyAttribute(item, "type", event.type);
            copyAttribute(item, "keyCode", event.keyCode);
            copyAttribute(item, "codeName", event.codeName);
            copyAttribute(item, "operateExplain", event.operateExplain);
            read.events.append(event);
        });
        profile.boundMacros.append(read);
    }
}

} // namespace

// Only Parts::Whole passes no unbuilt spec. Otherwise the custom-light items are left unbuilt.
// When xmlLoadDocument gives no root, the model keeps only m_read's status and holds no node or
// profile.
ProfileModel ProfileModel::load(const QByteArray& path, Parts parts)
{
    ProfileModel model;
    model.m_path = path;
    model.m_parts = parts;
    TiXmlDocument doc;
    static const xmlUnbuilt withoutCustomLights{3, {}, "customLight"};
    const TiXmlElement* root =
        xmlLoadDocument(path, doc, &model.m_read, parts == Parts::Whole ? nullptr : &withoutCustomLights);
    if (root)
        model.build(root);
    return model;
}

// No file is read here, so the status is set to Loaded directly. A null root leaves m_read as
// default-constructed and the model empty.
ProfileModel ProfileModel::fromDocument(const QByteArray& path, const TiXmlElement* root)
{
    ProfileModel model;
    model.m_path = path;
    model.m_parts = Parts::Whole;
    if (!root)
        return model;
    model.m_read.status = xmlFileStatus::Loaded;
    model.build(root);
    return model;
}

// Every root element, whatever its name, goes into m_nodes; a missing index or name is stored as
// empty text. Only config elements become profiles, in file order.
void ProfileModel::build(const TiXmlElement* root)
{
    for (const TiXmlElement* e = root->FirstChildElement(); e; e = e->NextSiblingElement()) {
        const char* index = e->Attribute("index");
        const char* name = e->Attribute("name");
        m_nodes.emplace(QByteArray(index ? index : ""), QByteArray(name ? name : ""));
        if (e->ValueStr() != "config")
            continue;
        Profile profile;
        profile.index = attributeOrNull(e, "index");
        // A null index still reads safely here, since constData of a null QByteArray points at an
        // empty string.
        profile.number = xmlReadNumber(profile.index.constData());
        copyAttribute(e, "index", profile.info.index);
        copyAttribute(e, "name", profile.info.name);
        copyAttribute(e, "proFileAppName", profile.info.proFileAppName);
        copyAttribute(e, "proFileAppIco", profile.info.proFileAppIco);
        readKeyItems(m_path, childNamed(e, "macro"), profile);
        readLights(e, profile);
        readCustomLights(e, profile);
        readFunctionAndMacros(e, profile);
        m_profiles.push_back(std::move(profile));
    }
}

// Linear search; the first match wins. The isNull check stops a profile without an index from
// matching an empty key, because a null QByteArray compares equal to an empty one.
const ProfileModel::Profile* ProfileModel::profile(const QByteArray& key) const
{
    for (const Profile& p : m_profiles) {
        if (!p.index.isNull() && p.index == key)
            return &p;
    }
    return nullptr;
}

// Looks the key up by exact text. keyCode is always copied; each other field is copied only if its
// bit shows the item carried it, so the caller's prefilled values remain. The result is clamped
// again because those kept values may now pair operateType "1" with a repeat count out of range.
// Nothing changes when info is null or the profile or key is missing.
void ProfileModel::keyItem(const QByteArray& profileKey, const QByteArray& keyCode, customKeyInfo* info) const
{
    const Profile* p = profile(profileKey);
    const int found = p ? p->recordOfCode.value(keyCode, -1) : -1;
    if (!info || found < 0)
        return;
    const customKeyInfo& record = p->keyRecords.at(found);
    const unsigned char present = p->presentFields.at(found);
    copyRecordText(info->keyCode, record.keyCode);
    if (present & 1u)
        copyRecordText(info->keyChar, record.keyChar);
    if (present & 2u)
        copyRecordText(info->operateType, record.operateType);
    if (present & 4u)
        copyRecordText(info->repeatNum, record.repeatNum);
    if (present & 8u)
        copyRecordText(info->mode, record.mode);
    if (present & 16u)
        copyRecordText(info->Value, record.Value);
    clampMacroKeyItem(info);
}

// keyCode is preset to "-1" so a key with no record leaves that text; hasItem then decides whether
// the result counts as an item.
std::optional<keyFunctionItem> ProfileModel::keyFunction(const QByteArray& profileKey, int keyCode) const
{
    customKeyInfo info;
    copyRecordText(info.keyCode, "-1");
    keyItem(profileKey, QByteArray::number(keyCode), &info);
    const keyFunctionItem item = keyFunctionItem::of(info);
    return item.hasItem() ? std::optional<keyFunctionItem>(item) : std::nullopt;
}

// A zone outside 0 to 2 answers none. Otherwise the first typed item of that zone with the same
// ledType wins.
std::optional<colorInfoData> ProfileModel::lightItem(const QByteArray& profileKey, int zone, int ledType) const
{
    const Profile* p = profile(profileKey);
    if (!p || zone < 0 || zone > 2)
        return std::nullopt;
    for (const Profile::Light& light : p->lights[std::size_t(zone)]) {
        if (light.typed && light.data.ledType == ledType)
            return light.data;
    }
    return std::nullopt;
}

void ProfileModel::functionSetting(const QByteArray& profileKey, functionSettingInfo* info) const
{
    const Profile* p = profile(profileKey);
    if (!p || !info || !p->hasFunctionSetting)
        return;
    char* const fields[] = {info->feature1, info->feature2, info->feature3, info->feature4};
    for (std::size_t f = 0; f < 4; ++f) {
        const QByteArray& value = p->functionFeatures[f];
        if (!value.isNull())
            storeCopyText(fields[f], sizeof info->feature1, value.constData(), std::size_t(value.size()));
    }
}

// Returns the number of the first light that carries usingFlagIndex with the value 0 or 1, or -1
// when there is none.
int ProfileModel::usingCustomLight(const QByteArray& profileKey) const
{
    if (const Profile* p = profile(profileKey)) {
        for (const CustomLight& light : p->customLights) {
            if (light.hasSlot && (light.info.usingFlagIndex == 0 || light.info.usingFlagIndex == 1))
                return light.number;
        }
    }
    return -1;
}

// Follows m_nodes' iteration order; each number is read from the index text.
QList<ProfileModel::Entry> ProfileModel::entries() const
{
    QList<Entry> out;
    for (const auto& node : m_nodes)
        out.append({node.first, node.second, xmlReadNumber(node.first.constData())});
    return out;
}

QList<profileKeyEntry> ProfileModel::keyEntries(const QByteArray& profileKey) const
{
    QList<profileKeyEntry> out;
    if (const Profile* p = profile(profileKey)) {
        for (const TableKey& key : p->table) {
            // Table keys without a record are skipped, so this list can be shorter than the table.
            if (key.record >= 0)
                out.append({key.usage, key.operateType, p->keyItems.at(key.record)});
        }
    }
    return out;
}

// Each feature is preset to "0", so a profile with no setting or no value for a feature reports it
// as not blocking. A profile made by newProfile has feature4 "1" and blocks only the fourth.
std::array<bool, 4> ProfileModel::gameModeBlocks(const QByteArray& profileKey) const
{
    functionSettingInfo info;
    for (char* field : {info.feature1, info.feature2, info.feature3, info.feature4})
        storeCopyText(field, sizeof info.feature1, "0", 1);
    functionSetting(profileKey, &info);
    return {xmlReadNumber(info.feature1) != 0, xmlReadNumber(info.feature2) != 0, xmlReadNumber(info.feature3) != 0,
            xmlReadNumber(info.feature4) != 0};
}

QList<ProfileModel::CustomLight> ProfileModel::customLightEntries(const QByteArray& profileKey) const
{
    const Profile* p = profile(profileKey);
    return p ? p->customLights : QList<CustomLight>();
}

QList<customLedInfo> ProfileModel::customLights(const QByteArray& profileKey) const
{
    QList<customLedInfo> lights;
    if (const Profile* p = profile(profileKey)) {
        for (const CustomLight& light : p->customLights)
            lights.append(light.info);
    }
    return lights;
}

// indexX is the row (0 to 5) and indexY the column (0 to 21); items off the grid are skipped. Each
// item on the grid resets its cell to painted black, so a later item for the same cell replaces an
// earlier one. The colour is set only if all three parts lie in 0 to 255. Example: an item at
// (2,5) with colour (300,0,0) leaves that cell painted black.
ProfileModel::CustomLightGrid ProfileModel::customLightGridOf(const QList<customLedItemInfo>& items)
{
    const auto inByte = [](int part) { return part >= 0 && part <= 255; };
    CustomLightGrid grid{};
    for (const customLedItemInfo& item : items) {
        if (item.indexX < 0 || item.indexX >= kCustomLightRows || item.indexY < 0 || item.indexY >= kCustomLightColumns)
            continue;
        CustomLightCell& cell = grid[std::size_t(item.indexX)][std::size_t(item.indexY)];
        cell = CustomLightCell{true, 0, 0, 0};
        if (inByte(item.colorR) && inByte(item.colorG) && inByte(item.colorB)) {
            cell.red = static_cast<unsigned char>(item.colorR);
            cell.green = static_cast<unsigned char>(item.colorG);
            cell.blue = static_cast<unsigned char>(item.colorB);
        }
    }
    return grid;
}

ProfileModel::CustomLightGrid ProfileModel::customLightGrid(const QByteArray& profileKey, const QByteArray& lightKey) const
{
    const Profile* p = profile(profileKey);
    const int light = p ? p->customLightOfIndex.value(lightKey, -1) : -1;
    // An unknown profile or light gives a grid with no cell painted.
    return light < 0 ? CustomLightGrid{} : p->customLights.at(light).grid;
}

QList<customColorInfo> ProfileModel::customColors(const QByteArray& profileKey) const
{
    const Profile* p = profile(profileKey);
    return p ? p->customColors : QList<customColorInfo>();
}

QList<macroEventInfo> ProfileModel::boundMacroEvents(const QByteArray& profileKey, const QByteArray& macroKey) const
{
    if (const Profile* p = profile(profileKey)) {
        for (const BoundMacro& macro : p->boundMacros) {
            // As in profile(), a macro without an index never matches, even for an empty key.
            if (!macro.index.isNull() && macro.index == macroKey)
                return macro.events;
        }
    }
    return {};
}
