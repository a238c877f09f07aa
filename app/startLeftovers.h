// What a kill of an earlier run can leave in the user's settings folder, and
// its removal at start: stale settings locks (QSettings' "<file>.lock", which
// an empty or foreign one holds for Qt's 30 s stale-lock time) and the side
// files of the store's interrupted saves. Nothing the program did not make is
// removed: a side file is known by the name only the store's saves give
// (".<file>.quorix-save-" and six letters), a lock goes only when no live
// process holds it, and only the model and serial folders the program makes
// for a keyboard are looked into. QSettings' own side files ("<file>.XXXXXX")
// cannot be told from a user's file of that name, so they stay.
#pragma once

#include <QString>
#include <QStringList>

namespace startLeftovers {

// Whether a file of this name, in the settings folder (atTop) or in a
// keyboard's <model>/<serial> folder below it, is by its name a settings lock
// or a side file of one of the store's saves there. A lock so named is still
// kept while a process holds it.
bool isLeftover(const QString& fileName, bool atTop);

// Whether a folder of these names below the settings folder is one the
// program makes for a keyboard: a model it supports and a serial number's
// 32 characters.
bool isKeyboardFolder(const QString& model, const QString& serial, const QStringList& models);

// Removes every leftover from the settings folder and the folders of the
// models given, saying each in the daily log; returns the paths removed.
QStringList removeAll(const QString& userConfigDir, const QStringList& models);

// removeAll with the models of the built-in device list.
QStringList removeAll(const QString& userConfigDir);

} // namespace startLeftovers
