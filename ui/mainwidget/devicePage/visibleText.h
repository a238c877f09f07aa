#pragma once
// Text from a file shown so that it cannot pass for other text: every
// character that would not show as itself is written as its code. The import
// question shows a crafted profile's launch paths this way; a character that
// draws nothing, looks like a plain space or turns the line around could make
// one path read as another.

#include <QString>

namespace visibleText {

// `text` with every control, format, bidi, unassigned or surrogate
// character, every separator but the plain space (U+0020) and every character
// that draws nothing or only a blank written as \uXXXX (\UXXXXXXXX above
// U+FFFF); the rest stays as it is.
QString escaped(const QString& text);

} // namespace visibleText
