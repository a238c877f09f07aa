// How a key's short label is printed on its cap in the keyboard picture. The
// caps of single keys are narrow, so a label that does not fit the usual font
// is drawn narrower, then smaller, never cut and never shortened.
#pragma once

#include <QFont>
#include <QRectF>
#include <QString>

namespace keyCapLabel {

// Alignment and wrapping of the label in its room.
constexpr int textFlags = Qt::AlignCenter | Qt::TextWordWrap;

// The cap's outline, inside the key's rectangle on the picture.
QRectF outline(const QRect& key);
// The part of the cap the label may use.
QRectF room(const QRect& key);

// The usual label font when the label fits the room in it, else the first
// narrower or smaller one it fits in (the smallest tried when none does).
QFont fontFor(const QString& label, const QRectF& room);

// Whether the label, drawn in the font, stays inside the room.
bool fits(const QString& label, const QFont& font, const QRectF& room);

}  // namespace keyCapLabel
