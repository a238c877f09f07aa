#pragma once
// Opens the file that a key's "open application" function names, as a file
// manager would on a double click: an executable file is started as a program
// of its own, anything else goes to the desktop's default application for it.
// The path is handed over whole: no shell sees it and it is never split into
// arguments, so blanks or shell characters in a file name cannot turn it into
// another command. Only an absolute path is opened. What is started inherits
// nothing of this program (see processSpawn.h), and nothing here waits for it
// to start: what could not be started is said to the report the launcher was
// made with (the program's callers log it in the daily log). Links (the
// About page's) go the same way to the desktop's opener, never through Qt's
// own launcher, which would start it as a piece of this program.
//
// The key-function engine and the settings dialog each hold an appLauncher;
// tests give them one of their own that records instead of starting anything.

#include "processSpawn.h"

#include <QString>

class QUrl;

class appLauncher
{
public:
    // Every failure goes to `report`: a path refused, no opener, a program
    // that could not be started (the last from the launch thread).
    explicit appLauncher(processSpawn::failureReport report = {});
    virtual ~appLauncher();

    // Returns whether the path was handed to the system; an empty or relative
    // path is not.
    virtual bool launch(const QString& path);
    // Opens a link with the desktop's default program for it; returns whether
    // it was handed over.
    virtual bool openUrl(const QUrl& url);

private:
    bool openWithDesktop(const QString& target, const QString& failure) const;
    void fail(const QString& what, const QString& target, const QString& reason) const;

    processSpawn::failureReport m_report;
};
