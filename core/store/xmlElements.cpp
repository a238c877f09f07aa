// What every part of the store reads and finds the same way: attributes
// matched and copied into records, the children and items of an element, a
// profile's light zones and custom-light presets, the check that a document
// stays within what the store reads back, and the one log line of a number
// clamped for the macro player. The operations on files (xmlInterface.cpp) and
// the element edits of the macro library (macroXml.cpp) and of the profiles
// (profileXml.cpp) share these, so a file reads alike whichever door took it.

#include "xmlElements.h"

#include "diagnostics.h"
#include "xmlFileIo.h"

#include <QFile>
#include <QMutex>
#include <QMutexLocker>
#include <QSet>

namespace xmlElements {

namespace {

// Only attributes that are present are copied; a missing one leaves the field as it was, empty in
// a fresh record.
void readMacroEvent(const TiXmlElement* e, macroEventInfo& event)
{
    copyAttribute(e, "mark", event.mark);
    copyAttribute(e, "delay", event.delay);
    copyAttribute(e, "type", event.type);
    copyAttribute(e, "keyCode", event.keyCode);
    copyAttribute(e, "codeName", event.codeName);
    copyAttribute(e, "operateExplain", event.operateExplain);
}

} // namespace

bool equalsText(const char* value, const QByteArray& key)
{
    // A missing attribute (null) never matches, not even an empty key.
    return value && key == value;
}

bool attributeEquals(const TiXmlElement* e, const char* name, const QByteArray& key)
{
    return equalsText(e->Attribute(name), key);
}

void readKeyItem(const TiXmlElement* item, customKeyInfo& info)
{
    copyAttribute(item, "keyCode", info.keyCode);
    copyAttribute(item, "keyChar", info.keyChar);
    copyAttribute(item, "operateType", info.operateType);
    copyAttribute(item, "repeatNum", info.repeatNum);
    copyAttribute(item, "mode", info.mode);
    // Value holds at most 5119 bytes, so a longer attribute is cut at a character boundary.
    copyAttribute(item, "Value", info.Value);
}

void readLedItem(const TiXmlElement* e, customLedItemInfo& item)
{
    copyAttribute(e, "keyCode", item.keyCode);
    copyAttribute(e, "codeName", item.codeName);
    // Numbers go through xmlReadNumber, so "abc" reads 0 and huge values saturate; absent
    // attributes keep the record's value.
    readIntFields(e, kLedItemFields, item);
}

TiXmlElement* childByIndex(TiXmlElement* parent, const QByteArray& key, const char* name)
{
    // A null parent gives no match, and a null name accepts any element name.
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
    // Only direct children named item, in document order; other elements between them are passed
    // over.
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

TiXmlElement* lightZone(TiXmlElement* profile, int zone)
{
    static const char* const names[] = {"light0", "light1", "light2"};
    // A zone outside 0 to 2 gives null instead of indexing past the names.
    return zone >= 0 && zone <= 2 ? childNamed(profile, names[zone]) : nullptr;
}

TiXmlElement* lightItem(TiXmlElement* profile, int zone, int ledType)
{
    for (TiXmlElement* item : itemsOf(lightZone(profile, zone))) {
        const char* type = item->Attribute("ledType");
        // ledType is compared as a number, so "03" or " 3" match 3; an item without ledType is
        // skipped.
        if (type && xmlReadNumber(type) == ledType)
            return item;
    }
    return nullptr;
}

TiXmlElement* customLedPreset(TiXmlElement* profile, const QByteArray& presetKey)
{
    // A profile without customLight makes childNamed return null, which childByIndex treats as no
    // match.
    return childByIndex(childNamed(profile, "customLight"), presetKey, "customLed");
}

bool fitsReadCap(const QByteArray& path, const TiXmlDocument& doc)
{
    const qint64 size = xmlPrintedSize(doc);
    // A printed size equal to the limit still passes.
    if (size <= xmlMaxFileSize())
        return true;
    diagnostics::logFailure(QStringLiteral("-------------- *** XML save refused"), QFile::decodeName(path),
                            QStringLiteral("%1 bytes would pass the read limit of %2 bytes")
                                .arg(size)
                                .arg(xmlMaxFileSize()));
    return false;
}

void reportClampOnce(const QByteArray& path, const QByteArray& where, const QString& what, int count)
{
    // The set lasts the whole run, so each message, path and place is logged at most once; the
    // mutex makes the lookup and the insert one step.
    static QMutex mutex;
    static QSet<QByteArray> reported;
    {
        QMutexLocker locker(&mutex);
        // The newlines keep path "ab" with place "c" apart from path "a" with place "bc".
        const QByteArray key = what.toUtf8() + '\n' + path + '\n' + where;
        if (reported.contains(key))
            return;
        reported.insert(key);
    }
    // The log line is written after the lock is released, so logging does not hold other callers.
    diagnostics::logFailure(what, QFile::decodeName(path),
                            QStringLiteral("%1, %2 value(s)").arg(QString::fromUtf8(where)).arg(count));
}

const QString& delayClampText()
{
    // Built once from maxDelayMs, so it reads "0-60000 ms".
    static const QString text = QStringLiteral("Macro delays out of range clamped to 0-%1 ms").arg(macroLimits::maxDelayMs);
    return text;
}

int clampDelays(QList<macroEventInfo>& events, int from)
{
    int clamped = 0;
    for (int i = from; i < events.size(); ++i) {
        // Example: "-5" becomes "0", "70000" becomes "60000", "99999999999" saturates and becomes
        // "60000", and "abc" reads 0 and is left as it is.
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
    // Events are appended after any already in the list; a null macro adds none.
    for (const TiXmlElement* item : itemsOf(macro)) {
        macroEventInfo event;
        readMacroEvent(item, event);
        events.append(event);
    }
}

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

} // namespace xmlElements
