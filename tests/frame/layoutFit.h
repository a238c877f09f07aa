#pragma once
// Finds what a user cannot read on a shown window: a text that is cut or
// elided in its widget, two sibling widgets drawn over each other, an
// indicator drawn over its box's border.

#include <QString>
#include <QStringList>

class QFont;
class QWidget;

namespace layoutfit {

// One line per fault under root (root included), naming the widget by its
// object path and the text. Only shown widgets count.
QStringList cutTexts(QWidget* root);
QStringList overlappingSiblings(QWidget* root);
// Radio buttons and check boxes in a framed box whose indicator is not well
// inside the box's border (a circle drawn over the line reads as neither).
QStringList indicatorsOnBorders(QWidget* root);
// Texts of labels in a framed box (a group's title) drawn less than the same
// room inside the box's border: a title on the line reads as struck through.
QStringList titlesOnBorders(QWidget* root);
// Push buttons whose label the style draws up to or past the edge of their
// contents (found from the pixels the text adds to the button).
QStringList clippedButtonLabels(QWidget* root);

// Whether the text, drawn in the font on one line, fits the width without
// being elided.
bool fitsWidth(const QString& text, const QFont& font, int width);

} // namespace layoutfit
