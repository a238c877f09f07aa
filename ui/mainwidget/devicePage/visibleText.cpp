// The escaping of text from a file; see visibleText.h.

#include "visibleText.h"

#include <QVector>

#include <algorithm>
#include <iterator>

namespace visibleText {

namespace {

struct Range {
    uint first;
    uint last;
};

// Characters a font may draw as nothing at all, or as a blank that reads as a
// space, although they are letters, marks or symbols: the Unicode
// default-ignorable code points, the Hangul fillers, the blank braille pattern,
// the null notehead and the object replacement character (a place for an
// object, drawn as nothing where there is none). The controls, formats and
// unassigned ones among them are escaped by their category as well.
constexpr Range kDrawNothing[] = {
    {0x00AD, 0x00AD},   {0x034F, 0x034F},   {0x061C, 0x061C},   {0x115F, 0x1160},   {0x17B4, 0x17B5},
    {0x180B, 0x180F},   {0x200B, 0x200F},   {0x202A, 0x202E},   {0x2060, 0x206F},   {0x2800, 0x2800},
    {0x3164, 0x3164},   {0xFE00, 0xFE0F},   {0xFEFF, 0xFEFF},   {0xFFA0, 0xFFA0},   {0xFFF0, 0xFFFC},
    {0x1BCA0, 0x1BCA3}, {0x1D159, 0x1D159}, {0x1D173, 0x1D17A}, {0xE0000, 0xE0FFF},
};

bool drawsNothing(uint c)
{
    const auto after = std::upper_bound(std::begin(kDrawNothing), std::end(kDrawNothing), c,
                                        [](uint code, const Range& r) { return code < r.first; });
    return after != std::begin(kDrawNothing) && c <= std::prev(after)->last;
}

bool showsAsItself(uint c)
{
    switch (QChar::category(c)) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
    case QChar::Other_NotAssigned:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return false;
    case QChar::Separator_Space:
        // Only the plain space may look like one: a no-break, wide or
        // ideographic space would make a path read as another.
        return c == 0x20;
    default:
        return !drawsNothing(c);
    }
}

} // namespace

QString escaped(const QString& text)
{
    QString shown;
    for (const uint c : text.toUcs4()) {
        if (showsAsItself(c)) {
            if (QChar::requiresSurrogates(c)) {
                shown += QChar(QChar::highSurrogate(c));
                shown += QChar(QChar::lowSurrogate(c));
            } else {
                shown += QChar(c);
            }
        } else {
            shown += (c > 0xFFFF ? QLatin1String("\\U") : QLatin1String("\\u"))
                     + QString::number(c, 16).toUpper().rightJustified(c > 0xFFFF ? 8 : 4, QLatin1Char('0'));
        }
    }
    return shown;
}

} // namespace visibleText
