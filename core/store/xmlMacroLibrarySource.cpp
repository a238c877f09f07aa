#include "xmlMacroLibrarySource.h"

#include "xmlInterface.h"

xmlMacroLibrarySource::xmlMacroLibrarySource(xmlInterface& xml, const QByteArray& path)
    : m_xml(xml)
    , m_path(path)
{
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
