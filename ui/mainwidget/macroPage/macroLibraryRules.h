// The rules of the macro page that need no widget: the key-name tables read
// from the built-in key layout. (A macro's number, name and export file are
// the macro library's.)
#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>

namespace macroLibrary {

// Key captions and HID usages by Windows virtual-key code.
struct KeyTables {
    QMap<int, QString> captions;
    QMap<int, int> usages;
};

// Rows 01-06 of a layout text; false when it is not JSON.
bool parseKeyTables(const QByteArray& layoutText, KeyTables* tables);

enum class LoadResult { Ok, NotOpened, NotParsed };
// The built-in layout of model Board22.
LoadResult loadKeyTables(KeyTables* tables);

} // namespace macroLibrary
