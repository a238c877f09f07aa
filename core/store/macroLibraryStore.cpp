// The macro library's typed model and its store. See macroLibraryStore.h.

#include "macroLibraryStore.h"

#include "macroXml.h"
#include "xmlInterface.h"

#include <QFile>
#include <QFileInfo>

#include <tinyxml.h>

// ---- The model ----

MacroLibraryModel MacroLibraryModel::fromRoot(TiXmlElement* root, const xmlReadResult& read)
{
    // Every child element of the root becomes one Macro, whatever its tag; a missing index or name
    // reads as empty, and hasIndex tells an absent index from an empty one. A null root gives a
    // model with no macros that still carries the read result.
    MacroLibraryModel model;
    model.m_read = read;
    for (TiXmlElement* e = root ? root->FirstChildElement() : nullptr; e; e = e->NextSiblingElement()) {
        Macro macro;
        const char* index = e->Attribute("index");
        const char* name = e->Attribute("name");
        macro.hasIndex = index != nullptr;
        macro.index = QByteArray(index ? index : "");
        macro.name = QByteArray(name ? name : "");
        macro.events = macroXml::readEvents(e);
        model.m_macros.append(macro);
    }
    return model;
}

MacroLibraryModel MacroLibraryModel::notLoaded(const xmlReadResult& read)
{
    MacroLibraryModel model;
    model.m_read = read;
    return model;
}

// emplace leaves a key already present untouched, so a later element with a repeated index is
// dropped. Elements without an index enter under the empty index.
xmlNodeMap MacroLibraryModel::nodes() const
{
    xmlNodeMap nodes;
    for (const Macro& m : m_macros)
        nodes.emplace(m.index, m.name);
    return nodes;
}

// A linear scan in file order. The hasIndex test keeps an empty query from matching elements that
// lack the attribute.
const MacroLibraryModel::Macro* MacroLibraryModel::macro(const QByteArray& index) const
{
    for (const Macro& m : m_macros) {
        if (m.hasIndex && m.index == index)
            return &m;
    }
    return nullptr;
}

// ---- The store ----

namespace {

// Only Written counts; Refused, TooLarge and NotWritten all become false for the bool writers.
template <typename End>
bool written(End end)
{
    return end == End::Written;
}

} // namespace

MacroLibraryStore::MacroLibraryStore(const QByteArray& path)
    : m_path(path)
{
}

MacroLibraryStore::~MacroLibraryStore() = default;

void MacroLibraryStore::refresh() const
{
    // Each read compares the file's current identity with the one the model was read at, and
    // returns at once when they match.
    const FileIdentity now = identity();
    if (m_of && *m_of == now)
        return;
    auto doc = std::make_unique<TiXmlDocument>();
    xmlReadResult read;
    TiXmlElement* root = xmlLoadDocument(m_path, *doc, &read);
    // The document is kept only when it gave a root, so edit() never writes over a file it could
    // not read. m_of is set even then: an unreadable file is not read again until its identity
    // changes.
    m_model = root ? MacroLibraryModel::fromRoot(root, read) : MacroLibraryModel::notLoaded(read);
    m_doc = root ? std::move(doc) : nullptr;
    m_of = now;
}

// Dropping m_of makes the next refresh() read the file whatever its identity.
void MacroLibraryStore::forget() const
{
    m_doc.reset();
    m_model = MacroLibraryModel();
    m_of.reset();
}

void MacroLibraryStore::keepAfterOwnSave(unsigned long long before, bool fileWritten) const
{
    // before is the save count taken just before the store's save. With before 7, a lone save
    // makes it 8; any other save in between makes it 9 or more, and the model is dropped. When the
    // save went to another file, the library must also still be the file that was read.
    const FileIdentity now = identity();
    // Another save in between may have been of this file.
    if (!m_of || now.saves != before + 1 || (!fileWritten && !m_of->sameFile(now))) {
        forget();
        return;
    }
    m_of = now;
}

const MacroLibraryModel& MacroLibraryStore::model() const
{
    // Every read goes through refresh(), so a change by another writer is seen at the next read.
    refresh();
    return m_model;
}

QList<macroListEntry> MacroLibraryStore::macros() const
{
    QList<macroListEntry> entries;
    for (const auto& node : model().nodes())
        entries.append({node.first, node.second, xmlReadNumber(node.first.constData())});
    return entries;
}

QList<macroEventInfo> MacroLibraryStore::macroEvents(const QByteArray& index) const
{
    const MacroLibraryModel::Macro* macro = model().macro(index);
    if (!macro)
        return {};
    // The clamp works on a copy: the model keeps the delays as the file holds them, and the clamp
    // is reported on each read that finds one.
    QList<macroEventInfo> events = macro->events;
    macroXml::clampReadDelays(m_path, index, events);
    return events;
}

bool MacroLibraryStore::hasMacro(const QByteArray& index) const
{
    return model().macro(index) != nullptr;
}

MacroLibraryStore::EditEnd MacroLibraryStore::edit(Growth growth, const std::function<bool(TiXmlElement*)>& change)
{
    // The order matters: refresh, refuse when there is no document, change, then save. A refused
    // change returns before any save, which is why it must leave the document as it was.
    refresh();
    if (!m_doc)
        return EditEnd::NotWritten;
    TiXmlElement* root = m_doc->RootElement();
    if (!change(root))
        return EditEnd::Refused;
    // Taken after the change and just before the save, so keepAfterOwnSave can expect exactly one
    // save more.
    const unsigned long long before = xmlSaveCount();
    // Only growing edits are measured against the read cap; removals and moves cannot make the
    // file larger.
    const bool tooLarge = growth == Growth::May && !macroXml::fitsReadCap(m_path, *m_doc);
    if (tooLarge || !xmlSaveDocument(m_path, *m_doc)) {
        // The document holds a change the file did not take.
        forget();
        return tooLarge ? EditEnd::TooLarge : EditEnd::NotWritten;
    }
    // The document is what the file now holds: the model is taken from it
    // again, without a read.
    m_model = MacroLibraryModel::fromRoot(root, m_model.read());
    // The read result of the earlier load is carried over, since no read took place.
    keepAfterOwnSave(before, true);
    return EditEnd::Written;
}

bool MacroLibraryStore::addMacro(const QByteArray& index, const QByteArray& name)
{
    // The element goes at the end whatever indexes the library holds; with a repeated index, reads
    // answer with the earlier element.
    return written(edit(Growth::May, [&](TiXmlElement* root) {
        return root->InsertEndChild(macroXml::newMacro(index, name)) != nullptr;
    }));
}

bool MacroLibraryStore::renameMacro(const QByteArray& index, const QByteArray& name)
{
    return written(edit(Growth::May, [&](TiXmlElement* root) {
        macroXml::rename(root, index, name);
        return true;
    }));
}

bool MacroLibraryStore::deleteMacro(const QByteArray& index)
{
    return written(edit(Growth::Cannot, [&](TiXmlElement* root) {
        macroXml::remove(root, index);
        return true;
    }));
}

bool MacroLibraryStore::appendEvents(const QByteArray& index, const QList<macroEventInfo>& events)
{
    return written(
        edit(Growth::May, [&](TiXmlElement* root) { return macroXml::appendEvents(root, index, events); }));
}

bool MacroLibraryStore::replaceEvents(const QByteArray& index, const QByteArray& name,
                                      const QList<macroEventInfo>& events)
{
    return written(edit(Growth::May, [&](TiXmlElement* root) {
        // The count is checked before anything is removed, so a refusal leaves the document
        // untouched. Removing and inserting moves the macro after all the others.
        if (events.size() > macroLimits::maxEvents)
            return false;
        macroXml::remove(root, index);
        return root->InsertEndChild(macroXml::newMacro(index, name, events)) != nullptr;
    }));
}

bool MacroLibraryStore::deleteEvents(const QByteArray& index, const QByteArray& mark)
{
    return written(edit(Growth::Cannot, [&](TiXmlElement* root) {
        macroXml::deleteEvents(root, index, mark);
        return true;
    }));
}

bool MacroLibraryStore::updateEvent(const QByteArray& index, const QByteArray& mark, int second,
                                    const macroEventInfo& event)
{
    // One update in a list, so a single event is one save, like a press and release pair.
    return updateEvents(index, mark, {{second, event}});
}

bool MacroLibraryStore::updateEvents(const QByteArray& index, const QByteArray& mark,
                                     const QList<EventUpdate>& updates)
{
    return written(edit(Growth::May, [&](TiXmlElement* root) {
        for (const EventUpdate& update : updates)
            macroXml::updateEvent(root, index, mark, update.second, update.event);
        return true;
    }));
}

bool MacroLibraryStore::moveEvent(const QByteArray& index, const QByteArray& mark, bool up, int second)
{
    return written(edit(Growth::Cannot, [&](TiXmlElement* root) {
        // macroXml::moveEvent takes 1 for up and any other number for down.
        macroXml::moveEvent(root, index, mark, up ? 1 : 0, second);
        return true;
    }));
}

macroImportResult MacroLibraryStore::importMacro(const QByteArray& importPath, const QByteArray& index,
                                                 const QByteArray& name)
{
    QList<macroEventInfo> events;
    // Any failure of the import file is returned before the library is touched.
    const macroImportResult read = macroXml::importedEvents(importPath, &events);
    if (read != macroImportResult::Imported)
        return read;
    switch (edit(Growth::May, [&](TiXmlElement* root) {
        return root->InsertEndChild(macroXml::newMacro(index, name, events)) != nullptr;
    })) {
    case EditEnd::Written:
        return macroImportResult::Imported;
    case EditEnd::TooLarge:
        // Told apart from a failed save: the user can make room.
        return macroImportResult::TooLarge;
    // Refused comes only from InsertEndChild returning null; it is reported like a failed save.
    case EditEnd::Refused:
    case EditEnd::NotWritten:
        break;
    }
    return macroImportResult::NotWritten;
}

bool MacroLibraryStore::exportMacro(const QByteArray& index, const QByteArray& name, const QByteArray& targetPath)
{
    // The events come clamped from macroEvents, so the exported file holds delays within the
    // player's range.
    const QList<macroEventInfo> events = macroEvents(index);
    if (events.size() > macroLimits::maxEvents)
        return false;
    TiXmlDocument doc;
    doc.InsertEndChild(TiXmlDeclaration("1.0", "UTF-8", ""));
    TiXmlNode* root = doc.InsertEndChild(TiXmlElement("Parameters"));
    if (!root || !root->InsertEndChild(macroXml::newMacro(index, name, events)))
        return false;
    const unsigned long long before = xmlSaveCount();
    const bool written = xmlSaveDocument(targetPath, doc, xmlFileAccess::OwnerOnly);
    if (written)
        keepAfterOwnSave(before, false);
    return written;
}

std::shared_ptr<xmlInterface> openProgramStore(const QByteArray& macroLibraryPath)
{
    auto store = std::make_shared<xmlInterface>();
    // Best effort: a library that could not be made is said in the daily log
    // by the save, and every later write to it fails where the user makes it.
    if (!QFileInfo(QFile::decodeName(macroLibraryPath)).isFile())
        (void)store->CreateXmlFile(macroLibraryPath);
    return store;
}
