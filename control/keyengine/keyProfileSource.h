#pragma once
// What the key-function engine reads of the current keyboard's profile file,
// asked of the device side, which owns that file (`keyEngineHost`, over the
// profile store): the macro a macro key plays and game mode's switches. The
// engine names what it needs, never a file, and writes nothing through it.

#include "storeRecords.h"

#include <QList>

#include <memory>

// The macro one play plays: the copy of a library macro that the profile
// current when the play started binds. It stays that profile's copy,
// whatever is made current while the play runs.
class playedMacro
{
public:
    virtual ~playedMacro() = default;
    // Its events as the profile holds them now, their delays brought into the
    // player's range; empty when the profile holds no such copy or its file
    // cannot be read. Called on the play's own thread (`playMacroThread`) at
    // the start of every pass, never on the GUI thread or a reading thread:
    // it reads the profile file, under the store's lock, and may wait for a
    // save the GUI thread is making.
    virtual QList<macroEventInfo> events() const = 0;
};

class keyProfileSource
{
public:
    virtual ~keyProfileSource() = default;
    // The macro of that number as the current profile binds it, for a play
    // that starts now; reads nothing yet. GUI thread, when a macro key
    // starts a play. Null when there is no store to read it from.
    virtual std::shared_ptr<const playedMacro> boundMacro(int macroNumber) const = 0;
    // The current profile's game-mode switches over what `info` holds (a
    // field the profile has no value for stays, and all of them without a
    // store), from the profile file as last read. GUI thread.
    virtual void gameModeSettings(functionSettingInfo* info) const = 0;
    // Grows with every file the store saves, so what was read of the profile
    // can be kept until it changes. Any thread, the transport's reading
    // thread included: it takes no lock and reads no file.
    virtual unsigned long long changeCount() const = 0;
};
