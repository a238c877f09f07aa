// Reader of the model manifest and the agreement checks built on it.

#include "modelManifest.h"

#include <QFile>
#include <QHash>
#include <QSet>

#include <algorithm>

namespace modelManifest {

// The text of resources/models.txt, compiled in (modelManifestText.cpp).
QByteArray builtInText();

namespace {

// Each model line has exactly six space-separated fields: name, type, key count, alias, listed and
// layout.
constexpr int kFieldCount = 6;
// A lighting line has six fields: the word lighting, then key count, LED count, table set, music
// columns and custom light.
constexpr int kLightingFieldCount = 6;
// A side line has three fields: the word side, the model and its side layout.
constexpr int kSideFieldCount = 3;
// The 132 grid cells and their 22 columns bound the LED count and the music columns of a lighting
// line.
constexpr int kGridCells = 132;
constexpr int kGridColumns = 22;

// A number in range, or an error naming the field.
QString readNumber(const QString& text, const char* field, int low, int high, int* value)
{
    // A text that does not convert, such as "12a", leaves ok false and is reported, whatever value
    // toInt gave.
    bool ok = false;
    *value = text.toInt(&ok);
    if (!ok || *value < low || *value > high)
        return QStringLiteral("%1 \"%2\" is not a number from %3 to %4").arg(QLatin1String(field), text).arg(low).arg(high);
    return QString();
}

// "lighting keys leds tables music customLight"
QString parseLighting(const QStringList& fields, Lighting* lighting)
{
    // Checks run in field order, and each one runs only while no earlier error is set, so only the
    // first problem of a line is reported.
    if (fields.size() != kLightingFieldCount)
        return QStringLiteral("expected %1 fields in a lighting line, found %2").arg(kLightingFieldCount).arg(fields.size());
    // For example "lighting 108 104 108 22 full108.xml" passes: 108 keys, 104 LEDs within 132,
    // table set 108 is known, and 22 music columns within 22.
    QString error = readNumber(fields[1], "key count", 1, 255, &lighting->keys);
    if (error.isEmpty())
        error = readNumber(fields[2], "LED count", 1, kGridCells, &lighting->leds);
    // A table field that is not a number converts to 0, which is not a table set, so it is
    // reported here.
    if (error.isEmpty() && !lightTableSets().contains(fields[3].toInt()))
        error = QStringLiteral("no light tables for \"%1\"").arg(fields[3]);
    // The table value is stored even when the line has failed, but parse drops a failed line, so
    // the value is never used.
    lighting->tables = fields[3].toInt();
    if (error.isEmpty())
        error = readNumber(fields[4], "music columns", 1, kGridColumns, &lighting->musicColumns);
    lighting->customLight = fields[5];
    if (error.isEmpty() && !lighting->customLight.endsWith(QLatin1String(".xml")))
        error = QStringLiteral("custom light \"%1\" is not an .xml file").arg(lighting->customLight);
    return error;
}

// "side model layout"
QString parseSide(const QStringList& fields, SideLight* side)
{
    if (fields.size() != kSideFieldCount)
        return QStringLiteral("expected %1 fields in a side line, found %2").arg(kSideFieldCount).arg(fields.size());
    // The model name is not checked against the model lines, so a side line may name a model the
    // manifest does not list.
    side->model = fields[1];
    if (fields[2] == QLatin1String("left-right"))
        side->layout = SideLayout::LeftRight;
    else if (fields[2] == QLatin1String("bottom"))
        side->layout = SideLayout::Bottom;
    else
        return QStringLiteral("unknown side layout \"%1\"").arg(fields[2]);
    return QString();
}

bool parseLayout(const QString& text, Layout* layout)
{
    // A dash stands for no layout. Any other text outside these four names makes the caller report
    // the line.
    static const QHash<QString, Layout> names{{QStringLiteral("-"), Layout::None},
                                              {QStringLiteral("full"), Layout::Full},
                                              {QStringLiteral("no-media-keys"), Layout::NoMediaKeys},
                                              {QStringLiteral("tenkeyless"), Layout::Tenkeyless}};
    const auto it = names.constFind(text);
    if (it == names.constEnd())
        return false;
    *layout = it.value();
    return true;
}

// Empty when the line is sound, else what is wrong with it.
QString parseLine(const QString& line, Entry* entry)
{
    // The caller has already simplified the line, so single spaces separate the fields.
    // SkipEmptyParts still guards against empty fields.
    const QStringList fields = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (fields.size() != kFieldCount)
        return QStringLiteral("expected %1 fields, found %2").arg(kFieldCount).arg(fields.size());
    entry->name = fields[0];
    entry->type = fields[1];
    if (entry->type != QLatin1String("keyboard") && entry->type != QLatin1String("mouse"))
        return QStringLiteral("type \"%1\" is neither keyboard nor mouse").arg(entry->type);
    bool ok = false;
    entry->keys = fields[2].toInt(&ok);
    if (!ok || entry->keys <= 0)
        return QStringLiteral("key count \"%1\" is not a positive number").arg(fields[2]);
    // A dash in the alias field means no alias, stored as an empty string so it compares equal to
    // a device list item without one.
    entry->alias = fields[3] == QLatin1String("-") ? QString() : fields[3];
    if (fields[4] != QLatin1String("yes") && fields[4] != QLatin1String("no"))
        return QStringLiteral("listed \"%1\" is neither yes nor no").arg(fields[4]);
    entry->listed = fields[4] == QLatin1String("yes");
    if (!parseLayout(fields[5], &entry->layout))
        return QStringLiteral("unknown layout \"%1\"").arg(fields[5]);
    return QString();
}

}  // namespace

const QVector<int>& lightTableSets()
{
    // These are the only values the table field of a lighting line may take.
    static const QVector<int> sets{61, 84, 87, 104, 108};
    return sets;
}

// Lines are dispatched on their first word. lighting and side lines go to their own parsers, and
// every other line is read as a model. A model named lighting or side can therefore never be
// listed.
Manifest parse(const QByteArray& text)
{
    Manifest manifest;
    QSet<QString> seen;
    QSet<int> lightingSeen;
    QSet<QString> sideSeen;
    const QList<QByteArray> lines = text.split('\n');
    for (int i = 0; i < lines.size(); ++i) {
        // simplified() trims the text and collapses runs of whitespace, including a trailing
        // carriage return, so a blank line becomes empty and the first field is never empty.
        const QString line = QString::fromUtf8(lines[i]).simplified();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const auto fail = [&](const QString& what) {
            // i is zero-based, so line i + 1 is the number an editor shows for the faulty line.
            manifest.errors.append(QStringLiteral("models.txt:%1: %2").arg(i + 1).arg(what));
        };
        const QStringList fields = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (fields[0] == QLatin1String("lighting")) {
            Lighting lighting;
            const QString error = parseLighting(fields, &lighting);
            if (!error.isEmpty())
                fail(error);
            else if (lightingSeen.contains(lighting.keys))
                fail(QStringLiteral("key count %1 has a second lighting line").arg(lighting.keys));
            else
                lightingSeen.insert(lighting.keys), manifest.lighting.append(lighting);
            continue;
        }
        if (fields[0] == QLatin1String("side")) {
            SideLight side;
            const QString error = parseSide(fields, &side);
            if (!error.isEmpty())
                fail(error);
            else if (sideSeen.contains(side.model))
                fail(QStringLiteral("model %1 has a second side line").arg(side.model));
            else
                sideSeen.insert(side.model), manifest.sideLights.append(side);
            continue;
        }
        Entry entry;
        // The whole line is passed, and parseLine splits it again into the same fields.
        const QString error = parseLine(line, &entry);
        if (!error.isEmpty()) {
            fail(error);
        } else if (seen.contains(entry.name)) {
            fail(QStringLiteral("model %1 is listed twice").arg(entry.name));
        } else {
            seen.insert(entry.name);
            manifest.entries.append(entry);
        }
    }
    return manifest;
}

Manifest read(const QString& path)
{
    // An unreadable file gives a manifest with one error and no entries, so callers see the
    // failure through errors just as they would a bad line.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        Manifest manifest;
        manifest.errors.append(QStringLiteral("%1: %2").arg(path, file.errorString()));
        return manifest;
    }
    return parse(file.readAll());
}

Manifest readProjectManifest()
{
    // The path is fixed at build time by this macro.
    return read(QStringLiteral(QUORIX_MODEL_MANIFEST));
}

const Manifest& builtIn()
{
    // The function-local static is parsed on the first call only. Every later call returns the
    // same object, so the pointers that lightingFor and sideLightFor return from it stay valid.
    static const Manifest manifest = parse(builtInText());
    return manifest;
}

const Lighting* lightingFor(const Manifest& manifest, int keys)
{
    // This is a linear search that returns a pointer into manifest.lighting. The pointer stays
    // valid only while that manifest lives unchanged. parse rejects a second line for a key count,
    // so at most one line matches.
    for (const Lighting& l : manifest.lighting)
        if (l.keys == keys)
            return &l;
    return nullptr;
}

const SideLight* sideLightFor(const Manifest& manifest, const QString& model)
{
    for (const SideLight& s : manifest.sideLights)
        if (s.model == model)
            return &s;
    return nullptr;
}

QStringList checkLighting(const Manifest& manifest, const QStringList& customLightFiles)
{
    QStringList problems;
    // Only keyboards need a lighting line. Mouse entries are skipped.
    for (const Entry& e : manifest.entries)
        if (e.type == QLatin1String("keyboard") && !lightingFor(manifest, e.keys))
            problems.append(QStringLiteral("model %1 has %2 keys, for which there is no lighting line").arg(e.name).arg(e.keys));
    for (const Lighting& l : manifest.lighting)
        if (!customLightFiles.contains(l.customLight))
            problems.append(QStringLiteral("the custom light %1 of %2 keys is not built in").arg(l.customLight).arg(l.keys));
    return problems;
}

QStringList layoutModels(const Manifest& manifest)
{
    QStringList names;
    for (const Entry& e : manifest.entries) {
        if (e.layout != Layout::None)
            names.append(e.name);
    }
    return names;
}

// Only entries marked listed take part, and they keep manifest order, so an item's index can be
// compared with its entry's position among them.
QStringList compareWithDeviceList(const Manifest& manifest, const QVector<DeviceListItem>& items)
{
    QStringList problems;
    QVector<const Entry*> listed;
    for (const Entry& e : manifest.entries) {
        if (e.listed)
            listed.append(&e);
    }
    QSet<QString> itemNames;
    for (int i = 0; i < items.size(); ++i) {
        const DeviceListItem& item = items[i];
        // A duplicate item name is reported and still compared below, so its position and fields
        // may be reported as well.
        if (itemNames.contains(item.name))
            problems.append(QStringLiteral("hidList.xml names %1 twice").arg(item.name));
        itemNames.insert(item.name);
        const auto entry = std::find_if(listed.cbegin(), listed.cend(),
                                        [&](const Entry* e) { return e->name == item.name; });
        if (entry == listed.cend()) {
            problems.append(QStringLiteral("hidList.xml names %1, which the manifest does not list").arg(item.name));
            continue;
        }
        const Entry& e = **entry;
        // Positions count only among listed entries. For example, if the manifest lists A, B and
        // the device list has B first, B is reported at item 1 against 2, and A at item 2 against
        // 1.
        if (entry - listed.cbegin() != i)
            problems.append(QStringLiteral("hidList.xml has %1 at item %2, the manifest at %3")
                                .arg(item.name).arg(i + 1).arg(entry - listed.cbegin() + 1));
        // A device list item must match in type, key count and alias, and must carry no product
        // name.
        if (item.type != e.type || item.keys != e.keys || item.alias != e.alias || !item.productName.isEmpty())
            problems.append(QStringLiteral("hidList.xml describes %1 as %2/%3/\"%4\"/\"%5\", the manifest as %6/%7/\"\"/\"%8\"")
                                .arg(item.name, item.type).arg(item.keys).arg(item.productName, item.alias)
                                .arg(e.type).arg(e.keys).arg(e.alias));
    }
    // This is the reverse check: listed models with no device list item.
    for (const Entry* e : listed) {
        if (!itemNames.contains(e->name))
            problems.append(QStringLiteral("the manifest lists %1, which hidList.xml does not name").arg(e->name));
    }
    return problems;
}

QStringList compareWithLayoutNames(const Manifest& manifest, const QStringList& found, const QString& what)
{
    QStringList problems;
    // The expected names are the models whose layout is not None, in manifest order.
    const QStringList expected = layoutModels(manifest);
    for (const QString& name : expected) {
        if (!found.contains(name))
            problems.append(QStringLiteral("model %1 has no %2").arg(name, what));
    }
    QSet<QString> seen;
    for (const QString& name : found) {
        // A repeated name is reported once for each extra occurrence. Its first occurrence is
        // still checked against the expected models.
        if (seen.contains(name))
            problems.append(QStringLiteral("%1 of %2 found twice").arg(what, name));
        else if (!expected.contains(name))
            problems.append(QStringLiteral("%1 of %2, a model without a layout in the manifest").arg(what, name));
        seen.insert(name);
    }
    return problems;
}

}  // namespace modelManifest
