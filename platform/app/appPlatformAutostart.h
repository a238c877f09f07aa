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

// The program as the desktop should start it. An installed copy lives in
// "<prefix>/lib/<name>/<name>" with the launcher "<prefix>/bin/<name>", a link
// to it: for such a copy the launcher, so the entry outlives a reinstall into
// the same prefix; for any other program (a build folder) the program itself.
QString installedLauncher(const QString& program);

// Writes the entry whole (never half a file); false on failure. It starts
// installedLauncher(program), and names the same file as its TryExec.
bool writeAutostartEntry(const QString& appName, const QString& program, const QStringList& arguments);
// Removes the entry; true when none is left.
bool removeAutostartEntry(const QString& appName);

} // namespace appPlatform
