/*
 * Reads the macro library through the borrowed store on every call: macros() turns the node pairs
 * found at the path into list entries, and macroEvents() fills one macro's events, chosen by its
 * index.
 */
#include "xmlMacroLibrarySource.h"

#include "xmlInterface.h"

#include <QFile>
#include <QFileInfo>

xmlMacroLibrarySource::xmlMacroLibrarySource(xmlInterface& xml, const QByteArray& path)
    : m_xml(xml)
    , m_path(path)
{
}

std::shared_ptr<xmlInterface> openProgramStore(const QByteArray& macroLibraryPath)
{
    auto store = std::make_shared<xmlInterface>();
    // A create call is made whenever the path is not a regular file, whether nothing is there or
    // something else is.
    if (!QFileInfo(QFile::decodeName(macroLibraryPath)).isFile())
        store->CreateXmlFile(macroLibraryPath);
    return store;
}

QList<macroListEntry> xmlMacroLibrarySource::macros() const
{
    QList<macroListEntry> list;
    for (const auto& entry : m_xml.SelectAllNodes(m_path))
        list.append({entry.first, entry.second});
    return list;
}

QList<macroEventInfo> xmlMacroLibrarySource::macroEvents(const QByteArray& index) const
{
    QList<macroEventInfo> events;
    // The name only labels a diagnostic line.
    m_xml.SelectAll(m_path, index, "Macro" + index, events);
    return events;
}
