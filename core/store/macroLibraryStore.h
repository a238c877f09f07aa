#pragma once
// The macro library file, read once per change and kept as a typed model:
// every read of the macro page and the key pages is answered from the model,
// and every write goes through the store, which edits the document it read,
// saves the whole file once and takes the model again from that document,
// without a read. A change of the file by another writer (its size,
// modification time or inode, or any save of the store's files since) makes
// the next read read it again.
//
// The bytes written are those of xmlInterface's library writers for the same
// operation: the edits are the same functions (macroXml). A write that fails
// leaves the file as it was and says so; the model then reads the file again.
//
// Used on the GUI thread only. Macro playback never reads the library: it
// plays the copy bound into the profile.

#include "macroLibrarySource.h"
#include "storeRecords.h"
#include "xmlFileIo.h"

#include <QByteArray>
#include <QList>

#include <functional>
#include <memory>
#include <optional>

class TiXmlDocument;
class TiXmlElement;
class xmlInterface;

// The library as read: one entry per child element of the root, in file
// order. Holds no TinyXML node.
class MacroLibraryModel
{
public:
    struct Macro {
        QByteArray index; // whole, as the file holds it
        bool hasIndex = false; // an element without an index is never found by one
        QByteArray name;
        QList<macroEventInfo> events; // as the file holds them, delays unclamped
    };

    static MacroLibraryModel fromRoot(TiXmlElement* root, const xmlReadResult& read);
    static MacroLibraryModel notLoaded(const xmlReadResult& read);

    const xmlReadResult& read() const { return m_read; }
    // (index, name) of every element, the first of an index kept, in index
    // order: what xmlInterface::SelectAllNodes gives.
    xmlNodeMap nodes() const;
    // The first element with that index; null when none.
    const Macro* macro(const QByteArray& index) const;

private:
    xmlReadResult m_read;
    QList<Macro> m_macros;
};

class MacroLibraryStore : public macroLibrarySource
{
public:
    explicit MacroLibraryStore(const QByteArray& path);
    ~MacroLibraryStore() override;

    const QByteArray& path() const { return m_path; }

    // --- Reads --------------------------------------------------------------
    const MacroLibraryModel& model() const;
    QList<macroListEntry> macros() const override;
    // Delays outside the player's range come back clamped (said once).
    QList<macroEventInfo> macroEvents(const QByteArray& index) const override;
    bool hasMacro(const QByteArray& index) const;

    // --- Writes, each one save of the whole file ------------------------------
    // Each returns whether the file was written; none writes a file it could
    // not read. Those that may grow the file refuse to pass what the store
    // reads back. An index the library lacks leaves the file's content as it
    // is, saved (as the old writers did).
    [[nodiscard]] bool addMacro(const QByteArray& index, const QByteArray& name);
    [[nodiscard]] bool renameMacro(const QByteArray& index, const QByteArray& name);
    [[nodiscard]] bool deleteMacro(const QByteArray& index);
    // Appends the events; refused past macroLimits::maxEvents.
    [[nodiscard]] bool appendEvents(const QByteArray& index, const QList<macroEventInfo>& events);
    // The macro written again under that name with these events (none:
    // cleared), after the other macros, in one save.
    [[nodiscard]] bool replaceEvents(const QByteArray& index, const QByteArray& name, const QList<macroEventInfo>& events);
    // Removes every event one of whose attribute values contains the mark.
    [[nodiscard]] bool deleteEvents(const QByteArray& index, const QByteArray& mark);
    // Sets delay, type, keyCode and codeName of the first event with the mark
    // (the second with second == 1).
    [[nodiscard]] bool updateEvent(const QByteArray& index, const QByteArray& mark, int second, const macroEventInfo& event);
    // Several events of the mark (a press and its release) in one save, so
    // that no file ever holds the one changed without the other.
    struct EventUpdate {
        int second;
        macroEventInfo event;
    };
    [[nodiscard]] bool updateEvents(const QByteArray& index, const QByteArray& mark, const QList<EventUpdate>& updates);
    // One place up (up) or down.
    [[nodiscard]] bool moveEvent(const QByteArray& index, const QByteArray& mark, bool up, int second);
    // A new macro with that index and name holding the events of the import
    // file's macro, as xmlInterface::ImportMacroNode adds it.
    [[nodiscard]] macroImportResult importMacro(const QByteArray& importPath, const QByteArray& index, const QByteArray& name);
    // A new file holding the macro alone, readable by its owner only: it
    // leaves the data folder. Replaces what is at the target.
    [[nodiscard]] bool exportMacro(const QByteArray& index, const QByteArray& name, const QByteArray& targetPath);

private:
    using FileIdentity = xmlFileIdentity;
    FileIdentity identity() const { return xmlFileIdentity::of(m_path); }
    // Reads the file again when it changed since the model was read.
    void refresh() const;
    // Forgets the read: the next read reads the file.
    void forget() const;
    // After a save of the store's own: the read stays current when the only
    // save since `before` was that one and the file is the one it read.
    void keepAfterOwnSave(unsigned long long before, bool fileWritten) const;

    enum class Growth { Cannot, May };
    enum class EditEnd { Written, Refused, TooLarge, NotWritten };
    // Changes the document with change, saves it once and, when saved, takes
    // the model from the document. A change that returns false (Refused) must
    // have left the document as it was.
    [[nodiscard]] EditEnd edit(Growth growth, const std::function<bool(TiXmlElement* root)>& change);

    QByteArray m_path;
    mutable std::unique_ptr<TiXmlDocument> m_doc; // null when the file gave no root
    mutable MacroLibraryModel m_model;
    mutable std::optional<FileIdentity> m_of;
};

// The program's one store object, with the macro library's file made where
// there is none (a failed write is said in the log by the store).
std::shared_ptr<xmlInterface> openProgramStore(const QByteArray& macroLibraryPath);
