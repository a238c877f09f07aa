#pragma once
// What the architecture tests read of a source file: the header each include
// names. Either form names it: a quoted include and one in angle brackets
// find the same file on the include path, so a border holds for both.

#include <QRegularExpression>

inline QRegularExpression includeLine()
{
    return QRegularExpression(QStringLiteral("^\\s*#\\s*include\\s*[<\"]([^>\"]+)[>\"]"),
                              QRegularExpression::MultilineOption);
}
