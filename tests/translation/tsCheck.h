#pragma once
// The rules every translation source (.ts) must keep: no unfinished, obsolete
// or vanished entry, a translation for every source text, and the same
// placeholders (%1 ...) and accelerators (&Q) as the source. Used by the
// translation test and by the ts_check tool that lists what is left to do.

#include <QString>
#include <QStringList>

namespace tsCheck {

// One line per fault: "<file>: <context>: \"<source>\": <what is wrong>".
// A file that cannot be read or parsed gives one line saying so.
QStringList problems(const QString& tsPath);

// The placeholders of a text, sorted: "%1", "%2", ... (each once).
QStringList placeholders(const QString& text);
// The accelerator letters of a text ("&&" is a literal ampersand).
QString accelerators(const QString& text);

} // namespace tsCheck
