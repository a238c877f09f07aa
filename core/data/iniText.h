#pragma once
// The new text of a settings file, made in memory from the file's bytes:
// the user's text with the program's values set in it, every byte of the
// user's kept but the lines of ours. The file is found and read as
// QSettings' INI format reads it (a UTF-8 BOM, "[General]", a section that
// appears twice, a comment after a header, CR, LF and CRLF line ends, lines
// it cannot read), and our lines are written as that format writes them, so
// a settings object reads the result as the user's values with ours set.

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

namespace iniText {

// The values ("Group/key" to value) set in the INI text users. A key
// already there has its line replaced (its own line end kept); a key not
// there goes among the keys under the last header of its section where
// QSettings sorts it (before the first that sorts after it, else below the
// last, else below the header), with that line's line end; a section not
// there goes before the first section that sorts after it (after a BOM,
// which QSettings reads only where the file starts), else at the end, with
// the file's own line end. So a file the program made alone holds the
// bytes QSettings would have written. Returns a
// null string and sets *text, or the reason nothing can be made: a value of
// a type not written here (bools and ints are), a key that is not one plain
// group and one plain name, or "not in INI format" where it cannot be said
// for sure that QSettings reads the result as meant: the values as it
// decodes them (UTF-8 after a BOM, else Latin-1), not only their bytes.
QString withValues(const QByteArray& users, const QList<QPair<QString, QVariant>>& values, QByteArray* text);

} // namespace iniText
