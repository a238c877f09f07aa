// The macro library's elements and the edits of its writers, on a loaded
// document: a macro built from events, its events read back, renamed, removed,
// appended, deleted by mark, changed and moved, and the events an import file
// gives. The library's operations on a path (xmlInterface.cpp) and the macro
// library store that keeps the document loaded (macroLibraryStore.cpp) both
// edit with these, so either writes the same bytes.

#include "macroXml.h"

#include "diagnostics.h"
#include "profileXml.h"
#include "xmlElements.h"
#include "xmlFileIo.h"

#include <QFile>
#include <QUuid>

#include <algorithm>
#include <vector>

using namespace xmlElements;

namespace {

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

} // namespace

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
    return xmlElements::fitsReadCap(path, doc);
}
