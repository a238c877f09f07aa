#pragma once
// Which program opens the desktop's keyboard settings: chosen by the desktop
// named in XDG_CURRENT_DESKTOP and kept only when that program is installed.
// The game-mode page hides its button when there is none, and starts the
// program detached, so the page never waits for it.

#include <QString>
#include <QStringList>

#include <functional>

struct keyboardSettingsCommand {
    QString program;        // the full path; empty when there is no program
    QStringList arguments;

    bool isValid() const { return !program.isEmpty(); }
};

// desktops: the value of XDG_CURRENT_DESKTOP (names separated by ':');
// findExecutable: a program name to its full path, empty when not installed.
keyboardSettingsCommand findKeyboardSettingsCommand(
    const QString& desktops, const std::function<QString(const QString&)>& findExecutable);
