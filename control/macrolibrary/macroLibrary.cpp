// The macro library over its store. See macroLibrary.h.

#include "macroLibrary.h"

#include "DDataManager.h"
#include "boundMacros.h"
#include "macroLibraryNaming.h"
#include "macroLibraryStore.h"

#include <QFileInfo>

MacroLibrary::MacroLibrary(MacroLibraryStore& store, QObject* parent)
    : macroLibraryView(parent)
    , m_store(store)
{
}

MacroLibrary::~MacroLibrary() = default;

QList<macroListEntry> MacroLibrary::macros() const
{
    return m_store.macros();
}

QList<macroEventInfo> MacroLibrary::macroEvents(const QByteArray& index) const
{
    return m_store.macroEvents(index);
}

bool MacroLibrary::hasMacro(const QByteArray& index) const
{
    return m_store.hasMacro(index);
}

QList<int> MacroLibrary::takenNumbers() const
{
    QList<int> numbers;
    for (const macroListEntry& macro : m_store.macros())
        numbers.append(macro.number);
    // A number that keys still play stays theirs after its macro is deleted:
    // a new macro under it would replace their copies at its first edit.
    numbers += boundMacroNumbers(QString::fromLocal8Bit(m_store.path()));
    return numbers;
}

std::optional<QByteArray> MacroLibrary::addMacro()
{
    const std::optional<int> number = macroLibraryNaming::firstFreeIndex(takenNumbers());
    if (!number)
        return std::nullopt;
    const QByteArray index = QByteArray::number(*number);
    if (!m_store.addMacro(index, "Macro" + index))
        return std::nullopt;
    return index;
}

std::optional<QString> MacroLibrary::renameMacro(const QByteArray& index, const QString& name)
{
    // A longer name is cut, never split inside a character.
    const QString kept = macroLibraryNaming::boundedUtf8(name, maxNameBytes);
    if (!m_store.renameMacro(index, kept.toUtf8()))
        return std::nullopt;
    return kept;
}

bool MacroLibrary::deleteMacro(const QByteArray& index)
{
    return m_store.deleteMacro(index);
}

macroLibraryView::Imported MacroLibrary::importMacro(const QString& file)
{
    Imported imported;
    const std::optional<int> number = macroLibraryNaming::nextIndex(takenNumbers());
    if (!number)
        return imported;
    imported.index = QByteArray::number(*number);
    const QString name = macroLibraryNaming::importName(file, *number);
    // The macro goes in whole, with its events, or not at all.
    imported.result = m_store.importMacro(file.toLocal8Bit(), imported.index, name.toUtf8());
    return imported;
}

macroLibraryView::ExportOutcome MacroLibrary::exportMacro(const QByteArray& index, const QString& name,
                                                          const QString& folder,
                                                          const ReplaceQuestion& replaceExisting)
{
    const QString file = macroLibraryNaming::exportFilePath(folder, name, QString::fromUtf8(index));
    // The library and the settings are never replaced by an export; any other
    // file only when the user says so.
    if (macroLibraryNaming::isOwnFile(file, QString::fromLocal8Bit(m_store.path()),
                                      DDataManager::instance()->userConfigDir()))
        return ExportOutcome::Refused;
    const QFileInfo existing(file);
    if ((existing.exists() || existing.isSymLink()) && !(replaceExisting && replaceExisting(file)))
        return ExportOutcome::Declined;
    // The file is made whole in one save, readable by its owner alone: it
    // leaves the data folder.
    return m_store.exportMacro(index, name.toUtf8(), file.toLocal8Bit()) ? ExportOutcome::Written
                                                                         : ExportOutcome::Failed;
}

void MacroLibrary::changed(const QByteArray& index)
{
    QByteArray name;
    for (const macroListEntry& macro : m_store.macros()) {
        if (macro.index == index)
            name = macro.name;
    }
    emit sigMacroListHaveChanged(QString::fromUtf8(index), QString::fromUtf8(name));
}

bool MacroLibrary::changedIf(const QByteArray& index, bool written)
{
    if (written)
        changed(index);
    return written;
}

bool MacroLibrary::appendEvents(const QByteArray& index, const QList<macroEventInfo>& events)
{
    const bool written = m_store.appendEvents(index, events);
    // A recording's end brings the keys up to the library as the file holds
    // it, whether or not it took the recording.
    changed(index);
    return written;
}

bool MacroLibrary::replaceEvents(const QByteArray& index, const QByteArray& name, const QList<macroEventInfo>& events)
{
    return changedIf(index, m_store.replaceEvents(index, name, events));
}

bool MacroLibrary::deleteEvents(const QByteArray& index, const QByteArray& mark)
{
    return changedIf(index, m_store.deleteEvents(index, mark));
}

bool MacroLibrary::updateEvents(const QByteArray& index, const QByteArray& mark, const QList<EventUpdate>& updates)
{
    QList<MacroLibraryStore::EventUpdate> stored;
    for (const EventUpdate& update : updates)
        stored.append({update.second, update.event});
    return changedIf(index, m_store.updateEvents(index, mark, stored));
}

bool MacroLibrary::moveEvent(const QByteArray& index, const QByteArray& mark, bool up, int second)
{
    return changedIf(index, m_store.moveEvent(index, mark, up, second));
}
