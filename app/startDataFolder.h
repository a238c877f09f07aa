#pragma once
// The start's look at the data folder before anything is written there: a
// folder reached through another user's link (in a folder others can write),
// or owned by another user, would take the user's profiles, settings and log
// to that user, and a profile planted there would run that user's programs
// at the user's key presses. Such a folder is refused. The folder found is
// held for the rest of the run (heldDataFolder), so the folder looked at is
// the one used.

#include <QString>

namespace startDataFolder {

// The text the user is shown for a refused data folder.
QString refusalText(const QString& folder, const QString& reason);

// Whether the program may use the data folder; when it may, it is held from
// here on (made first where it is not there). When it may not, says why in
// a message box (and on the debug output) and returns once the user closed
// it; nothing is written in or below the folder. Called before the
// application object exists.
bool usable(const QString& folder, int& argc, char** argv);

} // namespace startDataFolder
