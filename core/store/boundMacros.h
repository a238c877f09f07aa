#pragma once
// What the keyboards' profile files say of the macro library: they lie beside
// the library in <model>/<serial number> folders, and a macro key of any of
// their profiles plays the copy its profile holds under the macro's number.

#include <QList>
#include <QString>

// The macro numbers that keys play in any profile of those files. That copy
// follows every later change of the library macro with the number: a new
// macro must not take one of these, or it would take over the keys of a
// deleted macro.
QList<int> boundMacroNumbers(const QString& libraryPath);
