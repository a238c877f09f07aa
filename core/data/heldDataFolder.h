#pragma once
// The data folder the start looked at, held open for the rest of the run.
// The start looks at the folder once, by its path; were every later open to
// walk that path again, another user able to write the folder it stands in
// could swap it for a link of theirs right after the look, and be given the
// daily log and the settings, or have the user load their profiles (and run
// the programs those launch). Every later open goes through the descriptor
// the look found instead.
//
// Opens go through that descriptor's name in /proc/self/fd, which the kernel
// resolves to the open folder without walking its path again: every opener
// (QSettings, QFile, the daily log's fopen, the save layer, the crash
// handler) takes paths, and this keeps them sound without a descriptor of
// their own. Where /proc cannot be trusted to do so, the folder's own path is
// used, as before.

#include <QString>

namespace heldDataFolder {

// Looks at the data folder at path before anything is written there (see
// wholeFile::holdFolder) and, when it may be used, holds it for the rest of
// the run. Returns why it may not, else a null string.
QString hold(const QString& path);

// The path to open the data folder at path by: below the held folder when
// path is the folder held, else path itself.
QString opened(const QString& path);

// The text with the held folder's name in /proc told as the path the user
// knows, for what is shown and logged.
QString shown(const QString& text);

} // namespace heldDataFolder
