#pragma once
// What the key pages read of the macro library: its macros by number, and the
// events of one of them (what a macro key copies into its profile).

#include "storeRecords.h"

#include <QByteArray>
#include <QList>

struct macroListEntry {
    QByteArray index;
    QByteArray name;
    int number = 0; // the index's numeric value, as the store reads it
};

class macroLibrarySource
{
public:
    virtual ~macroLibrarySource() = default;
    // One entry per distinct index, in the order of their numbers.
    virtual QList<macroListEntry> macros() const = 0;
    // Empty when the library has no macro of that index.
    virtual QList<macroEventInfo> macroEvents(const QByteArray& index) const = 0;
};
