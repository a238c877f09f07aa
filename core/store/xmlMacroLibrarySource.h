#pragma once
// The macro library as the key pages read it, straight from its file through
// the store: each answer is one read of the file.

#include "macroLibrarySource.h"

#include <QByteArray>

#include <memory>

class xmlInterface;

class xmlMacroLibrarySource : public macroLibrarySource
{
public:
    // Both borrowed; the path in the local 8-bit encoding.
    xmlMacroLibrarySource(xmlInterface& xml, const QByteArray& path);

    QList<macroListEntry> macros() const override;
    // Delays outside the player's range come back clamped.
    QList<macroEventInfo> macroEvents(const QByteArray& index) const override;

private:
    xmlInterface& m_xml;
    QByteArray m_path;
};

// The program's one store object, with the macro library's file made where
// there is none (a failed write is said in the log by the store).
std::shared_ptr<xmlInterface> openProgramStore(const QByteArray& macroLibraryPath);
