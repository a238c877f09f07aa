#include "xmlInterface.h"

#include "diagnostics.h"
#include "keyFunctionKinds.h"
#include "xmlFileIo.h"

#include <QFile>
#include <QMutexLocker>
#include <QSet>
#include <QUuid>

#include <algorithm>
#include <vector>

namespace {

// ---- Reading and matching attributes ----

bool equalsText(const char* value, const QByteArray& key)
{
    return value && key == value;
}

bool attributeEquals(const TiXmlElement* e, const char* name, const QByteArray& key)
{
    return equalsText(e->Attribute(name), key);
}

// Whether any attribute value of the element equals the text. An empty
// text matches nothing: an event that lost its mark must not stand for all.
bool anyAttributeEquals(const TiXmlElement* e, const QByteArray& text)
{
    if (text.isEmpty())
        return false;
    for (const TiXmlAttribute* a = e->FirstAttribute(); a; a = a->Next()) {
        if (equalsText(a->Value(), text))
            return true;
    }
    return false;
}

bool anyAttributeContains(const TiXmlElement* e, const QByteArray& text)
{
    if (text.isEmpty())
        return false;
    for (const TiXmlAttribute* a = e->FirstAttribute(); a; a = a->Next()) {
        if (QByteArray::fromRawData(a->Value(), int(qstrlen(a->Value()))).contains(text))
            return true;
    }
    return false;
}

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

const IntField<colorInfoData> kLightFields[] = {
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

const IntField<customColorInfo> kCustomColorFields[] = {
    {"index", &customColorInfo::index},
    {"actionStatus", &customColorInfo::actionStatus},
    {"colorR", &customColorInfo::colorR},
    {"colorG", &customColorInfo::colorG},
    {"colorB", &customColorInfo::colorB},
    {"transparentNum", &customColorInfo::transparentNum},
};

const IntField<customLedItemInfo> kLedItemFields[] = {
    {"indexX", &customLedItemInfo::indexX},
    {"indexY", &customLedItemInfo::indexY},
    {"colorR", &customLedItemInfo::colorR},
    {"colorG", &customLedItemInfo::colorG},
    {"colorB", &customLedItemInfo::colorB},
    {"transparentNum", &customLedItemInfo::transparentNum},
};

// ---- Records to and from elements ----

void readKeyItem(const TiXmlElement* item, customKeyInfo& info)
{
    copyAttribute(item, "keyCode", info.keyCode);
    copyAttribute(item, "keyChar", info.keyChar);
    copyAttribute(item, "operateType", info.operateType);
    copyAttribute(item, "repeatNum", info.repeatNum);
    copyAttribute(item, "mode", info.mode);
    copyAttribute(item, "Value", info.Value);
}

void readMacroEvent(const TiXmlElement* e, macroEventInfo& event)
{
    copyAttribute(e, "mark", event.mark);
    copyAttribute(e, "delay", event.delay);
    copyAttribute(e, "type", event.type);
    copyAttribute(e, "keyCode", event.keyCode);
    copyAttribute(e, "codeName", event.codeName);
    copyAttribute(e, "operateExplain", event.operateExplain);
}

TiXmlElement macroEventElement(const macroEventInfo& event)
{
    TiXmlElement item("item");
    item.SetAttribute("mark", recordText(event.mark).constData());
    item.SetAttribute("delay", recordText(event.delay).constData());
    item.SetAttribute("type", recordText(event.type).constData());
    item.SetAttribute("keyCode", recordText(event.keyCode).constData());
    item.SetAttribute("codeName", recordText(event.codeName).constData());
    item.SetAttribute("operateExplain", recordText(event.operateExplain).constData());
    return item;
}

void appendMacroEvents(TiXmlElement* macro, const QList<macroEventInfo>& events)
{
    for (const macroEventInfo& event : events)
        macro->InsertEndChild(macroEventElement(event));
}

void readLedItem(const TiXmlElement* e, customLedItemInfo& item)
{
    copyAttribute(e, "keyCode", item.keyCode);
    copyAttribute(e, "codeName", item.codeName);
    readIntFields(e, kLedItemFields, item);
}

// ---- Finding elements ----

// The first child element (of that element name, when one is given) whose
// `index` equals the key.
TiXmlElement* childByIndex(TiXmlElement* parent, const QByteArray& key, const char* name = nullptr)
{
    for (TiXmlElement* e = parent ? parent->FirstChildElement() : nullptr; e; e = e->NextSiblingElement()) {
        if ((!name || e->ValueStr() == name) && attributeEquals(e, "index", key))
            return e;
    }
    return nullptr;
}

TiXmlElement* childNamed(TiXmlElement* parent, const char* name)
{
    return parent ? parent->FirstChildElement(name) : nullptr;
}

std::vector<TiXmlElement*> itemsOf(TiXmlElement* parent)
{
    std::vector<TiXmlElement*> items;
    for (TiXmlElement* e = childNamed(parent, "item"); e; e = e->NextSiblingElement("item"))
        items.push_back(e);
    return items;
}

TiXmlElement* firstItemWith(TiXmlElement* parent, const char* attribute, const QByteArray& value)
{
    for (TiXmlElement* item : itemsOf(parent)) {
        if (attributeEquals(item, attribute, value))
            return item;
    }
    return nullptr;
}

// The first item carrying the mark, or the second one (the release event).
int markedItem(const std::vector<TiXmlElement*>& items, const QByteArray& mark, int second)
{
    int seen = 0;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (anyAttributeEquals(items[i], mark) && seen++ == (second == 1 ? 1 : 0))
            return int(i);
    }
    return -1;
}

TiXmlElement* lightZone(TiXmlElement* profile, int zone)
{
    static const char* const names[] = {"light0", "light1", "light2"};
    return zone >= 0 && zone <= 2 ? childNamed(profile, names[zone]) : nullptr;
}

TiXmlElement* lightItem(TiXmlElement* profile, int zone, int ledType)
{
    for (TiXmlElement* item : itemsOf(lightZone(profile, zone))) {
        const char* type = item->Attribute("ledType");
        if (type && xmlReadNumber(type) == ledType)
            return item;
    }
    return nullptr;
}

TiXmlElement* customLedPreset(TiXmlElement* profile, const QByteArray& presetKey)
{
    return childByIndex(childNamed(profile, "customLight"), presetKey, "customLed");
}

// ---- The cycle of every operation: load, find, read or edit, save ----

TiXmlElement* findProfile(TiXmlElement* root, const QByteArray& key)
{
    return childByIndex(root, key, "config");
}

template <typename Read>
bool readRoot(const QByteArray& path, xmlReadResult* result, Read&& read, const xmlUnbuilt* unbuilt = nullptr)
{
    TiXmlDocument doc;
    TiXmlElement* root = xmlLoadDocument(path, doc, result, unbuilt);
    if (!root)
        return false;
    read(root);
    return true;
}

template <typename Edit>
bool editRoot(const QByteArray& path, Edit&& edit)
{
    TiXmlDocument doc;
    TiXmlElement* root = xmlLoadDocument(path, doc);
    if (!root)
        return false;
    edit(root);
    return xmlSaveDocument(path, doc);
}

template <typename Read>
bool readProfile(const QByteArray& path, const QByteArray& key, xmlReadResult* result, Read&& read,
                 const xmlUnbuilt* unbuilt = nullptr)
{
    TiXmlDocument doc;
    TiXmlElement* profile = findProfile(xmlLoadDocument(path, doc, result, unbuilt), key);
    if (!profile)
        return false;
    read(profile);
    return true;
}

template <typename Edit>
bool editProfile(const QByteArray& path, const QByteArray& key, Edit&& edit)
{
    TiXmlDocument doc;
    TiXmlElement* profile = findProfile(xmlLoadDocument(path, doc), key);
    if (!profile)
        return false;
    edit(profile);
    return xmlSaveDocument(path, doc);
}

// ---- Writes that may grow a file past what the store reads back ----

bool fitsReadCap(const QByteArray& path, const TiXmlDocument& doc)
{
    const qint64 size = xmlPrintedSize(doc);
    if (size <= xmlMaxFileSize())
        return true;
    diagnostics::logFailure(QStringLiteral("-------------- *** XML save refused"), QFile::decodeName(path),
                            QStringLiteral("%1 bytes would pass the read limit of %2 bytes")
                                .arg(size)
                                .arg(xmlMaxFileSize()));
    return false;
}

bool saveWithinReadCap(const QByteArray& path, const TiXmlDocument& doc)
{
    return fitsReadCap(path, doc) && xmlSaveDocument(path, doc);
}

// editRoot and editProfile for writes that grow a file; an edit returning
// false refuses the write.
template <typename Edit>
bool editRootWithinCap(const QByteArray& path, Edit&& edit)
{
    TiXmlDocument doc;
    TiXmlElement* root = xmlLoadDocument(path, doc);
    return root && edit(root) && saveWithinReadCap(path, doc);
}

template <typename Edit>
bool editProfileWithinCap(const QByteArray& path, const QByteArray& key, Edit&& edit)
{
    TiXmlDocument doc;
    TiXmlElement* profile = findProfile(xmlLoadDocument(path, doc), key);
    return profile && edit(profile) && saveWithinReadCap(path, doc);
}

// The document under root changed by edit and saved within the read cap;
// saved, when given, then sees it as written.
bool saveEdited(const QByteArray& path, TiXmlDocument& doc, TiXmlElement* root, const xmlInterface::RootEdit& edit,
                const xmlInterface::SavedRoot& saved)
{
    if (!root || !edit(root) || !saveWithinReadCap(path, doc))
        return false;
    if (saved)
        saved(root);
    return true;
}

// ---- Numbers handed to the macro player ----

// Says a clamp once per file and place in a run: a play reads its macro
// before every pass, and one line tells all there is to tell.
void reportClampOnce(const QByteArray& path, const QByteArray& where, const QString& what, int count)
{
    static QMutex mutex;
    static QSet<QByteArray> reported;
    {
        QMutexLocker locker(&mutex);
        const QByteArray key = what.toUtf8() + '\n' + path + '\n' + where;
        if (reported.contains(key))
            return;
        reported.insert(key);
    }
    diagnostics::logFailure(what, QFile::decodeName(path),
                            QStringLiteral("%1, %2 value(s)").arg(QString::fromUtf8(where)).arg(count));
}

// A count the player cannot honour is read as the nearest one it can, so the
// per-key read and the one-pass read give the engine the same record.
void clampStoredKeyItem(const QByteArray& path, const QByteArray& profileKey, customKeyInfo& info)
{
    if (!clampMacroKeyItem(&info))
        return;
    reportClampOnce(path, "profile " + profileKey + ", key " + QByteArray(info.keyCode),
                    QStringLiteral("Macro repeat count out of range clamped to %1-%2")
                        .arg(macroLimits::minRepeatCount)
                        .arg(macroLimits::maxRepeatCount),
                    1);
}

const QString& delayClampText()
{
    static const QString text = QStringLiteral("Macro delays out of range clamped to 0-%1 ms").arg(macroLimits::maxDelayMs);
    return text;
}

// Clamps the delays of events[from...]; a text without digits stays (the
// player waits its shortest wait for it). Returns how many changed.
int clampDelays(QList<macroEventInfo>& events, int from = 0)
{
    int clamped = 0;
    for (int i = from; i < events.size(); ++i) {
        const int delay = xmlReadNumber(events[i].delay);
        if (delay >= 0 && delay <= macroLimits::maxDelayMs)
            continue;
        copyRecordText(events[i].delay, QByteArray::number(qBound(0, delay, macroLimits::maxDelayMs)));
        ++clamped;
    }
    return clamped;
}

void readMacroEvents(TiXmlElement* macro, QList<macroEventInfo>& events)
{
    for (const TiXmlElement* item : itemsOf(macro)) {
        macroEventInfo event;
        readMacroEvent(item, event);
        events.append(event);
    }
}

// ---- Imported macros ----

// The macro of an import file: among the root's `macro` elements the one
// with the greatest index, the first of that index.
TiXmlElement* importedMacro(TiXmlElement* root)
{
    TiXmlElement* best = nullptr;
    const char* bestIndex = "";
    for (TiXmlElement* e = childNamed(root, "macro"); e; e = e->NextSiblingElement("macro")) {
        const char* index = e->Attribute("index") ? e->Attribute("index") : "";
        if (!best || xmlIndexLess()(QByteArray(bestIndex), QByteArray(index))) {
            best = e;
            bestIndex = index;
        }
    }
    return best;
}

bool allAttributesUtf8(const TiXmlElement* e)
{
    for (const TiXmlAttribute* a = e->FirstAttribute(); a; a = a->Next()) {
        if (!xmlIsUtf8(QByteArray(a->Name())) || !xmlIsUtf8(QByteArray(a->Value())))
            return false;
    }
    return true;
}

QByteArray newMark()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).remove(QLatin1Char('-')).left(16).toLatin1();
}

// What a press and its release have in common besides the mark: the kind,
// and the key, or the button (a button's release message is its press's plus 1).
QByteArray pressedThing(const macroEventInfo& e, bool release)
{
    const QByteArray type = recordText(e.type);
    int code = xmlReadNumber(e.keyCode);
    if (release && type.contains("mouse") && (code == 514 || code == 517 || code == 520))
        --code;
    return type + ':' + QByteArray::number(code);
}

// A file's marks may be short, shared by several presses or found inside
// other values, and the library finds events by mark: every event gets a
// fresh one. A release takes the mark of the earliest open press that carried
// its old mark, of the same key or button when there is one; a release
// without such a press, and any event without a mark, stand alone.
void renewMarks(QList<macroEventInfo>& events)
{
    struct OpenPress {
        QByteArray oldMark;
        QByteArray thing;
        QByteArray mark;
    };
    std::vector<OpenPress> open;
    for (macroEventInfo& e : events) {
        const QByteArray oldMark = recordText(e.mark);
        const bool release = recordText(e.operateExplain) != "down";
        const QByteArray thing = pressedThing(e, release);
        QByteArray mark;
        if (!release) {
            mark = newMark();
            if (!oldMark.isEmpty())
                open.push_back({oldMark, thing, mark});
        } else if (!oldMark.isEmpty()) {
            auto press = std::find_if(open.begin(), open.end(),
                                      [&](const OpenPress& p) { return p.oldMark == oldMark && p.thing == thing; });
            if (press == open.end())
                press = std::find_if(open.begin(), open.end(), [&](const OpenPress& p) { return p.oldMark == oldMark; });
            if (press != open.end()) {
                mark = press->mark;
                open.erase(press);
            }
        }
        copyRecordText(e.mark, mark.isEmpty() ? newMark() : mark);
    }
}

// ---- Diagnostics ----

// The store's texts are UTF-8 bytes.
void debugLine(const QByteArray& line)
{
    diagnostics::debug(QString::fromUtf8(line));
}

QByteArray attributeLine(const TiXmlElement* e)
{
    QByteArray line;
    for (const TiXmlAttribute* a = e->FirstAttribute(); a; a = a->Next())
        line += QByteArray(a->Name()) + ':' + a->Value() + ' ';
    return line;
}

void collectNodes(TiXmlElement* root, xmlNodeMap& nodes)
{
    debugLine("");
    debugLine("---------------- [SelectAllNodes] ----------------");
    xmlNodeMap found;
    for (TiXmlElement* e = root->FirstChildElement(); e; e = e->NextSiblingElement()) {
        debugLine(attributeLine(e));
        const char* index = e->Attribute("index");
        const char* name = e->Attribute("name");
        found.emplace(QByteArray(index ? index : ""), QByteArray(name ? name : ""));
    }
    nodes.swap(found);
}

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

} // namespace

// ---------------------------------------------------------------------------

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

bool xmlIndexLess::operator()(const QByteArray& a, const QByteArray& b) const
{
    const int va = xmlReadNumber(a.constData());
    const int vb = xmlReadNumber(b.constData());
    if (va != vb)
        return va < vb;
    return a < b;
}

xmlInterface::xmlInterface() = default;

xmlInterface::~xmlInterface() = default;

// ---- Files, root elements and the macro library ----

namespace {

// What CreateXmlFile writes: the declaration and an empty root.
TiXmlElement* newDocument(TiXmlDocument& doc)
{
    doc.InsertEndChild(TiXmlDeclaration("1.0", "UTF-8", ""));
    return doc.InsertEndChild(TiXmlElement("Parameters"))->ToElement();
}

} // namespace

bool xmlInterface::CreateXmlFile(const QByteArray& path)
{
    QMutexLocker locker(&m_lock);
    TiXmlDocument doc;
    newDocument(doc);
    return xmlSaveDocument(path, doc);
}

bool xmlInterface::CreatePrivateXmlFile(const QByteArray& path)
{
    QMutexLocker locker(&m_lock);
    TiXmlDocument doc;
    newDocument(doc);
    return xmlSaveDocument(path, doc, xmlFileAccess::OwnerOnly);
}

std::unique_ptr<TiXmlElement> xmlInterface::SelectNode(const QByteArray& path, const QByteArray& key,
                                                       xmlReadResult* result)
{
    QMutexLocker locker(&m_lock);
    std::unique_ptr<TiXmlElement> copy;
    readRoot(path, result, [&](TiXmlElement* root) {
        if (TiXmlElement* node = childByIndex(root, key))
            copy.reset(static_cast<TiXmlElement*>(node->Clone()));
    });
    return copy;
}

std::unique_ptr<TiXmlElement> xmlInterface::SelectNode(const QByteArray& path, const QByteArray& key,
                                                       const QByteArray&, xmlReadResult* result)
{
    return SelectNode(path, key, result);
}

void xmlInterface::SelectAllNodes(const QByteArray& path, xmlNodeMap& nodes, xmlReadResult* result)
{
    QMutexLocker locker(&m_lock);
    // Only the profiles' or macros' own attributes are read: a profile switch
    // asks this of a file that may hold megabytes of custom lights.
    static const xmlUnbuilt onlyTopLevelAttributes{2, {}};
    readRoot(path, result, [&](TiXmlElement* root) { collectNodes(root, nodes); }, &onlyTopLevelAttributes);
}

xmlNodeMap xmlInterface::SelectAllNodes(const QByteArray& path, xmlReadResult* result)
{
    xmlNodeMap nodes;
    SelectAllNodes(path, nodes, result);
    return nodes;
}

bool xmlInterface::DeleteNode(const QByteArray& path, const QByteArray& key)
{
    QMutexLocker locker(&m_lock);
    return editRoot(path, [&](TiXmlElement* root) { profileXml::removeNode(root, key); });
}

bool xmlInterface::DeleteNode(const QByteArray& path, const QByteArray& key, const QByteArray&)
{
    return DeleteNode(path, key);
}

bool xmlInterface::InsertMacroNode(const QByteArray& path, const QByteArray& index, const QByteArray& name)
{
    QMutexLocker locker(&m_lock);
    return editRootWithinCap(path, [&](TiXmlElement* root) {
        root->InsertEndChild(macroXml::newMacro(index, name));
        return true;
    });
}

bool xmlInterface::UpDateNodeName(const QByteArray& path, const QByteArray& key, const QByteArray& name)
{
    QMutexLocker locker(&m_lock);
    return editRootWithinCap(path, [&](TiXmlElement* root) {
        macroXml::rename(root, key, name);
        return true;
    });
}

bool xmlInterface::UpDateNodeName(const QByteArray& path, const QByteArray& key, const QByteArray&,
                                  const QByteArray& newName)
{
    return UpDateNodeName(path, key, newName);
}

bool xmlInterface::InsertItems(const QByteArray& path, const QList<macroEventInfo>& events, const QByteArray& key)
{
    QMutexLocker locker(&m_lock);
    return editRootWithinCap(path, [&](TiXmlElement* root) { return macroXml::appendEvents(root, key, events); });
}

bool xmlInterface::InsertItems(const QByteArray& path, const QList<macroEventInfo>& events, const QByteArray& key,
                               const QByteArray&)
{
    return InsertItems(path, events, key);
}

void xmlInterface::SelectAll(const QByteArray& path, const QByteArray& key, const QByteArray& name,
                             QList<macroEventInfo>& events, xmlReadResult* result)
{
    QMutexLocker locker(&m_lock);
    readRoot(path, result, [&](TiXmlElement* root) {
        const int from = events.size();
        TiXmlElement* macro = childByIndex(root, key);
        for (TiXmlElement* item : itemsOf(macro))
            debugLine(attributeLine(item));
        readMacroEvents(macro, events);
        debugLine("");
        debugLine("---------------- [SelectAll] ---------------- macroName:" + name);
        macroXml::clampReadDelays(path, key, events, from);
    });
}

macroImportResult xmlInterface::ImportMacroNode(const QByteArray& libraryPath, const QByteArray& importPath,
                                                const QByteArray& index, const QByteArray& name)
{
    QMutexLocker locker(&m_lock);
    QList<macroEventInfo> events;
    const macroImportResult read = macroXml::importedEvents(importPath, &events);
    if (read != macroImportResult::Imported)
        return read;
    TiXmlDocument doc;
    TiXmlElement* root = xmlLoadDocument(libraryPath, doc);
    if (!root)
        return macroImportResult::NotWritten;
    root->InsertEndChild(macroXml::newMacro(index, name, events));
    if (!fitsReadCap(libraryPath, doc))
        return macroImportResult::TooLarge;
    return xmlSaveDocument(libraryPath, doc) ? macroImportResult::Imported : macroImportResult::NotWritten;
}

bool xmlInterface::DeleteItem(const QByteArray& path, const QByteArray& key, const QByteArray& mark)
{
    QMutexLocker locker(&m_lock);
    return editRoot(path, [&](TiXmlElement* root) { macroXml::deleteEvents(root, key, mark); });
}

bool xmlInterface::DeleteItem(const QByteArray& path, const QByteArray& key, const QByteArray&,
                              const QByteArray& mark)
{
    return DeleteItem(path, key, mark);
}

bool xmlInterface::UpDateItem(const QByteArray& path, const QByteArray& key, const QByteArray& mark, int second,
                              const macroEventInfo& event)
{
    QMutexLocker locker(&m_lock);
    return editRootWithinCap(path, [&](TiXmlElement* root) {
        macroXml::updateEvent(root, key, mark, second, event);
        return true;
    });
}

bool xmlInterface::UpDateItem(const QByteArray& path, const QByteArray& key, const QByteArray&,
                              const QByteArray& mark, int second, const macroEventInfo& event)
{
    return UpDateItem(path, key, mark, second, event);
}

bool xmlInterface::MoveItem(const QByteArray& path, const QByteArray& key, const QByteArray& mark, int up,
                            int second)
{
    QMutexLocker locker(&m_lock);
    return editRoot(path, [&](TiXmlElement* root) { macroXml::moveEvent(root, key, mark, up, second); });
}

// ---- The macro library's elements and edits ----

TiXmlElement macroXml::newMacro(const QByteArray& index, const QByteArray& name, const QList<macroEventInfo>& events)
{
    TiXmlElement macro("macro");
    macro.SetAttribute("index", index.constData());
    macro.SetAttribute("name", name.constData());
    appendMacroEvents(&macro, events);
    return macro;
}

QList<macroEventInfo> macroXml::readEvents(TiXmlElement* macro)
{
    QList<macroEventInfo> events;
    readMacroEvents(macro, events);
    return events;
}

void macroXml::clampReadDelays(const QByteArray& path, const QByteArray& key, QList<macroEventInfo>& events, int from)
{
    if (const int clamped = clampDelays(events, from))
        reportClampOnce(path, "macro " + key, delayClampText(), clamped);
}

void macroXml::rename(TiXmlElement* root, const QByteArray& key, const QByteArray& name)
{
    if (TiXmlElement* node = childByIndex(root, key))
        node->SetAttribute("name", name.constData());
}

void macroXml::remove(TiXmlElement* root, const QByteArray& key)
{
    profileXml::removeNode(root, key);
}

bool macroXml::appendEvents(TiXmlElement* root, const QByteArray& key, const QList<macroEventInfo>& events)
{
    TiXmlElement* macro = childByIndex(root, key);
    if (!macro)
        return true;
    if (itemsOf(macro).size() + std::size_t(events.size()) > std::size_t(macroLimits::maxEvents)) {
        debugLine("-------------- *** [InsertItems] refused: more than " + QByteArray::number(macroLimits::maxEvents)
                  + " events in macro " + key);
        return false;
    }
    appendMacroEvents(macro, events);
    return true;
}

void macroXml::deleteEvents(TiXmlElement* root, const QByteArray& key, const QByteArray& mark)
{
    TiXmlElement* macro = childByIndex(root, key);
    if (!macro)
        return;
    bool removed = false;
    for (TiXmlElement* item : itemsOf(macro)) {
        if (anyAttributeContains(item, mark)) {
            debugLine("--------------DeleteItem delCondition;" + mark);
            macro->RemoveChild(item);
            removed = true;
        }
    }
    if (!removed)
        debugLine("-------------- *** Not find [DeleteItem Node] *** --------------");
}

void macroXml::updateEvent(TiXmlElement* root, const QByteArray& key, const QByteArray& mark, int second,
                           const macroEventInfo& event)
{
    TiXmlElement* macro = childByIndex(root, key);
    if (!macro)
        return;
    const std::vector<TiXmlElement*> items = itemsOf(macro);
    const int target = markedItem(items, mark, second);
    if (target < 0) {
        debugLine("-------------- *** Not find [UpDateItem Node] *** --------------");
        return;
    }
    TiXmlElement* item = items[std::size_t(target)];
    item->SetAttribute("delay", recordText(event.delay).constData());
    item->SetAttribute("type", recordText(event.type).constData());
    item->SetAttribute("keyCode", recordText(event.keyCode).constData());
    item->SetAttribute("codeName", recordText(event.codeName).constData());
    debugLine("--------------UpDateItem UpDateCondition;" + mark + " => " + recordText(event.operateExplain));
}

void macroXml::moveEvent(TiXmlElement* root, const QByteArray& key, const QByteArray& mark, int up, int second)
{
    TiXmlElement* macro = childByIndex(root, key);
    const std::vector<TiXmlElement*> items = itemsOf(macro);
    const int target = markedItem(items, mark, second);
    if (target < 0)
        return;
    TiXmlElement* item = items[std::size_t(target)];
    if (up == 1 && target > 0) {
        macro->InsertBeforeChild(items[std::size_t(target - 1)], *item);
        macro->RemoveChild(item);
    } else if (up != 1 && std::size_t(target) + 1 < items.size()) {
        macro->InsertAfterChild(items[std::size_t(target + 1)], *item);
        macro->RemoveChild(item);
    }
}

macroImportResult macroXml::importedEvents(const QByteArray& importPath, QList<macroEventInfo>* events)
{
    TiXmlDocument source;
    xmlReadResult read;
    TiXmlElement* imported = importedMacro(xmlLoadDocument(importPath, source, &read));
    // The Latin-1 reading rescues our own older files; a file from elsewhere
    // that is not UTF-8 is not a macro this program wrote.
    if (!imported || read.latin1Repaired || !allAttributesUtf8(imported))
        return macroImportResult::NoMacro;
    const std::vector<TiXmlElement*> items = itemsOf(imported);
    if (items.size() > std::size_t(macroLimits::maxEvents))
        return macroImportResult::TooManyEvents;
    if (!std::all_of(items.begin(), items.end(), allAttributesUtf8))
        return macroImportResult::NoMacro;
    events->clear();
    readMacroEvents(imported, *events);
    renewMarks(*events);
    if (const int clamped = clampDelays(*events)) {
        diagnostics::logFailure(delayClampText(), QFile::decodeName(importPath),
                                QStringLiteral("import, %1 value(s)").arg(clamped));
    }
    return macroImportResult::Imported;
}

bool macroXml::fitsReadCap(const QByteArray& path, const TiXmlDocument& doc)
{
    return ::fitsReadCap(path, doc);
}

// ---- Profiles ----

bool xmlInterface::InsertProFileNode(const QByteArray& path, const QByteArray& index, const QByteArray& name,
                                     const QByteArray& proFileAppName, const QByteArray& proFileAppIco)
{
    QMutexLocker locker(&m_lock);
    return editRoot(path, [&](TiXmlElement* root) {
        root->InsertEndChild(profileXml::newProfile(index, name, proFileAppName, proFileAppIco));
    });
}

bool xmlInterface::UpDateProFileInfo(const QByteArray& path, const QByteArray& profileKey, const QByteArray& name,
                                     const QByteArray& proFileAppName, const QByteArray& proFileAppIco)
{
    QMutexLocker locker(&m_lock);
    return editProfile(path, profileKey, [&](TiXmlElement* profile) {
        profileXml::setProfileInfo(profile, name, proFileAppName, proFileAppIco);
    });
}

void xmlInterface::SelectProFileInfo(const QByteArray& path, const QByteArray& profileKey, proFileInfo* info,
                                     xmlReadResult* result)
{
    if (!info)
        return;
    QMutexLocker locker(&m_lock);
    readProfile(path, profileKey, result, [&](TiXmlElement* profile) {
        copyAttribute(profile, "index", info->index);
        copyAttribute(profile, "name", info->name);
        copyAttribute(profile, "proFileAppName", info->proFileAppName);
        copyAttribute(profile, "proFileAppIco", info->proFileAppIco);
    });
}

bool xmlInterface::InsertKeyItem(const QByteArray& path, const QByteArray& profileKey, const QByteArray& keyCode,
                                 const QByteArray& keyChar, const QByteArray& operateType,
                                 const QByteArray& repeatNum, const QByteArray& mode, const QByteArray& Value)
{
    QMutexLocker locker(&m_lock);
    // A profile without its list of key items cannot take the key: saying so
    // beats saving the file unchanged and calling that success.
    return editProfileWithinCap(path, profileKey, [&](TiXmlElement* profile) {
        return profileXml::appendKeyItem(profile, {keyCode, keyChar, operateType, repeatNum, mode, Value});
    });
}

bool xmlInterface::DeleteKeyItem(const QByteArray& path, const QByteArray& profileKey, const QByteArray& keyCode)
{
    QMutexLocker locker(&m_lock);
    return editProfile(path, profileKey,
                       [&](TiXmlElement* profile) { profileXml::removeKeyItem(profile, keyCode); });
}

bool xmlInterface::DeleteKeyItem(const QByteArray& path, const QByteArray& profileKey, const QByteArray& keyCode,
                                 const QByteArray&)
{
    return DeleteKeyItem(path, profileKey, keyCode);
}

void xmlInterface::SelectKeyItem(const QByteArray& path, const QByteArray& profileKey, const QByteArray& keyCode,
                                 customKeyInfo* info, xmlReadResult* result)
{
    if (!info)
        return;
    QMutexLocker locker(&m_lock);
    readProfile(path, profileKey, result, [&](TiXmlElement* profile) {
        const TiXmlElement* item = firstItemWith(childNamed(profile, "macro"), "keyCode", keyCode);
        if (!item)
            return;
        readKeyItem(item, *info);
        clampStoredKeyItem(path, profileKey, *info);
    });
}

void xmlInterface::SelectAllKeyCodes(const QByteArray& path, const QByteArray& profileKey,
                                     QList<QByteArray>& keyCodes, xmlReadResult* result)
{
    QMutexLocker locker(&m_lock);
    readProfile(path, profileKey, result, [&](TiXmlElement* profile) {
        for (const TiXmlElement* item : itemsOf(childNamed(profile, "macro"))) {
            if (const char* code = item->Attribute("keyCode"))
                keyCodes.append(QByteArray(code));
        }
    });
}

namespace {

// A profile switch reads a profile's key items from a file that is mostly
// custom-light data: of the profiles' parts only the key items are built.
const xmlUnbuilt onlyKeyItems{3, "macro"};

} // namespace

void xmlInterface::SelectAllKeyItems(const QByteArray& path, const QByteArray& profileKey,
                                     QList<QByteArray>& keyCodes, QList<customKeyInfo>& items, xmlReadResult* result)
{
    QMutexLocker locker(&m_lock);
    readProfile(path, profileKey, result, [&](TiXmlElement* profile) {
        // A record per distinct code only: a damaged file may repeat one key
        // thousands of times, and each record is five kilobytes.
        QSet<QByteArray> seen;
        for (const TiXmlElement* item : itemsOf(childNamed(profile, "macro"))) {
            const char* code = item->Attribute("keyCode");
            if (!code)
                continue;
            keyCodes.append(QByteArray(code));
            if (seen.contains(keyCodes.last()))
                continue;
            seen.insert(keyCodes.last());
            items.append(customKeyInfo());
            customKeyInfo& info = items.last();
            copyRecordText(info.keyChar, "-1");
            copyRecordText(info.operateType, "-1");
            copyRecordText(info.repeatNum, "-1");
            copyRecordText(info.mode, "-1");
            copyRecordText(info.Value, "-1");
            readKeyItem(item, info);
            clampStoredKeyItem(path, profileKey, info);
        }
    }, &onlyKeyItems);
}

int xmlInterface::CountKeyItemsByValue(const QByteArray& path, const QByteArray& profileKey,
                                       const QByteArray& operateType, const QByteArray& value, xmlReadResult* result)
{
    QMutexLocker locker(&m_lock);
    int count = 0;
    const bool found = readProfile(path, profileKey, result, [&](TiXmlElement* profile) {
        count = profileXml::countKeyItems(profile, operateType, value);
    });
    return found ? count : -1;
}

bool xmlInterface::UpDateFunctionSetting(const QByteArray& path, const QByteArray& profileKey,
                                         const QByteArray& feature1, const QByteArray& feature2,
                                         const QByteArray& feature3, const QByteArray& feature4)
{
    QMutexLocker locker(&m_lock);
    return editProfileWithinCap(path, profileKey, [&](TiXmlElement* profile) {
        return profileXml::replaceFunctionSetting(profile, {feature1, feature2, feature3, feature4});
    });
}

unsigned long long xmlInterface::changeCount()
{
    return xmlSaveCount();
}

void xmlInterface::SelectFunctionSetting(const QByteArray& path, const QByteArray& profileKey,
                                         functionSettingInfo* info, xmlReadResult* result)
{
    if (!info)
        return;
    QMutexLocker locker(&m_lock);
    readProfile(path, profileKey, result, [&](TiXmlElement* profile) {
        TiXmlElement* function = childNamed(profile, "function");
        const TiXmlElement* setting = function ? function->FirstChildElement() : nullptr;
        if (!setting)
            return;
        copyAttribute(setting, "feature1", info->feature1);
        copyAttribute(setting, "feature2", info->feature2);
        copyAttribute(setting, "feature3", info->feature3);
        copyAttribute(setting, "feature4", info->feature4);
    });
}

bool xmlInterface::InsertBindMacro(const QByteArray& path, const QByteArray& profileKey,
                                   const QList<macroEventInfo>& events, const QByteArray& index,
                                   const QByteArray& name)
{
    QMutexLocker locker(&m_lock);
    return editProfileWithinCap(path, profileKey, [&](TiXmlElement* profile) {
        return profileXml::appendBoundMacro(profile, index, name, events);
    });
}

bool xmlInterface::DeleteBindMacro(const QByteArray& path, const QByteArray& profileKey, const QByteArray& index,
                                   const QByteArray& name)
{
    QMutexLocker locker(&m_lock);
    return editProfile(path, profileKey,
                       [&](TiXmlElement* profile) { profileXml::removeBoundMacro(profile, index, name); });
}

void xmlInterface::SelectBindMacroItems(const QByteArray& path, const QByteArray& profileKey,
                                        const QByteArray& macroKey, QList<macroEventInfo>& events,
                                        xmlReadResult* result)
{
    QMutexLocker locker(&m_lock);
    readProfile(path, profileKey, result, [&](TiXmlElement* profile) {
        const int from = events.size();
        readMacroEvents(childByIndex(childNamed(profile, "bindMacro"), macroKey, "macro"), events);
        if (const int clamped = clampDelays(events, from))
            reportClampOnce(path, "profile " + profileKey + ", bound macro " + macroKey, delayClampText(), clamped);
    });
}

bool xmlInterface::ExportProFileNode(const QByteArray& sourcePath, const QByteArray& targetPath,
                                     const QByteArray& profileKey)
{
    QMutexLocker locker(&m_lock);
    TiXmlDocument source;
    const TiXmlElement* profile = findProfile(xmlLoadDocument(sourcePath, source), profileKey);
    if (!profile)
        return false;
    TiXmlDocument target;
    TiXmlElement* root = xmlLoadDocument(targetPath, target);
    if (!root)
        return false;
    root->InsertEndChild(*profile);
    return xmlSaveDocument(targetPath, target, xmlFileAccess::OwnerOnly);
}

bool xmlInterface::ImportProFileNode(const QByteArray& profilePath, const QByteArray& importPath,
                                     const QByteArray& profileKey, LaunchKeys launchKeys)
{
    QMutexLocker locker(&m_lock);
    const std::unique_ptr<TiXmlElement> profile = SelectProFileNode(importPath, profileKey);
    if (!profile)
        return false;
    return editRoot(profilePath,
                    [&](TiXmlElement* root) { profileXml::appendImportedProfile(root, *profile, launchKeys); });
}

std::unique_ptr<TiXmlElement> xmlInterface::SelectProFileNode(const QByteArray& path, const QByteArray& profileKey,
                                                              xmlReadResult* result)
{
    QMutexLocker locker(&m_lock);
    std::unique_ptr<TiXmlElement> copy;
    readProfile(path, profileKey, result,
                [&](TiXmlElement* profile) { copy.reset(static_cast<TiXmlElement*>(profile->Clone())); });
    return copy;
}

// ---- Whole operations on a profile file, saved once ----

bool xmlInterface::EditProFileRoot(const QByteArray& path, const RootEdit& edit, const SavedRoot& saved)
{
    QMutexLocker locker(&m_lock);
    TiXmlDocument doc;
    TiXmlElement* root = xmlLoadDocument(path, doc);
    return saveEdited(path, doc, root, edit, saved);
}

bool xmlInterface::CreateProFileDocument(const QByteArray& path, const RootEdit& edit, const SavedRoot& saved)
{
    QMutexLocker locker(&m_lock);
    TiXmlDocument doc;
    TiXmlElement* root = newDocument(doc);
    return saveEdited(path, doc, root, edit, saved);
}

TiXmlElement* profileXml::findProfile(TiXmlElement* root, const QByteArray& key)
{
    return ::findProfile(root, key);
}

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

namespace {

TiXmlElement customLedItemElement(const customLedItemInfo& item)
{
    TiXmlElement element("item");
    element.SetAttribute("keyCode", recordText(item.keyCode).constData());
    element.SetAttribute("codeName", recordText(item.codeName).constData());
    writeIntFields(element, kLedItemFields, item);
    return element;
}

} // namespace

bool profileXml::appendCustomLedItem(TiXmlElement* profile, const QByteArray& presetKey,
                                     const customLedItemInfo& item)
{
    TiXmlElement* preset = customLedPreset(profile, presetKey);
    if (!preset)
        return false;
    preset->InsertEndChild(customLedItemElement(item));
    return true;
}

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

void profileXml::setProfileInfo(TiXmlElement* profile, const QByteArray& name, const QByteArray& proFileAppName,
                                const QByteArray& proFileAppIco)
{
    profile->SetAttribute("name", name.constData());
    profile->SetAttribute("proFileAppName", proFileAppName.constData());
    profile->SetAttribute("proFileAppIco", proFileAppIco.constData());
}

bool profileXml::removeNode(TiXmlElement* root, const QByteArray& key)
{
    TiXmlElement* node = childByIndex(root, key);
    return node && root->RemoveChild(node);
}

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

void profileXml::appendImportedProfile(TiXmlElement* root, const TiXmlElement& profile,
                                       xmlInterface::LaunchKeys launchKeys)
{
    TiXmlElement copy(profile);
    if (launchKeys == xmlInterface::LaunchKeys::Leave) {
        TiXmlElement* keys = childNamed(&copy, "macro");
        for (TiXmlElement* item : itemsOf(keys)) {
            if (xmlReadNumber(item->Attribute("operateType")) == OperateOpenApp)
                keys->RemoveChild(item);
        }
    }
    // An index the file may already use makes way for one after its greatest.
    const char* own = profile.Attribute("index");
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

// ---- Light items, custom colours, custom lights ----

bool xmlInterface::InsertLightItem(const QByteArray& path, const QByteArray& profileKey, const colorInfoData& data)
{
    QMutexLocker locker(&m_lock);
    return editProfile(path, profileKey, [&](TiXmlElement* profile) { profileXml::appendLightItem(profile, data); });
}

bool xmlInterface::SelectLightItem(const QByteArray& path, const QByteArray& profileKey, int zone, int ledType,
                                   colorInfoData* data, xmlReadResult* result)
{
    QMutexLocker locker(&m_lock);
    bool exists = false;
    readProfile(path, profileKey, result, [&](TiXmlElement* profile) {
        const TiXmlElement* item = lightItem(profile, zone, ledType);
        exists = item != nullptr;
        if (item && data)
            readIntFields(item, kLightFields, *data);
    });
    return exists;
}

bool xmlInterface::UpDateLightItem(const QByteArray& path, const QByteArray& profileKey, int zone, int ledType,
                                   const colorInfoData& data)
{
    QMutexLocker locker(&m_lock);
    return editProfile(path, profileKey,
                       [&](TiXmlElement* profile) { profileXml::updateLightItem(profile, zone, ledType, data); });
}

bool xmlInterface::IsLightItemExist(const QByteArray& path, const QByteArray& profileKey, int zone, int ledType,
                                    xmlReadResult* result)
{
    return SelectLightItem(path, profileKey, zone, ledType, nullptr, result);
}

bool xmlInterface::InsertCustomColor(const QByteArray& path, const QByteArray& profileKey, int index,
                                     int actionStatus, int colorR, int colorG, int colorB, int transparentNum)
{
    customColorInfo color;
    color.index = index;
    color.actionStatus = actionStatus;
    color.colorR = colorR;
    color.colorG = colorG;
    color.colorB = colorB;
    color.transparentNum = transparentNum;
    return InsertCustomColor(path, profileKey, color);
}

bool xmlInterface::InsertCustomColor(const QByteArray& path, const QByteArray& profileKey,
                                     const customColorInfo& color)
{
    QMutexLocker locker(&m_lock);
    return editProfile(path, profileKey,
                       [&](TiXmlElement* profile) { profileXml::appendCustomColor(profile, color); });
}

void xmlInterface::SelectAllCustomColors(const QByteArray& path, const QByteArray& profileKey,
                                         QList<customColorInfo>& colors, xmlReadResult* result)
{
    QMutexLocker locker(&m_lock);
    readProfile(path, profileKey, result, [&](TiXmlElement* profile) {
        for (const TiXmlElement* item : itemsOf(childNamed(profile, "customColor"))) {
            customColorInfo color;
            readIntFields(item, kCustomColorFields, color);
            colors.append(color);
        }
    });
}

bool xmlInterface::DeleteCustomColor(const QByteArray& path, const QByteArray& profileKey, const QByteArray& index)
{
    QMutexLocker locker(&m_lock);
    return editProfile(path, profileKey,
                       [&](TiXmlElement* profile) { profileXml::removeCustomColor(profile, index); });
}

bool xmlInterface::InsertCustomLed(const QByteArray& path, const QByteArray& profileKey, const QByteArray& index,
                                   const QByteArray& name, const QByteArray& isUsing, int usingFlagIndex)
{
    QMutexLocker locker(&m_lock);
    return editProfile(path, profileKey, [&](TiXmlElement* profile) {
        profileXml::appendCustomLed(profile, index, name, isUsing, usingFlagIndex);
    });
}

bool xmlInterface::InsertCustomLedItem(const QByteArray& path, const QByteArray& profileKey,
                                       const QByteArray& presetKey, const customLedItemInfo& item)
{
    QMutexLocker locker(&m_lock);
    return editProfile(path, profileKey, [&](TiXmlElement* profile) {
        profileXml::appendCustomLedItem(profile, presetKey, item);
    });
}

void xmlInterface::SelectAllCustomLeds(const QByteArray& path, const QByteArray& profileKey,
                                       QList<customLedInfo>& leds, xmlReadResult* result)
{
    QMutexLocker locker(&m_lock);
    readProfile(path, profileKey, result, [&](TiXmlElement* profile) {
        TiXmlElement* lights = childNamed(profile, "customLight");
        for (const TiXmlElement* e = childNamed(lights, "customLed"); e; e = e->NextSiblingElement("customLed")) {
            customLedInfo led;
            copyAttribute(e, "index", led.index);
            copyAttribute(e, "name", led.name);
            copyAttribute(e, "isUsing", led.isUsing);
            if (const char* slot = e->Attribute("usingFlagIndex"))
                led.usingFlagIndex = xmlReadNumber(slot);
            leds.append(led);
        }
    });
}

void xmlInterface::SelectCustomLedItems(const QByteArray& path, const QByteArray& profileKey,
                                        const QByteArray& presetKey, QList<customLedItemInfo>& items,
                                        xmlReadResult* result)
{
    QMutexLocker locker(&m_lock);
    readProfile(path, profileKey, result, [&](TiXmlElement* profile) {
        for (const TiXmlElement* e : itemsOf(customLedPreset(profile, presetKey))) {
            customLedItemInfo item;
            readLedItem(e, item);
            items.append(item);
        }
    });
}

bool xmlInterface::UpDateCustomLedName(const QByteArray& path, const QByteArray& profileKey,
                                       const QByteArray& presetKey, const QByteArray& name)
{
    QMutexLocker locker(&m_lock);
    return editProfile(path, profileKey,
                       [&](TiXmlElement* profile) { profileXml::renameCustomLed(profile, presetKey, name); });
}

bool xmlInterface::UpDateCustomLedUsing(const QByteArray& path, const QByteArray& profileKey,
                                        const QByteArray& presetKey, const QByteArray& isUsing, int usingFlagIndex)
{
    QMutexLocker locker(&m_lock);
    return editProfile(path, profileKey, [&](TiXmlElement* profile) {
        profileXml::setCustomLedUsing(profile, presetKey, isUsing, usingFlagIndex);
    });
}

int xmlInterface::SelectUsingCustomLedIndex(const QByteArray& path, const QByteArray& profileKey, xmlReadResult* result)
{
    QMutexLocker locker(&m_lock);
    int index = -1;
    readProfile(path, profileKey, result, [&](TiXmlElement* profile) {
        TiXmlElement* lights = childNamed(profile, "customLight");
        for (const TiXmlElement* e = childNamed(lights, "customLed"); e; e = e->NextSiblingElement("customLed")) {
            const char* slot = e->Attribute("usingFlagIndex");
            if (slot && (xmlReadNumber(slot) == 0 || xmlReadNumber(slot) == 1)) {
                index = xmlReadNumber(e->Attribute("index"));
                return;
            }
        }
    });
    return index;
}

bool xmlInterface::ClearCustomLedItems(const QByteArray& path, const QByteArray& profileKey,
                                       const QByteArray& presetKey)
{
    QMutexLocker locker(&m_lock);
    return editProfile(path, profileKey, [&](TiXmlElement* profile) {
        if (TiXmlElement* preset = customLedPreset(profile, presetKey))
            preset->Clear();
    });
}

void xmlInterface::SelectDefaultCustomLedItems(const QByteArray& path, const QByteArray& presetKey,
                                               QList<customLedItemInfo>& items, xmlReadResult* result)
{
    QMutexLocker locker(&m_lock);
    readRoot(path, result, [&](TiXmlElement* root) {
        for (const TiXmlElement* e : itemsOf(childByIndex(root, presetKey, "customLed"))) {
            customLedItemInfo item;
            readLedItem(e, item);
            items.append(item);
        }
    });
}

// ---- Built-in device list ----

void xmlInterface::SelectHidList(const QByteArray& path, QList<hidListItem>& items, xmlReadResult* result)
{
    QMutexLocker locker(&m_lock);
    readRoot(path, result, [&](TiXmlElement* root) {
        for (const TiXmlElement* e = root->FirstChildElement(); e; e = e->NextSiblingElement()) {
            hidListItem item;
            copyAttribute(e, "hidType", item.hidType);
            copyAttribute(e, "hidName", item.hidName);
            if (const char* keys = e->Attribute("keyNum"))
                item.keyNum = xmlReadNumber(keys);
            copyAttribute(e, "productName", item.productName);
            copyAttribute(e, "likeName", item.likeName);
            items.append(item);
        }
    });
}
