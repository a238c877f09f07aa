#pragma once
// The macro library's elements and their edits, on a document already loaded:
// what the library's operations on a path (xmlInterface.h) change, and what
// the macro library store, which keeps its document, edits with.

#include "storeRecords.h"

#include <QByteArray>
#include <QList>

#include <tinyxml.h>

// The macro library's elements and the edits of its writers, on a loaded
// document: the writers above make their change with these, and a store that
// keeps the document edits it with the same, so both write the same bytes.
namespace macroXml {
// A `macro` with that index and name and one `item` per event, in list order.
TiXmlElement newMacro(const QByteArray& index, const QByteArray& name, const QList<macroEventInfo>& events = {});
// The events of the element's items, in file order, as the file holds them.
QList<macroEventInfo> readEvents(TiXmlElement* macro);
// Delays of events[from...] outside the player's range clamped, said once per
// file and macro in a run.
void clampReadDelays(const QByteArray& path, const QByteArray& key, QList<macroEventInfo>& events, int from = 0);
// The edits of UpDateNodeName, DeleteNode, InsertItems, DeleteItem,
// UpDateItem and MoveItem on the macro of that index; a root without it is
// left as it is. appendEvents returns false, and adds nothing, when the macro
// would hold more than macroLimits::maxEvents events.
void rename(TiXmlElement* root, const QByteArray& key, const QByteArray& name);
void remove(TiXmlElement* root, const QByteArray& key);
bool appendEvents(TiXmlElement* root, const QByteArray& key, const QList<macroEventInfo>& events);
void deleteEvents(TiXmlElement* root, const QByteArray& key, const QByteArray& mark);
void updateEvent(TiXmlElement* root, const QByteArray& key, const QByteArray& mark, int second,
                 const macroEventInfo& event);
void moveEvent(TiXmlElement* root, const QByteArray& key, const QByteArray& mark, int up, int second);
// The events an import of that file adds, as ImportMacroNode adds them: its
// macro's, with fresh marks and clamped delays; Imported when there are such.
macroImportResult importedEvents(const QByteArray& importPath, QList<macroEventInfo>* events);
// Whether the document, printed, stays within what the store reads back; a
// refusal is said in the daily log.
bool fitsReadCap(const QByteArray& path, const TiXmlDocument& doc);
} // namespace macroXml
