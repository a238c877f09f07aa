#pragma once
// The rules a macro's number, name and export file follow: the index and
// name of a new or imported macro, the file name of an export, and the files
// an export never replaces.

#include <QList>
#include <QString>

#include <optional>

namespace macroLibraryNaming {

// The smallest whole number from 1 upward that none of the indices has;
// none when every positive int is taken.
std::optional<int> firstFreeIndex(const QList<int>& indices);
// One more than the greatest index (1 for none); when the greatest is the
// largest int, the smallest free number instead; none when none is free.
std::optional<int> nextIndex(const QList<int>& indices);

// A text cut to at most `bytes` UTF-8 bytes on a character boundary.
QString boundedUtf8(const QString& text, int bytes);

// The name of a macro imported from that file: its file name cut before the
// first ".", within the library's longest name, "Macro<index>" when nothing
// is left.
QString importName(const QString& filePath, int index);

// The export file for a macro: one plain file name in the folder, whatever
// separators or dots the (perhaps imported) name holds.
QString exportFilePath(const QString& folder, const QString& macroName, const QString& macroIndex);

// Whether writing filePath would replace one of the program's own files: the
// library itself, or anything in its settings folder, by whatever path or
// link the file is reached.
bool isOwnFile(const QString& filePath, const QString& libraryPath, const QString& settingsFolder);

} // namespace macroLibraryNaming
