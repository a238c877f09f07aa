#pragma once
// Finds what a user cannot read on a shown window: a text that is cut or
// elided in its widget, two sibling widgets drawn over each other, an
// indicator, a title or a tick drawn over its box's border, a label with no
// room left around it in its button, combo box or tab. What is drawn is
// found from the pixels the style or the widget paints, not from size hints.

#include <QString>
#include <QStringList>

class QFont;
class QWidget;

namespace layoutfit {

// One line per fault under root (root included), naming the widget by its
// object path and the text. Only shown widgets count.
QStringList cutTexts(QWidget* root);
QStringList overlappingSiblings(QWidget* root);
// Widgets a layout had to place partly past the side of their panel: the
// panel was given less width than they need (a picture of
// fixed size), so their side is cut and what they draw there meets the
// panel's border.
QStringList widerThanTheirPanel(QWidget* root);
// Radio buttons and check boxes in a framed box whose indicator is not well
// inside the box's border (a circle drawn over the line reads as neither).
QStringList indicatorsOnBorders(QWidget* root);
// Texts of labels in a framed box (a group's title) drawn less than the same
// room inside the box's border: a title on the line reads as struck through.
QStringList titlesOnBorders(QWidget* root);
// Headings (word-wrapped labels in a font larger than the application's)
// that wrap: a title broken over lines reads as two, and its second line
// crowds what is below it.
QStringList wrappedHeadings(QWidget* root);
// Push buttons whose label the style draws with less than kLabelSpare px
// between it and the border drawn around it, on either side (found from the
// pixels the text adds to the button): a label that fills its button reads
// as cut even when every letter is there.
QStringList clippedButtonLabels(QWidget* root);
// Combo boxes whose text, for any of their entries, the style draws less
// than kComboTextSpare px inside the box's border on either side, or over its
// arrow, in either writing direction.
QStringList crampedComboTexts(QWidget* root);
// Text boxes whose placeholder, shown while they are empty, is drawn closer
// to their border on either side than the margin the box keeps around what
// is typed (kComboTextSpare px at least), or is wrapped inside a word (a
// path split at its hyphen).
QStringList crampedPlaceholders(QWidget* root);
// Tabs of a tab strip (checkable push buttons of one exclusive group, side
// by side) whose labels come closer to each other than kTabGap px: two
// labels that touch read as one.
QStringList touchingTabs(QWidget* root);
// Tabs whose label the window shows with less than kLabelSpare px between it
// and the nearest other colour drawn beside it on the label's middle row
// (found from the window's pixels): a tab draws no border of its own, so a
// label runs up to whatever is drawn next to the strip (an editor's border)
// or to the edge of the chosen tab's highlight.
QStringList crampedTabs(QWidget* root);
// What a widget paints itself (a title, tick marks) in a framed box, drawn
// less than the border room inside the box's border. A child that paints
// its whole area is a surface of the box, not a mark on it.
QStringList paintingsOnBorders(QWidget* root);

// Room a label keeps from the border of its button, and a combo box's text
// from the box's border.
constexpr int kLabelSpare = 5;
constexpr int kComboTextSpare = 3;
// Room between the labels of two neighbouring tabs.
constexpr int kTabGap = 12;

// Whether the text, drawn in the font on one line, fits the width without
// being elided.
bool fitsWidth(const QString& text, const QFont& font, int width);

} // namespace layoutfit
