#pragma once

#include <QString>
#include <QStringList>

// Start with the desktop session: an XDG autostart entry
// "$XDG_CONFIG_HOME/autostart/<name>.desktop" whose Exec line starts the
// program with its arguments, each quoted by the Desktop Entry rules.
namespace appPlatform {

QString autostartEntryPath(const QString& appName);

// The Exec value for a program and its arguments: every argument quoted and
// escaped so that no character of a path changes the command (blanks,
// quotes, backslashes, dollar signs, percent signs). Empty when a text cannot
// be written on one line (a line break in a path).
QString desktopExecLine(const QString& program, const QStringList& arguments);

// Writes the entry whole (never half a file); false on failure.
bool writeAutostartEntry(const QString& appName, const QString& program, const QStringList& arguments);
// Removes the entry; true when none is left.
bool removeAutostartEntry(const QString& appName);

} // namespace appPlatform
