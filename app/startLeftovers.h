// What a kill of an earlier run can leave in the user's settings folder, and
// its removal at start: settings locks (QSettings' "<file>.lock", which an
// empty or foreign one holds for Qt's 30 s stale-lock time) and the side
// files of interrupted saves ("<file>.XXXXXX" beside a file the program saves
// that way). The program holds its single-instance lock before it runs this,
// so nothing of its own is using them.
#pragma once

#include <QString>
#include <QStringList>

namespace startLeftovers {

// Whether a file of this name, in the settings folder (atTop) or in a
// keyboard's <model>/<serial> folder below it, is a settings lock or a side
// file of one of the program's own saves there.
bool isLeftover(const QString& fileName, bool atTop);

// Removes every leftover from the settings folder and its keyboards' folders,
// saying each in the daily log; returns the paths removed.
QStringList removeAll(const QString& userConfigDir);

} // namespace startLeftovers
