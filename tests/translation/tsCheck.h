#pragma once
// The rules every translation source (.ts) must keep: no unfinished, obsolete
// or vanished entry, a translation for every source text, the same
// placeholders (%1 ...), accelerators (&Q) and file patterns as the source,
// and, in a right-to-left language, every left-to-right run isolated. Used by
// the translation test and by the ts_check tool that lists what is left to do.

#include <QString>
#include <QStringList>

namespace tsCheck {

// One line per fault: "<file>: <context>: \"<source>\": <what is wrong>".
// A file that cannot be read or parsed gives one line saying so.
QStringList problems(const QString& tsPath);

// The rules that compare a catalogue with the reference one (English: the
// texts as the program shows them in its own language), in the same form:
// a translation starts with a capital where the reference does and with a
// small letter where it does (scripts without case are free), and two
// entries of one context that read differently in the reference do not read
// alike in the translation.
QStringList wordingProblems(const QString& tsPath, const QString& referencePath);

// Brings the catalogues up to date with the code in the folders under root,
// as the program's catalogue target does: the lupdate program run there with
// the options, then the folders, then "-ts" and the catalogues. Returns one
// line per thing it said: with its progress silenced, lupdate speaks only of
// a text it could not place (a translated() call outside a class), which then
// reaches no catalogue. A run that fails gives a line saying so.
QStringList updateFromCode(const QString& lupdate, const QString& root, const QStringList& options,
                           const QStringList& folders, const QStringList& catalogues);

// The placeholders of a text, sorted: "%1", "%2", ... (each once).
QStringList placeholders(const QString& text);
// The accelerator letters of a text ("&&" is a literal ampersand).
QString accelerators(const QString& text);
// The file patterns of a name filter as the file dialogs read them: the
// parenthesised list that ends the text ("Macro files(*.xml)" gives
// "*.xml"); empty when the text is no filter.
QString filePatterns(const QString& text);
// The left-to-right runs of a text that no isolate (U+2066 or U+2068 up to
// its U+2069, or up to the text's end) holds, where the text also has
// right-to-left letters.
QStringList unisolatedLeftToRightRuns(const QString& text);

} // namespace tsCheck
