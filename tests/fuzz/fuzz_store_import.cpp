// Feeds arbitrary bytes to the store as a file chosen for profile import and
// for macro import, then works with what was imported the way the device page
// and the macro page do. Also holds the store's nesting check against what
// TinyXML itself builds from the same bytes.

#include "xmlFileIo.h"
#include "xmlInterface.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// One temporary folder holds the chosen import file and the store's files for the whole run, with
// /dev/shm used when it exists; the paths are kept as encoded bytes because the store takes file
// names as QByteArray, and the one store object is shared by every input.
struct Workspace {
    QTemporaryDir dir{QDir(QFile::exists("/dev/shm") ? "/dev/shm" : QDir::tempPath()).filePath("quorix-fuzz-XXXXXX")};
    QByteArray importFile = QFile::encodeName(dir.filePath("chosen.xml"));
    QByteArray profileFile = QFile::encodeName(dir.filePath("quorixProFile.xml"));
    QByteArray macroFile = QFile::encodeName(dir.filePath("quorixMacro.xml"));
    QByteArray exportFile = QFile::encodeName(dir.filePath("export.xml"));
    xmlInterface store;
};

// Destroyed at exit, which removes its folder.
Workspace& workspace()
{
    // Built on first call; LLVMFuzzerInitialize calls this so the folder exists before the first
    // input.
    static Workspace w;
    return w;
}

// Drops every Qt message, so the store's logging of bad input does not flood the fuzzer's output.
void silent(QtMsgType, const QMessageLogContext&, const QString&) {}

// Runs each query the store has for one profile, feeding values read back (key codes, key values,
// LED indexes) into the next queries, so whatever the import let through reaches every reader.
void readWholeProfile(xmlInterface& store, const QByteArray& file, const QByteArray& profile)
{
    proFileInfo info;
    store.SelectProFileInfo(file, profile, &info);
    QList<QByteArray> codes;
    store.SelectAllKeyCodes(file, profile, codes);
    for (const QByteArray& code : codes) {
        customKeyInfo key;
        store.SelectKeyItem(file, profile, code, &key);
        store.CountKeyItemsByValue(file, profile, recordText(key.operateType), recordText(key.Value));
        QList<macroEventInfo> bound;
        store.SelectBindMacroItems(file, profile, recordText(key.Value), bound);
    }
    functionSettingInfo setting;
    store.SelectFunctionSetting(file, profile, &setting);
    QList<customColorInfo> colors;
    store.SelectAllCustomColors(file, profile, colors);
    QList<customLedInfo> leds;
    store.SelectAllCustomLeds(file, profile, leds);
    for (const customLedInfo& led : leds) {
        QList<customLedItemInfo> items;
        store.SelectCustomLedItems(file, profile, recordText(led.index), items);
    }
    store.SelectUsingCustomLedIndex(file, profile);
    // Zones 0 to 2 with item 2; a light that reads back is written back unchanged, which exercises
    // the writer on imported data.
    for (int zone = 0; zone < 3; ++zone) {
        colorInfoData light;
        if (store.SelectLightItem(file, profile, zone, 2, &light))
            store.UpDateLightItem(file, profile, zone, 2, light);
    }
}

// Starts from a fresh profile file holding one default profile, imports from the chosen file, then
// reads and exports every profile now in the store.
void importProfiles(Workspace& w)
{
    w.store.CreateXmlFile(w.profileFile);
    w.store.InsertProFileNode(w.profileFile, "1", "Profile1", "", "");
    int imported = 0;
    for (const auto& node : w.store.SelectAllNodes(w.importFile)) {
        // Stops when the fifth node comes up, so at most four nodes are imported: with six nodes,
        // nodes 0 to 3 go in.
        if (imported++ == 4)
            break;
        w.store.ImportProFileNode(w.profileFile, w.importFile, node.first);
    }
    for (const auto& node : w.store.SelectAllNodes(w.profileFile)) {
        readWholeProfile(w.store, w.profileFile, node.first);
        // The export file is made again for each profile, so each export starts from an empty
        // file.
        w.store.CreateXmlFile(w.exportFile);
        w.store.ExportProFileNode(w.profileFile, w.exportFile, node.first);
    }
}

void importMacro(Workspace& w)
{
    w.store.CreateXmlFile(w.macroFile);
    w.store.InsertMacroNode(w.macroFile, "1", "Macro1");
    const xmlNodeMap macros = w.store.SelectAllNodes(w.importFile);
    // The node with the greatest key in the map, or an empty name when the file has none.
    const QByteArray last = macros.empty() ? QByteArray() : macros.rbegin()->first;
    QList<macroEventInfo> events;
    w.store.SelectAll(w.importFile, last, "", events);
    w.store.InsertItems(w.macroFile, events, "1");
    for (const macroEventInfo& e : events) {
        // Each event is updated and then moved, and afterwards the first one is deleted, before
        // the whole macro is read back.
        w.store.UpDateItem(w.macroFile, "1", recordText(e.mark), 1, e);
        w.store.MoveItem(w.macroFile, "1", recordText(e.mark), 1, 0);
    }
    if (!events.isEmpty())
        w.store.DeleteItem(w.macroFile, "1", recordText(events.first().mark));
    QList<macroEventInfo> back;
    w.store.SelectAll(w.macroFile, "1", "Macro1", back);
}

void readAsBuiltInFile(Workspace& w)
{
    QList<hidListItem> devices;
    w.store.SelectHidList(w.importFile, devices);
    QList<customLedItemInfo> items;
    w.store.SelectDefaultCustomLedItems(w.importFile, "0", items);
}

// Walks the tree with its own stack instead of recursion, so a deeply nested input cannot overflow
// the call stack; the document is depth 0, so "<a><b/></a>" gives 2.
int elementDepth(const TiXmlNode& top)
{
    int deepest = 0;
    std::vector<std::pair<const TiXmlNode*, int>> pending{{&top, 0}};
    while (!pending.empty()) {
        const auto [node, depth] = pending.back();
        pending.pop_back();
        deepest = std::max(deepest, depth);
        for (const TiXmlElement* e = node->FirstChildElement(); e; e = e->NextSiblingElement())
            pending.emplace_back(e, depth + 1);
    }
    return deepest;
}

// The loader refuses deep files by the nesting that xmlParseNesting finds, so
// it must find every element TinyXML opens. Where it finds the bytes shallow
// enough to parse safely, TinyXML's tree must nest as deep: its open elements,
// plus at most one element closed in its start tag below them.
void checkNestingAgainstTinyXml(const std::uint8_t* data, std::size_t size)
{
    constexpr int kShallow = 64;
    std::string text(reinterpret_cast<const char*>(data), size);
    // Cuts the text at the first NUL byte, since both parsers read a C string.
    text.resize(std::strlen(text.c_str()));
    text.append(3, '\0');
    const int found = xmlParseNesting(text.c_str(), kShallow);
    // Past this depth the loader refuses the file, so TinyXML is not run on it.
    if (found > kShallow)
        return;
    TiXmlDocument doc;
    doc.Parse(text.c_str(), nullptr, TIXML_DEFAULT_ENCODING);
    const int built = elementDepth(doc);
    // A found depth of 2 accepts a built depth of 2 or 3; anything else aborts, which the fuzzer
    // reports as a crash.
    if (built < found || built > found + 1) {
        std::fprintf(stderr, "nesting found %d, TinyXML built %d\n", found, built);
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    qInstallMessageHandler(silent);
    workspace();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    checkNestingAgainstTinyXml(data, size);

    Workspace& w = workspace();
    QFile file(QFile::decodeName(w.importFile));
    // An input whose file cannot be written is skipped and counts as handled.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 0;
    file.write(reinterpret_cast<const char*>(data), qint64(size));
    file.close();

    // The input file is read as a profile import, then as a macro import, then as a built-in file.
    importProfiles(w);
    importMacro(w);
    readAsBuiltInFile(w);
    return 0;
}
