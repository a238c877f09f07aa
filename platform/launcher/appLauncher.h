#pragma once
// Opens the file that a key's "open application" function names, as a file
// manager would on a double click: an executable file is started as a program
// of its own, anything else goes to the desktop's default application for it.
// The path is handed over whole: no shell sees it and it is never split into
// arguments, so blanks or shell characters in a file name cannot turn it into
// another command. Only an absolute path is opened. What is started inherits
// nothing of this program (see processSpawn.h).
//
// The key-function engine holds an appLauncher; tests give it one of their
// own that records the paths instead of starting anything.

#include <QString>

class appLauncher
{
public:
    virtual ~appLauncher();

    // Returns whether the path was handed to the system; an empty or relative
    // path is not.
    virtual bool launch(const QString& path);
};
